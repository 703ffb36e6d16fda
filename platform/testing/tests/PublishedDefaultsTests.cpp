// The walks over the registry that find declared defaults unlike what constructors make and
// values that descriptions do not give back, and the layer's own classes walked.
#include <gtest/gtest.h>

#include "platform/classes/TypInfo.h"
#include "platform/forms/Forms.h"
#include "platform/testing/Driver.h"
#include "platform/testing/PublishedDefaults.h"

namespace {

// A control made unlike its declared defaults (and with a font of its own colour, which a
// description always writes), with a property that refuses its default and one that a
// description never writes.
class TMadeOtherwise : public TCustomControl {
    DECLARE_CLASS(TMadeOtherwise, TCustomControl)
public:
    explicit TMadeOtherwise(TComponent* AOwner) : TCustomControl(AOwner)
    {
        FParentColor = false;
        FColor = clWindow;
        FFont.SetColor(clRed);
        FParentFont = true;
    }
    Integer Steps = 5;
    double Spacing = 1.5;
    String Unit = "m";
    Integer Rows = 3;   // never below 1
    void SetRows(Integer value) { Rows = std::max(value, 1); }
    bool Busy = true;
};

TClass TMadeOtherwise::StaticClass()
{
    static const TMetaClass meta("TMadeOtherwise", TCustomControl::StaticClass(), NewComponent<TMadeOtherwise>,
                                 [](TMetaClass& m) {
                                     TPublished<TMadeOtherwise>(&m)
                                         .Property("Steps", &TMadeOtherwise::Steps).Default(4)
                                         .Property("Spacing", &TMadeOtherwise::Spacing)
                                         .Property("Unit", &TMadeOtherwise::Unit)
                                         .Property("Rows", [](TMadeOtherwise* c) { return c->Rows; },
                                                   &TMadeOtherwise::SetRows)
                                         .Default(0)
                                         .Property("Busy", &TMadeOtherwise::Busy).Default(false).Stored(false);
                                 });
    return &meta;
}

TEST(PublishedDefaults, NamesEveryPropertyMadeOtherwiseThanItsDescriptionLeavesItOut)
{
    TestInitialize();
    RegisterFormClasses();
    RegisterClass(TMadeOtherwise::StaticClass());
    const std::vector<String> found = DefaultsUnlikeConstruction();
    UnRegisterClass(TMadeOtherwise::StaticClass());
    // Nothing of the layer's own classes; the rows cannot be 0 and the busy flag is never written.
    EXPECT_EQ(found, (std::vector<String>{"TMadeOtherwise.ParentColor: True left out, False made",
                                          "TMadeOtherwise.Steps: 4 left out, 5 made",
                                          "TMadeOtherwise.Spacing: 0 left out, 1.5 made",
                                          "TMadeOtherwise.Unit: '' left out, 'm' made"}));
}

// A control that forgets its wrapping once read, and whose code, read, refuses quotes.
class TReadOtherwise : public TCustomControl {
    DECLARE_CLASS(TReadOtherwise, TCustomControl)
public:
    explicit TReadOtherwise(TComponent* AOwner) : TCustomControl(AOwner) {}
    bool Wrapped = false;
    String Code;
    void SetCode(const String& value)
    {
        if (ComponentState().Contains(csReading) && Pos("'", value) > 0) throw EConvertError("No quotes");
        Code = value;
    }

protected:
    void Loaded() override
    {
        TCustomControl::Loaded();
        Wrapped = false;
    }
};

TClass TReadOtherwise::StaticClass()
{
    static const TMetaClass meta("TReadOtherwise", TCustomControl::StaticClass(), NewComponent<TReadOtherwise>,
                                 [](TMetaClass& m) {
                                     TPublished<TReadOtherwise>(&m)
                                         .Property("Wrapped", &TReadOtherwise::Wrapped).Default(false)
                                         .Property("Code", [](TReadOtherwise* c) { return c->Code; },
                                                   &TReadOtherwise::SetCode);
                                 });
    return &meta;
}

TEST(PublishedValues, NamesEveryValueADescriptionWrittenAndReadDoesNotGiveBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "thousands of descriptions written and read, minutes unoptimised: the optimised build walks them";
#endif
    TestInitialize();
    RegisterFormClasses();
    RegisterClass(TReadOtherwise::StaticClass());
    const std::vector<String> found = ValuesReadBackOtherwise();
    UnRegisterClass(TReadOtherwise::StaticClass());
    // Nothing of the layer's own classes; the wrapping is lost and the code with a quote refused,
    // the control free and aligned.
    EXPECT_EQ(found, (std::vector<String>{
                         "TReadOtherwise (free).Wrapped = True: 'Wrapped = True' written, 'end' read back",
                         "TReadOtherwise (free).Code = 'It''s'#13#10'next': refused: Line 15: Error reading Walked.Code: No quotes",
                         "TReadOtherwise (aligned).Wrapped = True: 'Wrapped = True' written, 'end' read back",
                         "TReadOtherwise (aligned).Code = 'It''s'#13#10'next': refused: Line 16: Error reading Walked.Code: No "
                         "quotes"}));
}

}  // namespace
