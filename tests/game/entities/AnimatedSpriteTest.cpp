/*
 * Checks how an AnimatedSprite steps through its frames, raises its events, cuts frames out of a
 * sheet and turns them into quads. The fixture loads one sprite template, "blast", into the sprite
 * builder, and the tests make sprites from it, play an animation by id, then step and draw. Draw
 * results are read back from the shared vertex batch, where vertices pile up until Clear, so a
 * test that draws more than once has to clear in between. The last tests cover the builder: what a
 * recycled sprite forgets, the fixed pool, and the test sprite tied to the sprite editing state.
 */
#include "EntityVisualsTestSupport.h"

#include "game/entities/SpriteAnimationProperties.h"

#include "game/base/GamePropertyEnums.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

#include <cmath>

namespace
{
namespace AnimatedSpriteTestLocal
{
using namespace EntityVisualsTestSupport;

// At 10 FPS a frame of "three", "loop" or "once" lasts 0.1 seconds, which the time steps below
// rely on. "loop" and "once" differ only in the looping flag, so different results come from that
// flag alone. "flat" has no width, and "garbled" has a good size but a stray "x" after its frame
// range; both are there to be undrawable.
char const* const kTemplates = R"(
<SpriteProperties id="blast">
  <SpriteAnimationProperties id="three">
    <float id="FPS" value="10"/>
    <int id="frameWidth" value="100"/>
    <int id="frameHeight" value="32"/>
    <string id="FrameOrder" value="0-3"/>
    <Texture id="Texture"><string id="File Path" value="sprites/blast"/></Texture>
  </SpriteAnimationProperties>
  <SpriteAnimationProperties id="loop">
    <float id="FPS" value="10"/>
    <int id="frameWidth" value="64"/>
    <int id="frameHeight" value="64"/>
    <bool id="looping" value="true"/>
    <string id="FrameOrder" value="0-2"/>
    <Texture id="Texture"><string id="File Path" value="sprites/blast"/></Texture>
  </SpriteAnimationProperties>
  <SpriteAnimationProperties id="once">
    <float id="FPS" value="10"/>
    <int id="frameWidth" value="64"/>
    <int id="frameHeight" value="64"/>
    <string id="FrameOrder" value="0-2"/>
    <Texture id="Texture"><string id="File Path" value="sprites/blast"/></Texture>
  </SpriteAnimationProperties>
  <SpriteAnimationProperties id="flat">
    <int id="frameWidth" value="0"/>
    <int id="frameHeight" value="64"/>
    <Texture id="Texture"><string id="File Path" value="sprites/blast"/></Texture>
  </SpriteAnimationProperties>
  <SpriteAnimationProperties id="garbled">
    <int id="frameWidth" value="64"/>
    <int id="frameHeight" value="64"/>
    <string id="FrameOrder" value="0-2 x"/>
    <Texture id="Texture"><string id="File Path" value="sprites/blast"/></Texture>
  </SpriteAnimationProperties>
</SpriteProperties>)";

/// The blast template's sprites, and counts of the three animation events.
class AnimatedSpriteTest : public EntityVisualsTest
{
protected:
    // The base set-up has to come first, because the templates are added to the sprite builder it
    // provides.
    void SetUp() override
    {
        EntityVisualsTest::SetUp();
        AddTemplate(*m_sprites, kTemplates);
    }

    // The handlers are attached before any animation plays, so the counts cover the sprite's whole
    // life in the test. The result is null when no sprite could be made, and callers assert on it
    // before use.
    AnimatedSprite* MakeCounted()
    {
        AnimatedSprite* sprite = MakeSprite("blast");
        if (sprite != nullptr)
        {
            sprite->m_onLoop = AnimatedSprite::AnimationEvent([this](AnimatedSprite*) { ++m_loops; });
            sprite->m_onFinish = AnimatedSprite::AnimationEvent([this](AnimatedSprite*) { ++m_finishes; });
            sprite->m_onInterrupt = AnimatedSprite::AnimationEvent([this](AnimatedSprite*) { ++m_interrupts; });
        }
        return sprite;
    }

    /// Vertices the batch holds for the layer's draws since the last clear.
    int Drawn() const { return m_batch->GetUsedVertexCount(); }

    // GoogleTest builds a new fixture for each test, so the three counts start from zero every
    // time.
    int m_loops = 0;
    int m_finishes = 0;
    int m_interrupts = 0;
};

// One update moves at most one frame, however long the step. A step of 0.25 shows frame 1 and
// keeps 0.15; a step of zero then spends another 0.1 of that and shows frame 2, leaving 0.05.
// Adding 0.04 gives 0.09, still short of 0.1, so frame 2 stays.
TEST_F(AnimatedSpriteTest, LongStepsAdvanceOneFrameAndKeepTheSurplus)
{
    AnimatedSprite* sprite = MakeCounted();
    ASSERT_NE(nullptr, sprite);
    ASSERT_NE(nullptr, sprite->PlayAnimation(Vantle::AsciiString("three")));
    EXPECT_FLOAT_EQ(0.1f, sprite->GetFrameDuration());
    sprite->UpdateAnimation(0.25f);
    EXPECT_EQ(1, sprite->GetFrameIndex());
    EXPECT_NEAR(0.15f, sprite->GetFrameTime(), 1e-6f);
    sprite->UpdateAnimation(0.0f);
    EXPECT_EQ(2, sprite->GetFrameIndex());
    sprite->UpdateAnimation(0.04f);
    EXPECT_EQ(2, sprite->GetFrameIndex());
}

TEST_F(AnimatedSpriteTest, NonLoopingAnimationStopsOnItsLastFrameAndFinishesOnce)
{
    AnimatedSprite* sprite = MakeCounted();
    ASSERT_NE(nullptr, sprite);
    sprite->PlayAnimation(Vantle::AsciiString("once"));
    // Three frames of 0.1 seconds are used up by the third step of 0.11. The other seven steps
    // show that a finished animation neither moves on nor raises the finish event again.
    for (int step = 0; step < 10; ++step)
    {
        sprite->Update(0.11f);
    }
    EXPECT_EQ(2, sprite->GetFrameIndex());
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_EQ(1, m_finishes);
    EXPECT_EQ(0, m_loops);
    // The stopped sprite still shows its last frame.
    sprite->DrawNow(0);
    // One quad is four vertices.
    EXPECT_EQ(4, Drawn());
}

TEST_F(AnimatedSpriteTest, LoopingAnimationWrapsAndSignalsEachWrap)
{
    AnimatedSprite* sprite = MakeCounted();
    ASSERT_NE(nullptr, sprite);
    sprite->PlayAnimation(Vantle::AsciiString("loop"));
    std::vector<int> frames;
    // Steps of 0.11 each cross one frame boundary and carry 0.01 over, so after seven steps the
    // surplus is only 0.07 and no extra frame slips in. The sequence returns to 0 at steps three
    // and six, which gives the two loop events.
    for (int step = 0; step < 7; ++step)
    {
        sprite->Update(0.11f);
        frames.push_back(sprite->GetFrameIndex());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 0, 1, 2, 0, 1}), frames);
    EXPECT_EQ(2, m_loops);
    EXPECT_TRUE(sprite->IsPlaying());
    EXPECT_EQ(0, m_finishes);
}

// The interrupt event belongs to an animation cut off while it is still playing. Asking for an
// unknown id returns null and stops the sprite without an interrupt, yet the old animation stays
// current. The next play therefore replaces a stopped animation and the count remains 1.
TEST_F(AnimatedSpriteTest, ReplacingAPlayingAnimationInterruptsItAndAStoppedOneDoesNot)
{
    AnimatedSprite* sprite = MakeCounted();
    ASSERT_NE(nullptr, sprite);
    sprite->PlayAnimation(Vantle::AsciiString("once"));
    sprite->PlayAnimation(Vantle::AsciiString("loop"));
    EXPECT_EQ(1, m_interrupts);
    EXPECT_EQ(nullptr, sprite->PlayAnimation(Vantle::AsciiString("missing")));
    EXPECT_FALSE(sprite->IsPlaying());
    ASSERT_NE(nullptr, sprite->GetCurrentAnimation());
    EXPECT_EQ(Vantle::AsciiString("loop"), sprite->GetCurrentAnimation()->GetID());
    sprite->PlayAnimation(Vantle::AsciiString("once"));
    EXPECT_EQ(1, m_interrupts);
}

TEST_F(AnimatedSpriteTest, FramesAreCutAcrossWholeRowsOfTheSheet)
{
    AnimatedSprite* sprite = MakeSprite("blast");
    ASSERT_NE(nullptr, sprite);
    sprite->PlayAnimation(Vantle::AsciiString("three"));
    // A 256-pixel sheet holds two 100-pixel frames a row (row width 200).
    struct Case
    {
        int m_entry;
        float m_left;
        float m_top;
    };
    // The sheet is 256 by 128, so a step right adds 100/256 to u and a step down adds 32/128 to v.
    // Entry 2 no longer fits beside entries 0 and 1, since 300 is more than 256, and starts the
    // second row at u 0.
    Case const cases[] = {{0, 0.0f, 0.0f}, {1, 100.0f / 256.0f, 0.0f}, {2, 0.0f, 32.0f / 128.0f}, {3, 100.0f / 256.0f, 32.0f / 128.0f}};
    for (Case const& each : cases)
    {
        // The rectangle is ordered left, right, top, bottom, not as two corner points.
        float const* rect = sprite->GetFrameRect(each.m_entry);
        ASSERT_NE(nullptr, rect) << each.m_entry;
        EXPECT_FLOAT_EQ(each.m_left, rect[0]) << each.m_entry;
        EXPECT_FLOAT_EQ(each.m_left + 100.0f / 256.0f, rect[1]) << each.m_entry;
        EXPECT_FLOAT_EQ(each.m_top, rect[2]) << each.m_entry;
        EXPECT_FLOAT_EQ(each.m_top + 32.0f / 128.0f, rect[3]) << each.m_entry;
    }
    // "0-3" gives four entries, so index 4 is the first one out of range and yields null.
    EXPECT_EQ(nullptr, sprite->GetFrameRect(4));
}

TEST_F(AnimatedSpriteTest, QuadTakesTheFrameSizeScaleColourAndFlips)
{
    EntitySpawnInfo info;
    info.m_position = _Vector2<float>(40.0f, 20.0f);
    info.m_drawLayer = DRAWLAYER_EFFECTS;
    AnimatedSprite* sprite = MakeSprite("blast", &info);
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(DRAWLAYER_EFFECTS, sprite->GetDrawLayer());
    sprite->PlayAnimation(Vantle::AsciiString("three"));
    sprite->SetScale(_Vector2<float>(0.5f, 2.0f));
    sprite->SetColour(Colour(0x80FF2010u));
    // The 100 by 32 frame scaled by 0.5 and 2 becomes 50 by 64, centred on (40, 20). Vertex 0 is
    // the upper left corner with y pointing up: x is 40 - 25 = 15 and y is 20 + 32 = 52.
    sprite->Draw();
    ASSERT_EQ(4, Drawn());
    Vantle::VertBatchVertex const* quad = m_batch->GetVertices();
    EXPECT_FLOAT_EQ(40.0f - 25.0f, quad[0].x);
    EXPECT_FLOAT_EQ(20.0f + 32.0f, quad[0].y);
    EXPECT_FLOAT_EQ(0.0f, quad[0].u);
    // The packed colour holds alpha in its top byte, then red: 0x80 arrives as 128 and 0xFF as
    // 255. Vertices keep the 0 to 255 range as floats and are not scaled to 1.
    EXPECT_EQ(255.0f, quad[0].r);
    EXPECT_EQ(128.0f, quad[0].a);
    EXPECT_FLOAT_EQ(50.0f, sprite->GetWidth());
    EXPECT_FLOAT_EQ(64.0f, sprite->GetHeight());

    m_batch->Clear();
    sprite->SetFlip(true, false);
    sprite->Draw();
    ASSERT_EQ(4, Drawn());
    // Mirrored: the left edge shows the frame's right u.
    EXPECT_FLOAT_EQ(100.0f / 256.0f, m_batch->GetVertices()[0].u);
}

// Each case draws the same sprite twice, first whole and then with the hidden area set. The whole
// quad serves as the reference for texture coordinates, so the flips and the turn need no separate
// expected values.
TEST_F(AnimatedSpriteTest, AHiddenAreaLeavesOnlyTheVisiblePiecesWithTheFrameAsTheWholeQuadShowedIt)
{
    EntitySpawnInfo info;
    info.m_position = _Vector2<float>(40.0f, 20.0f);
    // In the quad's own frame it covers x -50 to 50 and y -16 to 16; the area hides all of it but
    // a strip 10 wide on its left and 6 high along its top (its upper y).
    Vantle::VantleRectangleT<float> const hidden(-40.0f, -70.0f, 160.0f, 10.0f);
    struct Case
    {
        bool m_flipX;
        bool m_flipY;
        float m_angle;
    };
    for (Case const& drawn : {Case{false, false, 0.0f}, Case{true, false, 0.0f}, Case{false, true, 0.0f},
                              Case{false, false, 90.0f}, Case{true, false, 30.0f}})
    {
        AnimatedSprite* sprite = MakeSprite("blast", &info);
        ASSERT_NE(nullptr, sprite);
        sprite->PlayAnimation(Vantle::AsciiString("three"));
        sprite->SetFlip(drawn.m_flipX, drawn.m_flipY);
        sprite->SetAngle(drawn.m_angle);
        m_batch->Clear();
        sprite->Draw();
        ASSERT_EQ(4, Drawn());
        // The whole quad's texture coordinates at its left top, right top and left bottom corners.
        Vantle::VertBatchVertex const whole[4] = {m_batch->GetVertices()[0], m_batch->GetVertices()[1],
                                                  m_batch->GetVertices()[2], m_batch->GetVertices()[3]};
        // The angle used for drawing is read back instead of the one set, so that undoing the turn
        // matches what was drawn. The factor converts degrees to radians.
        float const radians = sprite->GetDrawAngle() * 0.017453292f;
        // A drawn point in the quad's own unturned frame.
        auto local = [&](Vantle::VertBatchVertex const& vertex) {
            float const dx = vertex.x - 40.0f;
            float const dy = vertex.y - 20.0f;
            return _Vector2<float>(std::cos(radians) * dx + std::sin(radians) * dy,
                                   std::cos(radians) * dy - std::sin(radians) * dx);
        };
        // Texture coordinates run linearly across the whole quad: x = -40 lies a tenth of the way
        // from the left edge, so its u is a tenth of the way from corner 0 to corner 1. For v the
        // run goes down from y = 16 to y = -16, from corner 0 to corner 3.
        auto expectedU = [&](float x) { return whole[0].u + (whole[1].u - whole[0].u) * (x + 50.0f) / 100.0f; };
        auto expectedV = [&](float y) { return whole[0].v + (whole[3].v - whole[0].v) * (16.0f - y) / 32.0f; };

        sprite->SetHiddenArea(hidden);
        m_batch->Clear();
        sprite->Draw();
        // What is left is L-shaped and cannot be a single quad, so more than four vertices must
        // come out, in whole groups of four.
        ASSERT_GT(Drawn(), 4);
        ASSERT_EQ(0, Drawn() % 4);
        float shown = 0.0f;
        for (int quad = 0; quad < Drawn() / 4; ++quad)
        {
            Vantle::VertBatchVertex const* corner = m_batch->GetVertices() + quad * 4;
            _Vector2<float> const a = local(corner[0]);
            _Vector2<float> const b = local(corner[1]);
            _Vector2<float> const d = local(corner[3]);
            shown += std::fabs((b.x - a.x) * (a.y - d.y));
            // A piece may touch the hidden area along an edge, so its middle is tested rather than
            // its corners. In this rectangle "top" is the smaller y and "bottom" the larger.
            _Vector2<float> const middle((a.x + b.x) / 2.0f, (a.y + d.y) / 2.0f);
            EXPECT_FALSE(middle.x > hidden.left && middle.x < hidden.right && middle.y > hidden.top &&
                         middle.y < hidden.bottom);
            for (int k = 0; k < 4; ++k)
            {
                _Vector2<float> const at = local(corner[k]);
                EXPECT_NEAR(expectedU(at.x), corner[k].u, 1.0e-4f);
                EXPECT_NEAR(expectedV(at.y), corner[k].v, 1.0e-4f);
                EXPECT_EQ(whole[0].a, corner[k].a);
            }
        }
        // The area covers x from -40 to 50 and y from -16 to 10 of the quad, 90 by 26. That leaves
        // 3200 - 2340 = 860, and a sum that matches also rules out pieces that overlap or are left
        // out.
        EXPECT_NEAR(100.0f * 32.0f - 90.0f * 26.0f, shown, 0.05f);
    }
    // Wholly hidden, nothing of the quad is drawn; a caster at another angle hides nothing.
    AnimatedSprite* sprite = MakeSprite("blast", &info);
    AnimatedSprite* caster = MakeSprite("blast", &info);
    ASSERT_NE(nullptr, sprite);
    ASSERT_NE(nullptr, caster);
    sprite->PlayAnimation(Vantle::AsciiString("three"));
    caster->PlayAnimation(Vantle::AsciiString("three"));
    sprite->SetHiddenArea(Vantle::VantleRectangleT<float>(-60.0f, -20.0f, 60.0f, 20.0f));
    m_batch->Clear();
    sprite->Draw();
    EXPECT_EQ(0, Drawn());
    caster->SetAngle(45.0f);
    // The sprite is still wholly hidden at this point, so the four vertices below show that a
    // caster at a different angle clears the earlier area as well as adding none.
    sprite->HideUnder(*caster, 0.0f);
    m_batch->Clear();
    sprite->Draw();
    EXPECT_EQ(4, Drawn());
}

TEST_F(AnimatedSpriteTest, ASpriteUnderACasterAtItsAngleHidesTheCastersSolidMiddle)
{
    EntitySpawnInfo info;
    info.m_position = _Vector2<float>(100.0f, 50.0f);
    AnimatedSprite* shadow = MakeSprite("blast", &info);
    info.m_position = _Vector2<float>(110.0f, 50.0f);
    AnimatedSprite* caster = MakeSprite("blast", &info);
    ASSERT_NE(nullptr, shadow);
    ASSERT_NE(nullptr, caster);
    for (AnimatedSprite* sprite : {shadow, caster})
    {
        sprite->PlayAnimation(Vantle::AsciiString("three"));
        // The quad is 100 by 32; turned a quarter, its frame's right points up the world.
        sprite->SetAngle(90.0f);
    }
    // The world offset (10, 0) turned back by 90 degrees becomes (0, -10) in the shadow's frame.
    // The margin of 0.125 takes 12.5 off each side of the half width 50 and 4 off the half height
    // 16, leaving 37.5 and 12 around that centre.
    shadow->HideUnder(*caster, 0.125f);
    // The caster lies 10 to the right in the world: 10 down its own frame (to the frame's
    // bottom); its middle less an eighth of 100 and of 32 on each side.
    Vantle::VantleRectangleT<float> const& hidden = shadow->GetHiddenArea();
    EXPECT_NEAR(-37.5f, hidden.left, 1.0e-3f);
    EXPECT_NEAR(37.5f, hidden.right, 1.0e-3f);
    EXPECT_NEAR(-10.0f - 12.0f, hidden.top, 1.0e-3f);
    EXPECT_NEAR(-10.0f + 12.0f, hidden.bottom, 1.0e-3f);
}

// Angles are kept in the range from 0 up to 360, so -90 reads back as 270. The direction and the
// drawn corner are compared with a loose tolerance because they only come close to the exact sine
// and cosine.
TEST_F(AnimatedSpriteTest, AngleTurnsTheDirectionThroughTheTable)
{
    AnimatedSprite* sprite = MakeSprite("blast");
    ASSERT_NE(nullptr, sprite);
    sprite->SetAngle(-90.0f);
    EXPECT_FLOAT_EQ(270.0f, sprite->GetAngle());
    EXPECT_NEAR(0.0f, sprite->GetDirection().x, 0.002f);
    EXPECT_NEAR(-1.0f, sprite->GetDirection().y, 0.002f);
    sprite->PlayAnimation(Vantle::AsciiString("loop"));
    sprite->Draw();
    ASSERT_EQ(4, Drawn());
    // The quad's first corner (-32, 32) turned by about 270 degrees lands near (32, 32).
    EXPECT_NEAR(32.0f, m_batch->GetVertices()[0].x - sprite->GetPos().x, 0.2f);
    EXPECT_NEAR(32.0f, m_batch->GetVertices()[0].y - sprite->GetPos().y, 0.2f);
}

// Auto update and auto draw gate only Update and Draw; DrawNow still draws with auto draw off.
// Visibility is the stronger switch and stops DrawNow too.
TEST_F(AnimatedSpriteTest, SwitchesForUpdatingAndDrawing)
{
    AnimatedSprite* sprite = MakeSprite("blast");
    ASSERT_NE(nullptr, sprite);
    sprite->PlayAnimation(Vantle::AsciiString("loop"));
    sprite->SetAutoUpdate(false);
    // Half a second would be enough to leave frame 0 if the step counted.
    sprite->Update(0.5f);
    EXPECT_EQ(0, sprite->GetFrameIndex());
    sprite->SetAutoDraw(false);
    sprite->Draw();
    EXPECT_EQ(0, Drawn());
    sprite->DrawNow(3);
    EXPECT_EQ(4, Drawn());
    sprite->SetVisible(false);
    m_batch->Clear();
    sprite->DrawNow(0);
    EXPECT_EQ(0, Drawn());
}

// An animation that cannot be drawn still plays: PlayAnimation returns it, and the update after it
// has to cope with having no usable frames. Only the drawing comes to nothing.
TEST_F(AnimatedSpriteTest, ZeroFrameWidthOrUnreadableOrderDrawsNothing)
{
    for (char const* name : {"flat", "garbled"})
    {
        AnimatedSprite* sprite = MakeSprite("blast");
        ASSERT_NE(nullptr, sprite);
        ASSERT_NE(nullptr, sprite->PlayAnimation(Vantle::AsciiString(name))) << name;
        sprite->Update(1.0f);
        m_batch->Clear();
        sprite->Draw();
        EXPECT_EQ(0, Drawn()) << name;
    }
}

TEST_F(AnimatedSpriteTest, InitStartsWithoutAnimationOnTheGroundLayer)
{
    AnimatedSprite* sprite = MakeSprite("blast");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(DRAWLAYER_GROUND_UNITS, sprite->GetDrawLayer());
    EXPECT_EQ(nullptr, sprite->GetCurrentAnimation());
    EXPECT_EQ(Colour::White, sprite->GetColour());
    sprite->Draw();
    EXPECT_EQ(0, Drawn());
    // A recycled sprite forgets the previous life's animation and events.
    sprite->PlayAnimation(Vantle::AsciiString("loop"));
    sprite->m_onLoop = AnimatedSprite::AnimationEvent([this](AnimatedSprite*) { ++m_loops; });
    // Marking the sprite only requests its removal; the frame run next is what gives its slot back
    // to the pool.
    sprite->SetToDestroy();
    Frame(0.0f);
    // The pool hands its slots out in turn: take sprites until the returned one comes back.
    AnimatedSprite* again = nullptr;
    // One pass over the pool is enough to meet the freed slot again. Comparing addresses proves
    // that the checks below look at the same object in a new life and not at a fresh one.
    for (int count = 0; count < AnimatedSprite::Builder::kPoolSize && again != sprite; ++count)
    {
        again = MakeSprite("blast");
    }
    ASSERT_EQ(sprite, again);
    EXPECT_EQ(nullptr, again->GetCurrentAnimation());
    EXPECT_TRUE(again->m_onLoop.IsEmpty());
}

// The pool does not grow: once every slot is taken, the next request returns null, which callers
// must expect.
TEST_F(AnimatedSpriteTest, PoolOfSpritesIsFixed)
{
    EXPECT_EQ(AnimatedSprite::Builder::kPoolSize, m_sprites->GetPoolCapacity());
    for (int count = 0; count < AnimatedSprite::Builder::kPoolSize; ++count)
    {
        ASSERT_NE(nullptr, MakeSprite("blast")) << count;
    }
    EXPECT_EQ(nullptr, MakeSprite("blast"));
}

TEST_F(AnimatedSpriteTest, TestSpriteLivesOnlyInTheSpriteEditingState)
{
    Vantle::AsciiString state("spriteEdit");
    // The query reads the local variable by reference, so assigning to it further down changes the
    // state the builder sees.
    EntityGameLinks::SetCurrentStateNameQuery(EntityGameLinks::StateNameQuery([&state]() { return state; }));
    GameProperty* name = m_sprites->GetCommonProperties()->GetChild("SpriteToTestName").Get();
    ASSERT_NE(nullptr, name);
    name->SetValueFromString(Vantle::AsciiString("blast"));
    AnimatedSprite* shown = m_sprites->GetTestSprite();
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(_Vector2<float>(0.0f, 0.0f), shown->GetPos());
    EXPECT_EQ(DRAWLAYER_EFFECTS, shown->GetDrawLayer());
    m_sprites->PreUpdate(0.0f);
    EXPECT_EQ(shown, m_sprites->GetTestSprite());

    name->SetValueFromString(Vantle::AsciiString("no such sprite"));
    // The change of name alone condemns the old sprite; no update runs in between.
    EXPECT_TRUE(shown->IsSetToDestroy());
    EXPECT_EQ(nullptr, m_sprites->GetTestSprite());

    name->SetValueFromString(Vantle::AsciiString("blast"));
    ASSERT_NE(nullptr, m_sprites->GetTestSprite());
    state = Vantle::AsciiString("main");
    // Leaving the state takes effect in PreUpdate, so the pointer is fetched before that call to
    // check afterwards that the sprite was marked for removal.
    AnimatedSprite* second = m_sprites->GetTestSprite();
    m_sprites->PreUpdate(0.0f);
    EXPECT_EQ(nullptr, m_sprites->GetTestSprite());
    EXPECT_TRUE(second->IsSetToDestroy());
}

} // namespace AnimatedSpriteTestLocal
} // namespace
