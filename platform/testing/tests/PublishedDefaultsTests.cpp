// The walk over the registry that finds declared defaults unlike what constructors make, and the
// layer's own classes walked.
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

}  // namespace
