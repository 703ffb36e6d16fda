/*
 * Keeps a registry-like tree of keys in an ini file, where each key path is a section name and
 * nesting exists only as backslashes within that name. TRegistry holds just a root, a current path
 * and an open flag; its operations load the file when called, and changes are written back before
 * the call returns, so separate objects meet only through the file. Key arguments are first
 * reduced to a path from the root, and value calls then work on the section of the open key, so
 * OpenKey has to succeed before them. TRegIniFile maps ini sections to subkeys of the key it
 * opened, and TRegistryIniFile forwards the ini-file interface to it.
 */
#include "platform/rtl/Registry.h"

#include "platform/rtl/FileSys.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysFormat.h"

namespace {

// A key path without leading or trailing backslashes.
String CleanKey(String key)
{
    while (key.Length() > 0 && key[1] == u'\\') key = Copy(key, 2);
    while (key.Length() > 0 && key[key.Length()] == u'\\') key = Copy(key, 1, key.Length() - 1);
    // A path made only of backslashes comes out empty, which KeyExists and OpenKey take as the
    // root itself.
    return key;
}

bool IsKeyOrBelow(const String& section, const String& key)
{
    // The backslash is part of the comparison so that a key does not match a sibling that merely
    // begins alike: for key "A\B", section "A\B\C" matches and "A\BC" does not.
    return SameText(section, key) ||
           (section.Length() > key.Length() && SameText(Copy(section, 1, key.Length() + 1), key + "\\"));
}

}  // namespace

String TRegistry::FullKey(const String& Key) const
{
    const String key = CleanKey(Key);
    // Strings count from 1, and a non-empty cleaned key means Key has a first character to look
    // at. With "A" open, "B\" gives "A\B" while "\B" gives "B".
    if (key.Length() > 0 && Key[1] != u'\\' && FOpen && FCurrentPath.Length() > 0) return FCurrentPath + "\\" + key;
    return key;
}

String RegistryFileName() { return UserConfigDir() + "dorvane/registry.ini"; }

bool TRegistry::KeyExists(const String& Key) const
{
    if (!IsUserRoot()) return false;
    const String key = FullKey(Key);
    if (key.Length() == 0) return true;
    TMemIniFile ini(RegistryFileName());
    TStringList sections;
    ini.ReadSections(sections);
    // A parent needs no section of its own: with only [A\B\C] in the file, both A and A\B exist.
    for (Integer i = 0; i < sections.Count(); ++i)
        if (IsKeyOrBelow(sections[i], key)) return true;
    return false;
}

bool TRegistry::CreateKey(const String& Key)
{
    if (!IsUserRoot()) return false;
    const String key = CleanKey(Key);
    // The leading backslash keeps FullKey from putting the open key's path in front a second time.
    if (KeyExists("\\" + key)) return true;
    if (!ForceDirectories(ExtractFilePath(RegistryFileName()))) return false;
    TMemIniFile ini(RegistryFileName());
    TStringList lines;
    ini.GetStrings(lines);
    // A key without values can only be stored as a bare section header, so the line is added as
    // text rather than through a value write.
    lines.Add("[" + key + "]");
    ini.SetStrings(lines);
    ini.UpdateFile();
    return true;
}

bool TRegistry::OpenKey(const String& Key, bool CanCreate)
{
    const String key = FullKey(Key);
    const bool exists = KeyExists("\\" + key);
    if (!exists && !(CanCreate && CreateKey(key))) return false;
    // Set only on success: a failed open leaves the previously open key current.
    FCurrentPath = key;
    FOpen = true;
    return true;
}

bool TRegistry::DeleteKey(const String& Key)
{
    if (!IsUserRoot()) return false;
    const String key = FullKey(Key);
    // The root has an empty path and is refused here, so the whole store cannot be deleted by an
    // empty key.
    if (key.Length() == 0 || !KeyExists("\\" + key)) return false;
    TMemIniFile ini(RegistryFileName());
    TStringList sections;
    ini.ReadSections(sections);
    for (Integer i = 0; i < sections.Count(); ++i)
        if (IsKeyOrBelow(sections[i], key)) ini.EraseSection(sections[i]);
    // An empty key is a bare section header, which EraseSection keeps.
    TStringList lines;
    ini.GetStrings(lines);
    // Runs backwards because a deletion shifts the later lines down, and those have already been
    // looked at.
    for (Integer i = lines.Count() - 1; i >= 0; --i) {
        const String line = Trim(lines[i]);
        // Strips the brackets before comparing: "[A\B]" has 5 characters, so 3 are copied from the
        // second on, giving "A\B".
        if (line.Length() > 2 && line[1] == u'[' && IsKeyOrBelow(Copy(line, 2, line.Length() - 2), key)) lines.Delete(i);
    }
    ini.SetStrings(lines);
    ini.UpdateFile();
    return true;
}

bool TRegistry::ValueExists(const String& Name) const
{
    if (!FOpen || !IsUserRoot()) return false;
    TMemIniFile ini(RegistryFileName());
    return ini.ValueExists(FCurrentPath, Name);
}

// A value holds any text, kept exactly in the file.
String TRegistry::ReadString(const String& Name) const
{
    if (!FOpen || !IsUserRoot()) return String();
    TMemIniFile ini(RegistryFileName(), TEncoding::UTF8OrDefault, TIniValues::Exact);
    return ini.ReadString(FCurrentPath, Name, String());
}

void TRegistry::WriteString(const String& Name, const String& Value)
{
    if (!FOpen || !IsUserRoot()) return;
    ForceDirectories(ExtractFilePath(RegistryFileName()));
    TMemIniFile ini(RegistryFileName(), TEncoding::UTF8OrDefault, TIniValues::Exact);
    ini.WriteString(FCurrentPath, Name, Value);
    ini.UpdateFile();
}

Integer TRegistry::ReadInteger(const String& Name) const
{
    // Tells a missing value, which reads as 0, from one whose text is no number, which throws;
    // ReadString alone returns empty text for a missing value.
    if (!ValueExists(Name)) return 0;
    Integer value = 0;
    if (!TryStrToInt(ReadString(Name), value)) throw ERegistryException("Invalid data type for '" + Name + "'");
    return value;
}

void TRegistry::WriteInteger(const String& Name, Integer Value) { WriteString(Name, IntToStr(Value)); }

bool TRegistry::DeleteValue(const String& Name)
{
    if (!ValueExists(Name)) return false;
    TMemIniFile ini(RegistryFileName());
    ini.DeleteKey(FCurrentPath, Name);
    ini.UpdateFile();
    return true;
}

void TRegistry::GetKeyNames(TStrings& Strings) const
{
    Strings.BeginUpdate();
    Strings.Clear();
    if (FOpen && IsUserRoot()) {
        TMemIniFile ini(RegistryFileName());
        TStringList sections;
        ini.ReadSections(sections);
        // Ends in a backslash so that only sections below the open key pass; at the root it is
        // empty and every non-empty section name passes.
        const String prefix = FCurrentPath.Length() > 0 ? FCurrentPath + "\\" : String();
        for (Integer i = 0; i < sections.Count(); ++i) {
            if (sections[i].Length() <= prefix.Length() || !SameText(Copy(sections[i], 1, prefix.Length()), prefix)) continue;
            String rest = Copy(sections[i], prefix.Length() + 1);
            int slash = Pos("\\", rest);
            // Keeps the first path part only: with "A" open, "A\B\C" leaves "B\C", the slash is at
            // 2 and the child is "B".
            String child = slash ? Copy(rest, 1, slash - 1) : rest;
            bool known = false;
            // Several sections can lead to the same child, as "A\B" and "A\B\C" do, so each name
            // is added once, whatever its case.
            for (Integer k = 0; k < Strings.Count() && !known; ++k) known = SameText(Strings[k], child);
            if (!known) Strings.Add(child);
        }
    }
    Strings.EndUpdate();
}

void TRegistry::GetValueNames(TStrings& Strings) const
{
    Strings.Clear();
    if (!FOpen || !IsUserRoot()) return;
    TMemIniFile ini(RegistryFileName());
    ini.ReadSection(FCurrentPath, Strings);
}

// ---------------------------------------------------------------- registry as ini file

TRegIniFile::TRegIniFile(HKEY Root, const String& FileName, bool ReadOnly) : FFileName(FileName)
{
    SetRootKey(Root);
    // The leading backslash makes the name a path from the root; FOpened remembers whether the
    // open worked.
    FOpened = OpenKey("\\" + FileName, !ReadOnly);
}

String TRegIniFile::SectionKey(const String& Section) const
{
    // The result has no leading backslash; callers add one so that it is read from the root.
    const String section = CleanKey(Section);
    if (section.Length() == 0) return CurrentPath();
    return CurrentPath().Length() > 0 ? CurrentPath() + "\\" + section : section;
}

String TRegIniFile::ReadString(const String& Section, const String& Ident, const String& Default) const
{
    if (!FOpened) return Default;
    // A separate TRegistry opens the section, so this object's own open key, which SectionKey
    // builds on, stays put. The root is set before opening because SetRootKey closes the key.
    TRegistry key;
    key.SetRootKey(RootKey());
    if (!key.OpenKeyReadOnly("\\" + SectionKey(Section)) || !key.ValueExists(Ident)) return Default;
    return key.ReadString(Ident);
}

void TRegIniFile::WriteString(const String& Section, const String& Ident, const String& Value)
{
    if (!FOpened) return;
    TRegistry key;
    key.SetRootKey(RootKey());
    // A missing section is created on the first write to it.
    if (key.OpenKey("\\" + SectionKey(Section), true)) key.WriteString(Ident, Value);
}

void TRegIniFile::ReadSection(const String& Section, TStrings& Strings) const
{
    TRegistry key;
    key.SetRootKey(RootKey());
    if (FOpened && key.OpenKeyReadOnly("\\" + SectionKey(Section))) key.GetValueNames(Strings);
    else Strings.Clear();
}

void TRegIniFile::ReadSections(TStrings& Strings) const
{
    GetKeyNames(Strings);   // nothing when the key is not open
}

void TRegIniFile::EraseSection(const String& Section)
{
    if (!FOpened) return;
    TRegistry key;
    key.SetRootKey(RootKey());
    // An empty section stands for the opened key, so this then deletes that key with everything
    // below it.
    key.DeleteKey("\\" + SectionKey(Section));
}

// Removes a single value, unlike TRegistry::DeleteKey, which it hides; the section is opened
// without creating it, so deleting from a missing one adds nothing to the file.
void TRegIniFile::DeleteKey(const String& Section, const String& Ident)
{
    TRegistry key;
    key.SetRootKey(RootKey());
    if (key.OpenKey("\\" + SectionKey(Section), false)) key.DeleteValue(Ident);
}

bool TRegIniFile::SectionExists(const String& Section) const
{
    return FOpened && KeyExists("\\" + SectionKey(Section));
}

// Writes reach the file as they are made, which is why UpdateFile has nothing to do in this class.
TRegistryIniFile::TRegistryIniFile(HKEY Root, const String& FileName, bool ReadOnly)
    : TCustomIniFile(FileName), FRegIniFile(Root, FileName, ReadOnly)
{
}

String TRegistryIniFile::ReadString(const String& section, const String& ident, const String& defaultValue)
{
    return FRegIniFile.ReadString(section, ident, defaultValue);
}

void TRegistryIniFile::WriteString(const String& section, const String& ident, const String& value)
{
    FRegIniFile.WriteString(section, ident, value);
}

void TRegistryIniFile::ReadSection(const String& section, TStrings& strings)
{
    FRegIniFile.ReadSection(section, strings);
}

void TRegistryIniFile::ReadSections(TStrings& strings)
{
    FRegIniFile.ReadSections(strings);
}

void TRegistryIniFile::EraseSection(const String& section)
{
    FRegIniFile.EraseSection(section);
}

void TRegistryIniFile::DeleteKey(const String& section, const String& ident)
{
    FRegIniFile.DeleteKey(section, ident);
}
