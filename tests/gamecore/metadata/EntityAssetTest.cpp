#include "definitions/ComponentBuilderManager.h"
#include "definitions/IEntityBuilder.h"
#include "gamecore/EntityAsset.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreTestSupport.h"
#include "gamecore/metadata/EntityAssetBase.h"
#include "gamecore/metadata/EntityAssetTexture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vantle;
using namespace Vantle::GameCore;
using Vantle::GameCore::Assets::EntityAsset;
using Vantle::GameCore::MetaData::EntityAssetBase;
using Vantle::GameCore::MetaData::EntityAssetTexture;

namespace
{

TEST(EntityAssetTest, PathsAreNormalisedAndCompareExactly)
{
    // "." is dropped and "b/.." cancels out, leaving "a/c.prefab". By the same rule "a/.." shrinks
    // to nothing and counts as empty.
    EXPECT_STREQ(EntityAsset(AsciiString("a/./b/../c.prefab")).GetAssetFilePath()._GetPtr(), "a/c.prefab");
    EXPECT_TRUE(EntityAsset(AsciiString("a/..")).IsEmpty());
    EXPECT_TRUE(EntityAsset().IsEmpty());

    EntityAsset unsaved(AsciiString("x.prefab"));
    unsaved.SetUnsaved();
    EXPECT_TRUE(unsaved.IsUnsaved());
    EXPECT_FALSE(unsaved.IsEmpty());
    // The unsaved mark takes part in comparison: with equal paths, a marked asset still differs
    // from an unmarked one.
    EXPECT_NE(unsaved, EntityAsset(AsciiString("x.prefab")));
    // Assets compare by exact letter case, although the prefab cache treats such spellings as one
    // file.
    EXPECT_NE(EntityAsset(AsciiString("X.prefab")), EntityAsset(AsciiString("x.prefab")));
    EXPECT_EQ(EntityAsset(AsciiString("./x.prefab")), EntityAsset(AsciiString("x.prefab")));

    unsaved.SetAssetFilePath(AsciiString("y.prefab"));
    // Giving the asset another path does not clear the unsaved mark.
    EXPECT_TRUE(unsaved.IsUnsaved());
    EXPECT_TRUE(EntityAsset::GetEmptyInstance().IsEmpty());
}

class EntityAssetMetaDataTest : public GameCoreTestSupport::GameCoreFixture
{
protected:
    void TearDown() override
    {
        // The reader is shared by the whole class, so it would carry over into the next test. The
        // test that runs without a reader depends on this reset.
        EntityAssetTexture::SetTextureSizeReader(EntityAssetTexture::TextureSizeReader());
        GameCoreFixture::TearDown();
    }

    // Builds an entity through the registry and tracks it, so tests must not track it again. It
    // returns null for an unknown type name. The cast is unchecked: T has to match the type the
    // name stands for.
    template <typename T>
    T* Make(char const* typeName)
    {
        Entities::IEntityBuilder* builder = QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(AsciiString(typeName));
        if (builder == nullptr)
            return nullptr;
        GameCoreEntity* entity = builder->Create();
        Track(entity);
        return static_cast<T*>(entity);
    }

    static std::string Text(GameCoreEntity* entity, char const* name)
    {
        UIPropertyMapEntryGeneric* entry = entity->GetPropertyPtr(AsciiString(name));
        return entry == nullptr ? std::string("<none>") : std::string(entry->GetValueAsString()._GetPtr());
    }

    // Knows a single path and answers 256 by 128 for it. For any other path it returns false and
    // leaves both outputs as they were.
    static bool ReadSize(AsciiString const& path, u32& width, u32& height)
    {
        if (!(path == AsciiString("art/hero.png")))
            return false;
        width = 256;
        height = 128;
        return true;
    }
};

TEST_F(EntityAssetMetaDataTest, TypesAreRegisteredWithTheirContract)
{
    EntityAssetBase* base = Make<EntityAssetBase>("EntityAssetBase");
    // Asked for in lower case on purpose: the registry finds the type regardless of letter case.
    EntityAssetTexture* texture = Make<EntityAssetTexture>("entityassettexture");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetTypeInfo(), &EntityAssetTexture::GetTypeInfoStatic());
    EXPECT_TRUE(texture->IsInstanceOf(EntityAssetBase::GetTypeInfoStatic()));
    UIComponentTypeInfo::ContractName const contract("EntityAsset");
    // The contract appears in the first set for the texture type but in the second set for the
    // base type, so the two sides cannot be swapped unnoticed.
    EXPECT_EQ(EntityAssetTexture::GetTypeInfoStatic().GetContractSets().m_first.count(contract), 1u);
    EXPECT_EQ(EntityAssetBase::GetTypeInfoStatic().GetContractSets().m_second.count(contract), 1u);
    EXPECT_EQ(Text(base, "AssetPath"), "");
}

TEST_F(EntityAssetMetaDataTest, NewTextureHasItsDefaults)
{
    EntityAssetTexture* texture = Make<EntityAssetTexture>("EntityAssetTexture");
    ASSERT_NE(texture, nullptr);
    struct Case
    {
        char const* name;
        char const* text;
    };
    // Comparing as text also fixes how values are written: booleans as "True" and "False", sizes
    // as plain decimals.
    Case const cases[] = {{"AssetPath", ""},   {"SourceWidth", "0"}, {"SourceHeight", "0"},   {"Width", "0"},
                          {"Height", "0"},     {"MipMaps", "True"},  {"Wrapping", "False"},   {"TextureAtlas", ""},
                          {"Compression", ""}};
    for (Case const& c : cases)
        EXPECT_EQ(Text(texture, c.name), c.text) << c.name;
}

TEST_F(EntityAssetMetaDataTest, TextureExtensionsIgnoreCaseAndNeedTheDot)
{
    EntityAssetTexture* texture = Make<EntityAssetTexture>("EntityAssetTexture");
    EntityAssetBase* base = Make<EntityAssetBase>("EntityAssetBase");
    struct Case
    {
        char const* extension;
        bool texture;
    };
    // The dot is required, so "png" fails where ".PNG" passes, and ".jpeg" is not accepted
    // although ".Jpg" is. Null and empty are valid questions with the answer false.
    Case const cases[] = {{".PNG", true}, {".tga", true}, {".Jpg", true}, {".tex", true},
                          {".jpeg", false}, {"png", false}, {"", false}, {nullptr, false}};
    for (Case const& c : cases)
    {
        EXPECT_EQ(texture->HandlesExtension(c.extension), c.texture) << (c.extension ? c.extension : "null");
        EXPECT_FALSE(base->HandlesExtension(c.extension));
    }
}

TEST_F(EntityAssetMetaDataTest, DefaultPropertiesComeFromTheTextureFile)
{
    EntityAssetTexture::SetTextureSizeReader(EntityAssetTexture::TextureSizeReader(&EntityAssetMetaDataTest::ReadSize));
    EntityAssetTexture* texture = Make<EntityAssetTexture>("EntityAssetTexture");
    // The path has to be set before CreateDefaultProperties, which asks the reader for the size of
    // exactly this file.
    texture->GetAssetPathEntry()->SetValue(AsciiString("art/hero.png"));
    texture->CreateDefaultProperties();
    EXPECT_EQ(Text(texture, "SourceWidth"), "256");
    EXPECT_EQ(Text(texture, "Width"), "256");
    EXPECT_EQ(Text(texture, "SourceHeight"), "128");
    EXPECT_EQ(Text(texture, "Height"), "128");

    // A width set by hand does not survive: the second call puts 256 back.
    texture->GetWidthEntry()->SetValue(64u);
    texture->CreateDefaultProperties();
    EXPECT_EQ(Text(texture, "Width"), "256");

    // A path without a texture leaves the sizes alone.
    texture->GetWidthEntry()->SetValue(64u);
    texture->GetAssetPathEntry()->SetValue(AsciiString("art/missing.png"));
    texture->CreateDefaultProperties();
    // The reader turned the new path down, so the hand-set 64 stays, and the source width still
    // holds 256 from the earlier file.
    EXPECT_EQ(Text(texture, "Width"), "64");
    EXPECT_EQ(Text(texture, "SourceWidth"), "256");
}

TEST_F(EntityAssetMetaDataTest, WithoutATextureReaderNothingChanges)
{
    EntityAssetTexture* texture = Make<EntityAssetTexture>("EntityAssetTexture");
    texture->GetAssetPathEntry()->SetValue(AsciiString("art/hero.png"));
    texture->CreateDefaultProperties();
    EXPECT_EQ(Text(texture, "SourceWidth"), "0");
}

TEST(EntityAssetTextureTest, CompressionTableListsTheSevenMethods)
{
    struct Case
    {
        char const* name;
        char const* alternative;
        u32 code;
    };
    Case const cases[] = {{"AsIs", nullptr, 0x0FF},
                          {"Raw", nullptr, 0x000},
                          {"ETC1", "ETC", 0x103},
                          {"ETC1_A8", "ETC_A8", 0x006},
                          {"ATC_RGB", "ATITC_RGB", 0x005},
                          {"ATC_RGBA_EXPLICIT", "ATITC_RGBA_EXPLICIT", 0x105},
                          {"ATC_RGBA_INTERPOLATED", "ATITC_RGBA_INTERPOLATED", 0x205}};
    // This has to stop the test on failure, because the loop below indexes both tables with the
    // same count and would run past the shorter one.
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), EntityAssetTexture::kCompressionMethodCount);
    for (u32 i = 0; i < EntityAssetTexture::kCompressionMethodCount; ++i)
    {
        EntityAssetTexture::CompressionMethod const& method = EntityAssetTexture::compressionMethods[i];
        // Rows are compared by index, so the order of the table is fixed along with its content.
        EXPECT_STREQ(method.m_name, cases[i].name);
        if (cases[i].alternative == nullptr)
            EXPECT_EQ(method.m_alternativeName, nullptr);
        else
            EXPECT_STREQ(method.m_alternativeName, cases[i].alternative);
        EXPECT_EQ(method.m_formatCode, cases[i].code);
        EXPECT_EQ(method.m_otherNames[0], nullptr);
        EXPECT_NE(method.m_description, nullptr);
    }
}

} // namespace
