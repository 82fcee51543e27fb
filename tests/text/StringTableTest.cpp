/*
 * Writes string tables with StringTableWriter into a temporary folder, loads them with StringTable
 * and reads the texts back through TranslatedString handles. A table is one header file, holding
 * the keys and from version 2 on the language list, plus one file of texts per language; Load
 * reads the header, chooses a language and then reads that language's file. The fixture supplies
 * what this path depends on: a counting file system, loaded locale tables, a device-property
 * instance and access to absolute paths. Further groups check how a header path is split and which
 * language is chosen for a request.
 */
#include "core/io/FileSystem_Direct.h"
#include "support/TemporaryFolder.h"
#include "text/AvailableLanguageListing.h"
#include "text/StringTable.h"
#include "text/TranslatedString.h"
#include "tools/common/ToolFiles.h"
#include "tools/stringtabletool/StringTableWriter.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace
{
namespace StringTableTestLocal
{
using Vantle::StringTable;
using Vantle::StringTableSource;
using Vantle::StringTableWriter;
using Vantle::TranslatedString;
using VantleTestSupport::TemporaryFolder;

StringTableSource::Language MakeLanguage(std::string const& tag, std::string const& fileId,
                                         std::map<std::string, std::string> strings)
{
    StringTableSource::Language language;
    language.m_tag = tag;
    language.m_fileId = fileId;
    // The tag doubles as second name, which the version test reads back from the header.
    language.m_secondName = tag;
    language.m_strings = std::move(strings);
    return language;
}

// The order matters to callers: index 0 is en, 1 is fr and 2 is ar, both for BuildLanguage and in
// the loaded language list. The keys HELLO and hello differ only in case, and the Arabic set has
// an empty text and a Latin one.
StringTableSource ThreeLanguages(u32 version = 3)
{
    StringTableSource source;
    source.m_id = "Wyrmcrusher";
    source.m_version = version;
    source.m_languages.push_back(MakeLanguage("en", "en", {{"HELLO", "Hello"}, {"hello", "hi"}, {"BYE", "Bye"}}));
    source.m_languages.push_back(MakeLanguage("fr", "fr", {{"HELLO", "Bonjour"}, {"hello", "salut"}, {"BYE", "Au revoir"}}));
    source.m_languages.push_back(MakeLanguage("ar", "ar", {{"HELLO", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"}, {"hello", ""}, {"BYE", "OK 1"}}));
    return source;
}

std::string Text(StringTable& table, char const* key)
{
    TranslatedString handle(&table, key);
    Vantle::StringTableData::StringEntry const* value = handle.GetValue();
    return value != nullptr ? std::string(value->m_text, value->m_byteLength) : std::string("<none>");
}

// Counts the files read through it, so a test can tell how often a table reloaded.
class CountingFileSystem : public Vantle::FileSystem_Direct
{
public:
    bool GetFileData(char const* path, void** data, unsigned int* size, bool& allocated) override
    {
        // Counted before the read is tried, so a failed attempt counts as well.
        ++m_reads;
        return FileSystem_Direct::GetFileData(path, data, size, allocated);
    }

    int m_reads = 0;
};

class StringTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Rooting the file system in the temporary folder lets Load take bare names such as
        // "Table_header.str". Tests that call LoadHeader or LoadLanguage pass full paths instead,
        // which m_paths makes readable.
        m_fileSystem.Initialise(m_folder.Path().c_str(), true);
        m_reference.m_fileSystem = &m_fileSystem;
    }

    // The language files land beside the header and take its name with the file id in place of
    // "header", for example Table_fr.str. A failed ASSERT leaves only this helper; the test itself
    // runs on.
    void Write(StringTableSource const& source, std::string const& headerName = "Table_header.str")
    {
        std::string error;
        ASSERT_TRUE(StringTableWriter::WriteFiles(source, m_folder / headerName, error)) << error;
    }

    // Called after Write with the same name, this replaces a single file and leaves the rest of
    // the table as it was.
    void WriteBytes(std::string const& name, std::vector<u8> const& bytes)
    {
        std::string error;
        ASSERT_TRUE(Vantle::ToolFiles::Write(m_folder / name, bytes, error)) << error;
    }

    // Members are destroyed in reverse order, so the folder outlives the file system, and the file
    // system outlives the reference to it. Tables are locals of the test bodies and therefore go
    // before m_device, whose changes they listen to.
    TemporaryFolder m_folder{"stringtable"};
    CountingFileSystem m_fileSystem;
    Vantle::IFileSystemReference m_reference;
    TextTestSupport::LocaleTables m_tables{true, true, false};
    TextTestSupport::TestDeviceProperties m_device;
    TextTestSupport::AbsolutePaths m_paths;
};

// The second base adds GetParam() to the ordinary fixture, so the version tests share its setup.
class StringTableVersionTest : public StringTableTest, public ::testing::WithParamInterface<u32>
{
};

TEST_P(StringTableVersionTest, EveryVersionReadsBackWhatTheWriterWrote)
{
    Write(ThreeLanguages(GetParam()));
    StringTable table;
    if (GetParam() < 2)
    {
        // Without a language list there is nothing to choose from: only LoadLanguage reads texts.
        EXPECT_FALSE(table.Load("Table_header.str", m_reference, "fr", "en"));
        // Load fails only after the header has been read, so its three keys are still there.
        EXPECT_EQ(table.GetHeaderData().m_entries.size(), 3u);
        return;
    }
    ASSERT_TRUE(table.Load("Table_header.str", m_reference, "fr", "en"));
    EXPECT_STREQ(table.GetCurrentLanguage()->m_fileId, "fr");
    EXPECT_EQ(Text(table, "HELLO"), "Bonjour");
    EXPECT_EQ(Text(table, "BYE"), "Au revoir");
    EXPECT_EQ(Text(table, "MISSING"), "<none>");
    // The list keeps the order of the source, where index 1 is fr.
    EXPECT_EQ(std::string(table.GetHeaderData().m_languages[1].m_secondName), "fr");
}

INSTANTIATE_TEST_SUITE_P(Versions, StringTableVersionTest, ::testing::Values(0u, 1u, 2u, 3u),
                         [](::testing::TestParamInfo<u32> const& info) { return "Version" + std::to_string(info.param); });

TEST_F(StringTableTest, OldVersionsDeriveTheBlobFromThePayloadSize)
{
    for (u32 version : {0u, 1u})
    {
        Write(ThreeLanguages(version));
        StringTable table;
        // Loading the two files by path involves no choice of language, which is why it works for
        // versions 0 and 1 where Load does not.
        ASSERT_TRUE(table.LoadHeader((m_folder / "Table_header.str").c_str())) << version;
        ASSERT_TRUE(table.LoadLanguage((m_folder / "Table_fr.str").c_str())) << version;
        EXPECT_EQ(Text(table, "hello"), "salut") << version;
        EXPECT_EQ(table.GetHeaderData().m_entries.size(), 3u);
    }
}

TEST_F(StringTableTest, KeysDifferingOnlyInCaseAreDifferentKeys)
{
    Write(ThreeLanguages());
    StringTable table;
    ASSERT_TRUE(table.Load("Table_header.str", m_reference, "en", "en"));
    EXPECT_EQ(Text(table, "HELLO"), "Hello");
    EXPECT_EQ(Text(table, "hello"), "hi");
    // "Hello" equals neither HELLO nor hello, so an exact lookup finds nothing.
    EXPECT_EQ(table.GetInfo("Hello"), nullptr);
}

TEST_F(StringTableTest, AHandleYieldsTheNewLanguageAfterAChange)
{
    Write(ThreeLanguages());
    StringTable table;
    ASSERT_TRUE(table.Load("Table_header.str", m_reference, "en", "en"));
    // The handle is taken before the change and not renewed; it must look up its text again
    // instead of keeping a pointer into the English data.
    TranslatedString handle = table.GetString("BYE");
    EXPECT_STREQ(handle.GetValue()->m_text, "Bye");
    ASSERT_TRUE(table.PickNewLanguage("fr", "en"));
    EXPECT_STREQ(handle.GetValue()->m_text, "Au revoir");
}

TEST_F(StringTableTest, ADeviceLanguageChangeReloadsOnceWithTheEnglishFallback)
{
    Write(ThreeLanguages());
    StringTable table;
    // The fallback is "fr" on purpose: the last check can then tell it from the fixed "en" used on
    // a device change.
    ASSERT_TRUE(table.Load("Table_header.str", m_reference, "fr", "fr"));
    // A second load must not leave a second listener behind: one change reads one file.
    ASSERT_TRUE(table.Load("Table_header.str", m_reference, "fr", "fr"));
    // Taken after both loads, so only the read caused by the property change is counted. Two
    // listeners would add 2.
    int const readsBefore = m_fileSystem.m_reads;
    m_device.SetProperty(Vantle::DeviceProperties::LANGUAGE, "en-GB");
    EXPECT_EQ(m_fileSystem.m_reads, readsBefore + 1);
    // No language is tagged en-GB, so the end is cut off and "en" matches.
    EXPECT_EQ(Text(table, "HELLO"), "Hello");
    // A tag no language fulfils falls back to "en", not to the "fr" given at load.
    m_device.SetProperty(Vantle::DeviceProperties::LANGUAGE, "ja");
    EXPECT_STREQ(table.GetCurrentLanguage()->m_fileId, "en");
}

TEST_F(StringTableTest, NoRequestTakesTheDeviceLanguage)
{
    Write(ThreeLanguages());
    // The property has to be set before Load, which consults it because the request is null.
    // "fr-CA" is shortened to "fr", the tag on offer.
    m_device.SetProperty(Vantle::DeviceProperties::LANGUAGE, "fr-CA");
    StringTable table;
    ASSERT_TRUE(table.Load("Table_header.str", m_reference, nullptr, "en"));
    EXPECT_EQ(Text(table, "HELLO"), "Bonjour");
}

TEST_F(StringTableTest, AClearedTableNoLongerFollowsTheDeviceLanguage)
{
    Write(ThreeLanguages());
    {
        // The inner scope destroys the table while m_device lives on, so its listener has to be
        // removed by the destructor.
        StringTable table;
        ASSERT_TRUE(table.Load("Table_header.str", m_reference, "fr", "en"));
    }
    // The destroyed table's listener is gone: this must not touch freed memory.
    m_device.SetProperty(Vantle::DeviceProperties::LANGUAGE, "en");
    StringTable table;
    ASSERT_TRUE(table.Load("Table_header.str", m_reference, "fr", "en"));
    table.Clear();
    m_device.SetProperty(Vantle::DeviceProperties::LANGUAGE, "en");
    // After Clear the chosen language is null and no translation entries remain.
    EXPECT_EQ(table.GetCurrentLanguage(), nullptr);
    EXPECT_TRUE(table.GetTranslationData().m_entries.empty());
}

TEST_F(StringTableTest, ALanguageFileOfAnotherTableIsRefused)
{
    Write(ThreeLanguages());
    StringTableSource other = ThreeLanguages();
    other.m_id = "Other";
    // Index 1 is French, so this overwrites the right language with valid data that differs only
    // in its table id.
    WriteBytes("Table_fr.str", StringTableWriter::BuildLanguage(other, 1));
    StringTable table;
    EXPECT_FALSE(table.Load("Table_header.str", m_reference, "fr", "en"));
    // The language was chosen, but no texts were taken from the foreign file.
    EXPECT_STREQ(table.GetCurrentLanguage()->m_fileId, "fr");
    EXPECT_EQ(Text(table, "HELLO"), "<none>");
    // The refusal does no lasting harm: the same table can still switch to a language whose file
    // carries the matching id.
    EXPECT_TRUE(table.PickNewLanguage("en", "en"));
    EXPECT_EQ(Text(table, "HELLO"), "Hello");
}

TEST_F(StringTableTest, AFreshTableAdoptsTheIdOfTheFirstFileItReads)
{
    Write(ThreeLanguages());
    StringTableSource other = ThreeLanguages();
    other.m_id = "Other";
    WriteBytes("Other_header.str", StringTableWriter::BuildHeader(other));
    StringTable table;
    // A language file may come before the header. The table has no id yet and takes the one in
    // this file, after which files with another id are refused.
    ASSERT_TRUE(table.LoadLanguage((m_folder / "Table_fr.str").c_str()));
    EXPECT_EQ(std::memcmp(table.GetTableId(), "Wyrmcrusher", 11), 0);
    EXPECT_FALSE(table.LoadHeader((m_folder / "Other_header.str").c_str()));
    EXPECT_TRUE(table.LoadHeader((m_folder / "Table_header.str").c_str()));
    // The keys come from the header, the texts from the language file read earlier. The refused
    // header in between has not discarded those texts.
    EXPECT_EQ(Text(table, "HELLO"), "Bonjour");
}

TEST_F(StringTableTest, AVersionAboveThreeIsRefused)
{
    std::vector<u8> header = StringTableWriter::BuildHeader(ThreeLanguages());
    // The version is stored at the start of the file with its low byte first, so this turns 3 into
    // 4.
    header[0] = 4;
    WriteBytes("Table_header.str", header);
    StringTable table;
    EXPECT_FALSE(table.Load("Table_header.str", m_reference, "en", "en"));
    // The version is checked before the id is adopted; the first id byte is still 0.
    EXPECT_EQ(table.GetTableId()[0], 0);
}

TEST_F(StringTableTest, EveryCutOfAFileIsRefusedWithoutReadingPastItsEnd)
{
    for (u32 version = 0; version <= 3; ++version)
    {
        std::vector<u8> const header = StringTableWriter::BuildHeader(ThreeLanguages(version));
        std::vector<u8> const language = StringTableWriter::BuildLanguage(ThreeLanguages(version), 0);
        // Stops one byte short of the whole file, and length 0 gives an empty file. Each length
        // gets a fresh table, so no id or data from an earlier attempt can influence the result.
        for (size_t length = 0; length < header.size(); ++length)
        {
            WriteBytes("cut_header.str", std::vector<u8>(header.begin(), header.begin() + length));
            StringTable table;
            EXPECT_FALSE(table.LoadHeader((m_folder / "cut_header.str").c_str())) << version << " " << length;
            // A refused header must not leave a part of its keys behind.
            EXPECT_TRUE(table.GetHeaderData().m_entries.empty());
        }
        for (size_t length = 0; length < language.size(); ++length)
        {
            WriteBytes("cut_en.str", std::vector<u8>(language.begin(), language.begin() + length));
            StringTable table;
            EXPECT_FALSE(table.LoadLanguage((m_folder / "cut_en.str").c_str())) << version << " " << length;
        }
    }
}

TEST_F(StringTableTest, StringReferencesOutsideTheBlobAreRefused)
{
    std::vector<u8> const good = StringTableWriter::BuildLanguage(ThreeLanguages(2), 0);
    // Version 2 language file: header (72), blob size, blob, count, then references.
    u32 const blobSize = good[72] | (good[73] << 8);
    // Skips the header, the blob size, the blob and the count: a blob of 20 bytes would put the
    // first reference at 72 + 4 + 20 + 4 = 100. The size is put together from its two low bytes,
    // enough for these short texts.
    size_t const firstReference = 72 + 4 + blobSize + 4;
    struct Case
    {
        char const* name;
        size_t offset;
        u8 value;
    };
    // 0xF0 is 240, far beyond a blob holding Hello, hi and Bye. The length field lies 8 bytes into
    // a reference. A count of 0x7F claims 127 references where the file has three.
    for (Case const& broken : {Case{"offset past the blob", firstReference, 0xF0},
                               Case{"length past the blob", firstReference + 8, 0xF0},
                               Case{"count past the file", 72 + 4 + blobSize, 0x7F}})
    {
        std::vector<u8> bytes = good;
        bytes[broken.offset] = broken.value;
        WriteBytes("bad_en.str", bytes);
        StringTable table;
        EXPECT_FALSE(table.LoadLanguage((m_folder / "bad_en.str").c_str())) << broken.name;
    }
}

TEST_F(StringTableTest, ArabicTextsAreShapedAndOthersLoadUnchanged)
{
    Write(ThreeLanguages());
    StringTable table;
    ASSERT_TRUE(table.Load("Table_header.str", m_reference, "ar", "en"));
    EXPECT_TRUE(table.IsRightToLeft());
    // The source word is five letters of two bytes each. Presentation forms take three bytes in
    // UTF-8, so the text grows while its character count stays at 5.
    std::string const shaped = Text(table, "HELLO");
    EXPECT_NE(shaped, "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");
    // Shaping turns the five letters into presentation forms, one code point each.
    TranslatedString hello(&table, "HELLO");
    EXPECT_EQ(hello.GetValue()->m_characterCount, 5u);
    EXPECT_EQ(hello.GetValue()->m_byteLength, shaped.size());
    // An empty text loads as an empty value, not as a missing one.
    EXPECT_EQ(Text(table, "hello"), "");
    // A Latin run keeps its reading order.
    EXPECT_EQ(Text(table, "BYE"), "OK 1");
    ASSERT_TRUE(table.PickNewLanguage("en", "en"));
    // The direction follows the current language and is not kept from the Arabic load.
    EXPECT_FALSE(table.IsRightToLeft());
    EXPECT_EQ(Text(table, "HELLO"), "Hello");
}

// Null prefix and suffix mean that the path must be refused. Empty strings cannot mark this, since
// "header" alone is accepted and leaves both parts empty.
struct TemplateCase
{
    char const* name;
    char const* path;
    char const* prefix;
    char const* suffix;
};

void PrintTo(TemplateCase const& c, std::ostream* os)
{
    *os << c.name;
}

class FileNameTemplateTest : public ::testing::TestWithParam<TemplateCase>
{
};

TEST_P(FileNameTemplateTest, TheLastHeaderIgnoringCaseSplitsThePath)
{
    StringTable table;
    TemplateCase const& c = GetParam();
    EXPECT_EQ(table.SetFileNameTemplate(c.path, Vantle::IFileSystemReference()), c.prefix != nullptr);
    // After a refusal both parts read as empty.
    EXPECT_EQ(table.GetFileNamePrefix(), c.prefix != nullptr ? c.prefix : "");
    EXPECT_EQ(table.GetFileNameSuffix(), c.suffix != nullptr ? c.suffix : "");
}

// In "strings/Header/ui_HEADER.str" the folder name matches too, but the split happens at the
// later match, so the folder stays in the prefix. "head" is shorter than the word searched for.
INSTANTIATE_TEST_SUITE_P(Paths, FileNameTemplateTest,
                         ::testing::Values(TemplateCase{"Game", "StringTables/Wyrmcrusher_header.str", "StringTables/Wyrmcrusher_", ".str"},
                                           TemplateCase{"LastOneWins", "strings/Header/ui_HEADER.str", "strings/Header/ui_", ".str"},
                                           TemplateCase{"WordAlone", "header", "", ""},
                                           TemplateCase{"TooShort", "head", nullptr, nullptr},
                                           TemplateCase{"NoWord", "strings/table.str", nullptr, nullptr}),
                         [](::testing::TestParamInfo<TemplateCase> const& info) { return std::string(info.param.name); });

struct ChoiceCase
{
    char const* name;
    std::vector<char const*> tags;
    char const* request;
    char const* fallback;
    // Position of the expected language in tags.
    size_t chosen;
};

void PrintTo(ChoiceCase const& c, std::ostream* os)
{
    *os << c.name;
}

class DisplayLanguageTest : public ::testing::TestWithParam<ChoiceCase>
{
protected:
    // The choice relies on all three tables: likely subtags complete a tag, regions decide
    // containment and the registry supplies preferred values.
    TextTestSupport::LocaleTables m_tables{true, true, true};
    TextTestSupport::AbsolutePaths m_paths;
};

TEST_P(DisplayLanguageTest, ChoosesTheLanguageToDisplay)
{
    ChoiceCase const& c = GetParam();
    StringTableSource source;
    source.m_id = "Choice";
    for (size_t i = 0; i < c.tags.size(); ++i)
    {
        // Numbered file ids keep the files apart even when two languages carry the same tag.
        source.m_languages.push_back(MakeLanguage(c.tags[i], "file" + std::to_string(i), {{"K", "v"}}));
    }
    TemporaryFolder folder{"displaylanguage"};
    std::string error;
    ASSERT_TRUE(StringTableWriter::WriteFiles(source, folder / "c_header.str", error));
    StringTable table;
    // The header alone is enough, since choosing a language reads no texts.
    ASSERT_TRUE(table.LoadHeader((folder / "c_header.str").c_str()));
    StringTable::LanguageInfo const* info = table.GetInfoForDisplayLanguage(nullptr, c.request, c.fallback);
    ASSERT_NE(info, nullptr);
    // Comparing addresses identifies the position in the list, which the tag could not do in the
    // case with "fr" twice.
    EXPECT_EQ(info, &table.GetHeaderData().m_languages[c.chosen]);
}

// For en-AU only the request is shortened: it becomes "en" and takes index 1, while en-GB is not
// cut to fit. es-MX takes es-Latn-419 because 419 holds MX, but given es-419 without a script it
// takes plain es. An empty or invalid request counts as English before the fallback "fr" is tried.
INSTANTIATE_TEST_SUITE_P(
    Choices, DisplayLanguageTest,
    ::testing::Values(ChoiceCase{"CutsOffTheEndOnly", {"en-GB", "en", "fr"}, "en-AU", "en", 1},
                      ChoiceCase{"InvalidRequestIsEnglish", {"fr", "en"}, "xx-invalid!", "fr", 1},
                      ChoiceCase{"NothingMatchesTakesTheFirst", {"fr", "de"}, "ja", "en", 0},
                      ChoiceCase{"FallbackWhenTheRequestFails", {"fr", "de"}, "ja", "de", 1},
                      ChoiceCase{"SameTagTheLaterWins", {"fr", "de", "fr"}, "fr", "en", 2},
                      ChoiceCase{"RegionInsideLatinAmerica", {"es", "es-Latn-419", "en"}, "es-MX", "en", 1},
                      ChoiceCase{"CompletedScriptMustBeCutLast", {"es", "es-419"}, "es-MX", "en", 0},
                      ChoiceCase{"BadHeaderTagsTakeNoPart", {"!!", "en"}, "en", "en", 1},
                      ChoiceCase{"EmptyRequestIsEnglish", {"fr", "en"}, "", "fr", 1}),
    [](::testing::TestParamInfo<ChoiceCase> const& info) { return std::string(info.param.name); });

TEST_F(StringTableTest, AListingNarrowsTheCandidates)
{
    // Replaces the tables loaded by the fixture with a set that includes the registry. When it
    // ends all three are unloaded, and the fixture's own unload afterwards finds nothing left to
    // do.
    TextTestSupport::LocaleTables tables{true, true, true};
    Write(ThreeLanguages());
    std::vector<Vantle::Locale::IETF::LanguageTag> allowed(2);
    ASSERT_TRUE(allowed[0].Parse("fr"));
    ASSERT_TRUE(allowed[1].Parse("en"));
    Vantle::SmartPtr<Vantle::AvailableLanguageListing> listing(new Vantle::AvailableLanguageListing(allowed));
    StringTable table;
    // Arabic is on offer but not allowed: the request falls to the fallback.
    ASSERT_TRUE(table.Load("Table_header.str", m_reference, listing, "ar", "fr"));
    EXPECT_STREQ(table.GetCurrentLanguage()->m_fileId, "fr");
    std::vector<Vantle::Locale::IETF::LanguageTag> none(1);
    ASSERT_TRUE(none[0].Parse("de"));
    Vantle::SmartPtr<Vantle::AvailableLanguageListing> excludesAll(new Vantle::AvailableLanguageListing(none));
    ASSERT_TRUE(table.Load("Table_header.str", m_reference, excludesAll, "fr", "fr"));
    // No language passes this listing, so the result is "en", the first in the header, although
    // "fr" is both request and fallback.
    EXPECT_STREQ(table.GetCurrentLanguage()->m_fileId, "en");
}
} // namespace StringTableTestLocal
} // namespace
