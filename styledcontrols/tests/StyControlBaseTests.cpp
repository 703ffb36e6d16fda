// The windowed base without a window: the parent's published theme mode found by reflection,
// the properties older forms stored and the image lists refreshed once a form is read.
#include <gtest/gtest.h>

#include "foundation/StyBaseController.h"
#include "foundation/StyButton.h"
#include "foundation/StyImageList.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "styledcontrols/StyCustomControl.h"
#include "styledcontrols/StyGraphicControl.h"

namespace {

// A renderer of the native mode that is switched on; it draws nothing.
class TTestRenderer : public TStyThemeRenderer {
public:
    bool On = true;
    bool Enabled() const override { return On; }
    void SetEnabled(bool Value) override { On = Value; }
    String GetThemeRendererName() const override { return "Test renderer"; }
    bool ActivateDefaultTheme(const String&, bool) override { return true; }
};

}  // namespace

TEST(StyControlBase, TheParentsPublishedThemeModeIsFollowed)
{
    static TTestRenderer renderer;   // lives as long as the theme services
    StyThemeServices().RegisterThemeRenderer(&renderer);
    StyThemeServices().SelectThemeRenderer("Test renderer");
    renderer.On = true;

    TStyCustomControl parent(nullptr);
    parent.SetThemeMode(ttmNative);
    TStyCustomControl child(nullptr);
    child.SetThemeMode(ttmNone);
    child.SetParent(&parent);
    EXPECT_EQ(child.EffectiveThemeMode(), ttmNative);   // the parent's "ThemeMode"
    child.SetParentThemeMode(false);
    EXPECT_EQ(child.EffectiveThemeMode(), ttmNone);
    child.SetParentThemeMode(true);
    child.SetParent(nullptr);

    TCustomControl plain(nullptr);   // publishes no "ThemeMode": the child's own mode
    TStyCustomControl other(nullptr);
    other.SetThemeMode(ttmNative);
    other.SetParent(&plain);
    EXPECT_EQ(other.EffectiveThemeMode(), ttmNative);
    other.SetParent(nullptr);
    renderer.On = false;
    EXPECT_EQ(other.EffectiveThemeMode(), ttmNone);
}

TEST(StyControlBase, OlderFormsSetTheLookByCtlXPAndGlobalListsByReference)
{
    TStyCustomControl control(nullptr);
    ReadComponentText("object Edit1: TStyCustomControl\n  CtlXP = False\nend\n", &control);
    EXPECT_EQ(control.ThemeMode(), ttmNone);

    control.SetImageList(&GlobalContainer().ImageList());
    const std::string text = WriteComponentText(&control).ToUtf8();
    EXPECT_NE(text.find("Internal = 'STYIML30'"), std::string::npos) << text;
    EXPECT_EQ(text.find("CtlXP"), std::string::npos) << text;   // read, never written
    TStyCustomControl back(nullptr);
    ReadComponentText(String(text), &back);
    EXPECT_EQ(back.ImageList(), &GlobalContainer().ImageList());
}

// A list of the global container or of the linked image-list class is asked for its images again
// once the form is read; an own list of another class is not.
TEST(StyControlBase, ImageListsOfTheContainerAndTheLinkedClassRefreshWhenLoaded)
{
    struct TCounting : TStyCustomControl {
        using TStyCustomControl::TStyCustomControl;
        using TStyCustomControl::Loaded;
        Integer Refreshes = 0;
        void ImageListChanged() override { ++Refreshes; }
    };
    TStyImageList own(nullptr);
    struct Row {
        const char* name;
        TComponent* list;
        bool linked;
        Integer refreshes;
    };
    const Row rows[] = {
        {"none", nullptr, false, 0},
        {"own", &own, false, 0},
        {"own of the linked class", &own, true, 1},
        {"global", &GlobalContainer().ImageList(), false, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LinkedImageListClass = r.linked ? TStyImageList::StaticClass() : nullptr;
        TCounting c(nullptr);
        c.IncludeState(csLoading);
        c.SetImageList(r.list);
        c.Refreshes = 0;
        c.ExcludeState(csLoading);
        c.Loaded();
        EXPECT_EQ(c.Refreshes, r.refreshes);
    }
    LinkedImageListClass = nullptr;
}

// The private messages keep their numbers: forms and controls of other units send them by number.
TEST(StyControlBase, TheLibraryMessagesKeepTheirNumbers)
{
    const std::pair<Cardinal, Cardinal> messages[] = {
        {UM_OPAQUECHANGED, 1504}, {UM_PARENTBACKCHANGED, 1505}, {UM_AFTERENTER, 1506}, {UM_AFTEREXIT, 1507},
        {UM_BEVELCHANGED, 1508},  {UM_BACKCHANGED, 1511},       {UM_THEMECHANGED, 1513},
    };
    for (const auto& [message, number] : messages) EXPECT_EQ(message, number);
}

// The window clips its children and is not redrawn whole when it is sized.
TEST(StyControlBase, TheWindowClipsItsChildrenAndIsNotRedrawnWholeOnSizing)
{
    struct TProbe : TStyCustomControl {
        using TStyCustomControl::TStyCustomControl;
        TCreateParams Params()
        {
            TCreateParams p;
            p.WindowClassStyle = CS_VREDRAW | CS_HREDRAW;
            CreateParams(p);
            return p;
        }
    } probe(nullptr);
    const TCreateParams p = probe.Params();
    EXPECT_NE(p.Style & WS_CLIPCHILDREN, 0u);
    EXPECT_EQ(p.WindowClassStyle & (CS_VREDRAW | CS_HREDRAW), 0u);
}

// Every component of the library answers the component interface with its package.
TEST(StyControlBase, TheLibrarysComponentsTellTheirPackageThroughTheirInterface)
{
    TStyBaseController controller(nullptr);
    TStyImageList images(nullptr);
    TStyButton button(nullptr);
    TStyCustomControl windowed(nullptr);
    TStyGraphicControl windowless(nullptr);
    const std::pair<TComponent*, TStyPackageID> cases[] = {
        {&controller, 28}, {&images, 19}, {&button, 28}, {&windowed, 28}, {&windowless, 28}};
    for (const auto& [component, package] : cases) {
        void* found = nullptr;
        ASSERT_TRUE(StySupports(component, IStyComponent::IID, &found)) << component->ClassName().ToUtf8();
        EXPECT_EQ(static_cast<IStyComponent*>(found)->getStyPackage(), package) << component->ClassName().ToUtf8();
    }
    void* found = nullptr;
    TComponent plain(nullptr);
    EXPECT_FALSE(StySupports(&plain, IStyComponent::IID, &found));
}
