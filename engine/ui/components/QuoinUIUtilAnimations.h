#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{

class Component;
class UIAnimation;

namespace QuoinUIUtil
{

/// The component's animation of that name, added empty when it has none; a component built
/// from a definition also gets the animation in its definition, for the default SKU. Null for a
/// null component. It lives with the component tree, not with the rest of the UI utilities
/// below the UI, because it creates component and definition animations.
UIAnimation* GetOrCreateAnimation(Component* component, AsciiString const& name);

} // namespace QuoinUIUtil
} // namespace Vantle
