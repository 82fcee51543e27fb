// The upload of a text-heavy UI layer on the headless context: 20 opaque panels, each with 100
// glyph quads of one font texture over it, as a screen of lists and labels gives them. Two ways,
// side by side:
// - "TextUploadWithTheCut": the panels whole-colour, so the upload cuts away what they hide;
// - "TextUploadWithoutTheCut": the same quads with the panels a shade see-through, so there is
//   nothing to cut and the cut returns before its work: the upload alone.
// The time is the upload's only (the batch filled again before each, untimed). Compare the two:
// the cut should cost a small part of the upload however many glyphs there are.

#include "platform/linux/gl/HeadlessEGLContext.h"
#include "renderer/2D/VertBatchTexture.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/Texture.h"

#include <EGL/egl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace TextUploadCutBenchmarkLocal
{
using namespace Vantle;

const int kPanelColumns = 4;
const int kPanelRows = 5;
const int kGlyphsPerPanel = 100;
const int kGlyphsPerLine = 20;
const int kVerticesPerQuad = 4;
const int kSurfaceSide = 64;
// Panels in clip units, with gaps between them; glyphs a few pixels of a 1280-wide screen.
const float kPanelWidth = 0.45f;
const float kPanelHeight = 0.35f;
const float kPanelGap = 0.04f;
const float kGlyphSide = 0.016f;
const float kGlyphAdvance = 0.02f;
const float kLineHeight = 0.06f;
const u32 kOpaquePanel = 0xFF26334Cu;
const u32 kSeeThroughPanel = 0xFE26334Cu;

// The font's texture, never drawn: it has alpha, so glyphs hide nothing.
class FontTexture : public Texture
{
public:
    FontTexture() : Texture(0) {}
    void Set(unsigned int*) override {}
    void UnSet(bool) override {}
    u32 GetHash() const override { return 0; }
    unsigned int GetGLTextureName() override { return 0; }
};

// A current GL context for the batch's buffers: the one another benchmark of this program made,
// or one of its own.
bool HaveContext()
{
    if (eglGetCurrentContext() != EGL_NO_CONTEXT)
    {
        return true;
    }
    static HeadlessEGLContext s_context(kSurfaceSide, kSurfaceSide);
    return s_context.IsValid();
}

// Fills the layer as a frame of the screen does: each panel, then its text.
void FillScreen(VertBatchLayer* layer, VertBatchTexture const* font, Colour panelColour)
{
    _Vector2<float> const pivot(0.0f, 0.0f);
    _Vector2<float> const panelSize(kPanelWidth, kPanelHeight);
    _Vector2<float> const glyphSize(kGlyphSide, kGlyphSide);
    for (int row = 0; row < kPanelRows; ++row)
    {
        for (int column = 0; column < kPanelColumns; ++column)
        {
            float const left = -1.0f + kPanelGap + column * (kPanelWidth + kPanelGap);
            float const top = 1.0f - kPanelGap - row * (kPanelHeight + kPanelGap);
            _Vector3<float> const centre(left + kPanelWidth / 2.0f, top - kPanelHeight / 2.0f, 0.0f);
            layer->AddQuadEx(centre, panelSize, 0.0f, nullptr, panelColour, nullptr, nullptr, 0.0f, 0.0f, 1.0f, 1.0f,
                             pivot, VERTBATCHBLENDMODE_ALPHA, 0, false);
            for (int glyph = 0; glyph < kGlyphsPerPanel; ++glyph)
            {
                float const x = left + kGlyphAdvance * (1 + glyph % kGlyphsPerLine);
                float const y = top - kLineHeight * (1 + glyph / kGlyphsPerLine);
                float const u = static_cast<float>(glyph % 16) / 16.0f;
                layer->AddQuadEx(_Vector3<float>(x, y, 0.0f), glyphSize, 0.0f, font, Colour::White, nullptr, nullptr, u,
                                 0.0f, u + 1.0f / 16.0f, 1.0f / 16.0f, pivot, VERTBATCHBLENDMODE_ALPHA, 0, false);
            }
        }
    }
}

void Upload(benchmark::State& state, Colour panelColour)
{
    if (!HaveContext())
    {
        state.SkipWithError("no headless EGL context");
        return;
    }
    int const quads = kPanelColumns * kPanelRows * (kGlyphsPerPanel + 1);
    // Room for the pieces the cut adds.
    VertBatch_GLES2 batch(64, 64, quads * kVerticesPerQuad * 2, 1, 0);
    batch.SetNumLayers(1);
    SmartPtr<VertBatchTexture> font(new VertBatchTexture());
    font->SetTexture(SmartPtr<Texture>(new FontTexture()));
    for (auto _ : state)
    {
        batch.Clear();
        FillScreen(batch.GetLayer(0), font.Get(), panelColour);
        auto const start = std::chrono::steady_clock::now();
        batch.BeginRenderingDrawLayer();
        batch.EndRenderingDrawLayer();
        auto const end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["vertices"] = batch.GetUsedVertexCount();
    state.SetItemsProcessed(state.iterations() * quads);
}

void TextUploadWithTheCut(benchmark::State& state)
{
    Upload(state, Colour(kOpaquePanel));
}

void TextUploadWithoutTheCut(benchmark::State& state)
{
    Upload(state, Colour(kSeeThroughPanel));
}

BENCHMARK(TextUploadWithTheCut)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TextUploadWithoutTheCut)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace TextUploadCutBenchmarkLocal
