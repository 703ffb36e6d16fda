// The keys the desktop binds to cutting, copying, pasting, undoing and redoing, as the toolkit
// tells them to a native edit: each is the edit's command (its message, or its paste through its
// filter), never a change of the text past it; the toolkit's own bindings, and an X11 desktop's,
// where Ctrl+Shift+Insert pastes the desktop's selection, F18 pastes, F20 cuts and F14 undoes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include "platform/backend/qt/QtWindowSystem.h"
#include "platform/graphics/Clipbrd.h"
#include "platform/stdctrls/Spin.h"
#include "platform/testing/Driver.h"

using namespace qtbackend;

namespace {

// The keys an X11 desktop binds to the edits' commands, as the toolkit gives them under xcb.
QList<QKeySequence> X11Bindings(QKeySequence::StandardKey key)
{
    switch (key) {
    case QKeySequence::Cut: return {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete), QKeySequence(Qt::Key_F20)};
    case QKeySequence::Copy: return {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::Key_F16)};
    case QKeySequence::Paste:
        return {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert),
                QKeySequence(Qt::SHIFT | Qt::Key_Insert), QKeySequence(Qt::Key_F18)};
    case QKeySequence::Undo: return {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::Key_F14)};
    case QKeySequence::Redo: return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    default: return QKeySequence::keyBindings(key);
    }
}

// The desktop's bindings for a while: an X11 desktop's, or (none given) the toolkit's own.
struct TDesktopKeys {
    explicit TDesktopKeys(bool x11) { SetKeyBindings(x11 ? X11Bindings : nullptr); }
    ~TDesktopKeys() { SetKeyBindings(nullptr); }
};

// A window procedure in front of the edit's, noting its clipboard, undo and redo messages.
struct TCommandHook : TObject {
    TWndMethod Inherited;
    std::vector<Cardinal> Seen;
    void Proc(TMessage& m)
    {
        if ((m.Msg >= WM_CUT && m.Msg <= WM_UNDO) || m.Msg == EM_REDO) Seen.push_back(m.Msg);
        Inherited(m);
    }
};

// A 120 x 21 spin edit without limits, whose filter takes whole numbers, a lone sign or nothing,
// and a memo, which takes every text.
struct EditKeysForm : ::testing::Test {
    TForm* Form = nullptr;
    TSpinEdit* Spin = nullptr;
    TMemo* Memo = nullptr;
    void SetUp() override
    {
        TestInitialize();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Spin = new TSpinEdit(Form);
        Spin->SetBounds(10, 10, 120, 21);
        Spin->SetParent(Form);
        Memo = new TMemo(Form);
        Memo->SetBounds(10, 50, 200, 100);
        Memo->SetParent(Form);
        Form->Show();
        TestProcess();
        Spin->SetFocus();
        TestProcess();
    }
    void TearDown() override
    {
        TestSetDesktopSelection(std::nullopt);
        delete Form;
        TestProcess();
    }
    // The key pressed and let go, as the toolkit gives it to the edit.
    static void Press(TWinControl* edit, const QKeySequence& key)
    {
        QWidget* widget = edit->WindowHandle()->W;
        QKeyEvent press(QEvent::KeyPress, key[0].key(), key[0].keyboardModifiers());
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key[0].key(), key[0].keyboardModifiers());
        QApplication::sendEvent(widget, &release);
        TestProcess();
    }
    // "25" with "5" typed after the program's "2", all of it selected.
    void TypedTwentyFive()
    {
        Spin->SetText("2");
        Spin->SetSelStart(1);
        TestTypeText(Spin, "5");
        Spin->SelectAll();
    }
};

// Every key bound to a paste puts the clipboard's text in through the edit's filter: a number with
// a line break and blanks around goes in without them, letters are refused and leave the text, the
// selection and the undo history as they were.
TEST_F(EditKeysForm, EveryKeyBoundToAPastePutsTheTextInThroughTheEditsFilter)
{
    for (const bool x11 : {false, true}) {
        const TDesktopKeys desktop(x11);
        for (const QKeySequence& key : x11 ? X11Bindings(QKeySequence::Paste) : QKeySequence::keyBindings(QKeySequence::Paste)) {
            const std::string what = (x11 ? "X11 " : "toolkit's ") + key.toString().toStdString();
            TypedTwentyFive();
            Clipboard().SetAsText(" 3\n");
            Press(Spin, key);
            EXPECT_EQ(Spin->Text(), "3") << what;

            TypedTwentyFive();
            Clipboard().SetAsText("12ab");
            Press(Spin, key);
            EXPECT_EQ(Spin->Text(), "25") << what;
            EXPECT_EQ(Spin->SelText(), "25") << what;
            TestPressKey(Spin, 'Z', {ssCtrl});
            EXPECT_EQ(Spin->Text(), "2") << what << ": the typing undone";
        }
    }
}

// On an X11 desktop Ctrl+Shift+Insert pastes the desktop's selection through the filter, into the
// memo too; where the desktop keeps none, the clipboard.
TEST_F(EditKeysForm, CtrlShiftInsertPastesTheDesktopsSelectionThroughTheFilter)
{
    const TDesktopKeys desktop(true);
    const QKeySequence key(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert);
    struct Case {
        std::optional<String> selected;
        const char* clipboard;
        const char* after;
    } cases[] = {
        {"7", "12ab", "7"},
        {"ab", "7", "25"},
        {std::nullopt, "4", "4"},
    };
    for (const Case& c : cases) {
        TypedTwentyFive();
        TestSetDesktopSelection(c.selected);
        Clipboard().SetAsText(c.clipboard);
        Press(Spin, key);
        EXPECT_EQ(Spin->Text(), c.after) << c.clipboard;
    }
    Memo->SetText("dam");
    Memo->SetSelStart(3);
    TestSetDesktopSelection(" crest");
    Press(Memo, key);
    EXPECT_EQ(Memo->Text(), "dam crest");
}

// The desktop's other keys for cutting, copying, pasting, undoing and redoing send the edit's
// messages, which the edit answers as for its own keys: a read-only edit's undo and redo keys
// send none.  The memo's keys are its messages too.
TEST_F(EditKeysForm, TheDesktopsCutCopyPasteUndoAndRedoKeysAreTheEditsMessages)
{
    const TDesktopKeys desktop(true);
    for (TCustomEdit* e : {static_cast<TCustomEdit*>(Spin), static_cast<TCustomEdit*>(Memo)}) {
        TCommandHook hook;
        hook.Inherited = e->WindowProc;
        e->WindowProc = TWndMethod(&hook, &TCommandHook::Proc);
        e->SetFocus();
        e->SetText("1");
        e->SetSelStart(1);
        TestTypeText(e, "25");
        struct Step {
            Integer SelStart, SelLength;
            QKeySequence Key;
            Cardinal Msg;
            const char *Text, *Clip;
        };
        const Step steps[] = {
            {1, 1, QKeySequence(Qt::Key_F16), WM_COPY, "125", "2"},
            {2, 1, QKeySequence(Qt::Key_F20), WM_CUT, "12", "5"},
            {0, 0, QKeySequence(Qt::Key_F18), WM_PASTE, "512", "5"},
            {0, 0, QKeySequence(Qt::Key_F14), WM_UNDO, "12", "5"},
            {0, 0, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), EM_REDO, "512", "5"},
        };
        for (const Step& step : steps) {
            e->SetSelStart(step.SelStart);
            e->SetSelLength(step.SelLength);
            hook.Seen.clear();
            Press(e, step.Key);
            const std::string what = e->ClassName().ToUtf8() + " " + step.Key.toString().toStdString();
            EXPECT_EQ(hook.Seen, std::vector<Cardinal>{step.Msg}) << what;
            EXPECT_EQ(e->Text(), step.Text) << what;
            EXPECT_EQ(Clipboard().AsText(), step.Clip) << what;
        }
        e->SetReadOnly(true);
        for (const QKeySequence& key : {QKeySequence(Qt::Key_F14), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
            hook.Seen.clear();
            Press(e, key);
            EXPECT_EQ(hook.Seen, std::vector<Cardinal>{}) << e->ClassName() << " read-only " << key.toString().toStdString();
            EXPECT_EQ(e->Text(), "512");
        }
        e->SetReadOnly(false);
        e->WindowProc = hook.Inherited;
    }
}

}  // namespace
