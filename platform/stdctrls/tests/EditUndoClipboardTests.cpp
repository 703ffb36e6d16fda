// Undo and the clipboard in the native edit and memo, on the real back end.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/Edits.h"
#include "platform/stdctrls/tests/EditsForm.h"
#include "platform/testing/Driver.h"

namespace {

// Drives a line edit and a memo through typing, undo and the clipboard, and checks text, selection
// and clipboard after each action. The first two tests call the edit's own methods; the last two
// put a hook in the control's WindowProc and start the same actions by key or popup menu, so that
// they can see which message the edit received. Each test works on one running text, so a step
// depends on what the steps before it left in the control and in the clipboard. The casts to
// TCustomEdit* give both list elements one type, which the loop needs to deduce its list.
TEST_F(EditsForm, TypingCanBeUndoneUntilTheHistoryIsCleared)
{
    for (TCustomEdit* e : {static_cast<TCustomEdit*>(Edit), static_cast<TCustomEdit*>(Memo)}) {
        e->SetFocus();
        EXPECT_FALSE(e->CanUndo()) << e->ClassName();
        TestTypeText(e, "dam");
        EXPECT_EQ(e->Text(), "dam");
        ASSERT_TRUE(e->CanUndo()) << e->ClassName();
        // One call takes back the whole typed word, not just its last letter.
        e->Undo();
        EXPECT_EQ(e->Text(), "") << e->ClassName();

        TestTypeText(e, "crest");
        e->SetSelStart(1);
        e->SetSelLength(2);
        e->ClearUndo();
        EXPECT_FALSE(e->CanUndo()) << e->ClassName();
        EXPECT_EQ(e->Text(), "crest");
        EXPECT_EQ(e->SelText(), "re") << e->ClassName();   // the selection stays
        e->Undo();                                           // nothing to take back
        EXPECT_EQ(e->Text(), "crest");
        // The message takes the same path with an empty history: it answers 0.
        EXPECT_EQ(e->Perform(WM_UNDO), 0);
    }
}

TEST_F(EditsForm, CutCopyPasteAndClearGoThroughTheClipboard)
{
    for (TCustomEdit* e : {static_cast<TCustomEdit*>(Edit), static_cast<TCustomEdit*>(Memo)}) {
        e->SetText("upstream face");
        e->SetSelStart(0);
        e->SetSelLength(8);
        e->CopyToClipboard();
        EXPECT_EQ(Clipboard().AsText(), "upstream") << e->ClassName();
        EXPECT_EQ(e->Text(), "upstream face");
        // Offsets count from 0, so "upstream" is 0 to 7, the space is 8 and "face" starts at 9.
        // Cutting four characters there leaves the space at the end, which the later texts keep.
        e->SetSelStart(9);
        e->SetSelLength(4);
        e->CutToClipboard();
        EXPECT_EQ(Clipboard().AsText(), "face");
        EXPECT_EQ(e->Text(), "upstream ");
        e->SetSelStart(0);
        e->SetSelLength(0);
        e->PasteFromClipboard();
        EXPECT_EQ(e->Text(), "faceupstream ") << e->ClassName();
        e->SetSelStart(0);
        e->SetSelLength(4);
        e->ClearSelection();   // gone, and not into the clipboard
        EXPECT_EQ(e->Text(), "upstream ");
        EXPECT_EQ(Clipboard().AsText(), "face");
        EXPECT_TRUE(e->CanUndo()) << e->ClassName();   // the clipboard's changes are undone as typing is

        // a read-only edit lets its text be copied, nothing more
        e->SetReadOnly(true);
        e->SetSelStart(0);
        e->SetSelLength(2);
        e->CutToClipboard();
        EXPECT_EQ(e->Text(), "upstream ");
        EXPECT_EQ(Clipboard().AsText(), "face");
        e->CopyToClipboard();
        EXPECT_EQ(Clipboard().AsText(), "up");
        e->PasteFromClipboard();
        e->ClearSelection();
        EXPECT_EQ(e->Text(), "upstream ");
        // The first element names its pair type because the list's type is deduced from it; the
        // braced ones after it are converted to that type.
        for (const auto& [key, shift] : {std::pair<Word, TShiftState>{'Z', {ssCtrl}}, {VK_BACK, {ssAlt}}, {'Y', {ssCtrl}}}) {
            TestPressKey(e, key, shift);   // nor does it undo or redo by the keys
            EXPECT_EQ(e->Text(), "upstream ") << e->ClassName() << " " << key;
        }
        e->SetReadOnly(false);
    }
}

// A window procedure in front of the edit's: it notes the clipboard messages and, when asked,
// keeps WM_PASTE from the edit.
struct TClipboardHook : TObject {
    // The procedure the control had before. It must be set before the hook is installed, since
    // Proc passes messages on through it.
    TWndMethod Inherited;
    std::vector<Cardinal> Seen;
    bool RefusePaste = false;
    void Proc(TMessage& m)
    {
        // The four clipboard messages have consecutive numbers, cut, copy, paste, clear, so one
        // range covers them. A paste is noted before it may be refused, so Seen lists it either
        // way.
        if (m.Msg >= WM_CUT && m.Msg <= WM_CLEAR) Seen.push_back(m.Msg);
        if (!(RefusePaste && m.Msg == WM_PASTE)) Inherited(m);
    }
};

TEST_F(EditsForm, TheKeyboardsCutCopyAndPasteAreTheEditsMessages)
{
    for (TCustomEdit* e : {static_cast<TCustomEdit*>(Edit), static_cast<TCustomEdit*>(Memo)}) {
        TClipboardHook hook;
        hook.Inherited = e->WindowProc;
        e->WindowProc = TWndMethod(&hook, &TClipboardHook::Proc);
        e->SetFocus();
        e->SetText("upstream face");
        struct Step { Integer SelStart, SelLength; Word Key; TShiftState Shift; Cardinal Msg; const char *Text, *Clip; };
        // Each row starts from the text the row above left. In the fifth, 4 to 12 of "faceupstream
        // " is "upstream", which the pasted "face" replaces, giving "faceface "; the sixth cuts
        // "face " with its space.
        const Step steps[] = {
            {0, 8, 'C', {ssCtrl}, WM_COPY, "upstream face", "upstream"},
            {9, 4, 'X', {ssCtrl}, WM_CUT, "upstream ", "face"},
            {0, 0, 'V', {ssCtrl}, WM_PASTE, "faceupstream ", "face"},
            {0, 4, VK_INSERT, {ssCtrl}, WM_COPY, "faceupstream ", "face"},
            {4, 8, VK_INSERT, {ssShift}, WM_PASTE, "faceface ", "face"},
            {4, 5, VK_DELETE, {ssShift}, WM_CUT, "face", "face "},
        };
        for (const Step& step : steps) {
            e->SetSelStart(step.SelStart);
            e->SetSelLength(step.SelLength);
            hook.Seen.clear();
            TestPressKey(e, step.Key, step.Shift);
            // Comparing the whole list also fails when a key sends its message twice or sends a
            // second one.
            EXPECT_EQ(hook.Seen, std::vector<Cardinal>{step.Msg}) << e->ClassName() << " " << step.Key;
            EXPECT_EQ(e->Text(), step.Text) << e->ClassName() << " " << step.Key;
            EXPECT_EQ(Clipboard().AsText(), step.Clip) << e->ClassName() << " " << step.Key;
        }
        // a control that answers WM_PASTE decides what the keys paste
        hook.RefusePaste = true;
        for (const auto& [key, shift] : {std::pair<Word, TShiftState>{'V', {ssCtrl}}, {VK_INSERT, {ssShift}}}) {
            TestPressKey(e, key, shift);
            EXPECT_EQ(e->Text(), "face") << e->ClassName() << " " << key;
        }
        // The hook lives for one turn of the loop while the control lives until TearDown, so the
        // old procedure goes back before the hook is gone.
        e->WindowProc = hook.Inherited;
    }
}

// The toolkit's own menu of a line edit cuts, pastes and deletes by the edit's messages.
TEST_F(EditsForm, TheEditMenusCutPasteAndDeleteAreTheEditsMessages)
{
    TClipboardHook hook;
    hook.Inherited = Edit->WindowProc;
    Edit->WindowProc = TWndMethod(&hook, &TClipboardHook::Proc);
    Edit->SetFocus();
    Edit->SetText("upstream face");
    struct Step {
        Integer SelStart, SelLength;
        const char* Item;
        Cardinal Msg;
        const char* Text;
    };
    const Step steps[] = {
        {9, 4, "Cut", WM_CUT, "upstream "},
        {0, 0, "Paste", WM_PASTE, "faceupstream "},
        {0, 4, "Delete", WM_CLEAR, "upstream "},
    };
    for (const Step& step : steps) {
        Edit->SetSelStart(step.SelStart);
        Edit->SetSelLength(step.SelLength);
        hook.Seen.clear();
        // The answer is queued before the click, because the click is what opens the menu. The
        // texts expected below also need the right click to leave the selection as it was set.
        TestAnswerNextPopup(step.Item);
        TestClick(Edit, 20, 10, mbRight);
        EXPECT_EQ(hook.Seen, std::vector<Cardinal>{step.Msg}) << step.Item;
        EXPECT_EQ(Edit->Text(), step.Text) << step.Item;
    }
    // An answer left over would mean that a click opened no menu.
    EXPECT_EQ(TestDropUnusedAnswers(), TUnusedAnswers{});
    Edit->WindowProc = hook.Inherited;
}

}  // namespace
