#pragma once

#include "core/streams/XmlTextParser.h"
#include "text/vectorimage/Document.h"
#include "text/vectorimage/IRenderer.h"
#include "text/vectorimage/SVGParser.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace VectorImageTest
{

/// Parses SVG text into a document; null when the text does not parse or its root is not svg.
inline std::unique_ptr<Vantle::VectorImageDOM::Document> ParseSvgText(std::string const& text)
{
    TiXmlDocument xml;
    if (!Vantle::XmlTextParser::Parse(xml, text.c_str(), text.size()) || xml.FirstChildElement() == nullptr)
    {
        return nullptr;
    }
    return std::unique_ptr<Vantle::VectorImageDOM::Document>(Vantle::ParseSVG(*xml.FirstChildElement()));
}

/// Writes every call it receives as one line of text, numbers with up to 4 decimals.
class RecordingRenderer : public Vantle::VectorImageDOM::IRenderer
{
public:
    typedef Vantle::VectorImageDOM::DrawStateContainer<Vantle::VectorImageDOM::Utility::ValueOnly> State;
    typedef _Vector2<float> V;

    void MoveTo(V p) override { Add("M " + P(p)); }
    void LineTo(V p) override { Add("L " + P(p)); }
    void BezierCurveTo(V c, V e) override { Add("Q " + P(c) + " " + P(e)); }
    void BezierCurveTo(V c1, V c2, V e) override { Add("C " + P(c1) + " " + P(c2) + " " + P(e)); }
    void EllipseTo(V r, float angle, bool large, bool sweep, V e) override
    {
        Add("A " + P(r) + " " + N(angle) + " " + (large ? "1" : "0") + " " + (sweep ? "1" : "0") + " " + P(e));
    }
    void ClosePath() override { Add("Z"); }
    void EndPath() override { Add("E"); }
    void BeginShape(State const& state, Vantle::VantleRectangleT<float> const& bounds) override
    {
        states.push_back(state);
        Add("Begin " + N(bounds.left) + " " + N(bounds.top) + " " + N(bounds.right) + " " + N(bounds.bottom));
    }
    void DrawPath() override { Add("Draw"); }
    void DrawEllipse(State const& state, V centre, float rx, float ry) override
    {
        states.push_back(state);
        Add("Ellipse " + P(centre) + " " + N(rx) + " " + N(ry));
    }

    static std::string N(float value)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.4g", double(value));
        return text;
    }
    static std::string P(V p) { return N(p.x) + "," + N(p.y); }

    std::vector<std::string> calls;
    /// The state given with each BeginShape and DrawEllipse, in order.
    std::vector<State> states;

private:
    void Add(std::string const& call) { calls.push_back(call); }
};

} // namespace VectorImageTest
