/*
 * Checks how texture and atlas properties turn their child values into packed atlases, queued
 * textures or standalone loads. The fixture starts the property manager, hands GameTextureLoading
 * a container of atlases, and installs a loader that notes each path in m_loads and returns no
 * texture, so a load can be told from a queued texture without image files. Tests change children
 * through strings and read the result back from the atlas or the texture. The settings held by
 * GameTextureLoading outlast a fixture, so TearDown resets them for the next test.
 */
#include "game/base/GamePropertyTexture.h"
#include "game/base/GamePropertyTextureAtlas.h"
#include "game/base/GameTextureLoading.h"

#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyManager.h"
#include "renderer/2D/VertBatchTexture.h"
#include "renderer/Texture2D.h"
#include "renderer/atlas/DynamicTextureAtlas.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace
{
namespace TextureGamePropertiesTestLocal
{
class TextureGamePropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        m_atlases = GamePropertyContainer::NewContainer("Texture Atlases");
        GameTextureLoading::SetAtlasContainer(m_atlases.Get());
        // The lambda captures this fixture, so it must not stay installed after the test; TearDown
        // swaps in an empty loader.
        GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader(
            [this](Vantle::AsciiString const& path) {
                m_loads.push_back(path._GetPtr());
                return Vantle::SmartPtr<Vantle::Texture2D>();
            }));
    }
    void TearDown() override
    {
        GameTextureLoading::SetAtlasContainer(nullptr);
        GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader());
        GameTextureLoading::SetRenderScale(1.0f);
        GameTextureLoading::SetLowMemoryDevice(false);
        // The fixture's hold on the atlases ends while the manager still exists; left to the
        // member's destructor, it would end after Destroy.
        m_atlases = _GamePropertyPtr<GamePropertyContainer>();
        GamePropertyManager::Destroy();
    }

    /// An atlas child of the game's atlases, set up from the given children.
    GamePropertyTextureAtlas* AddAtlas(char const* id)
    {
        _GamePropertyPtr<GameProperty> atlas = GamePropertyManager::GetInstance()->CreateGamePropertyOfType(
            "GamePropertyTextureAtlas");
        atlas->SetID(id);
        m_atlases->AddProperty(atlas, true, -1);
        // A borrowed pointer: m_atlases holds the atlas until TearDown.
        return dynamic_cast<GamePropertyTextureAtlas*>(m_atlases->GetChild(id).Get());
    }

    // Gives an empty pointer when the created property is not a GamePropertyTexture. The typed
    // pointer is built while created still holds the object, leaving no moment without an owner.
    _GamePropertyPtr<GamePropertyTexture> MakeTexture()
    {
        _GamePropertyPtr<GameProperty> created = GamePropertyManager::GetInstance()->CreateGamePropertyOfType("Texture");
        auto* texture = dynamic_cast<GamePropertyTexture*>(created.Get());
        if (texture != nullptr)
        {
            texture->SetupDefaults();
        }
        return _GamePropertyPtr<GamePropertyTexture>(texture);
    }

    _GamePropertyPtr<GamePropertyContainer> m_atlases;
    std::vector<std::string> m_loads;
};

// With no children set, the atlas still gets a 1024 by 1024 page without padding. Reverting an
// empty queue changes nothing, and a name that was never added is not found.
TEST_F(TextureGamePropertiesTest, EmptyAtlasElementBecomesADefaultPackedAtlas)
{
    GamePropertyTextureAtlas* atlas = AddAtlas("snakeAtlas");
    ASSERT_NE(nullptr, atlas);
    atlas->SetupDefaults();
    ASSERT_NE(nullptr, atlas->GetAtlas());
    EXPECT_EQ(1024u, atlas->GetAtlas()->GetPageWidth());
    EXPECT_EQ(1024u, atlas->GetAtlas()->GetPageHeight());
    EXPECT_EQ(Vantle::ATLAS_TEXTURE_MODE_RGBA8, atlas->GetAtlas()->GetTextureMode());
    EXPECT_EQ(0, atlas->m_padding);
    EXPECT_FALSE(atlas->HasRuntimeTextures());
    atlas->RevertToSaved();
    EXPECT_FALSE(atlas->HasRuntimeTextures());
    EXPECT_FALSE(atlas->FindTexture("anything.tex", Vantle::SmartPtr<Vantle::VertBatchTexture>()));
}

TEST_F(TextureGamePropertiesTest, ChangingAPageParameterReplacesThePackedAtlasAndKeepsTheQueue)
{
    GamePropertyTextureAtlas* atlas = AddAtlas("airEnemies");
    atlas->SetupDefaults();
    atlas->AddTextureDeferred("missing/first.tex", Vantle::SmartPtr<Vantle::VertBatchTexture>(new Vantle::VertBatchTexture()));
    EXPECT_TRUE(atlas->HasRuntimeTextures());
    // The new width arrives as text, and that change alone must be enough for GetAtlas to report a
    // page 512 wide, with the height still at its default of 1024.
    atlas->GetChild("Width")->SetValueFromString("512");
    ASSERT_NE(nullptr, atlas->GetAtlas());
    EXPECT_EQ(512u, atlas->GetAtlas()->GetPageWidth());
    EXPECT_EQ(1024u, atlas->GetAtlas()->GetPageHeight());
    atlas->RevertToSaved();
    EXPECT_FALSE(atlas->HasRuntimeTextures());
}

TEST_F(TextureGamePropertiesTest, AtlasesAreMadeSmallerByTheRenderScale)
{
    struct Case
    {
        float m_renderScale;
        u32 m_pageWidth;
    };
    // The default page side is divided by the scale: 1024 / 2 = 512.
    Case const cases[] = {{1.0f, 1024u}, {2.0f, 512u}};
    for (Case const& entry : cases)
    {
        GameTextureLoading::SetRenderScale(entry.m_renderScale);
        GamePropertyTextureAtlas atlas;
        atlas.SetupDefaults();
        ASSERT_NE(nullptr, atlas.GetAtlas());
        EXPECT_EQ(entry.m_pageWidth, atlas.GetAtlas()->GetPageWidth()) << entry.m_renderScale;
    }
}

TEST_F(TextureGamePropertiesTest, AtlasFormatIsReadAndWrittenByName)
{
    struct Case
    {
        char const* m_name;
        int m_value;
        char const* m_written;
    };
    // Names are matched with their case: the lower-case spelling ends as value 0 and is written
    // back as an empty string, not as a mode name.
    Case const cases[] = {{"ATLAS_TEXTURE_MODE_RGBA4", 3, "ATLAS_TEXTURE_MODE_RGBA4"},
                          {"ATLAS_TEXTURE_MODE_RGB8", 4, "ATLAS_TEXTURE_MODE_RGB8"},
                          {"atlas_texture_mode_rgba8", 0, ""}};
    for (Case const& entry : cases)
    {
        _GamePropertyPtr<GameProperty> format =
            GamePropertyManager::GetInstance()->CreateGamePropertyOfType("AtlasTextureMode");
        ASSERT_TRUE(format);
        EXPECT_STREQ("ATLAS_TEXTURE_MODE_RGBA8", format->GetValueAsString()._GetPtr());
        TiXmlElement element("AtlasTextureMode");
        element.SetAttribute("value", entry.m_name);
        format->Parse(&element);
        auto* typed = static_cast<GamePropertyBaseType<Vantle::TextureAtlasTextureMode>*>(format.Get());
        EXPECT_EQ(entry.m_value, static_cast<int>(typed->m_value)) << entry.m_name;
        TiXmlElement written("AtlasTextureMode");
        format->Write(&written);
        EXPECT_STREQ(entry.m_written, written.Attribute("value")) << entry.m_name;
    }
}

TEST_F(TextureGamePropertiesTest, TextureWithoutAnAtlasLoadsItsFileStandaloneBlended)
{
    _GamePropertyPtr<GamePropertyTexture> texture = MakeTexture();
    ASSERT_TRUE(texture);
    EXPECT_TRUE(m_loads.empty());
    texture->GetChild("File Path")->SetValueFromString("sprites/tank");
    EXPECT_EQ((std::vector<std::string>{"sprites/tank.tex"}), m_loads);
    EXPECT_EQ(Vantle::TextureInfo::TB_Blended, texture->m_blendMode);
    EXPECT_EQ(1, texture->GetTextureRef().GetPreferredBlendMode());
    EXPECT_EQ(1, texture->GetBatchTexture()->GetPreferredBlendMode());

    // A blend change has to reach both the texture reference and the batch texture, taking the
    // number from 1 to 2.
    texture->GetChild("Blend Mode")->SetValueFromString("TB_Additive");
    EXPECT_EQ(2, texture->GetTextureRef().GetPreferredBlendMode());
    EXPECT_EQ(2, texture->GetBatchTexture()->GetPreferredBlendMode());

    // With loading disabled a new path is kept but not loaded, so the count stays at 1; the kept
    // path shows up in the next load.
    texture->GetChild("Disable Load")->SetValueFromString("true");
    texture->GetChild("File Path")->SetValueFromString("sprites/plane");
    EXPECT_EQ(1u, m_loads.size());
    // The atlas still re-points: without an atlas it loads standalone.
    texture->GetChild("Atlas")->SetValueFromString("missing");
    EXPECT_EQ((std::vector<std::string>{"sprites/tank.tex", "sprites/plane.tex"}), m_loads);
    // Without an atlas there is nothing to override.
    texture->GetChild("Atlas")->SetValueFromString("");
    // Counted after the atlas name is cleared, so a load caused by that change is not put down to
    // the override.
    size_t const loads = m_loads.size();
    texture->LoadStandaloneOverride();
    EXPECT_EQ(loads, m_loads.size());
}

TEST_F(TextureGamePropertiesTest, TextureInAPackedAtlasIsQueuedNotLoaded)
{
    GamePropertyTextureAtlas* atlas = AddAtlas("snakeAtlas");
    atlas->SetupDefaults();
    _GamePropertyPtr<GamePropertyTexture> texture = MakeTexture();
    // Named before the path: with no path yet there is nothing to queue. Once the path is set, the
    // texture goes to the atlas's queue and not to the loader.
    texture->GetChild("Atlas")->SetValueFromString("snakeAtlas");
    EXPECT_FALSE(atlas->HasRuntimeTextures());
    texture->GetChild("File Path")->SetValueFromString("segments/red");
    EXPECT_TRUE(m_loads.empty());
    EXPECT_TRUE(atlas->HasRuntimeTextures());
    // Queued is not packed: the batch texture has no atlas record yet.
    EXPECT_EQ(nullptr, texture->GetBatchTexture()->GetAtlasRec());
    EXPECT_EQ(atlas, texture->FindAtlas());
    // Not drawable yet: the override loads the image standalone.
    texture->LoadStandaloneOverride();
    EXPECT_EQ((std::vector<std::string>{"segments/red.tex"}), m_loads);
    texture->UnloadStandaloneOverride();
    EXPECT_FALSE(texture->GetTextureRef().GetTexture());
}

// With no texture the size is 0, an override answers in its place, and an override of 0 by 0 takes
// the answer back to 0.
TEST(GameTextureReferenceTest, SizeOverridesStandInForTheTexturesSize)
{
    GameTextureReference container;
    EXPECT_EQ(0u, container.GetWidth());
    container.SetSizeOverride(64, 32);
    EXPECT_EQ(64u, container.GetWidth());
    EXPECT_EQ(32u, container.GetHeight());
    container.SetSizeOverride(0, 0);
    EXPECT_EQ(0u, container.GetHeight());
}
} // namespace TextureGamePropertiesTestLocal
} // namespace
