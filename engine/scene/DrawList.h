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

    /// Surfaces collected this frame.
    u32 GetCount() const { return m_count; }
    DrawSurface_Ref const& GetSurface(u32 index) const { return m_surfaces[index]; }

private:
    u32 m_count;
    /// Surfaces added at a time when the storage is full.
    u32 m_growthStep;
    u32 m_capacity;
    std::vector<DrawSurface_Ref> m_surfaces;
};

} // namespace Renderer
} // namespace Vantle
