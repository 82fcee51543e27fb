/*
 * Checks that entities written as XML load back with the same content, and that saving to a file
 * either replaces the target whole or fails. Tests load a string, save the entity with SaveToText
 * and then compare or reload that text. The file tests first register a direct file system on the
 * temporary folder with the file manager, under an id that they then pass to SaveToFile, and they
 * unregister it once it is no longer needed.
 */
#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "gamecore/EntityEventBase.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/EntityUnknown.h"
#include "gamecore/GameCoreEntity.h"
#include "gamecore/GameCoreTestSupport.h"
#include "gamecore/files/EntitySerializerXML.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace Vantle;
using namespace Vantle::GameCore;
using Vantle::GameCore::Entities::EntityUnknown;
using Vantle::GameCore::Serialization::EntitySerializerXML;

namespace
{

class EntitySerializerXMLSaveTest : public GameCoreTestSupport::GameCoreFixture
{
protected:
    // Returns null when the text holds no element. The parsed document ends with this call, so the
    // entity has to hold its own copies of what it read.
    GameCoreEntity* LoadText(std::string const& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        EntitySerializerXML serializer;
        GameCoreEntity* entity = serializer.LoadEntityFromXML(document.FirstChildElement());
        if (entity != nullptr)
            Track(entity);
        return entity;
    }

    static std::string ReadWhole(std::string const& path)
    {
        // Binary mode keeps line ends as they are, so comparisons are byte for byte. A file that
        // cannot be opened gives an empty string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(EntitySerializerXMLSaveTest, FixtureSurvivesLoadSaveLoad)
{
    std::string const fixture = ReadWhole(std::string(VANTLE_ENTITY_FIXTURE_DIR) + "/entities.xml");
    ASSERT_FALSE(fixture.empty());
    GameCoreEntity* first = LoadText(fixture);
    ASSERT_NE(first, nullptr);
    EntitySerializerXML serializer;
    std::string const saved = serializer.SaveToText(first);
    GameCoreEntity* second = LoadText(saved);
    ASSERT_NE(second, nullptr);
    // Saving the reloaded entity must give the same text again. Content lost on the very first
    // load would not show here, which is why the list below names the expected pieces.
    EXPECT_EQ(serializer.SaveToText(second), saved);

    // Everything the first load read is in the text: types, ids, flags, values, events, blocks.
    char const* const expected[] = {
        "<GameCoreEntity id=\"root\">",
        "<file path=\"prefabs/panel.xml\" />",
        "<property name=\"title\" data=\"Hello\" type=\"string\" />",
        "<property name=\"count\" data=\"-3\" type=\"int\" />",
        "<property name=\"enabled\" data=\"False\" type=\"bool\" />",
        "<event name=\"onTap\" value=\"open:settings\" />",
        "<event name=\"onHold\" value=\"\" />",
        "<isExplicit value=\"false\" />",
        "<Mystery id=\"unknown\">",
        "<property name=\"colour\" data=\"red\" type=\"string\" />",
        "<dataBlob>AQIDBAUGBwg=</dataBlob>",
        "<property name=\"merged\" data=\"yes\" type=\"string\" />",
        "<EntityUnknown id=\"EntityUnknown\" />",
    };
    for (char const* text : expected)
        EXPECT_NE(saved.find(text), std::string::npos) << text << "\n" << saved;
}

TEST_F(EntitySerializerXMLSaveTest, UnknownTypeSavesBackUnchanged)
{
    // None of these types is known, so the whole subtree has to survive in placeholders. The block
    // "/w==" decodes to the single byte 0xFF and so covers double padding.
    char const* const xml = "<Mystery id=\"m\">"
                            "<property name=\"tint\" data=\"1,2\" type=\"vector2\"/>"
                            "<event name=\"onTap\" value=\"go\"/>"
                            "<dataBlob>AAECAwQ=</dataBlob>"
                            "<Gadget id=\"inner\"><dataBlob>/w==</dataBlob></Gadget>"
                            "</Mystery>";
    GameCoreEntity* entity = LoadText(xml);
    ASSERT_NE(entity, nullptr);
    EntitySerializerXML serializer;
    TiXmlDocument saved;
    saved.Parse(serializer.SaveToText(entity).c_str());
    TiXmlDocument original;
    original.Parse(xml);

    // Printing both sides with the same printer hides differences in indentation and quoting,
    // while the order and values of elements and attributes still count. Starting from the root
    // elements leaves out any declaration before them.
    TiXmlPrinter left;
    TiXmlPrinter right;
    saved.RootElement()->Accept(&left);
    original.RootElement()->Accept(&right);
    EXPECT_STREQ(left.CStr(), right.CStr());
}

TEST_F(EntitySerializerXMLSaveTest, MarkupAndControlCharactersComeBackAsWritten)
{
    GameCoreEntity* entity = LoadText("<GameCoreEntity id=\"a&amp;b\"/>");
    ASSERT_NE(entity, nullptr);
    // Mixes characters that XML must escape with a tab, a newline and a two-byte UTF-8 letter. The
    // literal "&#x41;" has to return as those six characters and not as the letter A, so its
    // ampersand must be escaped too.
    char const text[] = "<tag> \"quoted\" & 'single' \t tab, \n line, &#x41; and \xC3\xA9";
    // The slot needs an event object before the next line can set text on it.
    entity->GetOrAddEvent(AsciiString("onTap")).SetEventPtr(new EntityEventBase(), true);
    entity->FindEvent(AsciiString("onTap"))->GetEventPtr()->SetText(AsciiString(text));
    EntitySerializerXML serializer;
    GameCoreEntity* again = LoadText(serializer.SaveToText(entity));
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->GetId()._GetPtr(), "a&b");
    EXPECT_STREQ(again->FindEvent(AsciiString("onTap"))->GetEventPtr()->GetText()._GetPtr(), text);
}

TEST_F(EntitySerializerXMLSaveTest, DefaultsAndPrefabValuesAreNotWritten)
{
    GameCoreEntity* entity = LoadText("<GameCoreEntity id=\"plain\"/>");
    ASSERT_NE(entity, nullptr);
    EntitySerializerXML serializer;
    std::string const untouched = serializer.SaveToText(entity);
    // An entity with nothing but an id still has properties, but they all hold their defaults and
    // so leave no element.
    EXPECT_EQ(untouched.find("<property"), std::string::npos) << untouched;

    // A value changed by code differs from its default, so it is written.
    entity->SetEnabled(false);
    std::string const changed = serializer.SaveToText(entity);
    // Property values are written with a capital, as in "False".
    EXPECT_NE(changed.find("name=\"enabled\" data=\"False\""), std::string::npos) << changed;
}

TEST_F(EntitySerializerXMLSaveTest, SaveReplacesTheFileAtomically)
{
    FileSystem_Direct* fileSystem = new FileSystem_Direct();
    fileSystem->Initialise(::testing::TempDir().c_str(), false);
    unsigned int const kFileSystemId = 0x5A7E01u;
    FileManager::GetInstance()->AddSystem(fileSystem, kFileSystemId, 1000);

    // The same file as "entity_scene.xml" below, as seen from outside the file manager.
    std::string const target = ::testing::TempDir() + "entity_scene.xml";
    {
        // Puts an older file in place, so the save has to replace and not just create. The block
        // closes the stream before the save starts.
        std::ofstream old(target, std::ios::binary);
        old << "<GameCoreEntity id=\"old\"/>";
    }
    GameCoreEntity* entity = LoadText("<GameCoreEntity id=\"scene\"><Mystery id=\"m\"><dataBlob>AQI=</dataBlob></Mystery>"
                                      "</GameCoreEntity>");
    ASSERT_NE(entity, nullptr);
    EntitySerializerXML serializer;
    EXPECT_TRUE(serializer.SaveToFile(entity, "entity_scene.xml", kFileSystemId));
    EXPECT_EQ(ReadWhole(target), serializer.SaveToText(entity));
    // The save goes through a neighbouring file whose name is the target's plus "tmp"; after a
    // success it must be gone.
    EXPECT_FALSE(std::ifstream(target + "tmp").good());

    File file("entity_scene.xml", FileOpenMode::FILEOPENMODE_READ, kFileSystemId);
    GameCoreEntity* reloaded = serializer.LoadFromFile(file);
    // Unregistered before the next check, which would end the test on failure and leave the system
    // in place.
    FileManager::GetInstance()->RemoveSystem(fileSystem);
    ASSERT_NE(reloaded, nullptr);
    Track(reloaded);
    EXPECT_STREQ(reloaded->GetId()._GetPtr(), "scene");
    ASSERT_NE(reloaded->GetChild("m"), nullptr);
    // The cast holds because an element of unknown type loads as an EntityUnknown. "AQI=" decodes
    // to the two bytes 1 and 2.
    EXPECT_EQ(static_cast<EntityUnknown*>(reloaded->GetChild("m"))->GetDataBlock().size(), 2u);
}

TEST_F(EntitySerializerXMLSaveTest, SaveThatCannotReplaceTheTargetFails)
{
    FileSystem_Direct* fileSystem = new FileSystem_Direct();
    fileSystem->Initialise(::testing::TempDir().c_str(), false);
    unsigned int const kFileSystemId = 0x5A7E02u;
    FileManager::GetInstance()->AddSystem(fileSystem, kFileSystemId, 1000);

    // A non-empty folder in the target's place cannot be replaced by a file.
    std::string const blocked = ::testing::TempDir() + "blocked_scene.xml";
    std::filesystem::create_directories(blocked);
    std::ofstream(blocked + "/inside.txt") << "inside";
    GameCoreEntity* entity = LoadText("<GameCoreEntity id=\"scene\"/>");
    ASSERT_NE(entity, nullptr);
    EntitySerializerXML serializer;
    bool const saved = serializer.SaveToFile(entity, "blocked_scene.xml", kFileSystemId);
    // The result is kept in a variable so that the system can be removed before anything is
    // checked.
    FileManager::GetInstance()->RemoveSystem(fileSystem);
    EXPECT_FALSE(saved);
    // A failed save must leave what was at the target as it was.
    EXPECT_EQ(ReadWhole(blocked + "/inside.txt"), "inside");
    std::filesystem::remove_all(blocked);
}

TEST_F(EntitySerializerXMLSaveTest, SaveOfNothingFails)
{
    EntitySerializerXML serializer;
    // A null entity is refused with false here and gives empty text below, so callers can tell
    // both from a real save.
    EXPECT_FALSE(serializer.SaveToFile(nullptr, "never.xml"));
    EXPECT_TRUE(serializer.SaveToText(nullptr).empty());
}

} // namespace
