// The reading direction of controls (BiDiMode, following the parent's, the right-to-left
// answers and DrawText formats), and the reading direction, input-method and touch properties
// in form descriptions.
#include <gtest/gtest.h>

#include <string>

#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/rtl/LocaleInfo.h"
#include "platform/testing/Driver.h"

namespace {

// Notes the direction messages it hears, by name.
template <class Base>
struct TLogged : Base {
    using Base::Base;
    std::string Log;
    void WndProc(TMessage& m) override
    {
        if (m.Msg == CM_BIDIMODECHANGED) Log += "changed;";
        if (m.Msg == CM_PARENTBIDIMODECHANGED) Log += "parent;";
        Base::WndProc(m);
    }
};

struct BiDiMode : ::testing::Test {
    TForm* Form = nullptr;
    void SetUp() override
    {
        TestInitialize();
        RegisterControlClasses();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 200, 120);
    }
    void TearDown() override
    {
        SysLocale.MiddleEast = false;
        delete Form;
        TestProcess();
    }
};

TEST_F(BiDiMode, ANewControlReadsLeftToRightFollowsItsParentAndTakesAnyInputMethod)
{
    auto* windowed = new TCustomControl(Form);
    auto* windowless = new TGraphicControl(Form);
    for (TControl* c : {static_cast<TControl*>(windowed), static_cast<TControl*>(windowless)}) {
        EXPECT_EQ(c->BiDiMode(), bdLeftToRight);
        EXPECT_TRUE(c->ParentBiDiMode());
        EXPECT_FALSE(c->UseRightToLeftAlignment());
        EXPECT_FALSE(c->UseRightToLeftReading());
        EXPECT_FALSE(c->UseRightToLeftScrollBar());
    }
    EXPECT_EQ(windowed->ImeMode(), imDontCare);
    EXPECT_EQ(windowed->ImeName(), String());
}

// Form > Panel > (Inner, Label); the form's mode reaches the grandchildren through the panel.
TEST_F(BiDiMode, ChildrenFollowTheirParentsModeUntilGivenTheirOwn)
{
    auto* panel = new TLogged<TCustomControl>(Form);
    panel->SetParent(Form);
    auto* inner = new TLogged<TCustomControl>(Form);
    inner->SetParent(panel);
    auto* label = new TLogged<TGraphicControl>(Form);
    label->SetParent(panel);
    EXPECT_EQ(inner->Log, "parent;");   // placed: it looks at its parent's mode, the same one
    panel->Log.clear();
    inner->Log.clear();
    label->Log.clear();

    Form->SetBiDiMode(bdRightToLeft);
    EXPECT_FALSE(Form->ParentBiDiMode());
    EXPECT_EQ(panel->BiDiMode(), bdRightToLeft);
    EXPECT_EQ(panel->Log, "parent;changed;");
    EXPECT_EQ(inner->Log, "parent;changed;");
    EXPECT_EQ(label->Log, "parent;changed;");
    EXPECT_EQ(label->BiDiMode(), bdRightToLeft);
    EXPECT_TRUE(panel->ParentBiDiMode());
    EXPECT_TRUE(label->ParentBiDiMode());

    // its own mode, even one equal to the parent's, stops it following
    inner->SetBiDiMode(bdRightToLeft);
    EXPECT_FALSE(inner->ParentBiDiMode());
    Form->SetBiDiMode(bdRightToLeftReadingOnly);
    EXPECT_EQ(panel->BiDiMode(), bdRightToLeftReadingOnly);
    EXPECT_EQ(label->BiDiMode(), bdRightToLeftReadingOnly);
    EXPECT_EQ(inner->BiDiMode(), bdRightToLeft);

    // following again takes the parent's mode at once; a control moved takes its new parent's
    inner->SetParentBiDiMode(true);
    EXPECT_EQ(inner->BiDiMode(), bdRightToLeftReadingOnly);
    auto* other = new TCustomControl(Form);
    other->SetParent(Form);
    other->SetBiDiMode(bdRightToLeftNoAlign);
    label->SetParent(other);
    EXPECT_EQ(label->BiDiMode(), bdRightToLeftNoAlign);
    EXPECT_TRUE(label->ParentBiDiMode());
}

// The answers follow the mode only on a Middle-East system locale; elsewhere everything reads
// and aligns left to right and DrawText formats pass unchanged.
TEST_F(BiDiMode, RightToLeftAnswersAndDrawTextFormatsFollowTheModeOnAMiddleEastLocale)
{
    struct Case {
        bool MiddleEast;
        TBiDiMode Mode;
        bool Alignment, Reading, ScrollBar;
        UINT Left, Right, Center;   // DrawTextBiDiModeFlags of DT_LEFT, DT_RIGHT, DT_CENTER
    };
    const UINT rtl = DT_RTLREADING;
    const Case cases[] = {
        {false, bdLeftToRight, false, false, false, DT_LEFT, DT_RIGHT, DT_CENTER},
        {false, bdRightToLeft, false, false, false, DT_LEFT, DT_RIGHT, DT_CENTER},
        {false, bdRightToLeftNoAlign, false, false, false, DT_LEFT, DT_RIGHT, DT_CENTER},
        {false, bdRightToLeftReadingOnly, false, false, false, DT_LEFT, DT_RIGHT, DT_CENTER},
        {true, bdLeftToRight, false, false, false, DT_LEFT, DT_RIGHT, DT_CENTER},
        {true, bdRightToLeft, true, true, true, DT_RIGHT | rtl, DT_LEFT | rtl, DT_CENTER | rtl},
        {true, bdRightToLeftNoAlign, false, true, true, DT_LEFT | rtl, DT_RIGHT | rtl, DT_CENTER | rtl},
        {true, bdRightToLeftReadingOnly, false, true, false, DT_LEFT | rtl, DT_RIGHT | rtl, DT_CENTER | rtl},
    };
    auto* c = new TGraphicControl(Form);
    for (const Case& k : cases) {
        SysLocale.MiddleEast = k.MiddleEast;
        c->SetBiDiMode(k.Mode);
        const std::string row = std::to_string(k.MiddleEast) + "," + std::to_string(k.Mode);
        EXPECT_EQ(c->UseRightToLeftAlignment(), k.Alignment) << row;
        EXPECT_EQ(c->UseRightToLeftReading(), k.Reading) << row;
        EXPECT_EQ(c->UseRightToLeftScrollBar(), k.ScrollBar) << row;
        EXPECT_EQ(c->DrawTextBiDiModeFlags(DT_LEFT), k.Left) << row;
        EXPECT_EQ(c->DrawTextBiDiModeFlags(DT_RIGHT), k.Right) << row;
        EXPECT_EQ(c->DrawTextBiDiModeFlags(DT_CENTER), k.Center) << row;
        EXPECT_EQ(c->DrawTextBiDiModeFlags(DT_SINGLELINE | DT_NOPREFIX) & (DT_SINGLELINE | DT_NOPREFIX),
                  UINT{DT_SINGLELINE | DT_NOPREFIX}) << row;
        EXPECT_EQ(c->DrawTextBiDiModeFlagsReadingOnly(), k.Reading ? rtl : 0) << row;
    }
}

// A form whose handlers have the gesture and mouse-activation events' signatures.
class TDirectionForm : public TForm {
    DECLARE_CLASS(TDirectionForm, TForm)
public:
    using TForm::TForm;
    void Gestured(TObject*, const TGestureEventInfo&, bool&) {}
    void Activated(TObject*, TMouseButton, TShiftState, Integer, Integer, Integer, TMouseActivate&) {}
};

TClass TDirectionForm::StaticClass()
{
    static const TMetaClass meta("TDirectionForm", TForm::StaticClass(), NewComponent<TDirectionForm>,
                                 [](TMetaClass& m) {
        TPublished<TDirectionForm>(&m)
            .Method("Gestured", &TDirectionForm::Gestured)
            .Method("Activated", &TDirectionForm::Activated);
    });
    return &meta;
}

// The form reads right to left.  Own has a mode and an input method of its own, Apart reads left
// to right in it, Follower and Plain follow the form; Plain has nothing set.
const char* const Description = R"(object DirectionForm: TDirectionForm
  BiDiMode = bdRightToLeft
  ParentBiDiMode = False
  object Own: TCustomControl
    BiDiMode = bdRightToLeftNoAlign
    ParentBiDiMode = False
    ImeMode = imClose
    ImeName = 'Pinyin'
    OnGesture = Gestured
    OnMouseActivate = Activated
  end
  object Apart: TCustomControl
    ParentBiDiMode = False
  end
  object Follower: TGraphicControl
  end
  object Plain: TCustomControl
  end
end
)";

TEST(BiDiModeDescriptions, OnlyWhatAControlDoesNotTakeFromItsParentIsStoredAndItComesBack)
{
    TestInitialize();
    RegisterControlClasses();
    RegisterClass(TDirectionForm::StaticClass());
    const String written = [] {
        TDirectionForm form(nullptr);
        ReadComponentText(Description, &form);
        return WriteComponentText(&form);
    }();
    const std::string text = written.ToUtf8();
    auto part = [&](const char* name) {
        const size_t from = text.find(std::string("object ") + name);
        return text.substr(from, text.find("end", from) - from);
    };
    for (const char* line : {"BiDiMode = bdRightToLeftNoAlign", "ParentBiDiMode = False", "ImeMode = imClose",
                              "ImeName = 'Pinyin'", "OnGesture = Gestured", "OnMouseActivate = Activated"})
        EXPECT_NE(part("Own").find(line), std::string::npos) << line << "\n" << text;
    // left to right is the default mode: only that it does not follow is written
    EXPECT_NE(part("Apart").find("ParentBiDiMode = False"), std::string::npos) << text;
    EXPECT_EQ(part("Apart").find(" BiDiMode = "), std::string::npos) << text;
    for (const char* name : {"Follower", "Plain"})
        for (const char* property : {"BiDiMode", "Ime", "Touch", "OnGesture", "OnMouseActivate"})
            EXPECT_EQ(part(name).find(property), std::string::npos) << name << " " << property << "\n" << text;

    TDirectionForm again(nullptr);
    ReadComponentText(written, &again);
    auto* own = static_cast<TWinControl*>(again.FindComponent("Own"));
    auto* apart = static_cast<TControl*>(again.FindComponent("Apart"));
    auto* follower = static_cast<TControl*>(again.FindComponent("Follower"));
    EXPECT_EQ(again.BiDiMode(), bdRightToLeft);
    EXPECT_EQ(own->BiDiMode(), bdRightToLeftNoAlign);
    EXPECT_FALSE(own->ParentBiDiMode());
    EXPECT_EQ(own->ImeMode(), imClose);
    EXPECT_EQ(own->ImeName(), String("Pinyin"));
    EXPECT_EQ(own->OnGesture.Data(), &again);
    EXPECT_EQ(own->OnMouseActivate.Data(), &again);
    EXPECT_EQ(apart->BiDiMode(), bdLeftToRight);
    EXPECT_FALSE(apart->ParentBiDiMode());
    EXPECT_EQ(follower->BiDiMode(), bdRightToLeft);
    EXPECT_TRUE(follower->ParentBiDiMode());
    ASSERT_NE(GetPropInfo(follower, "Touch"), nullptr);
    EXPECT_EQ(GetObjectProp(follower, GetPropInfo(follower, "Touch")), &follower->Touch());
}

}  // namespace
