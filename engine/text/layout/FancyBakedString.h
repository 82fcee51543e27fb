#pragma once

#include "core/math/Colour.h"
#include "core/math/Matrix44.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "text/fonts/BakedStringTTF.h"

#include <memory>

namespace Vantle
{

class DrawEffectContainer;
class FontCacheObjectTTF;
class VertBatchLayer;

/// How a fancy string looks: its size, colour and spacing and each optional effect layer.
struct FancyBakedStringDefinition
{
    float m_pointSize = 12.0f;
    Colour m_colour;
    int m_letterSpacing = 0;
    /// 0 for a straight line.
    float m_circleRadius = 0.0f;
    /// 0 for none.
    float m_strokeWidth = 0.0f;
    Colour m_strokeColour;
    /// 0 for none.
    float m_shadowSize = 0.0f;
    Colour m_shadowColour;
    /// 0 for none.
    float m_innerGlowSize = 0.0f;
    Colour m_innerGlowColour;
    /// 0 soft (blurred), 1 hard (stroked), 2 or more no shadow.
    int m_shadowStyle = 0;
    /// 0 for none.
    float m_bevelDepth = 0.0f;
    float m_bevelStrength = 0.0f;
    /// Radians.
    float m_bevelDirection = 0.0f;
    float m_bevelElevation = 0.0f;
    Colour m_bevelLitColour;
    Colour m_bevelOppositeColour;
    /// Not owned; null for none. Only the main layer uses it.
    BakedStringTTF::TextColourisation const* m_styles = nullptr;
    /// 0 for none.
    float m_secondStrokeSize = 0.0f;
    Colour m_secondStrokeColour;
    _Vector2<float> m_secondStrokeOffset{0.0f, 0.0f};
};

/// One line of text drawn as up to seven layers built from the same text, each with its own
/// colour and glyph effect, back to front: shadow, second stroke, stroke, main, inner glow and
/// the two bevel sides. Every layer is aligned by the main layer's bounds.
class FancyBakedString
{
public:
    enum Layer
    {
        LAYER_SHADOW = 0,
        LAYER_STROKE = 1,
        LAYER_SECONDSTROKE = 2,
        LAYER_MAIN = 3,
        LAYER_INNERGLOW = 4,
        LAYER_BEVELLIT = 5,
        LAYER_BEVELOPPOSITE = 6,
        LAYER_COUNT = 7,
    };

    FancyBakedString(FontCacheObjectTTF* font, char const* text, FancyBakedStringDefinition const& definition,
                     int firstCharIndex, BakedStringTTF::GlyphTransformDelegate const& transform);
    ~FancyBakedString();
    FancyBakedString(FancyBakedString const&) = delete;
    FancyBakedString& operator=(FancyBakedString const&) = delete;

    void Init(FontCacheObjectTTF* font, char const* text, FancyBakedStringDefinition const& definition,
              int firstCharIndex, BakedStringTTF::GlyphTransformDelegate const& transform);
    void Shutdown();
    void SetTransformDelegate(BakedStringTTF::GlyphTransformDelegate const& transform);

    /// A plain recolour of the main layer.
    void ApplyGradient(Colour const& colour);
    void ApplyGradient(Colour const& top, Colour const& bottom);
    void ApplyGradient(Colour const& top, Colour const& middle, Colour const& bottom);
    void ApplyMetallicGradient(Colour const& c1, Colour const& c2, Colour const& c3, Colour const& c4);
    void ApplyStrokeGradient(Colour const& top, Colour const& bottom);
    void ApplyStrokeGradient(Colour const& top, Colour const& middle, Colour const& bottom);
    /// The main, glow and bevel layers take the alpha; shadow and strokes scale it by their own.
    void ApplyAlpha(u8 alpha);

    void ResetClipping();
    void ClipAgainstPlanes(_Vector4<float> const* planes, int count);
    void ClipAgainstConvexHull(QuoinUI::Clipping::UIConvexHull const& hull);
    void ClipShadowAgainstConvexHull(QuoinUI::Clipping::UIConvexHull const& hull);

    /// Rotation in degrees; layers go to the draw-layer index plus their layer number. Without a
    /// batch layer every layer is drawn at once, back to front.
    void Draw(_Vector3<float> const& position, _Vector2<float> const& scale, float rotation,
              FontAlignment::Type alignment, VertBatchLayer* layer, int drawLayerIndex, Colour const& colour,
              DrawEffectContainer* effect);
    void Draw(_Vector3<float> const& position, _Vector2<float> const& scale, float rotation,
              FontAlignment::Type alignment, VertBatchLayer* layer);
    void Draw(_Matrix44<float> const& matrix, FontAlignment::Type alignment, VertBatchLayer* layer, int drawLayerIndex,
              Colour const& colour, DrawEffectContainer* effect, bool pixelRounding);

    /// Null when the layer was not built.
    BakedStringTTF* GetLayer(Layer layer) const { return m_layers[layer].get(); }
    BakedStringTTF* GetMain() const { return m_layers[LAYER_MAIN].get(); }
    Colour const& GetShadowColour() const { return m_shadowColour; }
    Colour const& GetStrokeColour() const { return m_strokeColour; }
    Colour const& GetSecondStrokeColour() const { return m_secondStrokeColour; }

    /// Set by the owner.
    _Vector3<float> m_shadowOffset{0.0f, 0.0f, 0.0f};
    /// The line's place within its box, set by the box.
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;

private:
    // The offset hull clipping is given: the main layer's left edge and the line's place.
    _Vector2<float> HullOffset() const;
    static Colour CombinedColour(Colour const& colour, u8 alpha);

    std::unique_ptr<BakedStringTTF> m_layers[LAYER_COUNT];
    Colour m_shadowColour;
    Colour m_strokeColour;
    Colour m_secondStrokeColour;
    _Vector2<float> m_secondStrokeOffset{0.0f, 0.0f};
    float m_secondStrokeZ = 0.0f;
    // Not owned.
    BakedStringTTF::TextColourisation const* m_styles = nullptr;
    int m_firstCharIndex = 0;
};

} // namespace Vantle
