#pragma once

#include "core/math/Matrix44.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

namespace Vantle
{

namespace QuoinUI
{
namespace Clipping
{
class UIConvexHull;
} // namespace Clipping
} // namespace QuoinUI

// A 4x4 UI transform (row-major, points as row vectors: p' = [x y z 1] x M) that also knows
// what kind of matrix it holds, so products and inverses of identities and translations skip
// the full work, and rotation and scale are read back only when they can be present.
class UIComponentTransform
{
public:
    // What the matrix is known to be.
    enum TransformKind : int
    {
        TRANSFORMKIND_IDENTITY = 0,
        /// Identity axes with a non-zero translation.
        TRANSFORMKIND_TRANSLATION = 1,
        /// A rotation about z, no translation.
        TRANSFORMKIND_ROTATION = 2,
        /// A diagonal scale, no translation.
        TRANSFORMKIND_SCALE = 3,
        /// Only the product table yields it.
        TRANSFORMKIND_UNIFORMSCALE = 4,
        /// Anything: every fast path is off.
        TRANSFORMKIND_GENERAL = 5,
    };

    // Element index of operator[]: row times 4 plus column.
    enum MatrixIndex : int
    {
        MATRIXINDEX_00 = 0, MATRIXINDEX_01, MATRIXINDEX_02, MATRIXINDEX_03,
        MATRIXINDEX_10, MATRIXINDEX_11, MATRIXINDEX_12, MATRIXINDEX_13,
        MATRIXINDEX_20, MATRIXINDEX_21, MATRIXINDEX_22, MATRIXINDEX_23,
        MATRIXINDEX_30, MATRIXINDEX_31, MATRIXINDEX_32, MATRIXINDEX_33,
    };

    static const UIComponentTransform Identity;

    UIComponentTransform();
    /// SetPosRotScale.
    UIComponentTransform(_Vector3<float> const& translation, float rotationDegrees, _Vector3<float> const& scale);
    /// Set.
    explicit UIComponentTransform(_Matrix44<float> const& matrix);

    /// Maps p to rotate(scale(p), rotation) + translation; classified by which parts are
    /// present (tolerance 0.0001).
    void SetPosRotScale(_Vector3<float> const& translation, float rotationDegrees, _Vector3<float> const& scale);
    /// Copies the sixteen elements; the kind becomes General.
    void Set(_Matrix44<float> const& matrix);
    /// Elements 12 to 14; an identity or translation stays classified, anything else is General.
    void SetTranslation(_Vector3<float> const& translation);
    /// Row 0; anything but the unit axis makes the kind General.
    void SetXAxis(_Vector3<float> const& axis);
    void SetYAxis(_Vector3<float> const& axis);
    void SetZAxis(_Vector3<float> const& axis);
    /// Replaces the scale of the axes (keeping their rotation); the kind becomes General.
    void SetScale(_Vector3<float> const& scale);
    /// A writable element; the kind becomes General, as every access may write.
    float& operator[](MatrixIndex index);
    void SwapRows(int a, int b);
    /// Row b += row a times factor.
    void AddScaledRowAToRowB(int a, float factor, int b);

    _Matrix44<float> ToMtx44() const;
    TransformKind GetKind() const { return m_kind; }
    /// Rotation about z in degrees, from the X axis; 0 for kinds that cannot rotate.
    float GetRotationZ() const;
    /// Lengths of the three axes for Scale and General; (1, 1, 1) otherwise.
    _Vector3<float> GetScale() const;

    /// a applied first, then b.
    static UIComponentTransform Multiply(UIComponentTransform const& a, UIComponentTransform const& b);
    UIComponentTransform operator*(UIComponentTransform const& other) const;
    /// False when in is singular; out then holds a partial result.
    static bool TryGetInverse(UIComponentTransform const& in, UIComponentTransform& out);
    /// The inverse, or the partial result when in is singular.
    static UIComponentTransform GetInverse(UIComponentTransform const& in);

    /// The point transformed, divided by its homogeneous weight unless that is exactly 0.
    static _Vector3<float> Transform(UIComponentTransform const& t, _Vector3<float> const& point);
    static void Transform(UIComponentTransform const& t, _Vector3<float> const& point, _Vector3<float>& out);
    /// A direction through the 3x3 axis part only.
    static _Vector3<float> TransformNormal(UIComponentTransform const& t, _Vector3<float> const& direction);
    /// (x, y, 0) transformed; its x and y.
    static _Vector2<float> Transform(UIComponentTransform const& t, _Vector2<float> const& point);
    /// A copy of the vertex with its position transformed.
    static VertBatchVertex Transform(UIComponentTransform const& t, VertBatchVertex const& vertex);
    static void Transform(UIComponentTransform const& t, VertBatchVertex const& vertex, VertBatchVertex& out);
    static void Transform(UIComponentTransform const& t, VertBatchVertex const* in, VertBatchVertex* out,
                          unsigned int count);
    /// Every vertex of in into out; in and out may be the same hull.
    static void Transform(UIComponentTransform const& t, QuoinUI::Clipping::UIConvexHull const& in,
                          QuoinUI::Clipping::UIConvexHull& out);
    /// The bounding rectangle of the four transformed corners.
    static VantleRectangleT<float> Transform(UIComponentTransform const& t, VantleRectangleT<float> const& rect);

private:
    void SetAxis(int row, _Vector3<float> const& axis, _Vector3<float> const& unitAxis);
    _Vector3<float> GetAxis(int row) const;

    float m_matrix[16];
    TransformKind m_kind;
};

} // namespace Vantle
