// Listing of every per-joint load of a model as "path = value" pairs.
#include <charconv>
#include <cstring>

#include "engine/Loads.h"

namespace {

// Walks the loads of a model in one fixed order and hands them one at a time to a visitor, or as
// pairs of text to a sink. Tables of member pointers drive the walk, so a load joins the listing
// by gaining a table entry, and its place in the table is its place in the output. ListJointLoads
// is itself a visitor run by ForEachJointLoad: it builds the path with JointLoadPath and the text
// of the value with Number. The model is only read.
struct TLoadField {
    const char* Name;
    DynArray<double> Tjointload::*Array;
};

struct TCaseField {
    const char* Name;
    TFullArrayDynamic Tjointload::*Arrays;
};

// Takes the listed name from the member's own identifier, so the text and the pointer cannot
// disagree: FIELD(Wv) gives {"Wv", &Tjointload::Wv}.
#define FIELD(name) TLoadField{#name, &Tjointload::name}

// Load components and their positions, in the record's order.
const TLoadField Components[] = {
    FIELD(Pc), FIELD(Ph), FIELD(Pv), FIELD(Wv), FIELD(UN), FIELD(UF), FIELD(HNu), FIELD(HNd), FIELD(HFu),
    FIELD(HFd), FIELD(VNu), FIELD(VNd), FIELD(VNc), FIELD(VFu), FIELD(VFd), FIELD(VFc), FIELD(I), FIELD(FD),
    FIELD(Sv), FIELD(Sh), FIELD(FH), FIELD(FV), FIELD(FHa), FIELD(FVa), FIELD(Mv), FIELD(Qh), FIELD(Qv),
    FIELD(HDu), FIELD(VDu), FIELD(HDd), FIELD(VDd), FIELD(SDh), FIELD(SDv), FIELD(Mdh), FIELD(Mdv), FIELD(Qhp),
    FIELD(Qvp), FIELD(HDup), FIELD(VDup), FIELD(HDdp), FIELD(VDdp), FIELD(SDhp), FIELD(SDvp), FIELD(Mdhp),
    FIELD(Mdvp), FIELD(EQ1), FIELD(EQs), FIELD(EQv), FIELD(HD1), FIELD(Hds), FIELD(EM1), FIELD(EMs), FIELD(EMc),
    FIELD(Mqh1), FIELD(Mqhs), FIELD(Mqv), FIELD(EQ1p), FIELD(EQsp), FIELD(EQvp), FIELD(HD1p), FIELD(Hdsp),
    FIELD(EM1p), FIELD(EMsp), FIELD(EMcp), FIELD(Mqh1p), FIELD(Mqhsp), FIELD(Mqvp),
};

const TLoadField Positions[] = {
    FIELD(xPc), FIELD(yPh), FIELD(xPv), FIELD(xW), FIELD(yW), FIELD(xUN), FIELD(xUF), FIELD(yHNu), FIELD(yHNd),
    FIELD(yHFu), FIELD(yHFd), FIELD(xVNu), FIELD(xVNd), FIELD(xVNc), FIELD(xVFu), FIELD(xVFd), FIELD(xVFc),
    FIELD(yI), FIELD(yFD), FIELD(xSv), FIELD(ySh), FIELD(yFH), FIELD(xFV), FIELD(yFHa), FIELD(xFVa), FIELD(xMv),
    FIELD(yQh), FIELD(xQv), FIELD(yHDu), FIELD(xVDu), FIELD(yHDd), FIELD(xVDd), FIELD(ySDh), FIELD(xSDv),
    FIELD(yMdh), FIELD(xMdv), FIELD(yQhp), FIELD(xQvp), FIELD(yHDup), FIELD(xVDup), FIELD(yHDdp), FIELD(xVDdp),
    FIELD(ySDhp), FIELD(xSDvp), FIELD(yMdhp), FIELD(xMdvp), FIELD(yEQ1), FIELD(yEQs), FIELD(xEQv), FIELD(yHD1),
    FIELD(yHds), FIELD(yEM1), FIELD(yEMs), FIELD(yEMc), FIELD(yMqh1), FIELD(yMqhs), FIELD(xMqv), FIELD(yEQ1p),
    FIELD(yEQsp), FIELD(xEQvp), FIELD(yHD1p), FIELD(yHdsp), FIELD(yEM1p), FIELD(yEMsp), FIELD(yEMcp),
    FIELD(yMqh1p), FIELD(yMqhsp), FIELD(xMqvp),
};

#undef FIELD

const TCaseField PerCase[] = {{"U", &Tjointload::U},
                              {"Uc", &Tjointload::Uc},
                              {"Xu", &Tjointload::Xu},
                              {"Xuc", &Tjointload::Xuc},
                              {"PFactor", &Tjointload::PFactor}};

// A negative zero is listed as 0.
std::string Number(double v)
{
    // -0.0 compares equal to 0, so this assignment drops the sign that to_chars would otherwise
    // write as "-0".
    if (v == 0)
        v = 0;
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // 24 characters at most, so the buffer cannot overflow. It adds no terminating null, hence the
    // end taken from result.ptr.
    auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

// The listing's path of a value: "JointLoad.U[1][0]", "Joint.Volume[2]", "ChopraC.TDam".
std::string JointLoadPath(const char* name, int k, int j)
{
    // A negative joint marks a modal quantity, which belongs to the whole dam and gets no index.
    if (j < 0)
        return std::string("ChopraC.") + name;
    // This name already carries its record, so it takes no prefix.
    const std::string prefix = std::strcmp(name, "Joint.Volume") == 0 ? "" : "JointLoad.";
    // Case 0 means no case index: ("Wv", 0, 2) gives "JointLoad.Wv[2]", while ("U", 1, 2) gives
    // "JointLoad.U[1][2]".
    return prefix + name + (k > 0 ? "[" + std::to_string(k) + "]" : "") + "[" + std::to_string(j) + "]";
}

} // namespace

void ForEachJointLoad(const TParametres& model,
                      const std::function<bool(const char* name, int k, int j, double value)>& visit)
{
    const Tjointload& L = model.JointLoad;
    // An array too short to hold the joint lists as 0, so each joint yields the same names
    // whatever has been computed so far.
    auto value = [](const DynArray<double>& a, int j) { return j < a.Length() ? a[j] : 0.0; };
    // The upper bound is included: with NJoints = 3 the joints are 0 to 3, the base joint first.
    for (int j = 0; j <= model.NJoints; ++j) {
        if (!visit("Joint.Volume", 0, j, value(model.Joint.Volume, j)))
            return;
        for (const TLoadField& f : Components)
            if (!visit(f.Name, 0, j, value(L.*f.Array, j)))
                return;
        for (const TCaseField& f : PerCase)
            for (int k = 1; k <= NLoadCases; ++k)
                if (!visit(f.Name, k, j, value((L.*f.Arrays)[k], j)))
                    return;
        for (const TLoadField& f : Positions)
            if (!visit(f.Name, 0, j, value(L.*f.Array, j)))
                return;
    }
    const TChopraCoeff& c = model.ChopraC;
    const std::pair<const char*, double> modal[] = {
        {"TDam", c.TDam}, {"TRes", c.TRes}, {"TDamRes", c.TDamRes}, {"TDamResFound", c.TDamResFound},
        {"Rr", c.Rr},     {"Rf", c.Rf},     {"Rw", c.Rw},           {"Ap", c.Ap},
        {"ef", c.ef},     {"er", c.er},     {"e", c.e},             {"M1", c.M1},
        {"M11", c.M11},   {"L1", c.L1},     {"L11", c.L11},         {"B1", c.B1},
        {"Fst", c.Fst},   {"Hbarrage", c.Hbarrage}, {"Hreservoir", c.Hreservoir}};
    // Joint -1 is what makes JointLoadPath choose the "ChopraC." form.
    for (const auto& [name, v] : modal)
        if (!visit(name, 0, -1, v))
            return;
}

void ListJointLoads(const TParametres& model, const std::function<void(const std::string&, const std::string&)>& out)
{
    // Answering true at each value keeps the walk going to its end.
    ForEachJointLoad(model, [&](const char* name, int k, int j, double v) {
        out(JointLoadPath(name, k, j), Number(v));
        return true;
    });
}
