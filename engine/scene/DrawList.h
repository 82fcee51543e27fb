#pragma once

#include "core/base/Types.h"
#include "scene/DrawSurface_Ref.h"

#include <vector>

namespace Vantle
{
namespace Renderer
{

/// This frame's surfaces, stored by value. The storage is never shrunk, so surfaces are reused
/// frame to frame.
class DrawList
{
public:
    DrawList();
    virtual ~DrawList();

    /// Forgets this frame's surfaces, keeping the storage.
    virtual void Clear();
    /// Appends a copy of the surface, growing the storage by the growth step when full.
    virtual void AddDrawSurfaceByMakingACopy(DrawSurface_Ref const& surface);
    /// Orders this frame's surfaces back to front along the view direction; equal depths keep
    /// the earlier surface first.
    virtual void DepthSort(_Vector3<float> const& eye, _Vector3<float> const& viewDirection);
    /// Culls the surface at the storage index.
    virtual void Erase(u32 index);

    /// Surfaces collected this frame.
    u32 GetCount() const { return m_count; }
    DrawSurface_Ref const& GetSurface(u32 index) const { return m_surfaces[index]; }
    DrawSurface_Ref& GetSurface(u32 index) { return m_surfaces[index]; }
    /// Storage index of the i-th surface in sorted order.
    u32 GetOrder(u32 i) const { return m_order[i]; }
    /// Surfaces the storage holds; it grows in steps and never shrinks.
    u32 GetCapacity() const { return m_capacity; }

private:
    u32 m_count;
    /// Surfaces added at a time when the storage is full.
    u32 m_growthStep;
    u32 m_capacity;
    std::vector<DrawSurface_Ref> m_surfaces;
    std::vector<u32> m_order;
};

} // namespace Renderer
} // namespace Vantle
