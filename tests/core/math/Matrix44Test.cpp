/*
 * Fixes the conventions that users of _Matrix44 rely on: sixteen elements stored row by row,
 * points as row vectors on the left of the matrix, and translation in elements 12 to 14. It
 * follows that in a product the left matrix acts first. The helpers build simple matrices by
 * changing a default one, which is the identity, and ExpectNear compares results that carry
 * rounding error.
 */
#include "core/math/Matrix44.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Matrix44TestLocal
{

const float kTolerance = 1e-5f;

_Matrix44<float> Translation(float x, float y, float z)
{
    _Matrix44<float> m;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// Element 15 stays 1, so w is not scaled and points keep w at 1.
_Matrix44<float> Scale(float s)
{
    _Matrix44<float> m;
    m[0] = s;
    m[5] = s;
    m[10] = s;
    return m;
}

void ExpectNear(const _Matrix44<float>& expected, const _Matrix44<float>& actual)
{
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(expected[i], actual[i], kTolerance) << "element " << i;
    }
}

void ExpectNear(const _Vector3<float>& expected, const _Vector3<float>& actual)
{
    EXPECT_NEAR(expected.x, actual.x, kTolerance);
    EXPECT_NEAR(expected.y, actual.y, kTolerance);
    EXPECT_NEAR(expected.z, actual.z, kTolerance);
}

} // namespace Matrix44TestLocal

TEST(Matrix44Test, IdentityAndDefaultAreIdentity)
{
    const _Matrix44<float> identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(identity, _Matrix44<float>::Identity);
    EXPECT_EQ(identity, _Matrix44<float>());
}

TEST(Matrix44Test, ElementOfRowAndColumnIsRowMajor)
{
    // The index is row * 4 + column, so (3, 1) is element 13 and (1, 3) is element 7.
    _Matrix44<float> m;
    m.At(3, 1) = 7.0f;
    m.At(1, 3) = 9.0f;
    EXPECT_EQ(7.0f, m[13]);
    EXPECT_EQ(9.0f, m[7]);
}

TEST(Matrix44Test, PointsAreRowVectorsWithTranslationInFourthRow)
{
    const _Matrix44<float> m = Matrix44TestLocal::Translation(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(_Vector3<float>(11.0f, 22.0f, 33.0f), m.TransformPoint(_Vector3<float>(10.0f, 20.0f, 30.0f)));
    // Directions skip the fourth row, so a translation leaves them alone.
    EXPECT_EQ(_Vector3<float>(10.0f, 20.0f, 30.0f), m.TransformVector(_Vector3<float>(10.0f, 20.0f, 30.0f)));
    EXPECT_EQ(_Vector4<float>(11.0f, 22.0f, 33.0f, 1.0f), m.Transform(_Vector4<float>(10.0f, 20.0f, 30.0f, 1.0f)));
}

TEST(Matrix44Test, ProductAppliesLeftOperandFirst)
{
    const _Matrix44<float> scale = Matrix44TestLocal::Scale(2.0f);
    const _Matrix44<float> move = Matrix44TestLocal::Translation(1.0f, 2.0f, 3.0f);
    const _Vector3<float> p(1.0f, 1.0f, 1.0f);
    // Scale first, then move.
    EXPECT_EQ(_Vector3<float>(3.0f, 4.0f, 5.0f), (scale * move).TransformPoint(p));
    // Move first, then scale.
    EXPECT_EQ(_Vector3<float>(4.0f, 6.0f, 8.0f), (move * scale).TransformPoint(p));
}

TEST(Matrix44Test, MultiplyMayWriteOverEitherOperand)
{
    const _Matrix44<float> a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const _Matrix44<float> b(2, 0, 1, 0, 0, 3, 0, 1, 1, 0, 4, 0, 0, 1, 0, 5);
    const _Matrix44<float> expected = a * b;
    // The first row by hand, without the zero terms: 1*2 + 3*1 = 5, 2*3 + 4*1 = 10, 1*1 + 3*4 =
    // 13, 2*1 + 4*5 = 22.
    EXPECT_EQ(_Matrix44<float>(5, 10, 13, 22, 17, 26, 33, 46, 29, 42, 53, 70, 41, 58, 73, 94), expected);

    // With the output on top of an operand, elements written early would spoil later sums unless
    // the inputs are read or the product is gathered first.
    _Matrix44<float> intoFirst = a;
    _Matrix44<float>::Multiply(intoFirst, b, intoFirst);
    EXPECT_EQ(expected, intoFirst);

    _Matrix44<float> intoSecond = b;
    _Matrix44<float>::Multiply(a, intoSecond, intoSecond);
    EXPECT_EQ(expected, intoSecond);

    _Matrix44<float> accumulated = a;
    accumulated *= b;
    EXPECT_EQ(expected, accumulated);
}

TEST(Matrix44Test, InverseTimesMatrixIsIdentity)
{
    _Matrix44<float> rotation;
    rotation.SetRotationEulerDegrees(30.0f, 45.0f, 60.0f);
    // The first matrix is affine, the second has 0, 1, 0, 5 as its last column, and the third has
    // 0 in element 15. An inverse that assumed a last column of 0, 0, 0, 1 would fail on the
    // latter two.
    const _Matrix44<float> matrices[] = {
        Matrix44TestLocal::Scale(2.0f) * rotation * Matrix44TestLocal::Translation(5.0f, -3.0f, 7.0f),
        _Matrix44<float>(2, 0, 1, 0, 0, 3, 0, 1, 1, 0, 4, 0, 0, 1, 0, 5),
        // A projection-like matrix with a non-trivial last column.
        _Matrix44<float>(1.5f, 0, 0, 0, 0, 2.0f, 0, 0, 0, 0, -1.002f, -1, 0, 0, -0.2002f, 0),
    };
    for (const _Matrix44<float>& m : matrices)
    {
        _Matrix44<float> inverse = m;
        ASSERT_TRUE(inverse.Invert());
        Matrix44TestLocal::ExpectNear(_Matrix44<float>::Identity, inverse * m);
        Matrix44TestLocal::ExpectNear(_Matrix44<float>::Identity, m * inverse);

        _Matrix44<float> out;
        ASSERT_TRUE(_Matrix44<float>::Invert(m, out));
        EXPECT_EQ(inverse, out);
    }
}

TEST(Matrix44Test, SingularMatrixDoesNotInvertAndStaysUnchanged)
{
    // The second row is twice the first, so the determinant is 0 and no inverse exists.
    const _Matrix44<float> singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    _Matrix44<float> m = singular;
    EXPECT_FALSE(m.Invert());
    EXPECT_EQ(singular, m);
}

TEST(Matrix44Test, RotateZEqualsProductWithZRotationOnTheRight)
{
    const float angle = 0.7f;
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // Laid out for row vectors: the x axis goes to (c, s, 0).
    const _Matrix44<float> zRotation(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const _Matrix44<float> m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);

    _Matrix44<float> rotated = m;
    // The sine comes before the cosine. Both are floats, so swapping them would compile and give
    // another rotation.
    rotated.RotateZ(s, c);
    Matrix44TestLocal::ExpectNear(m * zRotation, rotated);
}

TEST(Matrix44Test, EulerRotationTurnsAxesAndClearsTranslation)
{
    struct Case
    {
        float a;
        float b;
        float c;
        _Vector3<float> axis;
        _Vector3<float> expected;
    };
    // Setting one angle at a time shows which axis it drives. At 90 degrees the second argument
    // takes x to y, the first takes x to -z, and the third takes y to z and z to -y.
    const Case cases[] = {
        {0.0f, 90.0f, 0.0f, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, // about z by b
        {90.0f, 0.0f, 0.0f, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}, // about y by a
        {0.0f, 0.0f, 90.0f, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, // about x by c
        {0.0f, 0.0f, 90.0f, {0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        // Beginning with a translation proves that the call overwrites it, as TransformPoint would
        // add any remnant to the result.
        _Matrix44<float> m = Matrix44TestLocal::Translation(9.0f, 9.0f, 9.0f);
        m.SetRotationEulerDegrees(c.a, c.b, c.c);
        Matrix44TestLocal::ExpectNear(c.expected, m.TransformPoint(c.axis));
        EXPECT_EQ(0.0f, m[12]);
        EXPECT_EQ(1.0f, m[15]);
    }
}
