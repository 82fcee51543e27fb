/*
 * Checks how visual components turn position, size, pivot, rotation and scale into local, absolute
 * and screen results, and how clipping and visibility follow from them. A typical test makes
 * components under the 320 x 240 screen, sets properties, calls Load and RunFrame, and compares
 * the results with values worked out by hand. Tests that read results without a frame cover what
 * is calculated on demand. Loops over cases clear the screen and flush the delete queue after each
 * round, so that the next one starts with an empty tree.
 */
#include "ui/visual/VisualTestSupport.h"

#include "ui/visual/Anchoring.h"
#include "ui/visual/UIDock.h"
#include "ui/visual/UIDocking.h"

#include <cmath>

namespace VisualTransformTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

// Gives these tests a suite name of their own; the fixture still builds a new scene before each
// test and destroys it afterwards.
typedef VisualFixture VisualTransformTest;

// The tolerance absorbs rounding from chained transforms; results that should come out exact are
// compared with EXPECT_EQ instead.
static void ExpectNear(VantleRectangleT<float> const& actual, VantleRectangleT<float> const& expected)
{
    EXPECT_NEAR(actual.left, expected.left, 0.001f);
    EXPECT_NEAR(actual.top, expected.top, 0.001f);
    EXPECT_NEAR(actual.right, expected.right, 0.001f);
    EXPECT_NEAR(actual.bottom, expected.bottom, 0.001f);
}

static void ExpectNear(_Vector3<float> const& actual, _Vector3<float> const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 0.001f);
    EXPECT_NEAR(actual.y, expected.y, 0.001f);
    EXPECT_NEAR(actual.z, expected.z, 0.001f);
}

// The bounds start at the position less the pivot. With the pivot at the centre of 100 x 50, left
// is 10 - 50 = -40 and top is 20 - 25 = -5. An origin of (10, 0) shifts the area further: the
// client bounds, which leave out the position, start at -50 - 10 = -60.
TEST_F(VisualTransformTest, ThePivotSitsAtTheOriginOrAtTheCentre)
{
    ComponentVisual* component = Make("component", nullptr, 10, 20, 100, 50);
    EXPECT_EQ(component->GetLocalBounds(), VantleRectangleT<float>(10, 20, 110, 70));
    SetProperty(component, "originFromCenter", true);
    EXPECT_EQ(component->GetLocalBounds(), VantleRectangleT<float>(-40, -5, 60, 45));
    SetProperty(component, "origin", _Vector3<float>(10, 0, 0));
    EXPECT_EQ(component->GetClientBounds(), VantleRectangleT<float>(-60, -25, 40, 25));
}

TEST_F(VisualTransformTest, RotationTurnsTheOtherWayFromTheTransformAngle)
{
    ComponentVisual* component = Make("component", nullptr, 0, 0, 100, 50);
    SetProperty(component, "rotation", ComponentRotation(0, 0, 90));
    UIComponentTransform const expected(_Vector3<float>(0, 0, 0), -90.0f, _Vector3<float>(1, 1, 1));
    // The point (100, 0) lands on opposite sides of the x axis for 90 and -90 degrees, so a wrong
    // sign cannot pass.
    _Vector3<float> const corner = UIComponentTransform::Transform(component->GetLocalTransform(), _Vector3<float>(100, 0, 0));
    ExpectNear(corner, UIComponentTransform::Transform(expected, _Vector3<float>(100, 0, 0)));
    EXPECT_NEAR(component->GetLocalTransform().GetRotationZ(), expected.GetRotationZ(), 0.001f);
}

TEST_F(VisualTransformTest, DockedAndAnchoredComponentsTurnOnlyByRightAngles)
{
    // Each round reaches the snapping by another route: a dock side, an anchor or a numeric dock
    // value.
    for (int layout = 0; layout < 3; ++layout)
    {
        ComponentVisual* component = Make("component", nullptr, 0, 0, 100, 50);
        SetProperty(component, "rotation", ComponentRotation(0, 0, 80));
        // The unsnapped transform is cached first; docking or anchoring must not keep it.
        component->GetLocalTransform();
        if (layout == 0)
            component->SetDock(QuoinUI::UIDock::Left);
        else if (layout == 1)
            component->SetAnchoring(QuoinUI::Anchoring::Top);
        else
            component->SetDock(30);
        // A rotation of 80 gives a transform angle of -80, which is 280 in a full turn and lies
        // nearest to 270.
        UIComponentTransform const expected(_Vector3<float>(0, 0, 0), 270.0f, _Vector3<float>(1, 1, 1));
        ExpectNear(UIComponentTransform::Transform(component->GetLocalTransform(), _Vector3<float>(100, 0, 0)),
                   UIComponentTransform::Transform(expected, _Vector3<float>(100, 0, 0)));
        m_screen->ClearChildren();
        GameCore::Internal::FlushEntityDeleteQueue();
    }
}

// Angles are brought into one turn first: -100 becomes 260 and snaps to 270, while -721 becomes
// 359 and snaps to 0 rather than 360. A tie goes to the lower angle, so 45 gives 0 and 135 gives
// 90.
TEST(UIDockingTest, SafeRotationSnapsToTheNearestRightAngle)
{
    struct Case
    {
        float m_angle;
        float m_expected;
    };
    const Case cases[] = {{44, 0}, {46, 90}, {45, 0}, {-100, 270}, {-80, 270}, {135, 90}, {359, 0}, {720, 0}, {-721, 0}};
    for (Case const& test : cases)
        EXPECT_EQ(QuoinUI::UIDocking::GetSafeRotation(test.m_angle), test.m_expected) << test.m_angle;
    // NaN has no nearest right angle; the result must still be a usable angle, and that is 0.
    EXPECT_EQ(QuoinUI::UIDocking::GetSafeRotation(NAN), 0.0f);
}

// One row of the stretch table: what the child allows, what the screen maintains, and the absolute
// scale that must result.
struct StretchCase
{
    bool m_stretchX;
    bool m_stretchY;
    bool m_maintainHeight;
    bool m_maintainWidth;
    _Vector3<float> m_expected;
};

// An axis that may stretch keeps the screen's own scale, here 2 for x and 1 for y. An axis that
// may not takes a common factor: 2 when the width is maintained, and 1 when the height or neither
// is. The depth follows the common factor, so the last row gives x = 2, y = 1 and z = 2.
TEST_F(VisualTransformTest, ScreenScaleStretchesOnlyTheAxesAComponentAllows)
{
    const StretchCase cases[] = {
        {true, true, false, false, {2, 1, 1}},   {false, false, false, false, {1, 1, 1}},
        {true, false, false, false, {2, 1, 1}},  {false, true, false, false, {1, 1, 1}},
        {false, false, true, false, {1, 1, 1}},  {false, false, false, true, {2, 2, 2}},
        {true, false, true, false, {2, 1, 1}},   {false, true, false, true, {2, 1, 2}},
    };
    // The two scales differ so that a mix-up of the axes shows in the result.
    m_screen->SetViewport(320, 240, 2, 1);
    for (StretchCase const& test : cases)
    {
        // The screen outlives the rounds, so both flags are written each time and none carries
        // over from the previous row.
        m_screen->SetMaintainViewportHeight(test.m_maintainHeight);
        m_screen->SetMaintainViewportWidth(test.m_maintainWidth);
        ComponentVisual* parent = Make("parent", nullptr, 0, 0, 100, 100);
        ComponentVisual* child = Make("child", parent, 10, 10, 10, 10);
        SetProperty(child, "allowStretchX", test.m_stretchX);
        SetProperty(child, "allowStretchY", test.m_stretchY);
        Load();
        RunFrame();
        ExpectNear(child->GetAbsoluteScale(), test.m_expected);
        ExpectNear(child->GetAbsoluteTransform().GetScale(), test.m_expected);
        m_screen->ClearChildren();
        GameCore::Internal::FlushEntityDeleteQueue();
    }
}

// With both screen scales at 0, a correction by their ratio would be 0 / 0 and put NaN into the
// child's scale. Both maintain modes are tried, since each takes its factor from a different axis.
TEST_F(VisualTransformTest, ZeroScaledParentsGiveNoDivisionByZero)
{
    for (bool maintainHeight : {false, true})
    {
        m_screen->SetMaintainViewportHeight(maintainHeight);
        m_screen->SetMaintainViewportWidth(!maintainHeight);
        m_screen->SetViewport(320, 240, 0, 0);
        ComponentVisual* child = Make("child", nullptr, 10, 10, 10, 10);
        SetProperty(child, "allowStretchX", false);
        Load();
        RunFrame();
        _Vector3<float> const scale = child->GetAbsoluteTransform().GetScale();
        EXPECT_TRUE(std::isfinite(scale.x) && std::isfinite(scale.y) && std::isfinite(scale.z));
        // A transform flattened to zero size cannot be undone, and the component has to report
        // that.
        EXPECT_FALSE(child->IsAbsoluteTransformInvertible());
        m_screen->ClearChildren();
        GameCore::Internal::FlushEntityDeleteQueue();
    }
}

// A change tag may move only when the absolute transform really changes, since a needless step
// would make dependants recalculate.
TEST_F(VisualTransformTest, AParentMoveThatLeavesTheChildInPlaceKeepsTheChildsTag)
{
    ComponentVisual* parent = Make("parent", nullptr, 50, 50, 100, 100);
    ComponentVisual* child = Make("child", parent, 10, 10, 10, 10);
    Load();
    RunFrame();
    RunFrame();
    i32 const parentTag = parent->GetTransformChangeTag();
    // 50.00001f is a different float from 50, so the property does change, but by too little to
    // count as a move.
    SetProperty(parent, "position", _Vector3<float>(50.00001f, 50, 0));
    RunFrame();
    EXPECT_EQ(parent->GetTransformChangeTag(), parentTag);
    i32 const childTag = child->GetTransformChangeTag();
    SetProperty(parent, "position", _Vector3<float>(60, 50, 0));
    RunFrame();
    EXPECT_NE(parent->GetTransformChangeTag(), parentTag);
    EXPECT_NE(child->GetTransformChangeTag(), childTag);
    ExpectNear(child->GetAbsolutePosition(), _Vector3<float>(70, 60, 0));
}

TEST_F(VisualTransformTest, OnScreenNeedsARealSizeAndAnOverlapWithTheSafeZone)
{
    m_host.m_safeZone = VantleRectangleT<float>(0, 0, 100, 100);
    struct Case
    {
        float m_x;
        float m_width;
        bool m_onScreen;
    };
    // The zone spans 0 to 100 in x. A component at 100 or one ending at 0 only touches its edge
    // and is off screen, while -19 with a width of 20 reaches 1 unit inside. The width of 0.5
    // fails on size alone, although it lies within the zone.
    const Case cases[] = {{10, 0.5f, false}, {10, 20, true}, {100, 20, false}, {-20, 20, false}, {-19, 20, true}};
    for (Case const& test : cases)
    {
        ComponentVisual* component = Make("component", nullptr, test.m_x, 10, test.m_width, 20);
        Load();
        RunFrame();
        EXPECT_EQ(component->IsOnScreen(), test.m_onScreen) << test.m_x << " " << test.m_width;
        m_screen->ClearChildren();
        GameCore::Internal::FlushEntityDeleteQueue();
    }
}

// The parent covers (50, 40) to (150, 120). The child starts at 50 + 60 = 110 and 40 + 50 = 90 and
// would reach 210 and 190, so the parent cuts it at 150 and 120. The diamond is centred on (100,
// 80) and fits inside the parent, which is why it keeps four vertices.
TEST_F(VisualTransformTest, ClippingIsTheOwnAreaInsideTheAncestorsArea)
{
    ComponentVisual* parent = Make("parent", nullptr, 50, 40, 100, 80);
    ComponentVisual* child = Make("child", parent, 60, 50, 100, 100);
    ComponentVisual* rotated = Make("rotated", parent, 50, 40, 20, 20);
    SetProperty(rotated, "originFromCenter", true);
    SetProperty(rotated, "rotation", ComponentRotation(0, 0, 45));
    Load();
    RunFrame();
    EXPECT_EQ(parent->GetConvexHull().GetBounds(), VantleRectangleT<float>(50, 40, 150, 120));
    ExpectNear(child->GetConvexHull().GetBounds(), VantleRectangleT<float>(110, 90, 150, 120));
    // A square turned by 45 degrees about its centre is a diamond reaching 10 * sqrt(2) out.
    QuoinUI::Clipping::UIConvexHull const& diamond = rotated->GetConvexHull();
    EXPECT_EQ(diamond.GetVertexCount(), 4u);
    VantleRectangleT<float> const bounds = diamond.GetBounds();
    EXPECT_NEAR(bounds.left, 100 - 14.142f, 0.01f);
    EXPECT_NEAR(bounds.right, 100 + 14.142f, 0.01f);
    EXPECT_TRUE(diamond.IsPointInside(_Vector2<float>(100, 70)));
    // This point lies within the diamond's bounding rectangle but 12 + 12 = 24 from the centre
    // along the axes, beyond 14.142, so a test against bounds alone would fail here.
    EXPECT_FALSE(diamond.IsPointInside(_Vector2<float>(88, 68)));
}

TEST_F(VisualTransformTest, WithoutClippingTheAncestorsAreaPassesThrough)
{
    ComponentVisual* parent = Make("parent", nullptr, 50, 40, 100, 80);
    ComponentVisual* open = Make("open", parent, 10, 10, 20, 20);
    ComponentVisual* inner = Make("inner", open, 5, 5, 500, 500);
    SetProperty(open, "clipsChildren", false);
    Load();
    // Subtree bounds are taken before the update, from the areas the previous frame left.
    RunFrame();
    RunFrame();
    // A component that does not clip has no hull of its own and hands its parent's area on, so
    // inner is cut at 150 and 120, not at open's edge of 80 and 70.
    EXPECT_TRUE(open->GetConvexHull().IsEmpty());
    EXPECT_EQ(open->GetScreenSpaceClippingBounds().GetBounds(), VantleRectangleT<float>(50, 40, 150, 120));
    ExpectNear(inner->GetConvexHull().GetBounds(), VantleRectangleT<float>(65, 55, 150, 120));
    EXPECT_TRUE(open->HasSubtreeBounds());
    EXPECT_EQ(open->GetSubtreeBounds(), VantleRectangleT<float>(60, 50, 80, 70));
}

TEST_F(VisualTransformTest, SetAbsolutePositionIsReadBackAtOnce)
{
    ComponentVisual* parent = Make("parent", nullptr, 50, 40, 100, 80);
    SetProperty(parent, "scale", _Vector3<float>(2, 2, 1));
    ComponentVisual* child = Make("child", parent, 0, 0, 10, 10);
    SetProperty(child, "originFromCenter", true);
    // Set before loading and before any frame, so the parent's transform has to be worked out on
    // demand. In the parent's units the point is (70 - 50) / 2 = 10 and (60 - 40) / 2 = 10.
    child->SetAbsolutePosition(_Vector3<float>(70, 60, 0));
    ExpectNear(child->GetAbsolutePosition(), _Vector3<float>(70, 60, 0));
    Load();
    RunFrame();
    child->SetAbsolutePosition(_Vector3<float>(90, 80, 0));
    ExpectNear(child->GetAbsolutePosition(), _Vector3<float>(90, 80, 0));
    RunFrame();
    ExpectNear(child->GetAbsolutePosition(), _Vector3<float>(90, 80, 0));
    child->SetUnmodifiedAbsoluteOrigin(_Vector3<float>(150, 140, 0));
    RunFrame();
    ExpectNear(child->GetAbsoluteTranslation(), _Vector3<float>(150, 140, 0));
    // Places the corner and not the pivot: with the pivot at the centre of 10 x 10, the position
    // has to become (5, 5).
    child->SetLocalTopLeft(_Vector3<float>(0, 0, 0));
    EXPECT_EQ(child->GetLocalBounds(), VantleRectangleT<float>(0, 0, 10, 10));
}

// Offsets add up before the screen scale applies: left is (10 + 5) * 2 = 30 and top is (20 + 5) *
// 2 = 50. The way back divides first, so (40, 60) becomes 20 - 15 = 5 and 30 - 25 = 5.
TEST_F(VisualTransformTest, ScreenBoundsFollowTheWholeChain)
{
    m_screen->SetViewport(320, 240, 2, 2);
    ComponentVisual* parent = Make("parent", nullptr, 10, 20, 100, 80);
    ComponentVisual* child = Make("child", parent, 5, 5, 10, 10);
    Load();
    RunFrame();
    EXPECT_EQ(child->GetScreenBounds(), VantleRectangleT<float>(30, 50, 50, 70));
    ExpectNear(child->GetAbsolutePosition(), _Vector3<float>(30, 50, 0));
    _Vector3<float> const client = child->ScreenToClient(_Vector3<float>(40, 60, 0));
    ExpectNear(client, _Vector3<float>(5, 5, 0));
}

TEST_F(VisualTransformTest, ARootOfItsOwnUsesItsLocalTransform)
{
    // Never added to the screen, so DestroyScene would not destroy it and the test does so itself.
    // No size is set; the bounds expected below rest on a default of 100 x 100.
    ComponentVisual* lone = static_cast<ComponentVisual*>(ComponentVisual::GetTypeInfoStatic().CreateNew());
    SetProperty(lone, "position", _Vector3<float>(30, 40, 0));
    ExpectNear(lone->GetAbsolutePosition(), _Vector3<float>(30, 40, 0));
    EXPECT_EQ(lone->GetScreenBounds(), VantleRectangleT<float>(30, 40, 130, 140));
    GameCore::DestroyEntity(lone);
}

} // namespace VisualTransformTestLocal
