#pragma once

namespace Vantle
{

class Component;

namespace QuoinUI
{
namespace PercentageLayout
{

/// Applies the percentage sizes and positions of every child, first to last.
void LayoutComponent(Component* component);

} // namespace PercentageLayout
} // namespace QuoinUI
} // namespace Vantle
