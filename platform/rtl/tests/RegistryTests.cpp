// The per-user registry kept in an ini file under the user's configuration folder.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/rtl/Registry.h"
#include "platform/rtl/tests/TempFolder.h"

namespace {

// Points the configuration folder at a fresh temporary folder for one test.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied into FOld before setenv runs, because setenv may invalidate the
        // pointer getenv returned. FHad is kept apart from FOld so that a variable set to an empty
        // text is not mistaken for one that was unset.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        FHad = old != nullptr;
        if (old) FOld = old;
        ::setenv("XDG_CONFIG_HOME", FFolder.Path().c_str(), 1);
    }
    // GoogleTest runs this even after a failed ASSERT has ended the test body, so the process
    // environment is restored for the next test.
    void TearDown() override
    {
        if (FHad) ::setenv("XDG_CONFIG_HOME", FOld.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
    }
    // A registry file that does not exist gives an empty string: the stream fails to open and no
    // characters are copied. OnlyTheCurrentUsersRootHoldsKeys relies on this to show that nothing
    // was written.
    std::string FileText() const
    {
        std::ifstream in(FFolder / "dorvane/registry.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TempFolder FFolder;
    bool FHad = false;
    std::string FOld;
};

}  // namespace

TEST_F(RegistryTest, ValuesWrittenUnderAKeyReadBackFromTheUsersFile)
{
    TRegistry reg;
    // This has to come before the creating call below, which would make the key exist.
    EXPECT_FALSE(reg.OpenKey("Software\\Dorvane\\Recent", false));   // not there yet
    ASSERT_TRUE(reg.OpenKey("Software\\Dorvane\\Recent", true));
    reg.WriteString("File1", "/home/eng/dam one.dam");
    reg.WriteInteger("Count", 1);
    reg.CloseKey();

    TRegistry again;
    // The same key is found with a backslash at either end of its path.
    ASSERT_TRUE(again.OpenKey("\\Software\\Dorvane\\Recent\\", false));
    EXPECT_TRUE(again.ValueExists("file1"));           // names ignore letter case
    EXPECT_FALSE(again.ValueExists("File2"));
    EXPECT_EQ(again.ReadString("File1"), String("/home/eng/dam one.dam"));
    // A missing value reads as an empty text or 0 without an exception; only a value of the wrong
    // type throws, as the try block below checks.
    EXPECT_EQ(again.ReadString("File2"), String());
    EXPECT_EQ(again.ReadInteger("Count"), 1);
    EXPECT_EQ(again.ReadInteger("Missing"), 0);
    try {
        again.ReadInteger("File1");   // a text is no integer value
        ADD_FAILURE() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(String(e.Message()), String("Invalid data type for 'File1'"));
    }
    EXPECT_NE(FileText().find("[Software\\Dorvane\\Recent]"), std::string::npos);
}

// A value holds any text and reads back exactly: blanks and quotes round it, a line break, bytes
// that are no UTF-8, letters beyond Windows-1252.
TEST_F(RegistryTest, AValueReadsBackAsItWasWritten)
{
    const std::string texts[] = {"/home/eng/trail.dam ", " lead.dam", "/home/eng/new\nline.dam", "\"quoted\"", "/home/eng/\xC9t\xE9.dam", "C:\\dams",
                                 "/home/eng/Плотина σ.dam"};
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Dorvane\\Recent", true));
    for (size_t k = 0; k < std::size(texts); ++k) reg.WriteString("File" + IntToStr(Integer(k)), String(texts[k]));
    // The first object still has its key open here, so its writes must be visible to a second
    // object without a CloseKey.
    TRegistry again;
    ASSERT_TRUE(again.OpenKey("Software\\Dorvane\\Recent", false));
    for (size_t k = 0; k < std::size(texts); ++k) EXPECT_EQ(again.ReadString("File" + IntToStr(Integer(k))).ToUtf8(), texts[k]) << k;
    // File2 is texts[2], the one with a line break. The break is stored as the four characters
    // \x0A inside quotes, so the value stays on one line of the file, which ends in CR LF.
    EXPECT_NE(FileText().find("File2=\"/home/eng/new\\x0Aline.dam\"\r\n"), std::string::npos);
}

TEST_F(RegistryTest, KeysNestAndDeletingAKeyTakesItsSubKeysAlong)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Dorvane", true));   // an empty key exists once made
    ASSERT_TRUE(reg.OpenKey("Recent", true));              // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), String("Software\\Dorvane\\Recent"));
    reg.WriteString("File1", "a.dam");
    // The leading backslash starts again from the root. Without it the path would be taken
    // relative to the open key, giving Software\Dorvane\Recent\Software\Other.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Other", true));
    reg.WriteString("Kept", "yes");
    // With no key open, the relative paths below resolve from the root.
    reg.CloseKey();

    EXPECT_TRUE(reg.KeyExists("Software\\Dorvane"));
    EXPECT_TRUE(reg.DeleteKey("Software\\Dorvane"));
    EXPECT_FALSE(reg.KeyExists("Software\\Dorvane"));
    EXPECT_FALSE(reg.KeyExists("Software\\Dorvane\\Recent"));
    EXPECT_FALSE(reg.DeleteKey("Software\\Dorvane"));      // gone already
    // The sibling key must survive the deletion of Software\Dorvane with its value intact.
    ASSERT_TRUE(reg.OpenKey("Software\\Other", false));
    EXPECT_EQ(reg.ReadString("Kept"), String("yes"));
    EXPECT_TRUE(reg.DeleteValue("Kept"));
    EXPECT_FALSE(reg.ValueExists("Kept"));
}

TEST_F(RegistryTest, OnlyTheCurrentUsersRootHoldsKeys)
{
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // Even with the create flag set, opening fails under this root.
    EXPECT_FALSE(reg.OpenKey("Software\\Dorvane", true));
    EXPECT_FALSE(reg.KeyExists("Software"));
    EXPECT_FALSE(reg.CreateKey("Software\\Dorvane"));
    EXPECT_EQ(FileText(), "");   // nothing written
}

TEST_F(RegistryTest, RegistryAsIniFileHasSubkeysForSections)
{
    TRegistryIniFile ini(HKEY_CURRENT_USER, "Software\\Dorvane\\");
    ini.WriteString("Settings", "LastDir", "/home/engineer/dams");
    ini.WriteInteger("Settings", "FilterIndex", 2);
    ini.WriteString("", "Version", "2.0.9.1");   // the key itself
    ini.WriteBool("Recent Files", "Shown", false);

    TRegistryIniFile reader(HKEY_CURRENT_USER, "Software\\Dorvane", true);
    EXPECT_EQ(reader.ReadString("Settings", "LastDir", "?"), "/home/engineer/dams");
    // The defaults passed here and to ReadBool differ from the stored values (1 against 2, true
    // against false), so a read that fell back to its default would fail the test.
    EXPECT_EQ(reader.ReadInteger("Settings", "FilterIndex", 1), 2);
    EXPECT_EQ(reader.ReadInteger("Settings", "Missing", 7), 7);
    EXPECT_EQ(reader.ReadString("", "Version", ""), "2.0.9.1");
    EXPECT_FALSE(reader.ReadBool("Recent Files", "Shown", true));
    TStringList names;
    reader.ReadSections(names);
    // Version was written to the key itself, so it adds no section: two names are listed, in the
    // order they were first written.
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names[0], "Settings");
    EXPECT_EQ(names[1], "Recent Files");
    reader.ReadSectionValues("Settings", names);
    // The list still held two section names. A count of 2, for LastDir and FilterIndex, shows that
    // they were replaced; appending would give 4.
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names[0], "LastDir=/home/engineer/dams");
    EXPECT_TRUE(reader.RegIniFile().SectionExists("settings"));

    ini.DeleteKey("Settings", "FilterIndex");
    // The reader was opened before this deletion and must still see it, so it cannot answer from a
    // copy taken when it was opened.
    EXPECT_FALSE(reader.ValueExists("Settings", "FilterIndex"));
    ini.EraseSection("Settings");
    EXPECT_FALSE(reader.RegIniFile().SectionExists("Settings"));
    EXPECT_TRUE(reader.RegIniFile().SectionExists("Recent Files"));

    // Read-only on a key that does not exist: nothing is made, reads answer their defaults.
    TRegistryIniFile missing(HKEY_CURRENT_USER, "Software\\Nobody", true);
    EXPECT_EQ(missing.ReadString("A", "B", "default"), "default");
    // A write through a read-only object is dropped without an exception, and the next line checks
    // that it made no key.
    missing.WriteString("A", "B", "x");
    EXPECT_FALSE(TRegistry().KeyExists("\\Software\\Nobody"));
    TRegistryIniFile machine(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", true);
    EXPECT_EQ(machine.ReadString("", "RegisteredOwner", "(none)"), "(none)");
}
