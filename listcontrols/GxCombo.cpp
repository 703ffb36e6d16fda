// The combo box: creation and loading, its properties, the attached label, the colour sets of the
// styles, the validation tooltip and the edit's balloon tip.
#include "listcontrols/GxCombo.h"

#include <cmath>

#include "platform/forms/Forms.h"
#include "platform/rtl/RtlMath.h"
#include "platform/services/SysInfo.h"
#include "platform/stdctrls/StdCtrlsRegistry.h"

// The name list is built once, on the first call, and shared afterwards. lpRighBottom is spelled
// like the enumerator used in the switches below, so a renaming has to cover both.
const TEnumTypeInfo& TypeInfoOf(TGxCustomCombo::TLabelPosition)
{
    static const TEnumTypeInfo info(
        "TLabelPosition", {"lpLeftTop", "lpLeftCenter", "lpLeftBottom", "lpTopLeft", "lpBottomLeft", "lpLeftTopLeft",
                           "lpLeftCenterLeft", "lpLeftBottomLeft", "lpTopCenter", "lpBottomCenter", "lpRightTop",
                           "lpRightCenter", "lpRighBottom", "lpTopRight", "lpBottomRight"});
    return info;
}

namespace {
bool Designing(const TComponent* c) { return c->ComponentState().Contains(csDesigning); }
bool Loading(const TComponent* c) { return c->ComponentState().Contains(csLoading); }
// Halves go to the even neighbour in the default rounding mode: 16.5 gives 16, 17.5 gives 18.
Integer RoundInt(double v) { return static_cast<Integer>(std::nearbyint(v)); }

// The vertical scroll bar's width at a resolution.
Integer ScrollBarWidthAt(Integer PPI) { return MulDiv(GetSystemMetrics(SM_CXVSCROLL), PPI, 96); }
}  // namespace

IMPLEMENT_CLASS(TGxComboBox, TGxCustomCombo, NewComponent<TGxComboBox>)

TGxCustomCombo::TGxCustomCombo(TComponent* AOwner) : TCustomComboBox(AOwner)
{
    // The system metric is taken as the width at 96 dpi, so a metric of 17 becomes MulDiv(17, 144,
    // 96) = 26 at 144 dpi.
    FButtonWidth = ScrollBarWidthAt(CurrentPPI());
    FIsWinXP = IsWinXPOrLater();
    FIsThemed = IsComCtl6();
    FLabelFont.Assign(Font());
    // Hooked up only after the first Assign. Otherwise copying the font would already run
    // LabelFontChanged, which switches ParentFont off.
    FLabelFont.OnChange = [this] { LabelFontChanged(); };
    ButtonColor = ButtonColorHot = ButtonColorDown = ButtonTextColor = ButtonTextColorHot = ButtonTextColorDown =
        ButtonBorderColor = clNone;
    // True only for a box newly placed in the designer, not for one made while its owner is being
    // loaded or read. LabelFontChanged checks it so that the styling on the next line does not
    // cost the new box its ParentFont.
    FDesignCreate = Designing(this) && AOwner && !Loading(AOwner) && !AOwner->ComponentState().Contains(csReading);
    if (FDesignCreate) ApplyUIStyle(GetOwnerFormStyle(AOwner, tsCustom));
}

// The font handler goes first, so that no font change during teardown calls back into the box. The
// label sits in the box's parent, not in the box, and is therefore detached and deleted here.
TGxCustomCombo::~TGxCustomCombo()
{
    FLabelFont.OnChange = nullptr;
    if (FLabel) {
        FLabel->SetParent(nullptr);
        delete FLabel;
    }
}

// The major number sits in the top byte: (2 << 24) | 6 is 0x02000006.
Integer TGxCustomCombo::GetVersionNr() const { return (2 << 24) | 6; }

String TGxCustomCombo::Version() const { return VersionText(GetVersionNr()); }

void TGxCustomCombo::Loaded()
{
    // Set before the inherited call, so a window created from here on skips the label font scaling
    // in CreateWnd, which is meant for boxes built in code.
    FLoaded = true;
    TCustomComboBox::Loaded();
    FLblFntHeight = FLabelFont.Height();
    if (FDropWidth > 0) SetDropWidth(FDropWidth);
    // A flat box that was loaded disabled gets this colour back when it is first enabled, because
    // CMEnabledChanged saves nothing during loading.
    FOldColor = FLoadedColor;
    // Only a flat box with FlatParentColor keeps the colour it has now; any other goes back to the
    // one read from the form.
    if (!FFlatParentColor || FFlat) TControl::SetColor(FLoadedColor);
    if (FLabel) {
        // CMEnabledChanged leaves the label alone during loading, so its state is caught up here.
        if (!FLabelAlwaysEnabled) FLabel->SetEnabled(Enabled());
        UpdateLabel();
        if (ParentFont()) FLabel->Font().Assign(Font());
    }
    // UpdateLabel chooses between the box's font and the label font by this copy, not by
    // ParentFont itself. That is why it runs once more after the copy is taken.
    FParentFnt = ParentFont();
    if (FLabel) UpdateLabel();
    Init();
    // With a custom style active at run time the label becomes transparent, whatever
    // LabelTransparent was loaded.
    if (!Designing(this) && IsCustomStyleActive(StyleServices(), false)) SetLabelTransparent(true);
}

void TGxCustomCombo::CreateWnd()
{
    TCustomComboBox::CreateWnd();
    // Taken after the inherited call, when the box has a window for its canvas to belong to.
    FDPIScale = GetControlDPIScale(this, &Canvas());
    // Only for boxes built in code with their own font and a caption. The height is computed from
    // the unscaled FLblFntHeight, not from the current height, so creating the window again does
    // not scale twice: -12 at 1.5 gives -18 every time. FLblUpdate keeps LabelFontChanged from
    // storing -18 as the new base.
    if (!FLoaded && !ParentFont() && !LabelCaption().IsEmpty() && !Designing(this) && !Loading(this)) {
        FLblUpdate = true;
        FLabelFont.SetHeight(RoundInt(FLblFntHeight * FDPIScale));
        FLblUpdate = false;
    }
    if (FLabel) UpdateLabelPos();
    // The edit child's messages come through the box first.
    COMBOBOXINFO info;
    info.cbSize = 52;
    // The comparison matters when CreateWnd runs again on an edit that is already hooked: FWinProc
    // would then be overwritten with EditSubclassProc itself and the edit's own procedure would be
    // lost.
    if (GetComboBoxInfo(this, &info) && info.hwndItem &&
        info.hwndItem->WindowProc != TWndMethod(this, &TGxCustomCombo::EditSubclassProc)) {
        FWinProc = info.hwndItem->WindowProc;
        info.hwndItem->WindowProc = TWndMethod(this, &TGxCustomCombo::EditSubclassProc);
    }
}

void TGxCustomCombo::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomComboBox::Notification(AComponent, Operation);
    // These three objects can be freed by others while the box lives on. Clearing the pointers
    // here keeps later calls from reaching a deleted object.
    if (Operation == opRemove && AComponent == FToolTip) FToolTip = nullptr;
    if (Operation == opRemove && AComponent == FToolTipWindow) FToolTipWindow = nullptr;
    if (Operation == opRemove && AComponent == FLabel) FLabel = nullptr;
}

void TGxCustomCombo::SetParent(TWinControl* AParent)
{
    // The label is a sibling of the box, so it has to move to the new parent with it. It is not
    // laid out when the parent is null.
    TCustomComboBox::SetParent(AParent);
    if (FLabel) {
        FLabel->SetParent(AParent);
        if (AParent) UpdateLabel();
    }
}

void TGxCustomCombo::ChangeScale(Integer M, Integer D)
{
    TCustomComboBox::ChangeScale(M, D);
    // The flag keeps FLblFntHeight at its unscaled value while the label font itself is scaled,
    // for example from -12 to -18 for 144/96.
    FLblUpdate = true;
    FLabelFont.SetHeight(MulDiv(FLabelFont.Height(), M, D));
    FLblUpdate = false;
    FDPIScale = GetControlDPIScale(this, HandleAllocated() ? &Canvas() : nullptr);
    // Derived afresh from the scroll bar, so a width set through SetButtonWidth does not outlast a
    // change of scale.
    FButtonWidth = ScrollBarWidthAt(CurrentPPI());
    // FDropWidth is stored unscaled; sending it again applies the new FDPIScale.
    if (HandleAllocated()) SetDropWidth(FDropWidth);
}

// ---------------------------------------------------------------- property writers
void TGxCustomCombo::SetColor(TColor Value)
{
    // FLoadedColor is written only during loading. SetFlat and Loaded return to it when the box is
    // not to take its parent's colour.
    if (Loading(this)) FLoadedColor = Value;
    TControl::SetColor(Value);
    FNormalColor = Value;
}

void TGxCustomCombo::SetButtonWidth(Integer Value)
{
    // A value outside 14 to 32 is ignored, not clamped: 40 leaves the old width in place. Widths
    // derived from the scroll bar do not pass through this check.
    if (Value < 14 || Value > 32) return;
    FButtonWidth = Value;
    Invalidate();
}

void TGxCustomCombo::SetBorderColor(TColor Value)
{
    FBorderColor = Value;
    // The border lies in the non-client area, which Invalidate does not repaint, so the paint
    // message is sent directly. Without a window there is nothing to repaint yet.
    if (HandleAllocated()) Perform(WM_NCPAINT);
}

void TGxCustomCombo::SetDropWidth(Integer Value)
{
    FDropWidth = Value;
    // The stored value stays unscaled and only the message carries pixels: 200 at a scale of 1.5
    // sends 300. Zero or less is stored but not sent, so an existing list keeps its width.
    if (Value > 0) Perform(CB_SETDROPPEDWIDTH, RoundInt(Value * FDPIScale));
}

void TGxCustomCombo::SetEmptyText(const String& Value)
{
    FEmptyText = Value;
    Invalidate();
}

void TGxCustomCombo::SetEmptyTextStyle(TFontStyles Value)
{
    FEmptyTextStyle = Value;
    Invalidate();
}

void TGxCustomCombo::SetEtched(bool Value)
{
    FEtched = Value;
    Invalidate();
}

void TGxCustomCombo::SetFlatLineColor(TColor Value)
{
    FFlatLineColor = Value;
    Invalidate();
}

void TGxCustomCombo::SetFlatParentColor(bool Value)
{
    // Only stores and repaints. The colour is chosen when SetFlat, Loaded or ApplyUIStyle next
    // runs.
    FFlatParentColor = Value;
    Invalidate();
}

void TGxCustomCombo::SetFlat(bool Value)
{
    if (FFlat == Value) return;
    FFlat = Value;
    SetCtl3D(!Value);
    // A box that is no longer flat, or does not follow its parent, returns to the colour read from
    // the form. A flat one without a parent keeps its present colour.
    if (!FFlatParentColor || !FFlat) TControl::SetColor(FLoadedColor);
    else if (Parent()) TControl::SetColor(ParentBrushColor());
    Invalidate();
}

void TGxCustomCombo::SetToolTip(TGxToolTip* Value)
{
    if (FToolTip == Value) return;
    // The box does not own the tooltip settings. It gives up its notification on the old object
    // and asks for one on the new, so that Notification can clear the pointer if that object is
    // freed first.
    if (FToolTip) FToolTip->RemoveFreeNotification(this);
    FToolTip = Value;
    if (FToolTip) FToolTip->FreeNotification(this);
}

void TGxCustomCombo::SetLabelFont(const TFont& Value)
{
    // Ignored while the box takes its parent's font. Otherwise the assignment runs
    // LabelFontChanged, which updates the label.
    if (!ParentFont()) FLabelFont.Assign(Value);
}

TColor TGxCustomCombo::ParentBrushColor() const { return Parent() ? Parent()->Color() : Color(); }

// ---------------------------------------------------------------- enabled, visible, fonts
void TGxCustomCombo::CMEnabledChanged(TMessage& message)
{
    // A flat box shows its parent's colour while disabled. Its own settings have to be read before
    // ParentColor is turned on, since that replaces the colour; on enabling, the colour is put
    // back last for the same reason.
    if (FFlat && !Loading(this)) {
        if (Enabled()) {
            SetParentColor(FOldParentColor);
            TControl::SetColor(FOldColor);
        } else {
            FOldParentColor = ParentColor();
            FOldColor = Color();
            SetParentColor(true);
        }
    }
    InheritedMessage(StaticClass(), message);
    // The label follows the box at run time only. In the designer it keeps its state, and during
    // loading Loaded takes care of it.
    if (FLabel && !FLabelAlwaysEnabled && !Loading(this) && !Designing(this)) {
        FLabel->SetEnabled(Enabled());
        FLabel->Invalidate();
    }
}

void TGxCustomCombo::CMVisibleChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    if (FLabel) FLabel->SetVisible(Visible());
}

void TGxCustomCombo::CMFontChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    // In the designer the label font follows the box's font as long as the two were equal before
    // this change. FLabelFontEqual still holds that earlier answer, because only LabelFontChanged
    // updates it.
    if (Designing(this) && !Loading(this) && FLabelFontEqual) {
        FLabelFont.Assign(Font());
        if (FLabel) FLabel->Font().Assign(Font());
    }
}

void TGxCustomCombo::CMParentFontChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    // Only the label on screen takes the new font; FLabelFont keeps its own settings.
    if (FLabel && ParentFont()) FLabel->Font().Assign(Font());
}

void TGxCustomCombo::LabelFontChanged()
{
    if (FLabel) LabelResized();
    // Giving the label a font of its own ends the link to the parent's font, except during loading
    // and for a box just placed in the designer.
    if (!Loading(this) && !FDesignCreate) SetParentFont(false);
    // Only changes from outside set a new base height. Scaling in CreateWnd and ChangeScale raises
    // FLblUpdate, so a scaled height is never taken as the base.
    if (!Loading(this) && !FLblUpdate) FLblFntHeight = FLabelFont.Height();
    FLabelFontEqual = SameFont(Font(), FLabelFont);
}

// ---------------------------------------------------------------- selection
void TGxCustomCombo::SelectItem(const String& AText)
{
    const Integer index = Items().IndexOf(AText);
    // An unknown text leaves the selection as it is and raises no event.
    if (index < 0) return;
    SetItemIndex(index);
    // Setting the index in code does not raise the change event by itself, so it is raised here,
    // even when the item was already selected.
    Change();
}

// ---------------------------------------------------------------- styles
void TGxCustomCombo::ApplyUIStyle(TGxStyle AStyle)
{
    FGxStyle = AStyle;
    // tsCustom is recorded but leaves every colour as it stands.
    if (AStyle == tsCustom) return;
    struct TRow {
        TColor Color, FlatLine, LabelColor, TextColor;
        bool Buttons;                 // the seven button colours below are set
        TColor Button[7];
    };
    // The starting row serves the styles that end in the default branch: white, with all seven
    // button colours reset to clNone.
    TRow row{0xFFFFFF, clWindowText, clWindowText, clWindowText, true, {clNone, clNone, clNone, clNone, clNone,
                                                                         clNone, clNone}};
    bool otherStyle = false;   // none of the named styles
    switch (AStyle) {
    case tsOffice2013LightGray: case tsOffice2013Gray: case tsOffice2016White:
        // The row's other colours still apply, but the button colours stay as they were before the
        // call.
        row.Buttons = false;
        break;
    // With Buttons false the empty list at the end is never read.
    case tsOffice2016Gray: row = {0xB2B2B2, 0x444444, clWindowText, clWindowText, false, {}}; break;
    case tsOffice2016Black: row = {0x363636, 0x444444, 0xC0C0C0, 0xC0C0C0, false, {}}; break;
    case tsOffice2019White:
        // Colours are written blue, green, red: 0xF2E1D5 has red D5, green E1 and blue F2. The
        // seven button values are normal, hot and down, then the text colour for the same three
        // states, then the border, matching the pointer array below.
        row = {0xFFFFFF, 0xABABAB, clWindowText, 0x444648, true,
               {0xFFFFFF, 0xF2E1D5, 0xE3BDA3, 0x444648, 0x232425, 0x232425, 0xABABAB}};
        break;
    case tsOffice2019Gray:
        row = {0xB8BBBE, 0x808080, 0xFFFFFF, 0x232425, true,
               {0xB8BBBE, 0x969696, 0x666666, 0x232425, 0x232425, 0x232425, 0x808080}};
        break;
    case tsOffice2019Black:
        row = {0x444444, 0x686868, 0xFFFFFF, 0xFFFFFF, true,
               {0x444444, 0x686868, 0x828282, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x686868}};
        break;
    default: otherStyle = true; break;
    }
    // A flat box takes its parent's colour; under the other styles only with FlatParentColor.
    const bool parentColor = FFlat && Parent() && (!otherStyle || FFlatParentColor);
    // Calls the base setter, so FNormalColor and FLoadedColor keep the colours set through the
    // property. A flat box under tsOffice2019White takes its parent's colour even with
    // FlatParentColor off; under a style from the default branch it would become white.
    TControl::SetColor(parentColor ? ParentBrushColor() : row.Color);
    FFlatLineColor = row.FlatLine;
    // A changed colour fires LabelFontChanged, which updates the label and, outside loading and
    // creation in the designer, turns ParentFont off.
    FLabelFont.SetColor(row.LabelColor);
    Font().SetColor(row.TextColor);
    FFontColor = row.TextColor;
    // Both colours are the same, so focus does not alter the text colour until FocusFontColor is
    // set again.
    FFocusFontColor = row.TextColor;
    if (row.Buttons) {
        TColor* buttons[7] = {&ButtonColor, &ButtonColorHot, &ButtonColorDown, &ButtonTextColor, &ButtonTextColorHot,
                              &ButtonTextColorDown, &ButtonBorderColor};
        for (int i = 0; i < 7; ++i) *buttons[i] = row.Button[i];
    }
    Invalidate();
}

// ---------------------------------------------------------------- tooltip and balloon
void TGxCustomCombo::ShowBalloon(const String& Title, const String& Text, TBalloonType BalloonType)
{
    COMBOBOXINFO info;
    info.cbSize = 52;
    // The balloon belongs to the edit child, so a box without one shows nothing.
    if (!GetComboBoxInfo(this, &info) || !info.hwndItem) return;
    EDITBALLOONTIP tip;
    tip.cbStruct = 16;
    tip.pszTitle = Title;
    tip.pszText = Text;
    // The enum's numbers are passed on unchanged as icon codes; reordering TBalloonType would
    // change the icons.
    tip.ttiIcon = static_cast<Integer>(BalloonType);
    // SendMessage returns only after the message is handled, so the local structure stays valid as
    // long as it is needed.
    SendMessage(info.hwndItem, EM_SHOWBALLOONTIP, 0, reinterpret_cast<std::intptr_t>(&tip));
}

void TGxCustomCombo::HideBalloon()
{
    COMBOBOXINFO info;
    info.cbSize = 52;
    if (GetComboBoxInfo(this, &info) && info.hwndItem) SendMessage(info.hwndItem, EM_HIDEBALLOONTIP, 0, 0);
}

void TGxCustomCombo::ShowValidation(const String& AText)
{
    // The window is made on first use and reused by later calls until HideValidation deletes it.
    // The notification clears the pointer if it is freed in another way.
    if (!FToolTipWindow) {
        FToolTipWindow = new TGxToolTipWindow(this);
        FToolTipWindow->FreeNotification(this);
    }
    FToolTipWindow->SetText(AText);
    FToolTipWindow->Show(this, FToolTip);
}

void TGxCustomCombo::HideValidation()
{
    // Works without a window too, as deleting null does nothing. The next ShowValidation then
    // makes a new one.
    delete FToolTipWindow;
    FToolTipWindow = nullptr;
}

// ---------------------------------------------------------------- the attached label
void TGxCustomCombo::CreateLabel()
{
    // The box owns the label but places it in its own parent, because the label has to be drawn
    // outside the box. If there is no parent yet, SetParent passes it on later.
    FLabel = new TLabel(this);
    FLabel->SetParent(Parent());
    FLabel->SetFocusControl(this);
    FLabel->Font().Assign(FLabelFont);
    FLabel->OnClick = TNotifyEvent(this, &TGxCustomCombo::LabelClicked);
    FLabel->OnDblClick = TNotifyEvent(this, &TGxCustomCombo::LabelDblClicked);
    // Comes after the font is assigned, since assigning a font turns ParentFont off.
    FLabel->SetParentFont(ParentFont());
}

String TGxCustomCombo::LabelCaption() const { return FLabel ? FLabel->Caption() : String(); }

void TGxCustomCombo::SetLabelCaption(const String& Value)
{
    if (!FLabel) {
        // No label exists until there is a caption. Once made, it stays, even if the caption is
        // emptied later.
        if (Value.IsEmpty()) return;
        CreateLabel();
    } else if (FLabel->Caption() == Value) {
        return;
    }
    FLabel->SetCaption(Value);
    LabelResized();
}

void TGxCustomCombo::SetLabelPosition(TLabelPosition Value)
{
    FLabelPosition = Value;
    if (FLabel) LabelResized();
}

void TGxCustomCombo::SetLabelMargin(Integer Value)
{
    FLabelMargin = Value;
    if (FLabel) LabelResized();
}

void TGxCustomCombo::SetLabelTransparent(bool Value)
{
    FLabelTransparent = Value;
    // Transparency changes neither size nor place, so the parent is not asked to realign as it is
    // for position and margin.
    if (FLabel) UpdateLabel();
}

void TGxCustomCombo::SetLabelAlwaysEnabled(bool Value)
{
    FLabelAlwaysEnabled = Value;
    if (FLabel) UpdateLabel();
}

// An aligned box leaves room for its label beside it (SetBounds): placed again when the label takes
// another size or place.
void TGxCustomCombo::LabelResized()
{
    UpdateLabel();
    if (Align() != alNone && Parent()) Parent()->Realign();
}

void TGxCustomCombo::UpdateLabel()
{
    // Without a parent the label cannot be placed; SetParent calls again once there is one.
    if (!FLabel || !FLabel->Parent()) return;
    FLabel->SetTransparent(FLabelTransparent);
    FLabel->Font().Assign(FParentFnt ? Font() : FLabelFont);
    // Must follow the font assignment above, which would otherwise wipe out the bold style.
    if (FFocusLabel) SetLabelBold(Focused() || FHasFocus);
    // Before the parent has a window the placing is skipped; CreateWnd does it when the box gets
    // its own.
    if (FLabel->Parent()->HandleAllocated()) UpdateLabelPos();
}

void TGxCustomCombo::SetLabelBold(bool Bold)
{
    if (!FLabel) return;
    // Works on a copy of the style set, so italic or underline survive when only bold is switched.
    TFontStyles style = FLabel->Font().Style();
    if (Bold) style.Include(TFontStyle::fsBold);
    else style.Exclude(TFontStyle::fsBold);
    FLabel->Font().SetStyle(style);
}

// The height of "0" in a 9-point font at a resolution, measured on a screen canvas.
namespace {
Integer CharHeightAtPPI(Integer PPI)
{
    TBitmap screen(1, 1);
    screen.Canvas().Font().SetName("Tahoma");
    // A negative height asks for the character height without the leading. Nine points are 12
    // pixels at 96 dpi and 18 at 144.
    screen.Canvas().Font().SetHeight(-MulDiv(9, PPI, 72));
    return screen.Canvas().TextHeight("0");
}
}  // namespace

float TGxCustomCombo::GetLabelScale() const
{
    Integer ppi = 96;
    auto* form = dynamic_cast<TCustomForm*>(FormWindow());
    // Without a form the screen's resolution counts. A form that is not scaled keeps 96, and so a
    // factor of 1.
    if (!form) ppi = Screen ? Screen->PixelsPerInch() : 96;
    else if (form->Scaled()) ppi = form->CurrentPPI();
    if (ppi == 96) return 1.0f;
    // The ratio of measured text heights, not of resolutions. Heights are whole pixels, so 14 and
    // 22 would give about 1.57 where 144/96 gives 1.5.
    return static_cast<float>(CharHeightAtPPI(ppi)) / static_cast<float>(CharHeightAtPPI(96));
}

void TGxCustomCombo::UpdateLabelPos()
{
    if (!FLabel) return;
    TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(FLabel->Font());
    TRect r{0, 0, 1000, 255};
    const String caption = FLabel->Caption();
    // DT_CALCRECT draws nothing and only shrinks the rectangle to the text. As it starts at 0, its
    // right edge is the text width.
    DrawText(measure.Canvas().Handle(), caption, caption.Length(), &r, DT_CALCRECT | DT_HIDEPREFIX);
    FLabel->SetHeight(r.Height());
    const Integer w = r.Right;
    // The fraction is cut off: a margin of 4 at a scale of 1.57 gives 6.
    const Integer m = static_cast<Integer>(FLabelMargin * GetLabelScale());
    const Integer L = Left(), T = Top(), W = Width(), H = Height();
    const Integer lw = FLabel->Width(), lh = FLabel->Height();
    Integer top = T, left = L;
    // The positions left of the box use the measured width w; centred and right-aligned ones use
    // the label's own width lw. With the box at left 100, top 50 and height 21, a label 13 high, w
    // = 40 and m = 4, lpLeftCenter gives top 54 and left 56.
    switch (FLabelPosition) {
    case lpLeftTop: top = T; left = L - w - m; break;
    case lpLeftCenter: top = T + (H - lh) / 2; left = L - w - m; break;
    case lpLeftBottom: top = T + H - lh; left = L - w - m; break;
    case lpTopLeft: top = T - lh - m; left = L; break;
    case lpBottomLeft: top = T + H + m; left = L; break;
    // In this and the next two cases the margin alone sets where the text starts, whatever its
    // width. Boxes with the same left edge and margin therefore get labels that line up on the
    // left.
    case lpLeftTopLeft: top = T; left = L - m; break;
    case lpLeftCenterLeft: top = T + (H - lh) / 2; left = L - m; break;
    case lpLeftBottomLeft: top = T + H - lh; left = L - m; break;
    case lpTopCenter: top = T - lh - m; left = L + (W - lw) / 2; break;
    case lpBottomCenter: top = T + H + m; left = L + (W - lw) / 2; break;
    case lpRightTop: top = T; left = L + W + m; break;
    case lpRightCenter: top = T + (H - lh) / 2; left = L + W + m; break;
    case lpRighBottom: top = T + H - lh; left = L + W + m; break;
    case lpTopRight: top = T - lh - m; left = L + W - lw; break;
    case lpBottomRight: top = T + H + m; left = L + W - lw; break;
    }
    FLabel->SetTop(top);
    FLabel->SetLeft(left);
    FLabel->SetVisible(Visible());
}

void TGxCustomCombo::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // The parent hands an aligned box the whole strip, so the label's share is taken off here.
    // With alTop, a label 40 wide and a margin of 4, an offer of left 0 and width 200 becomes left
    // 44 and width 156.
    if (FLabel) {
        const Integer m = static_cast<Integer>(FLabelMargin * FDPIScale);
        const TAlign a = Align();
        switch (FLabelPosition) {
        case lpLeftTop: case lpLeftCenter: case lpLeftBottom:
            if (a == alTop || a == alBottom || a == alClient) {
                ALeft += m + FLabel->Width();
                AWidth -= m + FLabel->Width();
            }
            break;
        case lpTopLeft: case lpTopCenter:
            if (a == alTop || a == alLeft || a == alRight || a == alClient) ATop += FLabel->Height();
            break;
        case lpRightTop: case lpRightCenter: case lpRighBottom:
            // With the label on the right the left edge stays and only the width shrinks.
            if (a == alTop || a == alBottom || a == alClient) AWidth -= m + FLabel->Width();
            break;
        default: break;
        }
    }
    TCustomComboBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Runs after the box has its new bounds, since the label is placed from them. It must be
    // UpdateLabel and not LabelResized: that one realigns the parent, which would lead back here.
    if (!ComponentState().Contains(csDestroying)) UpdateLabel();
}

// ---------------------------------------------------------------- published properties
void RegisterGxComboClasses()
{
    // Several modules may call this; only the first call registers anything.
    static bool done = false;
    if (done) return;
    done = true;
    // The standard controls come first, as the combo's class builds on them.
    RegisterStdControlClasses();
    using C = TGxCustomCombo;
    // The defaults should match the values a new object starts with, because a property equal to
    // its default is left out of a saved form. Color goes through this class's SetColor, so that
    // loading a form fills FLoadedColor.
    TPublished<C>(C::StaticClass())
        .Property("AutoDropWidth", &C::AutoDropWidth, &C::SetAutoDropWidth).Default(false)
        .Property("AutoFocus", &C::AutoFocus, &C::SetAutoFocus).Default(false)
        .Property("BorderColor", &C::BorderColor, &C::SetBorderColor).Type("TColor").Default(clNone)
        // Made the screen's scroll-bar width, which is not the same on every screen.
        .Property("ButtonWidth", &C::ButtonWidth, &C::SetButtonWidth).NoDefault()
        .Property("Color", [](C* c) { return c->Color(); }, &C::SetColor).Type("TColor").Default(clWindow)
        .Property("DisabledBorder", &C::DisabledBorder, &C::SetDisabledBorder).Default(true)
        .Property("DropWidth", &C::DropWidth, &C::SetDropWidth).Default(0)
        .Property("EmptyText", [](C* c) { return c->EmptyText(); }, &C::SetEmptyText)
        .Property("EmptyTextFocused", &C::EmptyTextFocused, &C::SetEmptyTextFocused).Default(false)
        .Property("EmptyTextStyle", &C::EmptyTextStyle, &C::SetEmptyTextStyle)
        .Property("Etched", &C::Etched, &C::SetEtched).Default(false)
        .Property("Flat", &C::Flat, &C::SetFlat).Default(false)
        .Property("FlatLineColor", &C::FlatLineColor, &C::SetFlatLineColor).Type("TColor").Default(clBlack)
        .Property("FlatParentColor", &C::FlatParentColor, &C::SetFlatParentColor).Default(true)
        .Property("FocusBorder", &C::FocusBorder, &C::SetFocusBorder).Default(false)
        .Property("FocusBorderColor", &C::FocusBorderColor, &C::SetFocusBorderColor).Type("TColor").Default(clNone)
        .Property("FocusColor", &C::FocusColor, &C::SetFocusColor).Type("TColor").Default(clNone)
        .Property("FocusFontColor", &C::FocusFontColor, &C::SetFocusFontColor).Type("TColor").Default(clNone)
        .Property("FocusLabel", &C::FocusLabel, &C::SetFocusLabel).Default(false)
        .Property("LabelCaption", [](C* c) { return c->LabelCaption(); }, &C::SetLabelCaption)
        .Property("LabelPosition", &C::LabelPosition, &C::SetLabelPosition).Default(TGxCustomCombo::lpLeftTop)
        .Property("LabelMargin", &C::LabelMargin, &C::SetLabelMargin).Default(4)
        .Property("LabelTransparent", &C::LabelTransparent, &C::SetLabelTransparent).Default(false)
        .Property("LabelAlwaysEnabled", &C::LabelAlwaysEnabled, &C::SetLabelAlwaysEnabled).Default(false)
        .Property("LabelFont", [](C* c) { return &c->LabelFont(); }, [](C* c, TFont* v) { if (v) c->SetLabelFont(*v); })
        .Property("ReturnIsTab", &C::ReturnIsTab, &C::SetReturnIsTab).Default(false)
        .Property("UIStyle", &C::UIStyle, &C::SetUIStyle).Default(tsCustom)
        .Property("ToolTip", &C::ToolTip, &C::SetToolTip)
        .Property("Version", [](C* c) { return c->Version(); }, &C::SetVersion)
        .Property("OnDropUp", &C::OnDropUp)
        .Property("OnLabelClick", &C::OnLabelClick)
        .Property("OnLabelDblClick", &C::OnLabelDblClick);
    using T = TGxToolTip;
    // Version has no setter and is not stored, so it can be read but never ends up in a form
    // description.
    TPublished<T>(T::StaticClass())
        .Property("BorderColor", &T::BorderColor, &T::SetBorderColor).Type("TColor").Default(clRed)
        .Property("Images", &T::Images, &T::SetImages)
        .Property("MaxWidth", &T::MaxWidth, &T::SetMaxWidth).Default(0)
        .Property("Color", &T::Color, &T::SetColor).Type("TColor").Default(clRed)
        .Property("ControlBorderColor", &T::ControlBorderColor, &T::SetControlBorderColor).Type("TColor").Default(clRed)
        .Property("Font", [](T* t) { return &t->Font(); }, [](T* t, TFont* v) { if (v) t->SetFont(*v); })
        .Property("X", &T::X, &T::SetX).Default(0)
        .Property("Y", &T::Y, &T::SetY).Default(0)
        .Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1)
        .Property("Position", &T::Position, &T::SetPosition).Default(ttRight)
        .Property("Rounding", &T::Rounding, &T::SetRounding).Default(2)
        .Property("Shape", &T::Shape, &T::SetShape).Default(tsBalloon)
        .Property("Margin", &T::Margin, &T::SetMargin).Default(0)
        .Property("Version", [](T* t) { return t->Version(); }, nullptr).Stored(false);
    // Makes both classes known by name, so that a form description can create them.
    RegisterClasses({TGxComboBox::StaticClass(), TGxToolTip::StaticClass()});
}
