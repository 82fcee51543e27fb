#pragma once

namespace Vantle
{

/// Where a point lies along a path: its place in the path's local space, its distance from the
/// start and its fraction of the whole length.
struct ComponentPathNodeInfo
{
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_distance = 0.0f;
    float m_progress = 0.0f;
};

/// A node of a path: the path tells it, at every layout, where it lies along the curve.
class IComponentPathNode
{
public:
    virtual ~IComponentPathNode() = default;
    virtual void SetPathNodeInfo(ComponentPathNodeInfo const& info) = 0;
    virtual ComponentPathNodeInfo GetPathNodeInfo() const = 0;
};

} // namespace Vantle
