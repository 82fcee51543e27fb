#pragma once

namespace Vantle
{

class Component;

namespace QuoinUI
{

/// The docking pass of a layout and the right-angle snap of docked and anchored components. The
/// pass places children inside screens too, whose safe-area insets live above this layer, so the
/// UI layer that owns screens installs it; until then a layout docks nothing.
class UIDocking
{
public:
    typedef void (*LayoutPass)(Component* parent);

    /// Docks the parent's docked children; nothing while no pass is installed.
    static void LayoutComponent(Component* parent);
    /// Installs (or, with null, removes) the docking pass.
    static void SetLayoutPass(LayoutPass pass);
    /// The angle brought into 0 to 360 and snapped to the nearest of 0, 90, 180 and 270; on a
    /// tie the earlier of these.
    static float GetSafeRotation(float angleDegrees);

private:
    static LayoutPass s_layoutPass;
};

} // namespace QuoinUI
} // namespace Vantle
