#pragma once

#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"

namespace Vantle
{

class Component;
class ComponentVisual;
struct UITouchInfo;

namespace QuoinUI
{

/// What visual components ask of the UI manager, which sits above them: the safe zone, the live
/// touch records with their ownership, and the directional focus. The UI manager installs itself
/// with `SetVisualComponentHost`. Without a host the whole plane counts as safe, no touch is live
/// (so tracked touches are released at the next update), ownership is always granted and the
/// focus interpolation is 0. Main thread only.
class IVisualComponentHost
{
public:
    virtual ~IVisualComponentHost() {}

    /// The screen's safe-zone rectangle in screen space.
    virtual VantleRectangleT<float> GetScreenSafeZoneBounds() = 0;
    /// The live record of an active touch; null when the id is not active.
    virtual UITouchInfo const* GetTouchInfo(u32 touchId) = 0;
    /// True when the touch was unowned (it becomes the component's) or is the component's already.
    virtual bool RequestTouchOwnership(u32 touchId, Component* component) = 0;
    /// Releases the component's ownership of the touch.
    virtual void DropTouchOwnership(u32 touchId, Component* component) = 0;
    /// How far the directional focus highlight has moved onto the component.
    virtual float GetDpadFocusLerp(ComponentVisual const* component) = 0;
};

/// Installs (or, with null, removes) the host.
void SetVisualComponentHost(IVisualComponentHost* host);
/// The installed host, or null.
IVisualComponentHost* GetVisualComponentHost();

} // namespace QuoinUI
} // namespace Vantle
