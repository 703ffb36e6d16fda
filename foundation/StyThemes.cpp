// The theme service: mode resolution and the dispatch of every themed call to the platform's
// visual styles, the current renderer or nobody.
#include "foundation/StyThemes.h"

#include <algorithm>
#include <memory>

#include "foundation/StyClass.h"
#include "platform/classes/TypInfo.h"
#include "platform/graphics/GdiApi.h"

// Callers name a theme mode with each request, and the service first settles it through UseTheme,
// then asks the platform's styles, asks the selected renderer, or returns a neutral answer.
// Renderers enter by registration, and the first one registered becomes current; a controller
// switches its renderer on and then selects it by name. Because a native result from UseTheme
// implies an enabled current renderer, the dispatching methods use that pointer without testing
// it. Changes of renderer or of the system theme are announced through the application object. The
// closing functions translate between an element's part and state and a single ordinal, both ways
// from one table.
IMPLEMENT_CLASS(TStyThemeRenderer, TObject, nullptr)
IMPLEMENT_CLASS(TStyThemesControllerBase, TStyCustomComponent, nullptr)
IMPLEMENT_CLASS(TStyThemeServices, TObject, nullptr)

namespace {

// The noreturn mark lets the value-returning stubs below consist of this call alone, with no
// return statement.
[[noreturn]] void Abstract() { throw EAbstractError("Abstract Error"); }

// The class name of each element kind's theme data, as the platform's visual styles open it.
String ThemeClass(TThemedElement element)
{
    // A kind without a case here reaches OpenThemeData with an empty class name, so a new element
    // kind that is to be drawn through a theme handle needs its own line.
    switch (element) {
    case teButton: return "BUTTON";
    case teComboBox: return "COMBOBOX";
    case teEdit: return "EDIT";
    case teHeader: return "HEADER";
    case teProgress: return "PROGRESS";
    case teScrollBar: return "SCROLLBAR";
    case teSpin: return "SPIN";
    case teStatus: return "STATUS";
    case teTab: return "TAB";
    case teToolBar: return "TOOLBAR";
    case teToolTip: return "TOOLTIP";
    case teTrackBar: return "TRACKBAR";
    case teTreeview: return "TREEVIEW";
    case teWindow: return "WINDOW";
    default: return "";
    }
}

// The theme handle the platform holds for an element kind; none while no visual style exists.
HTHEME ThemeHandle(TThemedElement element) { return OpenThemeData(nullptr, ThemeClass(element)); }

// The tests run left to right and stop at the first that fails. The service's constructor stores
// the result in FUseThemes, which ThemesEnabled later reports for ttmPlatform.
bool PlatformThemesInUse() { return StyleServices().Available() && IsAppThemed() && IsThemeActive(); }

}  // namespace

// ---- renderer base: every operation a real renderer must supply raises

bool TStyThemeRenderer::Enabled() const { Abstract(); }
// The controller's SetEnabled calls this on whatever renderer its GetThemeRenderer returns, so a
// renderer used with a controller has to supply it.
void TStyThemeRenderer::SetEnabled(bool) { Abstract(); }
String TStyThemeRenderer::ActiveThemeName() const { Abstract(); }
String TStyThemeRenderer::ActiveColorSchemeName() const { Abstract(); }
TStyThemesControllerBase* TStyThemeRenderer::Controller() const
{
    throw Exception("TStyThemesRenderer.Controller method is not implemented!");
}
void TStyThemeRenderer::Init() { throw Exception("TStyThemesRenderer.Init method is not implemented!"); }
bool TStyThemeRenderer::ActivateColorScheme(const String&, bool) { Abstract(); }
bool TStyThemeRenderer::ActivateTheme(const String&, const String&) { Abstract(); }
// Selecting a renderer calls this at once, and registering the first renderer selects it. A
// renderer without its own version therefore raises during registration, after it has already
// become current.
bool TStyThemeRenderer::ActivateDefaultTheme(const String&, bool) { Abstract(); }
// Reached from the service's DeactivateTheme, which announces the change only after this returns;
// an exception here leaves the application untold.
void TStyThemeRenderer::DeactivateTheme() { Abstract(); }
TRect TStyThemeRenderer::ContentRect(HDC, const TThemedElementDetails&, const TRect&) { Abstract(); }
bool TStyThemeRenderer::GetThemeBackgroundExtent(HDC, const TThemedElementDetails&, const TRect&, TRect&) { Abstract(); }
Cardinal TStyThemeRenderer::GetThemeColor(const TThemedElementDetails&, int) { Abstract(); }
bool TStyThemeRenderer::GetThemeFont(HDC, const TThemedElementDetails&, int, LOGFONTW&) { Abstract(); }
bool TStyThemeRenderer::GetThemePartSize(HDC, const TThemedElementDetails&, TSize&) { Abstract(); }
Cardinal TStyThemeRenderer::GetThemeSysColor(TThemedElement, int) { Abstract(); }
int TStyThemeRenderer::GetThemeSysSize(TThemedElement, int) { Abstract(); }
bool TStyThemeRenderer::GetThemeTextExtent(HDC, const TThemedElementDetails&, const String&, int, Cardinal,
                                           const TRect*, TRect&)
{
    Abstract();
}
// Each element kind has a form without and a form with a clip rectangle. The service calls only
// the forms with one, passing on the caller's pointer, so those are the forms a renderer needs for
// drawing through the service.
void TStyThemeRenderer::DrawElement(HDC, TThemedButton, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedButton, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedComboBox, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedComboBox, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedEdit, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedEdit, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedExplorerBar, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedExplorerBar, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedProgress, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedProgress, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedScrollBar, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedScrollBar, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedSpin, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedSpin, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedStatus, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedStatus, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedTab, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedTab, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedToolBar, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedToolBar, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedToolTip, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedToolTip, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedTrackBar, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedTrackBar, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedWindow, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedWindow, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedListview, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedListview, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedHeader, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedHeader, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedTreeview, const TRect&) { Abstract(); }
void TStyThemeRenderer::DrawElement(HDC, TThemedTreeview, const TRect&, const TRect*) { Abstract(); }
// The untyped form: the service's DrawElement that takes ready-made part and state details ends
// here, whereas the typed calls go to the overload of their own kind.
void TStyThemeRenderer::DrawElement(HDC, const TThemedElementDetails&, const TRect&, const TRect*) { Abstract(); }
void TStyThemeRenderer::DrawThemeParentBackground(HWND, HDC, const TRect*) { Abstract(); }
bool TStyThemeRenderer::DrawThemeEdge(HDC, const TThemedElementDetails&, const TRect*, Cardinal, Cardinal, TRect*)
{
    Abstract();
}
bool TStyThemeRenderer::DrawThemeText(HDC, const TThemedElementDetails&, const String&, int, Cardinal, Cardinal,
                                      const TRect*)
{
    Abstract();
}

// ---- controller base

TStyThemesControllerBase::TStyThemesControllerBase(TComponent* AOwner) : TStyCustomComponent(AOwner) {}

// The flag is stored before the renderer is asked for, so it keeps the new value even when
// GetThemeRenderer returns null or raises. Disabling passes the state on but leaves the service's
// current renderer selected.
void TStyThemesControllerBase::SetEnabled(bool value)
{
    FEnabled = value;
    TStyThemeRenderer* renderer = GetThemeRenderer();
    if (!renderer) return;
    // The renderer is enabled before it is selected, because selection announces a theme change
    // and UseTheme accepts ttmNative only from a renderer that already reports itself enabled.
    // Selection goes by name, so a renderer that was never registered is not found and the current
    // one stays.
    renderer->SetEnabled(value);
    if (value && !ComponentState().Contains(csDesigning))
        StyThemeServices().SelectThemeRenderer(renderer->GetThemeRendererName());
}

// A descendant must replace this, since Notification calls it on insertion. The message is built
// from ClassName(), so it names the descendant that lacks the method.
void TStyThemesControllerBase::RegisterController()
{
    throw Exception(ClassName() + ".RegisterController method undefined!");
}

// The counterpart for removal: Notification calls it when the controller itself is the component
// being removed, so a descendant has to supply this one as well.
void TStyThemesControllerBase::UnregisterController()
{
    throw Exception(ClassName() + ".UnregisterController method undefined!");
}

// A descendant returns the renderer it controls. Null is an accepted answer: SetEnabled then
// records the flag and does nothing more.
TStyThemeRenderer* TStyThemesControllerBase::GetThemeRenderer()
{
    throw Exception("TStyThemesControllerBase.GetThemeRenderer method is not implemented!");
}

void TStyThemesControllerBase::Notification(TComponent* AComponent, TOperation Operation)
{
    // The inherited handling runs first, so it is complete even if the registration methods called
    // below raise.
    TStyCustomComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == this) UnregisterController();
    if (Operation == opInsert) RegisterController();
}

// ---- the service

TStyThemeServices::TStyThemeServices()
    : FHWND(AllocateHWnd(TWndMethod(this, &TStyThemeServices::WndProc))), FUseThemes(PlatformThemesInUse())
{
}

TStyThemeServices::~TStyThemeServices()
{
    // The window goes before the list: while it exists, a theme message could still be delivered
    // to WndProc on an object that is being destroyed.
    DeallocateHWnd(FHWND);
    FAvailableRenderers.Clear();
}

// DrawThemeText reads this switch at every call, so the change is announced to let text already on
// screen be drawn anew. Setting the present value again announces nothing.
void TStyThemeServices::SetSubstToolBarToButton(bool value)
{
    if (value == FSubstToolBarToButton) return;
    FSubstToolBarToButton = value;
    ApplyThemeChange();
}

// Turns the mode asked for into the one that can be carried out. ttmNative holds only while the
// current renderer is enabled; otherwise it is treated like ttmPlatform. For example, ttmNative
// with no renderer gives ttmPlatform if the application uses XP themes or a custom style is
// active, and ttmNone if neither is so. The result is worked out afresh at each call and may
// change between two calls.
TStyThemeMode TStyThemeServices::UseTheme(TStyThemeMode Value) const
{
    if (Value == ttmNative && FCurrentRenderer && FCurrentRenderer->Enabled()) return ttmNative;
    if (Value == ttmNone) return ttmNone;
    return StyApplication()->UseXPThemes() || TStyleManager::IsCustomStyleActive() ? ttmPlatform : ttmNone;
}

// Answers for exactly the mode passed in, without the fallback of UseTheme: ttmNative without an
// enabled renderer is false here, although UseTheme may turn the same request into ttmPlatform.
// The platform's answer is the one taken when the service was constructed.
bool TStyThemeServices::ThemesEnabled(TStyThemeMode Value) const
{
    switch (Value) {
    case ttmNone: return true;
    case ttmPlatform: return FUseThemes;
    case ttmNative: return FCurrentRenderer && FCurrentRenderer->Enabled();
    }
    // Reached only by a value that none of the cases names, such as an ordinal cast from
    // elsewhere.
    return false;
}

// The first renderer registered is selected immediately; later ones are only listed until someone
// selects them. Null is ignored.
void TStyThemeServices::RegisterThemeRenderer(TStyThemeRenderer* aThemeRenderer)
{
    if (!aThemeRenderer) return;
    const String name = aThemeRenderer->GetThemeRendererName();
    // The renderer must be in the list before the selection below, which looks it up there by
    // name.
    FAvailableRenderers.AddObject(name, aThemeRenderer);
    if (!FCurrentRenderer) SelectThemeRenderer(name);
}

// An unknown name gives a negative index, which the indexed overload ignores, so the current
// renderer stays in place and the caller gets no sign of it.
void TStyThemeServices::SelectThemeRenderer(const String& aRendererName)
{
    SelectThemeRenderer(FAvailableRenderers.IndexOf(aRendererName));
}

void TStyThemeServices::SelectThemeRenderer(int aRendererIndex)
{
    if (aRendererIndex < 0 || aRendererIndex >= FAvailableRenderers.Count()) return;
    auto* renderer = static_cast<TStyThemeRenderer*>(FAvailableRenderers.Objects(aRendererIndex));
    if (!renderer) return;
    // The order matters: the renderer becomes current, then loads its default theme, and only then
    // is the application told, so whatever redraws in response already finds the new renderer with
    // its theme active.
    FCurrentRenderer = renderer;
    renderer->ActivateDefaultTheme(String(), true);
    ApplyThemeChange();
}

// False means either that no renderer is selected or that the renderer declined. Unlike
// DeactivateTheme, neither this method nor ActivateTheme announces the change itself.
bool TStyThemeServices::ActivateColorScheme(const String& AColorScheme)
{
    return FCurrentRenderer && FCurrentRenderer->ActivateColorScheme(AColorScheme, true);
}

bool TStyThemeServices::ActivateTheme(const String& AFileName, const String& AColorScheme)
{
    return FCurrentRenderer && FCurrentRenderer->ActivateTheme(AFileName, AColorScheme);
}

// The renderer stays current after its theme is dropped. Whether ttmNative still holds afterwards
// depends on what its Enabled() then reports.
void TStyThemeServices::DeactivateTheme()
{
    if (!FCurrentRenderer) return;
    FCurrentRenderer->DeactivateTheme();
    ApplyThemeChange();
}

// The one route by which the service's own changes reach the application; selection, deactivation
// and the tool-bar switch all end here.
void TStyThemeServices::ApplyThemeChange() { StyApplication()->DoThemeChange(); }

// Receives the messages of the hidden window made in the constructor. Only a system theme change
// matters, and only while the application uses XP themes.
void TStyThemeServices::WndProc(TMessage& message)
{
    if (message.Msg != WM_THEMECHANGED || !StyApplication()->UseXPThemes()) return;
    // The flag is up for the whole announcement, so code called from it can tell a system change
    // from one made by the program. The platform's styles are refreshed before the application is
    // told; in the reverse order controls would redraw from the old theme.
    FSystemThemeIsChanging = true;
    StyleServices().ApplyThemeChange();
    StyApplication()->DoThemeChange();
    FSystemThemeIsChanging = false;
}

Cardinal TStyThemeServices::GetThemeColor(TStyThemeMode Theme, const TThemedElementDetails& Details, int iPropId)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform: {
        TColor color = clNone;
        // The property ids run in step with TElementColor from 3801 on: 3801 gives ordinal 0 and
        // 3804 gives ordinal 3. The two sequences must keep the same order for this subtraction to
        // hold.
        const auto which = static_cast<TElementColor>(static_cast<Byte>(iPropId - 3801));
        return StyleServices().GetElementColor(Details, which, color) ? color : clNone;
    }
    case ttmNative: return FCurrentRenderer->GetThemeColor(Details, iPropId);
    default: return clNone;
    }
}

Cardinal TStyThemeServices::GetThemeSysColor(TStyThemeMode Theme, TThemedElement Detail, int ColorID)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform:
        // ColorID is the desktop's colour index (5 the window colour): its class-library colour
        // value is the index with the system-colour bit.
        if (ColorID == 5) return StyleServices().GetStyleColor(scEdit);
        // Index 15, for instance, becomes 0xFF00000F. The work is done in Cardinal because setting
        // the top bits would not fit a signed constant.
        return StyleServices().GetSystemColor(static_cast<TColor>(static_cast<Cardinal>(ColorID) | 0xFF000000u));
    case ttmNative: return FCurrentRenderer->GetThemeSysColor(Detail, ColorID);
    default: return clNone;
    }
}

// Measures text by the route DrawThemeText would draw it. The result tells whether ExtentRect was
// filled; in ttmNone it is false and the rectangle is left as it was.
bool TStyThemeServices::GetThemeTextExtent(TStyThemeMode Theme, HDC DC, const TThemedElementDetails& Details,
                                           const String& Text, int CharCount, Cardinal dwTextFlags,
                                           const TRect* BoundingRect, TRect& ExtentRect)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform: {
        auto& services = StyleServices();
        // With styles off or the system style active, the theme handle's own measurement applies,
        // and its result code 0 means success. The test is the exact opposite of the one in
        // DrawThemeText; change both together, or text will be measured by one engine and drawn by
        // another.
        if (!services.Enabled() || services.IsSystemStyle())
            return ::GetThemeTextExtent(ThemeHandle(Details.Element), DC, Details.Part, Details.State, Text,
                                        CharCount, dwTextFlags, BoundingRect, &ExtentRect) == 0;
        if (services.GetTextExtent(DC, Details, Text, dwTextFlags, BoundingRect, ExtentRect)) return true;
        // The style could not measure the text, so its plain size as a single line in the font
        // selected into DC stands in.
        TSize size;
        GetTextExtentPoint32W(DC, Text, Text.Length(), &size);
        ExtentRect = Rect(0, 0, size.cx, size.cy);
        if (BoundingRect) {
            // The size is moved to the bounding rectangle's corner and then cut at its right and
            // bottom edges. Text of 80 by 16 in (10, 10, 60, 40) first gives (10, 10, 90, 26) and
            // then (10, 10, 60, 26).
            OffsetRect(ExtentRect, BoundingRect->Left, BoundingRect->Top);
            ExtentRect.Right = std::min(ExtentRect.Right, BoundingRect->Right);
            ExtentRect.Bottom = std::min(ExtentRect.Bottom, BoundingRect->Bottom);
        }
        return true;
    }
    case ttmNative:
        return FCurrentRenderer->GetThemeTextExtent(DC, Details, Text, CharCount, dwTextFlags, BoundingRect,
                                                    ExtentRect);
    default: return false;
    }
}

// The leading :: is needed: without it the name would find this method rather than the platform's
// function. The same holds for the other methods here that share a platform name.
void TStyThemeServices::DrawThemeParentBackground(TStyThemeMode Theme, HWND Wnd, HDC DC, const TRect* ARect)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform: ::DrawThemeParentBackground(Wnd, DC, ARect); break;
    case ttmNative: FCurrentRenderer->DrawThemeParentBackground(Wnd, DC, ARect); break;
    default: break;
    }
}

// The platform function reports 0 for success, hence the comparison that turns it into true. In
// ttmNone the result is false and ExtentRect is not written.
bool TStyThemeServices::GetThemeBackgroundExtent(TStyThemeMode Theme, HDC DC, const TThemedElementDetails& Details,
                                                 const TRect& ContentRect, TRect& ExtentRect)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform:
        return ::GetThemeBackgroundExtent(ThemeHandle(Details.Element), DC, Details.Part, Details.State,
                                          &ContentRect, &ExtentRect) == 0;
    case ttmNative: return FCurrentRenderer->GetThemeBackgroundExtent(DC, Details, ContentRect, ExtentRect);
    default: return false;
    }
}

// Asks the theme handle directly for the part's true size, with no destination rectangle to fit.
// GetThemePartSizeNew asks the style services instead, so the two can differ while a custom style
// is active.
bool TStyThemeServices::GetThemePartSize(TStyThemeMode Theme, HDC DC, const TThemedElementDetails& Details,
                                         TSize& size)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform:
        return ::GetThemePartSize(ThemeHandle(Details.Element), DC, Details.Part, Details.State, nullptr, TS_TRUE,
                                  &size) == 0;
    case ttmNative: return FCurrentRenderer->GetThemePartSize(DC, Details, size);
    default: return false;
    }
}

// Goes through StyleServices, which takes a custom style into account. In native mode there is no
// difference from GetThemePartSize: both make the same renderer call.
bool TStyThemeServices::GetThemePartSizeNew(TStyThemeMode Theme, HDC DC, const TThemedElementDetails& Details,
                                            TSize& size)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform: return StyleServices().GetElementSize(DC, Details, esActual, size);
    case ttmNative: return FCurrentRenderer->GetThemePartSize(DC, Details, size);
    default: return false;
    }
}

bool TStyThemeServices::GetThemeFont(TStyThemeMode Theme, HDC DC, const TThemedElementDetails& Details, int iPropId,
                                     LOGFONTW& font)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform:
        return ::GetThemeFont(ThemeHandle(Details.Element), DC, Details.Part, Details.State, iPropId, &font) == 0;
    case ttmNative: return FCurrentRenderer->GetThemeFont(DC, Details, iPropId, font);
    default: return false;
    }
}

// Returns 0 when no theme applies, so a caller that needs a usable size has to bring its own
// default for that case.
int TStyThemeServices::GetThemeSysSize(TStyThemeMode Theme, TThemedElement Detail, int iSizeId)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform: return ::GetThemeSysSize(ThemeHandle(Detail), iSizeId);
    case ttmNative: return FCurrentRenderer->GetThemeSysSize(Detail, iSizeId);
    default: return 0;
    }
}

// Falls back to BoundingRect when no theme applies or the style cannot answer, so a caller can lay
// out its content without a separate test for failure.
TRect TStyThemeServices::ContentRect(TStyThemeMode Theme, HDC DC, const TThemedElementDetails& Details,
                                     const TRect& BoundingRect)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform: {
        TRect content;
        return StyleServices().GetElementContentRect(DC, Details, BoundingRect, content) ? content : BoundingRect;
    }
    case ttmNative: return FCurrentRenderer->ContentRect(DC, Details, BoundingRect);
    default: return BoundingRect;
    }
}

// Takes part and state directly and draws nothing in ttmNone; painting an unthemed look is then up
// to the caller.
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, const TThemedElementDetails& Details, const TRect& R,
                                    const TRect* ClipRect)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform: StyleServices().DrawElement(DC, Details, R, ClipRect); break;
    case ttmNative: FCurrentRenderer->DrawElement(DC, Details, R, ClipRect); break;
    default: break;
    }
}

// The shared body of the typed overloads. The platform needs the kind's value translated into
// element, part and state, while the renderer gets the value itself, so TKind picks the renderer's
// overload. A new kind therefore needs a matching GetElementDetails and a renderer overload, or
// this will not compile for it.
template <class TKind>
void TStyThemeServices::DrawKind(TStyThemeMode Theme, HDC DC, TKind Detail, const TRect& R, const TRect* ClipRect)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform: StyleServices().DrawElement(DC, StyleServices().GetElementDetails(Detail), R, ClipRect); break;
    case ttmNative: FCurrentRenderer->DrawElement(DC, Detail, R, ClipRect); break;
    default: break;
    }
}

// This and the typed overloads that follow only fix TKind for DrawKind. They hold no logic of
// their own, so a change in how kinds are drawn belongs in the template.
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedButton Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedComboBox Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedEdit Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedExplorerBar Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedTab Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedProgress Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedScrollBar Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedSpin Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedStatus Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedToolTip Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedToolBar Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedTrackBar Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedWindow Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedListview Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedTreeview Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}
void TStyThemeServices::DrawElement(TStyThemeMode Theme, HDC DC, TThemedHeader Detail, const TRect& R,
                                    const TRect* ClipRect)
{
    DrawKind(Theme, DC, Detail, R, ClipRect);
}

// True only if the edge was drawn. In ttmNone nothing is drawn and pContentRect is not written, so
// it must not be read after a false result.
bool TStyThemeServices::DrawThemeEdge(TStyThemeMode Theme, HDC DC, const TThemedElementDetails& Details,
                                      const TRect* pDestRect, Cardinal uEdge, Cardinal uFlags, TRect* pContentRect)
{
    switch (UseTheme(Theme)) {
    case ttmPlatform:
        return ::DrawThemeEdge(ThemeHandle(Details.Element), DC, Details.Part, Details.State, pDestRect, uEdge,
                               uFlags, pContentRect) == 0;
    case ttmNative: return FCurrentRenderer->DrawThemeEdge(DC, Details, pDestRect, uEdge, uFlags, pContentRect);
    default: return false;
    }
}

// Details and R are taken by value, so the substitution below and any adjustment made through the
// rectangle's pointer stay out of the caller's data.
void TStyThemeServices::DrawThemeText(TStyThemeMode Theme, HDC DC, TThemedElementDetails Details, const String& Text,
                                      int CharCount, Cardinal Flags, Cardinal Flags2, TRect R)
{
    // A disabled tool-bar button's text is drawn as a button's, whatever the mode.
    if (FSubstToolBarToButton && Details.Element == teToolBar && Details.Part == 1 && Details.State == 4)
        Details.Element = teButton;
    // The mode is settled after the substitution, so the platform and the renderer both see the
    // replaced element. Part and state keep their values; only the element kind changes.
    switch (UseTheme(Theme)) {
    case ttmPlatform: {
        auto& services = StyleServices();
        // An active custom style draws the text itself, with clNone passed as the colour.
        // Otherwise the text goes to the theme handle of the element, which after the substitution
        // may be the button's.
        if (services.Enabled() && !services.IsSystemStyle())
            services.DrawText(DC, Details, Text, R, Flags, clNone);
        else
            ::DrawThemeText(ThemeHandle(Details.Element), DC, Details.Part, Details.State, Text, CharCount, Flags,
                            Flags2, &R);
        break;
    }
    case ttmNative: FCurrentRenderer->DrawThemeText(DC, Details, Text, CharCount, Flags, Flags2, &R); break;
    default: break;
    }
}

// Created on the first call, and that is also when its message window is made and the platform's
// theme state is read. Later calls return the same object, which lives until the program ends; the
// language guarantees that two threads calling first cannot create it twice.
TStyThemeServices& StyThemeServices()
{
    static const std::unique_ptr<TStyThemeServices> services = std::make_unique<TStyThemeServices>();
    return *services;
}

TStyThemeMode UseTheme(TStyThemeMode Value) { return StyThemeServices().UseTheme(Value); }
bool ThemesEnabled(TStyThemeMode Value) { return StyThemeServices().ThemesEnabled(Value); }

// The parent's mode wins over the global mode, and that over Own. For example, with Own ttmNone,
// ParentThemeMode set and a parent whose ThemeMode is ttmNative, the mode becomes ttmNative; if no
// renderer is enabled but XP themes are in use, the result is ttmPlatform. Control must not be
// null when ParentThemeMode is set.
TStyThemeMode ResolveThemeMode(const TControl* Control, bool ParentThemeMode, bool ThemeGlobalMode,
                               TStyThemeMode Own)
{
    TStyThemeMode mode = Own;
    const TPropInfo* parentMode =
        ParentThemeMode && Control->Parent() ? GetPropInfo(Control->Parent(), "ThemeMode") : nullptr;
    // The parent's mode is read by property name, so the parent can be of any class. One without a
    // ThemeMode property, or whose property has no ordinal getter, is passed over and the global
    // mode gets its turn.
    if (parentMode && parentMode->GetOrd) mode = static_cast<TStyThemeMode>(parentMode->GetOrd(Control->Parent()));
    else if (ThemeGlobalMode) mode = StyApplication()->ThemeGlobalMode();
    return UseTheme(mode);
}

namespace {

// One element kind's row: the ordinal that state 1 of each part has. Later states of a part follow
// on without gaps.
struct TPartBases {
    TThemedElement Element;
    std::vector<int> Bases;   // base of part 1, 2, ...
};

const std::vector<TPartBases>& PartBaseTable()
{
    // Part n is at index n - 1, and bases must rise within a row, because GetDetails takes the
    // highest base not above the ordinal. The distance to the next base is the room for states: a
    // button's part 1 starts at 2 and part 2 at 8, leaving 2 to 7 for part 1. The table is built
    // once, on first use.
    static const std::vector<TPartBases> table = {
        {teButton, {2, 8, 16}},
        {teComboBox, {2}},
        {teEdit, {2, 9}},
        {teHeader, {2, 5, 8, 11}},
        {teProgress, {2, 3, 4, 5}},
        {teScrollBar, {2, 22, 26, 30, 35, 40, 45, 50, 55, 60}},
        {teSpin, {2, 6, 10, 14}},
        {teStatus, {2, 3, 4}},
        {teTab, {2, 7, 12, 17, 22, 27, 32, 37, 42, 43}},
        {teToolBar, {2, 10, 18, 26, 34, 42}},
        {teTrackBar, {2, 3, 4, 9, 14, 19, 24, 29, 34, 35}},
    };
    return table;
}

}  // namespace

// The ordinal is the part's base plus the state less one: a button with part 2 and state 3 gives 8
// + 3 - 1 = 10. An element kind with neither a table row nor a case of its own gives 0.
int GetDetailOrd(const TThemedElementDetails& Details)
{
    const int part = Details.Part, state = Details.State;
    int base = 0;
    switch (Details.Element) {
    case teComboBox:
        // Part 0 has no base in the table, so this pair is answered directly. Part 1 with state 4
        // reaches the same ordinal through the table: 2 + 4 - 1 = 5.
        if (part == 0 && state == 4) return 5;
        break;
    case teHeader:
        // Also outside the table, which starts at part 1. It shares ordinal 2 with part 1 in state
        // 1.
        if (part == 0 && state == 0) return 2;
        break;
    // The tree view's bases include one for part 0, which the table's rows cannot express, so they
    // are kept here. Part 2 in state 2 gives 8 + 2 - 1 = 9.
    case teTreeview: base = part == 0 ? 1 : part == 1 ? 2 : part == 2 ? 8 : part == 3 ? 10 : 0; break;
    case teWindow:
        if (part != 19) return 0;
        base = 56;
        break;
    default: break;
    }
    // These two have their bases set in the switch and have no table row; without this they would
    // be taken for unknown kinds and give 0.
    bool known = Details.Element == teTreeview || Details.Element == teWindow;
    for (const TPartBases& row : PartBaseTable())
        if (row.Element == Details.Element) {
            known = true;
            // A part outside the row leaves the base at 0, so state 1 of such a part yields 0,
            // which GetDetails takes to mean that the part does not exist.
            if (part >= 1 && part <= static_cast<int>(row.Bases.size())) base = row.Bases[part - 1];
        }
    if (!known) return 0;
    // The lower bound keeps state 0 of a part without a base from giving -1.
    return std::max(0, base + state - 1);
}

// Searches for the part whose first ordinal is the highest one not above aDetail. For a button and
// 10, part 1 starts at 2, part 2 at 8 and part 3 at 16, so part 2 is taken with state 10 - 8 + 1 =
// 3. An ordinal below every base returns part 0, state 0; one beyond the last part's states is
// still counted as a state of that part.
TThemedElementDetails GetDetails(TThemedElement aElement, int aDetail)
{
    // The element's enumeration value aDetail: its part and state are found by the same table.
    TThemedElementDetails best{aElement, 0, 0};
    // The limit only has to cover the highest part with a base, which is 19, the window's. Parts
    // without one answer 0 and are skipped.
    for (int part = 0; part <= 60; ++part) {
        TThemedElementDetails d{aElement, part, 1};
        const int first = GetDetailOrd(d);
        if (first == 0 || first > aDetail) continue;
        // Equality must count: best starts at part 0, so when part 0 itself is tried it is
        // compared with its own base. With a strict comparison a tree view's ordinal 1 would keep
        // state 0 instead of getting state 1.
        if (first >= GetDetailOrd({aElement, best.Part, 1})) best = {aElement, part, aDetail - first + 1};
    }
    return best;
}
