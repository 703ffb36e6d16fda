// The calculator's arithmetic: digits and operators typed into the display, the pending
// operation, percentages, square root and reciprocal, memory and the error state.
#include "editcontrols/EcCalc.h"

#include <cmath>

#include "editcontrols/EcLibUtils.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/services/Sound.h"

// The position in this string is the tag of a key, and the key's TCalcBtnKind is that position
// plus one: "7" stands at 7, "Q" at 16, "C" at 21. Reordering either the string or the enumeration
// alone would make keys do each other's work, since CalcKeyTag, CalcButtonChar and the button tags
// rely on the match.
const char16_t CalcKeys[] = u"0123456789_./*-+Q%R=\bC";

namespace {

constexpr char16_t Backspace = 8;
constexpr char16_t CtrlC = 3;
constexpr char16_t CtrlV = 22;
constexpr char16_t Enter = 13;
constexpr char16_t Escape = 27;

char16_t UpCase(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

void Fire(const std::function<void()>& event)
{
    if (event) event();
}

}  // namespace

// Folds the spellings of a key into one before the search: "," and "." both count as the decimal
// key, Enter as "=", Escape as "C", and "q" is found as "Q" (16). A character without a button,
// such as Ctrl+C, gives -1; so does 0, as the search ends at the terminator.
int CalcKeyTag(char16_t key, char16_t decimalSeparator)
{
    if (key == u',' || key == u'.' || key == decimalSeparator) key = u'.';
    else if (key == Enter) key = u'=';
    else if (key == Escape) key = u'C';
    key = UpCase(key);
    for (int tag = 0; CalcKeys[tag] != 0; ++tag)
        if (CalcKeys[tag] == key) return tag;
    return -1;
}

// The way back from a button to its character, with the decimal key giving the locale's separator
// instead of the "." of the table. Memory, OK and Cancel keys have no character and give 0.
char16_t CalcButtonChar(TCalcBtnKind kind, char16_t decimalSeparator)
{
    if (kind == cbDcm) return decimalSeparator;
    if (kind >= cbNum0 && kind <= cbClr) return CalcKeys[kind - 1];
    return 0;
}

Extended TEcCalcEngine::DisplayValue() const
{
    Extended value = 0;
    // The error text and a display that does not convert both count as 0, so callers that must
    // tell them from a real 0 check FStatus first.
    if (FStatus == csError || !TryStrToFloat(Trim(FText), value, *FSettings)) return 0;
    return value;
}

void TEcCalcEngine::SetDisplayValue(Extended value)
{
    const String text = FloatToStrF(value, ffGeneral, DisplayDigits(), 0, *FSettings);
    // An unchanged text fires nothing. Otherwise OnTextChange comes first, from SetText, then
    // OnDisplayChange, which typed digits do not fire because they go through SetText alone.
    if (text == FText) return;
    SetText(text);
    Fire(OnDisplayChange);
}

void TEcCalcEngine::SetText(const String& text)
{
    if (text == FText) return;
    FText = text;
    Fire(OnTextChange);
}

// After an operator or a result (csFirst) the next key begins a new number in place of the one
// shown; while a number is being typed (csValid) this does nothing.
void TEcCalcEngine::StartNumber()
{
    if (FStatus != csFirst) return;
    FStatus = csValid;
    SetText("0");
}

// The error state: the display shows "Error" until "C" or a new value.
void TEcCalcEngine::Fail()
{
    // The state is set before the text, so that a handler of OnTextChange already sees the error.
    FStatus = csError;
    SetText("Error");
    if (FBeepOnError) MessageBeep(0);
    Fire(OnError);
}

// A key that cannot be taken leaves the display and the state as they are, unlike Fail.
void TEcCalcEngine::Refuse()
{
    if (FBeepOnError) MessageBeep(0);
}

void TEcCalcEngine::CalcKeyPress(char16_t key)
{
    const int tag = CalcKeyTag(key, FSettings->DecimalSeparator);
    // Going to the tag and back turns the typed character into the one its button would send, so
    // Enter arrives as "=" and Escape as "C". A character without a tag, such as Ctrl+V, is passed
    // on unchanged.
    ProcessKey(tag >= 0 ? CalcButtonChar(static_cast<TCalcBtnKind>(tag + 1), FSettings->DecimalSeparator) : key);
}

// The pending operation with x, the display value: "%" takes x as a percentage of the operand
// for "+" and "-" and as a hundredth for "*" and "/".
void TEcCalcEngine::CompleteOperation(char16_t key)
{
    Extended x = DisplayValue();
    if (key == u'%') {
        // With 200 pending, "+ 10 %" makes x 200 * 10 / 100 = 20 and the result 220, while "* 10
        // %" makes x 0.1 and the result 20.
        if (FOperator == u'*' || FOperator == u'/') x = x / 100;
        else if (FOperator == u'+' || FOperator == u'-') x = FOperand * x / 100;
    }
    Extended result = 0;
    switch (FOperator) {
    case u'+': result = FOperand + x; break;
    case u'-': result = FOperand - x; break;
    case u'*': result = FOperand * x; break;
    case u'/':
        if (x == 0) return Fail();
        result = FOperand / x;
        break;
    default: return;   // "=" or nothing pending: the display stays
    }
    ShowResult(result);
}

// A result beyond the range of the operand (an overflow to infinity) is an error, as a division
// by zero is: the calculator never hands on a number it cannot hold.
void TEcCalcEngine::ShowResult(Extended result)
{
    // The test is made on the double because operand and memory are kept as doubles: a result that
    // a wider Extended still holds may be infinite there. A NaN is refused too.
    if (!std::isfinite(static_cast<double>(result))) return Fail();
    SetDisplayValue(result);
}

void TEcCalcEngine::ProcessKey(char16_t key)
{
    key = UpCase(key);
    // In the error state keys are dropped before OnCalcKey hears of them; only "C" gets through.
    if (FStatus == csError && key != u'C') return;
    if (OnCalcKey) OnCalcKey(key);
    if (key == 0) return;
    const char16_t dec = FSettings->DecimalSeparator;

    if (key == u',' || key == u'.' || key == dec) {
        StartNumber();
        // A number takes one separator; a second one is ignored without a beep. As a first key it
        // gives "0" and the separator.
        if (Pos(String::FromChar(dec), FText) == 0) SetText(FText + dec);
    } else if (key == CtrlC) {
        Fire(OnCopy);
    } else if (key == CtrlV) {
        Fire(OnPaste);
    } else if (key == Backspace) {
        // On a result this starts a new number, so backspace clears the result to "0" instead of
        // cutting its last digit.
        StartNumber();
        // The last digit gives way to "0", and "-5" becomes "0" as well, so that no empty text or
        // lone minus sign is left. String positions count from 1.
        if (FText.Length() == 1 || (FText.Length() == 2 && FText[1] == u'-')) SetText("0");
        else SetText(Copy(FText, 1, FText.Length() - 1));
    } else if (key == Enter || key == u'%' || key == u'*' || key == u'+' || key == u'-' || key == u'/' || key == u'=') {
        // Only a number typed since the last operator completes the pending operation. In "5 + *"
        // the second operator just replaces the first, and "5 + =" stays 5. Operations run
        // strictly from left to right: "2 + 3 * 4 =" gives 20.
        if (FStatus == csValid) {
            // Set before the operation is carried out, because a failure in it sets csError, which
            // must remain.
            FStatus = csFirst;
            CompleteOperation(key);
        }
        FOperator = key;
        // The operand is read back from the display, so a chain of operations goes on with the
        // digits shown, not with the unrounded result.
        FOperand = static_cast<double>(DisplayValue());
        // Fired even when nothing was pending or the operation failed, so a handler has to check
        // the status.
        if (key == Enter || key == u'%' || key == u'=') Fire(OnResult);
    } else if (key == Escape || key == u'C') {
        // Leaves the error state and drops the pending operation; the memory is kept. The old
        // operand may stay, since "=" as operator never uses it.
        FStatus = csFirst;
        SetDisplayValue(0);
        FOperator = u'=';
    } else if (key >= u'0' && key <= u'9') {
        StartNumber();
        // The leading "0" is taken away so that "0" then "7" reads "7". OnTextChange fires for the
        // empty text in between too.
        if (FText == "0") SetText("");
        // A digit added to a number shown with an exponent would change the exponent, so it is
        // ignored.
        if (Pos("E", FText) > 0) return;
        // A minus sign gets a place of its own, but a decimal separator uses up one of the places
        // for digits.
        const int room = DisplayDigits() + (Pos("-", FText) > 0 ? 1 : 0);
        if (FText.Length() < room) SetText(FText + key);
        else Refuse();
    } else if (key == u'Q' || key == u'R') {
        if (FStatus == csError) return;
        // Root and reciprocal act on the display at once, 9 giving 3 and 4 giving 0.25, and the
        // next digit starts a new number. The root of a negative number and the reciprocal of 0
        // are errors.
        FStatus = csFirst;
        const Extended x = DisplayValue();
        if ((key == u'Q' && x < 0) || (key == u'R' && x == 0)) return Fail();
        ShowResult(key == u'Q' ? std::sqrt(x) : 1 / x);
    } else if (key == u'_') {
        // The state is left alone, so typing can go on after the change of sign: "5", "_", "2"
        // gives "-52".
        SetDisplayValue(-DisplayValue());
    }
}

void TEcCalcEngine::MemoryPlus()
{
    if (FStatus == csError) return;
    // The next digit typed starts a new number instead of extending the one just added to the
    // memory.
    FStatus = csFirst;
    FMemory += static_cast<double>(DisplayValue());
}

void TEcCalcEngine::MemoryStore()
{
    if (FStatus == csError) return;
    FStatus = csFirst;
    FMemory = static_cast<double>(DisplayValue());
}

void TEcCalcEngine::MemoryRecall()
{
    if (FStatus == csError) return;
    // Makes the recalled number count as typed, so a pending operation takes it: with 3 in the
    // memory, "5 +", recall, "=" gives 8. Left at csFirst, the "=" would skip the addition.
    StartNumber();
    SetDisplayValue(FMemory);
}

void TEcCalcEngine::MemoryClear()
{
    FMemory = 0;
}

// Starts the calculator afresh from a text: one that does not convert becomes 0, and an earlier
// error or pending operation is dropped. The memory is not touched.
void TEcCalcEngine::LoadValue(const String& text)
{
    Extended value = 0;
    if (!TryStrToFloat(Trim(text), value, *FSettings)) value = 0;
    SetDisplayValue(value);
    FStatus = csFirst;
    FOperator = u'=';
}

void TEcCalcEngine::PasteText(const String& text)
{
    String number = text;
    // The currency sign is removed wherever it stands, so with "$" as the sign "$12" reads as 12.
    // A text that still does not convert shows 0.
    if (!FSettings->CurrencyString.IsEmpty())
        number = StringReplace(number, FSettings->CurrencyString, "", rfReplaceAll);
    Extended value = 0;
    if (!TryStrToFloat(Trim(number), value, *FSettings)) value = 0;
    SetDisplayValue(value);
}

// ---------------------------------------------------------------- keypad

namespace {

// One row describes a key in both layouts; the constructor of the panel builds its buttons from
// the rows, and the buttons look up their colour here again.
struct TKeyPlace {
    TCalcBtnKind Kind;
    TPoint Dialog, Popup;   // Left, Top; -1: no key in that layout
    const char* Caption;    // digits and the decimal key are captioned by the program
    Integer GlyphCell;      // the cell of the dialog's glyph strip shown instead of the caption, -1 none
    TColor FontColor;
};

// The digits in a block of three columns, operators to their right, then square root, percent,
// reciprocal and "="; backspace and clear under the block (pop-up) or above it (dialog), the
// memory keys at the dialog's left and its OK and Cancel keys at the top.
const TKeyPlace KeyPlaces[] = {
    {cbNum7, {47, 32}, {6, 6}, "", -1, clBtnText},     {cbNum8, {85, 32}, {29, 6}, "", -1, clBtnText},
    {cbNum9, {123, 32}, {52, 6}, "", -1, clBtnText},   {cbNum4, {47, 56}, {6, 29}, "", -1, clBtnText},
    {cbNum5, {85, 56}, {29, 29}, "", -1, clBtnText},   {cbNum6, {123, 56}, {52, 29}, "", -1, clBtnText},
    {cbNum1, {47, 80}, {6, 52}, "", -1, clBtnText},    {cbNum2, {85, 80}, {29, 52}, "", -1, clBtnText},
    {cbNum3, {123, 80}, {52, 52}, "", -1, clBtnText},  {cbNum0, {47, 104}, {6, 75}, "", -1, clBtnText},
    {cbSgn, {85, 104}, {52, 75}, "\u00B1", 2, clBtnText}, {cbDcm, {123, 104}, {29, 75}, "", -1, clBtnText},
    {cbDiv, {161, 32}, {75, 6}, "/", -1, clPurple},    {cbMul, {161, 56}, {75, 29}, "*", 3, clPurple},
    {cbSub, {161, 80}, {75, 52}, "-", 4, clPurple},    {cbAdd, {161, 104}, {75, 75}, "+", 5, clPurple},
    {cbSqr, {199, 32}, {98, 6}, "sqrt", -1, clNavy},   {cbPcnt, {199, 56}, {98, 29}, "%", -1, clNavy},
    {cbRev, {199, 80}, {98, 52}, "1/x", -1, clNavy},   {cbEql, {199, 104}, {98, 75}, "=", -1, clPurple},
    {cbBck, {145, 6}, {29, 98}, "<-", -1, clMaroon},   {cbClr, {191, 6}, {6, 98}, "C", -1, clMaroon},
    {cbMP, {5, 104}, {-1, -1}, "MP", -1, clNavy},      {cbMS, {5, 80}, {-1, -1}, "MS", -1, clNavy},
    {cbMR, {5, 56}, {-1, -1}, "MR", -1, clNavy},       {cbMC, {5, 32}, {-1, -1}, "MC", -1, clNavy},
    {cbOk, {47, 6}, {-1, -1}, "", 1, clBtnText},       {cbCancel, {85, 6}, {-1, -1}, "", 0, clBtnText},
};

// The size of a key: 21 x 21 in the pop-up (taller "+" and "=", wider operators on the right and
// backspace), 36 x 22 in the dialog (wider backspace and clear).
TSize KeySize(TCalcBtnKind kind, TCalcPanelLayout layout)
{
    if (layout == clDialog) return (kind == cbBck || kind == cbClr) ? TSize{44, 22} : TSize{36, 22};
    switch (kind) {
    // "+" and "=" cover two rows: from top 75 they reach 75 + 44 = 119, where the backspace row
    // ends as well (98 + 21).
    case cbAdd: return {21, 44};
    case cbSqr:
    case cbPcnt:
    case cbRev: return {31, 21};
    case cbEql: return {31, 44};
    case cbBck: return {44, 21};
    default: return {21, 21};
    }
}

}  // namespace

IMPLEMENT_CLASS(TEcCalcButton, TEcSpeedButton, nullptr)
IMPLEMENT_CLASS(TEcLocCalculator, TEcCalculatorPanel, NewComponent<TEcLocCalculator>)

TClass TEcCalculatorPanel::StaticClass()
{
    // The metaclass is built once, on the first call, and the lambda ties CM_CTL3DCHANGED to its
    // handler at that time.
    static const TMetaClass meta("TEcCalculatorPanel", TEcExPanel::StaticClass(), NewComponent<TEcCalculatorPanel>,
                                 [](TMetaClass& m) { m.OnMessage(CM_CTL3DCHANGED, &TEcCalculatorPanel::CMCtl3DChanged); });
    return &meta;
}

TEcCalcButton::TEcCalcButton(TComponent* AOwner, TCalcBtnKind AKind) : TEcSpeedButton(AOwner), FKind(AKind)
{
    // The tag is the key's position in CalcKeys, by which CalcKeyPress finds the button. Memory,
    // OK and Cancel keys get -1, which no typed key matches.
    SetTag(AKind >= cbNum0 && AKind <= cbClr ? AKind - 1 : -1);
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
}

// The parent's font, in the key's own colour, still followed afterwards.
void TEcCalcButton::ParentFontChanged()
{
    TEcSpeedButton::ParentFontChanged();
    // The colour set below may bring about another font change; the flag makes such a nested call
    // return at once.
    if (!ParentFont() || FFontChanging) return;
    FFontChanging = true;
    for (const TKeyPlace& place : KeyPlaces)
        if (place.Kind == FKind) Font().SetColor(place.FontColor);
    // Set directly, in case the change of colour has ended the following of the parent's font.
    FParentFont = true;
    FFontChanging = false;
}

void ApplyCalculatorFont(TFont& font)
{
    font.SetName("MS Sans Serif");
    font.SetSize(8);
    font.SetColor(clWindowText);
    font.SetStyle(TFontStyles{TFontStyle::fsBold});
}

TEcCalculatorPanel::TEcCalculatorPanel(TComponent* AOwner, TCalcPanelLayout ALayout)
    : TEcExPanel(AOwner), FEngine(FormatSettings)
{
    SetColor(clBtnFace);
    SetParentColor(true);
    if (ALayout == clDialog) SetBounds(0, 0, 240, 129);
    else SetBounds(0, 0, 131, 124);
    ApplyCalculatorFont(Font());
    SetParentFont(false);
    SetBevelOuter(TPanelBevel::bvNone);
    SetCaption("");
    // The engine knows nothing of the clipboard: Ctrl+C and Ctrl+V come back to the panel through
    // these two events.
    FEngine.OnCopy = [this] { Copy(); };
    FEngine.OnPaste = [this] { Paste(); };
    TBitmap strip;
    if (ALayout == clDialog) strip.LoadFromResourceName(HInstance, "EcCalculatorPanelBUTTONS");
    for (const TKeyPlace& place : KeyPlaces) {
        const TPoint at = ALayout == clDialog ? place.Dialog : place.Popup;
        // The pop-up has no memory, OK or Cancel keys; their rows carry -1 there.
        if (at.X < 0) continue;
        auto* button = new TEcCalcButton(this, place.Kind);
        if (place.Kind >= cbNum0 && place.Kind <= cbNum9)
            button->SetCaption(String::FromChar(static_cast<char16_t>(u'0' + place.Kind - cbNum0)));
        else if (place.Kind == cbDcm)
            button->SetCaption(String::FromChar(FormatSettings.DecimalSeparator));
        else
            button->SetCaption(place.Caption);
        // The strip is one row of six cells. It is loaded for the dialog alone, so the pop-up
        // keeps the captions even for keys that have a cell.
        if (ALayout == clDialog && place.GlyphCell >= 0) {
            TBitmap cell;
            CopyBitmapCell(&strip, &cell, 6, 1, place.GlyphCell);
            button->SetGlyph(&cell);
            button->SetCaption("");
        }
        const TSize size = KeySize(place.Kind, ALayout);
        button->SetBounds(at.X, at.Y, size.cx, size.cy);
        button->SetStyle(bsNew);
        button->SetSpacing(-1);   // captions alone: the whole face is theirs ("sqrt" stays whole)
        button->OnClick = TNotifyEvent(this, &TEcCalculatorPanel::ButtonClicked);
        button->SetParent(this);
        // Done after SetParent, so that there is a panel whose font the key can follow.
        button->SetParentFont(true);
    }
    if (ALayout == clDialog) {
        // The memory display exists in the dialog layout only, so code shared with the pop-up
        // tests these pointers before using them.
        FMemoryPanel = new TPanel(this);
        FMemoryPanel->SetBounds(6, 7, 34, 20);
        FMemoryPanel->SetBevelOuter(TPanelBevel::bvNone);
        FMemoryPanel->SetBevelInner(TPanelBevel::bvLowered);
        FMemoryPanel->SetCaption("");
        FMemoryPanel->SetParent(this);
        FMemoryLabel = new TLabel(this);
        FMemoryLabel->SetBounds(3, 3, 26, 14);
        FMemoryLabel->SetAlignment(taCenter);
        FMemoryLabel->SetAutoSize(false);
        FMemoryLabel->Font().Assign(Font());
        FMemoryLabel->Font().SetStyle(TFontStyles{});
        FMemoryLabel->SetCaption("");
        FMemoryLabel->SetParent(FMemoryPanel);
    }
}

void TEcCalculatorPanel::CMCtl3DChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    for (Integer i = 0; i < ControlCount(); ++i)
        if (auto* button = dynamic_cast<TEcSpeedButton*>(Controls(i))) button->SetStyle(Ctl3D() ? bsNew : bsWin31);
    // Without the 3D look a single border takes the place of the lowered bevel around the memory
    // sign.
    if (!FMemoryPanel) return;
    FMemoryPanel->SetBevelInner(Ctl3D() ? TPanelBevel::bvLowered : TPanelBevel::bvNone);
    FMemoryPanel->SetBorderStyle(Ctl3D() ? bsNone : bsSingle);
}

TEcLocCalculator::TEcLocCalculator(TComponent* AOwner) : TEcCalculatorPanel(AOwner, clPopup)
{
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csReplicatable});
    // Disabled as a control, the calculator cannot take the focus from the edit that opened it.
    // Its window must stay enabled nevertheless, as Windows sends no mouse input to a disabled
    // one; CreateParams and VisibleChanged see to that.
    SetEnabled(false);
    SetTabStop(false);
}

void TEcLocCalculator::CreateParams(TCreateParams& Params)
{
    TEcCalculatorPanel::CreateParams(Params);
    // Removed after the inherited call, which fills in the style of a disabled control.
    Params.Style &= ~(WS_DISABLED | WS_TABSTOP);
}

void TEcLocCalculator::VisibleChanged()
{
    TEcCalculatorPanel::VisibleChanged();
    // Enables the window alone when the visibility changes; Enabled of the control stays false.
    if (!ComponentState().Contains(csDesigning) && HandleAllocated()) EnableWindow(this, true);
}

// Null when the layout has no such key, as for the memory keys in the pop-up.
TEcCalcButton* TEcCalculatorPanel::Button(TCalcBtnKind kind) const
{
    for (Integer i = 0; i < ControlCount(); ++i)
        if (auto* button = dynamic_cast<TEcCalcButton*>(Controls(i)); button && button->Kind() == kind) return button;
    return nullptr;
}

void TEcCalculatorPanel::ButtonClicked(TObject* Sender)
{
    // The cast holds because only the TEcCalcButton objects made in the constructor are given this
    // handler.
    auto* button = static_cast<TEcCalcButton*>(Sender);
    switch (button->Kind()) {
    case cbMP: FEngine.MemoryPlus(); break;
    case cbMS: FEngine.MemoryStore(); break;
    case cbMR: FEngine.MemoryRecall(); break;
    case cbMC: FEngine.MemoryClear(); break;
    case cbOk:
        // OK is refused while the display shows an error, so OnOk is not called without a number.
        if (FEngine.Status() == csError) {
            if (FEngine.BeepOnError()) MessageBeep(0);
            return;
        }
        // Comes before OnOk, so that the handler reads the normalised text.
        FEngine.NormaliseDisplay();
        OnOk(this);
        return;
    case cbCancel: OnCancel(this); return;
    default: FEngine.ProcessKey(CalcButtonChar(button->Kind(), FormatSettings.DecimalSeparator)); return;
    }
    // "M" while something is in the memory.
    if (FMemoryLabel) FMemoryLabel->SetCaption(FEngine.Memory() != 0 ? "M" : "");
}

// A typed key is a click from code of the button it selects; a key no button stands for goes
// straight to the engine.
void TEcCalculatorPanel::CalcKeyPress(char16_t key)
{
    // Typing and clicking share one path, ButtonClicked, wherever a button has the tag. Characters
    // without one, such as Ctrl+C, skip the loop.
    const int tag = CalcKeyTag(key, FormatSettings.DecimalSeparator);
    for (Integer i = 0; tag >= 0 && i < ControlCount(); ++i) {
        auto* button = dynamic_cast<TEcCalcButton*>(Controls(i));
        if (button && button->Tag() == tag) return button->ButtonClick();
    }
    FEngine.CalcKeyPress(key);
}

void TEcCalculatorPanel::Copy()
{
    Clipboard().SetAsText(FEngine.Text());
}

void TEcCalculatorPanel::Paste()
{
    // A clipboard without text leaves the display alone instead of setting it to 0.
    if (Clipboard().HasFormat(CF_TEXT)) FEngine.PasteText(Clipboard().AsText());
}

// ---------------------------------------------------------------- pop-up
IMPLEMENT_CLASS(TEcPopupCalculator, TEcPopupWindow, nullptr)

TEcPopupCalculator::TEcPopupCalculator(TComponent* AOwner) : TEcPopupWindow(AOwner)
{
    SetBounds(0, 0, 137, 127);
    SetColor(clBtnFace);
    ApplyCalculatorFont(Font());
    SetParentFont(false);
    FCalcPanel = new TEcLocCalculator(this);
    FCalcPanel->SetAlign(alClient);
    FCalcPanel->SetBevelOuter(TPanelBevel::bvRaised);
    FCalcPanel->SetParent(this);
    // Typed keys and clicks both end in the engine, which reports back through these two events: a
    // changed text goes to the edit, a result closes the pop-up.
    FCalcPanel->Engine().OnTextChange = [this] { DisplayChanged(); };
    FCalcPanel->Engine().OnResult = [this] { Result(); };
}

void TEcPopupCalculator::DisplayChanged()
{
    // A value loaded while the pop-up is closed changes the text too, but is not reported to the
    // edit as a change.
    if (auto* edit = dynamic_cast<TEcCustomComboEdit*>(Editor()); edit && edit->PopupVisible()) PopupTextChanged();
}

void TEcPopupCalculator::Result()
{
    TEcCalcEngine& engine = FCalcPanel->Engine();
    // After a failed operation the pop-up stays open and shows the error; otherwise it closes and
    // hands over its value.
    if (engine.Status() == csError) return;
    engine.NormaliseDisplay();
    CloseUp(true);
}

String TEcPopupCalculator::ReadValue()
{
    TEcCalcEngine& engine = FCalcPanel->Engine();
    if (engine.Status() == csError) {
        if (engine.BeepOnError()) MessageBeep(0);
        // The edit gets a number even in the error state, never the text "Error".
        return "0";
    }
    engine.NormaliseDisplay();
    return engine.Text();
}

void TEcPopupCalculator::WriteValue(const String& value)
{
    FCalcPanel->Engine().LoadValue(value);
}

void TEcPopupCalculator::PopupKeyPress(char16_t& Key)
{
    FCalcPanel->CalcKeyPress(Key);
}

void TEcPopupCalculator::SetPopupSettings(Byte precision, bool beepOnError)
{
    // A precision below 2 is raised to 2, so 0 becomes 2 and 4 stays 4.
    FCalcPanel->Engine().SetPrecision(std::max<Byte>(2, precision));
    FCalcPanel->Engine().SetBeepOnError(beepOnError);
}
