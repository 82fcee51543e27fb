#pragma once

#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"

namespace Vantle
{

class Component;

namespace QuoinUI
{

class IUIDockable;

/// The docking pass of a layout and the right-angle snap of docked and anchored components. The
/// pass places a parent's docked children inside its layout bounds less its margins: corners
/// first, then edges, the fill, the aspect fill and the distributions. Tests may put another pass
/// in its place.
class UIDocking
{
public:
    typedef void (*LayoutPass)(Component* parent);

    /// The rectangles a layout pass works in; edges narrow the fill area and the strips.
    struct WorkingBounds
    {
        /// Where corners go.
        VantleRectangleT<float> m_inner;
        /// What the fills and distributions get.
        VantleRectangleT<float> m_fill;
        VantleRectangleT<float> m_top;
        VantleRectangleT<float> m_left;
        VantleRectangleT<float> m_right;
        VantleRectangleT<float> m_bottom;

        explicit WorkingBounds(VantleRectangleT<float> const& inner);
    };

    /// Runs the layout pass on the parent.
    static void LayoutComponent(Component* parent);
    /// Installs another pass; null puts back the docking pass.
    static void SetLayoutPass(LayoutPass pass);
    /// The docking pass: lays out every docked child; a parent that cannot be docked into is left.
    static void LayoutDockedChildren(Component* parent);
    /// Docks, in child order, each valid docking child whose dock is one of the values.
    static void DockChildComponents(Component* parent, WorkingBounds& bounds, i32 dockA, i32 dockB = -2,
                                    i32 dockC = -2, i32 dockD = -2);
    static void DockChildComponentsUniformly(Component* parent, WorkingBounds const& bounds, i32 dock);
    static void DockChildComponentsUniformlyReverse(Component* parent, WorkingBounds const& bounds, i32 dock);
    /// Places one child with docks 1 to 10; with "displaceAtDock" it uses up its space.
    static void DockComponent(Component* parent, Component* child, i32 dock, WorkingBounds& bounds);
    /// The largest rectangle of r's aspect inside the fill area, centred; r unchanged at height 0.
    static void DockComponentFillKeepAspect(VantleRectangleT<float>& r, WorkingBounds const& bounds);
    /// The child as a dockable component when it is enabled, not being deleted and docked 1..14.
    static IUIDockable* GetAsValidDockingComponent(Component* component);
    /// The angle brought into 0 to 360 and snapped to the nearest of 0, 90, 180 and 270; on a
    /// tie the earlier of these.
    static float GetSafeRotation(float angleDegrees);

private:
    static LayoutPass s_layoutPass;
};

} // namespace QuoinUI
} // namespace Vantle
