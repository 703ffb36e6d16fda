/*
 * Keeps a 1-based vector of doubles in the 0-based array FVec, where element k sits at entry k-1,
 * and provides sizing, copying, extremes, sorting and reordering. FNElem must match the length of
 * FVec, so Resize and Assign change the two together. Range methods first pass their bounds
 * through MakeValidElemRange and may then index FVec directly, while single stores go through
 * SetVal, which drops positions outside the vector and notifies OnChange. Bulk changes such as
 * Fill and Mirror write the array directly and notify once at the end.
 */
#include "numerics/VEZ_vector.h"

#include <cmath>
#include <new>
#include <utility>

#include "numerics/VEZ_dstruct.h"
#include "numerics/VEZ_math1.h"

IMPLEMENT_CLASS(TVector, TComponent, NewComponent<TVector>)

TVector::TVector(TComponent* AOwner) : TComponent(AOwner)
{
    // The array gets one entry to match FNElem, which starts at 1; the size never drops below
    // that, because Resize refuses anything smaller.
    try {
        FVec.SetLength(1);
    } catch (const std::bad_alloc&) {
        Fail(": not enough memory on heap");
    }
}

TVector::~TVector() = default;

void TVector::Fail(const String& tail) const { throw EVEZVectorError(ComponentMessage(Name(), tail)); }

void TVector::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TVector*>(Source);
    if (!source) {
        TComponent::Assign(Source);
        return;
    }
    if (source == this) return;
    FVec = source->FVec.Copy();
    FNElem = source->FNElem;
    FIsEmpty = source->FIsEmpty;
    FOnChange = source->FOnChange;
    FOnSortExchange = source->FOnSortExchange;
}

void TVector::AssignTo(TPersistent* Dest)
{
    // Dest does the copying only when this object's class is Dest's class or descends from it.
    // Other targets, and a null one, are left to the inherited method.
    if (Dest && InheritsFrom(Dest->ClassType()))
        Dest->Assign(this);
    else
        TComponent::AssignTo(Dest);
}

void TVector::SetNrOfElem(Integer Value)
{
    if (Value > 0 && Value != FNElem) Resize(Value);
}

bool TVector::Resize(Integer NE)
{
    if (NE == FNElem) return true;
    if (NE < 1) return false;
    // The byte count is formed in double, so a large NE cannot wrap round in integer arithmetic
    // before the check.
    if (!AllocationFits(static_cast<double>(NE) * sizeof(double))) Fail(": not enough memory");
    try {
        FVec.SetLength(NE);
    } catch (const std::bad_alloc&) {
        Fail(": not enough memory");
    }
    // The count changes only after SetLength has succeeded, so a failed allocation raises with
    // FNElem still at the old value.
    FNElem = NE;
    Changed();
    return true;
}

void TVector::MakeValidElemRange(Integer& LowElem, Integer& HighElem) const
{
    // This test must precede the clamping, which would otherwise turn 0, 0 into element 1 alone.
    // With 10 elements, 0, 5 becomes 1..5, 8, 3 becomes 3..8 and 12, 20 becomes 10..10, so a range
    // holds at least one element.
    if (LowElem == 0 && HighElem == 0) {
        LowElem = 1;
        HighElem = FNElem;
        return;
    }
    LowElem = LowElem < 1 ? 1 : (LowElem > FNElem ? FNElem : LowElem);
    HighElem = HighElem < 1 ? 1 : (HighElem > FNElem ? FNElem : HighElem);
    if (HighElem < LowElem) std::swap(LowElem, HighElem);
}

void TVector::Clone(TVector* VecSource)
{
    if (!VecSource) return;
    // OnChange may fire during the copy as well: cloning 3 elements into a vector of 5 fires it
    // once for Resize, three times for the stores and once at the end.
    Resize(VecSource->FNElem);
    for (Integer i = 1; i <= VecSource->FNElem; ++i) SetVal(i, VecSource->GetVal(i));
    Changed();
}

void TVector::CopyFrom(TVector* VecSource, Integer SourceElemLo, Integer SourceElemHi, Integer DestElem)
{
    if (!VecSource) return;
    // no whole-vector rule here: 0, 0 addresses element 1
    Integer lo = SourceElemLo, hi = SourceElemHi;
    if (lo == 0 && hi == 0) lo = hi = 1;
    VecSource->MakeValidElemRange(lo, hi);
    // The values are taken before any is stored, so a copy within one vector reads
    // the original values also where source and destination overlap.
    TDoubleArray values;
    VecSource->CopyToArray(values, lo, hi);
    // The first element of the clamped range lands on DestElem: source 4..6 with DestElem 2 fills
    // positions 2 to 4, and with DestElem -1 only element 6 is stored, at position 1.
    for (Integer k = lo; k <= hi; ++k) SetVal(k + DestElem - lo, values[k - lo]);
    Changed();
}

void TVector::CopyToArray(TDoubleArray& DestArray, Integer LowElem, Integer HighElem) const
{
    MakeValidElemRange(LowElem, HighElem);
    DestArray.SetLength(HighElem - LowElem + 1);
    for (Integer k = LowElem; k <= HighElem; ++k) DestArray[k - LowElem] = FVec[k - 1];
}

void TVector::CopyFromArray(const TDoubleArray& SrcArray, Integer Elem)
{
    // The vector does not grow here; entries that would fall past its end are dropped by SetVal.
    for (int i = 0; i < SrcArray.Length(); ++i) SetVal(Elem + i, SrcArray[i]);
}

void TVector::Fill(double value)
{
    for (double& v : FVec) v = value;
    FIsEmpty = false;
    Changed();
}

void TVector::Clear()
{
    for (double& v : FVec) v = 0;
    FIsEmpty = true;
    Changed();
}

void TVector::MinMax(Integer LowElem, Integer HighElem, double& Minimum, double& Maximum) const
{
    Integer minIx, maxIx;
    MinMax(LowElem, HighElem, Minimum, Maximum, minIx, maxIx);
}

void TVector::MinMax(Integer LowElem, Integer HighElem, double& Minimum, double& Maximum, Integer& MinIx,
                     Integer& MaxIx) const
{
    // The extreme start values let the first ordinary element replace both: 4, 7, 2 ends with
    // minimum 2 at position 3 and maximum 7 at position 2.
    Minimum = 1.7e308;
    Maximum = -1.7e308;
    MinIx = 0;
    MaxIx = 0;
    MakeValidElemRange(LowElem, HighElem);
    for (Integer k = LowElem; k <= HighElem; ++k) {
        double v = FVec[k - 1];
        if (std::isnan(v)) {  // a value that does not compare ends the scan with NaN
            Minimum = Maximum = v;
            MinIx = MaxIx = k;
            return;
        }
        if (Minimum > v) {
            Minimum = v;
            MinIx = k;
        }
        if (Maximum < v) {
            Maximum = v;
            MaxIx = k;
        }
    }
}

void TVector::SortElems(bool Ascending, Integer RangeFirst, Integer RangeLast)
{
    MakeValidElemRange(RangeFirst, RangeLast);
    Integer gap = RangeLast - RangeFirst;
    if (gap < 1) return;
    // The first callback tells whether element j belongs before element i, the second exchanges
    // them. OnSortExchange receives the 1-based positions after each swap, so a handler can
    // reorder parallel data in step.
    CombSort(
        RangeFirst, RangeLast, gap,
        [&](int i, int j) { return SortsBefore(FVec[j - 1], FVec[i - 1], Ascending); },
        [&](int i, int j) {
            std::swap(FVec[i - 1], FVec[j - 1]);
            if (FOnSortExchange) FOnSortExchange(this, 0, i, j, 0, 0);
        },
        [] {});
    Changed();
}

void TVector::Mirror()
{
    // The indices meet in the middle: with 5 elements entries 0 and 4, then 1 and 3 are exchanged,
    // and entry 2 stays.
    for (Integer i = 0, j = FNElem - 1; i < j; ++i, --j) std::swap(FVec[i], FVec[j]);
    Changed();
}

void TVector::ShuffleElems()
{
    Randomize();
    for (Integer n = 0; n < FNElem; ++n) {
        Integer a = Random(FNElem);
        Integer b = Random(FNElem);
        std::swap(FVec[a], FVec[b]);
    }
}
