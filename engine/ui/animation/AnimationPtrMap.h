#pragma once

#include "ui/animation/UIAnimationData.h"

#include <utility>
#include <vector>

namespace Vantle
{

class UIAnimation;

namespace QuoinUI
{

/// A component's animations by name, in the order of first insertion; names compare without
/// regard to case. The component owns the animations.
typedef std::vector<std::pair<UIAnimationData::Name, UIAnimation*>> AnimationPtrMap;

} // namespace QuoinUI
} // namespace Vantle
