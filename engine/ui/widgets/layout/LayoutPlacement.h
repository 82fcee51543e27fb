#pragma once

#include "core/math/Vector3.h"

#include <vector>

namespace Vantle
{

class Component;
class ComponentVisual;

namespace QuoinUI
{
namespace Layout
{

/// The visual components that stand for a container's children: each enabled visual child (its
/// own children not visited), and the visual descendants of enabled non-visual children, in
/// depth-first child order. Disabled children are skipped with their subtrees when asked.
void CollectVisualChildren(Component* parent, bool skipDisabled, std::vector<ComponentVisual*>& out);

/// Puts the child's top-left corner at (x, y) from its parent's top-left corner, the parent's
/// effective origin given.
void PlaceTopLeft(ComponentVisual& child, _Vector3<float> const& parentOrigin, float x, float y);

} // namespace Layout
} // namespace QuoinUI
} // namespace Vantle
