/*
 * Pins down a 4x4 transform that carries a kind beside its matrix. Constructors, products,
 * inverses and setters have to keep the two in agreement: a kind may be broader than the matrix
 * needs, but one that is too narrow would hide a component that is really there. Points are
 * scaled, then rotated, then moved, and a product applies its left operand first. The last tests
 * send rectangles, vertices and clipping hulls through the same Transform overloads.
 */
#include "uimath/UIComponentTransform.h"

#include "uimath/Clipping.h"
#include "uimath/UIConvexHull.h"

#include <gtest/gtest.h>

namespace UIComponentTransformTestLocal
{
using namespace Vantle;
using Vantle::QuoinUI::Clipping::UIConvexHull;
typedef UIComponentTransform T;

_Vector3<float> const kNoMove(0, 0, 0);
_Vector3<float> const kUnitScale(1, 1, 1);

// Compares within an absolute 0.0001, enough for sine and cosine rounding at the small coordinates
// used here. It does not suit large values: from 2048 upwards neighbouring floats are already
// further apart than that.
void ExpectNear(_Vector3<float> const& actual, _Vector3<float> const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(UIComponentTransformTest, SetPosRotScaleClassifiesWhatIsPresent)
{
    struct Case
    {
        _Vector3<float> m_translation;
        float m_rotation;
        _Vector3<float> m_scale;
        T::TransformKind m_kind;
    };
    // One component present gives its own kind, two or more give General, and none gives Identity.
    Case const cases[] = {
        {kNoMove, 0.0f, kUnitScale, T::TRANSFORMKIND_IDENTITY},
        {_Vector3<float>(5, 0, 0), 0.0f, kUnitScale, T::TRANSFORMKIND_TRANSLATION},
        {kNoMove, 30.0f, kUnitScale, T::TRANSFORMKIND_ROTATION},
        {kNoMove, 0.0f, _Vector3<float>(2, 3, 1), T::TRANSFORMKIND_SCALE},
        {kNoMove, 0.0f, _Vector3<float>(2, 2, 2), T::TRANSFORMKIND_SCALE}, // never UniformScale
        {kNoMove, 30.0f, _Vector3<float>(2, 2, 2), T::TRANSFORMKIND_GENERAL},
        {_Vector3<float>(5, 0, 0), 30.0f, kUnitScale, T::TRANSFORMKIND_GENERAL},
        {_Vector3<float>(5, 0, 0), 0.0f, _Vector3<float>(2, 1, 1), T::TRANSFORMKIND_GENERAL},
        // Below the 0.0001 tolerance counts as absent.
        {kNoMove, 0.00005f, _Vector3<float>(1.00005f, 1, 1), T::TRANSFORMKIND_IDENTITY},
        {_Vector3<float>(0.00005f, 0, 0), 0.0f, kUnitScale, T::TRANSFORMKIND_IDENTITY},
    };
    for (Case const& entry : cases)
    {
        T const transform(entry.m_translation, entry.m_rotation, entry.m_scale);
        EXPECT_EQ(transform.GetKind(), entry.m_kind) << entry.m_rotation << " " << entry.m_translation.x;
    }
}

TEST(UIComponentTransformTest, PointsScaleThenRotateThenMove)
{
    T const transform(_Vector3<float>(10, 20, 0), 90.0f, _Vector3<float>(2, 3, 1));
    // (1, 1) scales to (2, 3), rotates by 90 degrees (x axis to +y) to (-3, 2), moves to (7, 22).
    ExpectNear(T::Transform(transform, _Vector3<float>(1, 1, 0)), _Vector3<float>(7, 22, 0));
    // The two-dimensional overload has to agree with the three-dimensional one for a point at z =
    // 0.
    _Vector2<float> const flat = T::Transform(transform, _Vector2<float>(1, 1));
    EXPECT_NEAR(flat.x, 7.0f, 1e-4f);
    EXPECT_NEAR(flat.y, 22.0f, 1e-4f);
    // Directions ignore the translation.
    ExpectNear(T::TransformNormal(transform, _Vector3<float>(1, 0, 0)), _Vector3<float>(0, 2, 0));
}

TEST(UIComponentTransformTest, ZeroWeightIsNotDivided)
{
    T transform;
    // With the rest of the matrix still identity, this element becomes the weight that the result
    // is divided by. A weight of 0 returns the point undivided instead of infinities, and a weight
    // of 2 halves (3, 4, 5) to (1.5, 2, 2.5).
    transform[T::MATRIXINDEX_33] = 0.0f;
    ExpectNear(T::Transform(transform, _Vector3<float>(3, 4, 5)), _Vector3<float>(3, 4, 5));
    transform[T::MATRIXINDEX_33] = 2.0f;
    ExpectNear(T::Transform(transform, _Vector3<float>(3, 4, 5)), _Vector3<float>(1.5f, 2, 2.5f));
}

TEST(UIComponentTransformTest, ProductKindsAndShortcuts)
{
    T const translation(_Vector3<float>(1, 2, 0), 0.0f, kUnitScale);
    T const otherTranslation(_Vector3<float>(3, 4, 0), 0.0f, kUnitScale);
    T const rotation(kNoMove, 45.0f, kUnitScale);
    T const scale(kNoMove, 0.0f, _Vector3<float>(2, 2, 1));

    T const fromIdentity = T::Multiply(T::Identity, rotation);
    EXPECT_EQ(fromIdentity.GetKind(), T::TRANSFORMKIND_ROTATION);
    // The comparison is exact because a product with the identity must hand back the other
    // operand's elements without rounding.
    EXPECT_EQ(fromIdentity.ToMtx44(), rotation.ToMtx44());

    // The offsets add up, (1, 2) + (3, 4) = (4, 6), and the kind stays narrow.
    T const moved = translation * otherTranslation;
    EXPECT_EQ(moved.GetKind(), T::TRANSFORMKIND_TRANSLATION);
    ExpectNear(T::Transform(moved, kNoMove), _Vector3<float>(4, 6, 0));

    // A mix of kinds falls back to General because neither operand's label covers the product,
    // whereas two scales or two rotations keep theirs.
    EXPECT_EQ((rotation * translation).GetKind(), T::TRANSFORMKIND_GENERAL);
    EXPECT_EQ((scale * scale).GetKind(), T::TRANSFORMKIND_SCALE);
    EXPECT_EQ((rotation * rotation).GetKind(), T::TRANSFORMKIND_ROTATION);

    // a applies first: scale then translate moves (1, 0) to (2, 0) and then to (3, 2).
    ExpectNear(T::Transform(scale * translation, _Vector3<float>(1, 0, 0)), _Vector3<float>(3, 2, 0));
}

TEST(UIComponentTransformTest, InverseOfATranslationStaysATranslation)
{
    T const translation(_Vector3<float>(3, -4, 5), 0.0f, kUnitScale);
    T inverse;
    // The assertion ends the test on failure, so the checks below do not read an output that holds
    // no inverse.
    ASSERT_TRUE(T::TryGetInverse(translation, inverse));
    EXPECT_EQ(inverse.GetKind(), T::TRANSFORMKIND_TRANSLATION);
    ExpectNear(T::Transform(inverse, kNoMove), _Vector3<float>(-3, 4, -5));
}

TEST(UIComponentTransformTest, InverseOfARotationIsItsTransposeAndGeneral)
{
    T const rotation(kNoMove, 30.0f, kUnitScale);
    T inverse;
    ASSERT_TRUE(T::TryGetInverse(rotation, inverse));
    // Mathematically the inverse is a rotation too, but it is labelled General. Code that branches
    // on the kind must not expect Rotation here.
    EXPECT_EQ(inverse.GetKind(), T::TRANSFORMKIND_GENERAL);
    _Matrix44<float> const forward = rotation.ToMtx44();
    _Matrix44<float> const backward = inverse.ToMtx44();
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // The swapped indices compare against the transpose. The failure text prints row and
            // column side by side, so 12 means row 1, column 2.
            EXPECT_NEAR(backward.m[row * 4 + column], forward.m[column * 4 + row], 1e-6f) << row << column;
        }
    }
}

TEST(UIComponentTransformTest, GeneralInverseUndoesTheTransform)
{
    // Unequal scale factors together with a rotation rule out the transpose as inverse, so this
    // needs a true matrix inversion.
    T const transform(_Vector3<float>(10, -7, 2), 33.0f, _Vector3<float>(2, 0.5f, 3));
    T const inverse = T::GetInverse(transform);
    _Vector3<float> const point(4, 9, -1);
    ExpectNear(T::Transform(inverse, T::Transform(transform, point)), point);
}

TEST(UIComponentTransformTest, SingularMatrixIsNotInvertible)
{
    T const flat(kNoMove, 0.0f, _Vector3<float>(0, 1, 1));
    T out;
    // A zero x scale leaves no pivot for the first column, so the matrix has no inverse. Only
    // TryGetInverse reports this; the value GetInverse returns below looks like an ordinary
    // transform.
    EXPECT_FALSE(T::TryGetInverse(flat, out));
    // GetInverse still returns what the elimination left: the first column never pivoted.
    T const partial = T::GetInverse(flat);
    EXPECT_EQ(partial.ToMtx44(), T::Identity.ToMtx44());
}

TEST(UIComponentTransformTest, RotationReadsBack)
{
    struct Case
    {
        float m_set;
        float m_read;
    };
    // Angles read back in the half turn either side of zero, so 200 comes back as 200 - 360 =
    // -160. The scale of 2 and the translation must not disturb the reading.
    Case const cases[] = {{30.0f, 30.0f}, {-30.0f, -30.0f}, {200.0f, -160.0f}, {90.0f, 90.0f}};
    for (Case const& entry : cases)
    {
        T const transform(_Vector3<float>(1, 1, 0), entry.m_set, _Vector3<float>(2, 2, 1));
        EXPECT_NEAR(transform.GetRotationZ(), entry.m_read, 1e-3f) << entry.m_set;
    }
    // Within 0.01 of the unit X axis after normalising reads as exactly no rotation.
    T const nearlyStraight(kNoMove, 0.5f, kUnitScale);
    // The sine of 0.5 degrees is about 0.0087, which is under the threshold. One degree, at about
    // 0.0175, would be over it. Small rotations are therefore lost on reading although the matrix
    // still holds them.
    EXPECT_EQ(nearlyStraight.GetRotationZ(), 0.0f);
}

TEST(UIComponentTransformTest, ScaleReadsBackOnlyWhereItCanBePresent)
{
    T const rotation(kNoMove, 30.0f, kUnitScale);
    // A Rotation cannot hold a scale, so the answer is exactly 1 rather than an axis length
    // carrying rounding from the 30 degree sine and cosine.
    EXPECT_EQ(rotation.GetScale(), kUnitScale);
    T translation(_Vector3<float>(3, 0, 0), 0.0f, kUnitScale);
    EXPECT_EQ(translation.GetScale(), kUnitScale);
    T const general(_Vector3<float>(3, 0, 0), 30.0f, _Vector3<float>(2, 3, 4));
    ExpectNear(general.GetScale(), _Vector3<float>(2, 3, 4));
}

TEST(UIComponentTransformTest, SetScale)
{
    T identity;
    identity.SetScale(_Vector3<float>(2, 2, 2));
    // SetScale yields General even on an identity, while the constructor labels the same factors
    // Scale.
    EXPECT_EQ(identity.GetKind(), T::TRANSFORMKIND_GENERAL);
    ExpectNear(identity.GetScale(), _Vector3<float>(2, 2, 2));

    T translation(_Vector3<float>(3, 0, 0), 0.0f, kUnitScale);
    // Setting the unit scale on a kind that has no scale changes nothing, so the narrow kind
    // survives.
    translation.SetScale(kUnitScale);
    EXPECT_EQ(translation.GetKind(), T::TRANSFORMKIND_TRANSLATION);

    // On a General transform the unit scale removes the present scale and keeps the rotation
    // and the translation.
    T general(_Vector3<float>(3, 4, 0), 30.0f, _Vector3<float>(2, 3, 4));
    // SetScale replaces the scale and does not multiply it: multiplying by 1 would leave (2, 3, 4)
    // in place.
    general.SetScale(kUnitScale);
    ExpectNear(general.GetScale(), kUnitScale);
    EXPECT_NEAR(general.GetRotationZ(), 30.0f, 1e-3f);
    ExpectNear(T::Transform(general, kNoMove), _Vector3<float>(3, 4, 0));
}

TEST(UIComponentTransformTest, SettersKeepTheKindHonest)
{
    T transform;
    transform.SetTranslation(_Vector3<float>(1, 0, 0));
    EXPECT_EQ(transform.GetKind(), T::TRANSFORMKIND_TRANSLATION);
    // Removing the only component leads back to Identity, so the kind can narrow again as well as
    // widen.
    transform.SetTranslation(kNoMove);
    EXPECT_EQ(transform.GetKind(), T::TRANSFORMKIND_IDENTITY);
    transform.SetXAxis(_Vector3<float>(1, 0, 0));
    EXPECT_EQ(transform.GetKind(), T::TRANSFORMKIND_IDENTITY);
    // An axis of length 2 is strictly a scale, but the axis setter settles for General. Only an
    // axis equal to the identity's, as with SetXAxis above, keeps the kind.
    transform.SetYAxis(_Vector3<float>(0, 2, 0));
    EXPECT_EQ(transform.GetKind(), T::TRANSFORMKIND_GENERAL);

    T rotation(kNoMove, 30.0f, kUnitScale);
    rotation.SetTranslation(_Vector3<float>(1, 0, 0));
    EXPECT_EQ(rotation.GetKind(), T::TRANSFORMKIND_GENERAL);

    // Reading through operator[] counts as a write.
    T read;
    // The non-const operator hands out a reference that the caller could write through later, so
    // the kind is given up at once although the element is still 1. ToMtx44 reads a const
    // transform without that cost.
    float const element = read[T::MATRIXINDEX_00];
    EXPECT_EQ(element, 1.0f);
    EXPECT_EQ(read.GetKind(), T::TRANSFORMKIND_GENERAL);

    // A raw matrix is not inspected for its kind, so even the identity's elements arrive as
    // General.
    T fromMatrix(T::Identity.ToMtx44());
    EXPECT_EQ(fromMatrix.GetKind(), T::TRANSFORMKIND_GENERAL);
}

TEST(UIComponentTransformTest, RectanglesBecomeTheirTransformedBounds)
{
    struct Case
    {
        T m_transform;
        VantleRectangleT<float> m_expected;
    };
    // The results are axis-aligned bounds with left below right, even when the scale mirrors x. At
    // 45 degrees the corner (0, 20) gives left = -14.14, (10, 0) gives right = 7.07 and (10, 20)
    // gives bottom = 21.21, so the box is larger than the turned rectangle inside it.
    Case const cases[] = {
        {T(kNoMove, 90.0f, kUnitScale), VantleRectangleT<float>(-20, 0, 0, 10)},
        {T(_Vector3<float>(5, 5, 0), 0.0f, kUnitScale), VantleRectangleT<float>(5, 5, 15, 25)},
        {T(kNoMove, 0.0f, _Vector3<float>(-1, 2, 1)), VantleRectangleT<float>(-10, 0, 0, 40)},
        {T(kNoMove, 45.0f, kUnitScale), VantleRectangleT<float>(-14.142136f, 0, 7.0710678f, 21.213203f)},
    };
    VantleRectangleT<float> const rect(0, 0, 10, 20);
    for (Case const& entry : cases)
    {
        VantleRectangleT<float> const result = T::Transform(entry.m_transform, rect);
        EXPECT_NEAR(result.left, entry.m_expected.left, 1e-4f);
        EXPECT_NEAR(result.top, entry.m_expected.top, 1e-4f);
        EXPECT_NEAR(result.right, entry.m_expected.right, 1e-4f);
        EXPECT_NEAR(result.bottom, entry.m_expected.bottom, 1e-4f);
    }
}

TEST(UIComponentTransformTest, VerticesKeepEverythingButTheirPosition)
{
    T const move(_Vector3<float>(1, 2, 3), 0.0f, kUnitScale);
    // The attributes of the two vertices differ from one another, so a field copied from the wrong
    // place or the wrong vertex shows up.
    VertBatchVertex const in[2] = {{1, 1, 1, 0.25f, 0.5f, 10, 20, 30, 40, 7, 8, 9},
                                   {2, 2, 2, 0.75f, 1.0f, 50, 60, 70, 80, 4, 5, 6}};
    VertBatchVertex out[2];
    T::Transform(move, in, out, 2);
    EXPECT_EQ(out[1].x, 3.0f);
    EXPECT_EQ(out[1].y, 4.0f);
    EXPECT_EQ(out[1].z, 5.0f);
    EXPECT_EQ(out[1].u, 0.75f);
    EXPECT_EQ(out[1].a, 80.0f);
    EXPECT_EQ(out[1].nz, 6.0f);
    EXPECT_EQ(out[0].x, 2.0f);
}

TEST(UIComponentTransformTest, HullsTransformInPlaceOrIntoAnother)
{
    UIConvexHull hull;
    QuoinUI::Clipping::SetConvexHullFromRectangle(VantleRectangleT<float>(0, 0, 10, 5), hull);
    T const move(_Vector3<float>(100, 0, 0), 0.0f, kUnitScale);

    // The target starts with seven vertices to show that it is resized to the source's four and
    // keeps no leftovers.
    UIConvexHull other(7);
    T::Transform(move, hull, other);
    ASSERT_EQ(other.GetVertexCount(), 4u);
    EXPECT_EQ(other.GetBounds(), VantleRectangleT<float>(100, 0, 110, 5));

    // Source and target are the same hull here, so the transform must not lose vertices it still
    // has to read.
    T::Transform(move, hull, hull);
    EXPECT_EQ(hull.GetBounds(), VantleRectangleT<float>(100, 0, 110, 5));
    // The cached planes follow the moved vertices.
    EXPECT_TRUE(hull.IsPointInside(_Vector2<float>(105, 2)));
    EXPECT_FALSE(hull.IsPointInside(_Vector2<float>(5, 2)));
}

} // namespace UIComponentTransformTestLocal
