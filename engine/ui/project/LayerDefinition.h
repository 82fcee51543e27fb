#pragma once

#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/text/AsciiString.h"

namespace Vantle
{

/// One draw layer of the UI project file.
class LayerDefinition
{
public:
    /// The colour a layer has until the project gives it one; the reader then picks one from its
    /// cycle.
    static const u32 kUnsetColour = 0xFF000000u;

    /// -1 when the file gives none.
    i32 m_number = -1;
    AsciiString m_name;
    /// The layer new screens draw in.
    u32 m_default = 0;
    /// Draws into a render target instead of the screen.
    u32 m_renderTarget = 0;
    u32 m_depthTest = 0;
    /// The editor's row colour.
    Colour m_colour = Colour(kUnsetColour);
};

} // namespace Vantle
