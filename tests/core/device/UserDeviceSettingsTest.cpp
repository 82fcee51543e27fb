/*
 * Checks the settings document: named groups of JSON held in memory by a singleton and written to
 * one file. SetSettings writes at once, but only if the group differs from what is held;
 * LoadSettings reads the file, and one it cannot use leaves both memory and file alone. Because
 * memory outlives a load that fails, tests call Unload when they need to know that a value came
 * from disk. A failed or forbidden write must not lose the value in memory or create a file.
 */
#include "core/device/UserDeviceSettings.h"

#include "support/DeviceSettingsTestSupport.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <memory>
#include <string>

namespace UserDeviceSettingsTestLocal
{
// Parses the file without going through the settings class, so an error shared by its reading and
// writing cannot hide. Failure gives a text and not null, which would look like an empty document.
Json::Value ParseJson(std::string const& text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        return Json::Value("unparsable");
    return value;
}

Json::Value Group(char const* key, char const* value)
{
    Json::Value group(Json::objectValue);
    group[key] = value;
    return group;
}

class UserDeviceSettingsTest : public DeviceSettingsTestSupport::SaveFolderTest
{
protected:
    // The singleton is shared by the tests, so what one of them leaves in memory matters to the
    // next unless it is unloaded.
    Vantle::UserDeviceSettings& Settings() { return *Vantle::UserDeviceSettings::GetInstance(); }
};

TEST_F(UserDeviceSettingsTest, GroupsSurviveSaveAndReload)
{
    Settings().LoadSettings();
    Settings().SetSettings("Game::Options", Group("Music", "off"));
    Settings().SetSettings("Other", Group("Count", "3"));

    // Without this the checks below could pass on the values still in memory.
    Settings().Unload();
    Settings().LoadSettings();

    EXPECT_TRUE(Settings().IsLoaded());
    EXPECT_EQ(Settings().GetSettings("Game::Options"), Group("Music", "off"));
    EXPECT_EQ(Settings().GetSettings("Other"), Group("Count", "3"));
    Json::Value const onDisk = ParseJson(ReadSettingsFile());
    // Stops the test if the file did not parse, since the text returned then cannot be indexed by
    // key.
    ASSERT_TRUE(onDisk.isObject());
    EXPECT_EQ(onDisk["Game::Options"], Group("Music", "off"));
}

TEST_F(UserDeviceSettingsTest, FileIsIndentedText)
{
    Settings().SetSettings("Group", Group("Key", "Value"));
    std::string const text = ReadSettingsFile();
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_EQ(ParseJson(text)["Group"]["Key"], Json::Value("Value"));
}

TEST_F(UserDeviceSettingsTest, EqualValueWritesNothing)
{
    Settings().SetSettings("Group", Group("Key", "Value"));
    // Changes made behind the document's back show whether it writes again.
    WriteSettingsFile("marker");

    Settings().SetSettings("Group", Group("Key", "Value"));
    EXPECT_EQ(ReadSettingsFile(), "marker");

    Settings().SetSettings("Group", Group("Key", "Other"));
    EXPECT_EQ(ParseJson(ReadSettingsFile())["Group"]["Key"], Json::Value("Other"));
}

TEST_F(UserDeviceSettingsTest, NullForAMissingGroupWritesNothing)
{
    // A missing group already reads as null, so this counts as an equal value and must not create
    // the file.
    Settings().SetSettings("Absent", Json::Value());
    EXPECT_FALSE(VantleTestSupport::FileExists(SettingsPath()));
}

TEST_F(UserDeviceSettingsTest, MissingFileLeavesSettingsEmptyUntilTheFirstChange)
{
    Settings().LoadSettings();
    // Loaded means that reading was tried, not that a file was found.
    EXPECT_TRUE(Settings().IsLoaded());
    EXPECT_TRUE(Settings().GetSettings("Group").isNull());
    EXPECT_FALSE(VantleTestSupport::FileExists(SettingsPath()));

    Settings().SetSettings("Group", Group("Key", "Value"));
    EXPECT_TRUE(VantleTestSupport::FileExists(SettingsPath()));
}

TEST_F(UserDeviceSettingsTest, UnreadableFilesAreIgnoredAndKeptUntilTheNextChange)
{
    char const* const cases[] = {
        "{ \"Group\": { \"Key\": ",  // cut short
        "[ { \"Group\": 1 } ]",      // not an object
        "\"text\"",
        "",
        "\xff\xfe garbage",
    };
    for (char const* text : cases)
    {
        SCOPED_TRACE(text);
        // The previous round left "Group" in memory and an unreadable file would keep it there, so
        // the null check below needs a clean start.
        Settings().Unload();
        WriteSettingsFile(text);

        Settings().LoadSettings();

        EXPECT_TRUE(Settings().GetSettings("Group").isNull());
        // Loading must not repair or empty the file; the old text goes only with the next change.
        EXPECT_EQ(ReadSettingsFile(), text);
        Settings().SetSettings("Group", Group("Key", "Value"));
        EXPECT_EQ(ParseJson(ReadSettingsFile())["Group"]["Key"], Json::Value("Value"));
    }
}

TEST_F(UserDeviceSettingsTest, NestingDeeperThanTheJsonReaderTakesIsUnreadableNotFatal)
{
    // The JSON library throws past its nesting limit: the file must count as unreadable.
    std::string const text = "{ \"Group\": " + std::string(5000, '[');
    Settings().Unload();
    WriteSettingsFile(text);

    Settings().LoadSettings();

    EXPECT_TRUE(Settings().IsLoaded());
    EXPECT_TRUE(Settings().GetSettings("Group").isNull());
    EXPECT_EQ(ReadSettingsFile(), text);
}

TEST_F(UserDeviceSettingsTest, UnreadableFileKeepsTheSettingsAlreadyHeld)
{
    Settings().SetSettings("Group", Group("Key", "Value"));
    WriteSettingsFile("{ broken");

    Settings().LoadSettings();

    // The new document may replace the held one only after it has parsed completely.
    EXPECT_EQ(Settings().GetSettings("Group"), Group("Key", "Value"));
}

TEST_F(UserDeviceSettingsTest, CommentsAreAllowed)
{
    WriteSettingsFile("// written by hand\n{ /* group */ \"Group\": { \"Key\": \"Value\" } }\n");
    Settings().LoadSettings();
    EXPECT_EQ(Settings().GetSettings("Group"), Group("Key", "Value"));
}

TEST_F(UserDeviceSettingsTest, GroupsThatAreNotObjectsReadAsTheyStand)
{
    WriteSettingsFile("{ \"Number\": 5 }");
    Settings().LoadSettings();
    EXPECT_EQ(Settings().GetSettings("Number"), Json::Value(5));
    // A null name reads as a missing group.
    EXPECT_TRUE(Settings().GetSettings(nullptr).isNull());
}

TEST_F(UserDeviceSettingsTest, UnwritableFolderKeepsTheValueInMemory)
{
    // A folder below a regular file can never be created, whoever runs the test.
    VantleTestSupport::WriteFile(m_folder / "plain", "x");
    // The system itself is mounted as writable, so the failure comes from the folder alone.
    Mount((m_folder / "plain/save").c_str(), false);

    Settings().SetSettings("Group", Group("Key", "Value"));

    // Saving reports the failure, while the value set before it stays readable.
    EXPECT_FALSE(Settings().SaveSettings());
    EXPECT_EQ(Settings().GetSettings("Group"), Group("Key", "Value"));
}

TEST_F(UserDeviceSettingsTest, ReadOnlySystemIsNotWritten)
{
    // The folder can be written to here, so it is the read-only flag that has to prevent the file.
    Mount(m_folder.Path().c_str(), true);
    Settings().SetSettings("Group", Group("Key", "Value"));
    EXPECT_FALSE(VantleTestSupport::FileExists(SettingsPath()));
}
}  // namespace UserDeviceSettingsTestLocal
