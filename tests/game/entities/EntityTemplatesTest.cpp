/*
 * Checks how entity templates turn text into ready values: frame order strings into frame lists,
 * and XML elements into sprite, animation and trail properties. The frame order table drives a
 * SpriteAnimationProperties directly, without the property manager. The XML tests need the
 * manager, so their fixture starts it before a test and destroys it afterwards. Their shared
 * helper creates a property by type name, parses the element into it and then runs the defaults,
 * and the tests downcast the result and compare its fields.
 */
#include "game/entities/SpriteAnimationProperties.h"
#include "game/entities/SpriteProperties.h"
#include "game/entities/TrailProperties.h"

#include "game/base/GamePropertyTexture.h"
#include "properties/GamePropertyManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace
{
namespace EntityTemplatesTestLocal
{
struct FrameOrderCase
{
    char const* m_text;
    std::vector<u16> m_frames;
    // Compared with IsDrawable(): a false row still expects the one-frame list {0}, so the
    // animation can play without being drawn.
    bool m_known;
};

class FrameOrderTest : public ::testing::TestWithParam<FrameOrderCase>
{
};

// A dash continues from the last frame without repeating it, so "3-5-7" gives 3 4 5, then 6 7. A
// dash with no number before or after it adds nothing. Numbers wrap at 16 bits: 70000 - 65536 =
// 4464. Text that yields no number falls back to the single frame 0.
const FrameOrderCase kFrameOrderCases[] = {
    {"0-3", {0, 1, 2, 3}, true},
    {"5-2", {5, 4, 3, 2}, true},
    {"3-5-7", {3, 4, 5, 6, 7}, true},
    {"1 3-", {1, 3}, true},
    {"0,0, 1 2-4 2", {0, 0, 1, 2, 3, 4, 2}, true},
    {"", {0}, true},
    {"2-0", {2, 1, 0}, true},
    {"4-4", {4}, true},
    {"1,,  2", {1, 2}, true},
    {"\t7\t", {7}, true},
    {"70000", {4464}, true},
    {" , ", {0}, true},
    {"-3 5", {3, 5}, true},
    // Characters outside the syntax: a frame list that plays, and nothing drawn.
    {"1 x 2", {0}, false},
    {"1+2", {0}, false},
    {"0-2\n", {0}, false},
};

TEST_P(FrameOrderTest, TextGivesItsFrameList)
{
    SpriteAnimationProperties animation;
    animation.LoadFrameList(GetParam().m_text);
    EXPECT_EQ(GetParam().m_frames, animation.m_frameList);
    // The stored count has to follow the list, fallback frame included, so an empty text counts as
    // 1.
    EXPECT_EQ(static_cast<i32>(GetParam().m_frames.size()), animation.m_frameCount);
    EXPECT_EQ(GetParam().m_known, animation.IsDrawable());
}

INSTANTIATE_TEST_SUITE_P(Table, FrameOrderTest, ::testing::ValuesIn(kFrameOrderCases));

class EntityTemplatesTest : public ::testing::Test
{
protected:
    // Read() goes through GetInstance(), so the manager has to exist before the test body runs.
    void SetUp() override { GamePropertyManager::Init(false, "base"); }
    void TearDown() override { GamePropertyManager::Destroy(); }

    /// A property of the named type read from the XML text, then set up as the game does.
    static _GamePropertyPtr<GameProperty> Read(char const* type, char const* xml)
    {
        _GamePropertyPtr<GameProperty> property = GamePropertyManager::GetInstance()->CreateGamePropertyOfType(type);
        TiXmlDocument document;
        document.Parse(xml);
        // An unknown type or unparsable text skips the parse instead of crashing; the caller's
        // ASSERT on its downcast then catches a null property.
        if (property && document.RootElement() != nullptr)
        {
            property->Parse(document.RootElement());
        }
        // Runs after Parse, so values from the file are already in place when the defaults are set
        // up. A property that is not a container skips this step.
        if (auto* container = dynamic_cast<GamePropertyContainer*>(property.Get()))
        {
            container->SetupDefaults();
        }
        return property;
    }
};

TEST_F(EntityTemplatesTest, SpriteTemplateReadsItsAnimationsByName)
{
    // This pointer has to stay in scope for the whole test, because the raw pointers taken below
    // refer into the property it holds.
    _GamePropertyPtr<GameProperty> read = Read("SpriteProperties", R"(
<SpriteProperties id="explosion">
  <SpriteAnimationProperties id="idle">
    <float id="FPS" value="12"/>
    <int id="frameWidth" value="64"/>
    <int id="frameHeight" value="32"/>
    <bool id="looping" value="true"/>
    <string id="FrameOrder" value="0-2 1"/>
  </SpriteAnimationProperties>
  <SpriteAnimationProperties id="burst"/>
</SpriteProperties>)");
    auto* sprite = dynamic_cast<SpriteProperties*>(read.Get());
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(Vantle::AsciiString(SpriteAnimationProperties::kTypeName), sprite->CreatesChildrenOfType());
    SpriteAnimationProperties* idle = sprite->FindAnimation("idle");
    ASSERT_NE(nullptr, idle);
    EXPECT_EQ(12.0f, idle->m_fps);
    EXPECT_EQ(64, idle->m_frameWidth);
    EXPECT_EQ(32, idle->m_frameHeight);
    EXPECT_TRUE(idle->m_looping);
    // "0-2 1" expands to 0 1 2 and then goes back to 1, so a frame may appear twice.
    EXPECT_EQ((std::vector<u16>{0, 1, 2, 1}), idle->m_frameList);
    // The XML names no texture, yet one is expected after the defaults have run.
    EXPECT_TRUE(idle->m_texture);

    // This animation has no child elements, so the values checked here are the defaults.
    SpriteAnimationProperties* burst = sprite->FindAnimation("burst");
    ASSERT_NE(nullptr, burst);
    EXPECT_EQ(SpriteAnimationProperties::kDefaultFps, burst->m_fps);
    EXPECT_EQ(1, burst->m_frameWidth);
    EXPECT_FALSE(burst->m_looping);
    EXPECT_EQ((std::vector<u16>{0}), burst->m_frameList);
    EXPECT_EQ(nullptr, sprite->FindAnimation("missing"));

    // An edit of the order reaches the frame list at once.
    idle->GetChild("FrameOrder")->SetValueFromString("3-1");
    // No second SetupDefaults() is run: setting the child's text alone has to rebuild the list,
    // here counting down from 3 to 1.
    EXPECT_EQ((std::vector<u16>{3, 2, 1}), idle->m_frameList);
}

TEST_F(EntityTemplatesTest, ZeroFrameSizeMakesAnAnimationUndrawable)
{
    _GamePropertyPtr<GameProperty> read = Read("SpriteAnimationProperties", R"(
<SpriteAnimationProperties id="flat"><int id="frameWidth" value="0"/></SpriteAnimationProperties>)");
    auto* animation = dynamic_cast<SpriteAnimationProperties*>(read.Get());
    ASSERT_NE(nullptr, animation);
    // The zero width alone is enough, since the element sets nothing else.
    EXPECT_FALSE(animation->IsDrawable());
}

TEST_F(EntityTemplatesTest, TrailTemplateDefaultsAndFileValues)
{
    _GamePropertyPtr<GameProperty> read = Read("TrailProperties", R"(
<TrailProperties id="beam">
  <float id="trailFadeTime" value="2"/>
  <Colour id="trailColour" value="255,0,0,128"/>
  <bool id="stretchUVs" value="true"/>
  <int id="drawDepth" value="8"/>
</TrailProperties>)");
    auto* trail = dynamic_cast<TrailProperties*>(read.Get());
    ASSERT_NE(nullptr, trail);
    EXPECT_EQ(2.0f, trail->m_trailFadeTime);
    // The text is red, green, blue, alpha, while the packed value has alpha on top: 128 is 0x80,
    // giving 0x80FF0000.
    EXPECT_EQ(Colour(0x80FF0000u), trail->m_trailColour);
    EXPECT_TRUE(trail->m_stretchUVs);
    EXPECT_EQ(8, trail->m_drawDepth);
    // The file's fade time of 2 plus the default fade start of 0.4.
    EXPECT_FLOAT_EQ(2.4f, trail->GetFadeEnd());
    EXPECT_EQ(400.0f, trail->m_trailMaxLength);
    EXPECT_EQ(80.0f, trail->m_trailFadeLength);
    // The default fade colour is white with zero alpha, so a trail fades out by transparency
    // rather than to black.
    EXPECT_EQ(Colour(0x00FFFFFFu), trail->m_trailFadeColour);
    EXPECT_FLOAT_EQ(0.4f, trail->m_trailFadeStartTime);
    EXPECT_EQ(20.0f, trail->m_trailExpandRate);
    EXPECT_EQ(8.0f, trail->m_trailStartWidth);
    EXPECT_EQ(20.0f, trail->m_pathSegmentLength);
    EXPECT_EQ(40.0f, trail->m_lightningSegmentLength);
    EXPECT_FLOAT_EQ(0.2f, trail->m_lightningSegmentLengthVariation);
    EXPECT_EQ(30.0f, trail->m_lightningAngleChange);
    EXPECT_EQ(0.0f, trail->m_nodeRandomWanderSpeed);
    EXPECT_EQ(0.0f, trail->m_nodeAngleWanderSpeed);
    EXPECT_EQ(1.0f, trail->m_nodeWanderDamp);
    EXPECT_FALSE(trail->m_attachToSource);
    EXPECT_FALSE(trail->m_relativeToSource);
    EXPECT_TRUE(trail->m_texture);
}

} // namespace EntityTemplatesTestLocal
} // namespace
