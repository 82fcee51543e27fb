#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/math/Vector3.h"
#include "renderer/Texture2D.h"

namespace Vantle
{

/// A texture that can be drawn into: everything drawn between BeginRender and EndRender lands
/// in it. A target is dirty from its creation until it has been drawn (EndRender), and again
/// when it loses its contents; owners redraw a dirty target.
class Texture2DRenderTarget : public Texture2D
{
public:
    Texture2DRenderTarget(u32 width, u32 height);
    ~Texture2DRenderTarget() override = default;

    /// A new target the size of the display manager's window (0 x 0 without a display manager).
    static SmartPtr<Texture2DRenderTarget> CreateRenderTarget();

    /// Directs drawing into the target; false when it has nothing to draw into.
    virtual bool BeginRender(const _Vector3<float>& unused);
    /// Clears the target (between BeginRender and EndRender).
    virtual void Clear(Colour colour);
    /// Ends drawing into the target; it is no longer dirty.
    virtual void EndRender();
    /// True while the contents must be regenerated.
    virtual bool IsDirty() const { return m_dirty != 0; }
    /// Marks the contents as lost.
    virtual void SetDirty() { m_dirty = 1; }
    /// Sets the dirty state value directly (0: contents valid).
    void SetDirtyState(int state) { m_dirty = state; }

    void Set(unsigned int*) override {}
    void UnSet(bool) override {}
    u32 GetHash() const override { return 0; }
    unsigned int GetGLTextureName() override { return 0; }

    u32 GetWidth() const { return m_width; }
    u32 GetHeight() const { return m_height; }

private:
    u32 m_width;
    u32 m_height;
    int m_dirty;
};

} // namespace Vantle
