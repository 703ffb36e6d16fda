// The editor's text model: change notification, the text replacement, the selection that follows
// the cursor, words and paragraphs.  Undo, clipboard, search and the edit messages are in
// StyBaseEdit_services.cpp; geometry, painting, keys, mouse and focus in StyBaseEdit_input.cpp.
#include "styledcontrols/StyBaseEdit.h"

#include <cstdlib>

#include "foundation/StyStrings.h"
#include "platform/rtl/Threads.h"
#include "platform/services/Imm.h"
#include "platform/services/SysInfo.h"
#include "platform/stdctrls/Menus.h"

// Holds an edit's text, cursor and selection as 1-based positions and turns changes to them into
// repainting and events. Setters report what they touched through NotifyChange, usually between
// BeginUpdate and EndUpdate; the flags pile up in FUpdState until the outermost update closes and
// ProcessChanges brings scroll bars, text and caret up to date, then fires the events. Cursor
// moves go through SetCurrentChar, which lets SetSelection collapse or extend the selection.
// Insert, Cut and Replace set a selection and leave the edit to SetSelText, which also files the
// undo record, while SetText replaces the whole text directly.
TClass TStyBaseEdit::StaticClass()
{
    static const TMetaClass meta("TStyBaseEdit", TStyCustomBevelPanel::StaticClass(), nullptr, [](TMetaClass& m) {
        m.OnMessage(WM_ERASEBKGND, &TStyBaseEdit::WMEraseBkgnd);
        m.OnMessage(WM_GETDLGCODE, &TStyBaseEdit::WMGetDlgCode);
        m.OnMessage(WM_SETFOCUS, &TStyBaseEdit::WMSetFocus);
        m.OnMessage(WM_KILLFOCUS, &TStyBaseEdit::WMKillFocus);
        m.OnMessage(WM_SIZE, &TStyBaseEdit::WMSize);
        m.OnMessage(WM_LBUTTONDBLCLK, &TStyBaseEdit::WMLButtonDblClk);
        m.OnMessage(WM_CONTEXTMENU, &TStyBaseEdit::WMContextMenu);
        m.OnMessage(WM_CUT, &TStyBaseEdit::WMCut);
        m.OnMessage(WM_COPY, &TStyBaseEdit::WMCopy);
        m.OnMessage(WM_PASTE, &TStyBaseEdit::WMPaste);
        m.OnMessage(WM_CLEAR, &TStyBaseEdit::WMClear);
        m.OnMessage(WM_GETTEXTLENGTH, &TStyBaseEdit::WMGetTextLength);
        m.OnMessage(CM_FONTCHANGED, &TStyBaseEdit::CMFontChanged);
        m.OnMessage(CM_ENABLEDCHANGED, &TStyBaseEdit::CMEnabledChanged);
        // One handler takes the whole range of standard edit messages, both ends included, and has
        // to tell them apart itself.
        for (Cardinal msg = EM_GETSEL; msg <= EM_CHARFROMPOS; ++msg) m.OnMessage(msg, &TStyBaseEdit::EditMessage);
        m.OnMessage(UM_PLACEBOUNDLABEL, &TStyBaseEdit::UMPlaceBoundLabel);
        m.OnMessage(UM_GETSPELLLINK, &TStyBaseEdit::UMGetSpellLink);
        m.OnMessage(CM_VISIBLECHANGED, &TStyBaseEdit::CMVisibleChanged);
        m.OnMessage(CM_BIDIMODECHANGED, &TStyBaseEdit::CMBiDiModeChanged);
        m.OnMessage(WM_IME_STARTCOMPOSITION, &TStyBaseEdit::WMImeStartComposition);
        m.OnMessage(WM_IME_COMPOSITION, &TStyBaseEdit::WMImeComposition);
        TPublished<TStyBaseEdit>(&m)
            .Property("Caret", &TStyBaseEdit::Caret, [](TStyBaseEdit* e, TStyCaret* v) { e->Caret()->Assign(v); })
            .Property("Validator", &TStyBaseEdit::Validator, &TStyBaseEdit::SetValidator)
            .Property("ValidationMsgString", &TStyBaseEdit::ValidationMsgString, &TStyBaseEdit::SetValidationMsgString)
            .Property("OnValidationError", &TStyBaseEdit::OnValidationError)
            .Property("UseGlobalTimer", &TStyBaseEdit::UseGlobalTimer, &TStyBaseEdit::SetUseGlobalTimer)
            .Default(false)
            .Property("FocusOnMouseAbove", &TStyBaseEdit::FocusOnMouseAbove, &TStyBaseEdit::SetFocusOnMouseAbove)
            .Default(false)
            .Property("HighlightText", &TStyBaseEdit::HighlightText, &TStyBaseEdit::SetHighlightText)
            .Type("TColor")
            .Default(clHighlightText)
            .Property("HighlightBack", &TStyBaseEdit::HighlightBack, &TStyBaseEdit::SetHighlightBack)
            .Type("TColor")
            .Default(clHighlight)
            .Property("OnChange", &TStyBaseEdit::OnChange)
            .Property("OnModified", &TStyBaseEdit::OnModified)
            .Property("OnCursorPosChanged", &TStyBaseEdit::OnCursorPosChanged)
            .Property("OnTextChangedAt", &TStyBaseEdit::OnTextChangedAt)
            .Property("OnContextPopup", &TStyBaseEdit::OnContextPopup)
            .Property("OnMouseWheel", &TStyBaseEdit::OnMouseWheel)
            .Property("Color").Default(clWindow)
            .Property("ParentColor").Default(false)
            .Property("TabStop").Default(true)
            .Property("Cursor").Default(crIBeam);
    });
    return &meta;
}

const TEnumTypeInfo& TypeInfoOf(TStyEditOption)
{
    static const TEnumTypeInfo info("TStyEditOption", {"eoNarrowHeight", "eoSuppressDefaultMenu", "eoUserLocale",
                                                       "eoAllowCopy", "eoAllowCut", "eoAllowPaste"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TEditCharCase)
{
    static const TEnumTypeInfo info("TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"});
    return info;
}

TClass TBaseEditBevel::StaticClass()
{
    static const TMetaClass meta("TBaseEditBevel", TStyBevel::StaticClass(), nullptr, [](TMetaClass& m) {
        TPublished<TBaseEditBevel>(&m).Property("Mode").Default(bmWindows);
    });
    return &meta;
}

// Matches the default published for Mode above; the two must change together, or a streamed form
// would lose the difference.
TBaseEditBevel::TBaseEditBevel(TPersistent* AOwner) : TStyBevel(AOwner) { SetMode(bmWindows); }

TStyBaseEdit::TStyBaseEdit(TComponent* AOwner)
    : TStyCustomBevelPanel(AOwner, std::make_unique<TBaseEditBevel>(this)),
      FCaret(std::make_unique<TStyCaret>(this)),
      FFont3D(std::make_unique<TSty3DCaption>(nullptr)),
      FUndoBuffer(std::make_unique<TStyDynLIFOBuffer>()),
      FRedoBuffer(std::make_unique<TStyDynLIFOBuffer>())
{
    FControlStyle.Exclude(csAcceptsControls);
    FControlStyle.Exclude(csSetCaption);
    FControlStyle.Exclude(csParentBackground);
    FControlStyle.Include(csOpaque);
    FControlStyle.Include(csCaptureMouse);
    FControlStyle.Include(csDoubleClicks);
    SetBounds(Left(), Top(), Width(), 21);
    FFont3D->OnChange = TNotifyEvent(this, &TStyBaseEdit::Font3DChanged);
    FCaret->SetCol(1);
    // The buffers hold plain pointers, so this handler is what frees an undo record when a buffer
    // drops it.
    for (TStyDynLIFOBuffer* b : {FUndoBuffer.get(), FRedoBuffer.get()}) {
        b->SetCircleMode(false);
        b->OnDestroyItem = TStyDestroyItemEvent(this, &TStyBaseEdit::DisposeUndoRecord);
    }
    // These four values repeat the published defaults in StaticClass. A value equal to its default
    // is not streamed, so a constructor that differed would load the wrong one.
    SetCursor(crIBeam);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    FDelimiters.set(u' ');
    FDoubleClickCX = GetSystemMetrics(SM_CXDOUBLECLK);
    FDoubleClickCY = GetSystemMetrics(SM_CYDOUBLECLK);
    FDoubleClickTimeout = GetDoubleClickTime();
}

TStyBaseEdit::~TStyBaseEdit()
{
    // Marks the control as being destroyed first, so that a notification raised during the
    // teardown is dropped by ProcessChanges.
    Destroying();
    FBuffer.reset();
    StopScrollTimer();
    // Emptied while the object is still whole, because dropping a record calls back into
    // DisposeUndoRecord.
    FUndoBuffer->Clear();
    FRedoBuffer->Clear();
    FFont3D->OnChange = TNotifyEvent();
}

// The cast is needed: deleting through the void pointer would not run the destructors of the
// strings in the record.
void TStyBaseEdit::DisposeUndoRecord(TObject*, void* Item) { delete static_cast<TStyUndoRecord*>(Item); }

void TStyBaseEdit::Font3DChanged(TObject* Sender)
{
    // A shadow style adds to the row height, so the layout has to be measured again and not just
    // repainted.
    NotifyChange(euTextLayout);
    ObjectChanged(Sender);
}

// ---------------------------------------------------------------- change notification

namespace {

// The flags each flag brings in.
TStyEditChanges ImpliedChanges(TStyEditChange C)
{
    switch (C) {
    case euScrbarShowing: return {euScrbarParams};
    case euCursorChanged: return {euCursorAppearance};
    case euTextAppearance: return {euScrbarParams};
    case euTextLayout: return {euScrbarShowing, euCursorAppearance, euTextAppearance};
    case euTextChanged: return {euTextLayout};
    case euSpellSettings: return {euTextAppearance};
    default: return {};
    }
}

TStyEditChanges CloseChanges(TStyEditChanges C)
{
    // Repeats until a pass adds nothing, since each pass follows the implications by one step.
    // From euTextChanged the first pass adds euTextLayout, the second euScrbarShowing,
    // euCursorAppearance and euTextAppearance, the third euScrbarParams, and the fourth ends the
    // loop. The set only grows, so the loop must end.
    for (;;) {
        TStyEditChanges next = C;
        for (int f = euScrbarParams; f <= euSpellSettings; ++f)
            if (C.Contains(TStyEditChange(f))) next = next + ImpliedChanges(TStyEditChange(f));
        if (next == C) return C;
        C = next;
    }
}

}  // namespace

void TStyBaseEdit::NotifyChange(TStyEditChange AChange, Integer At) { NotifyChanges({AChange}, At); }

void TStyBaseEdit::NotifyChanges(TStyEditChanges AChanges, Integer At)
{
    AChanges = CloseChanges(AChanges);
    // Keeps the lowest position of the pending text changes: reports at 10, 4 and 7 leave 4. The
    // first one of a batch overwrites whatever the previous batch left.
    if (AChanges.Contains(euTextChanged) &&
        (!FUpdState.Changes.Contains(euTextChanged) || At < FUpdState.TextChangedAt))
        FUpdState.TextChangedAt = At;
    FUpdState.Changes = FUpdState.Changes + AChanges;
    // Drops the cached height; GetRowHeight measures again when next asked.
    if (AChanges.Contains(euTextLayout)) FRowHeight = -1;
    // Runs at once for each notification, even inside an update, whereas ProcessChanges waits for
    // the update to close.
    DoChanges(AChanges, At);
    if (!IsUpdating()) ProcessChanges();
}

void TStyBaseEdit::EndUpdate()
{
    TStyCustomBevelPanel::EndUpdate(false);
    if (!IsUpdating()) ProcessChanges();
}

void TStyBaseEdit::ProcessChanges()
{
    TStyEditChanges C = FUpdState.Changes;
    // Cleared before any work, so that changes reported by the painting or by event handlers start
    // a new set and are not wiped at the end.
    FUpdState.Changes = {};
    const TComponentState state = ComponentState();
    // While loading or being destroyed the pending flags are discarded, not kept for later.
    if (C.IsEmpty() || state.Contains(csLoading) || state.Contains(csDestroying)) return;
    // The loop below overwrites C, so the events are decided from this copy.
    const TStyEditChanges events = C;
    if (HandleAllocated()) {
        const bool caretWasEnabled = FCaret->Enabled();
        bool rebuild = false;
        // Runs twice at most. If placing the caret scrolled the text or asks for a redraw, C is
        // reset to flags without euCursorAppearance, and the second pass leaves at the test for
        // it.
        for (;;) {
            if (C.Contains(euScrbarShowing)) {
                bool changed = false;
                CheckScrollBars(changed);
                // Showing or hiding a scroll bar changes the room for the text, so text and caret
                // are both redone even if nobody asked for it.
                if (changed) {
                    rebuild = true;
                    C = C + TStyEditChanges{euCursorAppearance, euTextAppearance};
                }
            }
            if (C.Contains(euScrbarParams)) UpdateScrollBars();
            if (C.Contains(euTextAppearance)) {
                // The caret is off while the text is painted; it comes back after the loop, and
                // only if it was on before.
                FCaret->Disable();
                PaintContents();
            }
            if (!C.Contains(euCursorAppearance)) break;
            Integer X = 0, Y = 0;
            bool scrolled = false, redraw = false;
            GetCaretXY(X, Y, scrolled, redraw);
            // A position outside the text rectangle parks the caret at (-100, -100), out of sight,
            // without touching its enabled state.
            if (X >= FTextRect.Left && X <= FTextRect.Right && Y >= FTextRect.Top && Y <= FTextRect.Bottom)
                FCaret->SetCaretPos(X, Y);
            else
                FCaret->SetCaretPos(-100, -100);
            if (!scrolled && !redraw) break;
            C = {euTextAppearance};
            if (scrolled) C.Include(euScrbarParams);
        }
        if (rebuild) RebuildCaret();
        if (caretWasEnabled && !FCaret->Enabled()) FCaret->Enable();
    }
    // The events fire even without a window handle, and after the display is settled, in the order
    // text, modified, cursor.
    if (events.Contains(euTextChanged)) {
        OnTextChangedAt(this, FUpdState.TextChangedAt);
        DoChange();
    }
    if (events.Contains(euModified)) OnModified(this);
    if (events.Contains(euCursorChanged)) OnCursorPosChanged(this);
}

void TStyBaseEdit::RebuildCaret()
{
    // Only the default caret style follows the row height; other styles keep the size they were
    // given.
    if (FCaret->Style() == csDefault) FCaret->SetFontHeight(static_cast<Word>(GetRowHeight()));
    FCaret->BuildCaret();
}

Integer TStyBaseEdit::GetRowHeight()
{
    // -1 marks the height as not measured. The sample text has both a tall letter and a descender,
    // and a shadow style adds its depth: a text height of 16 with depth 2 gives 18.
    if (FRowHeight == -1) {
        TCanvas& c = Canvas();
        c.Font().Assign(EffectiveFont());
        FRowHeight = c.TextHeight("Gg");
        TSty3DCaption* f3d = EffectiveFont3D() ? EffectiveFont3D() : FFont3D.get();
        const TStyThreeDStyle s = f3d->Style();
        if (s == tdSunkenShadow || s == tdRaisedShadow || s == tdShadow) FRowHeight += f3d->ShadowDepth();
    }
    return FRowHeight;
}

// ---------------------------------------------------------------- property writers

void TStyBaseEdit::SetCurrentChar(Integer Value)
{
    BeginUpdate();
    // SetSelection needs the old position to know which end of the selection the cursor was on, so
    // it is saved before the new one is set.
    FPrevCharPos = FCurrentChar;
    // The position after the last character is valid: in a text of 5 characters, 0 becomes 1 and 9
    // becomes 6.
    FCurrentChar = std::clamp(Value, 1, GetLength() + 1);
    SetSelection();
    NotifyChange(euCursorChanged);
    EndUpdate();
}

void TStyBaseEdit::SetSelStart(Integer Value)
{
    BeginUpdate();
    if (Value != FSelStart) {
        FSelStart = Value;
        NotifyChange(euTextAppearance);
    }
    EndUpdate();
}

void TStyBaseEdit::SetSelLength(Integer Value)
{
    BeginUpdate();
    if (Value != FSelLength) {
        FSelLength = Value;
        // An emptied selection collapses onto the cursor. A caller who wants length 0 at some
        // other place must therefore set the length first and the start afterwards.
        if (Value == 0) FSelStart = FCurrentChar;
        NotifyChange(euTextAppearance);
    }
    EndUpdate();
}

void TStyBaseEdit::SetText(const String& Value)
{
    if (Value == FText) return;
    BeginUpdate();
    // A maximum of 0 means no limit; otherwise the excess is cut off, so a limit of 3 turns
    // "abcdef" into "abc".
    FText = FMaxLength > 0 ? ::Copy(Value, 1, FMaxLength) : Value;
    SetCurrentChar(1);
    SetSelStart(FCurrentChar);
    SetSelLength(0);
    TextAssigned();
    EndUpdate();
}

void TStyBaseEdit::SetFlag(bool& Field, bool Value)
{
    if (Field == Value) return;
    BeginUpdate();
    Field = Value;
    // The address of the field tells which flag is being set, so callers must pass the member
    // itself and not a copy.
    if (&Field == &FReadOnly && IsThemed()) Invalidate();
    if (&Field == &FModified) NotifyChange(euModified);
    EndUpdate();
    if (FFaceController) TellFaceController();
}

void TStyBaseEdit::SetReadOnly(bool Value) { SetFlag(FReadOnly, Value); }
void TStyBaseEdit::SetModified(bool Value) { SetFlag(FModified, Value); }
void TStyBaseEdit::SetHideSelection(bool Value) { SetFlag(FHideSelection, Value); }
void TStyBaseEdit::SetAutoSelect(bool Value) { SetFlag(FAutoSelect, Value); }
void TStyBaseEdit::SetOEMConvert(bool Value) { SetFlag(FOEMConvert, Value); }
void TStyBaseEdit::SetFocusOnMouseAbove(bool Value) { SetFlag(FGetFocusOnMouseAbove, Value); }

void TStyBaseEdit::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment) return;
    FAlignment = Value;
    NotifyChanges({euCursorAppearance, euTextAppearance});
}

void TStyBaseEdit::SetFont3D(TSty3DCaption* Value)
{
    FFont3D->Assign(Value);
    Perform(CM_FONTCHANGED);
}

// ---------------------------------------------------------------- the text replacement

void TStyBaseEdit::SetSelText(const String& Value)
{
    // A working copy, because the steps below may rewrite the text; Value still tells what the
    // caller asked for when a paste is checked further down.
    String V = Value;
    if (!CanChangeText(V)) return;
    const Integer selLength = FSelLength;
    BeginUpdate();
    FIsDeleting = V.IsEmpty();
    bool deletionText = false;
    // A deletion may leave a substitute text in place of what was removed. The cursor then stays
    // in front of it instead of moving behind it.
    if (V.IsEmpty() && FSelLength > 0) {
        GetDeletionText(V);
        deletionText = true;
    }
    BeforeChange();
    // The record describes the selection as the user had it; it is filed once the text changed.
    auto* record = new TStyUndoRecord{V, SelText(), FSelStart, FSelLength, V.Length(), FCurrentChar};
    const Integer s = FSelStart;
    const Integer length = GetLength();
    Integer start = FSelStart, count = FSelLength;
    if (FSelLength > 0 && FSelStart + FSelLength - 1 <= length) {
        // A line break is removed as a pair. In "ab\r\ncd", selecting only position 3 also takes
        // the line feed at 4, and selecting only position 4 moves the start back to 3; both end as
        // start 3, count 2.
        if (FText[start + count - 1] == u'\r') ++count;
        if (FText[start] == u'\n' && start > 1) --start, ++count;
    } else {
        // A cursor between the two characters of a line break moves in front of it, so that an
        // insertion does not split the pair.
        if (start >= 1 && start <= length && FText[start] == u'\n' && start > 1) --start;
        const bool overwrite = !StyApplication()->EditMode().Contains(emInsert) || FForceOverwriteMode;
        // Overwriting replaces one character, or two when it meets a line break. Pasting is exempt
        // and pushes the text along.
        if (overwrite && !FIsPasting && start <= length) count = FText[start] == u'\r' ? 2 : 1;
        else if (FSelLength == 0) count = 0;
    }
    // Limits the count to what the text still holds: start 4 and count 9 in a text of 5 give 2,
    // and a start behind the last character gives 0.
    count = std::max(0, std::min(count, length - start + 1));
    FSelStart = start;
    const String removed = ::Copy(FText, start, count);
    TextDeleted(start, removed);
    ::Delete(FText, start, count);
    FSelLength = 0;
    AdjustInsertText(FSelStart, V);
    if (FIsPasting && !Value.IsEmpty() && V.IsEmpty()) {   // a paste refused whole leaves the text as it was
        ::Insert(removed, FText, start);
        // The start may have moved to keep a line break whole, so the selection goes back to the
        // saved values. No undo record is filed, and the update still has to be closed.
        FSelStart = s;
        FSelLength = selLength;
        delete record;
        EndUpdate();
        return;
    }
    Integer cursor = FSelStart;
    bool inserted = false;
    // The insertion is all or nothing: with a limit of 10 and 8 characters left after the removal,
    // a text of 3 is not inserted at all, not even in part.
    if (!(FMaxLength > 0 && GetLength() + V.Length() > FMaxLength)) {
        // The length was set to 0 before AdjustInsertText, so a positive one here was chosen
        // during that call and marks more text for the paste to replace.
        if (FIsPasting && FSelLength > 0) ::Delete(FText, FSelStart, FSelLength);
        ::Insert(V, FText, FSelStart);
        inserted = !V.IsEmpty();
        if (!deletionText) cursor = FSelStart + V.Length();
    }
    const bool changed = inserted || count > 0;
    if (changed) {
        // Only the removal took place, so the record must not claim a new text that undo would
        // then look for.
        if (!inserted) {
            record->newText = String();
            record->newlength = 0;
        }
        // The record is handed over here; on the paths where nothing changed it is deleted
        // instead.
        FileUndoRecord(record);
        SetModified(true);
        NotifyChange(euTextChanged, s);
    } else {
        delete record;
    }
    // Moving the cursor may stretch the selection, so length and start are settled after it. A
    // running search keeps the length.
    SetCurrentChar(std::min(cursor, GetLength() + 1));
    if (!FSearching) SetSelLength(0);
    SetSelStart(FCurrentChar);
    AfterChange();
    EndUpdate();
}

// ---------------------------------------------------------------- selection

void TStyBaseEdit::SetSelection()
{
    if (FInsert || FDragging) return;
    TStyEditModes mode = StyApplication()->EditMode();
    // The edit mode belongs to the whole application. A cursor move that is not a user selection
    // takes Shift out of it, so that the move collapses the selection instead of extending it.
    if (!FUserSelect && mode.Contains(emShift)) {
        mode.Exclude(emShift);
        StyApplication()->SetEditMode(mode);
    }
    const Integer s = FSelStart, l = FSelLength;
    if (!mode.Contains(emShift) && !FSelMode) {
        FSelLength = 0;
        FSelStart = FCurrentChar;
    } else {
        // The selection runs from s up to but not including e; p is the old cursor and c the new
        // one. The end the cursor was not on is the anchor and has to stay put.
        const Integer e = s + l, c = FCurrentChar, p = FPrevCharPos;
        // Nothing selected yet: the old cursor is the anchor. From 5 to 8 selects 3 characters
        // from 5, from 5 to 3 selects 2 from 3.
        if (l == 0) {
            FSelLength = std::abs(p - c);
            if (c < p) FSelStart = c;
        } else if (c <= s) {
            // With s = 5 and e = 8, moving from 5 to 3 grows the selection to 5 characters from 3,
            // while moving from 8 to 3 turns it over the anchor 5 and leaves 2 from 3.
            FSelLength = p == s ? e - c : s - c;
            FSelStart = c;
        } else if (c < e) {
            // The cursor stays inside, so the selection shrinks: from 5 to 6 the left end moves
            // and 6 to 8 remains, from 8 to 7 the right end moves and 5 to 7 remains.
            if (p < c) {
                FSelLength = e - c;
                FSelStart = c;
            } else {
                FSelLength = c - s;
            }
        } else if (s < p) {
            FSelLength = c - s;
        } else {
            // The cursor jumped from the left end past the right one, so the old end becomes the
            // start: from 5 to 10 selects 2 characters from 8.
            FSelStart = e;
            FSelLength = c - e;
        }
    }
    // Moving an empty selection shows nothing, so it asks for no repaint of the text.
    if ((l > 0 || FSelLength > 0) && (s != FSelStart || l != FSelLength)) NotifyChange(euTextAppearance);
}

void TStyBaseEdit::SelectAll()
{
    // The cursor moves first, because SetCurrentChar may collapse the selection that is set next.
    if (FCursor2EndOnSelectAll) GotoParaEnd();
    FSelStart = 1;
    FSelLength = GetLength();
    NotifyChange(euTextAppearance);
}

// ---------------------------------------------------------------- words and paragraphs

void TStyBaseEdit::GotoPrevWord()
{
    // Behind the last character there is nothing to read, so the search starts on it. With spaces
    // as delimiters, "ab cd" goes from 6 to 3, the space itself, and from there to 1.
    Integer p = std::min(FCurrentChar, GetLength());
    if (p > 1 && IsDelimiter(FText[p])) --p;
    while (p > 1 && !IsDelimiter(FText[p])) --p;
    SetCurrentChar(p);
}

void TStyBaseEdit::GotoNextWord()
{
    const Integer length = GetLength();
    Integer p = FCurrentChar;
    // Steps off a delimiter first, or a second call would not move: "ab cd" goes from 1 to 3 and
    // from 3 to 6, just behind the text.
    if (p < length && IsDelimiter(FText[p])) ++p;
    while (p <= length && !IsDelimiter(FText[p])) ++p;
    SetCurrentChar(p);
}

void TStyBaseEdit::GotoParaStart()
{
    // Stops right behind the previous line feed, or at 1 in the first paragraph.
    Integer p = FCurrentChar;
    while (p > 1 && FText[p - 1] != u'\n') --p;
    SetCurrentChar(p);
}

void TStyBaseEdit::GotoParaEnd()
{
    // Stops on the carriage return, in front of the line break, or just behind the text in the
    // last paragraph.
    Integer p = FCurrentChar;
    while (p <= GetLength() && FText[p] != u'\r') ++p;
    SetCurrentChar(p);
}

// The word around the cursor: from the delimiter before it (or 1) to the first delimiter at or
// after the cursor.
void TStyBaseEdit::CurrentWordRange(Integer& Start, Integer& End) const
{
    const Integer length = GetLength();
    Start = std::min(FCurrentChar, length);
    // A cursor on a delimiter belongs to the word before it: in "ab cd" position 3 gives the range
    // 1 to 3, "ab", and position 4 gives 4 to 6, "cd". End is exclusive.
    if (Start > 1 && IsDelimiter(FText[Start])) --Start;
    while (Start > 1 && !IsDelimiter(FText[Start])) --Start;
    if (Start != 1) ++Start;
    End = FCurrentChar;
    while (End <= length && !IsDelimiter(FText[End])) ++End;
    Start = std::max(Start, 1);
}

String TStyBaseEdit::GetCurrentWord() const
{
    Integer start = 0, e = 0;
    CurrentWordRange(start, e);
    return ::Copy(FText, start, std::max(0, e - start));
}

void TStyBaseEdit::SelectCurrentWord()
{
    Integer start = 0, e = 0;
    CurrentWordRange(start, e);
    BeginUpdate();
    SetSelStart(start);
    SetSelLength(std::max(0, e - start));
    EndUpdate();
}

void TStyBaseEdit::SelectLeftWord()
{
    Integer p = FCurrentChar;
    BeginUpdate();
    SetSelLength(0);
    if (p <= GetLength())
        while (p > 1 && !IsDelimiter(FText[p])) --p;
    // The search stopped on the delimiter, which is not part of the word. In "ab cd" with the
    // cursor at 5 it stops at 3, and the selection is the one character at 4.
    if (p <= GetLength() && IsDelimiter(FText[p])) ++p;
    SetSelStart(p);
    SetSelLength(FCurrentChar - p);
    EndUpdate();
}

void TStyBaseEdit::SelectRightWord()
{
    const Integer length = GetLength();
    Integer p = FCurrentChar;
    BeginUpdate();
    SetSelLength(0);
    while (p < length && !IsDelimiter(FText[p])) ++p;
    // Here p ends on the last character of the word, hence the + 1 in the length: from 1 in "ab
    // cd" it stops at 3, steps back to 2 and selects 2. A cursor on a delimiter selects nothing.
    if (p <= length && IsDelimiter(FText[p])) --p;
    SetSelStart(FCurrentChar);
    SetSelLength(p - FSelStart + 1);
    EndUpdate();
}

Integer TStyBaseEdit::CountWords() const
{
    Integer words = 0;
    bool inWord = false;
    for (Integer i = 1; i <= GetLength(); ++i) {
        const bool d = IsDelimiter(FText[i]);
        // Counts the step from delimiter to word, so a run of delimiters separates only once: "a
        // b" has 2 words.
        if (!d && !inWord) ++words;
        inWord = !d;
    }
    return words;
}

void TStyBaseEdit::Insert(Integer At, const String& S)
{
    BeginUpdate();
    // The length comes first, since clearing it may pull the start back to the cursor and undo the
    // position set next.
    SetSelLength(0);
    SetSelStart(At);
    SetSelText(S);
    EndUpdate();
}

String TStyBaseEdit::Cut(Integer Start, Integer Count)
{
    BeginUpdate();
    SetSelStart(Start);
    SetSelLength(Count);
    // Read before the empty text below removes the selection.
    const String result = SelText();
    SetSelText(String());
    EndUpdate();
    return result;
}

void TStyBaseEdit::Replace(Integer Start, Integer Count, const String& S)
{
    BeginUpdate();
    // SetSelText leaves the selection collapsed at its cursor, so the old one is saved and put
    // back by number; it is not shifted when S is longer or shorter than Count.
    const Integer s = FSelStart, l = FSelLength;
    SetSelStart(Start);
    SetSelLength(Count);
    SetSelText(S);
    SetSelStart(s);
    SetSelLength(l);
    EndUpdate();
}
