/*
 * Builds layered strings from small definitions and checks which layers exist, which glyph effects
 * they carry and where their draw calls land in a batch. A test starts from Plain(), switches on
 * the effects it needs and passes the definition to Make(), which lays the text out in the
 * fixture's font. Some tests then read the layers directly; others call Draw on a batch layer
 * first and afterwards read the sort keys or converted vertices which that draw left behind.
 */
#include "text/layout/FancyBakedString.h"

#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "text/fonts/LayoutTestSupport.h"

#include <gtest/gtest.h>

using namespace Vantle;

namespace FancyBakedStringTestLocal
{

class FancyBakedStringTest : public LayoutTestSupport::LayoutFixture
{
protected:
    std::unique_ptr<FancyBakedString> Make(FancyBakedStringDefinition const& definition, char const* text = "Ab")
    {
        return std::make_unique<FancyBakedString>(m_font, text, definition, 0,
                                                  BakedStringTTF::GlyphTransformDelegate());
    }

    static FancyBakedStringDefinition Plain()
    {
        // Everything but the point size keeps its default, and the first test below relies on
        // those defaults switching no effect on.
        FancyBakedStringDefinition definition;
        definition.m_pointSize = kSize;
        return definition;
    }
};

TEST_F(FancyBakedStringTest, WithoutEffectsOnlyTheMainLayerIsBuiltAndDrawsAtPlusThree)
{
    std::unique_ptr<FancyBakedString> const string = Make(Plain());
    for (int layer = 0; layer < FancyBakedString::LAYER_COUNT; ++layer)
    {
        // Compares two truth values, so one line demands a main layer and demands that the other
        // slots are null.
        EXPECT_EQ(layer == FancyBakedString::LAYER_MAIN, string->GetLayer(FancyBakedString::Layer(layer)) != nullptr)
            << layer;
    }
    VertBatchBase batch(256, 256, 1000, 1, 0);
    batch.SetNumLayers(1);
    string->Draw(_Matrix44<float>(), FontAlignment::Type(9), batch.GetLayer(0), 10, Colour::White, nullptr, false);
    ASSERT_EQ(1u, batch.GetLayer(0)->GetDrawCallCount());
    // The sort key is the base passed to Draw plus the layer's slot: 10 + 3 = 13.
    EXPECT_EQ(13, batch.GetLayer(0)->GetDrawCall(0)->m_sortKey);
}

TEST_F(FancyBakedStringTest, EveryEffectBuildsItsLayerAndDrawsInItsSlot)
{
    FancyBakedStringDefinition definition = Plain();
    definition.m_shadowSize = 2.0f;
    definition.m_strokeWidth = 1.0f;
    definition.m_secondStrokeSize = 1.0f;
    definition.m_innerGlowSize = 2.0f;
    definition.m_bevelDepth = 2.0f;
    definition.m_bevelStrength = 5.0f;
    std::unique_ptr<FancyBakedString> const string = Make(definition);
    VertBatchBase batch(256, 256, 5000, 1, 0);
    batch.SetNumLayers(1);
    string->Draw(_Matrix44<float>(), FontAlignment::Type(9), batch.GetLayer(0), 0, Colour::White, nullptr, false);
    VertBatchLayer const& layer = *batch.GetLayer(0);
    std::vector<int> keys;
    // The keys are only searched for 0 to 6, so neither the order of the calls nor several calls
    // with one key matters.
    for (unsigned i = 0; i < layer.GetDrawCallCount(); ++i)
    {
        keys.push_back(layer.GetDrawCall(i)->m_sortKey);
    }
    // Shadow, second stroke, stroke, main, glow, lit and opposite bevel sides.
    for (int key = 0; key <= 6; ++key)
    {
        EXPECT_NE(keys.end(), std::find(keys.begin(), keys.end(), key)) << key;
    }
    EXPECT_EQ(FontCacheObjectTTF::EffectSettings::EFFECT_BLUR,
              string->GetLayer(FancyBakedString::LAYER_SHADOW)->GetGlyphEffect().m_kind);
    // The opposite side uses the bevel's own direction turned by half a circle, about pi radians.
    EXPECT_FLOAT_EQ(definition.m_bevelDirection + 3.14159f,
                    string->GetLayer(FancyBakedString::LAYER_BEVELOPPOSITE)->GetGlyphEffect().m_bevel.m_direction);
}

TEST_F(FancyBakedStringTest, ShadowStyleTwoBuildsNoShadowAndStyleOneStrokesIt)
{
    FancyBakedStringDefinition definition = Plain();
    definition.m_shadowSize = 3.0f;
    definition.m_shadowStyle = 2;
    // The string made here is destroyed at the end of the statement, so its layer may be looked at
    // only within it.
    EXPECT_EQ(nullptr, Make(definition)->GetLayer(FancyBakedString::LAYER_SHADOW));
    definition.m_shadowStyle = 1;
    std::unique_ptr<FancyBakedString> const hard = Make(definition);
    ASSERT_NE(nullptr, hard->GetLayer(FancyBakedString::LAYER_SHADOW));
    EXPECT_EQ(FontCacheObjectTTF::EffectSettings::EFFECT_STROKE,
              hard->GetLayer(FancyBakedString::LAYER_SHADOW)->GetGlyphEffect().m_kind);
}

TEST_F(FancyBakedStringTest, EffectLayersTakeTheMainAlphaAndAlphaScalesThem)
{
    FancyBakedStringDefinition definition = Plain();
    definition.m_colour = Colour(0x80FFFFFFu);
    definition.m_strokeWidth = 1.0f;
    definition.m_strokeColour = Colour(0xFF000000u);
    std::unique_ptr<FancyBakedString> const string = Make(definition);
    // The stroke was defined opaque (0xFF), yet ends up with the main colour's alpha, 0x80 = 128,
    // both in the string and in the layer's colour stop.
    EXPECT_EQ(128, string->GetStrokeColour().GetAlpha());
    EXPECT_EQ(128, string->GetLayer(FancyBakedString::LAYER_STROKE)->GetEffect().m_colourStops[0].first.GetAlpha());

    // The main layer takes 127 as it is, while the stroke gets 127 * 128 / 255 = 63.75, cut to 63.
    string->ApplyAlpha(127);
    EXPECT_EQ(127, string->GetMain()->GetEffect().m_alpha);
    // 127 / 255 of the stroke's 128.
    EXPECT_EQ(63, string->GetLayer(FancyBakedString::LAYER_STROKE)->GetEffect().m_alpha);
}

TEST_F(FancyBakedStringTest, InlineStylesReachTheMainLayerOnly)
{
    BakedStringTTF::TextColourisation styles;
    AsciiString text("a<+50>b");
    // Takes the markup out of the text and records it in the styles, so it must run before the
    // text is passed to Make(); afterwards b is glyph 1.
    styles.ParseAndUpdateText(text, m_font);
    FancyBakedStringDefinition definition = Plain();
    definition.m_styles = &styles;
    definition.m_strokeWidth = 1.0f;
    std::unique_ptr<FancyBakedString> const string = Make(definition, text._GetPtr());
    // +50 adds half to the size, 20 * 1.5 = 30, while the stroke's b keeps the definition's 20.
    EXPECT_EQ(30.0f, string->GetMain()->GetGlyphs()[1]->GetPointSize());
    EXPECT_EQ(20.0f, string->GetLayer(FancyBakedString::LAYER_STROKE)->GetGlyphs()[1]->GetPointSize());
}

TEST_F(FancyBakedStringTest, ShadowIsDrawnMovedByItsOffsetWithoutTheEffectContainer)
{
    FancyBakedStringDefinition definition = Plain();
    definition.m_shadowSize = 2.0f;
    std::unique_ptr<FancyBakedString> const string = Make(definition);
    // Set after the layers were built: the offset is applied by Draw and is not baked into the
    // layer's own vertices.
    string->m_shadowOffset = _Vector3<float>(5.0f, -7.0f, 0.0f);
    VertBatchBase batch(256, 256, 5000, 1, 0);
    batch.SetNumLayers(1);
    string->Draw(_Matrix44<float>(), FontAlignment::Type(9), batch.GetLayer(0), 0, Colour::White, nullptr, false);
    BakedStringTTF const& shadow = *string->GetLayer(FancyBakedString::LAYER_SHADOW);
    // With an identity matrix, a vertex and its converted copy differ by the shadow offset alone.
    // The converted copy must be read after Draw.
    VertBatchVertex const& own = shadow.GetSurfaces()[0]->GetVertices()[0];
    VertBatchVertex const& drawn = shadow.GetSurfaces()[0]->GetConvertedVertices()[0];
    EXPECT_FLOAT_EQ(own.x + 5.0f, drawn.x);
    EXPECT_FLOAT_EQ(own.y - 7.0f, drawn.y);
}

} // namespace FancyBakedStringTestLocal
