#pragma once

#include "gamecore/shapes/ABCollision3D.h"

namespace Vantle
{

/// A line segment from its position (the start) to its end point.
class ColLine : public ABCollision3D
{
public:
    ColLine(_Vector3<float> const& start, _Vector3<float> const& end);

    i32 GetType() const override { return COLLISION3D_LINE; }
    /// Dispatches by the other's kind; a box's contact vector is negated so it is seen from the
    /// line. Sets both hit flags on contact.
    bool Collide(ABCollision3D& other, _Vector3<float>* contact) override;
    /// Lines do not answer point tests: always false.
    bool Collide(_Vector3<float> const& point, _Vector3<float>* contact) override;
    void DrawDebug() override;

    /// True when the closest points of the two segments (within both) are less than the
    /// tolerance apart; the contact vector runs from the nearer end of p to the meeting point.
    static bool ColLineLine(ColLine const& p, ColLine const& q, _Vector3<float>* contact);

    _Vector3<float> const& GetStart() const { return m_position; }
    _Vector3<float> const& GetEnd() const { return m_end; }

private:
    _Vector3<float> m_end;
};

} // namespace Vantle
