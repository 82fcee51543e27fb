#pragma once

#include "core/math/Colour.h"
#include "text/vectorimage/DrawStateContainer.h"
#include "text/vectorimage/Matrix2x3.h"

#include <vector>

namespace Vantle
{

namespace VectorImageDOM
{
class PathCommandQueue;
}

/// The SVG reader's value parsers. None fails half-way: each either reads its value or reports
/// that it could not, and none reads past the terminating zero of its text.
namespace SvgAttributes
{
    typedef VectorImageDOM::DrawStateContainer<VectorImageDOM::Utility::ValueAndFlag> ElementState;

    /// A colour: "#rgb", "#rrggbb", "rgb(r, g, b)" with numbers or percentages, or one of the
    /// 147 SVG colour keywords (any case). False, leaving `colour` as it was, when unreadable.
    bool ParseSvgColour(char const* text, Colour& colour);

    /// Multiplies each transform of an SVG transform list onto the right of `matrix`. False
    /// for an empty or malformed list; `matrix` then holds the transforms before the fault.
    bool ParseSvgTransformAttribute(char const* text, VectorImageDOM::Matrix2x3& matrix);

    /// A number with an optional '%' (which divides it by 100); false when there is none.
    bool ParseSvgNumber(char const* text, float& value);

    /// Applies one presentation property ("fill", "fill-opacity", "fill-rule", "stroke",
    /// "stroke-width") to the state. True when the name is one the reader recognises (those five
    /// and the presentation properties it ignores), whether or not the value could be read.
    bool ApplySvgPresentationAttribute(char const* name, char const* value, ElementState& state);

    /// Calls `apply` with each well-formed declaration "name: value" of a style attribute whose
    /// name has at most 31 characters and whose value at most 255.
    template <class Apply>
    void ForEachStyleDeclaration(char const* text, Apply apply);

    /// Applies every declaration of a style attribute that names a presentation property.
    void ParseSvgStyleAttribute(char const* text, ElementState& state);

    /// Coordinate pairs "x,y x,y ..."; a trailing x without y is dropped.
    void ParseSvgPointsAttribute(char const* text, std::vector<_Vector2<float>>& points);

    /// Path data into a path's command queue.
    void ParseSvgPathData(char const* text, VectorImageDOM::PathCommandQueue& path);

    /// A double from the document as a float, held to the float range (so far-out numbers
    /// become the largest float rather than undefined values).
    float ToFloat(double value);

    /// Declaration splitting shared by style attributes and gradient stops.
    void SplitStyleDeclarations(char const* text, void (*apply)(char const* name, char const* value, void* context),
                                void* context);
} // namespace SvgAttributes

template <class Apply>
void SvgAttributes::ForEachStyleDeclaration(char const* text, Apply apply)
{
    SplitStyleDeclarations(
        text, [](char const* name, char const* value, void* context) { (*static_cast<Apply*>(context))(name, value); },
        &apply);
}

} // namespace Vantle
