/*
 * Builds, combines, inverts and applies 4x4 transforms, carrying along a kind that says how much
 * is known about the matrix. Some setters can establish a simple kind; the rest fall back to
 * General, which suits any matrix but gives up the shortcuts. Multiply, TryGetInverse,
 * GetRotationZ and GetScale read the kind first and may skip the elements altogether, so code that
 * writes m_matrix directly must also set m_kind. The Transform overloads ignore the kind and all
 * end in the one for a 3D point.
 */
#include "uimath/UIComponentTransform.h"

#include "uimath/QuoinUIUtil.h"
#include "uimath/UIConvexHull.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vantle
{

// Classification and change tolerance.
static const float kTransformTolerance = 0.0001f;
// An X axis this close to (1, 0, 0) after normalising reads as no rotation.
static const float kRotationReadTolerance = 0.01f;
static const float kTransformDegreesToRadians = 0.017453292f;
static const float kRadiansToDegrees = 57.295776f;
// Serves for columns too: an element sits at row * 4 + column, so row 3, column 0 is element 12,
// the x translation.
static const int kRowCount = 4;
// Sizes both sides of kProductKind; a new kind needs a row and a column there.
static const int kKindCount = 6;

static const float kIdentityElements[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                            0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

// Kind of a product, by the kinds of its left (row) and right (column) factors.
static const UIComponentTransform::TransformKind kProductKind[kKindCount][kKindCount] = {
    {UIComponentTransform::TRANSFORMKIND_IDENTITY, UIComponentTransform::TRANSFORMKIND_TRANSLATION,
     UIComponentTransform::TRANSFORMKIND_ROTATION, UIComponentTransform::TRANSFORMKIND_SCALE,
     UIComponentTransform::TRANSFORMKIND_UNIFORMSCALE, UIComponentTransform::TRANSFORMKIND_GENERAL},
    {UIComponentTransform::TRANSFORMKIND_TRANSLATION, UIComponentTransform::TRANSFORMKIND_TRANSLATION,
     UIComponentTransform::TRANSFORMKIND_GENERAL, UIComponentTransform::TRANSFORMKIND_GENERAL,
     UIComponentTransform::TRANSFORMKIND_GENERAL, UIComponentTransform::TRANSFORMKIND_GENERAL},
    {UIComponentTransform::TRANSFORMKIND_ROTATION, UIComponentTransform::TRANSFORMKIND_GENERAL,
     UIComponentTransform::TRANSFORMKIND_ROTATION, UIComponentTransform::TRANSFORMKIND_GENERAL,
     UIComponentTransform::TRANSFORMKIND_GENERAL, UIComponentTransform::TRANSFORMKIND_GENERAL},
    {UIComponentTransform::TRANSFORMKIND_SCALE, UIComponentTransform::TRANSFORMKIND_GENERAL,
     UIComponentTransform::TRANSFORMKIND_GENERAL, UIComponentTransform::TRANSFORMKIND_SCALE,
     UIComponentTransform::TRANSFORMKIND_SCALE, UIComponentTransform::TRANSFORMKIND_GENERAL},
    {UIComponentTransform::TRANSFORMKIND_UNIFORMSCALE, UIComponentTransform::TRANSFORMKIND_GENERAL,
     UIComponentTransform::TRANSFORMKIND_GENERAL, UIComponentTransform::TRANSFORMKIND_SCALE,
     UIComponentTransform::TRANSFORMKIND_UNIFORMSCALE, UIComponentTransform::TRANSFORMKIND_GENERAL},
    {UIComponentTransform::TRANSFORMKIND_GENERAL, UIComponentTransform::TRANSFORMKIND_GENERAL,
     UIComponentTransform::TRANSFORMKIND_GENERAL, UIComponentTransform::TRANSFORMKIND_GENERAL,
     UIComponentTransform::TRANSFORMKIND_GENERAL, UIComponentTransform::TRANSFORMKIND_GENERAL},
};

const UIComponentTransform UIComponentTransform::Identity;

UIComponentTransform::UIComponentTransform() : m_kind(TRANSFORMKIND_IDENTITY)
{
    std::memcpy(m_matrix, kIdentityElements, sizeof(m_matrix));
}

UIComponentTransform::UIComponentTransform(_Vector3<float> const& translation, float rotationDegrees,
                                           _Vector3<float> const& scale)
    : UIComponentTransform()
{
    SetPosRotScale(translation, rotationDegrees, scale);
}

UIComponentTransform::UIComponentTransform(_Matrix44<float> const& matrix) : UIComponentTransform()
{
    Set(matrix);
}

// Scales first, then rotates, then translates. With scale (2, 1, 1), 90 degrees and translation
// (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
void UIComponentTransform::SetPosRotScale(_Vector3<float> const& translation, float rotationDegrees,
                                          _Vector3<float> const& scale)
{
    *this = Identity;
    // A part within tolerance of doing nothing is dropped rather than multiplied in: a scale of
    // 1.00005 on each axis leaves exact unit axes.
    bool const scaleIsOne = QuoinUIUtil::Vector3Equal(scale, _Vector3<float>::One, kTransformTolerance);
    bool const rotIsZero = QuoinUIUtil::FloatZero(rotationDegrees, kTransformTolerance);
    bool const translationIsZero =
        QuoinUIUtil::Vector3Equal(translation, _Vector3<float>::Zero, kTransformTolerance);
    if (scaleIsOne && rotIsZero && translationIsZero)
    {
        return;
    }
    UIComponentTransform rotation;
    if (!rotIsZero)
    {
        float const radians = rotationDegrees * kTransformDegreesToRadians;
        float const c = std::cos(radians);
        float const s = std::sin(radians);
        // Row 0 is where the X axis lands: at 90 degrees it is (0, 1, 0), so positive angles turn
        // x toward y.
        rotation.m_matrix[0] = c;
        rotation.m_matrix[1] = s;
        rotation.m_matrix[4] = -s;
        rotation.m_matrix[5] = c;
        rotation.m_kind = TRANSFORMKIND_ROTATION;
    }
    UIComponentTransform scaling;
    if (!scaleIsOne)
    {
        scaling.m_matrix[0] = scale.x;
        scaling.m_matrix[5] = scale.y;
        scaling.m_matrix[10] = scale.z;
        scaling.m_kind = TRANSFORMKIND_SCALE;
    }
    // Scaling is the left factor, so it acts along the unrotated axes; in the other order an
    // uneven scale would shear the rotated shape. The product is General by the table, while a
    // part on its own keeps its own kind.
    if (!rotIsZero && !scaleIsOne)
    {
        *this = Multiply(scaling, rotation);
    }
    else if (!rotIsZero)
    {
        *this = rotation;
    }
    else if (!scaleIsOne)
    {
        *this = scaling;
    }
    // Written last, so neither rotation nor scale acts on the offset. SetTranslation also settles
    // the final kind: Translation on a bare identity, General after a rotation or scale.
    if (!translationIsZero)
    {
        SetTranslation(translation);
    }
}

// The elements are not examined, so even an identity matrix passed in is held as General and takes
// the full paths.
void UIComponentTransform::Set(_Matrix44<float> const& matrix)
{
    std::memcpy(m_matrix, matrix.m, sizeof(m_matrix));
    m_kind = TRANSFORMKIND_GENERAL;
}

void UIComponentTransform::SetTranslation(_Vector3<float> const& translation)
{
    m_matrix[12] = translation.x;
    m_matrix[13] = translation.y;
    m_matrix[14] = translation.z;
    // A rotation or scale becomes General even when the translation given is zero.
    if (m_kind != TRANSFORMKIND_IDENTITY && m_kind != TRANSFORMKIND_TRANSLATION)
    {
        m_kind = TRANSFORMKIND_GENERAL;
        return;
    }
    // Moving a translation back to zero restores Identity. An offset within the tolerance also
    // counts as Identity, and Multiply then leaves it out.
    bool const isZero = QuoinUIUtil::Vector3Equal(translation, _Vector3<float>::Zero, kTransformTolerance);
    m_kind = isZero ? TRANSFORMKIND_IDENTITY : TRANSFORMKIND_TRANSLATION;
}

void UIComponentTransform::SetXAxis(_Vector3<float> const& axis)
{
    SetAxis(0, axis, _Vector3<float>(1.0f, 0.0f, 0.0f));
}

void UIComponentTransform::SetYAxis(_Vector3<float> const& axis)
{
    SetAxis(1, axis, _Vector3<float>(0.0f, 1.0f, 0.0f));
}

void UIComponentTransform::SetZAxis(_Vector3<float> const& axis)
{
    SetAxis(2, axis, _Vector3<float>(0.0f, 0.0f, 1.0f));
}

// Shared by the three axis setters. It can lower the kind to General but does not raise it:
// writing a unit axis back leaves a General transform General.
void UIComponentTransform::SetAxis(int row, _Vector3<float> const& axis, _Vector3<float> const& unitAxis)
{
    m_matrix[row * kRowCount + 0] = axis.x;
    m_matrix[row * kRowCount + 1] = axis.y;
    m_matrix[row * kRowCount + 2] = axis.z;
    if (!QuoinUIUtil::Vector3Equal(axis, unitAxis, kTransformTolerance))
    {
        m_kind = TRANSFORMKIND_GENERAL;
    }
}

_Vector3<float> UIComponentTransform::GetAxis(int row) const
{
    return _Vector3<float>(m_matrix[row * kRowCount + 0], m_matrix[row * kRowCount + 1], m_matrix[row * kRowCount + 2]);
}

void UIComponentTransform::SetScale(_Vector3<float> const& scale)
{
    // A General matrix may hold a scale, so it goes through the full path even for a new scale of
    // one, which has to remove the old one.
    bool const hasScale = m_kind == TRANSFORMKIND_SCALE || m_kind == TRANSFORMKIND_GENERAL;
    if (!hasScale && QuoinUIUtil::Vector3Equal(scale, _Vector3<float>::One, kTransformTolerance))
    {
        return;
    }
    // Copies of the rows: the setters below overwrite the matrix.
    _Vector3<float> x = GetAxis(0);
    _Vector3<float> y = GetAxis(1);
    _Vector3<float> z = GetAxis(2);
    if (hasScale)
    {
        // Remove the present scale; the rotation stays.
        x.Normalise();
        y.Normalise();
        z.Normalise();
    }
    SetXAxis(x * scale.x);
    SetYAxis(y * scale.y);
    SetZAxis(z * scale.z);
    m_kind = TRANSFORMKIND_GENERAL;
}

// The kind is lowered when the reference is handed out, not when it is written through. Don't keep
// the reference across a call that classifies the transform again, such as SetPosRotScale.
float& UIComponentTransform::operator[](MatrixIndex index)
{
    m_kind = TRANSFORMKIND_GENERAL;
    return m_matrix[index];
}

void UIComponentTransform::SwapRows(int a, int b)
{
    for (int column = 0; column < kRowCount; ++column)
    {
        std::swap(m_matrix[a * kRowCount + column], m_matrix[b * kRowCount + column]);
    }
    m_kind = TRANSFORMKIND_GENERAL;
}

// With a equal to b the row is multiplied by 1 + factor, since each element is read before it is
// written.
void UIComponentTransform::AddScaledRowAToRowB(int a, float factor, int b)
{
    for (int column = 0; column < kRowCount; ++column)
    {
        m_matrix[b * kRowCount + column] += m_matrix[a * kRowCount + column] * factor;
    }
    m_kind = TRANSFORMKIND_GENERAL;
}

// The kind is not part of the result; passing the matrix back through Set gives General.
_Matrix44<float> UIComponentTransform::ToMtx44() const
{
    _Matrix44<float> matrix;
    std::memcpy(matrix.m, m_matrix, sizeof(m_matrix));
    return matrix;
}

// Normalises the X axis to take out scale, takes the angle from its x and the sign from its y: (0,
// -3, 0) becomes (0, -1, 0), acos(0) is 90 degrees, and the result is -90.
float UIComponentTransform::GetRotationZ() const
{
    if (m_kind != TRANSFORMKIND_ROTATION && m_kind != TRANSFORMKIND_GENERAL)
    {
        return 0.0f;
    }
    _Vector3<float> axis = GetAxis(0);
    if (axis == _Vector3<float>(1.0f, 0.0f, 0.0f))
    {
        return 0.0f;
    }
    axis.Normalise();
    // Angles up to about 0.57 degrees either way read as exactly 0: at 0.5 degrees y is about
    // 0.0087, inside the 0.01 tolerance.
    bool const nearUnit = std::fabs(axis.x - 1.0f) <= kRotationReadTolerance &&
                          std::fabs(axis.y) <= kRotationReadTolerance &&
                          std::fabs(axis.z) <= kRotationReadTolerance;
    if (nearUnit)
    {
        return 0.0f;
    }
    float angle = std::acos(axis.x);
    if (axis.y < 0.0f)
    {
        angle = -angle;
    }
    return angle * kRadiansToDegrees;
}

// Lengths carry no sign, so a scale of -2 reads back as 2.
_Vector3<float> UIComponentTransform::GetScale() const
{
    if (m_kind != TRANSFORMKIND_SCALE && m_kind != TRANSFORMKIND_GENERAL)
    {
        return _Vector3<float>::One;
    }
    return _Vector3<float>(GetAxis(0).Length(), GetAxis(1).Length(), GetAxis(2).Length());
}

// An identity factor returns the other one unchanged, kind included. Otherwise all sixteen
// elements are computed and the kind is looked up with a as row and b as column: two translations
// stay a Translation, a scale times a rotation is General.
UIComponentTransform UIComponentTransform::Multiply(UIComponentTransform const& a, UIComponentTransform const& b)
{
    if (a.m_kind == TRANSFORMKIND_IDENTITY)
    {
        return b;
    }
    if (b.m_kind == TRANSFORMKIND_IDENTITY)
    {
        return a;
    }
    UIComponentTransform result;
    for (int row = 0; row < kRowCount; ++row)
    {
        for (int column = 0; column < kRowCount; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < kRowCount; ++k)
            {
                sum += a.m_matrix[row * kRowCount + k] * b.m_matrix[k * kRowCount + column];
            }
            result.m_matrix[row * kRowCount + column] = sum;
        }
    }
    // The enum is stored as an int, so the range is checked before it indexes the table; an
    // unknown value gives General.
    bool const known = a.m_kind >= 0 && a.m_kind < kKindCount && b.m_kind >= 0 && b.m_kind < kKindCount;
    result.m_kind = known ? kProductKind[a.m_kind][b.m_kind] : TRANSFORMKIND_GENERAL;
    return result;
}

UIComponentTransform UIComponentTransform::operator*(UIComponentTransform const& other) const
{
    return Multiply(*this, other);
}

// Both shortcuts and the elimination allow in and out to be the same object, because in is copied
// before out is changed. Inverses of rotations and scales come out as General.
bool UIComponentTransform::TryGetInverse(UIComponentTransform const& in, UIComponentTransform& out)
{
    if (in.m_kind == TRANSFORMKIND_IDENTITY)
    {
        out = in;
        return true;
    }
    if (in.m_kind == TRANSFORMKIND_TRANSLATION)
    {
        out = in;
        out.m_matrix[12] = -in.m_matrix[12];
        out.m_matrix[13] = -in.m_matrix[13];
        out.m_matrix[14] = -in.m_matrix[14];
        return true;
    }
    // Gauss-Jordan elimination with partial pivoting: the same row operations turn a copy of in
    // into the identity and the identity into the inverse.
    UIComponentTransform work = in;
    out = Identity;
    for (int i = 0; i < kRowCount; ++i)
    {
        // The search starts at row i because the rows above already hold the pivots of earlier
        // columns. Choosing the largest magnitude keeps the division below from amplifying
        // rounding errors.
        int pivot = -1;
        float largest = 0.0f;
        for (int j = i; j < kRowCount; ++j)
        {
            float const magnitude = std::fabs(work.m_matrix[j * kRowCount + i]);
            if (magnitude > largest)
            {
                largest = magnitude;
                pivot = j;
            }
        }
        // No non-zero entry is left in this column, so the matrix is singular. out keeps what the
        // finished steps made of the identity.
        if (pivot < 0)
        {
            return false;
        }
        if (pivot != i)
        {
            work.SwapRows(pivot, i);
            out.SwapRows(pivot, i);
        }
        // Brings the pivot to 1; with a pivot of 4 both rows are multiplied by 0.25.
        float const f = 1.0f / work.m_matrix[i * kRowCount + i];
        for (int column = 0; column < kRowCount; ++column)
        {
            work.m_matrix[i * kRowCount + column] *= f;
            out.m_matrix[i * kRowCount + column] *= f;
        }
        for (int k = 0; k < kRowCount; ++k)
        {
            if (k == i)
            {
                continue;
            }
            // Read once before the row changes: the next call brings this element to about 0, and
            // out needs the same factor. An entry of 8 becomes 8 - 8 * 1 = 0.
            float const g = work.m_matrix[k * kRowCount + i];
            work.AddScaledRowAToRowB(i, -g, k);
            out.AddScaledRowAToRowB(i, -g, k);
        }
    }
    out.m_kind = TRANSFORMKIND_GENERAL;
    return true;
}

// Drops the success flag; a caller that must notice a singular matrix has to use TryGetInverse.
UIComponentTransform UIComponentTransform::GetInverse(UIComponentTransform const& in)
{
    UIComponentTransform out = Identity;
    TryGetInverse(in, out);
    return out;
}

_Vector3<float> UIComponentTransform::Transform(UIComponentTransform const& t, _Vector3<float> const& point)
{
    float const* m = t.m_matrix;
    // With a last column of (0, 0, 0, 1), as SetPosRotScale builds, w is 1 and the division
    // changes nothing.
    float const w = m[15] + (point.x * m[3] + point.y * m[7] + point.z * m[11]);
    float const d = w == 0.0f ? 1.0f : 1.0f / w;
    return _Vector3<float>(d * (m[12] + (point.x * m[0] + point.y * m[4] + point.z * m[8])),
                           d * (m[13] + (point.x * m[1] + point.y * m[5] + point.z * m[9])),
                           d * (m[14] + (point.x * m[2] + point.y * m[6] + point.z * m[10])));
}

void UIComponentTransform::Transform(UIComponentTransform const& t, _Vector3<float> const& point,
                                     _Vector3<float>& out)
{
    out = Transform(t, point);
}

// Elements 12 to 14 and the weight are left out, so moving the transform does not affect a
// direction. The result is not normalised: under a scale of 2, (1, 0, 0) becomes (2, 0, 0).
_Vector3<float> UIComponentTransform::TransformNormal(UIComponentTransform const& t, _Vector3<float> const& v)
{
    float const* m = t.m_matrix;
    return _Vector3<float>(v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
                           v.x * m[2] + v.y * m[6] + v.z * m[10]);
}

_Vector2<float> UIComponentTransform::Transform(UIComponentTransform const& t, _Vector2<float> const& point)
{
    _Vector3<float> const result = Transform(t, _Vector3<float>(point.x, point.y, 0.0f));
    return _Vector2<float>(result.x, result.y);
}

// Only the position changes; everything else in the vertex, its normal included, is carried over
// as it was.
VertBatchVertex UIComponentTransform::Transform(UIComponentTransform const& t, VertBatchVertex const& vertex)
{
    VertBatchVertex result = vertex;
    _Vector3<float> const position = Transform(t, _Vector3<float>(vertex.x, vertex.y, vertex.z));
    result.x = position.x;
    result.y = position.y;
    result.z = position.z;
    return result;
}

void UIComponentTransform::Transform(UIComponentTransform const& t, VertBatchVertex const& vertex,
                                     VertBatchVertex& out)
{
    out = Transform(t, vertex);
}

// in and out may be the same array, as each vertex is finished before it is stored. out needs room
// for count vertices.
void UIComponentTransform::Transform(UIComponentTransform const& t, VertBatchVertex const* in,
                                     VertBatchVertex* out, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
    {
        out[i] = Transform(t, in[i]);
    }
}

void UIComponentTransform::Transform(UIComponentTransform const& t, QuoinUI::Clipping::UIConvexHull const& in,
                                     QuoinUI::Clipping::UIConvexHull& out)
{
    // out gets its vertex count before its pointer is fetched for writing, and also when in is
    // empty. For one shared hull the count already fits.
    if (&in != &out)
    {
        out.SetVertexCount(in.GetVertexCount());
    }
    unsigned int const count = in.GetVertexCount();
    if (count == 0)
    {
        return;
    }
    Transform(t, in.GetVertexConstPtr(), out.GetVertexPtr(), count);
}

// Taking the minimum and maximum keeps the edges ordered after a turn or a mirroring scale. At 90
// degrees (x, y) goes to (-y, x), so a rectangle from (0, 0) to (4, 2) gives x from -2 to 0 and y
// from 0 to 4.
VantleRectangleT<float> UIComponentTransform::Transform(UIComponentTransform const& t,
                                                        VantleRectangleT<float> const& rect)
{
    _Vector2<float> const corners[] = {
        Transform(t, _Vector2<float>(rect.left, rect.top)), Transform(t, _Vector2<float>(rect.right, rect.bottom)),
        Transform(t, _Vector2<float>(rect.right, rect.top)), Transform(t, _Vector2<float>(rect.left, rect.bottom))};
    return VantleRectangleT<float>(QuoinUIUtil::Min(corners[0].x, corners[1].x, corners[2].x, corners[3].x),
                                   QuoinUIUtil::Min(corners[0].y, corners[1].y, corners[2].y, corners[3].y),
                                   QuoinUIUtil::Max(corners[0].x, corners[1].x, corners[2].x, corners[3].x),
                                   QuoinUIUtil::Max(corners[0].y, corners[1].y, corners[2].y, corners[3].y));
}

} // namespace Vantle
