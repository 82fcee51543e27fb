/*
 * Checks how XML elements become entities, with their ids, properties, events, data blocks and
 * children, and what happens with duplicate, malformed or very deep input. Most tests hand a short
 * string to Load and read the result back through PropertyText and EventText. The last two go
 * through LoadFromFile instead; they register a direct file system with the file manager before
 * they open a File, because the name is resolved through it. Entities that load are given to
 * Track, so the fixture destroys them.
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
#include <cstring>
#include <string>
#include <vector>

using namespace Vantle;
using namespace Vantle::GameCore;
using Vantle::GameCore::Entities::EntityUnknown;
using Vantle::GameCore::Serialization::EntitySerializerXML;

namespace
{

class EntitySerializerXMLTest : public GameCoreTestSupport::GameCoreFixture
{
protected:
    /// Loads the document's first element; the result is destroyed at tear-down.
    GameCoreEntity* Load(char const* xml)
    {
        TiXmlDocument document;
        document.Parse(xml);
        EntitySerializerXML serializer;
        // A text without any element passes null on to the serializer, so tests check the result
        // before they use it.
        GameCoreEntity* entity = serializer.LoadEntityFromXML(document.FirstChildElement());
        if (entity != nullptr)
            Track(entity);
        return entity;
    }

    static std::string PropertyText(GameCoreEntity* entity, char const* name)
    {
        UIPropertyMapEntryGeneric* entry = entity->GetPropertyPtr(AsciiString(name));
        // The marker keeps a missing property apart from one whose value is an empty string.
        return entry == nullptr ? std::string("<none>") : std::string(entry->GetValueAsString()._GetPtr());
    }

    static std::string EventText(GameCoreEntity* entity, char const* name)
    {
        EntityEventMappingInfo* slot = entity->FindEvent(AsciiString(name));
        // A slot can be missing, or be there without an event object; both count as no event.
        if (slot == nullptr || slot->GetEventPtr() == nullptr)
            return "<none>";
        return slot->GetEventPtr()->GetText()._GetPtr();
    }
};

TEST_F(EntitySerializerXMLTest, UnknownTypeBecomesPlaceholderNamedAfterElement)
{
    GameCoreEntity* entity = Load("<Foo/>");
    ASSERT_NE(entity, nullptr);
    // Comparing the address of the static type info demands this exact type, where a derived one
    // would not pass.
    EXPECT_EQ(entity->GetTypeInfo(), &EntityUnknown::GetTypeInfoStatic());
    // Without an id attribute the element name becomes the id. The type name is kept separately,
    // so it stays "Foo" even for an element that has an id of its own.
    EXPECT_STREQ(entity->GetId()._GetPtr(), "Foo");
    EXPECT_STREQ(static_cast<EntityUnknown*>(entity)->GetUnknownType()._GetPtr(), "Foo");
    // An entity is explicit unless an isExplicit element says otherwise.
    EXPECT_TRUE(entity->IsExplicit());
}

TEST_F(EntitySerializerXMLTest, EmptyIdAttributeFallsBackToElementName)
{
    GameCoreEntity* entity = Load("<GameCoreEntity id=\"\"/>");
    ASSERT_NE(entity, nullptr);
    // An empty id counts as no id at all, for known types as well as unknown ones.
    EXPECT_STREQ(entity->GetId()._GetPtr(), "GameCoreEntity");
    EXPECT_EQ(entity->GetTypeInfo(), &GameCoreEntity::GetTypeInfoStatic());
}

TEST_F(EntitySerializerXMLTest, ReservedNamesMatchInAnyCaseAndAreNotChildren)
{
    GameCoreEntity* entity = Load("<GameCoreEntity id=\"root\">"
                                  "<Property name=\"title\" data=\"hello\"/>"
                                  "<EVENT name=\"onTap\" value=\"go\"/>"
                                  "<DataBlob>AQID</DataBlob>"
                                  "<IsExplicit value=\"no\"/>"
                                  "</GameCoreEntity>");
    ASSERT_NE(entity, nullptr);
    // If names were compared with their case, these four elements would be taken for entities of
    // unknown type and the count would be 4.
    EXPECT_EQ(entity->GetChildCount(), 0u);
    EXPECT_EQ(PropertyText(entity, "title"), "hello");
    EXPECT_EQ(EventText(entity, "onTap"), "go");
    EXPECT_FALSE(entity->IsExplicit());
}

TEST_F(EntitySerializerXMLTest, ExplicitFlagValues)
{
    struct Case
    {
        char const* element;
        bool expected;
    };
    // The flag is false only for a value such as "false", "0" or "no". An element without a value,
    // or with an empty one, means true.
    Case const cases[] = {
        {"<isExplicit/>", true},
        {"<isExplicit value=\"\"/>", true},
        {"<isExplicit value=\"false\"/>", false},
        {"<isExplicit value=\"0\"/>", false},
        {"<isExplicit value=\"no\"/>", false},
        {"<isExplicit value=\"true\"/>", true},
        // Only the first one counts.
        {"<isExplicit value=\"false\"/><isExplicit value=\"true\"/>", false},
    };
    for (Case const& c : cases)
    {
        std::string xml = std::string("<GameCoreEntity>") + c.element + "</GameCoreEntity>";
        GameCoreEntity* entity = Load(xml.c_str());
        ASSERT_NE(entity, nullptr) << c.element;
        EXPECT_EQ(entity->IsExplicit(), c.expected) << c.element;
    }
}

TEST_F(EntitySerializerXMLTest, PrefabAssetPaths)
{
    struct Case
    {
        char const* content;
        char const* expected;
    };
    // Only elements called file count, in any case, and the last usable path wins: "a" is replaced
    // by "b", while the other element is passed over. The final case is normalised: "." is dropped
    // and "sub/.." cancels out, which leaves "prefabs/b.xml".
    Case const cases[] = {
        // A blank path stops the scan: the later usable path is never seen.
        {"<file path=\"  \"/><file path=\"prefabs/a.xml\"/>", ""},
        {"<other path=\"x\"/><file path=\"a\"/><FILE path=\"b\"/>", "b"},
        {"<file/>", ""},
        {"<file path=\"prefabs/./sub/../b.xml\"/>", "prefabs/b.xml"},
    };
    for (Case const& c : cases)
    {
        // Each case is followed by a second prefabAsset, which must be ignored even when the first
        // one gave no path.
        std::string xml = std::string("<GameCoreEntity><prefabAsset>") + c.content +
                          "</prefabAsset><prefabAsset><file path=\"ignored\"/></prefabAsset></GameCoreEntity>";
        GameCoreEntity* entity = Load(xml.c_str());
        ASSERT_NE(entity, nullptr) << c.content;
        EXPECT_STREQ(entity->GetPrefabAsset().GetAssetFilePath()._GetPtr(), c.expected) << c.content;
        // An empty path is the same as having no prefab.
        EXPECT_EQ(entity->HasPrefabAsset(), c.expected[0] != '\0') << c.content;
    }
}

TEST_F(EntitySerializerXMLTest, PropertyTypesForNewAndDeclaredNames)
{
    GameCoreEntity* entity = Load("<GameCoreEntity>"
                                  "<property name=\"speed\" data=\"2.5\" type=\"float\"/>"
                                  "<property name=\"count\" data=\"7\" type=\"UIPT_int\"/>"
                                  "<property name=\"capital\" data=\"1.5\" type=\"Float\"/>"
                                  "<property name=\"untyped\" data=\"x\"/>"
                                  "<property name=\"nodata\" type=\"int\"/>"
                                  "<property data=\"skipped\"/>"
                                  "<property name=\"enabled\" data=\"false\" type=\"string\"/>"
                                  "</GameCoreEntity>");
    ASSERT_NE(entity, nullptr);
    struct Case
    {
        char const* name;
        UIPropertyType::UIPropertyType type;
    };
    // For a new name the type attribute decides, with or without the UIPT_ prefix, but its case
    // matters: "Float" is not recognised and the value stays the string "1.5". A missing type also
    // means string, and a missing value still creates the property. The entity already has
    // "enabled" as a bool, so the type string in the document does not change it.
    Case const cases[] = {
        {"speed", UIPropertyType::UIPT_float},   {"count", UIPropertyType::UIPT_int},
        {"capital", UIPropertyType::UIPT_string}, {"untyped", UIPropertyType::UIPT_string},
        {"nodata", UIPropertyType::UIPT_int},     {"enabled", UIPropertyType::UIPT_bool},
    };
    for (Case const& c : cases)
    {
        UIPropertyMapEntryGeneric* entry = entity->GetPropertyPtr(AsciiString(c.name));
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->GetType(), c.type) << c.name;
        // Being named in the document is enough to mark a property as explicit, even without data.
        EXPECT_TRUE(entry->IsExplicit()) << c.name;
    }
    EXPECT_EQ(PropertyText(entity, "capital"), "1.5");
    // The text "false" was converted for the bool property and reached the entity's own flag.
    EXPECT_FALSE(entity->GetIsEnabled());
}

TEST_F(EntitySerializerXMLTest, LaterEventOfSameNameWinsAndMissingValueIsEmpty)
{
    GameCoreEntity* entity = Load("<GameCoreEntity>"
                                  "<event name=\"onTap\" value=\"first\"/>"
                                  "<event name=\"onTap\" value=\"second\"/>"
                                  "<event name=\"onHold\"/>"
                                  "<event value=\"nameless\"/>"
                                  "</GameCoreEntity>");
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(EventText(entity, "onTap"), "second");
    EXPECT_EQ(EventText(entity, "onHold"), "");
    // The two onTap elements share one slot, and the event without a name adds none; onTap and
    // onHold remain.
    EXPECT_EQ(entity->GetEvents().size(), 2u);
}

TEST_F(EntitySerializerXMLTest, UnknownEntityKeepsFirstDataBlob)
{
    // "AQID" is 01 02 03; the second block is ignored.
    GameCoreEntity* entity = Load("<Mystery><dataBlob>AQID</dataBlob><dataBlob>BAUG</dataBlob></Mystery>");
    ASSERT_NE(entity, nullptr);
    std::vector<u8> const expected = {1, 2, 3};
    // Joining the blocks would give six bytes, and letting the last one win would give 4, 5, 6.
    EXPECT_EQ(static_cast<EntityUnknown*>(entity)->GetDataBlock(), expected);
}

TEST_F(EntitySerializerXMLTest, BadBase64GroupKeepsBytesBeforeIt)
{
    // Base64 is read in groups of four: "AQID" gives 1, 2, 3, then "=A==" is invalid because
    // padding cannot open a group. Decoding ends there, so the valid "BAUG" after it is not read
    // either.
    GameCoreEntity* entity = Load("<Mystery><dataBlob>AQID=A==BAUG</dataBlob></Mystery>");
    ASSERT_NE(entity, nullptr);
    std::vector<u8> const expected = {1, 2, 3};
    EXPECT_EQ(static_cast<EntityUnknown*>(entity)->GetDataBlock(), expected);
}

TEST_F(EntitySerializerXMLTest, SameIdSiblingsMergeIntoOneEntity)
{
    GameCoreEntity* root = Load("<GameCoreEntity id=\"root\">"
                                "<GameCoreEntity id=\"child\"><property name=\"a\" data=\"1\"/></GameCoreEntity>"
                                "<GameCoreEntity id=\"child\"><property name=\"a\" data=\"2\"/>"
                                "<property name=\"b\" data=\"3\"/></GameCoreEntity>"
                                "</GameCoreEntity>");
    ASSERT_NE(root, nullptr);
    // The second element is applied to the entity the first one made: "a" goes from 1 to 2, "b" is
    // added, and no second child appears.
    ASSERT_EQ(root->GetChildCount(), 1u);
    GameCoreEntity* child = root->GetFirstChild();
    EXPECT_EQ(PropertyText(child, "a"), "2");
    EXPECT_EQ(PropertyText(child, "b"), "3");
}

TEST_F(EntitySerializerXMLTest, SameIdOfUnrelatedTypeSkipsElementAndSubtree)
{
    GameCoreEntity* root = Load("<GameCoreEntity id=\"root\">"
                                "<GameCoreEntity id=\"child\"><property name=\"a\" data=\"1\"/></GameCoreEntity>"
                                "<Mystery id=\"child\"><property name=\"a\" data=\"2\"/>"
                                "<GameCoreEntity id=\"grandchild\"/></Mystery>"
                                "<GameCoreEntity id=\"after\"/>"
                                "</GameCoreEntity>");
    ASSERT_NE(root, nullptr);
    // The Mystery element clashes with the existing child, whose type is unrelated, so it is
    // dropped together with its grandchild. Loading goes on with the next sibling, which leaves
    // "child" and "after".
    ASSERT_EQ(root->GetChildCount(), 2u);
    GameCoreEntity* child = root->GetChild("child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTypeInfo(), &GameCoreEntity::GetTypeInfoStatic());
    EXPECT_EQ(PropertyText(child, "a"), "1");
    // The skipped subtree must not end up below the entity that already holds the id.
    EXPECT_EQ(child->GetChildCount(), 0u);
    EXPECT_NE(root->GetChild("after"), nullptr);
}

TEST_F(EntitySerializerXMLTest, ChildrenLoadInDocumentOrderWithTheirContent)
{
    // The property stands between two children, to show that reserved elements are picked up
    // wherever they appear and do not disturb the order of the children.
    GameCoreEntity* root = Load("<GameCoreEntity id=\"root\">"
                                "<GameCoreEntity id=\"first\"><Mystery id=\"inner\"/></GameCoreEntity>"
                                "<property name=\"late\" data=\"x\"/>"
                                "<GameCoreEntity id=\"second\"/>"
                                "</GameCoreEntity>");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetChildCount(), 2u);
    EXPECT_STREQ(root->GetFirstChild()->GetId()._GetPtr(), "first");
    EXPECT_STREQ(root->GetLastChild()->GetId()._GetPtr(), "second");
    // The inner entity is reached by its path from the root, so the nested content was attached
    // under "first" and not beside it.
    EXPECT_NE(root->FindEntity(AsciiString("first.inner")), nullptr);
    EXPECT_EQ(PropertyText(root, "late"), "x");
}

TEST_F(EntitySerializerXMLTest, NestingPastTheBoundStopsLoadingThere)
{
    std::string xml;
    // Far deeper than the loader will follow. The repeated id does no harm, because only siblings
    // with the same id are merged.
    int const depth = 400;
    for (int i = 0; i < depth; ++i)
        xml += "<GameCoreEntity id=\"n\">";
    for (int i = 0; i < depth; ++i)
        xml += "</GameCoreEntity>";
    GameCoreEntity* root = Load(xml.c_str());
    // Reaching the bound does not fail the load: the levels above it are kept.
    ASSERT_NE(root, nullptr);
    int levels = 0;
    // Each level has at most one child, so following the first child counts the depth.
    for (GameCoreEntity* entity = root; entity != nullptr; entity = entity->GetFirstChild())
        ++levels;
    // The range leaves the exact bound open. It has to allow more than 100 levels yet cut in
    // before 400.
    EXPECT_GT(levels, 100);
    EXPECT_LT(levels, depth);
}

TEST_F(EntitySerializerXMLTest, LoadFromFileReadsTextAndRejectsDocumentsWithoutElement)
{
    // Files come through the file manager, as the game's bundle and prefab files do.
    FileSystem_Direct* fileSystem = new FileSystem_Direct();
    fileSystem->Initialise(::testing::TempDir().c_str(), true);
    unsigned int const kFileSystemId = 0x5E71A1u;
    FileManager::GetInstance()->AddSystem(fileSystem, kFileSystemId, 1000);
    struct Case
    {
        char const* content;
        bool loads;
    };
    // A document with only a declaration and a comment, an empty file and a tag that is cut off
    // all lack a usable root element and must give null.
    Case const cases[] = {
        {"<?xml version=\"1.0\"?><!-- only a comment -->", false},
        {"", false},
        {"<GameCoreEntity id=\"fromFile\"><Mystery/></GameCoreEntity>", true},
        {"<GameCoreEntity", false},
    };
    int index = 0;
    for (Case const& c : cases)
    {
        // Each case gets its own file name, so none reads what another one wrote.
        std::string const name = "entity_file_" + std::to_string(index++) + ".xml";
        FILE* out = std::fopen((::testing::TempDir() + name).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        // The length comes from strlen, so no terminator is written and the empty case makes a
        // file of zero bytes.
        std::fwrite(c.content, 1, std::strlen(c.content), out);
        // Closing writes out the buffered text; the File below would otherwise see an empty or
        // partial document.
        std::fclose(out);
        File file(name.c_str(), FileOpenMode::FILEOPENMODE_READ);
        EntitySerializerXML serializer;
        GameCoreEntity* entity = serializer.LoadFromFile(file);
        EXPECT_EQ(entity != nullptr, c.loads) << c.content;
        if (entity != nullptr)
        {
            Track(entity);
            EXPECT_STREQ(entity->GetId()._GetPtr(), "fromFile");
            // The Mystery element counts as a child, since unknown types load as placeholders.
            EXPECT_EQ(entity->GetChildCount(), 1u);
        }
    }
    FileManager::GetInstance()->RemoveSystem(fileSystem);
}

TEST_F(EntitySerializerXMLTest, FixtureWithEveryElementLoadsWhole)
{
    FileSystem_Direct* fileSystem = new FileSystem_Direct();
    fileSystem->Initialise(VANTLE_ENTITY_FIXTURE_DIR, true);
    FileManager::GetInstance()->AddSystem(fileSystem, 0x5E71A2u, 1000);
    File file("entities.xml", FileOpenMode::FILEOPENMODE_READ);
    EntitySerializerXML serializer;
    GameCoreEntity* root = serializer.LoadFromFile(file);
    // Removed as soon as the load is done, so that a failed check further down cannot leave the
    // system registered for other tests.
    FileManager::GetInstance()->RemoveSystem(fileSystem);
    ASSERT_NE(root, nullptr);
    Track(root);

    EXPECT_STREQ(root->GetPrefabAsset().GetAssetFilePath()._GetPtr(), "prefabs/panel.xml");
    EXPECT_TRUE(root->IsExplicit());
    struct Case
    {
        char const* name;
        UIPropertyType::UIPropertyType type;
        char const* text;
    };
    // Where the text is null only the type is compared, because the check below skips the value.
    Case const cases[] = {
        {"title", UIPropertyType::UIPT_string, "Hello"},  {"speed", UIPropertyType::UIPT_float, nullptr},
        {"count", UIPropertyType::UIPT_int, "-3"},        {"mask", UIPropertyType::UIPT_uint, "7"},
        {"visible", UIPropertyType::UIPT_bool, nullptr},  {"offset", UIPropertyType::UIPT_vector2, nullptr},
        {"position", UIPropertyType::UIPT_vector3, nullptr}, {"bounds", UIPropertyType::UIPT_Vector4, nullptr},
        {"tint", UIPropertyType::UIPT_colour, nullptr},   {"angle", UIPropertyType::UIPT_rotation, nullptr},
    };
    for (Case const& c : cases)
    {
        UIPropertyMapEntryGeneric* entry = root->GetPropertyPtr(AsciiString(c.name));
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->GetType(), c.type) << c.name;
        if (c.text != nullptr)
        {
            EXPECT_EQ(PropertyText(root, c.name), c.text) << c.name;
        }
    }
    EXPECT_FALSE(root->GetIsEnabled());
    EXPECT_EQ(EventText(root, "onTap"), "open:settings");
    EXPECT_EQ(EventText(root, "onHold"), "");

    // Exactly two children are expected here, "child" and the "EntityUnknown" looked up at the
    // end.
    ASSERT_EQ(root->GetChildCount(), 2u);
    GameCoreEntity* child = root->GetChild("child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->IsExplicit());
    EXPECT_EQ(PropertyText(child, "merged"), "yes");
    // The dotted path goes through "child", so this also shows that nested content was attached to
    // the right parent.
    GameCoreEntity* unknown = root->FindEntity(AsciiString("child.unknown"));
    ASSERT_NE(unknown, nullptr);
    std::vector<u8> const block = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(static_cast<EntityUnknown*>(unknown)->GetDataBlock(), block);
    // The id is "unknown" while the type keeps the element name "Mystery", so the two are stored
    // apart.
    EXPECT_STREQ(static_cast<EntityUnknown*>(unknown)->GetUnknownType()._GetPtr(), "Mystery");
    // An element may carry the placeholder type's own name and must load like any other child.
    EXPECT_NE(root->GetChild("EntityUnknown"), nullptr);
}

} // namespace
