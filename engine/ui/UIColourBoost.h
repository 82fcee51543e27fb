#pragma once

#include "core/math/Vector4.h"

#include <memory>

namespace Vantle
{

class DrawEffectContainer;

namespace QuoinUI
{

/// The effect of the colour boost, and its properties carrying red, green and blue.
extern char const* const kColourBoostEffectName;
extern char const* const kColourBoostChannelNames[3];

/// Keeps a widget's colour-boost effect in step with its "colourBoost" value: while red, green or
/// blue is above 0 the widget holds an effect from the UI manager (made on first need; none while
/// the manager has no boost effect) carrying those three values; otherwise it holds none. The
/// fourth component is not used.
void SetColourBoostToEffect(_Vector4<float> const& boost, std::unique_ptr<DrawEffectContainer>& effect);

} // namespace QuoinUI
} // namespace Vantle
