/*
 * Checks the small geometry types by value: arithmetic operators, products, normalising, shared
 * constants, default values and field order. Normalising gets the closest look, because it changes
 * the vector in place, returns the length it had before, and must cope with vectors whose squared
 * length underflows. The other tests compare against small whole numbers, where float results are
 * exact and plain equality is enough.
 */
#include "core/math/Plane.h"
#include "core/math/Point2D.h"
#include "core/math/Quaternion.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

#include <gtest/gtest.h>

TEST(VectorTest, Vector3NormaliseReturnsFormerLengthAndMakesUnitLength)
{
    struct Case
    {
        _Vector3<float> v;
        float length;
        _Vector3<float> unit;
    };
    // A zero vector and one too short to measure both return 0, but the first stays zero while the
    // second still ends up with unit length. A caller can't tell them apart by the returned
    // length.
    const Case cases[] = {
        {{3.0f, 0.0f, 4.0f}, 5.0f, {0.6f, 0.0f, 0.8f}},
        {{0.0f, -2.0f, 0.0f}, 2.0f, {0.0f, -1.0f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},
        // Squares underflow to 0: the vector is scaled up until it has a length, and the
        // length measured first (0) is returned.
        {{1e-30f, 0.0f, 0.0f}, 0.0f, {1.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, -1e-40f}, 0.0f, {0.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases)
    {
        _Vector3<float> v = c.v;
        // The listed lengths are exact, as in 9 + 16 = 25 with root 5, so plain equality holds.
        // Components such as 0.6 are rounded, so they are compared with a tolerance of a few units
        // in the last place.
        EXPECT_EQ(c.length, v.Normalise());
        EXPECT_FLOAT_EQ(c.unit.x, v.x);
        EXPECT_FLOAT_EQ(c.unit.y, v.y);
        EXPECT_FLOAT_EQ(c.unit.z, v.z);
    }
}

TEST(VectorTest, Vector2NormaliseHandlesZeroAndUnderflow)
{
    struct Case
    {
        _Vector2<float> v;
        float length;
        _Vector2<float> unit;
    };
    const Case cases[] = {
        {{-3.0f, 4.0f}, 5.0f, {-0.6f, 0.8f}},
        {{0.0f, 0.0f}, 0.0f, {0.0f, 0.0f}},
        {{0.0f, 1e-30f}, 0.0f, {0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        _Vector2<float> v = c.v;
        EXPECT_EQ(c.length, v.Normalise());
        EXPECT_FLOAT_EQ(c.unit.x, v.x);
        EXPECT_FLOAT_EQ(c.unit.y, v.y);
    }
}

TEST(VectorTest, ComponentWiseArithmeticAndProducts)
{
    const _Vector2<float> a(1.0f, 2.0f);
    const _Vector2<float> b(3.0f, -4.0f);
    EXPECT_EQ(_Vector2<float>(4.0f, -2.0f), a + b);
    EXPECT_EQ(_Vector2<float>(-2.0f, 6.0f), a - b);
    EXPECT_EQ(_Vector2<float>(3.0f, -8.0f), a * b);
    EXPECT_EQ(_Vector2<float>(2.0f, 4.0f), a * 2.0f);
    EXPECT_EQ(_Vector2<float>(2.0f, 4.0f), 2.0f * a);
    // 1 * 3 + 2 * -4 = -5.
    EXPECT_EQ(-5.0f, a.Dot(b));

    const _Vector3<float> x(1.0f, 0.0f, 0.0f);
    const _Vector3<float> y(0.0f, 1.0f, 0.0f);
    // The operand order matters: y cross x would give -1 in z.
    EXPECT_EQ(_Vector3<float>(0.0f, 0.0f, 1.0f), x.Cross(y));
    EXPECT_EQ(0.0f, x.Dot(y));
    EXPECT_EQ(_Vector4<float>(2.0f, 4.0f, 6.0f, 8.0f), _Vector4<float>(1.0f, 2.0f, 3.0f, 4.0f) * 2.0f);
}

TEST(VectorTest, SharedConstantsAndDefaults)
{
    EXPECT_EQ(_Vector2<float>(0.0f, 0.0f), _Vector2<float>::Zero);
    EXPECT_EQ(_Vector3<float>(0.0f, 0.0f, 0.0f), _Vector3<float>::Zero);
    EXPECT_EQ(_Vector3<float>(1.0f, 1.0f, 1.0f), _Vector3<float>::One);
    EXPECT_EQ(_Vector4<float>(0.0f, 0.0f, 0.0f, 0.0f), _Vector4<float>::Zero);
    // The default is the identity rotation, with its 1 in the last place.
    EXPECT_EQ(_Quaternion(0.0f, 0.0f, 0.0f, 1.0f), _Quaternion());
    EXPECT_EQ(_Point2D<int>(0, 0), _Point2D<int>());
}

TEST(VectorTest, RectangleAndPlaneFields)
{
    // The arguments go left, top, right, bottom, not position and size: the width is 110 - 10 =
    // 100.
    const Vantle::VantleRectangleT<int> rect(10, 20, 110, 70);
    EXPECT_EQ(10, rect.left);
    EXPECT_EQ(20, rect.top);
    EXPECT_EQ(110, rect.right);
    EXPECT_EQ(70, rect.bottom);
    EXPECT_EQ(100, rect.Width());
    EXPECT_EQ(50, rect.Height());

    const Vantle::_Plane<_Vector2<float> > plane(_Vector2<float>(0.0f, 1.0f), 3.0f);
    // Holds the plane to three packed floats: padding, a further field or a virtual function would
    // make it larger.
    EXPECT_EQ(sizeof(float) * 3, sizeof(plane));
    EXPECT_EQ(3.0f, plane.d);
    EXPECT_EQ(1.0f, plane.normal.y);
}
