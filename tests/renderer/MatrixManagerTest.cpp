/*
 * Compares the matrices that MatrixManager builds with tables worked out by hand, and checks what
 * it uploads and how its stacks count changes. The manager is static, so the fixture initialises
 * it around each test and installs a MatrixRecorder as the sink that would otherwise feed the
 * shaders. The builder tests look both at the matrix written to the out parameter and at the top
 * of the matching stack. MatrixStack itself is tested alone at the end, without the fixture.
 */
#include "renderer/MatrixManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace MatrixManagerTestLocal
{
typedef _Matrix44<float> Matrix;

const float kTolerance = 1e-5f;

// Compares element by element within kTolerance; a failure names row and column, so element 14 is
// reported as 32.
void ExpectMatrixNear(const Matrix& expected, const Matrix& actual, const char* what)
{
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(expected.m[i], actual.m[i], kTolerance) << what << ", element " << i / 4 << i % 4;
    }
}

/// Keeps every matrix the shaders would be handed, in order.
class MatrixRecorder
{
public:
    void Receive(MatrixManager::Stack stack, const Matrix& matrix) { m_received.emplace_back(stack, matrix); }

    std::vector<std::pair<MatrixManager::Stack, Matrix>> m_received;
};

class MatrixManagerTest : public ::testing::Test
{
protected:
    // The sink goes in after Init, so the recorder holds just what the test body causes.
    void SetUp() override
    {
        MatrixManager::Init();
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink(&m_recorder, &MatrixRecorder::Receive));
    }
    // The sink points at m_recorder, which dies with the fixture, while the manager lives on. It
    // has to be cleared here or a later upload would call into a destroyed object.
    void TearDown() override
    {
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink());
        MatrixManager::Init();
    }

    MatrixRecorder m_recorder;
};

struct OrthoCase
{
    const char* m_what;
    float m_top, m_bottom, m_left, m_right, m_near, m_far;
    Matrix m_expected;
};

// Matrices are written row by row, with the translation in the last row. The scales are 2 / (right
// - left), 2 / (top - bottom) and 1 / (far - near). For the first case, far - near is -100 + 1 =
// -99, and the depth offset is -near / -99 = -1/99. In the last case top is 0 and bottom 480, so
// the y scale turns negative and the offsets become -1 and 1.
const OrthoCase kOrthoCases[] = {
    {"centred 640 x 480, near -1, far -100", 240.0f, -240.0f, -320.0f, 320.0f, -1.0f, -100.0f,
     Matrix(2.0f / 640.0f, 0, 0, 0, 0, 2.0f / 480.0f, 0, 0, 0, 0, 1.0f / -99.0f, 0, 0, 0, -1.0f / 99.0f, 1)},
    {"unit cube", 1.0f, -1.0f, -1.0f, 1.0f, 0.0f, 1.0f, Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
    {"screen pixels, origin top left", 0.0f, 480.0f, 0.0f, 640.0f, 0.0f, 10.0f,
     Matrix(2.0f / 640.0f, 0, 0, 0, 0, -2.0f / 480.0f, 0, 0, 0, 0, 0.1f, 0, -1, 1, 0, 1)},
};

TEST_F(MatrixManagerTest, OrthoMatricesMatchTheTable)
{
    for (const OrthoCase& ortho : kOrthoCases)
    {
        // Starts at zero so that an element SetupOrtho leaves unwritten shows up, for instance the
        // 1 in the last corner.
        Matrix out(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        MatrixManager::SetupOrtho(ortho.m_top, ortho.m_bottom, ortho.m_left, ortho.m_right, ortho.m_near, ortho.m_far,
                                  &out);
        ExpectMatrixNear(ortho.m_expected, out, ortho.m_what);
        ExpectMatrixNear(ortho.m_expected, MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION),
                         ortho.m_what);
    }
}

// Depth runs from 0 at near to 1 at far: with near 2 and far 12, z = 2 gives (2 - 2) / 10 = 0 and
// z = 12 gives 10 / 10 = 1. The top left corner of the screen lands at (-1, 1).
TEST_F(MatrixManagerTest, OrthoMapsTheCornersToClipSpaceAndDepthToZeroOne)
{
    Matrix ortho;
    MatrixManager::SetupOrtho(0.0f, 480.0f, 0.0f, 640.0f, 2.0f, 12.0f, &ortho);
    const _Vector4<float> topLeftNear = ortho.Transform(_Vector4<float>(0.0f, 0.0f, 2.0f, 1.0f));
    const _Vector4<float> bottomRightFar = ortho.Transform(_Vector4<float>(640.0f, 480.0f, 12.0f, 1.0f));
    EXPECT_NEAR(-1.0f, topLeftNear.x, kTolerance);
    EXPECT_NEAR(1.0f, topLeftNear.y, kTolerance);
    EXPECT_NEAR(0.0f, topLeftNear.z, kTolerance);
    EXPECT_NEAR(1.0f, bottomRightFar.x, kTolerance);
    EXPECT_NEAR(-1.0f, bottomRightFar.y, kTolerance);
    EXPECT_NEAR(1.0f, bottomRightFar.z, kTolerance);
}

// The angle runs from the view axis to the top edge, so 45 degrees spans 90 from bottom to top.
// Unlike the ortho matrix, this one maps depth to -1 at near and 1 at far, for points down -z.
TEST_F(MatrixManagerTest, PerspectiveFromSineAndCosine)
{
    struct PerspectiveCase
    {
        const char* m_what;
        float m_degrees, m_aspect, m_near, m_far;
    };
    const PerspectiveCase kCases[] = {
        {"45 degrees, square", 45.0f, 1.0f, 1.0f, 1000.0f},
        {"30 degrees, 2:1", 30.0f, 2.0f, 0.5f, 100.0f},
        {"90 degrees, 16:9", 90.0f, 16.0f / 9.0f, 10.0f, 20.0f},
    };
    for (const PerspectiveCase& perspective : kCases)
    {
        const float radians = perspective.m_degrees * Math::MultiplierDegreesToRadians;
        const float cotangent = std::cos(radians) / std::sin(radians);
        const float depth = perspective.m_near - perspective.m_far;
        // For the first case the cotangent is 1, the depth scale 1001 / -999 and the depth offset
        // 2000 / -999. The -1 in the third row copies -z into w for the perspective divide.
        const Matrix expected(cotangent / perspective.m_aspect, 0, 0, 0, 0, cotangent, 0, 0, 0, 0,
                              (perspective.m_near + perspective.m_far) / depth, -1, 0, 0,
                              2.0f * perspective.m_near * perspective.m_far / depth, 0);
        Matrix out;
        MatrixManager::SetupPerspective(std::sin(radians), std::cos(radians), perspective.m_aspect, perspective.m_near,
                                        perspective.m_far, &out);
        ExpectMatrixNear(expected, out, perspective.m_what);
        ExpectMatrixNear(expected, MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION),
                         perspective.m_what);
    }
}

TEST_F(MatrixManagerTest, LookAtMatchesTheTable)
{
    struct LookAtCase
    {
        const char* m_what;
        _Vector3<float> m_eye, m_up, m_target;
        Matrix m_expected;
    };
    // The camera axes stand in the columns: right, up, and backward from target to eye. From (10,
    // 0, 0) backward is +x, which puts the 1 at the end of the first row's three axis elements,
    // and right is -z. The last row holds the eye's negated distance along each axis, here 0, 0,
    // -10.
    const LookAtCase kCases[] = {
        {"from +z at the origin", {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1)},
        {"from +x at the origin", {10, 0, 0}, {0, 1, 0}, {0, 0, 0}, Matrix(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -10, 1)},
        {"from +z, x up", {0, 0, 5}, {1, 0, 0}, {0, 0, 0}, Matrix(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1)},
        {"moved along with the target", {3, 4, 6}, {0, 1, 0}, {3, 4, 0},
         Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3, -4, -6, 1)},
    };
    for (const LookAtCase& lookAt : kCases)
    {
        _Matrix43<float> out;
        // Taken inside the loop, so the check at its end concerns this one call.
        const size_t uploadsBefore = m_recorder.m_received.size();
        MatrixManager::SetupLookAt(lookAt.m_eye, lookAt.m_up, lookAt.m_target, &out);
        ExpectMatrixNear(lookAt.m_expected, out.ToMatrix44(), lookAt.m_what);
        ExpectMatrixNear(lookAt.m_expected, MatrixManager::GetCurrentMatrix(MatrixManager::MATRIXSTACK_VIEW),
                         lookAt.m_what);
        // The eye lands on the origin and the target straight ahead, down -z.
        const _Vector3<float> eye = out.ToMatrix44().TransformPoint(lookAt.m_eye);
        EXPECT_NEAR(0.0f, eye.Length(), kTolerance) << lookAt.m_what;
        const _Vector3<float> target = out.ToMatrix44().TransformPoint(lookAt.m_target);
        EXPECT_NEAR(-(lookAt.m_eye - lookAt.m_target).Length(), target.z, kTolerance) << lookAt.m_what;
        EXPECT_EQ(uploadsBefore, m_recorder.m_received.size()) << lookAt.m_what << ": a look-at uploads nothing";
    }
}

// A null out pointer is accepted; the matrix still goes to the projection stack and on to the
// sink. The order view, projection, world, texture is part of what is checked.
TEST_F(MatrixManagerTest, ProjectionBuildersUploadAllFourInOrder)
{
    MatrixManager::SetupOrtho(1.0f, -1.0f, -1.0f, 1.0f, 0.0f, 1.0f, nullptr);
    ASSERT_EQ(4u, m_recorder.m_received.size());
    EXPECT_EQ(MatrixManager::MATRIXSTACK_VIEW, m_recorder.m_received[0].first);
    EXPECT_EQ(MatrixManager::MATRIXSTACK_PROJECTION, m_recorder.m_received[1].first);
    EXPECT_EQ(MatrixManager::MATRIXSTACK_WORLD, m_recorder.m_received[2].first);
    EXPECT_EQ(MatrixManager::MATRIXSTACK_TEXTURE, m_recorder.m_received[3].first);

    // With true passed, the view and projection matrices are left out and just world and texture
    // are sent.
    m_recorder.m_received.clear();
    MatrixManager::_UploadCurrentMatrices(true);
    ASSERT_EQ(2u, m_recorder.m_received.size());
    EXPECT_EQ(MatrixManager::MATRIXSTACK_WORLD, m_recorder.m_received[0].first);
    EXPECT_EQ(MatrixManager::MATRIXSTACK_TEXTURE, m_recorder.m_received[1].first);
}

TEST_F(MatrixManagerTest, ResetAllStacksRestoresIdentityAndCountsEachStack)
{
    MatrixStack& world = MatrixManager::GetStack(MatrixManager::MATRIXSTACK_WORLD);
    // Gives the world stack both a changed top and a saved matrix, so the reset has to undo the
    // two of them.
    world.SetCurrent(Matrix(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1));
    ASSERT_TRUE(world.Push());
    int counters[MatrixManager::MATRIXSTACK_COUNT];
    for (int stack = 0; stack < MatrixManager::MATRIXSTACK_COUNT; ++stack)
    {
        counters[stack] = MatrixManager::GetStack(static_cast<MatrixManager::Stack>(stack)).GetChangeCounter();
    }
    MatrixManager::ResetAllStacks();
    for (int stack = 0; stack < MatrixManager::MATRIXSTACK_COUNT; ++stack)
    {
        const MatrixStack& reset = MatrixManager::GetStack(static_cast<MatrixManager::Stack>(stack));
        EXPECT_EQ(Matrix::Identity, reset.GetCurrent()) << "stack " << stack;
        EXPECT_EQ(0, reset.GetDepth()) << "stack " << stack;
        // Resetting counts as one change on each stack, also on those that this test left
        // untouched.
        EXPECT_EQ(counters[stack] + 1, reset.GetChangeCounter()) << "stack " << stack;
    }
}

TEST(MatrixStackTest, PushAndPopRestoreTheSavedMatricesInReverse)
{
    MatrixStack stack;
    // A new stack begins at 1, not 0.
    EXPECT_EQ(1, stack.GetChangeCounter());
    const Matrix first(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1);
    const Matrix second(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
    stack.SetCurrent(first);
    ASSERT_TRUE(stack.Push());
    stack.SetCurrent(second);
    ASSERT_TRUE(stack.Push());
    stack.SetCurrent(Matrix::Identity);
    EXPECT_EQ(2, stack.GetDepth());

    // Read after the pushes so that the difference belongs to the pop alone: restoring a matrix
    // counts as one change.
    const int counter = stack.GetChangeCounter();
    ASSERT_TRUE(stack.Pop());
    EXPECT_EQ(second, stack.GetCurrent());
    EXPECT_EQ(counter + 1, stack.GetChangeCounter());
    ASSERT_TRUE(stack.Pop());
    EXPECT_EQ(first, stack.GetCurrent());
    EXPECT_EQ(0, stack.GetDepth());
}

// Both refusals are reported through the return value. The extra push must leave the depth at
// kCapacity, and exactly kCapacity pops must then succeed before the stack reports empty again.
TEST(MatrixStackTest, PushOnAFullStackAndPopOnAnEmptyOneChangeNothing)
{
    MatrixStack stack;
    EXPECT_FALSE(stack.Pop());
    EXPECT_EQ(Matrix::Identity, stack.GetCurrent());
    for (int push = 0; push < MatrixStack::kCapacity; ++push)
    {
        ASSERT_TRUE(stack.Push()) << push;
    }
    EXPECT_FALSE(stack.Push());
    EXPECT_EQ(MatrixStack::kCapacity, stack.GetDepth());
    for (int pop = 0; pop < MatrixStack::kCapacity; ++pop)
    {
        ASSERT_TRUE(stack.Pop()) << pop;
    }
    EXPECT_FALSE(stack.Pop());
}

} // namespace MatrixManagerTestLocal
