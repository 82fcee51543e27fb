/*
 * Tests circles against each other and shows them as spheres while debug drawing is on. A pair of
 * circles is settled here and both get their hit flag set on contact, while any other shape is
 * asked to run its own test with this circle. For drawing, TurnOnDebugDraw tries to get a model
 * for the scene, which DrawDebug then only moves and spins. Without a model, DrawDebug draws a
 * coloured sphere on each call.
 */
#include "gamecore/shapes/ColCircle.h"

#include "core/math/Math.h"
#include "gamecore/shapes/ABCollision3D.h"
#include "gamecore/shapes/ICollisionDebugDraw.h"

#include <cmath>

namespace Vantle
{

static const float kDefaultRadius = 1.0f;
/// Radians added to the shared spin of the debug spheres on every draw of any circle.
static const float kDebugSpinStep = 0.0016f;

/// Shared by every circle, so all debug spheres spin together.
static float s_debugSpinAngle = 0.0f;

ColCircle::ColCircle() : m_radius(kDefaultRadius), m_debugDraw(false)
{
}

ColCircle::ColCircle(_Vector2<float> const& centre, float radius) : m_radius(radius), m_debugDraw(false)
{
    m_position = centre;
}

ColCircle::~ColCircle() = default;

bool ColCircle::Collide(ABCollision2D& other, _Vector2<float>& contact)
{
    // The other shape has to decide this itself; if it handed the question back to the circle, the
    // two calls would repeat without end.
    if (other.GetType() != COLLISION2D_CIRCLE)
        return other.Collide(*this, contact);
    ColCircle& circle = static_cast<ColCircle&>(other);
    if (!ColCircleCircle(*this, circle, contact))
        return false;
    m_hit = true;
    circle.m_hit = true;
    return true;
}

bool ColCircle::Collide(ABCollision2D& other)
{
    if (other.GetType() != COLLISION2D_CIRCLE)
        return other.Collide(*this);
    ColCircle& circle = static_cast<ColCircle&>(other);
    _Vector2<float> d = m_position - circle.m_position;
    float r = m_radius + circle.m_radius;
    // Compares squares to avoid a root. Radii 1 and 2 at distance 3 give 9 > 9, which is false, so
    // touching is no contact.
    if (!(r * r > d.Dot(d)))
        return false;
    m_hit = true;
    circle.m_hit = true;
    return true;
}

bool ColCircle::Collide(_Vector2<float> const&, _Vector2<float>&)
{
    return false;
}

bool ColCircle::ColCircleCircle(ColCircle const& a, ColCircle const& b, _Vector2<float>& contact)
{
    _Vector2<float> d = a.m_position - b.m_position;
    float distanceSquared = d.Dot(d);
    float r = a.m_radius + b.m_radius;
    // Cleared before the test, so a miss overwrites whatever the caller had in the vector.
    contact = _Vector2<float>(0.0f, 0.0f);
    if (!(r * r > distanceSquared))
        return false;
    // The square root only on contact.
    float g = std::sqrt(distanceSquared);
    // d points from b to a and g - r is negative, which turns the result round towards b. With a
    // at (0, 0), b at (3, 0) and both radii 2, it is (-1, 0) * (3 - 4) = (1, 0). Equal centres
    // take the other branch to avoid dividing by zero.
    contact = g > 0.0f ? (d / g) * (g - r) : d * (g - r);
    return true;
}

void ColCircle::DrawDebug()
{
    if (!m_debugDraw)
        return;
    _Matrix44<float> scale(m_radius, 0, 0, 0, 0, m_radius, 0, 0, 0, 0, m_radius, 0, 0, 0, 0, 1);
    _Matrix44<float> move(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, m_position.x, m_position.y, 0, 1);
    if (m_debugModel)
    {
        // Advances once per circle drawn, so ten circles with models turn by 0.016 radians in a
        // round of draws.
        s_debugSpinAngle += kDebugSpinStep;
        float sine = std::sin(s_debugSpinAngle);
        float cosine = std::cos(s_debugSpinAngle);
        _Matrix44<float> spin(1, 0, 0, 0, 0, cosine, sine, 0, 0, -sine, cosine, 0, 0, 0, 0, 1);
        // Scale and spin come before the move, so the sphere turns about its own centre and does
        // not swing round the origin. The hit flag plays no part on this path.
        m_debugModel->SetTransform(scale * spin * move);
        return;
    }
    ICollisionDebugDraw* draw = ICollisionDebugDraw::GetInstance();
    if (draw != nullptr)
        draw->DrawUnitSphere(scale * move, m_hit ? ABCollision3D::collideColour : ABCollision3D::normalColour);
}

void ColCircle::TurnOnDebugDraw(GameScene_Hazeland* scene)
{
    m_debugDraw = true;
    ICollisionDebugDraw* draw = ICollisionDebugDraw::GetInstance();
    // The check for a present model keeps a repeated call from adding a second one.
    if (!m_debugModel && draw != nullptr)
        m_debugModel = draw->AddSphereModel(scene);
}

void ColCircle::TurnOffDebugDraw(GameScene_Hazeland* scene)
{
    m_debugDraw = false;
    if (!m_debugModel)
        return;
    ICollisionDebugDraw* draw = ICollisionDebugDraw::GetInstance();
    // Removal needs the pointer, so it comes before the reset. The circle does not remember its
    // scene; the caller must pass the one used to turn drawing on.
    if (draw != nullptr)
        draw->RemoveModel(scene, m_debugModel.Get());
    m_debugModel.Reset();
}

} // namespace Vantle
