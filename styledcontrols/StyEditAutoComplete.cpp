// Auto-completion: the completed text, the candidate list under the editor and the editor's
// window procedure while the list is shown, and the learning of new strings.
#include "styledcontrols/StyEditAutoComplete.h"

#include <algorithm>

#include "platform/stdctrls/ComboBox.h"
#include "styledcontrols/StyBaseEdit.h"

// ---------------------------------------------------------------- TStyAutoCompleteList

IMPLEMENT_CLASS(TStyAutoCompleteList, TCustomListBox, nullptr)

TStyAutoCompleteList::TStyAutoCompleteList(TStyEditAutoComplete* AOwner) : TCustomListBox(AOwner), FCompletion(AOwner)
{
    FVisible = false;
    FTabStop = false;
    SetBorderStyle(bsNone);
}

void TStyAutoCompleteList::CreateParams(TCreateParams& Params)
{
    TCustomListBox::CreateParams(Params);
    // Replaces the style that the base class set up: a popup instead of a child window, so the
    // list can reach beyond the form. The frame comes from WS_BORDER here, hence bsNone in the
    // constructor.
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    Params.Kind = TWindowKind::wkPopupList;
}

void TStyAutoCompleteList::WndProc(TMessage& Message)
{
    // Restoring comes before the base class handles the message. Once the list is closed a second
    // restore does nothing, because FEdit is then null.
    if (Message.Msg == WM_CANCELMODE) FCompletion->RestoreTypedText();
    if (PressOutsideWindow(*this, Message)) {
        DefaultHandler(Message);   // on to where it was made
        FCompletion->RestoreTypedText();
        return;
    }
    if (Message.Msg == WM_MOUSEWHEEL && FCompletion->FEdit) {
        // The editor's window procedure is ControlWndProc while the list is open, so a wheel turn
        // over the list moves the chosen row there.
        FCompletion->FEdit->Perform(Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    TCustomListBox::WndProc(Message);
}

void TStyAutoCompleteList::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // Calls past TCustomListBox on purpose of order: the press does not go through the list box's
    // own handling, and the row is chosen on release, in PopupMouseUp.
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

// ---------------------------------------------------------------- TStyEditAutoComplete

const TEnumTypeInfo& TypeInfoOf(TStyAutoCompleteMode)
{
    static const TEnumTypeInfo info("TStyAutoCompleteMode", {"amText", "amPopup"});
    return info;
}

const TEnumTypeInfo& TypeInfoOf(TStyAutoCompleteAddOn)
{
    static const TEnumTypeInfo info("TStyAutoCompleteAddOn", {"aaControlExit", "aaControlReturn"});
    return info;
}

TClass TStyEditAutoComplete::StaticClass()
{
    static const TMetaClass meta("TStyEditAutoComplete", TStyCustomComponent::StaticClass(),
                                 NewComponent<TStyEditAutoComplete>, [](TMetaClass& m) {
        m.OnMessage(WM_CANCELMODE, &TStyEditAutoComplete::CancelModeMessage);
        m.OnMessage(CM_CANCELMODE, &TStyEditAutoComplete::CancelModeMessage);
        m.OnMessage(WM_KILLFOCUS, &TStyEditAutoComplete::CancelModeMessage);
        TPublished<TStyEditAutoComplete>(&m)
            .Property("CaseSensitive", &TStyEditAutoComplete::CaseSensitive, &TStyEditAutoComplete::SetCaseSensitive)
            .Default(true)
            .Property("Enabled", &TStyEditAutoComplete::Enabled, &TStyEditAutoComplete::SetEnabled)
            .Default(true)
            .Property("StringList", &TStyEditAutoComplete::StringList, &TStyEditAutoComplete::SetStringList)
            .Property("StringListIndex", &TStyEditAutoComplete::StringListIndex,
                      &TStyEditAutoComplete::SetStringListIndex)
            .Property("Mode", &TStyEditAutoComplete::Mode, &TStyEditAutoComplete::SetMode)
            .Default(TStyAutoCompleteModes{})
            .Property("AddUnknownOn", &TStyEditAutoComplete::AddUnknownOn, &TStyEditAutoComplete::SetAddUnknownOn)
            .Default(TStyAutoCompleteAddOns{})
            .Property("IsExact", &TStyEditAutoComplete::IsExact, &TStyEditAutoComplete::SetIsExact)
            .Default(false)
            .Property("OnAdd", &TStyEditAutoComplete::OnAdd)
            .Property("OnSelect", &TStyEditAutoComplete::OnSelect);
    });
    return &meta;
}

TStyEditAutoComplete::TStyEditAutoComplete(TComponent* AOwner) : TStyCustomComponent(AOwner) {}

TStyEditAutoComplete::~TStyEditAutoComplete()
{
    // Gives a still attached editor its own window procedure back; otherwise it would go on
    // calling a method of this destroyed object.
    CancelPopup();
    SetStringList(nullptr);
}

// The string list is watched so that freeing it never leaves the component pointing at it.
void TStyEditAutoComplete::SetStringList(TStyStringList* Value)
{
    if (Value == FStringList) return;
    if (FStringList) FStringList->RemoveFreeNotification(this);
    FStringList = Value;
    if (FStringList) FStringList->FreeNotification(this);
}

void TStyEditAutoComplete::SetStringListIndex(Integer Value)
{
    if (!FStringList) return;
    // An index past the end becomes the last one, which is -1 for an empty list. Negative values
    // are stored as given, and Strings answers null for them.
    FStrListIndex = Value >= FStringList->Count() ? FStringList->Count() - 1 : Value;
}

TStringList* TStyEditAutoComplete::Strings() const
{
    // The range is checked at each use, because the list can be replaced or shrink after the index
    // was set.
    if (!FStringList || FStrListIndex < 0 || FStrListIndex >= FStringList->Count()) return nullptr;
    return &FStringList->GetArrayItem(FStrListIndex)->Items();
}

bool TStyEditAutoComplete::StartsWith(const String& S, const String& Start) const
{
    // A Start of no characters matches every string; CompleteText therefore tests for empty text
    // before it searches.
    return Fold(Copy(S, 1, Start.Length())) == Fold(Start);
}

// Nothing typed completes to nothing: an emptied editor stays empty.
String TStyEditAutoComplete::CompleteText(TStyBaseEdit* anEditControl, const String& aText)
{
    String result = aText;
    // Remembered as typed, both to pick the candidates and for RestoreTypedText to put back.
    FBuffered = aText;
    TStringList* strings = Strings();
    if (FMode.Contains(amText) && strings && !aText.IsEmpty())
        for (Integer i = 0; i < strings->Count(); ++i) {
            const String& s = (*strings)[i];
            // The first match in the list's own order wins. With FIsExact the whole string must
            // match, not just its beginning.
            if (FIsExact ? Fold(s) == Fold(aText) : StartsWith(s, aText)) {
                result = s;
                break;
            }
        }
    if (FMode.Contains(amPopup)) {
        if (FBuffered.IsEmpty()) {
            CancelPopup();
        } else if (FSource.Contains(asStringList) && strings) {
            // the sorted run of strings that start with the typed text
            TStringList candidates;
            // Sorting and cutting happen on a copy, so the order of the user's list is kept.
            candidates.Assign(*strings);
            // Sorting brings strings with the same beginning together. For "ca" and the strings
            // dog, cat, car, ant the sorted list loses ant at the front, counts a run of 2 and
            // drops dog, which leaves car and cat.
            candidates.Sort();
            while (candidates.Count() > 0 && !StartsWith(candidates[0], FBuffered)) candidates.Delete(0);
            Integer run = 0;
            while (run < candidates.Count() && StartsWith(candidates[run], FBuffered)) ++run;
            while (candidates.Count() > run) candidates.Delete(run);
            CreatePopup(anEditControl, candidates);
        }
    }
    return result;
}

// (the editor passes its own text: a copy survives the replacement)
void TStyEditAutoComplete::AutoCompleteText(TStyBaseEdit* anEditControl, const String& aText)
{
    if (!FEnabled) return;
    const String typed = aText;
    const String r = CompleteText(anEditControl, typed);
    if (Fold(r) == Fold(typed)) return;
    anEditControl->BeginUpdate();
    anEditControl->SetText(r);
    // The caret goes behind the typed part and the completed rest is selected, so that further
    // typing replaces it. "ca" completed to "cat" puts the caret and the selection start at 3,
    // with a length of 1.
    anEditControl->SetCurrentChar(typed.Length() + 1);
    anEditControl->SetSelStart(typed.Length() + 1);
    anEditControl->SetSelLength(r.Length() - typed.Length());
    anEditControl->EndUpdate();
}

// An empty text is never learnt.
void TStyEditAutoComplete::Add(TStyBaseEdit* anEditControl, const String& aText)
{
    if (!FEnabled || aText.IsEmpty()) return;
    TStringList* strings = Strings();
    if (strings)
        for (Integer i = 0; i < strings->Count(); ++i)
            if (Fold((*strings)[i]) == Fold(aText)) return;
    String text = aText;
    bool add = true;
    TStyAutoCompleteSource addTo = asStringList;
    // The event is raised even when no string list is set. Text, consent and target are read again
    // afterwards: the string is added here only if add still holds and the target is still
    // asStringList.
    OnAdd(this, anEditControl, text, add, addTo);
    if (add && addTo == asStringList && strings) strings->Add(text);
}

void TStyEditAutoComplete::CreatePopup(TStyBaseEdit* anEditControl, const TStrings& Strings)
{
    if (Strings.Count() == 0) return;
    // A single candidate equal to the editor's text has nothing left to offer.
    if (Strings.Count() == 1 && Fold(Strings[0]) == Fold(anEditControl->Text())) {
        CancelPopup();
        return;
    }
    // One editor is served at a time; the former one must get its window procedure back before the
    // next is attached.
    if (FEdit != anEditControl) CancelPopup();
    if (!FPopupWindow) {
        FPopupWindow = new TStyAutoCompleteList(this);
        FPopupWindow->OnMouseUp = TMouseEvent(this, &TStyEditAutoComplete::PopupMouseUp);
    }
    // The procedure is saved and replaced only on first attachment. Doing it again for an open
    // list would save ControlWndProc as the editor's own procedure, and it would then call itself
    // without end.
    if (!FEdit) {
        FEdit = anEditControl;
        FEdit->FreeNotification(this);
        FControlOldWndProc = FEdit->WindowProc;
        FEdit->WindowProc = TWndMethod(this, &TStyEditAutoComplete::ControlWndProc);
    }
    FPopupWindow->Items().Assign(Strings);
    // No row is chosen at first, so Return or Space keeps the typed text until the user moves to a
    // row.
    FPopupWindow->SetItemIndex(-1);
    const Integer rows = std::min(Strings.Count(), FDropDownRows);
    const Integer height = FPopupWindow->Canvas().TextHeight(Strings[0]) * rows + 5;
    // Client coordinates begin inside the border, so the border width is taken off to reach the
    // editor's outer left and bottom edges. With a border of 2 and a height of 21 the point is
    // (-2, 19).
    const TPoint at = FEdit->ClientToScreen(TPoint{-FEdit->BorderWidthNC(), FEdit->Height() - FEdit->BorderWidthNC()});
    FPopupWindow->SetBounds(at.X, at.Y, FEdit->Width(), height);
    FPopupWindow->SetTopIndex(0);
    if (!FPopupWindow->Visible()) {
        // SWP_NOACTIVATE leaves the focus in the editor; losing it would send WM_KILLFOCUS, which
        // closes the list. SWP_NOSIZE keeps the size set by SetBounds.
        SetWindowPos(FPopupWindow, HWND_TOPMOST, at.X, at.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        FPopupWindow->SetVisible(true);
    }
    FPopupWindow->Invalidate();
}

// The list is hidden, not freed: a click on it closes it from inside its own mouse handling.
void TStyEditAutoComplete::CancelPopup()
{
    // FEdit is set only while an editor is attached, so closing twice does no harm.
    if (!FEdit) return;
    FEdit->WindowProc = FControlOldWndProc;
    FEdit->RemoveFreeNotification(this);
    FEdit = nullptr;
    ShowWindow(FPopupWindow, 0);
    FPopupWindow->SetVisible(false);
}

void TStyEditAutoComplete::CancelModeMessage(TMessage& Message)
{
    DefaultHandler(Message);
    CancelPopup();
}

void TStyEditAutoComplete::SelectAllAtEnd()
{
    FEdit->BeginUpdate();
    FEdit->SetCurrentChar(FEdit->GetLength() + 1);
    FEdit->SelectAll();
    FEdit->EndUpdate();
}

void TStyEditAutoComplete::RestoreTypedText()
{
    if (!FEdit) return;
    // The text goes back before CancelPopup, which clears FEdit.
    FEdit->SetText(FBuffered);
    SelectAllAtEnd();
    CancelPopup();
}

void TStyEditAutoComplete::TakeItem()
{
    const Integer index = FPopupWindow->ItemIndex();
    if (index < 0) return;
    FEdit->SetText(FPopupWindow->Items()[index]);
    SelectAllAtEnd();
}

void TStyEditAutoComplete::Step(Integer Delta)
{
    const Integer index = FPopupWindow->ItemIndex() + Delta;
    // A step past either end keeps the chosen row. From -1 a step down chooses row 0; with three
    // rows a step from 2 to 3 is refused, and TakeItem puts row 2 into the editor again.
    if (index >= 0 && index < FPopupWindow->Count()) FPopupWindow->SetItemIndex(index);
    TakeItem();
}

// The editor's own procedure answers first; then the list reacts to what the editor got.
void TStyEditAutoComplete::ControlWndProc(TMessage& Message)
{
    // A local copy, because handling the message may close the list and open it again, which
    // writes FControlOldWndProc during the call.
    const TWndMethod own = FControlOldWndProc;
    own(Message);
    if (!FEdit) return;   // the list closed while the editor handled the message
    switch (Message.Msg) {
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
    case CM_CANCELMODE: RestoreTypedText(); break;
    case WM_CHAR:
        if (Message.WParam == VK_ESCAPE) {
            RestoreTypedText();
        } else if (Message.WParam == VK_RETURN || Message.WParam == VK_SPACE) {
            // With a chosen row its text is taken; without one the editor keeps what it has. In
            // both cases OnSelect is raised while the list is still attached, and closing comes
            // last.
            if (FPopupWindow->ItemIndex() >= 0) TakeItem();
            else SelectAllAtEnd();
            TStyBaseEdit* edit = FEdit;
            OnSelect(this, edit, edit->Text());
            CancelPopup();
        }
        break;
    // The arrows act on release, so a key held down moves one row only.
    case WM_KEYUP:
        if (Message.WParam == VK_UP) Step(-1);
        else if (Message.WParam == VK_DOWN) Step(1);
        break;
    // The wheel distance is the signed high word: -120 arrives as 65416 and needs the cast to be
    // seen as negative. Each message moves one row, whatever its distance.
    case WM_MOUSEWHEEL: Step(static_cast<SmallInt>(HiWord(Message.WParam)) > 0 ? -1 : 1); break;
    default: break;
    }
}

void TStyEditAutoComplete::PopupMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    (void)Sender, (void)Button, (void)Shift;
    if (!FEdit) return;
    const Integer index = FPopupWindow->ItemAtPos(TPoint{X, Y}, true);
    // A release on no row leaves the earlier choice, and with no choice the editor's text stays;
    // OnSelect is raised either way.
    if (index >= 0) FPopupWindow->SetItemIndex(index);
    if (FPopupWindow->ItemIndex() >= 0) FEdit->SetText(FPopupWindow->Items()[FPopupWindow->ItemIndex()]);
    SelectAllAtEnd();
    TStyBaseEdit* edit = FEdit;
    OnSelect(this, edit, edit->Text());
    CancelPopup();
}

// A freed editor takes no window procedure back; a freed string list leaves none behind.
void TStyEditAutoComplete::Notification(TComponent* AComponent, TOperation Operation)
{
    TStyCustomComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FEdit) {
        FEdit = nullptr;
        ShowWindow(FPopupWindow, 0);
        FPopupWindow->SetVisible(false);
    }
    if (AComponent == FStringList) FStringList = nullptr;
    // A list window freed elsewhere is forgotten, so that CreatePopup makes a new one.
    if (AComponent == FPopupWindow) FPopupWindow = nullptr;
}
