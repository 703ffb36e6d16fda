/*
 * Draws and runs a pair of stacked spin buttons and builds on them a native edit that holds a
 * whole number. A press sets the shared press state, steps once and starts a timer whose ticks
 * step again while the pointer is on that button. Button events and arrow keys end in the same two
 * step methods, which read the number from the text, change it by the increment, limit it and
 * write it back. The text is the store of the number, so reading it goes through ReadNumber.
 */
#include "platform/stdctrls/Spin.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/classes/TypInfo.h"
#include "platform/graphics/GdiApi.h"
#include "platform/rtl/SysFormat.h"

// ---------------------------------------------------------------- TSpinButton
IMPLEMENT_CLASS(TSpinButton, TCustomControl, NewComponent<TSpinButton>)

TSpinButton::TSpinButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Mouse capture keeps moves and the release coming while the pointer is outside, which
    // MouseMove and MouseUp rely on.
    FControlStyle = {csCaptureMouse, csOpaque};
    FTabStop = false;
    FWidth = 15;
    FHeight = 21;
}

TSpinButton::~TSpinButton() { KillTimer(this, 1); }

void TSpinButton::Paint()
{
    TCanvas& canvas = Canvas();
    const TRect client = ClientRect();
    // ButtonAt and MouseDown split at the same half, so change them together: a height of 21 gives
    // 10 rows to the upper button and 11 to the lower.
    const Integer half = client.Height() / 2;
    TRect up{client.Left, client.Top, client.Right, client.Top + half};
    TRect down{client.Left, client.Top + half, client.Right, client.Bottom};
    const UINT inactive = Enabled() ? 0u : UINT(DFCS_INACTIVE);
    // A held button is drawn raised while the pointer is off it; FPressed still remembers it for
    // the pointer's return.
    const int shown = FOver ? FPressed : 0;
    DrawFrameControl(canvas.Handle(), &up, DFC_SCROLL, DFCS_SCROLLUP | inactive | (shown == 1 ? UINT(DFCS_PUSHED) : 0u));
    DrawFrameControl(canvas.Handle(), &down, DFC_SCROLL, DFCS_SCROLLDOWN | inactive | (shown == -1 ? UINT(DFCS_PUSHED) : 0u));
}

// 1 on the upper button, -1 on the lower one, 0 off both.
int TSpinButton::ButtonAt(Integer X, Integer Y) const
{
    if (!ClientRect().Contains(Point(X, Y))) return 0;
    return Y < ClientHeight() / 2 ? 1 : -1;
}

void TSpinButton::Click()
{
    if (FPressed == 1) OnUpClick(this);
    else OnDownClick(this);
}

void TSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FPressed = Y < ClientHeight() / 2 ? 1 : -1;
    FOver = true;
    Invalidate();
    // The press state is set before the first step, as Click picks the event by FPressed.
    SetTimer(this, 1, ButtonRepeatDelay);
    Click();
}

void TSpinButton::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // Off both buttons ButtonAt gives 0, which would equal an FPressed of 0, hence the first test.
    const bool over = FPressed != 0 && ButtonAt(X, Y) == FPressed;
    if (over == FOver) return;
    FOver = over;
    Invalidate();
}

void TSpinButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    KillTimer(this, 1);
    FPressed = 0;
    FOver = false;
    Invalidate();
}

// The held button repeats, faster after the first time.
void TSpinButton::WndProc(TMessage& message)
{
    if (message.Msg == WM_TIMER && message.WParam == 1) {
        // Setting timer 1 again replaces its interval, so the first wait gives way to the repeat
        // rate. The timer runs on with the pointer off the button, and the steps resume when it
        // comes back.
        SetTimer(this, 1, ButtonRepeatInterval);
        if (FPressed != 0 && FOver) Click();
        return;
    }
    TCustomControl::WndProc(message);
}

// ---------------------------------------------------------------- TSpinEdit
TClass TSpinEdit::StaticClass()
{
    static const TMetaClass meta("TSpinEdit", TCustomEdit::StaticClass(), NewComponent<TSpinEdit>,
                                 [](TMetaClass& m) { m.OnMessage(CM_EXIT, &TSpinEdit::CMExit); });
    return &meta;
}

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner)
{
    FWidth = 121;
    FHeight = 21;
    // The button has no owner to free it, so the destructor deletes it.
    FButton = new TSpinButton(nullptr);
    FButton->OnUpClick = TNotifyEvent(this, &TSpinEdit::UpClick);
    FButton->OnDownClick = TNotifyEvent(this, &TSpinEdit::DownClick);
    FButton->SetParent(this);
    FOptions.TextMargins.Right = FButton->Width();
    SetMarksCutText(true);
    FText = "0";
    PlaceButton();
}

TSpinEdit::~TSpinEdit() { delete FButton; }

void TSpinEdit::PlaceButton()
{
    const TRect client = ClientRect();
    FButton->SetBounds(client.Right - FButton->Width(), client.Top, FButton->Width(), client.Height());
}

void TSpinEdit::Resize()
{
    TCustomEdit::Resize();
    PlaceButton();
}

Integer TSpinEdit::CheckValue(Integer value) const
{
    // std::clamp needs the lower bound first, so limits given in reverse are sorted: with MinValue
    // 10 and MaxValue 5, 12 becomes 10 and 7 stays.
    if (FMaxValue == FMinValue) return value;
    return std::clamp(value, std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
}

void TSpinEdit::SetMinValue(Integer value)
{
    FMinValue = value;
    if (HandleAllocated() || !Text().IsEmpty()) SetValue(Value());
}

void TSpinEdit::SetMaxValue(Integer value)
{
    FMaxValue = value;
    if (HandleAllocated() || !Text().IsEmpty()) SetValue(Value());
}

Integer TSpinEdit::Value() const
{
    const String text = Text();
    const TNumberReading read = ReadNumber(text);
    // No number, one too large or one with decimals reads as MinValue. The cast fits because
    // ReadNumber gives nfNumber just within INT_MIN to INT_MAX.
    return read.Fit == nfNumber && WrittenDecimals(text, FormatSettings) == 0 ? static_cast<Integer>(read.Value) : FMinValue;
}

namespace {

// What the field says of a text that holds no number: whole numbers only.
constexpr TNumberNotation WholeNumbers{false, true};

}  // namespace

TNumberReading TSpinEdit::ReadNumber(const String& text) const
{
    const TNumberReading read = ReadDouble(text, FormatSettings);
    if (read.Fit != nfNumber || (read.Value >= INT_MIN && read.Value <= INT_MAX)) return read;
    // The infinity keeps the sign: 3000000000 is too large upwards, -3000000000 downwards.
    return {nfTooLarge, read.Value < 0 ? -INFINITY : INFINITY};
}

void TSpinEdit::SetValue(Integer value)
{
    const String text = IntToStr(CheckValue(value));
    // Texts are compared, not numbers, so "007" is rewritten as "7" and an equal text is left
    // alone.
    if (text != Text()) SetText(text);
}

void TSpinEdit::UpClick(TObject*)
{
    // A text without a number steps from MinValue: "abc" with limits 5 to 10 and an Increment of 1
    // becomes "6".
    if (!ReadOnly()) SetValue(Value() + FIncrement);
}

void TSpinEdit::DownClick(TObject*)
{
    if (!ReadOnly()) SetValue(Value() - FIncrement);
}

void TSpinEdit::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_UP || Key == VK_DOWN) {
        if (Key == VK_UP) UpClick(this);
        else DownClick(this);
        Key = 0;
        return;
    }
    TCustomEdit::KeyDown(Key, Shift);
}

// Every key goes in, a "." or "," typed as the decimal separator as in every number field (so
// that the field says why it does not take decimals).  Nothing typed when the editor is off.
void TSpinEdit::KeyPress(char16_t& Key)
{
    Key = TypedNumberChar(Key, CharKey() == VK_DECIMAL, FormatSettings);
    TCustomEdit::KeyPress(Key);
    if (Key >= 32 && !FEditorEnabled) Key = 0;
}

// A text typing on can make no whole number of, or one with decimals, says why under the field.
void TSpinEdit::Change()
{
    ShowRefusal(TypedTextRefusal(Text(), FormatSettings, 0));
    TCustomEdit::Change();
}

bool TSpinEdit::TextAccepted(const String&) { return FEditorEnabled; }

String TSpinEdit::RefusalHint(const String& text)
{
    if (!FEditorEnabled) return String();
    const TNumberReading read = ReadNumber(text);
    if (read.Fit == nfNoNumber) return NoNumberHint(text, FormatSettings, WholeNumbers);
    // A number too large gets no hint here, its Fit being neither nfNoNumber nor nfNumber.
    return read.Fit == nfNumber && WrittenDecimals(text, FormatSettings) > 0 ? DecimalsHint(text, 0) : String();
}

std::optional<TRangeViolation> TSpinEdit::RangeViolation()
{
    const String text = Text();
    const double lowest = FMaxValue == FMinValue ? -INFINITY : std::min(FMinValue, FMaxValue);
    const double highest = FMaxValue == FMinValue ? INFINITY : std::max(FMinValue, FMaxValue);
    return NumberViolationOf(text, ReadNumber(text), WrittenDecimals(text, FormatSettings), 0, lowest, highest);
}

// Leaving the field writes its number as the field writes numbers ("007" is 7); a number out of
// the limits, or no number where there are limits, stays as typed.  The field left shows its text
// from the start.
void TSpinEdit::CMExit(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    // The limits are checked first because SetValue would cut the number: a typed 12 with a
    // highest value of 10 would turn into 10.
    if (!RangeViolation() && IntToStr(Value()) != Text()) SetValue(Value());
    SetSelStart(0);
}

// The defaults repeat the state a new edit starts with (Increment 1, both limits 0, the text "0"),
// so a change to one belongs in the other.
void PublishSpinEdit()
{
    // The text shows Value, which the description holds.
    TPublished<TSpinEdit>(TSpinEdit::StaticClass())
        .Property("Caption").Stored(false)
        .Property("Text").Stored(false)
        .Property("EditorEnabled", &TSpinEdit::EditorEnabled, &TSpinEdit::SetEditorEnabled).Default(true)
        .Property("Increment", &TSpinEdit::Increment, &TSpinEdit::SetIncrement).Default(1)
        .Property("MaxValue", &TSpinEdit::MaxValue, &TSpinEdit::SetMaxValue).Default(0)
        .Property("MinValue", &TSpinEdit::MinValue, &TSpinEdit::SetMinValue).Default(0)
        .Property("Value", &TSpinEdit::Value, &TSpinEdit::SetValue).Default(0)
        .Property("OnChange", &TSpinEdit::OnChange);
}
