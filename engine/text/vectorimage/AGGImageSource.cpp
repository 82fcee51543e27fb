/*
 * Turns a vector-image document into a block of 32-bit BGRA pixels with AGG. Rasterize sizes and
 * clears the block, points AGG's buffer at it and hands the document a renderer, which the
 * document calls back with paths and ellipses. A shape is kept in document units, then transformed
 * to pixels, clamped, turned into coverage by the rasteriser and painted with a solid colour or a
 * gradient. One rasteriser and one scanline serve all the shapes of a run, so the rasteriser is
 * reset before a fill or stroke is added. The caller owns the returned block until it passes it to
 * DoneWithImage.
 */
#include "text/vectorimage/AGGImageSource.h"

#include "renderer/texturedata/TextureLimits.h"
#include "text/vectorimage/ComplexPaintMethod.h"
#include "text/vectorimage/Document.h"
#include "text/vectorimage/IRenderer.h"

#include <agg_basics.h>
#include <agg_color_rgba.h>
#include <agg_conv_curve.h>
#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>
#include <agg_ellipse.h>
#include <agg_gamma_functions.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_p.h>
#include <agg_span_allocator.h>
#include <agg_span_gradient.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Vantle
{
namespace
{
namespace AGGImageSourceLocal
{
using namespace VectorImageDOM;

typedef agg::pixfmt_bgra32 PixelFormat;
typedef agg::renderer_base<PixelFormat> BaseRenderer;
typedef agg::rasterizer_scanline_aa<> Rasteriser;
typedef agg::scanline_p8 Scanline;

// Has to agree with PixelFormat, since both the block's size and the row stride given to AGG are
// worked out from it.
const unsigned kBytesPerPixel = 4;
// Only the low 16 bits of a view's width and height are used.
const u32 kViewSizeMask = 0xFFFF;
// A stroke of width 0 or less is drawn as a hairline of this many pixels.
const double kHairlineWidth = 0.6;
const double kStrokeMiterLimit = 2.0;

// Document coordinates, radii and stroke widths are held to this range (and NaN becomes 0)
// before AGG sees them: curves and ellipses are flattened in document units, so an enormous
// shape would otherwise make millions of segments (or, for an infinite one, never stop).
const double kMaxDocumentCoordinate = 1.0e6;
// Pixel coordinates are held to this range: the rasteriser works in 24.8 fixed point.
const double kMaxPixelCoordinate = 1 << 20;

// Gradient space: the ramp's length is 256 units of the final scale, and the span generator's
// interpolator works in 1/256 of those, so gradient coordinates must stay well inside the int
// range at every pixel of the image.
const unsigned kRampSize = 256;
const double kGradientScale = 256.0;
// With the interpolator's factor of 256 this limit becomes 1,024,000,000, about half of what a
// 32-bit int can hold.
const double kMaxGradientCoordinate = 4.0e6;
// Positions in the ramp are fixed point with 3 fraction bits.
const int kRampPositionScale = 8;
// Offset 1 lands on the last entry: 255 * 8 = 2040. Offset 0.5 gives 1020, which lies between
// entry 127 (1016) and entry 128 (1024).
const float kRampOffsetScale = 255.0f * 8.0f;
// The focal gradient's radius and focus are in AGG's sub-units of a gradient unit.
const double kFocalRadius = 16.0;
const double kMaxFocalOffset = 1.0e6;

double SafeCoordinate(double value, double limit)
{
    // NaN has to be caught first, because its comparisons are all false and std::clamp would hand
    // it straight back. Infinities need no such test and end up at the limit.
    if (std::isnan(value))
    {
        return 0;
    }
    return std::clamp(value, -limit, limit);
}

double DocumentValue(float value)
{
    return SafeCoordinate(value, kMaxDocumentCoordinate);
}

agg::trans_affine ToAgg(Matrix2x3 const& m)
{
    // The six values go over in order, so a point maps as X = a*x + c*y + e and Y = b*x + d*y + f.
    return agg::trans_affine(m.a, m.b, m.c, m.d, m.e, m.f);
}

bool IsFinite(agg::trans_affine const& m)
{
    return std::isfinite(m.sx) && std::isfinite(m.shy) && std::isfinite(m.shx) && std::isfinite(m.sy) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Inverts in place; false when the matrix is singular or not finite.
bool Invert(agg::trans_affine& m)
{
    const double determinant = m.determinant();
    if (!IsFinite(m) || determinant == 0 || !std::isfinite(determinant))
    {
        return false;
    }
    m.invert();
    // A tiny but non-zero determinant can push the reciprocal to infinity, so the result is tested
    // as well. By then m has been overwritten, which is why callers drop it when this returns
    // false.
    return IsFinite(m);
}

// Holds every vertex of a source to the pixel range the rasteriser can take.
template <class Source>
class PixelRangeClamp
{
public:
    explicit PixelRangeClamp(Source& source) : m_source(source) {}
    void rewind(unsigned pathId) { m_source.rewind(pathId); }
    unsigned vertex(double* x, double* y)
    {
        // Commands that carry no vertex leave the coordinates as they were.
        *x = 0;
        *y = 0;
        const unsigned command = m_source.vertex(x, y);
        // Stop and end-of-polygon commands pass through unchanged. The limit of 1,048,576 pixels
        // becomes 268,435,456 in 24.8 fixed point, which still fits an int.
        if (agg::is_vertex(command))
        {
            *x = SafeCoordinate(*x, kMaxPixelCoordinate);
            *y = SafeCoordinate(*y, kMaxPixelCoordinate);
        }
        return command;
    }

private:
    // Not owned: the wrapped source has to outlive this adaptor.
    Source& m_source;
};

// Keeps a gradient function's index inside 0..d, so that the span generator's index arithmetic
// cannot overflow however far from the gradient a pixel lies (the generator clamps to the ramp
// anyway, so the colours are the same).
template <class Function>
class ClampedGradient
{
public:
    explicit ClampedGradient(Function const& function) : m_function(function) {}
    // For a linear gradient, a pixel before the start gives a negative index and takes 0, and one
    // beyond the end takes d. The clamp goes outside the reflect and repeat adaptors, so it sees
    // their folded result.
    int calculate(int x, int y, int d) const { return std::clamp(m_function.calculate(x, y, d), 0, d); }

private:
    // Held by reference, so the function must live until the spans are painted. PaintWithSpread
    // keeps it alive for the whole call.
    Function const& m_function;
};

// The 256-entry colour table of one gradient paint.
class ColourRamp
{
public:
    typedef agg::rgba8 color_type;

    // Needs at least one stop, as Build reads the first and last. Paint lets a gradient through
    // only with two or more.
    explicit ColourRamp(std::vector<ComplexPaintMethod::Stop> const& stops) { Build(stops); }

    // The span generator reads its colours through size() and the index operator, so both must
    // keep these forms.
    static unsigned size() { return kRampSize; }
    color_type const& operator[](unsigned i) const { return m_entries[i]; }

private:
    static int Position(float offset) { return static_cast<int>(offset * kRampOffsetScale); }

    static color_type ToAgg(Colour c) { return color_type(c.GetRed(), c.GetGreen(), c.GetBlue(), c.GetAlpha()); }

    static agg::int8u Mix(agg::int8u from, agg::int8u to, float f)
    {
        // The result is cut down, not rounded: from 0 to 200 at f = 0.502 gives 100. It stays
        // within a byte as long as f is within 0..1, which Build sees to.
        return static_cast<agg::int8u>((1 - f) * from + f * to);
    }

    void Build(std::vector<ComplexPaintMethod::Stop> const& inputStops)
    {
        // Offsets are held to 0..1 and made non-decreasing (a missing offset counts as 0), as
        // SVG does, so the fill below stays inside the table.
        std::vector<int> positions;
        // The largest offset so far. Offsets 0.5, 0.2, 1 become 0.5, 0.5, 1 and so positions 1020,
        // 1020, 2040.
        float floor = 0;
        for (ComplexPaintMethod::Stop const& stop : inputStops)
        {
            float offset = std::isnan(stop.offset) ? 0.0f : std::clamp(stop.offset, 0.0f, 1.0f);
            offset = std::max(offset, floor);
            floor = offset;
            positions.push_back(Position(offset));
        }
        unsigned i = 0;
        const color_type first = ToAgg(inputStops.front().colour);
        // Entries up to the first stop take its colour. With the first stop at 0.5 (1020) this
        // fills entries 0 to 127, as entry 128 sits at 1024. A first stop at 1 fills the whole
        // table and the loop below does not run.
        do
        {
            m_entries[i++] = first;
        } while (i < kRampSize && kRampPositionScale * int(i) <= positions.front());

        size_t current = 0;
        for (; i < kRampSize; ++i)
        {
            const int p = kRampPositionScale * int(i);
            // current moves on by at most one stop per entry. Where several stops fall within one
            // entry it lags behind for a few entries, and the clamp on f then gives the colour of
            // the stop it has reached.
            if (p > positions[current])
            {
                if (current + 1 >= inputStops.size())
                {
                    const color_type last = ToAgg(inputStops.back().colour);
                    // Past the last stop its colour runs to the end of the table. The outer loop's
                    // i is carried on, so no entry is left unset.
                    for (; i < kRampSize; ++i)
                    {
                        m_entries[i] = last;
                    }
                    return;
                }
                ++current;
            }
            // Entry i blends the stops on either side of it. With stops at 0 and 0.5, entry 64 has
            // p = 512 and span = 1020, so f is about 0.502.
            const size_t previous = current - (current > 0 ? 1 : 0);
            const int span = positions[current] - positions[previous];
            // Stops closer than one entry apart (or equal) would take f out of 0..1.
            const float f = span > 0 ? std::clamp(float(p - positions[previous]) / float(span), 0.0f, 1.0f) : 1.0f;
            const color_type from = ToAgg(inputStops[previous].colour);
            const color_type to = ToAgg(inputStops[current].colour);
            m_entries[i] = color_type(Mix(from.r, to.r, f), Mix(from.g, to.g, f), Mix(from.b, to.b, f), Mix(from.a, to.a, f));
        }
    }

    color_type m_entries[kRampSize];
};

// The image block a rasterisation returns; it owns its pixels.
class AGGImageSourceData : public TextureSource::Data
{
public:
    AGGImageSourceData(unsigned width, unsigned height)
    {
        // The preset goes in first because the next two lines replace its compression and number
        // format. Assigned after them, it would put its own back.
        info.pixelFormat = TextureInfo::PixelFormat::PF_DXT3;
        info.pixelFormat.compression = TextureInfo::Compression(TextureInfo::Compression::CMP_RAW, 0);
        info.pixelFormat.numberFormat = TextureInfo::NumberFormat();
        // Nothing is lost in the narrowing, since Rasterize has already cut both sizes to 16 bits.
        info.width = static_cast<u16>(width);
        info.height = static_cast<u16>(height);
        info.originalWidth = width;
        info.originalHeight = height;
        info.layers = 1;
        info.mipmaps = 1;
        // Zeroed pixels are fully transparent, which is how any pixel no shape touches is
        // returned. The cast comes first so that the product is formed in size_t: 65535 * 65535 *
        // 4 does not fit 32 bits.
        m_pixels.assign(size_t(width) * height * kBytesPerPixel, 0);
    }

    u8 const* GetLayer(unsigned layer, unsigned mip, unsigned& size) const override
    {
        // There is one layer with one mip. An image of zero size also answers null with size 0, so
        // callers must allow for that.
        if (layer != 0 || mip != 0 || m_pixels.empty())
        {
            size = 0;
            return nullptr;
        }
        size = static_cast<unsigned>(m_pixels.size());
        return m_pixels.data();
    }

    // AGG draws straight into this memory, so the vector must not be resized once a rendering
    // buffer points at it.
    u8* GetPixels() { return m_pixels.data(); }

private:
    std::vector<u8> m_pixels;
};

// Draws the shapes a document tells it into one image; lives for one rasterisation.
class AGGImageSourceRenderer : public IRenderer
{
public:
    AGGImageSourceRenderer(BaseRenderer& base, Rasteriser& rasteriser, Scanline& scanline)
        : m_base(base), m_rasteriser(rasteriser), m_scanline(scanline)
    {
    }

    // Path calls just record points in document units. Nothing reaches the image until DrawPath.
    void MoveTo(_Vector2<float> p) override { m_path.move_to(DocumentValue(p.x), DocumentValue(p.y)); }
    void LineTo(_Vector2<float> p) override { m_path.line_to(DocumentValue(p.x), DocumentValue(p.y)); }
    void BezierCurveTo(_Vector2<float> c, _Vector2<float> e) override
    {
        // The control points are stored as they are; the curve converter in DrawPath breaks them
        // into lines.
        m_path.curve3(DocumentValue(c.x), DocumentValue(c.y), DocumentValue(e.x), DocumentValue(e.y));
    }
    void BezierCurveTo(_Vector2<float> c1, _Vector2<float> c2, _Vector2<float> e) override
    {
        m_path.curve4(DocumentValue(c1.x), DocumentValue(c1.y), DocumentValue(c2.x), DocumentValue(c2.y),
                      DocumentValue(e.x), DocumentValue(e.y));
    }
    void EllipseTo(_Vector2<float> radii, float angle, bool largeArc, bool sweep, _Vector2<float> e) override
    {
        // AGG reads this angle as radians, and it is passed on unconverted. A NaN or infinite
        // angle counts as no rotation.
        const double a = std::isfinite(angle) ? angle : 0.0;
        m_path.arc_to(DocumentValue(radii.x), DocumentValue(radii.y), a, largeArc, sweep, DocumentValue(e.x),
                      DocumentValue(e.y));
    }
    void ClosePath() override
    {
        // Closes only when the last command is a vertex, so a second close in a row adds nothing,
        // and neither does a close on an empty path.
        if (m_path.total_vertices() >= 2 && agg::is_vertex(m_path.vertices().last_command()))
        {
            m_path.close_polygon();
        }
    }
    // Nothing to finish here: subpaths gather in m_path so that DrawPath can fill them together
    // under one fill rule, which is what lets an inner one cut a hole.
    void EndPath() override {}

    void BeginShape(DrawStateContainer<Utility::ValueOnly> const& state, VantleRectangleT<float> const& bounds) override
    {
        // State and bounds are kept for the DrawPath that follows, and the old path is dropped so
        // its points do not join this shape.
        m_state = state;
        m_bounds = bounds;
        m_path.remove_all();
    }

    void DrawPath() override
    {
        if (m_path.total_vertices() < 2)
        {
            return;
        }
        agg::conv_curve<agg::path_storage> curves(m_path);
        FillAndStroke(curves);
    }

    void DrawEllipse(DrawStateContainer<Utility::ValueOnly> const& state, _Vector2<float> centre, float rx,
                     float ry) override
    {
        // An ellipse is drawn in one call. It sets its own state and bounds and leaves m_path
        // alone, so it needs no BeginShape.
        m_state = state;
        m_bounds = VantleRectangleT<float>(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry);
        agg::ellipse ellipse(DocumentValue(centre.x), DocumentValue(centre.y), DocumentValue(rx), DocumentValue(ry));
        FillAndStroke(ellipse);
    }

private:
    template <class Source>
    void FillAndStroke(Source& source)
    {
        agg::trans_affine transform = ToAgg(m_state.transform);
        const agg::filling_rule_e rule = m_state.fillRule == FILLRULE_EVENODD ? agg::fill_even_odd : agg::fill_non_zero;
        // The fill goes first so that the stroke lies on top of it.
        if (m_state.fill.mode != ColouringMode::COLOURINGMODE_NONE)
        {
            // Without the reset, the coverage of the shape drawn before would be painted again in
            // this one's colour.
            m_rasteriser.reset();
            m_rasteriser.filling_rule(rule);
            agg::conv_transform<Source> transformed(source, transform);
            // The clamp wraps the transformed source because its limit is in pixels, not document
            // units.
            PixelRangeClamp<agg::conv_transform<Source>> clamped(transformed);
            // add_path reads the source to its end here, so the adaptors on the stack are not
            // needed when Paint runs.
            m_rasteriser.add_path(clamped);
            Paint(m_state.fill, m_state.fillOpacity, transform);
        }
        if (m_state.stroke.mode != ColouringMode::COLOURINGMODE_NONE)
        {
            m_rasteriser.reset();
            // The stroke outline is filled by the shape's own fill rule too.
            m_rasteriser.filling_rule(rule);
            // A NaN width becomes 0 and so is drawn as a hairline.
            const double width = SafeCoordinate(m_state.strokeWidth, kMaxDocumentCoordinate);
            if (width > 0)
            {
                // Stroked in document units, so the width scales with the transform.
                agg::conv_stroke<Source> stroke(source);
                SetUpStroke(stroke, width);
                agg::conv_transform<agg::conv_stroke<Source>> transformed(stroke, transform);
                PixelRangeClamp<agg::conv_transform<agg::conv_stroke<Source>>> clamped(transformed);
                m_rasteriser.add_path(clamped);
            }
            else
            {
                // Here the order is turned round: transform first, stroke second, so the width is
                // in pixels whatever the scale. Under a scale of 4, a width of 2 comes out 8
                // pixels wide, while a width of 0 stays at 0.6.
                agg::conv_transform<Source> transformed(source, transform);
                agg::conv_stroke<agg::conv_transform<Source>> stroke(transformed);
                SetUpStroke(stroke, kHairlineWidth);
                PixelRangeClamp<agg::conv_stroke<agg::conv_transform<Source>>> clamped(stroke);
                m_rasteriser.add_path(clamped);
            }
            Paint(m_state.stroke, 1.0f, transform);
        }
    }

    // A template because the two branches above stroke different source types.
    template <class Stroke>
    static void SetUpStroke(Stroke& stroke, double width)
    {
        stroke.width(width);
        stroke.line_cap(agg::round_cap);
        stroke.line_join(agg::round_join);
        stroke.inner_join(agg::inner_round);
        stroke.miter_limit(kStrokeMiterLimit);
    }

    void Paint(ColouringMode const& colouring, float opacity, agg::trans_affine const& transform)
    {
        // Expects the rasteriser to hold the shape already. A gradient without a paint method, or
        // with fewer than two stops, draws nothing.
        if (colouring.mode == ColouringMode::COLOURINGMODE_SOLID)
        {
            // NaN counts as fully transparent. The opacity scales the colour's own alpha: 200 at
            // opacity 0.5 gives 100.
            const float clamped = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
            const Colour c = colouring.colour;
            agg::renderer_scanline_aa_solid<BaseRenderer> solid(m_base);
            solid.color(agg::rgba8(c.GetRed(), c.GetGreen(), c.GetBlue(), static_cast<unsigned>(c.GetAlpha() * clamped)));
            agg::render_scanlines(m_rasteriser, m_scanline, solid);
        }
        else if (colouring.mode == ColouringMode::COLOURINGMODE_PAINTMETHOD && colouring.paintMethod != nullptr &&
                 colouring.paintMethod->stops.size() >= 2)
        {
            PaintGradient(*colouring.paintMethod, transform);
        }
    }

    // The map from pixel space to gradient space, or false when it is degenerate (a singular
    // transform, a zero-sized bounding box, a zero-length gradient) or would take the image's
    // pixels beyond the range the span generator can index.
    bool GradientMapping(ComplexPaintMethod const& method, agg::trans_affine const& transform,
                         agg::trans_affine& mapping) const
    {
        mapping = transform;
        if (!Invert(mapping))
        {
            return false;
        }
        agg::trans_affine gradientTransform = ToAgg(method.gradientTransform);
        if (!Invert(gradientTransform))
        {
            return false;
        }
        // In AGG, *= appends a step: the left matrix acts on a point first, so the products below
        // take their input from those above. Changing their order changes the mapping.
        mapping *= gradientTransform;
        if (method.units == ComplexPaintMethod::GRADIENTUNITS_OBJECTBOUNDINGBOX)
        {
            const double width = double(m_bounds.right) - m_bounds.left;
            const double height = double(m_bounds.bottom) - m_bounds.top;
            if (!(width != 0 && height != 0 && std::isfinite(width) && std::isfinite(height)))
            {
                return false;
            }
            // Takes the shape's box to the unit square. For a box from x = 100 to 300, a point at
            // 150 goes to 0.25.
            mapping *= agg::trans_affine_translation(-m_bounds.left, -m_bounds.top);
            mapping *= agg::trans_affine_scaling(1.0 / width, 1.0 / height);
        }
        float const* g = method.geometry;
        agg::trans_affine toGradient;
        if (method.kind == ComplexPaintMethod::PAINTMETHOD_LINEAR)
        {
            const double dx = double(g[ComplexPaintMethod::GEOMETRY_X2]) - g[ComplexPaintMethod::GEOMETRY_X1];
            const double dy = double(g[ComplexPaintMethod::GEOMETRY_Y2]) - g[ComplexPaintMethod::GEOMETRY_Y1];
            // This matrix sends (0, 0) to the start point and (1, 0) to the end point, with the
            // second axis at right angles and equally long. Inverted, it gives the position along
            // the gradient as x: from (10, 0) to (50, 0), a point at x = 20 gives 0.25. The
            // determinant is dx*dx + dy*dy, so coinciding end points fail the inversion.
            toGradient = agg::trans_affine(dx, dy, -dy, dx, g[ComplexPaintMethod::GEOMETRY_X1],
                                           g[ComplexPaintMethod::GEOMETRY_Y1]);
            if (!Invert(toGradient))
            {
                return false;
            }
        }
        else
        {
            const double r = g[ComplexPaintMethod::GEOMETRY_R];
            if (!(r != 0 && std::isfinite(r)))
            {
                return false;
            }
            const bool focal = HasFocus(method);
            const double originX = focal ? g[ComplexPaintMethod::GEOMETRY_FX] : g[ComplexPaintMethod::GEOMETRY_CX];
            const double originY = focal ? g[ComplexPaintMethod::GEOMETRY_FY] : g[ComplexPaintMethod::GEOMETRY_CY];
            toGradient = agg::trans_affine_translation(-originX, -originY);
            // A point at distance r from the origin ends at distance 1, and the scaling below
            // makes that 256, the ramp's far end.
            toGradient *= agg::trans_affine_scaling(1.0 / r);
        }
        mapping *= toGradient;
        mapping *= agg::trans_affine_scaling(kGradientScale);
        if (!IsFinite(mapping))
        {
            return false;
        }
        const double width = m_base.width();
        const double height = m_base.height();
        // The mapping is affine, so its extremes over the image fall at the corners. If these four
        // are in range, so are the pixels between them.
        const double corners[4][2] = {{0, 0}, {width, 0}, {0, height}, {width, height}};
        for (auto const& corner : corners)
        {
            double x = corner[0];
            double y = corner[1];
            mapping.transform(&x, &y);
            // Written as a negated "within range" so that a NaN coordinate is refused too.
            if (!(std::fabs(x) <= kMaxGradientCoordinate && std::fabs(y) <= kMaxGradientCoordinate))
            {
                return false;
            }
        }
        return true;
    }

    // An exact comparison. GradientMapping picks its origin by it and PaintGradient its function,
    // so both must ask the same question.
    static bool HasFocus(ComplexPaintMethod const& method)
    {
        float const* g = method.geometry;
        return g[ComplexPaintMethod::GEOMETRY_FX] != g[ComplexPaintMethod::GEOMETRY_CX] ||
               g[ComplexPaintMethod::GEOMETRY_FY] != g[ComplexPaintMethod::GEOMETRY_CY];
    }

    void PaintGradient(ComplexPaintMethod const& method, agg::trans_affine const& transform)
    {
        agg::trans_affine mapping;
        if (!GradientMapping(method, transform, mapping))
        {
            return;
        }
        // Built after the mapping has succeeded, so a gradient that cannot be drawn costs no
        // table.
        const ColourRamp ramp(method.stops);
        if (method.kind == ComplexPaintMethod::PAINTMETHOD_LINEAR)
        {
            PaintWithSpread(agg::gradient_x(), method.spreadMethod, mapping, ramp);
            return;
        }
        if (!HasFocus(method))
        {
            // The double-precision form of the radial function: the integer one squares its
            // coordinates in int and overflows a dozen radii from the centre.
            PaintWithSpread(agg::gradient_radial_d(), method.spreadMethod, mapping, ramp);
            return;
        }
        float const* g = method.geometry;
        const double r = g[ComplexPaintMethod::GEOMETRY_R];
        // GradientMapping has already refused a zero or non-finite radius, so the division is
        // sound here.
        const double fx = SafeCoordinate(
            std::round(kFocalRadius * (double(g[ComplexPaintMethod::GEOMETRY_FX]) - g[ComplexPaintMethod::GEOMETRY_CX]) / r),
            kMaxFocalOffset);
        const double fy = SafeCoordinate(
            std::round(kFocalRadius * (double(g[ComplexPaintMethod::GEOMETRY_FY]) - g[ComplexPaintMethod::GEOMETRY_CY]) / r),
            kMaxFocalOffset);
        PaintWithSpread(agg::gradient_radial_focus(kFocalRadius, fx, fy), method.spreadMethod, mapping, ramp);
    }

    template <class Function>
    void PaintWithSpread(Function const& function, int spread, agg::trans_affine const& mapping, ColourRamp const& ramp)
    {
        // The spread decides what happens outside the ramp's 256 units. At 320, pad gives the last
        // colour, reflect folds back to 192 and repeat wraps to 64.
        switch (spread)
        {
        case ComplexPaintMethod::SPREADMETHOD_PAD:
            PaintSpans(ClampedGradient<Function>(function), mapping, ramp);
            break;
        case ComplexPaintMethod::SPREADMETHOD_REFLECT:
        {
            const agg::gradient_reflect_adaptor<Function> reflect(function);
            PaintSpans(ClampedGradient<agg::gradient_reflect_adaptor<Function>>(reflect), mapping, ramp);
            break;
        }
        case ComplexPaintMethod::SPREADMETHOD_REPEAT:
        {
            const agg::gradient_repeat_adaptor<Function> repeat(function);
            PaintSpans(ClampedGradient<agg::gradient_repeat_adaptor<Function>>(repeat), mapping, ramp);
            break;
        }
        // A spread value outside these three paints nothing.
        default:
            break;
        }
    }

    template <class Function>
    void PaintSpans(Function const& function, agg::trans_affine const& mapping, ColourRamp const& ramp)
    {
        typedef agg::span_interpolator_linear<> Interpolator;
        typedef agg::span_gradient<agg::rgba8, Interpolator, Function const, ColourRamp const> Generator;
        // The mapping already runs from pixels to gradient space, the direction the interpolator
        // works in, so it is copied without inverting. The copy has to outlive the interpolator
        // and the generator.
        agg::trans_affine inverse = mapping;
        Interpolator interpolator(inverse);
        // 0 and kGradientScale are the gradient distances that meet the two ends of the ramp, so
        // they must match the scaling GradientMapping applied last.
        Generator generator(interpolator, function, ramp, 0, kGradientScale);
        agg::span_allocator<agg::rgba8> allocator;
        agg::render_scanlines_aa(m_rasteriser, m_scanline, m_base, allocator, generator);
    }

    // These three belong to Rasterize and must outlive the renderer.
    BaseRenderer& m_base;
    Rasteriser& m_rasteriser;
    Scanline& m_scanline;
    DrawStateContainer<Utility::ValueOnly> m_state;
    // In document units; read only for gradients measured against the shape's bounding box.
    VantleRectangleT<float> m_bounds;
    agg::path_storage m_path;
};

// Sends a document point to its pixel: X = (a·u + c·v + e + 0.5)·w, Y = (b·u + d·v + f + 0.5)·h
// with u, v the point's place in the document rectangle, centred on 0.
Matrix2x3 DeviceTransform(VantleRectangleT<float> const& rectangle, VectorImageSource::View const& view,
                          unsigned width, unsigned height)
{
    const float documentWidth = rectangle.right - rectangle.left;
    const float documentHeight = rectangle.bottom - rectangle.top;
    // These products act from right to left, unlike AGG's *=. With a document 200 wide from 0, an
    // image 100 wide and an identity view, x = 50 becomes 0.25, then -0.25 about the centre, then
    // 0.25 again and at last pixel 25. The rectangle must have a size other than zero, which
    // Rasterize checks beforehand.
    return Matrix2x3::Scaling(float(width), float(height)) * Matrix2x3::Translation(0.5f, 0.5f) * view.matrix *
           Matrix2x3::Translation(-0.5f, -0.5f) * Matrix2x3::Scaling(1.0f / documentWidth, 1.0f / documentHeight) *
           Matrix2x3::Translation(-rectangle.left, -rectangle.top);
}
} // namespace AGGImageSourceLocal
} // namespace

using namespace AGGImageSourceLocal;

AGGImageSource::~AGGImageSource()
{
    if (m_ownsDocument)
    {
        delete m_document;
    }
}

void AGGImageSource::Init(VectorImageDOM::Document* document, bool owns)
{
    // Handing in the document already held does not delete it; the call then just changes who owns
    // it.
    if (m_ownsDocument && m_document != document)
    {
        delete m_document;
    }
    m_document = document;
    m_ownsDocument = owns;
}

void AGGImageSource::SetViewOverride(VantleRectangleT<float> const* rectangle)
{
    // Null goes back to the document's own bounds. The rectangle is copied, so the caller's need
    // not outlive the call.
    m_hasViewOverride = rectangle != nullptr;
    if (rectangle != nullptr)
    {
        m_viewOverride = *rectangle;
    }
}

TextureSource::Data const* AGGImageSource::Rasterize(View const& view)
{
    unsigned width = view.width & kViewSizeMask;
    unsigned height = view.height & kViewSizeMask;
    // The byte count is formed in 64 bits because two 16-bit sizes times 4 can pass 32 bits. A
    // size that is refused becomes an empty image, not a null result.
    if (!TextureLimits::Allow(width, height, u64(width) * height * kBytesPerPixel))
    {
        width = 0;
        height = 0;
    }
    // Held by a unique_ptr so that the block is freed if drawing throws; release() passes it to
    // the caller.
    std::unique_ptr<AGGImageSourceData> data(new AGGImageSourceData(width, height));
    if (width == 0 || height == 0 || m_document == nullptr)
    {
        return data.release();
    }
    const VantleRectangleT<float> rectangle = m_hasViewOverride ? m_viewOverride : m_document->GetBounds();
    const float documentWidth = rectangle.right - rectangle.left;
    const float documentHeight = rectangle.bottom - rectangle.top;
    // DeviceTransform divides by both sizes. When either is zero or not finite, the caller gets
    // the cleared, fully transparent block.
    if (!(documentWidth != 0 && documentHeight != 0 && std::isfinite(documentWidth) && std::isfinite(documentHeight)))
    {
        return data.release();
    }

    // The stride is positive, so the first row in memory is row 0 of the image.
    agg::rendering_buffer buffer(data->GetPixels(), width, height, int(width * kBytesPerPixel));
    PixelFormat pixels(buffer);
    BaseRenderer base(pixels);
    Rasteriser rasteriser;
    // Clips shapes to the image, so parts outside it cost no coverage cells beyond its edges.
    rasteriser.clip_box(0, 0, width, height);
    rasteriser.gamma(agg::gamma_none());
    Scanline scanline;

    DrawStateContainer<Utility::ValueOnly> root;
    // The root state carries the document-to-pixel transform, including the view, into the
    // document's drawing.
    root.transform = DeviceTransform(rectangle, view, width, height);
    AGGImageSourceRenderer renderer(base, rasteriser, scanline);
    m_document->Render(root, renderer);
    return data.release();
}

void AGGImageSource::DoneWithImage(TextureSource::Data const* data)
{
    // Frees the block with its pixels, so pointers got from GetLayer end here too.
    delete data;
}

} // namespace Vantle
