/*
 * Checks the matrices a camera builds, when it rebuilds them and what it passes on to the matrix
 * manager. A camera is initialised and adjusted through setters, which mark it dirty; SetupCamera
 * then brings its view and projection up to date, loads them on the stacks and resets the world
 * stack. The stacks are global, so the fixture resets them around each test and attaches a counter
 * that records uploads per stack. Expected values are worked out from angles and rectangle sizes
 * instead of being taken from the camera.
 */
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"
#include "renderer/VantleCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace VantleCameraTestLocal
{
// The elements are numbered 0 to 15, with a view matrix's translation in m[12] to m[14].
typedef _Matrix44<float> Matrix;
using Vantle::VantleCamera;
using Vantle::VantleRectangleT;

const float kTolerance = 1e-5f;
// Angles go through the engine's sine table, whose entries lie about 0.09 degrees apart.
const float kTableTolerance = 1e-2f;

/// Counts what reaches the shaders, per stack.
class UploadCounter
{
public:
    void Receive(MatrixManager::Stack stack, const Matrix&) { ++m_uploads[stack]; }

    int m_uploads[MatrixManager::MATRIXSTACK_COUNT] = {};
};

/// A derived camera that moves its rectangle without marking itself dirty, as game cameras do
/// when the screen changes.
class ResizableCamera : public VantleCamera
{
public:
    // Writes the rectangle directly, so a later rebuild can't be due to the dirty flag and must
    // come from the size comparison.
    void SetRectQuietly(const VantleRectangleT<float>& rect) { m_orthoRect = rect; }
};

class VantleCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MatrixManager::Init();
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink(&m_counter, &UploadCounter::Receive));
    }
    void TearDown() override
    {
        // The sink points at this fixture's counter, which is destroyed after the test, so it must
        // be detached here.
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink());
        MatrixManager::Init();
    }

    // Returns a reference to the live stack entry, so a value needed after the next change has to
    // be copied.
    static const Matrix& Current(MatrixManager::Stack stack) { return MatrixManager::GetCurrentMatrix(stack); }

    UploadCounter m_counter;
};

TEST_F(VantleCameraTest, NewCameraHasTheDocumentedDefaults)
{
    VantleCamera camera;
    EXPECT_EQ(_Vector3<float>(0, 0, 1), camera.GetPosition());
    EXPECT_EQ(_Vector3<float>(0, 0, 0), camera.GetTarget());
    EXPECT_EQ(_Vector3<float>(0, 1, 0), camera.GetUp());
    EXPECT_EQ(VantleCamera::PROJECTIONTYPE_ORTHOGRAPHIC, camera.GetProjectionType());
    EXPECT_FLOAT_EQ(1.0f, camera.GetNear());
    EXPECT_FLOAT_EQ(1000.0f, camera.GetFar());
    EXPECT_FLOAT_EQ(1.0f, camera.GetViewScale());
    EXPECT_TRUE(camera.IsDirty());
    // Both matrices stay at identity until the first SetupCamera, even though the position and
    // target already have defaults.
    EXPECT_EQ(Matrix::Identity, *camera.GetViewMatrix());
    EXPECT_EQ(Matrix::Identity, *camera.GetProjectionMatrix());
}

TEST_F(VantleCameraTest, PerspectiveAngleIsTheHeightInDegreesOverTheViewScale)
{
    struct Case
    {
        float m_width, m_height, m_viewScale, m_degrees;
    };
    // The angle is height over view scale: 90 / 2 = 45 and 20 / 0.5 = 40 degrees. The width
    // affects the aspect ratio alone.
    const Case kCases[] = {{60.0f, 30.0f, 1.0f, 30.0f}, {90.0f, 90.0f, 2.0f, 45.0f}, {40.0f, 20.0f, 0.5f, 40.0f}};
    for (const Case& test : kCases)
    {
        VantleCamera camera;
        camera.InitPerspective(1.0f, 100.0f, test.m_width, test.m_height);
        camera.SetViewScale(test.m_viewScale);
        camera.SetupCamera();
        // The tangent is taken of the whole angle and not of half of it, as gluPerspective does.
        // For 30 degrees this gives 1.732, where the half angle would give 3.732.
        const float cotangent = 1.0f / std::tan(test.m_degrees * Math::MultiplierDegreesToRadians);
        const Matrix& projection = *camera.GetProjectionMatrix();
        EXPECT_NEAR(cotangent, projection.m[5], kTableTolerance) << test.m_height << " / " << test.m_viewScale;
        // Horizontal scale follows from the vertical one: for 60 by 30, 1.732 * 30 / 60 = 0.866.
        // Both values come from the same matrix, so the table's error cancels and the tighter
        // tolerance holds.
        EXPECT_NEAR(projection.m[5] * test.m_height / test.m_width, projection.m[0], kTolerance);
        // This element puts the negated view depth into w, which makes the later division shrink
        // distant things.
        EXPECT_FLOAT_EQ(-1.0f, projection.m[11]);
        EXPECT_EQ(projection, Current(MatrixManager::MATRIXSTACK_PROJECTION));
        EXPECT_FALSE(camera.IsDirty());
    }
}

TEST_F(VantleCameraTest, OrthoExtentIsTheRectangleSizeOverTheViewScale)
{
    struct Case
    {
        VantleRectangleT<float> m_rect;
        float m_viewScale;
    };
    // A scale of 2 halves the visible extent, so the first case gives 2 * 2 / 640 = 0.00625. The
    // last rectangle is 420 - 100 = 320 wide at scale 1 and gives the same 2 / 320.
    const Case kCases[] = {{{0, 0, 640, 480}, 2.0f}, {{0, 0, 640, 480}, 1.0f}, {{100, 50, 420, 290}, 1.0f}};
    for (const Case& test : kCases)
    {
        VantleCamera camera;
        camera.InitOrtho(1.0f, 100.0f, test.m_rect);
        camera.SetViewScale(test.m_viewScale);
        camera.SetupCamera();
        const Matrix& projection = *camera.GetProjectionMatrix();
        EXPECT_FLOAT_EQ(2.0f * test.m_viewScale / test.m_rect.Width(), projection.m[0]);
        EXPECT_FLOAT_EQ(2.0f * test.m_viewScale / test.m_rect.Height(), projection.m[5]);
        // The volume is centred on the view axis whatever the rectangle's position.
        EXPECT_FLOAT_EQ(0.0f, projection.m[12]);
        EXPECT_FLOAT_EQ(0.0f, projection.m[13]);
        // Near and far are negated: depth -1 maps to 0 and -100 to 1.
        EXPECT_FLOAT_EQ(-1.0f / 99.0f, projection.m[10]);
        // Depth comes out as (-z - 1) / 99: for z = -1 that is 0 / 99 = 0, and for z = -100 it is
        // 99 / 99 = 1.
        EXPECT_FLOAT_EQ(-1.0f / 99.0f, projection.m[14]);
    }
}

TEST_F(VantleCameraTest, ReapplyingAnUnchangedCameraUploadsTheCachedMatricesAndResetsTheWorld)
{
    for (VantleCamera::ProjectionType type : {VantleCamera::PROJECTIONTYPE_PERSPECTIVE, VantleCamera::PROJECTIONTYPE_ORTHOGRAPHIC})
    {
        VantleCamera camera;
        if (type == VantleCamera::PROJECTIONTYPE_PERSPECTIVE)
        {
            camera.InitPerspective(1.0f, 100.0f, 60.0f, 30.0f);
        }
        else
        {
            camera.InitOrtho(1.0f, 100.0f, VantleRectangleT<float>(0, 0, 320, 200));
        }
        camera.SetPosition(_Vector3<float>(1.0f, 2.0f, 10.0f));
        camera.SetupCamera();
        // Copied by value, because the pointers lead to the camera's own matrices and a faulty
        // rebuild would change both sides of the comparison.
        const Matrix view = *camera.GetViewMatrix();
        const Matrix projection = *camera.GetProjectionMatrix();

        // Someone else draws with other matrices in between.
        MatrixManager::SetupLookAt(_Vector3<float>(5, 5, 5), _Vector3<float>(0, 1, 0), _Vector3<float>(0, 0, 0), nullptr);
        MatrixManager::SetupOrtho(1, -1, -1, 1, 0, 1, nullptr);
        MatrixStack& world = MatrixManager::GetStack(MatrixManager::MATRIXSTACK_WORLD);
        world.SetCurrent(Matrix(3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1));
        // A scaled matrix and a pushed level give the reset something to undo in both value and
        // depth.
        ASSERT_TRUE(world.Push());
        const int worldCounter = world.GetChangeCounter();
        // A snapshot taken after the foreign matrices were loaded, so their uploads don't count
        // towards the camera's.
        const UploadCounter before = m_counter;

        camera.SetupCamera();
        EXPECT_EQ(view, Current(MatrixManager::MATRIXSTACK_VIEW)) << type;
        EXPECT_EQ(projection, Current(MatrixManager::MATRIXSTACK_PROJECTION)) << type;
        EXPECT_EQ(view, *camera.GetViewMatrix()) << type;
        // Exactly one upload per stack is expected: none would leave the other matrices in use,
        // and more would be wasted work.
        EXPECT_EQ(before.m_uploads[MatrixManager::MATRIXSTACK_VIEW] + 1, m_counter.m_uploads[MatrixManager::MATRIXSTACK_VIEW]);
        EXPECT_EQ(before.m_uploads[MatrixManager::MATRIXSTACK_PROJECTION] + 1,
                  m_counter.m_uploads[MatrixManager::MATRIXSTACK_PROJECTION]);
        EXPECT_EQ(Matrix::Identity, world.GetCurrent()) << type;
        EXPECT_EQ(0, world.GetDepth()) << type;
        // Emptying the stack and loading identity count together as a single change, although the
        // stack was one level deep.
        EXPECT_EQ(worldCounter + 1, world.GetChangeCounter()) << type;
    }
}

TEST_F(VantleCameraTest, OrthoRebuildsOnASizeChangeButNotOnAMove)
{
    VantleCamera camera;
    camera.InitOrtho(1.0f, 100.0f, VantleRectangleT<float>(0, 0, 640, 480));
    camera.SetupCamera();
    const Matrix first = *camera.GetProjectionMatrix();

    camera.InitOrtho(1.0f, 100.0f, VantleRectangleT<float>(0, 0, 640, 480));
    camera.SetupCamera();
    // Initialising again with the same values marks the camera dirty, but the rebuilt projection
    // must come out identical.
    EXPECT_EQ(first, *camera.GetProjectionMatrix());

    // Init marks the camera dirty; a rectangle of a new size must rebuild even without that.
    ResizableCamera resized;
    resized.InitOrtho(1.0f, 100.0f, VantleRectangleT<float>(0, 0, 640, 480));
    resized.SetupCamera();
    // Moved by 10 in both directions, the rectangle is still 640 by 480, so the projection must
    // stay as it was.
    resized.SetRectQuietly(VantleRectangleT<float>(10, 10, 650, 490));
    resized.SetupCamera();
    EXPECT_EQ(first, *resized.GetProjectionMatrix());
    resized.SetRectQuietly(VantleRectangleT<float>(0, 0, 320, 240));
    resized.SetupCamera();
    // The new width of 320 doubles the scale from 2 / 640 = 0.003125 to 0.00625, though no setter
    // marked the camera dirty.
    EXPECT_FLOAT_EQ(2.0f / 320.0f, resized.GetProjectionMatrix()->m[0]);
}

TEST_F(VantleCameraTest, DisplacementMovesEyeAndTargetTogether)
{
    VantleCamera camera;
    camera.InitOrtho(1.0f, 100.0f, VantleRectangleT<float>(0, 0, 100, 100));
    camera.SetPosition(_Vector3<float>(0, 0, 10));
    camera.SetDisplacement(_Vector3<float>(4, -2, 0));
    camera.SetupCamera();
    // The displacement takes the eye to (4, -2, 10) and the target to (4, -2, 0). The view still
    // runs straight down the z axis, so the rotation part is identity and the translation is the
    // negated eye, (-4, 2, -10). Moving the eye alone would have tilted the view.
    const Matrix expected(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -4, 2, -10, 1);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(expected.m[i], camera.GetViewMatrix()->m[i], kTolerance) << i;
    }
}

TEST_F(VantleCameraTest, InverseViewRotationTurnsViewDirectionsBackToWorldOnes)
{
    VantleCamera camera;
    camera.InitPerspective(1.0f, 100.0f, 60.0f, 30.0f);
    // An eye off the z axis and above the target gives a rotation about more than one axis, so an
    // inverse that was left at identity would be noticed.
    camera.SetPosition(_Vector3<float>(10, 3, 0));
    camera.SetUp(_Vector3<float>(0, 1, 0));
    camera.SetupCamera();
    const _Vector3<float> world(0.3f, -0.5f, 0.8f);
    // Directions are turned but not moved. If the view's translation were applied here, the
    // inverse rotation couldn't bring the vector back.
    const _Vector3<float> inView = camera.GetViewMatrix()->TransformVector(world);
    const _Vector3<float> back = camera.GetInverseViewRotation().TransformVector(inView);
    EXPECT_NEAR(world.x, back.x, kTolerance);
    EXPECT_NEAR(world.y, back.y, kTolerance);
    EXPECT_NEAR(world.z, back.z, kTolerance);
    EXPECT_FLOAT_EQ(0.0f, camera.GetInverseViewRotation().m[12]);
}

TEST_F(VantleCameraTest, SettersMarkTheCameraDirty)
{
    VantleCamera camera;
    camera.InitOrtho(1.0f, 100.0f, VantleRectangleT<float>(0, 0, 100, 100));
    // Lambdas without captures convert to plain function pointers, so one loop can run all four
    // setters.
    const std::vector<void (*)(VantleCamera&)> kSetters = {
        [](VantleCamera& c) { c.SetPosition(_Vector3<float>(1, 2, 3)); },
        [](VantleCamera& c) { c.SetTarget(_Vector3<float>(1, 2, 0)); },
        [](VantleCamera& c) { c.SetUp(_Vector3<float>(1, 0, 0)); },
        [](VantleCamera& c) { c.SetViewScale(3.0f); },
    };
    for (size_t setter = 0; setter < kSetters.size(); ++setter)
    {
        // Clears the flag before each setter, so that a setter can't pass on the strength of the
        // one before it. The changes themselves add up on the same camera.
        camera.SetupCamera();
        ASSERT_FALSE(camera.IsDirty());
        kSetters[setter](camera);
        EXPECT_TRUE(camera.IsDirty()) << "setter " << setter;
    }
}

TEST_F(VantleCameraTest, OrthographicInitTakesTheDisplayViewport)
{
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    // The display manager is shared by the whole process, so its viewport is saved here and put
    // back before the checks.
    const VantleRectangleT<int> saved = display->GetViewport();
    display->SetNativeResolution(800, 600);
    VantleCamera camera;
    camera.Init(1.0f, 50.0f, 45.0f, 30.0f, VantleCamera::PROJECTIONTYPE_ORTHOGRAPHIC);
    // The arguments run top, bottom, left, right, which differs from the order in the rectangle's
    // constructor. Restoring the display first also shows that the camera keeps the rectangle it
    // took during Init.
    display->SetWindowSize(saved.top, saved.bottom, saved.left, saved.right);
    EXPECT_EQ(VantleRectangleT<float>(0, 0, 800, 600), camera.GetOrthoRect());
    // The perspective angles are stored even though the orthographic type was chosen.
    EXPECT_FLOAT_EQ(45.0f, camera.GetPerspectiveWidth());
    EXPECT_FLOAT_EQ(30.0f, camera.GetPerspectiveHeight());
    EXPECT_EQ(VantleCamera::PROJECTIONTYPE_ORTHOGRAPHIC, camera.GetProjectionType());
}

} // namespace VantleCameraTestLocal
