/*
 * Draws quads and triangles through a GLES2 batch and checks the pixels, counters and uploads that
 * result. A test adds geometry to a layer, calls Draw on that layer, then reads the headless
 * surface back or asks the batch for its figures. Where the order or blend state of calls matters,
 * a subclass overrides DrawADrawCall and records what it is handed. The vertices belong to the
 * batch and are shared by its layers, so one layer's Draw can upload another layer's geometry. The
 * fragment counter and the reporting manager are singletons, which the tests reset around their
 * own use.
 */
#include "renderer/2D/VertBatch_GLES2.h"

#include "core/runtime/ReportTarget.h"
#include "core/runtime/ReportingManager.h"
#include "core/runtime/Timing.h"
#include "renderer/2D/VertBatchTexture.h"
#include "renderer/DisplayGLTestSupport.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/FragmentCounter.h"
#include "renderer/RenderingStatisticData.h"
#include "renderer/Texture2D.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "renderer/2D/FakeTexture.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace VertBatchGLES2TestLocal
{
using namespace Vantle;

// Draws through the bundle's built-in 2D programs into the headless surface; atlas pages upload
// through a format table made from this context. With the default matrices, positions are clip
// coordinates: (-1, -1) to (1, 1) covers the surface.
class VertBatchGLES2Test : public VantleRendererTest::BundleDisplayGLTest
{
protected:
    // Centres the quad on (x, 0) with height 2, so it runs from clip y -1 to 1 and the tests need
    // to reason about x alone. With x = -0.5 and width 1 it covers x from -1 to 0, the left half.
    // Without texture or blending, the colour given is the colour read back.
    void AddQuad(VertBatchLayer* layer, float x, float width, Colour colour, int sortKey)
    {
        layer->AddQuadEx(_Vector3<float>(x, 0, 0), _Vector2<float>(width, 2), 0.0f, nullptr, colour, nullptr, nullptr,
                         0, 0, 1, 1, _Vector2<float>(0, 0), VERTBATCHBLENDMODE_NONE, sortKey, false);
    }
};

TEST_F(VertBatchGLES2Test, DrawnQuadsReachThePixels)
{
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    VertBatchLayer* layer = batch.GetLayer(0);
    // Left half red, right half green.
    AddQuad(layer, -0.5f, 1.0f, Colour::Red, 0);
    // Texture, blend mode and sort key match the first quad's, so both go into one draw call of
    // four triangles.
    AddQuad(layer, 0.5f, 1.0f, Colour::Green, 0);
    layer->Draw(true);
    EXPECT_EQ(GetContext().ReadPixel(kSurfaceWidth / 4, kSurfaceHeight / 2), (std::array<u8, 4>{255, 0, 0, 255}));
    EXPECT_EQ(GetContext().ReadPixel(3 * kSurfaceWidth / 4, kSurfaceHeight / 2), (std::array<u8, 4>{0, 255, 0, 255}));
    EXPECT_EQ(batch.GetDrawCallsMade(), 1);
    EXPECT_EQ(batch.GetTrianglesDrawn(), 4);
    // Draw(true) leaves the layer without calls, while the batch's own counters keep their
    // figures.
    EXPECT_EQ(layer->GetDrawCallCount(), 0u);
    EXPECT_FALSE(batch.IsDirty());
}

// Both quads fill the surface, so the middle pixel tells which was drawn last. Creation order
// would leave red on top; key 1 before key 5 leaves blue. The differing keys also keep the quads
// in separate calls.
TEST_F(VertBatchGLES2Test, LowerSortKeysDrawFirst)
{
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    VertBatchLayer* layer = batch.GetLayer(0);
    AddQuad(layer, 0.0f, 2.0f, Colour::Blue, 5);
    AddQuad(layer, 0.0f, 2.0f, Colour::Red, 1);
    layer->Draw(true);
    // The blue quad, made first but sorted last, covers the red one.
    EXPECT_EQ(GetContext().ReadPixel(kSurfaceWidth / 2, kSurfaceHeight / 2), (std::array<u8, 4>{0, 0, 255, 255}));
    EXPECT_EQ(batch.GetDrawCallsMade(), 2);
}

// Indices are 16 bits wide and count from a call's base vertex. The 66th list of 999 vertices runs
// from 64935 to 65933, whose end no index can reach from base 0, so a second call has to begin
// there. The quad's vertices, 65934 to 65937, join that call.
TEST_F(VertBatchGLES2Test, CallsPastSixteenBitVertexNumbersDrawFromTheirBase)
{
    // Enough vertices that the last quad's call starts beyond vertex 65535.
    VertBatch_GLES2 batch(64, 64, 70000, 1, 0);
    batch.SetNumLayers(1);
    VertBatchLayer* layer = batch.GetLayer(0);
    // The points lie at (5, 5), outside the clip range, so these triangles use up vertex numbers
    // without marking the surface.
    std::vector<VertBatchVertex> offscreen(1000, VertBatchVertex{5, 5, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0});
    for (int i = 0; i < 66; ++i)
    {
        layer->AddTriangles(offscreen.data(), 999, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_NONE, 0);
    }
    AddQuad(layer, 0.0f, 2.0f, Colour::Green, 0);
    ASSERT_EQ(layer->GetDrawCallCount(), 2u);
    EXPECT_GT(layer->GetDrawCall(1)->m_baseVertex, 0u);
    layer->Draw(true);
    // Green shows that the base is added to the indices. Counted from vertex 0, the quad's indices
    // would pick points at (5, 5) and leave this pixel untouched.
    EXPECT_EQ(GetContext().ReadPixel(kSurfaceWidth / 2, kSurfaceHeight / 2), (std::array<u8, 4>{0, 255, 0, 255}));
}

using VertBatchTestSupport::FakeTexture;

// Records the order in which a layer hands its calls to the batch, drawing nothing.
class RecordingBatch : public VertBatch_GLES2
{
public:
    RecordingBatch() : VertBatch_GLES2(64, 64, 1000, 1, 0) {}
    // Takes the place of the GL drawing step. Draw still sorts and walks the layer's calls, so the
    // order of arrival here is the order in which they would reach the screen.
    void DrawADrawCall(VertBatchLayer::DrawCall* call, Texture* texture) override
    {
        // Copies the key and the texture pointer, since Draw(true) empties the layer of its calls
        // before the test looks.
        m_drawn.emplace_back(call->m_sortKey, texture);
    }

    std::vector<std::pair<int, Texture*> > m_drawn;
};

// The keys 5, 1, 5, 1 belong to calls 0 to 3. The expected order 1, 3, 0, 2 demands a stable sort:
// calls with equal keys keep the order in which they were made.
TEST_F(VertBatchGLES2Test, CallsDrawBySortKeyThenCreationOrder)
{
    RecordingBatch batch;
    batch.SetNumLayers(1);
    VertBatchLayer* layer = batch.GetLayer(0);
    std::vector<SmartPtr<VertBatchTexture> > textures;
    int const keys[] = {5, 1, 5, 1};
    for (int key : keys)
    {
        // A texture each, so every quad makes a call of its own, and each beside the others, so
        // none hides another.
        SmartPtr<VertBatchTexture> texture(new VertBatchTexture());
        texture->SetTexture(SmartPtr<Texture>(new FakeTexture()));
        textures.push_back(texture);
        // Read after the push, so x runs from 1 to 4. Quads one unit wide there meet at 1.5, 2.5
        // and 3.5 without overlapping.
        float const x = static_cast<float>(textures.size());
        layer->AddQuadEx(_Vector3<float>(x, 0, 0), _Vector2<float>(1, 1), 0.0f, texture.Get(), Colour::White,
                         nullptr, nullptr, 0, 0, 1, 1, _Vector2<float>(0, 0), VERTBATCHBLENDMODE_NONE, key, false);
    }
    layer->Draw(true);
    std::vector<std::pair<int, Texture*> > const expected = {{1, textures[1]->GetTexture().Get()},
                                                             {1, textures[3]->GetTexture().Get()},
                                                             {5, textures[0]->GetTexture().Get()},
                                                             {5, textures[2]->GetTexture().Get()}};
    EXPECT_EQ(batch.m_drawn, expected);
}

// Records whether blending was on for each call it is handed, drawing nothing.
class BlendRecordingBatch : public VertBatch_GLES2
{
public:
    BlendRecordingBatch() : VertBatch_GLES2(64, 64, 1000, 1, 0) {}
    void DrawADrawCall(VertBatchLayer::DrawCall*, Texture*) override
    {
        // The blend state is set on the display before a call is handed over, so this is the state
        // the call would be drawn with.
        m_blended.push_back(DisplayManager::GetInstance()->GetAlphaBlend());
    }

    std::vector<bool> m_blended;
};

// Alpha blending at full alpha gives the source colour unchanged, so it can be switched off
// without changing the picture. Additive blending still adds what lies below, and the
// premultiplied case is expected to stay blended too. Alpha is the top byte of the colour:
// 0xFF14202E has 255, 0xC0000000 has 192.
TEST_F(VertBatchGLES2Test, AlphaBlendedCallsOfWholeColoursDrawWithoutBlending)
{
    struct Case
    {
        const char* m_name;
        Colour m_colour;
        VertBatchBlendMode m_blend;
        bool m_blended;
    };
    Case const cases[] = {
        {"alpha blend, full alpha", Colour(0xFF14202Eu), VERTBATCHBLENDMODE_ALPHA, false},
        {"alpha blend, see-through", Colour(0xC0000000u), VERTBATCHBLENDMODE_ALPHA, true},
        {"additive, full alpha", Colour::White, VERTBATCHBLENDMODE_ADD, true},
        {"premultiplied, full alpha", Colour::White, VERTBATCHBLENDMODE_PREMULTIPLIED, true},
    };
    for (Case const& c : cases)
    {
        // A new batch for the case, so m_blended starts empty and must end with exactly one entry.
        BlendRecordingBatch batch;
        batch.SetNumLayers(1);
        VertBatchLayer* layer = batch.GetLayer(0);
        layer->AddQuadEx(_Vector3<float>(0, 0, 0), _Vector2<float>(1, 1), 0.0f, nullptr, c.m_colour, nullptr, nullptr,
                         0, 0, 1, 1, _Vector2<float>(0, 0), c.m_blend, 0, false);
        layer->Draw(true);
        EXPECT_EQ(batch.m_blended, std::vector<bool>{c.m_blended}) << c.m_name;
    }
    // A texture with an alpha channel may hold see-through texels: blended whatever the vertices say.
    BlendRecordingBatch batch;
    batch.SetNumLayers(1);
    SmartPtr<VertBatchTexture> texture(new VertBatchTexture());
    texture->SetTexture(SmartPtr<Texture>(new FakeTexture()));
    batch.GetLayer(0)->AddQuadEx(_Vector3<float>(0, 0, 0), _Vector2<float>(1, 1), 0.0f, texture.Get(), Colour::White,
                                 nullptr, nullptr, 0, 0, 1, 1, _Vector2<float>(0, 0), VERTBATCHBLENDMODE_ALPHA, 0, false);
    batch.GetLayer(0)->Draw(true);
    EXPECT_EQ(batch.m_blended, std::vector<bool>{true});
}

// The fragment count shows that hidden parts were cut away, and the pixels show that the picture
// did not change. A width of 1 is half the surface: blue over the whole width and red over its
// middle would shade 1.5 surfaces uncut, but without blue's middle it is 0.5 + 0.5 = 1.0.
TEST_F(VertBatchGLES2Test, WhatAnOpaqueQuadHidesIsNotShadedAndThePictureStays)
{
    struct Quad
    {
        float m_x;
        float m_width;
        u32 m_colour;
    };
    struct Case
    {
        const char* m_name;
        std::vector<Quad> m_quads;
        // Fragments shaded, in surfaces, and the colours an eighth, a half and seven eighths across.
        double m_screens;
        // Written as alpha, red, green, blue from the top byte down; the alpha is not compared.
        u32 m_seen[3];
    };
    u32 const blue = 0xFF0000FFu;
    u32 const red = 0xFFFF0000u;
    u32 const clearRed = 0x80FF0000u;
    u32 const clearBlue = 0x800000FFu;
    // In the third case blue at alpha 0x80 lies over black and over red. Over black it gives 128
    // of blue, 0x80; over red it also leaves 255 * 127 / 255 = 127 of red, 0x7F. Red shades half a
    // surface and the see-through quad a whole one, 1.5 together.
    Case const cases[] = {
        {"a covered quad is skipped", {{0.0f, 1.0f, blue}, {0.0f, 2.0f, red}}, 1.0, {red, red, red}},
        {"a partly covered quad keeps what shows", {{0.0f, 2.0f, blue}, {0.0f, 1.0f, red}}, 1.0, {blue, red, blue}},
        {"what is drawn after an opaque quad stays whole", {{0.0f, 1.0f, red}, {0.0f, 2.0f, clearBlue}}, 1.5,
         {0xFF000080u, 0xFF7F0080u, 0xFF000080u}},
        {"a see-through cover hides nothing", {{0.0f, 2.0f, blue}, {0.0f, 1.0f, clearRed}}, 1.5, {blue, 0xFF80007Fu, blue}},
    };
    FragmentCounter& fragments = FragmentCounter::GetInstance();
    for (Case const& c : cases)
    {
        VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        VertBatchLayer* layer = batch.GetLayer(0);
        for (Quad const& quad : c.m_quads)
        {
            layer->AddQuadEx(_Vector3<float>(quad.m_x, 0, 0), _Vector2<float>(quad.m_width, 2), 0.0f, nullptr,
                             Colour(quad.m_colour), nullptr, nullptr, 0, 0, 1, 1, _Vector2<float>(0, 0),
                             VERTBATCHBLENDMODE_ALPHA, 0, false);
        }
        // The see-through cases blend with what is already on the surface, so it has to start as a
        // known black. Clearing comes before counting starts.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        fragments.Reset();
        fragments.SetScreenSize(kSurfaceWidth, kSurfaceHeight);
        fragments.SetEnabled(true);
        layer->Draw(true);
        double const drawn = fragments.GetFrameFragments() / (static_cast<double>(kSurfaceWidth) * kSurfaceHeight);
        fragments.SetEnabled(false);
        fragments.Reset();
        EXPECT_NEAR(c.m_screens, drawn, 1e-3) << c.m_name;
        for (int at = 0; at < 3; ++at)
        {
            Colour const expected(c.m_seen[at]);
            // The values 0, 1 and 2 give 1, 4 and 7 eighths. A middle quad of width 1 spans two to
            // six eighths, so the outer probes miss it and the centre one hits it.
            std::array<u8, 4> const pixel = GetContext().ReadPixel((1 + 3 * at) * kSurfaceWidth / 8, kSurfaceHeight / 2);
            for (int channel = 0; channel < 3; ++channel)
            {
                int const want = channel == 0 ? expected.GetRed() : channel == 1 ? expected.GetGreen() : expected.GetBlue();
                // One step of slack for the rounding of blended values, such as 127 against 128.
                EXPECT_NEAR(want, pixel[static_cast<size_t>(channel)], 1) << c.m_name << " at " << at << " channel " << channel;
            }
        }
    }
}

TEST_F(VertBatchGLES2Test, WhatIsCoveredAfterwardsIsNotShadedAndThePictureStays)
{
    // A blue quad over the whole surface, then a red cover drawn by other means (a second batch,
    // as a 3D model would be) over the area the first batch was told is covered afterwards.
    struct Case
    {
        const char* m_name;
        float m_coverX;
        float m_coverWidth;
        // Fragments the first batch shades, in surfaces, and the colours an eighth, a half and
        // seven eighths across once the cover is drawn.
        double m_screens;
        u32 m_seen[3];
    };
    u32 const blue = 0xFF0000FFu;
    u32 const red = 0xFFFF0000u;
    // In the first case the cover spans x -0.5 to 0.5, half of the quad's -1 to 1, so 0.5 surfaces
    // are left to shade. In the third it spans 1.0 to 2.0, beyond the quad's right edge, and
    // nothing is cut.
    Case const cases[] = {
        {"the covered middle is not shaded", 0.0f, 1.0f, 0.5, {blue, red, blue}},
        {"a quad covered whole goes", 0.0f, 2.0f, 0.0, {red, red, red}},
        {"a cover beside the quad changes nothing", 1.5f, 1.0f, 1.0, {blue, blue, blue}},
    };
    FragmentCounter& fragments = FragmentCounter::GetInstance();
    for (Case const& c : cases)
    {
        VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
        batch.SetNumLayers(1);
        batch.GetLayer(0)->AddQuadEx(_Vector3<float>(0, 0, 0), _Vector2<float>(2, 2), 0.0f, nullptr, Colour(blue), nullptr,
                                     nullptr, 0, 0, 1, 1, _Vector2<float>(0, 0), VERTBATCHBLENDMODE_ALPHA, 0, false);
        float const half = c.m_coverWidth * 0.5f;
        // The rectangle is given by its edges: centre 0 and width 1 become -0.5 to 0.5 across. It
        // has to be set before the Draw that it is meant to trim.
        batch.SetCoveredAfterwards({VantleRectangleT<float>(c.m_coverX - half, -1.0f, c.m_coverX + half, 1.0f)});
        // A batch of its own, so the saving comes from the rectangle alone and not from quads
        // hiding each other within one batch.
        VertBatch_GLES2 cover(64, 64, 1000, 1, 0);
        cover.SetNumLayers(1);
        AddQuad(cover.GetLayer(0), c.m_coverX, c.m_coverWidth, Colour(red), 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        fragments.Reset();
        fragments.SetScreenSize(kSurfaceWidth, kSurfaceHeight);
        fragments.SetEnabled(true);
        batch.GetLayer(0)->Draw(true);
        double const drawn = fragments.GetFrameFragments() / (static_cast<double>(kSurfaceWidth) * kSurfaceHeight);
        // Counting stops before the cover is drawn, so m_screens measures the first batch alone.
        fragments.SetEnabled(false);
        fragments.Reset();
        cover.GetLayer(0)->Draw(true);
        EXPECT_NEAR(c.m_screens, drawn, 1e-3) << c.m_name;
        for (int at = 0; at < 3; ++at)
        {
            Colour const expected(c.m_seen[at]);
            std::array<u8, 4> const pixel = GetContext().ReadPixel((1 + 3 * at) * kSurfaceWidth / 8, kSurfaceHeight / 2);
            EXPECT_EQ(expected.GetRed(), pixel[0]) << c.m_name << " at " << at;
            EXPECT_EQ(expected.GetBlue(), pixel[2]) << c.m_name << " at " << at;
        }
    }
}

// Calls with vertices but no indices have nothing to draw. Draw then skips the upload and leaves
// the batch dirty, so the stored vertices still count as not uploaded, yet it ends with alpha
// blending on.
TEST_F(VertBatchGLES2Test, LayerOfEmptyCallsUploadsNothingAndRestoresAlphaBlending)
{
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    VertBatchLayer* layer = batch.GetLayer(0);
    VertBatchVertex const triangle[3] = {};
    // No index array and a count of zero; the addition below passes an array with the same zero
    // count. Both are accepted and share one call.
    layer->AddIndexedTriangles(triangle, 3, nullptr, 0, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_NONE, 0);
    unsigned short const none[1] = {0};
    layer->AddIndexedTriangles(triangle, 3, none, 0, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_NONE, 0);
    ASSERT_EQ(layer->GetDrawCallCount(), 1u);
    // Off beforehand, so finding it on at the end proves that Draw set it.
    m_display->SetAlphaBlend(false);
    layer->Draw(false);
    EXPECT_EQ(batch.GetVertexUploads(), 0);
    EXPECT_TRUE(batch.IsDirty());
    EXPECT_EQ(batch.GetDrawCallsMade(), 0);
    EXPECT_TRUE(m_display->GetAlphaBlend());
}

// A software driver starts on a layer only once it is handed over; before the swap otherwise.
TEST_F(VertBatchGLES2Test, ALayerThatDrewIsHandedToTheDeviceOnceAndOneThatDrewNothingIsNot)
{
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    VertBatchLayer* layer = batch.GetLayer(0);
    u64 const before = m_display->GetDrawingSubmissionCount();
    AddQuad(layer, -0.5f, 1.0f, Colour::Red, 0);
    // Sort key 1 against 0 forces two calls, which shows that one submission covers a layer's
    // whole Draw.
    AddQuad(layer, 0.5f, 1.0f, Colour::Green, 1);
    layer->Draw(true);
    EXPECT_EQ(m_display->GetDrawingSubmissionCount(), before + 1);
    layer->Draw(true);
    VertBatchVertex const triangle[3] = {};
    // The Draw before this found an empty layer; now there is a call, but one without indices.
    // Neither may cause a submission.
    layer->AddIndexedTriangles(triangle, 3, nullptr, 0, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_NONE, 0);
    layer->Draw(true);
    EXPECT_EQ(m_display->GetDrawingSubmissionCount(), before + 1);
    EXPECT_EQ(GetContext().ReadPixel(3 * kSurfaceWidth / 4, kSurfaceHeight / 2), (std::array<u8, 4>{0, 255, 0, 255}));
}

// Layers share the batch's vertex store, so the first Draw uploads the geometry of both and the
// second finds nothing new.
TEST_F(VertBatchGLES2Test, OneUploadServesEveryLayerUntilTheNextAddition)
{
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(2);
    AddQuad(batch.GetLayer(0), -0.5f, 1.0f, Colour::Red, 0);
    AddQuad(batch.GetLayer(1), 0.5f, 1.0f, Colour::Green, 0);
    batch.GetLayer(0)->Draw(true);
    batch.GetLayer(1)->Draw(true);
    EXPECT_EQ(batch.GetVertexUploads(), 1);
    EXPECT_EQ(batch.GetIndexUploads(), 1);
    // Two quads are 8 vertices of twelve floats, 48 bytes a vertex, and 12 indices of 2 bytes.
    EXPECT_EQ(batch.GetVertexBytesUploaded(), 8 * 48);
    EXPECT_EQ(batch.GetIndexBytesUploaded(), 12 * 2);
    EXPECT_EQ(batch.GetLastUploadFrame(), Timing::GetCurrentFrameCount());
    EXPECT_EQ(batch.GetDrawCallsMade(), 2);
    EXPECT_EQ(batch.GetIndicesDrawn(), 12);

    // The next addition uploads everything again, into the other buffer pair.
    AddQuad(batch.GetLayer(0), 0.0f, 0.5f, Colour::Blue, 0);
    batch.GetLayer(0)->Draw(true);
    EXPECT_EQ(batch.GetVertexUploads(), 2);
    // Drawn vertices stay in the batch until Clear, so the second upload sends 12 vertices and not
    // just the 4 new ones.
    EXPECT_EQ(batch.GetVertexBytesUploaded(), 8 * 48 + 12 * 48);
    EXPECT_EQ(batch.GetVertexBufferBytes(), 8 * 48 + 12 * 48);
    // Both buffers of the pair added up. Unlike vertices, indices of drawn calls are gone after
    // Draw(true), so the second buffer holds the blue quad's 6 alone.
    EXPECT_EQ(batch.GetIndexBufferBytes(), 12 * 2 + 6 * 2);
    EXPECT_EQ(GetContext().ReadPixel(kSurfaceWidth / 2, kSurfaceHeight / 2), (std::array<u8, 4>{0, 0, 255, 255}));

    batch.Clear();
    EXPECT_EQ(batch.GetVertexUploads(), 0);
    EXPECT_EQ(batch.GetDrawCallsMade(), 0);
}

// The quad's texture coordinates run from 0 to 1 over the image, while the texture used is the
// whole page. Drawing therefore has to map them into the image's rectangle on the page.
TEST_F(VertBatchGLES2Test, AtlasImageDrawsFromItsRectangleOnThePage)
{
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    TextureAtlas* const atlas = batch.GetTextureAtlas();
    // A green image beside a red one: drawn whole, the page would show red and empty texels too.
    std::vector<u8> red;
    std::vector<u8> green;
    for (int i = 0; i < 8 * 8; ++i)
    {
        red.insert(red.end(), {255, 0, 0, 255});
        green.insert(green.end(), {0, 255, 0, 255});
    }
    atlas->AddTexture(red.data(), 8, 8, TextureAtlasRecHashType(0, 1));
    TextureAtlasRec* const image = atlas->AddTexture(green.data(), 8, 8, TextureAtlasRecHashType(0, 2));
    ASSERT_NE(image, nullptr);
    // Added images wait as pending until this call builds them; the draw below depends on the page
    // having its texture.
    atlas->BuildPendingTextures();
    ASSERT_TRUE(image->page->GetTexture());

    SmartPtr<VertBatchTexture> texture(new VertBatchTexture());
    texture->SetAtlasRec(image);
    EXPECT_EQ(texture->GetUploadableTexture().Get(), image->page->GetTexture().Get());
    batch.GetLayer(0)->AddQuadEx(_Vector3<float>(0, 0, 0), _Vector2<float>(2, 2), 0.0f, texture.Get(), Colour::White,
                                 nullptr, nullptr, 0, 0, 1, 1, _Vector2<float>(0, 0), VERTBATCHBLENDMODE_NONE, 0,
                                 false);
    batch.GetLayer(0)->Draw(true);
    int const probes[][2] = {{kSurfaceWidth / 2, kSurfaceHeight / 2},
                             {kSurfaceWidth / 4, kSurfaceHeight / 4},
                             {3 * kSurfaceWidth / 4, 3 * kSurfaceHeight / 4}};
    for (auto const& probe : probes)
    {
        EXPECT_EQ(GetContext().ReadPixel(probe[0], probe[1]), (std::array<u8, 4>{0, 255, 0, 255}))
            << probe[0] << ", " << probe[1];
    }
}

// Keeps what a statistics viewer receives.
class StatisticsViewer : public Profiling::Internal::ReportTarget
{
public:
    Component* GetDisplayComponent() override { return nullptr; }
    void ReleaseDisplayComponent(Component*) override {}
    void ReceiveRecord(unsigned int, AsciiString const& key, Json::Value const& record) override
    {
        m_records.emplace_back(key, record);
    }

    std::vector<std::pair<AsciiString, Json::Value> > m_records;
};

// The quad drawn before the viewer arrives must leave no section. The three drawn afterwards add
// up to 3 * 2 = 6 triangles; had the first been counted too, the sum would be 8.
TEST_F(VertBatchGLES2Test, LayersReportTheirFiguresOnlyWhileViewed)
{
    typedef Profiling::Internal::ReportingManager Manager;
    Renderer::RenderingStatisticData& statistics = Renderer::RenderingStatisticData::GetInstance();
    // Starts from a new manager, so reporters or viewers left by earlier use cannot affect the
    // viewed state.
    Manager::Destroy();
    Manager::GetInstance()->SetReporterEntry(statistics.GetName(), &statistics);
    Manager::PerformEndFrameActions();
    ASSERT_FALSE(statistics.IsViewed());

    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(2);
    AddQuad(batch.GetLayer(0), 0.0f, 1.0f, Colour::Red, 0);
    batch.GetLayer(0)->Draw(true);
    EXPECT_EQ(statistics.GetSection(batch.GetProfilingName()), nullptr);

    StatisticsViewer viewer;
    Manager::GetInstance()->AddReportTarget(statistics.GetName(), &viewer);
    Manager::PerformEndFrameActions();
    ASSERT_TRUE(statistics.IsViewed());
    // Two layers of one batch add to one section named after the batch. The quads lie side by
    // side: none hides another.
    AddQuad(batch.GetLayer(0), -0.5f, 1.0f, Colour::Red, 0);
    // Sort key 3 keeps this quad out of the first one's call, so layer 0 makes two calls and layer
    // 1 one, the 3 expected below.
    AddQuad(batch.GetLayer(0), 0.5f, 1.0f, Colour::Red, 3);
    AddQuad(batch.GetLayer(1), 0.0f, 1.0f, Colour::Red, 0);
    batch.GetLayer(0)->Draw(true);
    batch.GetLayer(1)->Draw(true);
    Json::Value const* section = statistics.GetSection(batch.GetProfilingName());
    ASSERT_NE(section, nullptr);
    EXPECT_EQ((*section)["Triangles"].asInt(), 6);
    EXPECT_EQ((*section)["DrawCalls"].asInt(), 3);
    EXPECT_EQ(batch.GetLayer(1)->GetProfilingName(), batch.GetProfilingName());

    // The viewer is a local that the manager was given by pointer, so it is taken out before it
    // goes out of scope.
    Manager::GetInstance()->RemoveReportTarget(statistics.GetName(), &viewer);
    Manager::Destroy();
}

} // namespace VertBatchGLES2TestLocal
