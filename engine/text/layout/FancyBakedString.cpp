/*
 * Builds one line of text as a stack of separately baked copies of the same string, one per
 * effect, and draws them stacked as one. Init decides from the definition which copies exist, so
 * the later calls test each layer before using it. The main copy is the reference for the rest:
 * its bounds align them when drawn and shift the hulls used to clip them. Gradients, alpha and
 * clipping change layers already built, so they must follow Init and be applied again after
 * another Init. Both Draw overloads share one layering scheme and differ only in how the line is
 * placed.
 */
#include "text/layout/FancyBakedString.h"

#include "text/fonts/FontCacheObjectTTF.h"

namespace Vantle
{

namespace FancyBakedStringLocal
{
const float kBevelOppositeTurn = 3.14159f;
const float kMiddleSplit = 0.5f;
// The two metallic splits lie only 0.02 apart, so the second colour changes to the third in a
// narrow band at the middle, which reads as a hard edge between two soft gradients.
const float kMetallicUpperSplit = 0.51f;
const float kMetallicLowerSplit = 0.49f;
const float kByteMax = 255.0f;
const int kShadowStyleSoft = 0;
const int kShadowStyleHard = 1;
// Where each layer draws, relative to the given draw-layer index, back to front.
const int kDrawOffsets[FancyBakedString::LAYER_COUNT] = {0, 2, 1, 3, 4, 5, 6};

// Takes the matrix by value, so the caller's stays unchanged for the remaining layers. The offset
// is added straight to the translation row and is therefore not scaled or rotated by the matrix.
_Matrix44<float> Moved(_Matrix44<float> matrix, float x, float y, float z)
{
    matrix.At(3, 0) += x;
    matrix.At(3, 1) += y;
    matrix.At(3, 2) += z;
    return matrix;
}
} // namespace FancyBakedStringLocal

FancyBakedString::FancyBakedString(FontCacheObjectTTF* font, char const* text,
                                   FancyBakedStringDefinition const& definition, int firstCharIndex,
                                   BakedStringTTF::GlyphTransformDelegate const& transform)
{
    Init(font, text, definition, firstCharIndex, transform);
}

FancyBakedString::~FancyBakedString()
{
    Shutdown();
}

// Multiplies the two alphas as fractions of 255 and keeps the colour's RGB. The result is
// truncated: 128 with 128 gives 64.25, stored as 64. An alpha of 255 leaves the other's value in
// place, bar rounding, and 0 on either side gives 0.
Colour FancyBakedString::CombinedColour(Colour const& colour, u8 alpha)
{
    using namespace FancyBakedStringLocal;
    u32 const combined = u32(float(colour.GetAlpha()) / kByteMax * (float(alpha) / kByteMax) * kByteMax);
    return Colour((colour.GetARGB() & 0x00FFFFFFu) | (combined << 24));
}

void FancyBakedString::Init(FontCacheObjectTTF* font, char const* text, FancyBakedStringDefinition const& definition,
                            int firstCharIndex, BakedStringTTF::GlyphTransformDelegate const& transform)
{
    using namespace FancyBakedStringLocal;
    typedef FontCacheObjectTTF::EffectSettings Effect;
    // Drops layers from an earlier Init first; an effect absent from the new definition would
    // otherwise keep its old layer, since the branches below only ever add.
    Shutdown();
    m_styles = definition.m_styles;
    m_firstCharIndex = firstCharIndex;
    u8 const mainAlpha = definition.m_colour.GetAlpha();
    // Gives the layers the same text, size, spacing, first character index and transform, so their
    // glyphs line up; only colour, effect and styles vary. Just the main layer is passed the
    // styles, which leaves the effect layers in a single colour.
    auto const make = [&](Colour const& colour, Effect const& effect, BakedStringTTF::TextColourisation const* styles) {
        BakedStringTTF::BakedStringTTFDefinition layer;
        layer.m_pointSize = definition.m_pointSize;
        layer.m_colour = colour;
        layer.m_letterSpacing = definition.m_letterSpacing;
        layer.m_effect = effect;
        layer.m_styles = styles;
        return std::make_unique<BakedStringTTF>(font, text, layer, firstCharIndex, transform);
    };
    // A shadow needs both a positive size and one of the two known styles; any other style value
    // gives no shadow layer at all.
    if (definition.m_shadowSize > 0.0f &&
        (definition.m_shadowStyle == kShadowStyleSoft || definition.m_shadowStyle == kShadowStyleHard))
    {
        // The combined colour is kept as well as baked, because ApplyAlpha later scales from it.
        // The stroke and second stroke do the same.
        m_shadowColour = CombinedColour(definition.m_shadowColour, mainAlpha);
        Effect const effect = definition.m_shadowStyle == kShadowStyleSoft ? Effect::Blur(definition.m_shadowSize)
                                                                           : Effect::Stroke(definition.m_shadowSize);
        m_layers[LAYER_SHADOW] = make(m_shadowColour, effect, nullptr);
    }
    if (definition.m_strokeWidth > 0.0f)
    {
        m_strokeColour = CombinedColour(definition.m_strokeColour, mainAlpha);
        m_layers[LAYER_STROKE] = make(m_strokeColour, Effect::Stroke(definition.m_strokeWidth), nullptr);
    }
    if (definition.m_secondStrokeSize > 0.0f)
    {
        m_secondStrokeColour = CombinedColour(definition.m_secondStrokeColour, mainAlpha);
        m_secondStrokeOffset = definition.m_secondStrokeOffset;
        m_secondStrokeZ = 0.0f;
        m_layers[LAYER_SECONDSTROKE] =
            make(m_secondStrokeColour, Effect::Stroke(definition.m_secondStrokeSize), nullptr);
    }
    // Made unconditionally, even with no effects, because drawing and hull placement depend on it.
    m_layers[LAYER_MAIN] = make(definition.m_colour, Effect::None(), definition.m_styles);
    if (definition.m_innerGlowSize > 0.0f)
    {
        m_layers[LAYER_INNERGLOW] = make(CombinedColour(definition.m_innerGlowColour, mainAlpha),
                                         Effect::InnerGlow(definition.m_innerGlowSize), nullptr);
    }
    if (definition.m_bevelDepth > 0.0f)
    {
        m_layers[LAYER_BEVELLIT] =
            make(CombinedColour(definition.m_bevelLitColour, mainAlpha),
                 Effect::Bevel(definition.m_bevelDepth, definition.m_bevelStrength, definition.m_bevelDirection,
                               definition.m_bevelElevation),
                 nullptr);
        // Same bevel with pi added to the direction, so this layer takes the edges facing away
        // from the lit one and tints them with the opposite colour.
        m_layers[LAYER_BEVELOPPOSITE] =
            make(CombinedColour(definition.m_bevelOppositeColour, mainAlpha),
                 Effect::Bevel(definition.m_bevelDepth, definition.m_bevelStrength,
                               definition.m_bevelDirection + kBevelOppositeTurn, definition.m_bevelElevation),
                 nullptr);
    }
    // Zero means a straight line. The same radius goes to every layer present, otherwise the
    // outlines and shadow would part from the curved text.
    if (definition.m_circleRadius != 0.0f)
    {
        for (std::unique_ptr<BakedStringTTF>& layer : m_layers)
        {
            if (layer)
            {
                layer->ApplyFormatting_Circle(definition.m_circleRadius);
            }
        }
    }
}

// Releases only the layers; stored colours and offsets stay. Calling it twice is harmless, and
// after it Draw returns without drawing.
void FancyBakedString::Shutdown()
{
    for (std::unique_ptr<BakedStringTTF>& layer : m_layers)
    {
        layer.reset();
    }
}

void FancyBakedString::SetTransformDelegate(BakedStringTTF::GlyphTransformDelegate const& transform)
{
    for (std::unique_ptr<BakedStringTTF>& layer : m_layers)
    {
        if (layer)
        {
            layer->SetTransformDelegate(transform);
        }
    }
}

// Equal ends give a flat colour through the same path as a real gradient.
void FancyBakedString::ApplyGradient(Colour const& colour)
{
    ApplyGradient(colour, colour);
}

void FancyBakedString::ApplyGradient(Colour const& top, Colour const& bottom)
{
    if (GetMain() != nullptr)
    {
        GetMain()->ApplyGradient_TopBottom(top, bottom);
    }
}

void FancyBakedString::ApplyGradient(Colour const& top, Colour const& middle, Colour const& bottom)
{
    using namespace FancyBakedStringLocal;
    if (GetMain() != nullptr)
    {
        // The top-to-bottom gradient sets the two ends before the split puts the middle colour in
        // at half height.
        GetMain()->ApplyGradient_TopBottom(top, bottom);
        GetMain()->ApplyGradientSplit(middle, kMiddleSplit);
    }
}

void FancyBakedString::ApplyMetallicGradient(Colour const& c1, Colour const& c2, Colour const& c3, Colour const& c4)
{
    using namespace FancyBakedStringLocal;
    if (GetMain() != nullptr)
    {
        GetMain()->ApplyGradient_TopBottom(c1, c4);
        GetMain()->ApplyGradientSplit(c2, kMetallicUpperSplit);
        GetMain()->ApplyGradientSplit(c3, kMetallicLowerSplit);
    }
}

// Does nothing when the line was built with a stroke width of zero. The stored stroke colour is
// not updated, so ApplyAlpha still works from the alpha set in Init.
void FancyBakedString::ApplyStrokeGradient(Colour const& top, Colour const& bottom)
{
    if (m_layers[LAYER_STROKE])
    {
        m_layers[LAYER_STROKE]->ApplyGradient_TopBottom(top, bottom);
    }
}

void FancyBakedString::ApplyStrokeGradient(Colour const& top, Colour const& middle, Colour const& bottom)
{
    using namespace FancyBakedStringLocal;
    if (m_layers[LAYER_STROKE])
    {
        m_layers[LAYER_STROKE]->ApplyGradient_TopBottom(top, bottom);
        m_layers[LAYER_STROKE]->ApplyGradientSplit(middle, kMiddleSplit);
    }
}

// The layers in the first loop receive the alpha as given. Shadow, stroke and second stroke
// receive it multiplied by their stored alpha, so a faint shadow stays fainter than the text:
// stored 128 with alpha 128 passes 64. The stored colours are not changed, so repeated calls do
// not compound in the value passed.
void FancyBakedString::ApplyAlpha(u8 alpha)
{
    for (Layer layer : {LAYER_MAIN, LAYER_INNERGLOW, LAYER_BEVELLIT, LAYER_BEVELOPPOSITE})
    {
        if (m_layers[layer])
        {
            m_layers[layer]->ApplyAlpha(alpha);
        }
    }
    if (m_layers[LAYER_SHADOW])
    {
        m_layers[LAYER_SHADOW]->ApplyAlpha(CombinedColour(m_shadowColour, alpha).GetAlpha());
    }
    if (m_layers[LAYER_STROKE])
    {
        m_layers[LAYER_STROKE]->ApplyAlpha(CombinedColour(m_strokeColour, alpha).GetAlpha());
    }
    if (m_layers[LAYER_SECONDSTROKE])
    {
        m_layers[LAYER_SECONDSTROKE]->ApplyAlpha(CombinedColour(m_secondStrokeColour, alpha).GetAlpha());
    }
}

void FancyBakedString::ResetClipping()
{
    for (std::unique_ptr<BakedStringTTF>& layer : m_layers)
    {
        if (layer)
        {
            layer->ResetClipping();
        }
    }
}

// The planes go to all layers unshifted, unlike the hull versions, which also pass an offset for
// the line's place.
void FancyBakedString::ClipAgainstPlanes(_Vector4<float> const* planes, int count)
{
    for (std::unique_ptr<BakedStringTTF>& layer : m_layers)
    {
        if (layer)
        {
            layer->ClipAgainstPlanes(planes, count);
        }
    }
}

// Combines the line's place with the left edge of the main text: a left of 3, m_x of 10 and m_y of
// 20 give (-13, 20). Note that x is negated and y is not. The value is worked out at the time of
// clipping, so a later change of m_x or m_y needs the hull applied again.
_Vector2<float> FancyBakedString::HullOffset() const
{
    float const left = GetMain() != nullptr ? float(GetMain()->GetBounds().left) : 0.0f;
    return _Vector2<float>(-left - m_x, m_y);
}

void FancyBakedString::ClipAgainstConvexHull(QuoinUI::Clipping::UIConvexHull const& hull)
{
    _Vector2<float> const offset = HullOffset();
    // The stroke is clipped with the text body, while the second stroke goes with the shadow in
    // the method below, so the two hulls together cover all the layers.
    for (Layer layer : {LAYER_STROKE, LAYER_MAIN, LAYER_INNERGLOW, LAYER_BEVELLIT, LAYER_BEVELOPPOSITE})
    {
        if (m_layers[layer])
        {
            m_layers[layer]->ClipAgainstConvexHull(hull, offset);
        }
    }
}

void FancyBakedString::ClipShadowAgainstConvexHull(QuoinUI::Clipping::UIConvexHull const& hull)
{
    _Vector2<float> const offset = HullOffset();
    for (Layer layer : {LAYER_SHADOW, LAYER_SECONDSTROKE})
    {
        if (m_layers[layer])
        {
            m_layers[layer]->ClipAgainstConvexHull(hull, offset);
        }
    }
}

void FancyBakedString::Draw(_Vector3<float> const& position, _Vector2<float> const& scale, float rotation,
                            FontAlignment::Type alignment, VertBatchLayer* layer)
{
    Draw(position, scale, rotation, alignment, layer, 0, Colour::White, nullptr);
}

void FancyBakedString::Draw(_Vector3<float> const& position, _Vector2<float> const& scale, float rotation,
                            FontAlignment::Type alignment, VertBatchLayer* layer, int drawLayerIndex,
                            Colour const& colour, DrawEffectContainer* effect)
{
    using namespace FancyBakedStringLocal;
    BakedStringTTF* const main = GetMain();
    if (main == nullptr)
    {
        return;
    }
    // The bounds read next come from the main layer, so its surfaces have to be built before that.
    if (!main->AreSurfacesBuilt())
    {
        main->FullInternalRebuild();
    }
    VantleRectangleT<int> const bounds = main->GetBounds();
    // Keeps the caller's alpha but whitens its RGB: 0x80FF0000 becomes 0x80FFFFFF. Effect layers
    // thus fade with the text yet keep their own colours, and only the main layer takes the full
    // colour.
    Colour const tint((colour.GetARGB() & 0xFF000000u) | 0x00FFFFFFu);
    for (int i = 0; i < LAYER_COUNT; ++i)
    {
        if (!m_layers[i])
        {
            continue;
        }
        _Vector3<float> at = position;
        DrawEffectContainer* layerEffect = effect;
        if (i == LAYER_SHADOW)
        {
            at = at + m_shadowOffset;
            // The shadow is drawn without the caller's effect; the other layers receive it.
            layerEffect = nullptr;
        }
        else if (i == LAYER_SECONDSTROKE)
        {
            at = at + _Vector3<float>(m_secondStrokeOffset.x, m_secondStrokeOffset.y, m_secondStrokeZ);
        }
        // Passing the main bounds aligns all layers to the text itself, not to their own extents.
        // The line occupies draw-layer indices up to drawLayerIndex + 6, so content meant to lie
        // above it needs a higher index.
        m_layers[i]->Draw(at, scale, rotation, alignment, &bounds, layer, drawLayerIndex + kDrawOffsets[i],
                          i == LAYER_MAIN ? colour : tint, layerEffect);
    }
}

void FancyBakedString::Draw(_Matrix44<float> const& matrix, FontAlignment::Type alignment, VertBatchLayer* layer,
                            int drawLayerIndex, Colour const& colour, DrawEffectContainer* effect, bool pixelRounding)
{
    using namespace FancyBakedStringLocal;
    BakedStringTTF* const main = GetMain();
    if (main == nullptr)
    {
        return;
    }
    if (!main->AreSurfacesBuilt())
    {
        main->FullInternalRebuild();
    }
    VantleRectangleT<int> const bounds = main->GetBounds();
    Colour const tint((colour.GetARGB() & 0xFF000000u) | 0x00FFFFFFu);
    for (int i = 0; i < LAYER_COUNT; ++i)
    {
        if (!m_layers[i])
        {
            continue;
        }
        _Matrix44<float> at = matrix;
        DrawEffectContainer* layerEffect = effect;
        if (i == LAYER_SHADOW)
        {
            // The offset moves the shadow in the space the matrix maps into, so it keeps its
            // direction and length when the text is rotated or scaled.
            at = Moved(matrix, m_shadowOffset.x, m_shadowOffset.y, m_shadowOffset.z);
            layerEffect = nullptr;
        }
        else if (i == LAYER_SECONDSTROKE)
        {
            at = Moved(matrix, m_secondStrokeOffset.x, m_secondStrokeOffset.y, m_secondStrokeZ);
        }
        m_layers[i]->Draw(at, alignment, &bounds, layer, drawLayerIndex + kDrawOffsets[i],
                          i == LAYER_MAIN ? colour : tint, layerEffect, pixelRounding);
    }
}

} // namespace Vantle
