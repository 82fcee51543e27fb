#pragma once

#include "core/math/Vector3.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/path/IComponentPathNode.h"

#include <vector>

namespace Vantle
{

class ComponentPathWaypoint;

/// An invisible component whose waypoint and point children are the nodes of a smooth curve (a
/// uniform Catmull-Rom spline through their positions). Every layout samples the curve into a
/// polyline, measures it and tells each node where it lies along it; others then ask for points
/// by fraction, by distance or by travelling towards a numbered waypoint. Positions come back in
/// screen space.
class ComponentPath : public ComponentVisual
{
public:
    /// The type record "ComponentPath" (parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentPath();
    ~ComponentPath() override;

    /// The visual layout, then the curve rebuilt from the nodes.
    void PerformLayout() override;

    /// The index-th waypoint child (points and other children are not counted); null past them.
    ComponentPathWaypoint* GetWaypointAt(unsigned int index) const;
    /// The point at the fraction (clamped to 0..1) of the length; false (position and distance
    /// 0) when the path cannot answer.
    bool EvaluateProgressAlongPath(float progress, _Vector3<float>& position, float& distance) const;
    /// The point at the distance from the start; false on a path without length.
    bool EvaluateDistanceAlongPath(float distance, _Vector3<float>& position, float& progress) const;
    /// The point at the fraction (clamped to 0..1) of the way from waypoint index - 1 to waypoint
    /// index; waypoint 0 itself for index 0.
    bool EvaluateProgressToWaypoint(unsigned int index, float fraction, _Vector3<float>& position,
                                    float& distance) const;
    /// One step of the given length from the distance towards the waypoint; lands exactly on it
    /// rather than passing it, and reports arrival there.
    bool EvaluateTravelToWaypoint(unsigned int index, float distance, float step, _Vector3<float>& position,
                                  float& newDistance, bool& arrived) const;

    float GetTotalLength() const { return m_totalLength; }
    std::vector<ComponentPathNodeInfo> const& GetSamples() const { return m_samples; }

private:
    /// Samples and measures the curve through the nodes and hands each node its record.
    void RebuildPath();
    /// The screen point of the sample position.
    _Vector3<float> ToScreen(float x, float y) const;

    float m_totalLength;
    std::vector<ComponentPathNodeInfo> m_samples;
};

/// Makes paths.
class ComponentPath::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentPath") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentPath::GetTypeInfoStatic(); }
};

} // namespace Vantle
