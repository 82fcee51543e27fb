/*
 * Tests how a trail turns the positions it is fed into a ribbon of vertices, and how it ages,
 * follows a source and ends. SetUp loads the templates; a test makes a trail with MakeTrail, feeds
 * it with AddPos, lets time pass with Frame or Update, and reads the trail's path or the strip
 * that Draw writes into the batch. Positions carry their own times, so points can be aged by hand
 * without running frames. The held query and the link records belong to no single trail, so the
 * test that uses them resets them.
 */
#include "EntityVisualsTestSupport.h"
#include "EntityTestSupport.h"

#include "game/base/LinkCheck.h"
#include "game/entities/TrailProperties.h"

#include "renderer/2D/vertex/VertBatchVertex.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
namespace TrailTestLocal
{
using namespace EntityVisualsTestSupport;

// Sets nothing, so its tests see the defaults, among them a segment length of 20 and a fade end of
// 1.4 s.
char const* const kPlain = R"(<TrailProperties id="plain"/>)";
// Every position a point, no fade near the newest end: ages alone shape the ribbon.
char const* const kAged = R"(
<TrailProperties id="aged">
  <float id="pathSegmentLength" value="0"/>
  <float id="trailFadeLength" value="0"/>
  <Texture id="Texture"><string id="File Path" value="trails/streak"/></Texture>
</TrailProperties>)";
// Red fading to transparent white, with the near-end fade and stretched texture.
char const* const kNear = R"(
<TrailProperties id="near">
  <float id="pathSegmentLength" value="0"/>
  <Colour id="trailColour" value="255,0,0,255"/>
  <bool id="stretchUVs" value="true"/>
  <Texture id="Texture"><string id="File Path" value="trails/streak"/></Texture>
</TrailProperties>)";
char const* const kFollow = R"(
<TrailProperties id="follow">
  <bool id="relativeToSource" value="true"/>
</TrailProperties>)";
// The oldest point of the path is kept at the source.
char const* const kAttach = R"(
<TrailProperties id="attach">
  <bool id="attachToSource" value="true"/>
</TrailProperties>)";

// Not zero, so that a vertex left in the path's own coordinates would miss its expected world
// position.
const _Vector2<float> kOrigin(500.0f, 300.0f);

class TrailTest : public EntityVisualsTest
{
protected:
    void SetUp() override
    {
        EntityVisualsTest::SetUp();
        for (char const* xml : {kPlain, kAged, kNear, kFollow, kAttach})
        {
            AddTemplate(*m_trails, xml);
        }
    }

    /// Adds positions along x, relative to the origin, at the given times.
    static void Feed(Trail& trail, std::initializer_list<std::pair<float, float>> xAndTime)
    {
        // A point's age counts back from the newest time, so the pairs go from oldest to newest.
        for (auto const& each : xAndTime)
        {
            trail.AddPos(kOrigin + _Vector2<float>(each.first, 0.0f), each.second);
        }
    }

    /// The strip the trail hands the batch.
    std::vector<Vantle::VertBatchVertex> Strip(Trail& trail)
    {
        // Emptied first, so that the vertex count covers this trail alone. The vertices are copied
        // out, so a strip outlives the next Clear.
        m_batch->Clear();
        trail.Draw();
        Vantle::VertBatchVertex const* vertices = m_batch->GetVertices();
        return std::vector<Vantle::VertBatchVertex>(vertices, vertices + m_batch->GetUsedVertexCount());
    }

    // Each point gives two vertices, one on either edge, at 2 * point and 2 * point + 1. Point 0
    // is the head.
    static float HalfWidth(std::vector<Vantle::VertBatchVertex> const& strip, size_t point)
    {
        Vantle::VertBatchVertex const& a = strip[2 * point];
        Vantle::VertBatchVertex const& b = strip[2 * point + 1];
        return std::hypot(a.x - b.x, a.y - b.y) * 0.5f;
    }
};

TEST_F(TrailTest, TemplateSetsLayerAndPathAtInit)
{
    Trail* trail = MakeTrail("plain", kOrigin);
    ASSERT_NE(nullptr, trail);
    EXPECT_EQ(kOrigin, trail->GetPos());
    EXPECT_EQ(DRAWLAYER_FLOATING_SEGMENTS, trail->GetDrawLayer());
    EXPECT_EQ(20.0f, trail->GetPath().GetSegmentLength());
    EXPECT_EQ(Trail::kPoolSize, m_trails->GetPoolCapacity());
}

TEST_F(TrailTest, TrailWithoutNewPositionsDestroysItselfAfterTheFadeEnd)
{
    Trail* trail = MakeTrail("plain", kOrigin);
    ASSERT_NE(nullptr, trail);
    Feed(*trail, {{0.0f, 0.0f}, {50.0f, 0.1f}});
    // Five frames bring the age to 1.25 s, short of 1.4; the sixth makes it 1.5 and ends the
    // trail.
    for (int frame = 0; frame < 5; ++frame)
    {
        Frame(0.25f);
    }
    EXPECT_TRUE(trail->IsActive());
    Frame(0.25f);
    EXPECT_FALSE(trail->IsActive());
}

TEST_F(TrailTest, PointsOlderThanTheFadeEndAreDroppedWhilePositionsKeepComing)
{
    Trail* trail = MakeTrail("plain", kOrigin);
    ASSERT_NE(nullptr, trail);
    float time = 0.0f;
    for (int frame = 0; frame < 20; ++frame)
    {
        trail->AddPos(kOrigin + _Vector2<float>(30.0f * static_cast<float>(frame), 0.0f), time);
        Frame(0.25f);
        time += 0.25f;
    }
    EXPECT_TRUE(trail->IsActive());
    Path const& path = trail->GetPath();
    ASSERT_FALSE(path.GetNodes().IsEmpty());
    // The head was laid 0.25 s before Frame returned, and that counts towards each point's age. So
    // the oldest point may lie at most 1.4 - 0.25 = 1.15 s behind the head; the last term allows
    // for rounding.
    EXPECT_LE(path.GetHeadTime() - path.GetNodes().Last().m_time, 1.4f - 0.25f + 1e-4f);
    // 1.15 s at 120 units a second is 138 units, enough for six points 20 apart. One point for
    // each AddPos would give at most five, so this also shows that long steps are divided.
    EXPECT_GT(path.GetNodeCount(), 5u);
}

TEST_F(TrailTest, PointsWidenAndFadeWithAge)
{
    Trail* trail = MakeTrail("aged", kOrigin);
    ASSERT_NE(nullptr, trail);
    Feed(*trail, {{0.0f, 0.0f}, {10.0f, 0.5f}, {20.0f, 1.0f}, {30.0f, 1.4f}});
    std::vector<Vantle::VertBatchVertex> strip = Strip(*trail);
    // The head, then points 0.4, 0.9 and 1.4 seconds old.
    ASSERT_EQ(8u, strip.size());
    // These values fit a straight fall from 255 at 0.4 s to 0 at 1.4 s, cut to whole numbers:
    // halfway, at 0.9 s, 127.5 becomes 127.
    float const alphas[] = {255.0f, 255.0f, 127.0f, 0.0f};
    // Half widths, growing by 20 a second from 8: at 0.9 s, 8 + 20 * 0.9 = 26.
    float const widths[] = {8.0f, 16.0f, 26.0f, 36.0f};
    for (size_t point = 0; point < 4; ++point)
    {
        EXPECT_EQ(alphas[point], strip[2 * point].a) << point;
        EXPECT_EQ(alphas[point], strip[2 * point + 1].a) << point;
        EXPECT_EQ(255.0f, strip[2 * point].r) << point;
        EXPECT_NEAR(widths[point], HalfWidth(strip, point), 0.01f) << point;
        EXPECT_EQ(0.0f, strip[2 * point].u);
        EXPECT_EQ(1.0f, strip[2 * point + 1].u);
    }
    // The ribbon runs along x, so its width lies across y, in world space.
    EXPECT_NEAR(kOrigin.x + 30.0f, strip[0].x, 0.05f);
    EXPECT_NEAR(kOrigin.y + 8.0f, strip[0].y, 0.05f);
    // Without stretching, v is the distance over 400.
    EXPECT_FLOAT_EQ(30.0f / 400.0f, strip[0].v);
    EXPECT_FLOAT_EQ(0.0f, strip[6].v);
}

TEST_F(TrailTest, RibbonEndsFullyFadedWhereTheAgeReachesTheFadeEnd)
{
    Trail* trail = MakeTrail("aged", kOrigin);
    ASSERT_NE(nullptr, trail);
    Feed(*trail, {{0.0f, 0.0f}, {100.0f, 1.0f}, {200.0f, 2.0f}});
    std::vector<Vantle::VertBatchVertex> strip = Strip(*trail);
    // The oldest point, 2 s old, is replaced 40% of the way back from the 1 s old one.
    ASSERT_EQ(6u, strip.size());
    // 40% of the way from 100 back to 0 is 60. The mean of the two edges gives the centre line.
    EXPECT_NEAR(kOrigin.x + 60.0f, (strip[4].x + strip[5].x) * 0.5f, 0.01f);
    EXPECT_EQ(0.0f, strip[4].a);
    // The width belongs to the age at the cut, 1.4 s, not to the 2 s of the replaced point: 36
    // rather than 48.
    EXPECT_NEAR(8.0f + 20.0f * 1.4f, HalfWidth(strip, 2), 0.01f);
    EXPECT_NEAR(60.0f / 400.0f, strip[4].v, 1e-5f);
}

TEST_F(TrailTest, NewestEndFadesInOverTheFadeLengthAndStretchesItsTexture)
{
    Trail* trail = MakeTrail("near", kOrigin);
    ASSERT_NE(nullptr, trail);
    // All at time 0, so age plays no part and distance alone shapes the colour. Distance counts
    // from the oldest point: 160 at the head, then 40 and 0.
    Feed(*trail, {{0.0f, 0.0f}, {40.0f, 0.0f}, {160.0f, 0.0f}});
    std::vector<Vantle::VertBatchVertex> strip = Strip(*trail);
    ASSERT_EQ(6u, strip.size());
    // The head at distance 160 is beyond the fade length: full red.
    EXPECT_EQ(0.0f, strip[0].g);
    EXPECT_EQ(255.0f, strip[0].a);
    // Stretched, v is the distance over the whole length, so the middle point below gets 40 / 160
    // = 0.25.
    EXPECT_FLOAT_EQ(1.0f, strip[0].v);
    // At distance 40 of 80, alpha halves and the colour factor is its square.
    EXPECT_EQ(127.0f, strip[2].a);
    // Green goes from 255 to 0 by the factor (40 / 80) squared, 0.25: 255 * 0.75 = 191.25, cut to
    // 191.
    EXPECT_EQ(191.0f, strip[2].g);
    EXPECT_FLOAT_EQ(0.25f, strip[2].v);
    // The oldest point, at distance 0, is fully faded.
    EXPECT_EQ(0.0f, strip[4].a);
    EXPECT_EQ(255.0f, strip[4].g);
    EXPECT_FLOAT_EQ(0.0f, strip[4].v);
}

TEST_F(TrailTest, HeadAloneDrawsNothing)
{
    Trail* trail = MakeTrail("plain", kOrigin);
    ASSERT_NE(nullptr, trail);
    // The point at time 0 is 2 s older than the head, past the fade end of 1.4 s, so Update drops
    // it. One point alone makes no ribbon.
    Feed(*trail, {{0.0f, 0.0f}, {5.0f, 2.0f}});
    trail->Update(0.01f);
    EXPECT_TRUE(trail->GetPath().GetNodes().IsEmpty());
    EXPECT_EQ(0u, Strip(*trail).size());
    // Clearing restarts the age as well as the path.
    trail->ClearPoints();
    EXPECT_EQ(0.0f, trail->GetAge());
    EXPECT_EQ(0u, Strip(*trail).size());
}

TEST_F(TrailTest, DrawsAtMostSixtyThreePoints)
{
    Trail* trail = MakeTrail("aged", kOrigin);
    ASSERT_NE(nullptr, trail);
    for (int point = 0; point < 100; ++point)
    {
        // The times span only 0.099 s and the segment length is 0, so neither age nor spacing
        // thins the 100 points; the drawing limit alone does.
        trail->AddPos(kOrigin + _Vector2<float>(static_cast<float>(point), 0.0f), static_cast<float>(point) * 0.001f);
    }
    EXPECT_EQ(2u * Trail::kMaxDrawnPoints, Strip(*trail).size());
}

TEST_F(TrailTest, SourceIsFollowedUntilItGoesOrIsHeld)
{
    auto* segments = new EntityTestSupport::TestBuilder("SnakeSegment", 4);
    m_manager->AddBuilder(segments);
    IEntity* segment = m_manager->Create(Vantle::AsciiString("SnakeSegment"), nullptr);
    ASSERT_NE(nullptr, segment);
    segment->SetPos(_Vector2<float>(10.0f, 20.0f));

    // The query is shared by all trails. Emptying it, and the skipped records, makes the first
    // half independent of whatever ran before.
    Trail::SetHeldQuery(Trail::HeldQuery());
    LinkCheck::ClearSkipped();
    Trail* follower = MakeTrail("follow", kOrigin);
    Trail* attached = MakeTrail("attach", kOrigin);
    ASSERT_NE(nullptr, follower);
    ASSERT_NE(nullptr, attached);
    follower->SetSource(segment);
    attached->SetSource(segment);
    Feed(*attached, {{0.0f, 0.0f}, {100.0f, 0.1f}});
    Frame(0.1f);
    EXPECT_EQ(_Vector2<float>(10.0f, 20.0f), follower->GetPos());
    // Path positions are relative to kOrigin, where the trail was made, so the expected value is
    // (-490, -280). Last is the oldest point.
    EXPECT_EQ(_Vector2<float>(10.0f, 20.0f) - kOrigin, attached->GetPath().GetNodes().Last().m_position);

    // Until the robot lends its held-segment query the trail keeps its segment, and says so.
    std::vector<std::string> const& skipped = LinkCheck::SkippedLinks();
    EXPECT_NE(skipped.end(), std::find(skipped.begin(), skipped.end(), "Trail.HeldQuery"));
    std::vector<std::string> const unset = LinkCheck::Unset();
    EXPECT_NE(unset.end(), std::find(unset.begin(), unset.end(), "Trail.HeldQuery"));
    // The list above is held by reference, so it may be cleared only after the search.
    LinkCheck::ClearSkipped();

    bool held = true;
    // The lambda refers to a local variable, so the query has to be emptied again before this test
    // returns.
    Trail::SetHeldQuery(Trail::HeldQuery([&held](IEntity*) { return held; }));
    Frame(0.1f);
    EXPECT_EQ(nullptr, follower->GetSource());
    EXPECT_EQ(nullptr, attached->GetSource());
    Trail::SetHeldQuery(Trail::HeldQuery());

    // A source on its way out is dropped the same way, and the trail stays where it was.
    follower->SetSource(segment);
    // Marked first, then moved: a follower that copied the position before checking its source
    // would end up at (-50, -50).
    segment->SetToDestroy();
    segment->SetPos(_Vector2<float>(-50.0f, -50.0f));
    follower->Update(0.1f);
    EXPECT_EQ(nullptr, follower->GetSource());
    EXPECT_EQ(_Vector2<float>(10.0f, 20.0f), follower->GetPos());
}

TEST_F(TrailTest, ClearedTrailRestartsInPlaceWithoutDrift)
{
    AddTemplate(*m_trails, R"(
<TrailProperties id="wander">
  <float id="nodeRandomWanderSpeed" value="50"/>
  <float id="nodeWanderDamp" value="0.5"/>
</TrailProperties>)");
    Trail* trail = MakeTrail("wander", kOrigin);
    ASSERT_NE(nullptr, trail);
    EXPECT_EQ(50.0f, trail->GetPath().GetWanderAmount());
    // Clears the path's wander along with its points, so the template's 50 does not reach points
    // added later.
    trail->ClearPoints();
    EXPECT_EQ(0.0f, trail->GetPath().GetWanderAmount());
    // The path is empty here, and the push must not be saved up as drift for the points that
    // follow.
    trail->PushPointsInDirection(2.0f, _Vector2<float>(1.0f, 0.0f));
    Feed(*trail, {{0.0f, 0.0f}, {100.0f, 0.1f}});
    for (Path::NodeList::Iterator it = trail->GetPath().GetNodes().Begin(); it.IsValid(); ++it)
    {
        EXPECT_EQ(_Vector2<float>(0.0f, 0.0f), it->m_drift);
    }
}

TEST_F(TrailTest, AStreamedTrailLetGoOfDriftsOnWithTheSceneAndAPlainOneStays)
{
    struct Case
    {
        Trail::Mode mode;
        float drift;
    };
    // Pushed by 300 units a second towards -x, as space streams past, then no longer.
    Case const cases[] = {{Trail::MODE_PLAIN, 0.0f}, {Trail::MODE_STREAMED, -300.0f * 0.5f}};
    for (Case const& c : cases)
    {
        Trail* trail = MakeTrail("plain", kOrigin);
        ASSERT_NE(nullptr, trail);
        EXPECT_EQ(Trail::MODE_PLAIN, trail->GetMode());
        trail->SetMode(c.mode);
        float const dt = 1.0f / 60.0f;
        for (int frame = 0; frame < 30; ++frame)
        {
            // 300 / 60 = 5 units a frame. The push comes before AddPos, so the position laid in
            // this frame is not moved by it.
            trail->PushPointsInDirection(300.0f * dt, _Vector2<float>(-1.0f, 0.0f));
            trail->AddPos(kOrigin, static_cast<float>(frame) * dt);
            Frame(dt);
        }
        EXPECT_EQ(kOrigin, trail->GetPos()) << c.mode << ": pushed, the ribbon is laid where its owner is";
        // Without pushes the streamed trail goes on at its last speed, 5 units a frame or 150 in
        // 30 frames. That takes 0.5 s, within the fade end of 1.4 s, so the trail is still there
        // to be read.
        for (int frame = 0; frame < 30; ++frame)
        {
            Frame(dt);
        }
        EXPECT_NEAR(kOrigin.x + c.drift, trail->GetPos().x, 0.01f) << c.mode;
        EXPECT_EQ(kOrigin.y, trail->GetPos().y) << c.mode;
        // Removes this trail before the next case makes its own; a frame of zero length adds no
        // time.
        trail->SetToDestroy();
        Frame(0.0f);
    }
}
} // namespace TrailTestLocal
} // namespace
