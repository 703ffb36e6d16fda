#pragma once
// The native edits: the single-line edit and the memo, the toolkit's line edit and plain-text
// edit under the control classes.  Keys reach them through KeyDown and KeyPress first, which can
// discard (Key := 0, Key := #0) or replace them.
#include <optional>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/rtl/Lists.h"

// Undo and redo of the native edits, from the toolkit: the back end registers it.  Without one
// (or without a window) nothing can be undone.  A redo right after an undo gives back what the
// undo took, and an undo right after a redo what the redo took, the history as it was.
class TEditUndo {
public:
    virtual ~TEditUndo() = default;
    virtual bool CanUndo(TWindowHandle* edit) = 0;
    virtual void Undo(TWindowHandle* edit) = 0;
    virtual bool CanRedo(TWindowHandle* edit) = 0;
    virtual void Redo(TWindowHandle* edit) = 0;
    virtual void EmptyUndoBuffer(TWindowHandle* edit) = 0;
};
void RegisterEditUndo(TEditUndo* undo);

// The record of EM_SHOWBALLOONTIP (LParam): structure size, title, text and icon (0 none,
// 1 information, 2 warning, 3 error).  The edits here show no balloon tips: the message and
// EM_HIDEBALLOONTIP get the answer 0 and change nothing.  Nor do they show a cue banner, the grey
// hint of an empty edit that a themed edit draws itself: without visual styles EM_SETCUEBANNER
// and EM_GETCUEBANNER answer 0 and change nothing.
struct EDITBALLOONTIP {
    Cardinal cbStruct = 0;
    String pszTitle, pszText;
    Integer ttiIcon = 0;
};

class TCustomEdit : public TWinControl {
    DECLARE_CLASS(TCustomEdit, TWinControl)
public:
    explicit TCustomEdit(TComponent* AOwner);
    String Text() const { return GetText(); }
    String GetText() const override;
    void SetText(const String& value) override;
    // How often the text has changed: what was read of it holds while this stays the same.
    Cardinal TextChanges() const { return FTextChanges; }
    TNotifyEvent OnChange;
    // The toolkit reports a change of the text it made: typed keys (which the edit's key filter
    // let through), characters taken away, and the changes the edit let it make.  A change other
    // than typing (a paste by the keys or the menu, a middle click, a drop, an undo, a redo, a key
    // deleting a word) reaches the edit before it is made (PutText, Undo, Redo, TakesChange), which
    // judges the whole text it would give.
    void TextEdited();
    // Text the user puts in other than by typing (a paste, a middle click, a drop) in place of the
    // characters from `start` to `end` (0-based, `end` excluded): what the edit makes of it
    // (PastedText) goes in when the edit has no reason to refuse the whole text that gives
    // (RefusalHint) and its filter takes it (TextAccepted); a text refused leaves the text, the
    // selection and the undo history as they were, and the edit says why.  Answers whether it
    // went in.
    bool PutText(const String& text, Integer start, Integer end);
    // Text pasted from elsewhere than the clipboard (the desktop's selection) in place of the
    // selection, as WM_PASTE puts the clipboard's (PutText).
    void PasteText(const String& text);
    // A change of the text the native edit makes of its own accord, other than typing (a key
    // deleting a word or the rest of the line): whether the edit's filter takes the whole text it
    // would give (TextAccepted).
    bool TakesChange(const String& text) { return TextAccepted(text); }
    // What the edit takes of a text the user enters (types, pastes, drops, or an input method
    // commits) in place of the characters from `start` to `end` (its selection): each line break
    // (CR LF, CR, LF, U+2028, U+2029, U+0085) as the edit's own, so that it holds what it shows, a
    // single-line edit showing one as a blank, and a tab too, and a memo as CR LF; then no more
    // of it than MaxLength leaves room for (Fitted).
    String EnteredText(const String& text, Integer start, Integer end);
    String EnteredText(const String& text);
    // The start of a text that fits in place of the characters from `start` to `end` within
    // MaxLength (all of it without a limit), the characters counted as Windows-1252 writes them (a
    // letter written as a base letter and a combining mark that it has as one letter is one): none
    // where the text is at its limit already, or past it (as a text the program sets may be, which
    // the edit keeps whole), but for marks that make one letter with the one before; a CR LF, a
    // surrogate pair or a letter and its combining marks are not cut apart.  EM_REPLACESEL puts in
    // no more than this.  A letter takes a character or two (with its mark): no more of the text is
    // read than twice MaxLength characters and the one after them.
    String Fitted(const String& text, Integer start, Integer end);

    // The EM_* state, read and written through the messages.
    Integer MaxLength() const { return FOptions.MaxLength; }
    void SetMaxLength(Integer value);
    bool ReadOnly() const { return FOptions.ReadOnly; }
    void SetReadOnly(bool value);
    char16_t PasswordChar() const { return FOptions.PasswordChar; }
    void SetPasswordChar(char16_t value);
    bool Modified();
    void SetModified(bool value);
    // The selection; SelStart is the caret when nothing is selected.
    Integer SelStart();
    void SetSelStart(Integer value);
    Integer SelLength();
    void SetSelLength(Integer value);
    String SelText();
    void SetSelText(const String& value);
    // The text a key typed over the selection gives.
    String TypedText(char16_t key);
    void SelectAll();
    // WM_CLEAR: the selection goes (not into the clipboard); nothing in a read-only edit.
    void ClearSelection() { Perform(WM_CLEAR); }
    // The edit's last change taken back (EM_UNDO), whether there is one, and forgetting them all;
    // the change last taken back made again (EM_REDO).  An undo or a redo whose text the edit's
    // filter refuses is not made.
    void Undo() { Perform(EM_UNDO); }
    bool CanUndo() { return Perform(EM_CANUNDO) != 0; }
    void Redo() { Perform(EM_REDO); }
    bool CanRedo() { return Perform(EM_CANREDO) != 0; }
    void ClearUndo() { Perform(EM_EMPTYUNDOBUFFER); }
    // WM_CUT, WM_COPY, WM_PASTE: the selection as text to the clipboard (cut takes it away),
    // the clipboard's text in place of the selection when the edit's filter takes it; a
    // read-only edit only copies.
    void CutToClipboard() { Perform(WM_CUT); }
    void CopyToClipboard() { Perform(WM_COPY); }
    void PasteFromClipboard() { Perform(WM_PASTE); }
    // A single-line edit entered other than by a click selects its whole text.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }

    // The native edit's window procedure for the EM_* messages.  The keyboard's cut, copy and
    // paste (Ctrl+X, Ctrl+C, Ctrl+V, Shift+Delete, Ctrl+Insert, Shift+Insert) reach the edit as
    // WM_CUT, WM_COPY and WM_PASTE, its undo (Ctrl+Z, Alt+Backspace) as WM_UNDO and its redo
    // (Ctrl+Y, Ctrl+Shift+Z, Alt+Shift+Backspace) as EM_REDO (EditKeyCommand), so a control that
    // answers those answers the keys too.
    void DefaultHandler(TMessage& message) override;
    // The command of a key bound to cut, copy, paste, undo or redo (WM_CUT, WM_COPY, WM_PASTE,
    // WM_UNDO, EM_REDO), the keys above and the others the desktop binds (F18 pastes on an X11
    // desktop): sent as the message, which a read-only edit's undo and redo keys do not send.
    void EditKeyCommand(Cardinal command);

    // An edit whose control has csCustomPaint in its state draws its text itself: after the
    // native painting, PaintWindow draws on a canvas of the client area, and what it draws inside
    // CustomTextRect is shown in place of the native text there.  An edit showing its text cut
    // (TextCut) draws the cut text there.
    void PaintCustomText(TCanvas& canvas);
    bool PaintsOwnText() { return FControlState.Contains(csCustomPaint) || TextCut(); }
    // An edit of a number never shows part of it as a number: while it does not have the focus, a
    // text wider than the place it stands in (ShownTextRect) shows its start with "…" at the
    // cut (CutText), and its whole text is its hint under the mouse.
    bool MarksCutText() const { return FMarksCutText; }
    void SetMarksCutText(bool value);
    // The text the edit shows while it does not have the focus, cut so where it does not fit;
    // whether it shows it cut.
    String DrawnText();
    bool TextCut();
    String HoverHint() override;
    // The text area inside the edit's frame, less the margins the edit rectangle (or else the
    // text margins) leaves.
    TRect CustomTextRect();
    // Width of the frame the native edit draws inside its client area (0 without border).
    Integer EditFrameWidth() const { return FOptions.Border ? 2 : 0; }
    // The native edit's text stands this far inside its text area on either side.
    static constexpr Integer NativeTextMargin = 2;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitializeWindow() override;
    virtual void Change();
    // The edit's filter of a change the user makes other than by typing: whether it takes `text`
    // as its whole text.  An edit of numbers takes a number, or a text that typing on could make
    // one; the plain edit takes every text.
    virtual bool TextAccepted(const String& text);
    // Why the edit refuses a text put in other than by typing (a paste, a drop), which it then
    // shows in a hint (ShowRefusal); empty when it has no reason (the plain edit).  An edit of
    // numbers takes a number there, where an undo may give back a text typing led to.
    virtual String RefusalHint(const String& text);
    // What the edit makes of a text put into it from elsewhere (pasted, dropped): an edit of
    // numbers leaves out the white space around a number; the plain edit takes it as it is.
    virtual String PastedText(const String& text);
    void WMGetDlgCode(TMessage& message);
    void CMEnter(TMessage& message);
    // Hands the options to the window, when there is one.
    void ApplyOptions();
    // The text the edit shows while it does not have the focus, and where it stands: the native
    // edit's text, inside the text area less the margins it leaves beside its text.
    virtual String ShownText() { return Text(); }
    virtual TRect ShownTextRect();
    TEditOptions FOptions;

private:
    void EditMessage(TMessage& message);
    void ClipboardMessage(TMessage& message);
    // An undo (or a redo) made when the filter takes the text it gives (answers whether).
    bool HistoryStep(bool redo);
    // The text as the edit shows it cut (DrawnText), empty while it shows it whole.
    String CutShownText();
    Cardinal FTextChanges = 0;
    // Without a window the control keeps the selection and modified flag itself.
    Integer FSelStart = 0, FSelEnd = 0;
    bool FModified = false;
    bool FTrying = false;   // an undo or a redo is made to be judged, and may be taken back
    bool FAutoSelect = true;
    bool FMarksCutText = false;
    TRect FEditRect;   // set by EM_SETRECT; empty: the client area
};

class TEdit : public TCustomEdit {
    DECLARE_CLASS(TEdit, TCustomEdit)
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// ---------------------------------------------------------------- TMemo
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomMemo;

// The memo's Lines: the lines of its text, a line break being CR LF (a carriage return or a line
// feed alone is a character of its line).  An empty last line (after a final line break) is not
// counted, so that lines added one by one each end with a line break.  The text is split into its
// lines once for each change of it, so that reading every line costs the text's length; lines
// changed between BeginUpdate and EndUpdate reach the memo at EndUpdate, so that adding lines one
// by one costs their length.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* memo) : FMemo(memo) {}
    Integer Count() const override;
    String Get(Integer index) const override;
    void Put(Integer index, const String& s) override;
    void Insert(Integer index, const String& s) override;
    void Delete(Integer index) override;
    void Clear() override;
    void SetText(const String& text) override;   // its line breaks, lone ones too, as CR LF

protected:
    void SetUpdateState(bool updating) override;

private:
    // The memo's text and where each of its lines starts; a text ending with a line break has an
    // empty last line.
    struct TSplit {
        String Text;
        std::vector<Integer> Starts;
    };
    TSplit& Split() const;
    // The split text, changed, given to the memo: at once, or at the end of the update.
    void Changed();
    TCustomMemo* FMemo;
    mutable std::optional<TSplit> FSplit;
    mutable Cardinal FSplitAt = 0;   // the memo's TextChanges when its text was split
    bool FPending = false;           // a change made while updating, not given to the memo yet
};

// The native multi-line edit: the edit's EM_* messages with positions counting a line break as
// two characters, word wrap and scroll bars.
class TCustomMemo : public TCustomEdit {
    DECLARE_CLASS(TCustomMemo, TCustomEdit)
public:
    explicit TCustomMemo(TComponent* AOwner);
    TStrings& Lines() { return FLines; }
    bool WordWrap() const { return FOptions.WordWrap; }
    void SetWordWrap(bool value);
    TScrollStyle ScrollBars() const { return static_cast<TScrollStyle>(FOptions.ScrollBars); }
    void SetScrollBars(TScrollStyle value);
    // Without WantReturns, Enter is the form's (its default button) and never starts a new line.
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value) { FWantReturns = value; }
    // The line messages (EM_GETLINECOUNT, EM_LINEINDEX, EM_LINEFROMCHAR, EM_LINELENGTH), then
    // the edit's.
    void DefaultHandler(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyPress(char16_t& Key) override;
    void WMGetDlgCode(TMessage& message);

private:
    TMemoStrings FLines{this};
    bool FWantReturns = true;
};

class TMemo : public TCustomMemo {
    DECLARE_CLASS(TMemo, TCustomMemo)
public:
    explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};
