// The custom edit: its text layout (measuring, position and pixel mapping, horizontal scrolling),
// the text painter, the password mask, the cue banner, the automatic height and the embedded
// buttons.
#include "styledcontrols/StyCustomEdit.h"

#include <algorithm>

#include "platform/classes/FormReader.h"
#include "platform/graphics/GdiApi.h"
#include "platform/rtl/Exceptions.h"

// ---------------------------------------------------------------- TStyEditTextLayout

void TStyEditTextLayout::Invalidate(TStyEditChanges AChanges)
{
    // Dropping the whole set also drops tsCaret: the scroll offset depends on the measured width,
    // so it cannot outlive the layout.
    if (AChanges.Contains(euTextLayout)) FValid = {};
    if (AChanges.Contains(euCursorAppearance)) FValid.Exclude(tsCaret);
    // The request stays pending until ValidateCaret next recomputes the offset, which then clears
    // it.
    if (AChanges.Contains(euCursorChanged)) FCaretIntoView = true;
}

void TStyEditTextLayout::Invalidate(TStyEditChanges AChanges, const String& AText, bool ACheckSpell)
{
    FText = AText;
    FCheckSpell = ACheckSpell;
    FHideCaretError = true;
    // A new text voids the measurements whatever AChanges holds, since FTextDX has one entry for
    // each character of the old text.
    FValid = {};
    Invalidate(AChanges);
}

// Measures the displayed text with the editor's font and the 3D font's character spacing.
void TStyEditTextLayout::ValidateLayout()
{
    // FTextDX and FTextSize are current only while tsLayout is in FValid, so methods that read
    // them call this first, directly or through ScrollOffset.
    if (FValid.Contains(tsLayout)) return;
    TCanvas& c = FEdit->Canvas();
    c.Font().Assign(FEdit->EffectiveFont());
    const int oldExtra = SetTextCharacterExtra(c.Handle(), FEdit->Font3D()->Tracing());
    FTextDX.assign(static_cast<size_t>(FText.Length()), 0);
    // With no fit counter passed, the maximum extent of 0 is ignored and every character is
    // measured. FTextDX receives running totals, not single widths: letters 7, 5 and 6 pixels wide
    // give 7, 12, 18.
    const BOOL ok = GetTextExtentExPoint(c.Handle(), FText, FText.Length(), 0, nullptr, FTextDX.data(), &FTextSize);
    // The spacing goes back before the result is tested, so a failed measurement does not leave
    // the canvas with altered spacing.
    SetTextCharacterExtra(c.Handle(), oldExtra);
    if (!ok) throw EOSError("A call to an OS function failed");
    // A text no wider than a control may be (its letters spaced apart by a damaged description's
    // tracing), so that a few of its widths add up within the integers.
    for (int& dx : FTextDX) dx = std::min(dx, MaxControlCoordinate);
    FTextSize.cx = std::min(FTextSize.cx, MaxControlCoordinate);
    FValid.Include(tsLayout);
}

// Gives the left edge of character p within the unscrolled text, counted from 1, and the text's
// end for any p past the last character. With FTextDX 7, 12, 18: Offset(1) is 1, Offset(2) is 8,
// and Offset(4) and Offset(9) are both 19.
Integer TStyEditTextLayout::Offset(Integer p)
{
    ValidateLayout();
    const Integer length = FText.Length();
    if (length == 0 || p < 2) return 1;
    return FTextDX[static_cast<size_t>(std::min(p - 2, length - 1))] + 1;
}

Integer TStyEditTextLayout::Width()
{
    ValidateLayout();
    return FTextSize.cx;
}

Integer TStyEditTextLayout::CharPosToX(Integer APos)
{
    // ScrollOffset may itself move the text to bring the caret into view, so it is asked before
    // the position is worked out. The result keeps Offset's count from 1 and lies one pixel right
    // of the letter's edge; callers wanting the edge subtract 1.
    const Integer offset = ScrollOffset();
    return offset + FEdit->TextRect().Left + Offset(APos);
}

// Finds the characters touching the pixels from ALeft up to, not including, ARight, and the x at
// which the first one starts. With origin 10 and FTextDX 7, 12, 18, the range 18 to 25 gives
// AFirst 2, ACount 2 and AX 17.
void TStyEditTextLayout::CharsBetween(Integer ALeft, Integer ARight, Integer& AFirst, Integer& ACount, Integer& AX)
{
    const Integer origin = ScrollOffset() + FEdit->TextRect().Left;
    // The binary search below needs ascending totals. The limit applied in ValidateLayout keeps
    // them ascending, as it can only turn the tail into equal values.
    if (!std::is_sorted(FTextDX.begin(), FTextDX.end())) {   // right-to-left runs: all of it
        AFirst = 1;
        ACount = FText.Length();
        AX = origin;
        return;
    }
    // character i spans from FTextDX[i - 2] (0 for the first) to FTextDX[i - 1]
    auto after = [&](Integer x) {
        // Counts the characters that end at or before x and steps to the next one, so a point past
        // the text yields its length plus 1.
        return static_cast<Integer>(std::upper_bound(FTextDX.begin(), FTextDX.end(), x - origin) - FTextDX.begin()) + 1;
    };
    AFirst = after(ALeft);
    // When the range starts beyond the text, AFirst is length + 1 and the count comes to 0; the
    // outer max covers an empty or reversed range.
    ACount = std::max(0, std::min(after(ARight - 1), FText.Length()) - AFirst + 1);
    AX = origin + Offset(AFirst) - 1;
}

// The character whose nearer edge lies next to X; a tie goes to the left edge.
Integer TStyEditTextLayout::GetCharNear(Integer X)
{
    // ScrollOffset also validates the layout, so the loop below reads current totals. The result
    // is a caret position from 1 to length + 1, the latter also for an empty text.
    const Integer x = X - FEdit->TextRect().Left - ScrollOffset() + 1;
    const Integer length = FText.Length();
    for (Integer i = 1; i <= length; ++i) {
        const Integer c = FTextDX[static_cast<size_t>(i - 1)];
        if (c > x) {
            const Integer b = i == 1 ? 0 : FTextDX[static_cast<size_t>(i - 2)];
            // With edges b = 12 and c = 18 of character 3, x = 16 is nearer to 18 and gives 4,
            // while x = 15 is a tie and gives 3.
            return c - x < x - b ? i + 1 : i;
        }
    }
    return length + 1;
}

// Keeps the caret in view (a quarter of the width inside the edge it left by) while the text is
// wider than the text rectangle; a text that fits stands by the editor's alignment.
void TStyEditTextLayout::ValidateCaret()
{
    ValidateLayout();
    if (FValid.Contains(tsCaret)) return;
    const TRect& r = FEdit->TextRect();
    const Integer W = r.Width(), T = FTextSize.cx;
    // The field is read directly: ScrollOffset would call back into this method before tsCaret is
    // set and never return.
    Integer offset = FScrollOffset;
    if (T > W) {
        if (FCaretIntoView) {
            // The caret's x under the present offset, which tells whether and at which side it has
            // left the rectangle.
            const Integer c = Offset(FEdit->CurrentChar()) - 1 + r.Left + offset;
            // With Left 0, W 100 and offset -200, a caret 150 pixels into the text stands at -50;
            // the offset becomes -125 and the caret stands at 25. One 320 pixels in stands at 120;
            // the offset becomes -245 and the caret stands at 75.
            if (c < r.Left) offset = r.Left + W / 4 + offset - c;
            else if (c >= r.Right) offset = offset + r.Right - c - W / 4;
        }
        // The offset stays between W - T and 0, so no gap opens at either end. This also pulls the
        // text back after it was shortened, even when the caret was not asked into view.
        offset = std::max(std::min(offset, 0), W - T);
    } else {
        switch (FEdit->Alignment()) {
        case taLeftJustify: offset = 0; break;
        case taRightJustify: offset = W - T; break;
        case taCenter: offset = (W - T) / 2; break;
        }
    }
    // Spent even when the text fits, so an old request cannot scroll the text after the user has
    // moved on.
    FCaretIntoView = false;
    FValid.Include(tsCaret);
    if (offset != FScrollOffset) {
        FScrollOffset = offset;
        // FScrolled and FRedraw are set only during GetCaretPos; when painting or hit testing
        // triggers the validation they are null and nothing is reported.
        if (FScrolled) *FScrolled = true;
    }
    // the spelling error under the caret is hidden once after a text change
    bool redraw = false;
    FEdit->SpellLink()->InvalidateCaret(FHideCaretError, redraw);
    FHideCaretError = false;
    if (redraw && FRedraw) *FRedraw = true;
}

void TStyEditTextLayout::GetSpellText(const char16_t*& AText, Integer& ALength, Integer& APosOffset)
{
    // This is the buffer of FText itself, not a copy, so the pointer must not be kept past the
    // next change of the text.
    AText = FText.c_str();
    ALength = FText.Length();
    APosOffset = 1;
}

// Gives the first and last pixel of the range, counted from 1 and without the scroll offset, which
// PaintTextWith adds when it draws the errors. With FTextDX 7, 12, 18, character 2 alone covers 8
// to 12. Scrolling therefore leaves the stored areas valid.
void TStyEditTextLayout::GetSpellArea(Integer AStart, Integer ACount, Integer& X1, Integer& X2)
{
    X1 = Offset(AStart);
    X2 = Offset(AStart + ACount) - 1;
}

// ---------------------------------------------------------------- TStyEditSpellHost

void TStyEditSpellHost::Changed(TStySpellChange AChange)
{
    // Of the two, only euSpellSettings makes Invalidate below discard the errors; euTextAppearance
    // alone matches neither of its branches.
    FEdit->NotifyChange(AChange == lcSettings ? euSpellSettings : euTextAppearance);
}

// Enumerates the text fragments: a null APrev starts at 0, and asking for the one after 0 returns
// false. An edit thus has a single fragment, and the other methods can ignore the fragment
// argument.
bool TStyEditSpellHost::GetFragment(const Integer* APrev, Integer& AFragmentId)
{
    AFragmentId = APrev ? *APrev + 1 : 0;
    return AFragmentId == 0;
}

void TStyEditSpellHost::GetCaret(Integer& AFragmentId, Integer& ACaret)
{
    AFragmentId = 0;
    ACaret = FEdit->CurrentChar();
}

void TStyEditSpellHost::GetText(Integer, const char16_t*& AText, Integer& ALength, Integer& APosOffset)
{
    FEdit->FDisplayText->GetSpellText(AText, ALength, APosOffset);
}

void TStyEditSpellHost::ReplaceText(Integer, Integer AStart, Integer ACount, const String& S)
{
    FEdit->Replace(AStart, ACount, S);
}

void TStyEditSpellHost::GetLayout(Integer, Integer, TStyAreaAdder& AErrors)
{
    Integer start = 0, count = 0, x1 = 0, x2 = 0;
    while (AErrors.Next(start, count)) {
        FEdit->FDisplayText->GetSpellArea(start, count, x1, x2);
        AErrors.AddArea(x1, x2);
    }
}

void TStyEditSpellHost::SelectError(Integer, Integer AStart, Integer ACount)
{
    // The caret and both ends of the selection change within one update bracket, so they are
    // handled together rather than one by one.
    FEdit->BeginUpdate();
    FEdit->SetCurrentChar(AStart);
    FEdit->SetSelStart(AStart);
    FEdit->SetSelLength(ACount);
    FEdit->EndUpdate();
}

void TStyEditSpellHost::Invalidate(TStyEditChanges AChanges)
{
    // New text or settings call for a new check, whereas a mere layout change keeps the errors
    // found and recomputes only where they lie.
    if (AChanges.Contains(euTextChanged) || AChanges.Contains(euSpellSettings)) FLink->Invalidate(liErrors);
    else if (AChanges.Contains(euTextLayout)) FLink->Invalidate(liAreas);
}

Integer TStyEditTextLayout::ScrollOffset()
{
    ValidateCaret();
    return FScrollOffset;
}

Integer TStyEditTextLayout::GetCaretPos(bool& ARedraw, bool& AScrolled)
{
    // The caller's variables are lent to ValidateCaret for this one call and released after it.
    // They are only ever set to true and stay untouched when the caret is still valid, so the
    // caller must initialise them.
    FRedraw = &ARedraw;
    FScrolled = &AScrolled;
    ValidateCaret();
    FRedraw = FScrolled = nullptr;
    return FScrollOffset + FEdit->TextRect().Left + Offset(FEdit->CurrentChar()) - 1;
}

// ---------------------------------------------------------------- TStyCustomEdit

TClass TStyCustomEdit::StaticClass()
{
    // Built once, on the first call; the base's metaclass is an argument, so it exists before this
    // one. The defaults given here have to agree with the values a new editor starts with.
    static const TMetaClass meta("TStyCustomEdit", TStyBaseEdit::StaticClass(), NewComponent<TStyCustomEdit>, [](TMetaClass& m) {
        m.OnMessage(CM_FONTCHANGED, &TStyCustomEdit::CMFontChanged);
        m.OnMessage(UM_BEVELCHANGED, &TStyCustomEdit::UMBevelChanged);
        m.OnMessage(EM_GETPASSWORDCHAR, &TStyCustomEdit::EMGetPasswordChar);
        m.OnMessage(EM_SETPASSWORDCHAR, &TStyCustomEdit::EMSetPasswordChar);
        TPublished<TStyCustomEdit>(&m)
            .Property("AutoSize", &TStyCustomEdit::AutoSize, &TStyCustomEdit::SetAutoSize)
            .Default(false)
            .Property("CueBanner", &TStyCustomEdit::CueBanner, &TStyCustomEdit::SetCueBanner)
            .Property("DraggingAllowed", &TStyCustomEdit::DraggingAllowed, &TStyCustomEdit::SetDraggingAllowed)
            .Default(true)
            .Property("CharCase", &TStyCustomEdit::CharCase, &TStyCustomEdit::SetCharCase)
            .Default(ecNormal)
            .Property("Font3D", &TStyCustomEdit::Font3D, &TStyCustomEdit::SetFont3D)
            .Property("MaxLength", &TStyCustomEdit::MaxLength, &TStyCustomEdit::SetMaxLength)
            .Default(0)
            .Property("HideSelection", &TStyCustomEdit::HideSelection, &TStyCustomEdit::SetHideSelection)
            .Default(true)
            .Property("AutoSelect", &TStyCustomEdit::AutoSelect, &TStyCustomEdit::SetAutoSelect)
            .Default(false)
            .Property("OEMConvert", &TStyCustomEdit::OEMConvert, &TStyCustomEdit::SetOEMConvert)
            .Default(false)
            .Property("Options", &TStyCustomEdit::Options, &TStyCustomEdit::SetOptions)
            .Default(TStyEditOptions{eoAllowCopy, eoAllowCut, eoAllowPaste})
            .Property("ParentFont").Default(true);
    });
    return &meta;
}

TStyCustomEdit::TStyCustomEdit(TComponent* AOwner)
    : TStyBaseEdit(AOwner),
      FDisplayText(std::make_unique<TStyEditTextLayout>(this)),
      FCustomButtons(std::make_unique<TStySpecialButtons>(this, true)),
      FSpellHost(new TStyEditSpellHost(this))
{
    FCursor2EndOnSelectAll = true;
    FCustomXP = IsThemed();
    // Comes last because the host answers the link's questions from FDisplayText, which must
    // already exist.
    CreateSpellLink(FSpellHost);
}

TStyCustomEdit::~TStyCustomEdit()
{
    Destroying();
    FSpellLink.reset();   // its host reaches into the layout
}

void TStyCustomEdit::SetPasswordChar(char16_t Value)
{
    FPasswordChar = Value;
    // FText is unchanged, but the displayed text is not: reporting a text change makes DoChanges
    // rebuild the mask and measure it. A value of 0 switches the mask off.
    NotifyChange(euTextChanged, 1);
}

void TStyCustomEdit::SetAutoSize(bool Value)
{
    if (Value == FAutoSize) return;
    TStyBaseEdit::SetAutoSize(Value);
    if (HandleAllocated()) AdjustHeight();
}

void TStyCustomEdit::SetCueBanner(const String& Value)
{
    if (Value == FCueBanner) return;
    FCueBanner = Value;
    // The banner takes no part in the text layout, so repainting is enough.
    Invalidate();
}

// DoChanges passes in the real text and a true spelling flag, which stay as they are without a
// mask. The mask has one character for each character of FText ("abc" becomes "***"), so caret and
// selection positions hold for both texts without conversion.
void TStyCustomEdit::GetDisplayText(String& S, bool& ACheckSpell)
{
    if (FPasswordChar == 0) return;
    S = StringOfChar(FPasswordChar, FText.Length());
    ACheckSpell = false;
}

void TStyCustomEdit::PointFromChar(Integer APos, Integer& X, Integer& Y)
{
    X = FDisplayText->CharPosToX(APos);
    Y = FTextRect.Top;
}

void TStyCustomEdit::TextAssigned()
{
    BeginUpdate();
    // The old selection may reach past the end of the new text, so it is reset before the change
    // is announced.
    SetSelStart(1);
    SetSelLength(0);
    NotifyChange(euTextChanged, 1);
    EndUpdate();
}

void TStyCustomEdit::GetCaretXY(Integer& X, Integer& Y, bool& AScrolled, bool& ARedraw)
{
    X = FDisplayText->GetCaretPos(ARedraw, AScrolled);
    Y = FTextRect.Top;
}

void TStyCustomEdit::DoChanges(TStyEditChanges AChanges, Integer At)
{
    // The order matters: the base first, then the layout, which takes over the displayed text, and
    // the spelling host last, so that a link asking for text or areas finds the new ones.
    TStyBaseEdit::DoChanges(AChanges, At);
    if (AChanges.Contains(euTextChanged)) {
        FIsEmpty = false;
        String s = FText;
        bool checkSpell = true;
        GetDisplayText(s, checkSpell);
        FDisplayText->Invalidate(AChanges, s, checkSpell);
    } else {
        FDisplayText->Invalidate(AChanges);
    }
    FSpellHost->Invalidate(AChanges);
}

// Up and Down move like Left and Right on the one line; Enter may teach the auto-completion.
void TStyCustomEdit::KeyProcessing(Word& Key)
{
    if (Key == VK_UP) Key = VK_LEFT;
    else if (Key == VK_DOWN) Key = VK_RIGHT;
    TStyBaseEdit::KeyProcessing(Key);
    // Key is passed by reference and tested after the base has handled it, so an Enter that the
    // base replaced teaches nothing.
    if (Key == VK_RETURN && FAutoComplete && FAutoComplete->AddUnknownOn().Contains(aaControlReturn))
        FAutoComplete->Add(this, FText);
}

void TStyCustomEdit::SetAutoComplete(TStyEditAutoComplete* Value)
{
    if (Value == FAutoComplete) return;
    // The notification moves from the old object to the new one. Notification below relies on it
    // to clear the pointer when the auto-completion is destroyed first.
    if (FAutoComplete) FAutoComplete->RemoveFreeNotification(this);
    FAutoComplete = Value;
    if (FAutoComplete) FAutoComplete->FreeNotification(this);
}

// With inline completion, Backspace takes the completed tail and the letter before it.
bool TStyCustomEdit::ExtendSelectionOnBackspace()
{
    return FAutoComplete && FAutoComplete->Enabled() && FAutoComplete->Mode().Contains(amText);
}

void TStyCustomEdit::AfterChange()
{
    if (FAutoComplete) FAutoComplete->AutoCompleteText(this, FText);
}

void TStyCustomEdit::FocusLost()
{
    TStyBaseEdit::FocusLost();
    if (FAutoComplete && FAutoComplete->AddUnknownOn().Contains(aaControlExit)) FAutoComplete->Add(this, FText);
}

void TStyCustomEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TStyBaseEdit::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAutoComplete) FAutoComplete = nullptr;
}

void TStyCustomEdit::PaintTextWith(TCanvas& Canvas, TStyEditTextLayout& ALayout)
{
    // Another layout can be painted in place of the editor's own. It gets the text alone: the
    // banner, the cut text, the selection and the spelling marks belong to the editor's own
    // layout.
    const bool own = &ALayout == FDisplayText.get();
    if (!Focused() && IsTextEmpty() && !FCueBanner.IsEmpty() && own) {
        PaintCueBanner(Canvas);
        return;
    }
    Canvas.Font().Assign(EffectiveFont());
    if (StyleTextColors()) Canvas.Font().SetColor(StyleTextColor());
    // The same spacing as in ValidateLayout; otherwise the letters would drift away from the
    // measured caret and selection positions.
    const int oldExtra = Canvas.SetTextCharacterExtra(FFont3D->Tracing());
    // Only the characters over the text rectangle are written, and those a row's height beside
    // it (overhanging letters, the layers of a 3D font): a long text costs no more than a short one.
    const Integer margin = GetRowHeight();
    Integer first = 1, count = 0, x = 0;
    const bool cut = own && TextCut();
    if (!cut) ALayout.CharsBetween(FTextRect.Left - margin, FTextRect.Right + margin, first, count, x);
    const String shown = cut ? CutText(Canvas.Handle(), ALayout.Text(), FTextRect.Width()) : ::Copy(ALayout.Text(), first, count);
    TRect r = FTextRect;
    // The shortened string starts at its first character's own place: with the rectangle's left at
    // 4 and that character at -10, the rectangle moves by -14.
    if (!cut) OffsetRect(r, x - FTextRect.Left, 0);
    const bool enabled = own ? Enabled() && !FIsEmpty : Enabled();
    const TStyDrawTextStyles styles{enabled ? dtEnabled : dtDisabled};
    BeforePaintText(Canvas);
    Canvas.Brush().SetStyle(TBrushStyle::bsClear);
    DrawCaptionText(Canvas, shown, FFont3D.get(), r, 0x80000004, styles, nullptr);
    if (own && !cut && FSelLength > 0 && !SelectionHidden()) {
        Canvas.Font().SetColor(FHighTextColor);
        Canvas.Brush().SetColor(FHighBackColor);
        // The selection is a second pass over the same string at the same place, clipped to the
        // selected range, so no letter shifts when it is highlighted. The saved state removes the
        // clipping again, also after an exception.
        const int saved = Canvas.SaveDC();
        try {
            // Only the left edge drops the extra pixel of CharPosToX. With origin 0 and FTextDX 7,
            // 12, selecting character 2 clips from 7 up to 13, one pixel more than the letter's
            // own width.
            const Integer x1 = ALayout.CharPosToX(FSelStart) - 1, x2 = ALayout.CharPosToX(FSelStart + FSelLength);
            Canvas.IntersectClipRect(x1, FTextRect.Top, x2, FTextRect.Top + GetRowHeight());
            Canvas.FillRect(FTextRect);
            Canvas.Brush().SetStyle(TBrushStyle::bsClear);
            DrawCaptionText(Canvas, shown, FFont3D.get(), r, 0x80000004, styles, nullptr);
        } catch (...) {
            Canvas.RestoreDC(saved);
            throw;
        }
        Canvas.RestoreDC(saved);
    }
    if (own && !cut && ALayout.CheckSpell())
        FSpellLink->DrawErrors(Canvas.Handle(), 0, 0, FTextRect.Left + ALayout.ScrollOffset(),
                               GetRowHeight() + FTextRect.Top - 2, nullptr);
    Canvas.SetTextCharacterExtra(oldExtra);
}

// A focused editor shows its scrollable text instead, since the caret must be able to reach all of
// it.
bool TStyCustomEdit::TextCut() { return MarksCutText() && !Focused() && FDisplayText->Width() > FTextRect.Width(); }

String TStyCustomEdit::HoverHint() { return TextCut() ? FText : TStyBaseEdit::HoverHint(); }

bool TStyCustomEdit::StyleTextColors()
{
    return CustomStyleActive() && EffectiveThemeMode() == ttmPlatform && StyleElements().Contains(seFont);
}

// The custom style's text colour of the edit text, by the editor's state; the window text colour
// when the style has none.
TColor TStyCustomEdit::StyleTextColor()
{
    // Disabled takes precedence over read-only when both apply.
    const TThemedEdit state = !Enabled() ? teEditTextDisabled : FReadOnly ? teEditTextReadOnly : teEditTextNormal;
    TColor color = clNone;
    if (!CurrentStyleServices().GetElementColor(CurrentStyleServices().GetElementDetails(state), ecTextColor, color) ||
        color == clNone)
        color = clWindowText;
    return color;
}

void TStyCustomEdit::PaintCueBanner(TCanvas& Canvas)
{
    const int oldMode = Canvas.SetBkMode(TRANSPARENT);
    if (IsThemed()) {
        const TThemedElementDetails cueBanner{teEdit, 1, 8};
        StyThemeServices().DrawThemeText(EffectiveThemeMode(), &Canvas, cueBanner, FCueBanner, -1, 0, 0, FTextRect);
        Canvas.SetBkMode(oldMode);
        return;
    }
    Canvas.Font().Assign(EffectiveFont());
    Canvas.Handle();   // the font in place, so that the grey below is not replaced by its colour
    const TColor oldColor = Canvas.SetTextColor(TColor(0x808080));
    // Clipping ends a banner that is wider than the text rectangle at its edge.
    Canvas.ExtTextOut(FTextRect.Left, FTextRect.Top, ETO_CLIPPED, &FTextRect, FCueBanner);
    Canvas.SetTextColor(oldColor);
    Canvas.SetBkMode(oldMode);
}

// With AutoSize the height follows the row height: a quarter more, plus the frame; the width leaves
// room for the embedded buttons.  Whatever sets the bounds of an editor on a parent, it keeps that
// size.
bool TStyCustomEdit::CanAutoSize(Integer& NewWidth, Integer& NewHeight)
{
    if (!Parent()) return false;
    Canvas().Font().Assign(EffectiveFont());
    // Whole-number arithmetic: a row of 16 gives 20, one of 15 gives 18. A row of 16 then makes 25
    // with the platform's frame, or 24 with a bevel that extends by 2.
    const Integer row = GetRowHeight() * 5 / 4;
    NewHeight = EffectiveBevel()->Mode() == bmWindows ? row + 5 : row + 2 * EffectiveBevel()->BevelExtend();
    // The product is formed in 64 bits and limited afterwards, so a large count or width cannot
    // overflow. Two buttons of 17 pixels ask for at least 64.
    NewWidth = std::max(NewWidth, BoundedLength(Int64(FCustomButtons->Count()) * FCustomButtonWidth + 30));
    return true;
}

void TStyCustomEdit::AdjustHeight()
{
    BeginUpdate();
    Canvas().Font().Assign(EffectiveFont());
    // The present bounds are passed on purpose: CanAutoSize replaces the height while the bounds
    // are being set.
    if (FAutoSize) SetBounds(Left(), Top(), Width(), Height());
    EndUpdate();
}

// The frame and the 3-D font, changed, give an editor with AutoSize another height.
void TStyCustomEdit::ObjectChanged(TObject* Sender)
{
    TStyBaseEdit::ObjectChanged(Sender);
    // The final EndUpdate reports a null Sender, which must not change the size. While loading,
    // the values are still incomplete; Loaded adjusts the height once at the end.
    if (Sender && (Sender == Bevel() || Sender == Font3D()) && !ComponentState().Contains(csLoading)) AdjustHeight();
}

void TStyCustomEdit::CorrectWidth()
{
    Canvas().Font().Assign(EffectiveFont());
    TRect q = Rect(0, 0, 0, 0);
    MeasureCaptionOnCanvas(Canvas(), "Q", FFont3D.get(), q, Canvas().Font(), false, false, 0, 0);
    // The measured width of a "Q" is added as spare room beside the text.
    SetBounds(Left(), Top(), FDisplayText->Width() + q.Width(), Height());
}

void TStyCustomEdit::CMFontChanged(TMessage& message)
{
    BeginUpdate();
    // The inherited handling runs first, so that the height is measured after it has dealt with
    // the new font.
    InheritedMessage(StaticClass(), message);
    AdjustHeight();
    EndUpdate();
}

void TStyCustomEdit::UMBevelChanged(TMessage& message)
{
    InheritedMessage(StaticClass(), message);
    AdjustHeight();
}

void TStyCustomEdit::EMGetPasswordChar(TMessage& message) { message.Result = FPasswordChar; }
void TStyCustomEdit::EMSetPasswordChar(TMessage& message)
{
    // Only the low 16 bits count: 0x1002A sets the character 0x2A.
    SetPasswordChar(static_cast<char16_t>(message.WParam & 0xFFFF));
}

void TStyCustomEdit::Loaded()
{
    BeginUpdate();
    TStyBaseEdit::Loaded();
    AdjustHeight();
    UpdateButtonsTheme();
    EndUpdate();
}

// ---------------------------------------------------------------- embedded buttons

// A button's width is a length no longer than a control may be.
void TStyCustomEdit::SetCustomButtonWidth(Integer Value)
{
    // Limited before the comparison, so an oversized value that comes down to the present width
    // changes nothing.
    Value = BoundedLength(Value);
    if (Value == FCustomButtonWidth) return;
    FCustomButtonWidth = Value;
    // A WM_SIZE without a real resize makes the control run its size handling again with the new
    // button width.
    if (Parent()) Perform(WM_SIZE, 0, 0);
}

void TStyCustomEdit::SetCustomButtonsStyle(TStyUserButtonStyle Value)
{
    if (Value == FCustomButtonStyle) return;
    FCustomButtonStyle = Value;
    if (!ComponentState().Contains(csLoading) && HandleAllocated() && !IsUpdating()) Perform(WM_SIZE, 0, 0);
}

void TStyCustomEdit::SetCustomButtonParentCtlXP(bool Value)
{
    if (Value == FCustomXP) return;
    FCustomXP = Value;
    // When switched off, the buttons keep the mode they had last; UpdateButtonsTheme, reached
    // through ThemeChanged, then only tells them that the theme changed.
    if (Value)
        for (int i = 0; i < FCustomButtons->Count(); ++i) FCustomButtons->Items(i)->SetThemeMode(ThemeMode());
    ThemeChanged();
}

void TStyCustomEdit::UpdateButtonsTheme()
{
    for (int i = 0; i < FCustomButtons->Count(); ++i) {
        TStySpecialButton* item = FCustomButtons->Items(i);
        if (FCustomXP) item->SetThemeMode(ThemeMode());
        else item->Btn()->Perform(WM_THEMECHANGED, 0, 0);
    }
}

void TStyCustomEdit::ThemeChanged()
{
    TStyBaseEdit::ThemeChanged();
    UpdateButtonsTheme();
}

// The buttons take the editor's list; an index the list has no image for becomes -1.
void TStyCustomEdit::ImageListChanged()
{
    TStyBaseEdit::ImageListChanged();
    for (int i = 0; i < FCustomButtons->Count(); ++i) {
        TStySpecialButton* item = FCustomButtons->Items(i);
        // Checked against the new list before the button receives it. The reset is lasting: index
        // 5 with a list of three images becomes -1, and a longer list assigned later does not
        // bring it back.
        if (!ImageListValidItem(FImageList, item->ListIndex(), item->ImageIndex())) item->SetImageIndex(-1);
        item->SetImageList(FImageList);
    }
}

void TStyCustomEdit::DoBtnClick(TObject* Btn, Integer index) { OnBtnClick(this, Btn, index); }

void TStyCustomEdit::BtnClick(Integer index)
{
    // An index outside the collection is ignored.
    if (index >= 0 && index < FCustomButtons->Count()) FCustomButtons->Items(index)->Btn()->Click();
}

// The buttons take their width out of the paint rectangle at either end; with a frame that is not
// the platform's plain one, a further pixel on each side.
void TStyCustomEdit::AdjustPaintRect()
{
    if (FCustomButtons->Count() > 0) {
        // With a paint rectangle from 2 to 200, width 17, one button on the left and two on the
        // right, the text keeps 19 to 166, or 20 to 165 once the frame's pixel is taken off.
        FPaintRect.Left = BoundedCoordinate(FPaintRect.Left + Int64(FCustomButtons->LeftCount()) * FCustomButtonWidth);
        FPaintRect.Right = BoundedCoordinate(FPaintRect.Right - Int64(FCustomButtons->RightCount()) * FCustomButtonWidth);
        if (EffectiveBevel()->Mode() != bmWindows || IsThemed()) InflateRect(FPaintRect, -1, 0);
    }
    // Must follow the shrinking, because SetBorders works out the button places from the reduced
    // rectangle.
    SetBorders();
}

void TStyCustomEdit::SetBorders()
{
    const bool framed = EffectiveBevel()->Mode() != bmWindows || IsThemed();
    const Integer w = FCustomButtonWidth;
    // Steps back from the reduced edge. Continuing the example of 20 to 165, the left button
    // starts at 3 and the right ones at 165 and 182, ending at 199: one pixel clear of the
    // original edges.
    Int64 xLeft = FPaintRect.Left - Int64(FCustomButtons->LeftCount()) * w, xRight = FPaintRect.Right;
    const Integer top = framed ? FPaintRect.Top + 1 : 0;
    const Integer height = framed ? FPaintRect.Height() - 2 : FPaintRect.Height();
    for (int i = 0; i < FCustomButtons->Count(); ++i) {
        TStySpeedButton* b = FCustomButtons->Items(i)->Btn();
        b->SetButtonStyle(FCustomButtonStyle);
        // Each side has its own running position, so buttons stand from left to right in
        // collection order. Any alignment other than taRightJustify counts as left.
        Int64& x = FCustomButtons->Items(i)->Alignment() == taRightJustify ? xRight : xLeft;
        b->SetBounds(BoundedCoordinate(x), top, w, height);
        x += w;
    }
}

void TStyCustomEdit::DefineProperties(TFiler* Filer)
{
    TStyBaseEdit::DefineProperties(Filer);
    // The button look of older forms, with the theme flag it used to carry.
    Filer->DefineProperty(
        "CustomButtonStyle",
        [this](TReader* r) {
            // The present style and the first button's flag serve as starting values for the
            // identifier's reader. The property has no writer, so it is only read.
            TStyUserButtonStyle style = FCustomButtonStyle;
            bool xp = FCustomButtons->Count() > 0 && FCustomButtons->Items(0)->CtlXP();
            ReadButtonStyleIdent(r->ReadIdent(), style, xp);
            SetCustomButtonsStyle(style);
            // The old flag goes to the first button alone, and only where it differs from what
            // that button has after the style was set.
            if (FCustomButtons->Count() > 0 && xp != FCustomButtons->Items(0)->CtlXP())
                FCustomButtons->Items(0)->SetCtlXP(xp);
        },
        nullptr, false);
}
