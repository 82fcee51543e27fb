/*
 * Tests an effect that keeps one animated sprite on an entity: where it places, turns and scales
 * the sprite, and when it gives it up. SetUp loads two templates and makes the owner, at (100, 50)
 * with heading 90, from which the expected positions are worked out. A test calls SetSprite, looks
 * at the sprite the effect reports, then drives the effect with Update. Letting go takes two
 * steps: the effect drops its pointer and marks the sprite for destruction, and the next Frame
 * takes it out of m_sprites.
 */
#include "EntityVisualsTestSupport.h"
#include "EntityTestSupport.h"

#include "game/entities/SpriteEffect.h"

namespace
{
namespace SpriteEffectTestLocal
{
using namespace EntityVisualsTestSupport;

// The first has an idle animation of three frames at 10 a second, 0.3 s in all. The second has
// only an open animation, for the case where idle is missing.
char const* const kSprites[] = {
    R"(
<SpriteProperties id="shock1">
  <SpriteAnimationProperties id="idle">
    <float id="FPS" value="10"/>
    <int id="frameWidth" value="32"/>
    <int id="frameHeight" value="32"/>
    <string id="FrameOrder" value="0-2"/>
  </SpriteAnimationProperties>
</SpriteProperties>)",
    R"(
<SpriteProperties id="still">
  <SpriteAnimationProperties id="open"><int id="frameWidth" value="32"/></SpriteAnimationProperties>
</SpriteProperties>)",
};

/// An effect that follows a test entity, with the sprite templates above.
class SpriteEffectTest : public EntityVisualsTest
{
protected:
    void SetUp() override
    {
        // Must run first: m_sprites and m_manager, used below, come from the base fixture.
        EntityVisualsTest::SetUp();
        for (char const* xml : kSprites)
        {
            AddTemplate(*m_sprites, xml);
        }
        m_owners = new EntityTestSupport::TestBuilder("Owner", 2);
        m_manager->AddBuilder(m_owners);
        m_owner = m_manager->Create(Vantle::AsciiString("Owner"), nullptr);
        ASSERT_NE(nullptr, m_owner);
        m_owner->SetPos(_Vector2<float>(100.0f, 50.0f));
        m_owner->SetAngle(90.0f);
        m_effect.SetOwner(m_owner);
    }

    EntityTestSupport::TestBuilder* m_owners = nullptr;
    IEntity* m_owner = nullptr;
    EntitySpriteEffect m_effect;
};

TEST_F(SpriteEffectTest, FinishedSpriteIsLetGoOnTheNextUpdate)
{
    m_effect.SetSprite(Vantle::AsciiString("shock1"), DRAWLAYER_EFFECTS, _Vector2<float>(0.0f, 0.0f), 0.0f, 1.0f, false);
    AnimatedSprite* sprite = m_effect.GetSprite();
    ASSERT_NE(nullptr, sprite);
    EXPECT_TRUE(sprite->IsPlaying());
    EXPECT_EQ(DRAWLAYER_EFFECTS, sprite->GetDrawLayer());
    // Four steps of 0.11 s make 0.44 s, past the 0.3 s that the three frames last.
    for (int frame = 0; frame < 4; ++frame)
    {
        sprite->Update(0.11f);
    }
    ASSERT_FALSE(sprite->IsPlaying());
    m_effect.Update(1.0f);
    EXPECT_EQ(nullptr, m_effect.GetSprite());
    EXPECT_TRUE(sprite->IsSetToDestroy());
    Frame(0.0f);
    EXPECT_FALSE(sprite->IsActive());
    // Nothing is left to release.
    m_effect.ClearEffect();
    EXPECT_EQ(nullptr, m_effect.GetSprite());
}

TEST_F(SpriteEffectTest, SpriteWithoutIdleIsDroppedAtOnce)
{
    m_effect.SetSprite(Vantle::AsciiString("still"), DRAWLAYER_EFFECTS, _Vector2<float>(0.0f, 0.0f), 0.0f, 1.0f, false);
    EXPECT_EQ(nullptr, m_effect.GetSprite());
    // The sprite was made before idle was found missing, so it still counts until Frame removes
    // it.
    EXPECT_EQ(1, m_sprites->GetCount());
    Frame(0.0f);
    EXPECT_EQ(0, m_sprites->GetCount());
}

TEST_F(SpriteEffectTest, LocalPositionTurnsWithTheOwnersHeading)
{
    struct Case
    {
        _Vector2<float> m_local;
        bool m_turn;
        _Vector2<float> m_offset;
    };
    // At heading 90 local y lies along the heading, so (0, 10) stays (0, 10), while local x comes
    // out reversed. Without the turn the offset is added as it is.
    Case const cases[] = {
        {_Vector2<float>(0.0f, 10.0f), true, _Vector2<float>(0.0f, 10.0f)},
        {_Vector2<float>(10.0f, 0.0f), true, _Vector2<float>(-10.0f, 0.0f)},
        {_Vector2<float>(10.0f, 0.0f), false, _Vector2<float>(10.0f, 0.0f)},
    };
    for (Case const& each : cases)
    {
        m_effect.SetSprite(Vantle::AsciiString("shock1"), DRAWLAYER_EFFECTS, each.m_local, 30.0f, 2.0f, each.m_turn);
        AnimatedSprite* sprite = m_effect.GetSprite();
        ASSERT_NE(nullptr, sprite);
        // 182 table steps a degree fall a little short of a quarter turn: about 0.015 across 10 units.
        EXPECT_NEAR(100.0f + each.m_offset.x, sprite->GetPos().x, 0.03f);
        EXPECT_NEAR(50.0f + each.m_offset.y, sprite->GetPos().y, 0.03f);
        // The owner's heading plus the effect's angle, less a quarter turn.
        EXPECT_FLOAT_EQ(30.0f, sprite->GetAngle());
        EXPECT_EQ(_Vector2<float>(2.0f, 2.0f), sprite->GetScale());
        // The argument is a factor on the scale given to SetSprite, not a time: 2 * 1.5 = 3.
        m_effect.Update(1.5f);
        EXPECT_EQ(_Vector2<float>(3.0f, 3.0f), sprite->GetScale());
    }
}

TEST_F(SpriteEffectTest, EffectWithoutOwnerKeepsItsSpriteWhereItWas)
{
    m_effect.SetSprite(Vantle::AsciiString("shock1"), DRAWLAYER_EFFECTS, _Vector2<float>(5.0f, 0.0f), 0.0f, 1.0f, false);
    AnimatedSprite* sprite = m_effect.GetSprite();
    ASSERT_NE(nullptr, sprite);
    // With no owner, Update neither moves nor drops the sprite: it stays at (100 + 5, 50) although
    // the old owner has moved.
    m_effect.SetOwner(nullptr);
    m_owner->SetPos(_Vector2<float>(-100.0f, -100.0f));
    m_effect.Update(1.0f);
    EXPECT_EQ(sprite, m_effect.GetSprite());
    EXPECT_EQ(_Vector2<float>(105.0f, 50.0f), sprite->GetPos());
}

TEST_F(SpriteEffectTest, UnknownTemplateNameLeavesTheEffectEmptyAndReleasesTheOldSprite)
{
    m_effect.SetSprite(Vantle::AsciiString("shock1"), DRAWLAYER_EFFECTS, _Vector2<float>(0.0f, 0.0f), 0.0f, 1.0f, false);
    AnimatedSprite* old = m_effect.GetSprite();
    ASSERT_NE(nullptr, old);
    // The old sprite is released even though no new one takes its place.
    m_effect.SetSprite(Vantle::AsciiString("no such sprite"), DRAWLAYER_EFFECTS, _Vector2<float>(0.0f, 0.0f), 0.0f, 1.0f,
                       false);
    EXPECT_EQ(nullptr, m_effect.GetSprite());
    EXPECT_TRUE(old->IsSetToDestroy());
    Frame(0.0f);
    EXPECT_EQ(0, m_sprites->GetCount());
}

} // namespace SpriteEffectTestLocal
} // namespace
