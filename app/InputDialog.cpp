/*
 * Gives the input dialogs their shared handling of Enter, refusals, unit labels and closing.
 * Derived forms set up the Enter key, usually when they are created, and KeyDown then applies it:
 * a listed order first, the Tab only if no order moved the focus. An OK handler rejects an entry
 * through Refuse or TextKept, which reset the modal result. If the result is still OK, CloseQuery
 * checks the bounds of the dialog's working model, so the handler must have stored its fields
 * there by then.
 */
#include "app/InputDialog.h"

#include <algorithm>

#include "app/Childwin.h"
#include "app/Main.h"
#include "app/ModelTexts.h"
#include "platform/classes/TypInfo.h"
#include "platform/forms/Dialogs.h"
#include "platform/stdctrls/Menus.h"

TClass TInputDialog::StaticClass()
{
    static const TMetaClass meta("TInputDialog", TForm::StaticClass(), NewComponent<TInputDialog>,
                                 [](TMetaClass& m) {
                                     TPublished<TInputDialog>(&m).Method("HelpButtonClick",
                                                                         &TInputDialog::HelpButtonClick);
                                 });
    return &meta;
}

TInputDialog::TInputDialog(TComponent* AOwner) : TForm(AOwner) {}

void TInputDialog::SetEnterAsTab()
{
    FEnterAsTab = true;
    // With key preview the form gets the key before the focused control does; KeyDown depends on
    // it.
    SetKeyPreview(true);
}

// Replaces all orders set so far, so it has to come before any AddEnterOrder.
void TInputDialog::SetEnterOrder(std::vector<TWinControl*> order)
{
    FEnterOrders.clear();
    AddEnterOrder(std::move(order));
}

void TInputDialog::AddEnterOrder(std::vector<TWinControl*> order)
{
    FEnterOrders.push_back(std::move(order));
    SetKeyPreview(true);
}

void TInputDialog::KeyDown(Word& Key, TShiftState Shift)
{
    TForm::KeyDown(Key, Shift);
    if (Key != VK_RETURN) return;
    // The field Enter was pressed in: the focused control, or the control holding it (the text
    // box of a combo box).
    for (TWinControl* c = FocusedControl(); c && c != this; c = c->Parent())
        for (const std::vector<TWinControl*>& order : FEnterOrders) {
            auto listed = std::find(order.begin(), order.end(), c);
            if (listed == order.end()) continue;
            // A field that cannot take the focus now (disabled) is passed over.
            auto next = std::find_if(listed + 1, order.end(), [](TWinControl* w) { return w->CanFocus(); });
            // Leaves only the loop over the orders; the search goes on with the control's parent.
            // With A, B, C listed and B disabled, Enter in A goes to C, while Enter in C finds
            // nothing further.
            if (next == order.end()) break;
            (*next)->SetFocus();
            Key = 0;
            return;
        }
    if (FEnterAsTab) {
        // The key data of a Tab without shift keys, with the Tab key's scan code.
        constexpr std::intptr_t tabScanCode = 0x0F;
        // The Tab is posted, not sent, so it is handled from the message queue after this Enter.
        // The scan code belongs in bits 16 to 23 of the key data.
        if (HWND target = GetFocus()) PostMessage(target, WM_KEYDOWN, VK_TAB, ShiftStateToKeyData({}) | (tabScanCode << 16));
    }
}

void TInputDialog::Refuse(const String& message)
{
    Warn(message);
    SetModalResult(mrNone);
}

void TInputDialog::Warn(const String& message) { MessageDlg(message, mtWarning, {mbOK}, 0); }

bool TInputDialog::TextKept(TCustomEdit* field, int length)
{
    // the caption of the label that names the field, without its colon ("Project:")
    String caption = field->Name();
    // The field's name serves only when no label points to it. If several labels do, the last one
    // found gives the caption.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(Components(i)); label && label->FocusControl() == field)
            caption = Trim(StripHotkey(label->Caption()));
    // Strings are indexed from 1, so caption[Length()] is the last character. A caption that is
    // only a colon is kept.
    if (caption.Length() > 1 && caption[caption.Length()] == u':') caption = Trim(Copy(caption, 1, caption.Length() - 1));
    const String refusal = ModelTextRefusal(caption, ModelTextOfField(field->Text()), length);
    if (refusal.IsEmpty()) return true;
    Refuse(refusal);
    field->SetFocus();
    return false;
}

void TInputDialog::ShowUnits(TUnites u, std::initializer_list<std::pair<TLabel*, TUnitQuantity>> labels)
{
    for (const auto& [label, quantity] : labels) label->SetCaption(UnitText(u, quantity));
}

void TInputDialog::ShowUnitLabels(TUnites u)
{
    // Tag 0, the default, marks a label that is not a unit. Tag 1 gives quantity 0, and uqVelocity
    // sets the upper limit, so a quantity added after it needs this test changed.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(Components(i)); label && label->Tag() >= 1 && label->Tag() <= uqVelocity + 1)
            label->SetCaption(UnitText(u, static_cast<TUnitQuantity>(label->Tag() - 1)));
}

namespace {

// The symbol's left edge: the centre of the blanks after `before` in a caption drawn in `font`
// from `textLeft`, measured on the symbol's canvas.
Integer SymbolLeft(const String& caption, TFont& font, Integer textLeft, TLabel* symbol, const String& before)
{
    TCanvas& c = symbol->Canvas();
    // The canvas borrows the caption's font to measure the gap and gets the symbol's own font back
    // before the symbol is measured.
    c.Font().Assign(&font);
    Integer gapEnd = before.Length();
    while (gapEnd < caption.Length() && caption[gapEnd + 1] == u' ') ++gapEnd;   // the blanks after `before`
    const Integer gapLeft = textLeft + c.TextWidth(before);
    const Integer gapWidth = c.TextWidth(Copy(caption, before.Length() + 1, gapEnd - before.Length()));
    c.Font().Assign(&symbol->Font());
    // A gap starting at 40 and 12 wide, with a symbol 6 wide, puts the symbol at 43.
    return gapLeft + (gapWidth - c.TextWidth(symbol->Caption())) / 2;
}

}  // namespace

void TInputDialog::PlaceSymbol(TLabel* label, TLabel* symbol, const String& before)
{
    const String caption = label->Caption();
    TCanvas& c = label->Canvas();
    c.Font().Assign(&label->Font());
    // Right-justified text starts where the label's width leaves off: 100 wide with 80 of text
    // gives 20. Other alignments are measured from 0.
    const Integer textLeft = label->Alignment() == taRightJustify ? label->Width() - c.TextWidth(caption) : 0;
    symbol->SetLeft(label->Left() + SymbolLeft(caption, label->Font(), textLeft, symbol, before));
}

void TInputDialog::PlaceSymbol(TGroupBox* group, TLabel* symbol, const String& before)
{
    // A group box draws its caption from 9 pixels in.
    constexpr Integer captionLeft = 9;
    symbol->SetLeft(SymbolLeft(group->Caption(), group->Font(), captionLeft, symbol, before));
    symbol->SetTop(0);
}

void TInputDialog::ShowPicture(TImage* image, const String& fileName)
{
    try {
        image->Picture().LoadFromFile(TMainForm::ProgramDir + "images/" + fileName);
    } catch (const Exception&) {
        // Clears the image, so a failed load does not leave an earlier picture on show.
        image->Picture().Assign(nullptr);
    }
}

void TInputDialog::HelpButtonClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TInputDialog::CloseQuery()
{
    if (!TForm::CloseQuery()) return false;
    auto* dialog = dynamic_cast<IModelDialog*>(this);
    // Cancel and dialogs without a working model skip the bounds check.
    if (ModalResult() != mrOk || !dialog) return true;
    const String field = FirstInputOutOfBounds(dialog->WorkingModel());
    if (field.IsEmpty()) return true;
    Warn(field + ".");
    return false;
}
