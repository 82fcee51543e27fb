/*
 * Loads a scene with its prefabs through the file manager, checks the entity tree that results,
 * then saves it and loads it back. SetUp adds a direct file system over the fixture directory,
 * which has to happen before LoadScene asks the editor for "scene.xml". Loaded scenes are tracked,
 * so the base fixture destroys them at tear-down. ChildIds and Text turn child order and property
 * values into strings that the tests compare directly.
 */
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "gamecore/EntityAsset.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/EntityUnknown.h"
#include "gamecore/GameCoreEntity.h"
#include "gamecore/GameCoreTestSupport.h"
#include "gamecore/files/EntitySerializerXML.h"
#include "gamecore/files/GameCoreEditor.h"
#include "gamecore/metadata/EntityAssetTexture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

using namespace Vantle;
using namespace Vantle::GameCore;
using Vantle::GameCore::Assets::EntityAsset;
using Vantle::GameCore::Entities::EntityUnknown;
using Vantle::GameCore::MetaData::EntityAssetTexture;
using Vantle::GameCore::Serialization::EntitySerializerXML;

namespace
{

/// The scene fixture and its prefabs, read through the file manager as the game reads entity
/// files.
class EntityFixtureTest : public GameCoreTestSupport::GameCoreFixture
{
protected:
    void SetUp() override
    {
        GameCoreFixture::SetUp();
        m_files = new FileSystem_Direct();
        m_files->Initialise(VANTLE_ENTITY_SCENE_FIXTURE_DIR, true);
        FileManager::GetInstance()->AddSystem(m_files, 0x5CE7E1u, 1500);
    }

    void TearDown() override
    {
        // The editor is not a member of the fixture, so prefabs left loaded would outlast this
        // test. The base tear-down comes last, mirroring SetUp, where it comes first.
        GetEditor().UnloadAllPrefabs();
        FileManager::GetInstance()->RemoveSystem(m_files);
        GameCoreFixture::TearDown();
    }

    GameCoreEntity* LoadScene()
    {
        GameCoreEntity* scene = GetEditor().LoadEntity(EntityAsset(AsciiString("scene.xml")));
        // A failed load is passed on as null, and the tests assert on it before using the scene.
        if (scene != nullptr)
            Track(scene);
        return scene;
    }

    static std::string ChildIds(GameCoreEntity* entity)
    {
        std::string ids;
        // Follows the sibling links, so the string shows the order of the children as well as
        // which ones exist.
        for (GameCoreEntity* child = entity->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            ids += (ids.empty() ? "" : ",") + std::string(child->GetId()._GetPtr());
        return ids;
    }

    static std::string Text(GameCoreEntity* entity, char const* name)
    {
        UIPropertyMapEntryGeneric* entry = entity->GetPropertyPtr(AsciiString(name));
        // The marker keeps a missing property apart from one whose value is empty.
        return entry == nullptr ? std::string("<none>") : std::string(entry->GetValueAsString()._GetPtr());
    }

    FileSystem_Direct* m_files = nullptr;
};

TEST_F(EntityFixtureTest, SceneLoadsWithItsPrefabsApplied)
{
    GameCoreEntity* scene = LoadScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(ChildIds(scene), "options,gizmo,heroTexture,loop");
    EXPECT_EQ(Text(scene, "title"), "Options");
    EXPECT_EQ(Text(scene, "count"), "-3");

    // The panel's children in its order; the file's extra "help" stays after "ok", where it was;
    // the implicit "stale" is gone.
    GameCoreEntity* options = scene->GetChild("options");
    EXPECT_EQ(ChildIds(options), "title,ok,help,cancel");
    EXPECT_EQ(Text(options, "isPickable"), "False");
    EXPECT_EQ(Text(options->GetChild("ok"), "enabled"), "True");
    GameCoreEntity* cancel = options->GetChild("cancel");
    // This child is not explicit, yet it carries a property value and a label child of its own.
    EXPECT_FALSE(cancel->IsExplicit());
    EXPECT_EQ(Text(cancel, "enabled"), "True");
    ASSERT_NE(cancel->GetChild("label"), nullptr);
    EXPECT_EQ(Text(cancel->GetChild("label"), "isPickable"), "False");

    GameCoreEntity* gizmo = scene->GetChild("gizmo");
    // The file's Gizmo element becomes an EntityUnknown, which still holds its 8 bytes of data and
    // its "handle" property.
    ASSERT_TRUE(gizmo->IsInstanceOf(EntityUnknown::GetTypeInfoStatic()));
    EXPECT_EQ(static_cast<EntityUnknown*>(gizmo)->GetDataBlock().size(), 8u);
    EXPECT_EQ(Text(gizmo, "handle"), "3");

    GameCoreEntity* texture = scene->GetChild("heroTexture");
    ASSERT_TRUE(texture->IsInstanceOf(EntityAssetTexture::GetTypeInfoStatic()));
    EXPECT_EQ(Text(texture, "AssetPath"), "art/hero.png");
    EXPECT_EQ(Text(texture, "Compression"), "ETC1");
    EXPECT_EQ(Text(texture, "MipMaps"), "False");

    // The prefab that names itself loads once and is applied without following itself.
    EXPECT_EQ(ChildIds(scene->GetChild("loop")), "again");
}

TEST_F(EntityFixtureTest, SceneSavesAndLoadsBackTheSame)
{
    GameCoreEntity* scene = LoadScene();
    ASSERT_NE(scene, nullptr);
    EntitySerializerXML serializer;
    std::string const saved = serializer.SaveToText(scene);
    TiXmlDocument document;
    document.Parse(saved.c_str());
    // The reload goes straight through the serializer and not through the editor's LoadEntity as
    // the first load did.
    GameCoreEntity* again = serializer.LoadEntityFromXML(document.FirstChildElement());
    ASSERT_NE(again, nullptr);
    Track(again);
    // Equal texts show that saving is stable, but something lost in the first save would be
    // missing from both. The two checks below therefore look at the content itself.
    EXPECT_EQ(serializer.SaveToText(again), saved);
    EXPECT_EQ(ChildIds(again->GetChild("options")), "title,ok,help,cancel");
    // The unknown entity is written under the type name from the file, not as EntityUnknown, so a
    // save does not lose the type.
    EXPECT_NE(saved.find("<Gizmo id=\"gizmo\">"), std::string::npos) << saved;
}

} // namespace
