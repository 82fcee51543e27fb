/*
 * Exercises world box computation, overlap volumes, the loose frustum test, sort octants, draw
 * order, light assignment and draw list storage, all without a GL context. The scenegraph tests
 * start a frame with view and projection matrices, clear the surfaces, copy surfaces in and then
 * render. Materials that record their calls stand where real drawing would happen, so the order
 * and number of draws can be compared afterwards. Surfaces are told apart by the x of their world
 * translation, which is why every surface in the drawing test sits at a different x.
 */
#include "core/base/SmartPtr.h"
#include "core/math/Matrix44.h"
#include "scene/DrawList.h"
#include "scene/DrawSurface_Ref.h"
#include "scene/OmniLight.h"
#include "scene/RendererMaterial.h"
#include "scene/SceneAABB.h"
#include "scene/Scenegraph.h"
#include "support/MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{

using Vantle::RendererMaterial;
using Vantle::SmartPtr;
using Vantle::Renderer::DrawList;
using Vantle::Renderer::DrawSurface_Ref;
using Vantle::Renderer::OmniLight;
using Vantle::Renderer::SceneAABB;
using Vantle::Renderer::Scenegraph;
using VantleTestSupport::Translation;

/// Records which surfaces a pass drew, by the x of their world translation.
class RecordingMaterial : public RendererMaterial
{
public:
    void Render(RenderPass pass, Scenegraph*, DrawSurface_Ref* surface) override
    {
        // Other passes are ignored, so a surface drawn in several passes is still recorded once.
        if (pass == RenderPass_ForwardLit)
        {
            drawn.push_back(surface->world[12]);
        }
    }
    void SetNumOmniLights(int count) override { lightCount = count; }

    // Entries are in call order, so comparing the whole vector checks the draw order as well as
    // which surfaces were drawn.
    std::vector<float> drawn;
    // Starts at -1 so that a material never told a count differs from one told that no light
    // reaches it, which must read 0.
    int lightCount = -1;
};

// Builds a box whose world bounds equal the given corners. Transform is the step that fills the
// world bounds, so even a box that stays in place needs it, with the identity matrix.
SceneAABB Box(_Vector3<float> min, _Vector3<float> max)
{
    SceneAABB box;
    box.BeginAddingLocalPoints();
    box.AddLocalPoint(min);
    box.AddLocalPoint(max);
    box.Transform(_Matrix44<float>::Identity);
    return box;
}

// Unit surfaces centred on x; the identity projection keeps what lies in the cube |x|,|y|,|z| <= 1.
DrawSurface_Ref Surface(float x, float z, RendererMaterial* material, bool alpha)
{
    DrawSurface_Ref surface;
    surface.isAlpha = alpha;
    surface.material = material;
    surface.aabb.BeginAddingLocalPoints();
    surface.aabb.AddLocalPoint(_Vector3<float>(-0.05f, -0.05f, -0.05f));
    surface.aabb.AddLocalPoint(_Vector3<float>(0.05f, 0.05f, 0.05f));
    // The box is left in local space. Culling and light overlap only come out as the tests expect
    // if the scenegraph applies this matrix to the box itself.
    surface.world = Translation(x, 0.0f, z);
    return surface;
}

// A box under rotation, scale and translation must become the axis-aligned interval of the result,
// with minimum and maximum put back in order where an axis is negated.
TEST(SceneAABBTest, TransformTakesTheIntervalOfEveryRotatedAndScaledAxis)
{
    SceneAABB box;
    box.BeginAddingLocalPoints();
    box.AddLocalPoint(_Vector3<float>(1.0f, 0.0f, -1.0f));
    box.AddLocalPoint(_Vector3<float>(2.0f, 3.0f, 1.0f));
    // Local x maps to world -y scaled by 2, local y to world x, local z stays; moved by (10, 20, 30).
    _Matrix44<float> world = _Matrix44<float>::Identity;
    // Elements 0 to 2 hold the image of local x and 4 to 6 that of local y, with the translation
    // in 12 to 14. Here local x becomes (0, -2, 0) and local y becomes (1, 0, 0).
    world[0] = 0.0f;
    world[1] = -2.0f;
    world[4] = 1.0f;
    world[5] = 0.0f;
    world[12] = 10.0f;
    world[13] = 20.0f;
    world[14] = 30.0f;
    box.Transform(world);
    // World x is local y 0..3 plus 10, so 10..13. World y is local x 1..2 times -2 plus 20, so 18
    // down to 16, which must be swapped into 16..18. World z is -1..1 plus 30.
    EXPECT_EQ(_Vector3<float>(10.0f, 16.0f, 29.0f), box.m_worldMin);
    EXPECT_EQ(_Vector3<float>(13.0f, 18.0f, 31.0f), box.m_worldMax);
    EXPECT_EQ(_Vector3<float>(3.0f, 2.0f, 2.0f), box.m_size);
    EXPECT_EQ(_Vector3<float>(11.5f, 17.0f, 30.0f), box.m_centre);
    // Transform clears the flag, so it tells whether points were added since the world bounds were
    // last computed.
    EXPECT_FALSE(box.m_localPointsChanged);
}

TEST(SceneAABBTest, OverlapIsStrictAndTheVolumeIsSignedAndSaturated)
{
    SceneAABB const a = Box(_Vector3<float>(0, 0, 0), _Vector3<float>(2, 2, 2));
    // Shares only the face x = 2 with the first box, so the overlap has zero thickness and must
    // not count.
    SceneAABB const touching = Box(_Vector3<float>(2, 0, 0), _Vector3<float>(4, 2, 2));
    SceneAABB const overlapping = Box(_Vector3<float>(1, 0.5f, 0), _Vector3<float>(4, 2, 2));
    SceneAABB const apart = Box(_Vector3<float>(5, 0, 0), _Vector3<float>(6, 2, 2));
    EXPECT_FALSE(a.Intesects(touching));
    EXPECT_TRUE(a.Intesects(overlapping));
    EXPECT_EQ(0, a.IntersectVolume(touching));
    // Overlaps 1 x 1.5 x 2, the middle one truncated to 1.
    EXPECT_EQ(2, a.IntersectVolume(overlapping));
    // The x interval is 2 - 5 = -3 and the others are 2 and 2, giving -12. A negative result means
    // the boxes are apart, so callers must not take any non-zero volume for an overlap.
    EXPECT_EQ(-12, a.IntersectVolume(apart));

    // Each side is 2e8, which still fits an int, but the product of 8e24 does not. The result must
    // stop at INT_MAX rather than wrap.
    SceneAABB const huge = Box(_Vector3<float>(-1e8f, -1e8f, -1e8f), _Vector3<float>(1e8f, 1e8f, 1e8f));
    EXPECT_EQ(INT_MAX, huge.IntersectVolume(huge));
}

// An x range for a box whose y and z lie well inside the view, so only the left and right planes
// decide the outcome.
struct CullCase
{
    float minX, maxX;
    bool visible;
};

TEST(SceneAABBTest, FrustumTestKeepsBoxesUpToOneFullExtentOutside)
{
    Scenegraph scenegraph;
    scenegraph.StartNewFrame(_Matrix44<float>::Identity, _Matrix44<float>::Identity);
    CullCase const cases[] = {
        {-0.5f, 0.5f, true},  // inside
        {0.5f, 1.5f, true},   // crosses the right plane
        {1.5f, 2.5f, true},   // wholly outside but within one extent of the plane
        {2.6f, 3.0f, false},  // beyond
        {-3.0f, -2.6f, false} // beyond the left plane
    };
    for (CullCase const& c : cases)
    {
        SceneAABB const box = Box(_Vector3<float>(c.minX, 0, 0), _Vector3<float>(c.maxX, 0.2f, 0.2f));
        EXPECT_EQ(c.visible,
                  box.IsVisibleToFrustumFast(scenegraph.GetFrustumPlanes(), scenegraph.GetFrustumAbsNormals()))
            << c.minX << ".." << c.maxX;
    }
}

struct OctantCase
{
    _Vector3<float> v;
    unsigned octant;
};

// The octant is a sum of sign bits: 4 for negative x, 2 for negative y and 1 for negative z. So
// (-1, 1, -1) gives 4 + 1 = 5. Zero counts as positive, and so does -0.0, as the last case shows.
TEST(ScenegraphTest, SortAxesFollowTheSignTable)
{
    OctantCase const cases[] = {
        {{1, 1, 1}, 0},    {{1, 1, -1}, 1},  {{1, -1, 1}, 2},  {{1, -1, -1}, 3}, {{-1, 1, 1}, 4},
        {{-1, 1, -1}, 5},  {{-1, -1, 1}, 6}, {{-1, -1, -1}, 7}, {{0, 0, 0}, 0},  {{-0.0f, -2, 0}, 2},
    };
    for (OctantCase const& c : cases)
    {
        EXPECT_EQ(c.octant, Scenegraph::GetSortAxisForVector(c.v)) << c.v.x << " " << c.v.y << " " << c.v.z;
    }
    EXPECT_EQ(_Vector3<float>(-1, 0, 0), Scenegraph::PrimaryVector(_Vector3<float>(-3, 2, 1)));
    EXPECT_EQ(_Vector3<float>(0, 1, 0), Scenegraph::PrimaryVector(_Vector3<float>(1, 3, -2)));
    // Ties fall through to z, whose sign is + only when it is above zero.
    EXPECT_EQ(_Vector3<float>(0, 0, -1), Scenegraph::PrimaryVector(_Vector3<float>(2, 2, 0)));
}

TEST(ScenegraphTest, FrameTakesTheEyeAndViewDirectionAndSurfacesTheirOwnOctant)
{
    Scenegraph scenegraph;
    // The view matrix moves the world opposite to the eye, so a translation of (-1, -2, -3) puts
    // the eye at (1, 2, 3).
    scenegraph.StartNewFrame(Translation(-1.0f, -2.0f, -3.0f), _Matrix44<float>::Identity);
    EXPECT_EQ(_Vector3<float>(1, 2, 3), scenegraph.GetEyePosition());
    EXPECT_EQ(_Vector3<float>(0, 0, -1), scenegraph.GetViewDirection());
    EXPECT_EQ(1u, scenegraph.GetViewOctant());

    DrawSurface_Ref surface;
    surface.CalculateSorting(&scenegraph);
    EXPECT_EQ(1u, surface.sortOctant);
    // Only the flag changes, with the same view and world matrix, and the octant moves from 1 to
    // 0.
    surface.mirrored = true;
    surface.CalculateSorting(&scenegraph);
    EXPECT_EQ(0u, surface.sortOctant);
    // A model turned half way round about y sees the view along its own +z.
    surface.mirrored = false;
    surface.world[0] = -1.0f;
    surface.world[10] = -1.0f;
    // Negating the x and z axes is a half turn about y. The view direction (0, 0, -1) becomes (0,
    // 0, 1) in the model's space, which has no negative component and so gives octant 0.
    surface.CalculateSorting(&scenegraph);
    EXPECT_EQ(0u, surface.sortOctant);
}

TEST(ScenegraphTest, AlphaSurfacesDrawBackToFrontAfterSolidOnesAndFaintOnesNever)
{
    SmartPtr<RecordingMaterial> solid(new RecordingMaterial);
    SmartPtr<RecordingMaterial> glass(new RecordingMaterial);
    SmartPtr<RecordingMaterial> faint(new RecordingMaterial);
    SmartPtr<RecordingMaterial> justVisible(new RecordingMaterial);
    // The two alphas sit on either side of the cutoff: 0.009 is dropped, while 0.01 itself is
    // still drawn.
    faint->SetAlpha(0.009f);
    justVisible->SetAlpha(0.01f);
    RecordingMaterial drawn;

    Scenegraph scenegraph;
    scenegraph.StartNewFrame(_Matrix44<float>::Identity, _Matrix44<float>::Identity);
    scenegraph.ClearSurfaces();
    // The view looks down -z: smaller z is farther.
    scenegraph.CopyDrawSurfaceToScene(Surface(0.1f, 0.5f, glass.Get(), true));
    scenegraph.CopyDrawSurfaceToScene(Surface(0.2f, -0.5f, glass.Get(), true));
    scenegraph.CopyDrawSurfaceToScene(Surface(0.3f, 0.5f, glass.Get(), true)); // same depth as the first
    scenegraph.CopyDrawSurfaceToScene(Surface(0.4f, 0.0f, faint.Get(), true));
    scenegraph.CopyDrawSurfaceToScene(Surface(0.5f, 0.0f, justVisible.Get(), true));
    scenegraph.CopyDrawSurfaceToScene(Surface(0.6f, 0.0f, solid.Get(), false));
    scenegraph.CopyDrawSurfaceToScene(Surface(5.0f, 0.0f, solid.Get(), false)); // outside
    scenegraph.RenderSurfaces();

    EXPECT_EQ(std::vector<float>({0.6f}), solid->drawn);
    // Depth -0.5 comes first. The surfaces at x 0.1 and 0.3 share depth 0.5 and keep the order
    // they were added in, so equal depths do not swap places.
    EXPECT_EQ(std::vector<float>({0.2f, 0.1f, 0.3f}), glass->drawn);
    EXPECT_TRUE(faint->drawn.empty());
    EXPECT_EQ(std::vector<float>({0.5f}), justVisible->drawn);
    // The statistics count what is drawn: the solid surface at x 5 is missing here, and the faint
    // one is missing from the alpha count of 4.
    EXPECT_EQ(1u, scenegraph.GetStatistic(Scenegraph::Statistic_OpaqueSurfaces));
    EXPECT_EQ(4u, scenegraph.GetStatistic(Scenegraph::Statistic_AlphaSortedSurfaces));

    std::vector<DrawSurface_Ref*> const& surfaces = scenegraph.GetSurfaces();
    // Culled surfaces stay in the list and are only flagged. The two solid ones come first in the
    // order added, then the five alpha ones from farthest to nearest.
    ASSERT_EQ(7u, surfaces.size());
    EXPECT_EQ(0.6f, surfaces[0]->world[12]);
    EXPECT_TRUE(surfaces[1]->culled);
    EXPECT_EQ(0.2f, surfaces[2]->world[12]);
    EXPECT_FALSE(scenegraph.IsRendering());
}

TEST(ScenegraphTest, SurfacesGetTheOverlappingLightsStrongestFirst)
{
    SmartPtr<RecordingMaterial> near(new RecordingMaterial);
    SmartPtr<RecordingMaterial> touched(new RecordingMaterial);
    std::vector<SmartPtr<OmniLight>> lights;
    // Lights are appended weakest first, so a result with the strongest in front can only come
    // from sorting.
    auto addLight = [&](char const* name, _Vector3<float> position, float radius, float intensity) {
        SmartPtr<OmniLight> light(new OmniLight);
        light->name = name;
        light->position = position;
        light->radius = radius;
        light->intensity = intensity;
        lights.push_back(light);
    };
    addLight("weak", _Vector3<float>(0, 0, 0), 0.5f, 1.0f);
    addLight("strong", _Vector3<float>(0, 0, 0), 0.5f, 3.0f);
    // Its left face touches the lit surface's right face exactly.
    addLight("touching", _Vector3<float>(1.0f, 0, 0), 0.5f, 9.0f);

    Scenegraph scenegraph;
    scenegraph.SetOmniLights(&lights);
    scenegraph.StartNewFrame(_Matrix44<float>::Identity, _Matrix44<float>::Identity);
    scenegraph.ClearSurfaces();
    // Overlaps the first two lights by 1 x 1 x 1: priorities 1 and 3.
    DrawSurface_Ref big = Surface(0.0f, 0.0f, near.Get(), false);
    // Replaces the small default box with one reaching 0.5 in x and 0.75 in y and z. Each light
    // spans -0.5..0.5 on every axis, so the overlap is exactly 1, and the priority is that volume
    // times the intensity.
    big.aabb.BeginAddingLocalPoints();
    big.aabb.AddLocalPoint(_Vector3<float>(-0.5f, -0.75f, -0.75f));
    big.aabb.AddLocalPoint(_Vector3<float>(0.5f, 0.75f, 0.75f));
    scenegraph.CopyDrawSurfaceToScene(big);
    // Touches the first two lights' left faces and nothing else.
    DrawSurface_Ref edge = Surface(-0.75f, 0.0f, touched.Get(), false);
    // Around x -0.75 this box spans -1..-0.5 and meets the lights only in the plane x = -0.5.
    edge.aabb.BeginAddingLocalPoints();
    edge.aabb.AddLocalPoint(_Vector3<float>(-0.25f, -0.25f, -0.25f));
    edge.aabb.AddLocalPoint(_Vector3<float>(0.25f, 0.25f, 0.25f));
    scenegraph.CopyDrawSurfaceToScene(edge);
    scenegraph.RenderSurfaces();

    DrawSurface_Ref const& lit = scenegraph.GetSolidList().GetSurface(0);
    ASSERT_EQ(2u, lit.lights.size());
    EXPECT_EQ(Vantle::AsciiString("strong"), lit.lights[0]->name);
    EXPECT_EQ(Vantle::AsciiString("weak"), lit.lights[1]->name);
    EXPECT_EQ(3, lit.lights[0]->priority);
    EXPECT_EQ(1, lit.lights[1]->priority);
    EXPECT_EQ(2, near->lightCount);
    // Zero rather than -1: a surface without lights still has its material told so, which keeps a
    // count from an earlier surface from lingering.
    EXPECT_EQ(0, touched->lightCount);
    EXPECT_TRUE(scenegraph.GetSolidList().GetSurface(1).lights.empty());
    // The copies are the surface's own: the scene's light keeps its priority.
    EXPECT_EQ(0, lights[0]->priority);

    // Next frame without lights: the materials keep the count they were given.
    lights.clear();
    scenegraph.StartNewFrame(_Matrix44<float>::Identity, _Matrix44<float>::Identity);
    scenegraph.RenderSurfaces();
    // Had the empty light list led to a call with zero, this would read 0.
    EXPECT_EQ(2, near->lightCount);
}

// Twenty frames of 150 surfaces add up to 3000 copies. A capacity of 200 at the end shows that
// Clear resets the count but keeps the storage for reuse, and that growth goes past the exact
// need.
TEST(DrawListTest, StorageIsReusedFrameToFrameAndGrowsInSteps)
{
    DrawList list;
    DrawSurface_Ref surface;
    for (int frame = 0; frame < 20; ++frame)
    {
        list.Clear();
        for (int i = 0; i < 150; ++i)
        {
            list.AddDrawSurfaceByMakingACopy(surface);
        }
        EXPECT_EQ(150u, list.GetCount());
    }
    EXPECT_EQ(200u, list.GetCapacity());
    // Erase flags the surface as culled and leaves it in its slot, so the indices of later
    // surfaces stay valid.
    list.Erase(3);
    list.Erase(400); // beyond the frame's surfaces: ignored
    EXPECT_TRUE(list.GetSurface(3).culled);
}

} // namespace
