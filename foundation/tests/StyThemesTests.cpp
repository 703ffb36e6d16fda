// Theme modes, the service's dispatch with no visual styles, renderers and element ordinals.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "foundation/StyThemes.h"
#include "platform/gdiplus/GdiplusBridge.h"
#include "platform/graphics/Bitmaps.h"
#include "platform/testing/Driver.h"

namespace {

// A renderer that can be switched on and counts what it is asked to draw.
class TCountingRenderer : public TStyThemeRenderer {
public:
    explicit TCountingRenderer(const char* name) : FName(name) {}
    // Off until a test sets FOn, so the native mode can be tried with a renderer that is
    // registered but not switched on.
    bool Enabled() const override { return FOn; }
    void SetEnabled(bool value) override { FOn = value; }
    String GetThemeRendererName() const override { return FName; }
    // Counts the calls, so a test can tell one activation on selection from none or several.
    bool ActivateDefaultTheme(const String&, bool) override { ++Activations; return true; }
    void DrawElement(HDC, const TThemedElementDetails&, const TRect&, const TRect*) override { ++Draws; }
    // Fills in the weight alone; FW_BOLD coming back proves the answer was this renderer's, as a
    // failed call leaves 0.
    bool GetThemeFont(HDC, const TThemedElementDetails&, int, LOGFONTW& font) override
    {
        font.lfWeight = FW_BOLD;
        return true;
    }
    bool FOn = false;
    int Activations = 0, Draws = 0;

private:
    String FName;
};

// A renderer that notes which element kind it was asked to draw, with which value and clip.
class TKindRenderer : public TCountingRenderer {
public:
    // Switched on from the start, since the service resolves the native mode to no theme while its
    // renderer is off.
    TKindRenderer() : TCountingRenderer("Kinds") { FOn = true; }
    using TStyThemeRenderer::DrawElement;
    // Each override takes a different enumeration, so overload resolution picks the one that notes
    // its own name. A service call passed on to the wrong kind would show up as another word in
    // Drawn.
    void DrawElement(HDC, TThemedButton d, const TRect&, const TRect* c) override { Note("Button", d, c); }
    void DrawElement(HDC, TThemedComboBox d, const TRect&, const TRect* c) override { Note("ComboBox", d, c); }
    void DrawElement(HDC, TThemedEdit d, const TRect&, const TRect* c) override { Note("Edit", d, c); }
    void DrawElement(HDC, TThemedExplorerBar d, const TRect&, const TRect* c) override { Note("ExplorerBar", d, c); }
    void DrawElement(HDC, TThemedTab d, const TRect&, const TRect* c) override { Note("Tab", d, c); }
    void DrawElement(HDC, TThemedProgress d, const TRect&, const TRect* c) override { Note("Progress", d, c); }
    void DrawElement(HDC, TThemedScrollBar d, const TRect&, const TRect* c) override { Note("ScrollBar", d, c); }
    void DrawElement(HDC, TThemedSpin d, const TRect&, const TRect* c) override { Note("Spin", d, c); }
    void DrawElement(HDC, TThemedStatus d, const TRect&, const TRect* c) override { Note("Status", d, c); }
    void DrawElement(HDC, TThemedToolTip d, const TRect&, const TRect* c) override { Note("ToolTip", d, c); }
    void DrawElement(HDC, TThemedToolBar d, const TRect&, const TRect* c) override { Note("ToolBar", d, c); }
    void DrawElement(HDC, TThemedTrackBar d, const TRect&, const TRect* c) override { Note("TrackBar", d, c); }
    void DrawElement(HDC, TThemedWindow d, const TRect&, const TRect* c) override { Note("Window", d, c); }
    void DrawElement(HDC, TThemedListview d, const TRect&, const TRect* c) override { Note("Listview", d, c); }
    void DrawElement(HDC, TThemedTreeview d, const TRect&, const TRect* c) override { Note("Treeview", d, c); }
    void DrawElement(HDC, TThemedHeader d, const TRect&, const TRect* c) override { Note("Header", d, c); }
    void Note(const char* kind, int detail, const TRect* clip)
    {
        // Builds entries such as "Button 3 clipped"; without a clip rectangle the last word is
        // missing, so a lost clip is noticed.
        Drawn.push_back(std::string(kind) + " " + std::to_string(detail) + (clip ? " clipped" : ""));
    }
    std::vector<std::string> Drawn;
};

// Notes the messages its hidden window hears, then handles them as the service does.
class TListeningServices : public TStyThemeServices {
public:
    void WndProc(TMessage& message) override
    {
        // Noted before the inherited handling, so a message is listed whatever the service then
        // does with it.
        Heard.push_back(message.Msg);
        TStyThemeServices::WndProc(message);
    }
    std::vector<Cardinal> Heard;
};

// A shown form that notes the theme messages it gets.
class TThemeForm : public TForm {
public:
    // Shows the form and lets pending messages run before the test goes on, so the form is up by
    // the time a theme message is sent.
    TThemeForm() : TForm(nullptr)
    {
        SetBounds(0, 0, 120, 80);
        Show();
        TestProcess();
    }
    void WndProc(TMessage& message) override
    {
        // Only the two theme messages are noted, because showing a form brings many others; all of
        // them still go to the inherited handler.
        if (message.Msg == UM_THEMECHANGED || message.Msg == WM_THEMECHANGED) Seen.push_back(message.Msg);
        TForm::WndProc(message);
    }
    std::vector<Cardinal> Seen;
};

}  // namespace

TEST(StyThemesTests, TheDesktopsThemeChangeReachesTheHiddenWindowAndIsDroppedWithoutVisualStyles)
{
    TestInitialize();
    TListeningServices services;
    TThemeForm form;
    TestSystemThemeChange();
    // Exactly one message: the whole list is compared, so a second or a different one fails too.
    EXPECT_EQ(services.Heard, std::vector<Cardinal>{WM_THEMECHANGED});
    // the form hears the desktop itself, but the service passes nothing on: the program uses
    // no visual styles
    EXPECT_EQ(form.Seen, std::vector<Cardinal>{WM_THEMECHANGED});
    // The flag must be down again once the change has been handled, or the service would seem to
    // be stuck in the middle of one.
    EXPECT_FALSE(services.SystemThemeIsChanging());
}

// A change of what the service draws tells every form (1513); an unchanged value tells none.
TEST(StyThemesTests, ApplyingAThemeChangeTellsEveryForm)
{
    TestInitialize();
    TStyThemeServices services;
    TThemeForm form;
    // True is already the value of a new service, so this set changes nothing and no form is told.
    services.SetSubstToolBarToButton(true);
    EXPECT_TRUE(form.Seen.empty());
    services.SetSubstToolBarToButton(false);
    // Looks at the first message only, leaving open how many follow.
    EXPECT_EQ(form.Seen.front(), UM_THEMECHANGED);
    // Emptied so that the next check sees only what registering the renderer sends.
    form.Seen.clear();
    TCountingRenderer renderer("Only");
    services.RegisterThemeRenderer(&renderer);   // selected at once, its default theme applied
    EXPECT_EQ(form.Seen.front(), UM_THEMECHANGED);
}

TEST(StyThemesTests, WithoutVisualStylesEveryModeButNativeResolvesToNoTheme)
{
    TStyThemeServices services;
    EXPECT_EQ(services.UseTheme(ttmNone), ttmNone);
    EXPECT_EQ(services.UseTheme(ttmPlatform), ttmNone);
    EXPECT_EQ(services.UseTheme(ttmNative), ttmNone);   // no renderer: as the platform mode
    // The answers fit a comparison of the mode asked for with the mode it resolves to: no theme
    // resolves to itself and so counts as enabled, while the platform mode resolves to no theme
    // and does not.
    EXPECT_TRUE(services.ThemesEnabled(ttmNone));
    EXPECT_FALSE(services.ThemesEnabled(ttmPlatform));
    EXPECT_FALSE(services.ThemesEnabled(ttmNative));
    EXPECT_EQ(UseTheme(ttmPlatform), ttmNone);   // the process-wide service agrees
}

// Covers what a caller gets when no theme applies: drawing does nothing, questions answered by a
// Boolean give False, colours give clNone and sizes give 0, all without an exception.
TEST(StyThemesTests, WithNoThemeTheCallsFailAndDrawNothing)
{
    TStyThemeServices services;
    TBitmap bmp(8, 8);
    // The bitmap is painted white first, so a single pixel drawn by the service would be found by
    // the loop below.
    bmp.Canvas().Brush().SetColor(clWhite);
    bmp.Canvas().FillRect(Rect(0, 0, 8, 8));
    HDC dc = bmp.Canvas().Handle();
    const TThemedElementDetails button{teButton, 1, 1};
    services.DrawElement(ttmPlatform, dc, button, Rect(0, 0, 8, 8));
    services.DrawThemeText(ttmPlatform, dc, button, "x", 1, 0, 0, Rect(0, 0, 8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(bmp.Canvas().Pixel(x, y), clWhite) << x << "," << y;
    TSize size{};
    TRect extent;
    EXPECT_FALSE(services.GetThemePartSize(ttmPlatform, dc, button, size));
    EXPECT_FALSE(services.GetThemeTextExtent(ttmNone, dc, button, "x", 1, 0, nullptr, extent));
    EXPECT_EQ(services.GetThemeColor(ttmPlatform, button, 3801), static_cast<Cardinal>(clNone));
    EXPECT_EQ(services.GetThemeSysColor(ttmPlatform, teEdit, 5), static_cast<Cardinal>(clNone));
    EXPECT_EQ(services.GetThemeSysSize(ttmPlatform, teButton, 1), 0);
    // Without a theme there are no borders to take off, so the rectangle comes back as it was
    // given.
    EXPECT_EQ(services.ContentRect(ttmPlatform, dc, button, Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4));
    LOGFONTW font;
    EXPECT_FALSE(services.GetThemeFont(ttmPlatform, dc, button, 210, font));   // TMT_FONT
    // The weight must read 0 after the failed call, so the caller does not find a stray value in
    // the font.
    EXPECT_EQ(font.lfWeight, 0);
}

TEST(StyThemesTests, TheFirstRendererBecomesCurrentAndUnknownNamesChangeNothing)
{
    TStyThemeServices services;
    TCountingRenderer first("First"), second("Second");
    services.RegisterThemeRenderer(&first);
    services.RegisterThemeRenderer(&second);
    // Registering the second renderer neither replaces the first nor activates it a second time.
    EXPECT_EQ(services.CurrentRenderer(), &first);
    EXPECT_EQ(first.Activations, 1);
    // An unknown name and two indices outside the list, 7 and -1, leave the current renderer
    // alone.
    services.SelectThemeRenderer("Nobody");
    services.SelectThemeRenderer(7);
    services.SelectThemeRenderer(-1);
    EXPECT_EQ(services.CurrentRenderer(), &first);
    services.SelectThemeRenderer("Second");
    EXPECT_EQ(services.CurrentRenderer(), &second);
    // Selecting a renderer activates its default theme once, just as being registered first does.
    EXPECT_EQ(second.Activations, 1);

    // The native mode needs the renderer switched on.
    EXPECT_EQ(services.UseTheme(ttmNative), ttmNone);
    // Set directly on the renderer and not through the service: the next UseTheme must ask the
    // renderer afresh and not rely on the earlier answer.
    second.FOn = true;
    EXPECT_EQ(services.UseTheme(ttmNative), ttmNative);
    EXPECT_TRUE(services.ThemesEnabled(ttmNative));
    TBitmap bmp(4, 4);
    // The braces build a TThemedElementDetails, so this goes through the general form of
    // DrawElement, the one TCountingRenderer counts.
    services.DrawElement(ttmNative, bmp.Canvas().Handle(), {teButton, 1, 1}, Rect(0, 0, 4, 4));
    EXPECT_EQ(second.Draws, 1);
    LOGFONTW font;
    EXPECT_TRUE(services.GetThemeFont(ttmNative, bmp.Canvas().Handle(), {teButton, 1, 1}, 210, font));
    EXPECT_EQ(font.lfWeight, FW_BOLD);
}

// Each element kind has its own drawing call: with a renderer on, each reaches the renderer's call
// of the same kind with the clip rectangle; with no theme none draws; the base renderer supplies
// neither form of any kind.
TEST(StyThemesTests, EveryElementKindIsDrawnByTheCallOfItsKind)
{
    TStyThemeServices services;
    TKindRenderer renderer;
    services.RegisterThemeRenderer(&renderer);
    TBitmap bmp(8, 8);
    bmp.Canvas().Brush().SetColor(clWhite);
    bmp.Canvas().FillRect(Rect(0, 0, 8, 8));
    HDC dc = bmp.Canvas().Handle();
    const TRect r = Rect(0, 0, 8, 8), clip = Rect(1, 1, 4, 4);
    // A tuple, because the sixteen values belong to sixteen different enumerations; an array would
    // turn them into one type and lose the choice of overload.
    const auto kinds = std::make_tuple(tbPushButtonHot, tcDropDownButtonPressed, teEditTextFocused,
                                       tebExplorerBarRoot, ttTabRoot, tpProgressRoot, tsScrollBarRoot, tsSpinRoot,
                                       tsStatusRoot, tttBaloonNormal, ttbButtonChecked, ttbTrackBarRoot,
                                       twSmallCloseButtonHot, tlListviewRoot, ttTreeviewRoot, thHeaderRoot);
    // The fold over the comma runs from left to right, so Drawn fills in the order of the tuple
    // and can be compared with the list below as a whole.
    std::apply([&](auto... kind) { (services.DrawElement(ttmNative, dc, kind, r, &clip), ...); }, kinds);
    // The numbers are the ordinals of the values in their enumerations. The small close button
    // shows it: part 19 of the window starts at 56 with its first state, and the hot state comes
    // next, at 57.
    const std::vector<std::string> expected = {
        "Button 3 clipped", "ComboBox 4 clipped", "Edit 6 clipped", "ExplorerBar 1 clipped", "Tab 1 clipped",
        "Progress 1 clipped", "ScrollBar 1 clipped", "Spin 1 clipped", "Status 1 clipped", "ToolTip 6 clipped",
        "ToolBar 6 clipped", "TrackBar 1 clipped", "Window 57 clipped", "Listview 1 clipped", "Treeview 1 clipped",
        "Header 1 clipped"};
    EXPECT_EQ(renderer.Drawn, expected);

    renderer.Drawn.clear();
    // One pass leaves the clip out and the other gives it, so both forms are tried without a
    // theme, even though an enabled renderer is registered.
    std::apply([&](auto... kind) { (services.DrawElement(ttmPlatform, dc, kind, r), ...); }, kinds);
    std::apply([&](auto... kind) { (services.DrawElement(ttmNone, dc, kind, r, &clip), ...); }, kinds);
    EXPECT_TRUE(renderer.Drawn.empty());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(bmp.Canvas().Pixel(x, y), clWhite) << x << "," << y;

    TStyThemeRenderer base;
    // Generic, so that it is compiled anew for each enumeration and reaches that kind's own
    // overload, once without and once with a clip.
    const auto raises = [&](auto kind) {
        EXPECT_THROW(base.DrawElement(dc, kind, r), EAbstractError) << kind;
        EXPECT_THROW(base.DrawElement(dc, kind, r, &clip), EAbstractError) << kind;
    };
    std::apply([&](auto... kind) { (raises(kind), ...); }, kinds);
}

TEST(StyThemesTests, TheBaseClassesRaiseTheirMessages)
{
    TStyThemeRenderer renderer;
    // The base renderer has no answer of its own even to this simple question; a renderer has to
    // override it.
    EXPECT_THROW(renderer.Enabled(), EAbstractError);
    try {
        renderer.Init();
        FAIL();
    } catch (const Exception& e) {
        // The whole text is compared, so any change to the wording breaks this test.
        EXPECT_EQ(e.Message(), String("TStyThemesRenderer.Init method is not implemented!"));
    }
    // Created without an owner, as a local object that goes away at the end of the test.
    TStyThemesControllerBase controller(nullptr);
    try {
        controller.RegisterController();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), String("TStyThemesControllerBase.RegisterController method undefined!"));
    }
    // Only the general exception class is asked for here, not the message.
    EXPECT_THROW(controller.GetThemeRenderer(), Exception);
}

// An ordinal is the place of a part and state in the enumeration of its element kind, which is
// what lets the typed drawing calls and the general details describe the same thing.
TEST(StyThemesTests, DetailOrdinalsFollowTheKindsTables)
{
    struct Case {
        TThemedElementDetails details;
        int ordinal;
    };
    // Pairs without an entry, such as window part 3 or any clock, give 0. For the combo box state
    // 4 gives 5 with part 0 as well as part 1. The header's part 0, state 0 gives 2, whereas the
    // button's gives 0, so the tables do not share one rule.
    const Case cases[] = {
        {{teButton, 1, 1}, 2},     {{teButton, 3, 2}, 17},   {{teComboBox, 0, 4}, 5}, {{teComboBox, 1, 4}, 5},
        {{teWindow, 19, 1}, 56},   {{teWindow, 3, 1}, 0},    {{teHeader, 0, 0}, 2},   {{teTreeview, 0, 1}, 1},
        {{teToolBar, 6, 1}, 42},   {{teScrollBar, 10, 2}, 61}, {{teClock, 1, 1}, 0},  {{teButton, 0, 0}, 0},
    };
    // The element, part and state are printed on failure, since the ordinals alone would not tell
    // which case went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(GetDetailOrd(c.details), c.ordinal)
            << c.details.Element << " part " << c.details.Part << " state " << c.details.State;
    // The other direction: a typed value is turned back into its part and state, here the push
    // button, part 1, in its third state.
    const TThemedElementDetails pressed = GetDetails(teButton, tbPushButtonPressed);
    EXPECT_EQ(pressed, (TThemedElementDetails{teButton, 1, 3}));
}
