/*
 * Checks the 2-D and 3-D collision shapes against tables of small hand-worked cases, then their
 * debug drawing. A collision call gives its result three ways: the return value, a contact vector
 * and a hit flag on the shapes, and the tables check these together. Because the flags stay on the
 * shapes, rows build fresh ones, and contacts start from odd values so that a missing or unwanted
 * write shows. The drawing tests install a recorder as the global drawing layer and must take it
 * out again before it goes out of scope.
 */
#include "gamecore/shapes/ColAABB.h"
#include "gamecore/shapes/ColCircle.h"
#include "gamecore/shapes/ColLine.h"
#include "gamecore/shapes/ColSphere.h"
#include "gamecore/shapes/ICollisionDebugDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace CollisionShapesTestLocal
{
using namespace Vantle;

typedef _Vector2<float> V2;
typedef _Vector3<float> V3;

static const float kTolerance = 1e-5f;

static void ExpectNear(V2 const& actual, V2 const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

static void ExpectNear(V3 const& actual, V3 const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST(CollisionShapesTest, CirclesCollideOnlyWhenTheyOverlap)
{
    // Centres at (0,0) and (1,1) are about 1.414 apart with radii summing to 2, so the overlap is
    // about 0.586. Split over both axes along the diagonal, that makes a contact of about (0.414,
    // 0.414).
    float const diagonalOverlap = 2.0f - std::sqrt(2.0f);
    struct Case
    {
        char const* m_name;
        V2 m_a;
        float m_ra;
        V2 m_b;
        float m_rb;
        bool m_hit;
        V2 m_contact;
    };
    // The contact points from the first circle towards the second and is as long as the overlap:
    // radii 1 and 1 at distance 1.9 give 0.1. Distance equal to the radius sum is no hit, which
    // also rules out two points at one place. Equal centres do hit, but offer no direction, so the
    // contact is zero.
    Case const cases[] = {
        {"touching at distance 2", V2(0, 0), 1, V2(2, 0), 1, false, V2(0, 0)},
        {"overlapping by 0.1", V2(0, 0), 1, V2(1.9f, 0), 1, true, V2(0.1f, 0)},
        {"overlap seen from the other side", V2(1.9f, 0), 1, V2(0, 0), 1, true, V2(-0.1f, 0)},
        {"same centre", V2(3, 4), 1, V2(3, 4), 1, true, V2(0, 0)},
        {"diagonal", V2(0, 0), 1, V2(1, 1), 1, true,
         V2(diagonalOverlap / std::sqrt(2.0f), diagonalOverlap / std::sqrt(2.0f))},
        {"two points at one place", V2(1, 1), 0, V2(1, 1), 0, false, V2(0, 0)},
        {"a point inside a circle", V2(0, 0), 1, V2(0.5f, 0), 0, true, V2(0.5f, 0)},
        {"far apart", V2(-10, 0), 1, V2(10, 0), 1, false, V2(0, 0)},
    };
    for (Case const& entry : cases)
    {
        SCOPED_TRACE(entry.m_name);
        ColCircle a(entry.m_a, entry.m_ra);
        ColCircle b(entry.m_b, entry.m_rb);
        // Rows without a hit expect (0, 0), so a circle clears the contact on a miss. The segment
        // tests below expect the opposite: there a miss leaves it untouched.
        V2 contact(7, 7);
        EXPECT_EQ(a.Collide(b, contact), entry.m_hit);
        ExpectNear(contact, entry.m_contact);
        EXPECT_EQ(a.IsHit(), entry.m_hit);
        EXPECT_EQ(b.IsHit(), entry.m_hit);
        // Equal centres are the risky row: normalising a zero distance would divide by zero.
        EXPECT_TRUE(std::isfinite(contact.x) && std::isfinite(contact.y));

        // The overload without a contact gets its own pair, because the first pair already carries
        // hit flags that would hide a missing update.
        ColCircle c(entry.m_a, entry.m_ra);
        ColCircle d(entry.m_b, entry.m_rb);
        EXPECT_EQ(c.Collide(d), entry.m_hit);
        EXPECT_EQ(d.IsHit(), entry.m_hit);
    }
}

TEST(CollisionShapesTest, ACircleStartsAtTheOriginWithRadiusOneAndIgnoresPoints)
{
    ColCircle circle;
    EXPECT_EQ(circle.GetPosition(), V2(0, 0));
    EXPECT_EQ(circle.GetRadius(), 1.0f);
    EXPECT_FALSE(circle.IsHit());
    EXPECT_EQ(circle.GetType(), ABCollision2D::COLLISION2D_CIRCLE);
    V2 contact(5, 5);
    // The point is the circle's own centre and still no hit is reported, and neither the contact
    // nor the flag is touched.
    EXPECT_FALSE(circle.Collide(V2(0, 0), contact));
    EXPECT_EQ(contact, V2(5, 5));
    EXPECT_FALSE(circle.IsHit());
}

/// A 2-D shape of another kind that records how it was asked.
class OtherShape : public ABCollision2D
{
public:
    i32 GetType() const override { return 1; }
    // Answers true with a contact of its own, while the overload without a contact answers false.
    // The test can therefore tell from the result alone which of the two the circle called.
    bool Collide(ABCollision2D& other, V2& contact) override
    {
        m_calls.push_back(&other);
        contact = V2(9, 9);
        return true;
    }
    bool Collide(ABCollision2D& other) override
    {
        m_calls.push_back(&other);
        return false;
    }
    bool Collide(V2 const&, V2&) override { return false; }
    void DrawDebug() override {}
    void TurnOnDebugDraw(GameScene_Hazeland*) override {}
    void TurnOffDebugDraw(GameScene_Hazeland*) override {}

    std::vector<ABCollision2D*> m_calls;
};

TEST(CollisionShapesTest, ACircleLetsAnotherKindOfShapeAnswer)
{
    ColCircle circle(V2(0, 0), 1);
    OtherShape other;
    V2 contact;
    // The circle turns the question round: it calls the other shape with itself as the argument
    // and passes the answer and contact through unchanged.
    EXPECT_TRUE(circle.Collide(other, contact));
    EXPECT_EQ(contact, V2(9, 9));
    EXPECT_FALSE(circle.Collide(other));
    ASSERT_EQ(other.m_calls.size(), 2u);
    EXPECT_EQ(other.m_calls[0], &circle);
    EXPECT_EQ(other.m_calls[1], &circle);
    // The flags are the other shape's business.
    EXPECT_FALSE(circle.IsHit());
}

TEST(CollisionShapesTest, SegmentsTouchWhereTheirClosestPointsMeetWithinBoth)
{
    struct Case
    {
        char const* m_name;
        V3 m_p0, m_p1, m_q0, m_q1;
        bool m_hit;
        V3 m_contact;
    };
    V3 const untouched(7, 7, 7);
    // Where segments cross, the contact runs from p's nearer end to the meeting point. Crossing at
    // x = 1 on a segment from 0 to 4 gives 1 - 0 = 1; on one from 0 to 2 both ends are equally
    // near and the far end is used, giving 1 - 2 = -1. The rows with zero-length segments must
    // work without a direction.
    Case const cases[] = {
        {"crossing in the middle", V3(0, 0, 0), V3(2, 0, 0), V3(1, -1, 0), V3(1, 1, 0), true, V3(-1, 0, 0)},
        {"crossing near the start", V3(0, 0, 0), V3(4, 0, 0), V3(1, -1, 0), V3(1, 1, 0), true, V3(1, 0, 0)},
        {"meeting only beyond p's end", V3(0, 0, 0), V3(1, 0, 0), V3(2, -1, 0), V3(2, 1, 0), false, untouched},
        {"meeting only beyond q's end", V3(0, 0, 0), V3(2, 0, 0), V3(1, 1, 0), V3(1, 3, 0), false, untouched},
        {"skew lines passing apart", V3(0, 0, 0), V3(2, 0, 0), V3(1, -1, 1), V3(1, 1, 1), false, untouched},
        {"parallel on one line, p's start on q", V3(0, 0, 0), V3(1, 0, 0), V3(-1, 0, 0), V3(2, 0, 0), true,
         V3(0, 0, 0)},
        {"parallel on one line, p's start off q", V3(5, 0, 0), V3(6, 0, 0), V3(0, 0, 0), V3(1, 0, 0), false,
         untouched},
        {"parallel and apart", V3(0, 1, 0), V3(1, 1, 0), V3(0, 0, 0), V3(1, 0, 0), false, untouched},
        {"q is a point on p's start", V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 0), V3(0, 0, 0), true, V3(0, 0, 0)},
        {"two points apart", V3(0, 0, 0), V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), false, untouched},
        {"two points at one place", V3(2, 2, 2), V3(2, 2, 2), V3(2, 2, 2), V3(2, 2, 2), true, V3(0, 0, 0)},
    };
    for (Case const& entry : cases)
    {
        SCOPED_TRACE(entry.m_name);
        ColLine p(entry.m_p0, entry.m_p1);
        ColLine q(entry.m_q0, entry.m_q1);
        V3 contact = untouched;
        EXPECT_EQ(ColLine::ColLineLine(p, q, &contact), entry.m_hit);
        ExpectNear(contact, entry.m_contact);
        // The contact is optional: null asks only for the yes or no, and the answer must be the
        // same.
        EXPECT_EQ(ColLine::ColLineLine(p, q, nullptr), entry.m_hit);
        V3 viaCollide = untouched;
        EXPECT_EQ(p.Collide(q, &viaCollide), entry.m_hit);
        EXPECT_EQ(p.IsHit(), entry.m_hit);
        EXPECT_EQ(q.IsHit(), entry.m_hit);
        // Segments do not collide with points, not even with their own start.
        EXPECT_FALSE(p.Collide(entry.m_p0, &viaCollide));
    }
}

TEST(CollisionShapesTest, BoxAndSegmentRejectOnlyOnSeparatingAxes)
{
    struct Case
    {
        char const* m_name;
        V3 m_centre, m_half, m_start, m_end;
        bool m_hit;
        V3 m_contact;
    };
    // Touching counts as a hit for boxes: the grazing row has overlap 1 - 1 = 0 and still hits. In
    // the first row the overlap is 1 + 2 = 3 along x but only 1 along y and z; the contact takes
    // the smaller amount, and y goes before z. A box of zero size hits nothing, even with the
    // segment passing through it.
    Case const cases[] = {
        {"through the middle along x", V3(0, 0, 0), V3(1, 1, 1), V3(-2, 0, 0), V3(2, 0, 0), true, V3(0, 1, 0)},
        {"a box of zero size is no box", V3(0, 0, 0), V3(0, 0, 0), V3(-2, 0, 0), V3(2, 0, 0), false, V3(7, 7, 7)},
        {"apart along y", V3(0, 0, 0), V3(1, 1, 1), V3(-2, 3, 0), V3(2, 3, 0), false, V3(7, 7, 7)},
        {"apart along z only", V3(0, 0, 0), V3(1, 1, 1), V3(-2, 0, 5), V3(2, 0, 5), false, V3(7, 7, 7)},
        {"grazing a face", V3(0, 0, 0), V3(1, 1, 1), V3(-2, 1, 0), V3(2, 1, 0), true, V3(0, -0.0f, 0)},
        {"a point inside", V3(0, 0, 0), V3(1, 1, 1), V3(0.5f, 0.25f, 0), V3(0.5f, 0.25f, 0), true, V3(0, 0, 0)},
    };
    for (Case const& entry : cases)
    {
        SCOPED_TRACE(entry.m_name);
        ColAABB box(entry.m_centre, entry.m_half);
        ColLine line(entry.m_start, entry.m_end);
        V3 contact(7, 7, 7);
        EXPECT_EQ(ColAABB::ColAABBLine(box, line, &contact), entry.m_hit);
        EXPECT_TRUE(std::isfinite(contact.x) && std::isfinite(contact.y) && std::isfinite(contact.z));
        // On a miss the value of the contact is left open, so it is compared only for hits; the
        // check above just asks for finite numbers.
        if (entry.m_hit)
            ExpectNear(contact, entry.m_contact);
        EXPECT_EQ(ColAABB::ColAABBLine(box, line, nullptr), entry.m_hit);

        // The line's own test gives the same answer with the contact seen from the line.
        V3 fromLine(7, 7, 7);
        EXPECT_EQ(line.Collide(box, &fromLine), entry.m_hit);
        if (entry.m_hit)
            ExpectNear(fromLine, -entry.m_contact);
        EXPECT_EQ(line.IsHit(), entry.m_hit);
        EXPECT_EQ(box.IsHit(), entry.m_hit);
    }
}

// The contact points from the centre to the nearest point of the segment, as long as the overlap.
// A centre at height 0.5 with radius 1 gives (0, -0.5, 0); one at -0.25 gives (0, 0.75, 0).
// Distance equal to the radius is a miss, so a sphere of zero size misses even on the line.
TEST(CollisionShapesTest, SphereAndSegmentTouchStrictlyInside)
{
    struct Case
    {
        char const* m_name;
        V3 m_centre;
        float m_radius;
        bool m_hit;
        V3 m_contact;
    };
    // The segment runs along the x axis from -2 to 2.
    Case const cases[] = {
        {"centre half a unit above", V3(0, 0.5f, 0), 1, true, V3(0, -0.5f, 0)},
        {"centre below", V3(1, -0.25f, 0), 1, true, V3(0, 0.75f, 0)},
        {"touching only", V3(0, 1, 0), 1, false, V3(7, 7, 7)},
        {"far away", V3(0, 3, 0), 1, false, V3(7, 7, 7)},
        {"a sphere of zero size on the line", V3(0, 0, 0), 0, false, V3(7, 7, 7)},
    };
    ColLine line(V3(-2, 0, 0), V3(2, 0, 0));
    for (Case const& entry : cases)
    {
        SCOPED_TRACE(entry.m_name);
        ColSphere sphere(entry.m_centre, entry.m_radius);
        V3 contact(7, 7, 7);
        EXPECT_EQ(ColSphere::ColSphereLine(sphere, line, &contact), entry.m_hit);
        ExpectNear(contact, entry.m_contact);
        // The shared line is used only for the static test. Flags are checked on a new one, where
        // a hit from an earlier row cannot linger.
        ColLine fresh(V3(-2, 0, 0), V3(2, 0, 0));
        EXPECT_EQ(fresh.Collide(sphere, &contact), entry.m_hit);
        EXPECT_EQ(sphere.IsHit(), entry.m_hit);
        EXPECT_EQ(fresh.IsHit(), entry.m_hit);
        // A box or sphere asked first lets the line answer.
        ColSphere again(entry.m_centre, entry.m_radius);
        EXPECT_EQ(again.Collide(fresh, &contact), entry.m_hit);
    }
}

/// Records what the shapes ask of the renderer and the scene.
class RecordingDebugDraw : public ICollisionDebugDraw
{
public:
    // Keeps the last transform it was given so that the test can read it back.
    class Model : public ICollisionDebugModel
    {
    public:
        void SetTransform(_Matrix44<float> const& transform) override { m_transform = transform; }
        _Matrix44<float> m_transform;
    };

    void DrawUnitSphere(_Matrix44<float> const& world, u32 colour) override
    {
        m_calls.push_back("sphere");
        m_world = world;
        m_colour = colour;
    }
    void DrawLine(V3 const&, V3 const&, float width, V3 const& direction, u32 colour) override
    {
        m_calls.push_back("line");
        m_width = width;
        m_direction = direction;
        m_colour = colour;
    }
    // Works in two modes: with m_makeModels off it returns an empty pointer, which makes the
    // circle fall back to drawing itself directly.
    SmartPtr<ICollisionDebugModel> AddSphereModel(GameScene_Hazeland*) override
    {
        m_calls.push_back("add");
        if (!m_makeModels)
            return SmartPtr<ICollisionDebugModel>();
        m_model = new Model();
        return SmartPtr<ICollisionDebugModel>(m_model);
    }
    void RemoveModel(GameScene_Hazeland*, ICollisionDebugModel*) override { m_calls.push_back("remove"); }

    std::vector<std::string> m_calls;
    _Matrix44<float> m_world;
    u32 m_colour = 0;
    float m_width = 0;
    V3 m_direction;
    bool m_makeModels = true;
    // A plain pointer for reading only; the object is owned through the SmartPtr handed to the
    // circle. It should not be used once the circle has turned debug drawing off.
    Model* m_model = nullptr;
};

TEST(CollisionShapesTest, ADebugCircleMakesOneSceneModelAndSpinsIt)
{
    RecordingDebugDraw draw;
    // The global instance now points at a local object, so it has to be reset before the test
    // returns.
    ICollisionDebugDraw::SetInstance(&draw);
    ColCircle circle(V2(3, 4), 2);
    circle.DrawDebug();
    EXPECT_TRUE(draw.m_calls.empty()) << "nothing is drawn until debug drawing is on";
    circle.TurnOnDebugDraw(nullptr);
    // Turning it on twice must still add just one model, as the single "add" shows.
    circle.TurnOnDebugDraw(nullptr);
    EXPECT_EQ(draw.m_calls, std::vector<std::string>{"add"});
    circle.DrawDebug();
    _Matrix44<float> const& transform = draw.m_model->m_transform;
    // Scaled by the radius, spun a little about x, moved to the centre.
    EXPECT_FLOAT_EQ(transform.At(0, 0), 2.0f);
    float spunY = transform.At(1, 1);
    float spunZ = transform.At(1, 2);
    // Turning about x by some angle leaves 2·cos and 2·sin in these two cells, so their squares
    // sum to the squared radius, 4. This holds for any step size; the next two checks make sure
    // that there was a turn at all and in which direction.
    EXPECT_NEAR(spunY * spunY + spunZ * spunZ, 4.0f, 1e-4f);
    EXPECT_GT(spunZ, 0.0f);
    EXPECT_LT(spunY, 2.0f);
    // The translation sits in the last row of the matrix, with z at 0 because the circle is flat.
    EXPECT_FLOAT_EQ(transform.At(3, 0), 3.0f);
    EXPECT_FLOAT_EQ(transform.At(3, 1), 4.0f);
    EXPECT_FLOAT_EQ(transform.At(3, 2), 0.0f);
    circle.TurnOffDebugDraw(nullptr);
    EXPECT_EQ(draw.m_calls, (std::vector<std::string>{"add", "remove"}));
    EXPECT_FALSE(circle.IsDebugDrawOn());
    ICollisionDebugDraw::SetInstance(nullptr);
}

TEST(CollisionShapesTest, WithoutASceneModelTheCircleAndLineDrawInTheirHitColours)
{
    RecordingDebugDraw draw;
    // Without a model, each DrawDebug goes straight to the drawing layer, and the recorder keeps
    // the colour and matrix of the latest call.
    draw.m_makeModels = false;
    ICollisionDebugDraw::SetInstance(&draw);
    ColCircle circle(V2(3, 4), 2);
    circle.TurnOnDebugDraw(nullptr);
    circle.DrawDebug();
    EXPECT_EQ(draw.m_colour, 0x64007D7Du);
    EXPECT_FLOAT_EQ(draw.m_world.At(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(draw.m_world.At(3, 0), 3.0f);
    EXPECT_FLOAT_EQ(draw.m_world.At(3, 1), 4.0f);
    circle.SetHit(true);
    circle.DrawDebug();
    EXPECT_EQ(draw.m_colour, 0x64FF0000u);

    ColLine line(V3(0, 0, 0), V3(1, 0, 0));
    // The line draws without being turned on first, unlike the circle.
    line.DrawDebug();
    EXPECT_EQ(draw.m_colour, ABCollision3D::normalColour);
    EXPECT_EQ(draw.m_width, 3.0f);
    EXPECT_EQ(draw.m_direction, V3(0, 0, 1));
    line.SetHit(true);
    line.DrawDebug();
    EXPECT_EQ(draw.m_colour, ABCollision3D::collideColour);
    // The circle still has debug drawing on at this point, so the calls below really do reach for
    // a layer that is no longer there.
    ICollisionDebugDraw::SetInstance(nullptr);

    // Without any drawing layer, drawing does nothing.
    circle.DrawDebug();
    line.DrawDebug();
}

} // namespace CollisionShapesTestLocal
