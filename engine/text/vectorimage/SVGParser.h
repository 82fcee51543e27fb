#pragma once

#include "core/math/VantleRectangleT.h"

class TiXmlElement;

namespace Vantle
{

namespace VectorImageDOM
{
class ComplexPaintMethod;
class Document;
} // namespace VectorImageDOM

/// Reads the root element of an SVG file into a new vector-image document that the caller owns;
/// null when the element is not "svg". What the reader cannot read is left out or defaulted.
VectorImageDOM::Document* ParseSVG(TiXmlElement const& root);

/// Reads "min-x min-y width height" into left, top, width and height (the four numbers as
/// written, not yet a box); false for a null text or when any of the four is missing.
bool ParseViewBoxAttribute(char const* text, VantleRectangleT<float>& viewBox);

/// Reads the stops, id, units, spread method, transform and reference a linear and a radial
/// gradient share into the paint method, and registers it in the document under its id (the
/// document then owns it).
void ParseSvgCommonGradientInfo(TiXmlElement const& element, VectorImageDOM::ComplexPaintMethod* method,
                                VectorImageDOM::Document& document);

} // namespace Vantle
