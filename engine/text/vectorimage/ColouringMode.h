#pragma once

#include "core/math/Colour.h"
#include "core/text/AsciiString.h"

namespace Vantle
{
namespace VectorImageDOM
{

class ComplexPaintMethod;
class Document;

/// How a fill or a stroke is painted: not at all, in one colour, or with a gradient named by id.
class ColouringMode
{
public:
    enum Mode
    {
        COLOURINGMODE_NONE = 0,
        COLOURINGMODE_SOLID = 1,
        COLOURINGMODE_PAINTMETHOD = 2,
    };

    /// Looks a paint-method colouring's id up in the document (once) and resolves the method it
    /// finds; an unknown id leaves the method null, which paints nothing.
    void ResolveReferences(Document& document);

    int mode = COLOURINGMODE_SOLID;
    /// Used when solid.
    Colour colour = Colour::Black;
    /// The gradient's id, used when the mode is COLOURINGMODE_PAINTMETHOD.
    AsciiString paintId;
    /// Null until resolved; owned by the document.
    ComplexPaintMethod* paintMethod = nullptr;
};

} // namespace VectorImageDOM
} // namespace Vantle
