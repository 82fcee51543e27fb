#pragma once

#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"

namespace Vantle
{
namespace QuoinUI
{

/// What docking needs of a laid-out component: its rectangles and its dock. The visual
/// component implements it; docking places only components that do.
class IUIDockable
{
public:
    virtual ~IUIDockable() {}

    /// The component's rectangle in its parent's client space (left, top, right, bottom).
    virtual VantleRectangleT<float> GetLocalBounds() const = 0;
    virtual void SetLocalBounds(VantleRectangleT<float> const& bounds) = 0;
    /// A `UIDock` value; -1 when unknown.
    virtual i32 GetDock() const = 0;
    /// The rectangle its children are laid out in, in its client space.
    virtual VantleRectangleT<float> GetClientSpaceLayoutBounds() const = 0;
    /// Insets from the layout bounds (left, top, right, bottom).
    virtual VantleRectangleT<float> GetLayoutMargins() const = 0;
    /// A screen's safe-area insets (left, top, right, bottom); none elsewhere.
    virtual VantleRectangleT<float> GetSafeAreaMargins() const { return VantleRectangleT<float>(0.0f, 0.0f, 0.0f, 0.0f); }
};

} // namespace QuoinUI
} // namespace Vantle
