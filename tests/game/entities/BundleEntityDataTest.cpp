/*
 * Reads the bundle's real sprite and trail property files through the entity builders and compares
 * them with the list of sheets that the texture tool draws. The fixture mounts the bundle's source
 * directory, loads both builders through an EntityManager and parses the list into a map keyed by
 * texture path. The tests then walk the loaded templates and look up each texture in that map, so
 * a wrong path, frame size or frame number in the data fails here.
 */
#include "game/entities/AnimatedSprite.h"
#include "game/entities/EntityManager.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/entities/SpriteProperties.h"
#include "game/entities/Trail.h"
#include "game/entities/TrailProperties.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "game/base/GamePropertyTexture.h"
#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace
{
namespace BundleEntityDataTestLocal
{
const unsigned int kBundleSystemId = 0xB0D1;

// One entry of the sheet list. The frame count is one more than the highest frame number an
// animation may name.
struct Sheet
{
    std::string m_kind;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_frames = 0;
};

/// The sheets texturetool draws, by texture path without ".tex".
std::map<std::string, Sheet> ReadSheets()
{
    std::map<std::string, Sheet> sheets;
    // A list that cannot be opened gives an empty map, and the lookups in the tests then fail.
    std::ifstream list(VANTLE_SPRITE_SHEET_LIST);
    std::string line;
    while (std::getline(list, line))
    {
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        std::istringstream fields(line);
        std::string file;
        Sheet sheet;
        // Fields are separated by white space in this fixed order: file, kind, frame width, frame
        // height, frame count.
        fields >> file >> sheet.m_kind >> sheet.m_frameWidth >> sheet.m_frameHeight >> sheet.m_frames;
        // The last four characters are the ".tex" ending, so "sprites/blast.tex" is stored as
        // "sprites/blast", the form property files use. A path listed twice keeps its last entry.
        sheets[file.substr(0, file.size() - 4)] = sheet;
    }
    return sheets;
}

// The bundle's sprite and trail property files, read as the game reads them.
class BundleEntityDataTest : public ::testing::Test
{
protected:
    // The order matters: the property manager comes first, and the file system and both builders
    // must be registered before LoadContent, which reads the files through them.
    void SetUp() override
    {
        GamePropertyManager::Init(false, "base");
        m_files = new Vantle::FileSystem_Direct();
        m_files->Initialise(VANTLE_BUNDLE_SOURCE_DIR, true);
        FileManager::GetInstance()->AddSystem(m_files, kBundleSystemId, 0);
        m_manager = std::make_unique<EntityManager>();
        m_manager->AddBuilder(new AnimatedSprite::Builder());
        m_manager->AddBuilder(new Trail::Builder());
        m_manager->LoadContent();
        m_sheets = ReadSheets();
    }

    // Runs against the order of SetUp, so the manager and the templates of its builders are gone
    // before the file system and the property manager.
    void TearDown() override
    {
        m_manager.reset();
        FileManager::GetInstance()->RemoveSystem(m_files);
        GamePropertyManager::Destroy();
    }

    // The pointer is dereferenced unchecked, so the type must be one of the two added in SetUp.
    IEntityBuilder& Builder(char const* type) { return *m_manager->GetBuilder(Vantle::AsciiString(type)); }

    Vantle::FileSystem_Direct* m_files = nullptr;
    std::unique_ptr<EntityManager> m_manager;
    std::map<std::string, Sheet> m_sheets;
};

TEST_F(BundleEntityDataTest, EverySpriteAnimationFitsTheSheetItNames)
{
    IEntityBuilder& sprites = Builder(AnimatedSprite::kTypeName);
    // Guards against a test that passes because nothing was loaded and the loops never ran.
    ASSERT_GE(sprites.GetPropertyTemplateCount(), 4);
    for (char const* name : {"segmentBody", "turret", "explosion", "shock1"})
    {
        EXPECT_NE(nullptr, sprites.GetPropertyTemplate(Vantle::AsciiString(name))) << name;
    }
    for (int index = 0; index < sprites.GetPropertyTemplateCount(); ++index)
    {
        auto* sprite = dynamic_cast<SpriteProperties*>(sprites.GetPropertyTemplate(index));
        ASSERT_NE(nullptr, sprite) << index;
        ASSERT_GT(sprite->GetSize(), 0) << sprite->GetID()._GetPtr();
        for (int child = 0; child < sprite->GetSize(); ++child)
        {
            auto* animation = dynamic_cast<SpriteAnimationProperties*>(sprite->GetChild(child).Get());
            ASSERT_NE(nullptr, animation);
            // Names the culprit in failure messages, for example "explosion/idle".
            std::string const where = std::string(sprite->GetID()._GetPtr()) + "/" + animation->GetID()._GetPtr();
            ASSERT_TRUE(animation->m_texture) << where;
            auto sheet = m_sheets.find(animation->m_texture->m_filePath._GetPtr());
            ASSERT_NE(m_sheets.end(), sheet) << where;
            EXPECT_TRUE(animation->IsDrawable()) << where;
            EXPECT_EQ(sheet->second.m_frameWidth, animation->m_frameWidth) << where;
            EXPECT_EQ(sheet->second.m_frameHeight, animation->m_frameHeight) << where;
            // Frame numbers start at 0, so with four frames a largest number of 3 passes and 4
            // fails.
            EXPECT_LT(*std::max_element(animation->m_frameList.begin(), animation->m_frameList.end()),
                      sheet->second.m_frames)
                << where;
        }
    }
    // The explosion has to play once and blend additively; a looping burst would never reach its
    // finish.
    auto* explosion = dynamic_cast<SpriteProperties*>(sprites.GetPropertyTemplate(Vantle::AsciiString("explosion")));
    ASSERT_NE(nullptr, explosion);
    SpriteAnimationProperties* burst = explosion->FindAnimation(Vantle::AsciiString("idle"));
    ASSERT_NE(nullptr, burst);
    EXPECT_FALSE(burst->m_looping);
    EXPECT_EQ(Vantle::TextureInfo::TB_Additive, burst->m_texture->m_blendMode);
}

// Streak is a kind of sheet in the list, so a trail that points at an ordinary sprite sheet fails
// even though its texture exists. The fade end must be above zero.
TEST_F(BundleEntityDataTest, EveryTrailUsesADrawnStreak)
{
    IEntityBuilder& trails = Builder(Trail::kTypeName);
    ASSERT_GE(trails.GetPropertyTemplateCount(), 4);
    for (int index = 0; index < trails.GetPropertyTemplateCount(); ++index)
    {
        auto* trail = dynamic_cast<TrailProperties*>(trails.GetPropertyTemplate(index));
        ASSERT_NE(nullptr, trail) << index;
        ASSERT_TRUE(trail->m_texture) << trail->GetID()._GetPtr();
        auto sheet = m_sheets.find(trail->m_texture->m_filePath._GetPtr());
        ASSERT_NE(m_sheets.end(), sheet) << trail->GetID()._GetPtr();
        EXPECT_EQ("streak", sheet->second.m_kind) << trail->GetID()._GetPtr();
        EXPECT_GT(trail->GetFadeEnd(), 0.0f) << trail->GetID()._GetPtr();
    }
    // Pins the settings of one trail that the general loop does not look at.
    auto* beam = dynamic_cast<TrailProperties*>(trails.GetPropertyTemplate(Vantle::AsciiString("healingBeam")));
    ASSERT_NE(nullptr, beam);
    EXPECT_TRUE(beam->m_attachToSource);
    EXPECT_TRUE(beam->m_stretchUVs);
    EXPECT_EQ(8, beam->m_drawDepth);
}

} // namespace BundleEntityDataTestLocal
} // namespace
