#pragma once

#include "core/math/Matrix44.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector3.h"

namespace Vantle
{

/// The engine camera: a position looking at a target with an up vector, seen through a
/// perspective or an orthographic projection. SetupCamera makes it the renderer's current view
/// and projection; both are cached and rebuilt only after a change.
class VantleCamera
{
public:
    enum ProjectionType
    {
        PROJECTIONTYPE_PERSPECTIVE = 0,
        PROJECTIONTYPE_ORTHOGRAPHIC = 1,
    };

    VantleCamera();

    /// Makes this camera the current view and projection and resets the world matrix.
    virtual void SetupCamera();
    virtual ~VantleCamera() = default;
    virtual const _Matrix44<float>* GetViewMatrix() const { return &m_viewMatrix; }
    virtual const _Matrix44<float>* GetProjectionMatrix() const { return &m_projectionMatrix; }
    virtual void SetupPerspective();
    virtual void SetupOrtho();
    /// Perspective: InitPerspective. Orthographic: width and height kept as the perspective
    /// ones, and the display's viewport as the rectangle.
    virtual void Init(float zNear, float zFar, float width, float height, ProjectionType type);
    /// `height` is the view angle in degrees; width / height is the aspect.
    virtual void InitPerspective(float zNear, float zFar, float width, float height);
    /// Only the rectangle's size matters: the volume is centred on the view axis.
    virtual void InitOrtho(float zNear, float zFar, const VantleRectangleT<float>& rect);
    /// Perspective width / height.
    virtual float GetAspect() const { return m_perspectiveWidth / m_perspectiveHeight; }
    virtual float GetPerspectiveWidth() const { return m_perspectiveWidth; }
    virtual float GetPerspectiveHeight() const { return m_perspectiveHeight; }
    virtual void SetTarget(const _Vector3<float>& target);
    virtual const _Vector3<float>& GetTarget() const { return m_target; }
    virtual void SetPosition(const _Vector3<float>& position);
    virtual const _Vector3<float>& GetPosition() const { return m_position; }
    virtual void SetUp(const _Vector3<float>& up);
    virtual const _Vector3<float>& GetUp() const { return m_up; }

    /// A larger scale zooms in: the view angle and the orthographic extent are divided by it.
    void SetViewScale(float scale);
    float GetViewScale() const { return m_viewScale; }
    /// Added to both position and target when the view is built.
    void SetDisplacement(const _Vector3<float>& displacement);
    const _Vector3<float>& GetDisplacement() const { return m_displacement; }
    ProjectionType GetProjectionType() const { return m_projectionType; }
    const VantleRectangleT<float>& GetOrthoRect() const { return m_orthoRect; }
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }
    /// The view's rotation without its translation, inverted: turns view directions back into
    /// world ones (billboards).
    const _Matrix44<float>& GetInverseViewRotation() const { return m_inverseViewRotation; }
    bool IsDirty() const { return m_dirty; }

protected:
    /// Applies the stored view and projection and uploads them.
    void ApplyStoredMatrices();
    void StoreBuiltMatrices();
    static void ResetWorldStack();

    _Matrix44<float> m_viewMatrix;
    _Matrix44<float> m_projectionMatrix;
    _Matrix44<float> m_inverseViewRotation;
    _Vector3<float> m_position;
    _Vector3<float> m_target;
    _Vector3<float> m_up;
    _Vector3<float> m_displacement;
    bool m_dirty;
    /// The rectangle of the last orthographic set-up: a change of its size rebuilds.
    VantleRectangleT<float> m_lastOrthoRect;
    float m_perspectiveWidth;
    float m_perspectiveHeight;
    VantleRectangleT<float> m_orthoRect;
    float m_near;
    float m_far;
    float m_viewScale;
    ProjectionType m_projectionType;
};

} // namespace Vantle
