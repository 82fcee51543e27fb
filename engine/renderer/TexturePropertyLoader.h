#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"

namespace Vantle
{

class Texture;

/// The loader behind the texture listeners of string properties: the property system sits below
/// the renderer, so the renderer installs this loader at start-up and every listener loads
/// through the texture manager.
class TexturePropertyLoader
{
public:
    /// Points `texture` at the texture manager's texture of the file `name` (empty when it cannot
    /// be loaded); an empty name releases the texture.
    static void Load(SmartPtr<Texture>& texture, AsciiString const& name);
};

} // namespace Vantle
