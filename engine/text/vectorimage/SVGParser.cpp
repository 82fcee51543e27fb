/*
 * Turns an SVG element tree into a Document of drawable elements. ParseSVG walks the tree through
 * ParseSvgChildren, which offers an element to the shape, container and gradient readers in turn;
 * shapes and groups go into the current GeometryGroup, while ids and gradients are recorded in the
 * Document. References by id may point forward in the file, so ResolveSvgPaintReferences runs only
 * after the tree and the root's attributes have been read.
 */
#include "text/vectorimage/SVGParser.h"

#include "text/vectorimage/ComplexPaintMethod.h"
#include "text/vectorimage/Document.h"
#include "text/vectorimage/Ellipse.h"
#include "text/vectorimage/Line.h"
#include "text/vectorimage/Path.h"
#include "text/vectorimage/Polygon.h"
#include "text/vectorimage/Rectangle.h"
#include "text/vectorimage/SvgAttributes.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <strings.h>
#include <vector>

namespace Vantle
{
namespace
{
namespace SVGParserLocal
{
using namespace VectorImageDOM;
using SvgAttributes::ElementState;
using SvgAttributes::ToFloat;

// A stop without an offset is marked with this value.
const float kMissingStopOffset = -1.0e38f;
const double kMaxAlpha = 255.0;
// The file starts with stroke width 1 and no stroke.
const float kDocumentStrokeWidth = 1.0f;
// Containers nested deeper than this are skipped with their contents, which keeps the reader's
// own recursion bounded whatever the file.
const unsigned kMaxContainerDepth = 256;

// x1, y1, x2, y2 for absent attributes: a run from (0, 0) to (1, 0), left to right.
const float kLinearDefaults[4] = {0, 0, 1, 0};
// Despite its name, this is the default for the radius as well as for cx and cy.
const float kRadialCentreDefault = 0.5f;

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A number attribute by TinyXML's double query: a leading number is used and units after it
// ignored; missing or unreadable counts as 0.
float NumberAttribute(TiXmlElement const& element, char const* name)
{
    double value = 0;
    if (element.QueryDoubleAttribute(name, &value) != TIXML_SUCCESS)
    {
        return 0;
    }
    return ToFloat(value);
}

void ParseSvgIdAttribute(TiXmlElement const& element, IRenderable* renderable, Document& document)
{
    char const* id = element.Attribute("id");
    if (id != nullptr && *id != '\0')
    {
        document.SetNamedRenderable(AsciiString(id), renderable);
    }
}

void ParseSvgTransform(char const* value, ElementState& state)
{
    // Parsed into a local first, so a transform that does not parse leaves the state's matrix and
    // flag as they were.
    Matrix2x3 matrix;
    if (SvgAttributes::ParseSvgTransformAttribute(value, matrix))
    {
        state.transform = matrix;
        state.transformSet = true;
    }
}

void ParseSvgPresentationAttributes(TiXmlElement const& element, ElementState& state)
{
    for (TiXmlAttribute const* attribute = element.FirstAttribute(); attribute != nullptr; attribute = attribute->Next())
    {
        if (SvgAttributes::ApplySvgPresentationAttribute(attribute->Name(), attribute->Value(), state))
        {
            continue;
        }
        if (std::strcmp(attribute->Name(), "transform") == 0)
        {
            ParseSvgTransform(attribute->Value(), state);
        }
    }
}

void ParseSvgStyleAttribute(TiXmlElement const& element, ElementState& state)
{
    if (char const* style = element.Attribute("style"))
    {
        SvgAttributes::ParseSvgStyleAttribute(style, state);
    }
}

// Shapes and the root: the style attribute wins over the presentation attributes.
void ApplyShapeAttributes(TiXmlElement const& element, IRenderable* renderable, Document& document)
{
    ParseSvgIdAttribute(element, renderable, document);
    ParseSvgPresentationAttributes(element, renderable->GetDrawState());
    ParseSvgStyleAttribute(element, renderable->GetDrawState());
}

// Groups, use and defs: the presentation attributes win over the style attribute.
void ApplyContainerAttributes(TiXmlElement const& element, IRenderable* renderable, Document& document)
{
    ParseSvgIdAttribute(element, renderable, document);
    ParseSvgStyleAttribute(element, renderable->GetDrawState());
    ParseSvgPresentationAttributes(element, renderable->GetDrawState());
}

// Puts a new element into the group by a direct reference and hands it back with its own type, so
// the caller can go on to fill it. The document owns the element, which is why nothing here
// deletes it.
template <class Shape>
Shape* AddShape(GeometryGroup& group, Shape* shape)
{
    group.AddRenderable(Utility::PropagatableReference<IRenderable>(shape));
    return shape;
}

// The result says whether the tag name is a shape's, not whether a shape was made. A rect of width
// 0 still returns true, so the container and gradient readers do not try it, but it adds nothing
// to the group and does not register its id.
bool ParseSvgShapeElement(TiXmlElement const& element, GeometryGroup& group, Document& document)
{
    typedef _Vector2<float> V;
    const std::string name = element.ValueStr();
    if (name == "path")
    {
        char const* data = element.Attribute("d");
        if (data != nullptr && *data != '\0')
        {
            Path* path = AddShape(group, new Path(&document));
            ApplyShapeAttributes(element, path, document);
            SvgAttributes::ParseSvgPathData(data, path->GetCommands());
        }
        return true;
    }
    if (name == "rect")
    {
        const float x = NumberAttribute(element, "x");
        const float y = NumberAttribute(element, "y");
        const float width = NumberAttribute(element, "width");
        const float height = NumberAttribute(element, "height");
        if (width > 0 && height > 0)
        {
            const VantleRectangleT<float> box(x, y, x + width, y + height);
            Rectangle* rect = AddShape(
                group, new Rectangle(&document, box, NumberAttribute(element, "rx"), NumberAttribute(element, "ry")));
            ApplyShapeAttributes(element, rect, document);
        }
        return true;
    }
    if (name == "circle")
    {
        double r = 0;
        if (element.QueryDoubleAttribute("r", &r) == TIXML_SUCCESS && r > 0)
        {
            const V centre(NumberAttribute(element, "cx"), NumberAttribute(element, "cy"));
            Ellipse* circle = AddShape(group, new Ellipse(&document, centre, V(ToFloat(r), ToFloat(r))));
            ApplyShapeAttributes(element, circle, document);
        }
        return true;
    }
    if (name == "ellipse")
    {
        const V radii(NumberAttribute(element, "rx"), NumberAttribute(element, "ry"));
        if (radii.x > 0 && radii.y > 0)
        {
            const V centre(NumberAttribute(element, "cx"), NumberAttribute(element, "cy"));
            Ellipse* ellipse = AddShape(group, new Ellipse(&document, centre, radii));
            ApplyShapeAttributes(element, ellipse, document);
        }
        return true;
    }
    if (name == "line")
    {
        Line* line = AddShape(group, new Line(&document, V(NumberAttribute(element, "x1"), NumberAttribute(element, "y1")),
                                              V(NumberAttribute(element, "x2"), NumberAttribute(element, "y2"))));
        ApplyShapeAttributes(element, line, document);
        return true;
    }
    if (name == "polyline" || name == "polygon")
    {
        Polyline* shape = name == "polyline" ? new Polyline(&document) : new Polygon(&document);
        AddShape(group, shape);
        ApplyShapeAttributes(element, shape, document);
        if (char const* points = element.Attribute("points"))
        {
            SvgAttributes::ParseSvgPointsAttribute(points, shape->GetPoints());
        }
        // Must follow the points: Polyline stores its box, and without this call it would keep the
        // one it was built with.
        shape->UpdateBounds();
        return true;
    }
    return false;
}

void ParseSvgChildren(TiXmlElement const& element, GeometryGroup& group, Document& document, unsigned depth);

bool ParseSvgContainerElement(TiXmlElement const& element, GeometryGroup& group, Document& document, unsigned depth)
{
    const std::string name = element.ValueStr();
    if (name == "g")
    {
        GeometryGroup* inner = AddShape(group, new GeometryGroup(&document));
        ApplyContainerAttributes(element, inner, document);
        ParseSvgChildren(element, *inner, document, depth + 1);
        return true;
    }
    if (name == "use")
    {
        char const* reference = element.Attribute("xlink:href");
        if (reference == nullptr || reference[0] != '#')
        {
            return true;
        }
        // The target sits in a group of its own, so this element's style and offset stay on the
        // group; the target may be shown from several places and must not carry them.
        GeometryGroup* inner = AddShape(group, new GeometryGroup(&document));
        // The id may belong to an element further down the file; a reference copied from the
        // registry reads through its entry and sees the element once it is registered.
        inner->AddRenderable(document.GetNamedRenderable(AsciiString(reference + 1)));
        ApplyContainerAttributes(element, inner, document);
        ElementState& state = inner->GetDrawState();
        // Read after ApplyContainerAttributes, which stores the element's own transform. The flag
        // is raised below even without a transform attribute, because the matrix now holds the x
        // and y offset.
        const Matrix2x3 base = state.transformSet ? state.transform : Matrix2x3();
        state.transform = base * Matrix2x3::Translation(NumberAttribute(element, "x"), NumberAttribute(element, "y"));
        state.transformSet = true;
        return true;
    }
    if (name == "defs")
    {
        // Made for the document (which owns it and registers its contents) but shown nowhere:
        // only `use` and gradient references reach what it holds.
        GeometryGroup* definitions = new GeometryGroup(&document);
        ApplyContainerAttributes(element, definitions, document);
        ParseSvgChildren(element, *definitions, document, depth + 1);
        // The contents have registered their ids by now; emptying the group keeps a `use` that
        // names the defs element itself from drawing them.
        definitions->ClearChildren();
        return true;
    }
    return name == "symbol" || name == "svg";
}

// The gradient number rule: strtod after white space, '%' divides by 100; false for no number.
bool GradientNumber(TiXmlElement const& element, char const* name, float& value)
{
    char const* text = element.Attribute(name);
    return text != nullptr && SvgAttributes::ParseSvgNumber(text, value);
}

bool ParseSvgGradientElement(TiXmlElement const& element, Document& document)
{
    const std::string name = element.ValueStr();
    const bool linear = name == "linearGradient";
    if (!linear && name != "radialGradient")
    {
        return false;
    }
    std::unique_ptr<ComplexPaintMethod> method(new ComplexPaintMethod);
    method->kind = linear ? ComplexPaintMethod::PAINTMETHOD_LINEAR : ComplexPaintMethod::PAINTMETHOD_RADIAL;
    // When there is an id, this already gives the pointer to the document. The geometry below is
    // then written into that same registered object.
    ParseSvgCommonGradientInfo(element, method.get(), document);
    float* geometry = method->geometry;
    if (linear)
    {
        char const* const names[4] = {"x1", "y1", "x2", "y2"};
        for (int i = 0; i < 4; ++i)
        {
            geometry[i] = kLinearDefaults[i];
            GradientNumber(element, names[i], geometry[i]);
        }
    }
    else
    {
        char const* const names[3] = {"cx", "cy", "r"};
        for (int i = 0; i < 3; ++i)
        {
            geometry[i] = kRadialCentreDefault;
            GradientNumber(element, names[i], geometry[i]);
        }
        // The focus starts at the centre just read, so these copies must come after the loop and
        // before fx and fy: with cx 0.3 and no fx, the focus lies at x 0.3.
        geometry[ComplexPaintMethod::GEOMETRY_FX] = geometry[ComplexPaintMethod::GEOMETRY_CX];
        geometry[ComplexPaintMethod::GEOMETRY_FY] = geometry[ComplexPaintMethod::GEOMETRY_CY];
        GradientNumber(element, "fx", geometry[ComplexPaintMethod::GEOMETRY_FX]);
        GradientNumber(element, "fy", geometry[ComplexPaintMethod::GEOMETRY_FY]);
    }
    // A gradient with an id now belongs to the document; one without can never be named, so
    // it goes.
    if (element.Attribute("id") != nullptr)
    {
        method.release();
    }
    return true;
}

void ParseSvgChildren(TiXmlElement const& element, GeometryGroup& group, Document& document, unsigned depth)
{
    // The root's own children are read at depth 0. A list at depth 256 is still read; a g or defs
    // whose list would be at 257 is made but stays empty.
    if (depth > kMaxContainerDepth)
    {
        return;
    }
    for (TiXmlElement const* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        // The readers return true for names they know, which ends the search. An element unknown
        // to all three is skipped with its children, since nothing descends into it.
        if (!ParseSvgShapeElement(*child, group, document) &&
            !ParseSvgContainerElement(*child, group, document, depth))
        {
            ParseSvgGradientElement(*child, document);
        }
    }
}

void ParseSvgStopAttribute(char const* name, char const* value, ComplexPaintMethod::Stop& stop)
{
    if (strcasecmp(name, "stop-color") == 0)
    {
        SvgAttributes::ParseSvgColour(value, stop.colour);
    }
    else if (strcasecmp(name, "stop-opacity") == 0)
    {
        float opacity = 0;
        SvgAttributes::ParseSvgNumber(value, opacity);
        // Opacity 0.5 gives 127.5, cut to 127 (0x7F); 1.5 is clamped to 255. NaN passes through
        // clamp and becomes 0 below, because converting it to an integer is undefined. Only the
        // top byte of the colour is replaced, so red, green and blue stay.
        const double alpha = std::clamp(double(opacity) * kMaxAlpha, 0.0, kMaxAlpha);
        const u32 a = std::isnan(alpha) ? 0 : static_cast<u32>(alpha);
        stop.colour = Colour((stop.colour.GetARGB() & 0x00FFFFFFu) | (a << 24));
    }
    else if (strcasecmp(name, "offset") == 0)
    {
        SvgAttributes::ParseSvgNumber(value, stop.offset);
    }
}

// Gives the keyword's place in the list counted from 1, or 0 for a null or unknown value:
// "reflect" among pad, reflect and repeat gives 2. The callers store this number as it is, so
// reordering their lists changes what is stored.
int KeywordIndex(char const* value, std::initializer_list<char const*> keywords)
{
    int index = 1;
    for (char const* keyword : keywords)
    {
        if (value != nullptr && strcasecmp(value, keyword) == 0)
        {
            return index;
        }
        ++index;
    }
    return 0;
}

// Walks the groups the document shows and resolves the paint references of every element in
// them whose fill or stroke is set. Each group is walked once, so a `use` that names one of its
// own ancestors does not keep the walk going.
void ResolveSvgPaintReferences(Document& document)
{
    // An explicit stack rather than recursion, as chains of `use` can make the shown tree deeper
    // than the reader's own nesting limit.
    std::vector<GeometryGroup*> work{&document};
    std::set<GeometryGroup*> seen{&document};
    while (!work.empty())
    {
        GeometryGroup* group = work.back();
        work.pop_back();
        for (Utility::PropagatableReference<IRenderable> const& child : group->GetChildren())
        {
            IRenderable* element = child.Resolve();
            if (element == nullptr)
            {
                continue;
            }
            ElementState& state = element->GetDrawState();
            // A shape shown by several `use` elements is met once in each group holding it, so
            // ResolveReferences may run more than once on the same paint.
            if (state.strokeSet)
            {
                state.stroke.ResolveReferences(document);
            }
            if (state.fillSet)
            {
                state.fill.ResolveReferences(document);
            }
            if (element->IsOfType(RENDERABLETYPE_GEOMETRYGROUP))
            {
                GeometryGroup* inner = static_cast<GeometryGroup*>(element);
                if (seen.insert(inner).second)
                {
                    work.push_back(inner);
                }
            }
        }
    }
}
} // namespace SVGParserLocal
} // namespace

using namespace SVGParserLocal;

VectorImageDOM::Document* ParseSVG(TiXmlElement const& root)
{
    if (root.ValueStr() != "svg")
    {
        return nullptr;
    }
    Document* document = new Document;
    ElementState& state = document->GetDrawState();
    // These defaults go in before the root's attributes are read, so a stroke or stroke width
    // given on the root can replace them.
    state.strokeWidth = kDocumentStrokeWidth;
    state.strokeWidthSet = true;
    state.stroke.mode = ColouringMode::COLOURINGMODE_NONE;
    state.strokeSet = true;

    ParseSvgChildren(root, *document, *document, 0);
    ParseSvgPresentationAttributes(root, state);
    ParseSvgStyleAttribute(root, state);

    VantleRectangleT<float> viewBox;
    if (ParseViewBoxAttribute(root.Attribute("viewBox"), viewBox))
    {
        // ParseViewBoxAttribute leaves the width and height in right and bottom, so the edges are
        // added up here: "10 20 100 50" becomes left 10, top 20, right 110, bottom 70.
        document->SetViewRectangle(VantleRectangleT<float>(viewBox.left, viewBox.top, ToFloat(double(viewBox.left) + viewBox.right),
                                                           ToFloat(double(viewBox.top) + viewBox.bottom)));
    }
    // Has to wait until the tree is complete: a fill may name a gradient, and a `use` an element,
    // that stands further down the file.
    ResolveSvgPaintReferences(*document);
    return document;
}

// Reads min x, min y, width and height and stores them unchanged, so right and bottom hold sizes
// rather than edges. On false the rectangle is untouched; text after the fourth number is ignored.
bool ParseViewBoxAttribute(char const* text, VantleRectangleT<float>& viewBox)
{
    if (text == nullptr)
    {
        return false;
    }
    float numbers[4];
    char const* p = text;
    for (int i = 0; i < 4; ++i)
    {
        // White space and one comma may stand between numbers; strtod itself skips white space
        // after the comma. A second comma leaves strtod without a number, so "0,,10 10" is
        // refused.
        if (i > 0)
        {
            while (IsXmlSpace(*p))
            {
                ++p;
            }
            if (*p == ',')
            {
                ++p;
            }
        }
        char* end = nullptr;
        const double value = std::strtod(p, &end);
        if (end == p)
        {
            return false;
        }
        numbers[i] = ToFloat(value);
        p = end;
    }
    viewBox = VantleRectangleT<float>(numbers[0], numbers[1], numbers[2], numbers[3]);
    return true;
}

void ParseSvgCommonGradientInfo(TiXmlElement const& element, VectorImageDOM::ComplexPaintMethod* method,
                                VectorImageDOM::Document& document)
{
    for (TiXmlElement const* child = element.FirstChildElement("stop"); child != nullptr;
         child = child->NextSiblingElement("stop"))
    {
        ComplexPaintMethod::Stop stop;
        stop.offset = kMissingStopOffset;
        stop.colour = Colour::White;
        for (TiXmlAttribute const* attribute = child->FirstAttribute(); attribute != nullptr; attribute = attribute->Next())
        {
            if (std::strcmp(attribute->Name(), "style") == 0)
            {
                SvgAttributes::ForEachStyleDeclaration(attribute->Value(), [&stop](char const* name, char const* value) {
                    ParseSvgStopAttribute(name, value, stop);
                });
            }
            else
            {
                ParseSvgStopAttribute(attribute->Name(), attribute->Value(), stop);
            }
        }
        method->stops.push_back(stop);
    }
    // ParseSvgGradientElement releases its pointer under this same test, an id that is present
    // even if empty. The two must agree, or the gradient would have two owners or none.
    if (char const* id = element.Attribute("id"))
    {
        document.SetPaintMethod(AsciiString(id), method);
    }
    method->units = KeywordIndex(element.Attribute("gradientUnits"), {"objectBoundingBox", "userSpaceOnUse"});
    method->spreadMethod = KeywordIndex(element.Attribute("spreadMethod"), {"pad", "reflect", "repeat"});
    method->gradientTransform = Matrix2x3();
    if (char const* transform = element.Attribute("gradientTransform"))
    {
        SvgAttributes::ParseSvgTransformAttribute(transform, method->gradientTransform);
    }
    if (char const* reference = element.Attribute("xlink:href"))
    {
        while (IsXmlSpace(*reference))
        {
            ++reference;
        }
        // The first character after the white space is dropped, so "#sky" yields "sky"; the test
        // keeps the pointer from stepping past the end of a blank value.
        if (*reference != '\0')
        {
            ++reference;
        }
        method->referenceId = AsciiString(reference);
    }
}

} // namespace Vantle
