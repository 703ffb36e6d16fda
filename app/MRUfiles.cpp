/*
 * Keeps the recent file names in one string list and mirrors it in a menu. A change to the list
 * fires its OnChange, which reaches RebuildMenu through FilesChange, so the methods that edit or
 * load the list leave the menu alone; BeginUpdate and EndUpdate fold several edits into one
 * rebuild. The menu items are found again only by their place after the anchor and by
 * MenuItemCount, so both must stay in step with the menu. A click comes back through the item's
 * Tag, an index into the list, and leaves through OnClick.
 */
#include "app/MRUfiles.h"

#include "platform/classes/TypInfo.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysFormat.h"

TClass TMRUFiles::StaticClass()
{
    static const TMetaClass meta("TMRUFiles", TComponent::StaticClass(), NewComponent<TMRUFiles>, [](TMetaClass& m) {
        using M = TMRUFiles;
        // By VCL custom a property equal to its default is left out of a stored form, so 9 and
        // true must match the initial values of FMaxEntries and FNumbered.
        TPublished<M>(&m)
            .Property("MenuItem", &M::MenuItem, &M::SetMenuItem)
            .Property("MaxEntries", &M::MaxEntries, &M::SetMaxEntries).Default(9)
            .Property("Numbered", &M::Numbered, &M::SetNumbered).Default(true)
            .Property("OnClick", &M::OnClick);
    });
    return &meta;
}

TMRUFiles::TMRUFiles(TComponent* AOwner) : TComponent(AOwner), FFiles(std::make_unique<TStringList>())
{
    FFiles->OnChange = [this](TStrings& sender) { FilesChange(sender); };
}

TMRUFiles::~TMRUFiles()
{
    // The event is cut first, so that no late change of the list rebuilds the menu of a component
    // being torn down.
    FFiles->OnChange = nullptr;
    Destroying();
    if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
}

void TMRUFiles::Notification(TComponent* AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMenuItem) {
        FMenuItem = nullptr;
        // The items were counted from the anchor, so without it the count means nothing.
        MenuItemCount = 0;
    }
}

Integer TMRUFiles::Find(const String& FileName) const
{
    for (Integer i = 0; i < FFiles->Count(); ++i)
        if (AnsiSameText(FFiles->Get(i), FileName)) return i;
    return -1;
}

// Makes room for one more name, as Add needs: with MaxEntries 9 and 9 names, index 8 goes and 8
// remain, so the insertion brings the list back to 9.
void TMRUFiles::Trim()
{
    while (FFiles->Count() >= FMaxEntries) FFiles->Delete(FMaxEntries - 1);
}

// ---------------------------------------------------------------- the list

void TMRUFiles::Add(const String& FileName)
{
    if (FileName.IsEmpty()) return;
    FFiles->BeginUpdate();
    // The old entry goes before Trim counts, so adding a listed name again costs no other name: 9
    // names become 8, nothing is trimmed, and the name returns at the top.
    const Integer old = Find(FileName);
    if (old >= 0) FFiles->Delete(old);
    Trim();
    FFiles->Insert(0, FileName);
    FFiles->EndUpdate();
}

void TMRUFiles::Remove(const String& FileName)
{
    if (FileName.IsEmpty()) return;
    const Integer index = Find(FileName);
    if (index >= 0) FFiles->Delete(index);
}

void TMRUFiles::Rename(const String& OldFileName, const String& NewFileName)
{
    // This comparison heeds letter case, unlike Find, so a rename that changes only the case still
    // gets through and corrects the spelling in place.
    if (OldFileName == NewFileName) return;
    if (OldFileName.IsEmpty()) return Add(NewFileName);
    if (NewFileName.IsEmpty()) return Remove(OldFileName);
    const Integer index = Find(OldFileName);
    if (index >= 0) FFiles->Put(index, NewFileName);
}

void TMRUFiles::SetMaxEntries(Byte Value)
{
    if (Value == FMaxEntries) return;
    FMaxEntries = Value;
    FFiles->BeginUpdate();
    Trim();
    FFiles->EndUpdate();
}

void TMRUFiles::SetNumbered(bool Value)
{
    if (Value == FNumbered) return;
    FNumbered = Value;
    RebuildMenu();
}

void TMRUFiles::SetMenuItem(TMenuItem* Value)
{
    if (Value == FMenuItem) return;
    // The old items must go while FMenuItem still points to the old anchor, because their places
    // are worked out from it.
    RemoveMenuItems();
    if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
    FMenuItem = Value;
    if (FMenuItem) FMenuItem->FreeNotification(this);
    RebuildMenu();
}

// ---------------------------------------------------------------- storage

// Names are kept exactly, a blank at their end, a line break and bytes that are no UTF-8 too:
// each reads back as the file it names (TIniValues::Exact), in every store.
void TMRUFiles::LoadFromIni(const String& IniFileName, const String& Section)
{
    FFiles->BeginUpdate();
    FFiles->Clear();
    TIniFile ini(IniFileName, TIniValues::Exact);
    for (Integer i = 1; i <= FMaxEntries; ++i) {
        const String name = ini.ReadString(Section, Format("File%d", {i}), String());
        // The first missing number ends the list: with File1, File2 and File4 stored, two names
        // load. LoadFromRegistry skips such a gap instead.
        if (name.IsEmpty()) break;
        if (Find(name) < 0) FFiles->Add(name);
    }
    FFiles->EndUpdate();
}

void TMRUFiles::SaveToIni(const String& IniFileName, const String& Section) const
{
    TIniFile ini(IniFileName, TIniValues::Exact);
    // Without this, a list that shrank from 9 names to 5 would leave the old File6 to File9
    // behind, to be read at the next load.
    ini.EraseSection(Section);
    for (Integer i = 0; i < FFiles->Count(); ++i) ini.WriteString(Section, Format("File%d", {i + 1}), FFiles->Get(i));
}

void TMRUFiles::LoadFromRegistry(const String& Key)
{
    FFiles->BeginUpdate();
    FFiles->Clear();
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (reg.OpenKey(Key, false)) {
        for (Integer i = 1; i <= FMaxEntries; ++i) {
            const String value = Format("File%d", {i});
            if (!reg.ValueExists(value)) continue;
            const String name = reg.ReadString(value);
            if (!name.IsEmpty() && Find(name) < 0) FFiles->Add(name);
        }
    }
    FFiles->EndUpdate();
}

void TMRUFiles::SaveToRegistry(const String& Key) const
{
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.DeleteKey(Key);
    if (!reg.OpenKey(Key, true)) return;
    for (Integer i = 0; i < FFiles->Count(); ++i) reg.WriteString(Format("File%d", {i + 1}), FFiles->Get(i));
}

// One name a line, each as the settings file keeps it, in UTF-8 (a file of another editor in
// Windows-1252 read too).
void TMRUFiles::LoadFromFile(const String& FileName)
{
    TStringList lines;
    // Read into a list of its own first, so an exception while reading leaves the present names as
    // they are.
    lines.LoadFromFile(FileName, TEncoding::UTF8OrDefault);
    FFiles->BeginUpdate();
    FFiles->Clear();
    for (Integer i = 0; i < lines.Count(); ++i) FFiles->Add(TextOfExactIniValue(lines[i]));
    FFiles->EndUpdate();
}

void TMRUFiles::SaveToFile(const String& FileName) const
{
    TStringList lines;
    for (Integer i = 0; i < FFiles->Count(); ++i) lines.Add(ExactIniValue(FFiles->Get(i)));
    lines.SaveToFile(FileName, TEncoding::UTF8OrDefault);
}

// ---------------------------------------------------------------- the menu

void TMRUFiles::FilesChange(TStrings&) { RebuildMenu(); }

void TMRUFiles::RemoveMenuItems()
{
    if (FMenuItem && FMenuItem->Parent()) {
        TMenuItem* parent = FMenuItem->Parent();
        const Integer first = FMenuItem->MenuIndex() + 1;
        // Each deletion moves the following items up, so the index stays the same: with the anchor
        // at 5 and 3 names, index 6 is deleted four times, the separator included.
        for (Integer n = 0; n < MenuItemCount && first < parent->Count(); ++n) parent->Delete(first);
    }
    MenuItemCount = 0;
}

// The anchor is followed by a separator, then the names from the most recent to the oldest, each
// shown as it is.
void TMRUFiles::RebuildMenu()
{
    if (!FMenuItem || !FMenuItem->Parent()) return;
    RemoveMenuItems();
    TMenuItem* parent = FMenuItem->Parent();
    // Each item goes in directly after the anchor and pushes the earlier ones down, so the loop
    // runs from the oldest name to the newest and the separator, inserted last, comes out on top.
    for (Integer i = FFiles->Count() - 1; i >= 0; --i) {
        const String name = FFiles->Get(i);
        auto* item = new TMenuItem(this);
        item->SetTag(i);
        const String shown = ShownName(name);   // "&" in it marks no accelerator
        item->SetHint(WholeHint(Format("Opens %s", {shown})));
        if (!FNumbered) item->SetCaption(LiteralCaption(shown));
        else if (i < 10) item->SetCaption(Format("&%d %s", {i + 1, LiteralCaption(shown)}));
        else item->SetCaption(Format("  %s", {LiteralCaption(shown)}));
        item->OnClick = TNotifyEvent(this, &TMRUFiles::ItemClick);
        parent->Insert(FMenuItem->MenuIndex() + 1, item);
        ++MenuItemCount;
    }
    if (FFiles->Count() > 0) {
        auto* separator = new TMenuItem(this);
        separator->SetCaption("-");
        parent->Insert(FMenuItem->MenuIndex() + 1, separator);
        ++MenuItemCount;
    }
}

void TMRUFiles::ItemClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!OnClick || !item) return;
    OnClick(this, FFiles->Get(item->Tag()));
}
