// 100,000 small textured quads per frame on the headless context, two ways:
// - "QuadsThroughBatch": through a vertex batch layer (AddQuadEx per quad, then Draw), as the game and UI draw;
// - "QuadsRawFloor": the least the same picture costs: the quads' vertices written straight into one
//   array, one upload into one vertex buffer and one glDrawElements over a static index buffer.
// Both draw with the same program and texture and finish the frame with glFinish. Compare their CPU
// times per frame: the difference is what the batching costs.

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/threads/AbstractGenericThread.h"
#include "platform/linux/gl/HeadlessEGLContext.h"
#include "renderer/2D/VertBatchTexture.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayManager.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/Texture2D.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace VertBatchQuadsBenchmarkLocal
{
using namespace Vantle;

// At four vertices each this makes 400,000 vertices, far beyond the 65,536 that 16-bit indices can
// address, so the raw floor uses 32-bit ones.
const int kQuadCount = 100000;
const int kVerticesPerQuad = 4;
const int kIndicesPerQuad = 6;
// Clip space is 2 units wide, so a quad side of 0.015 covers 0.015 / 2 * 256 = 1.92 pixels of this
// surface.
const int kSurfaceSide = 256;
const int kTextureSide = 4;
// Quads of about two pixels: the rasteriser's share stays small and equal for both ways.
const float kQuadSide = 0.015f;
// Fixed, so both ways and repeated runs draw the same quads.
const unsigned kSeed = 20261214;
const unsigned int kBundleSystemId = 0xBE7C;
// RGBA, 8 bits a channel, among the formats every device holds.
const unsigned int kRGBAFormatIndex = 3;

struct Quad
{
    // The centre of the quad in clip units. The raw floor steps half a side from it to reach the
    // corners.
    float x;
    float y;
    Colour colour;
};

// The GL context, the display, the bundle's shaders and one small texture, made once for the
// process: the benchmarks run one after the other on the main thread.
class Scene
{
public:
    // Builds the scene on the first call and keeps it until the process ends. A failed build is
    // kept too: it is not tried again, and each benchmark then skips with the same error.
    static Scene& Get()
    {
        static Scene s_scene;
        return s_scene;
    }

    bool IsValid() const { return m_valid; }
    char const* GetError() const { return m_error.c_str(); }
    std::vector<Quad> const& GetQuads() const { return m_quads; }
    SmartPtr<VertBatchTexture> const& GetBatchTexture() const { return m_batchTexture; }
    Texture* GetTexture() const { return m_texture.Get(); }

private:
    // The steps depend on each other: the context must be current before any GL call, and the
    // display and bundle must be ready before the texture and program are made. An early return
    // leaves m_valid false and the reason in m_error.
    Scene() : m_context(kSurfaceSide, kSurfaceSide)
    {
        if (!m_context.IsValid())
        {
            m_error = "no headless EGL context: " + m_context.GetError();
            return;
        }
        // Null if GL cannot answer. OpenGL ES 2.0 itself takes only 8- and 16-bit indices, and
        // this extension adds GL_UNSIGNED_INT to glDrawElements.
        char const* extensions = reinterpret_cast<char const*>(glGetString(GL_EXTENSIONS));
        if (extensions == nullptr || std::strstr(extensions, "GL_OES_element_index_uint") == nullptr)
        {
            m_error = "the raw floor needs 32-bit indices (GL_OES_element_index_uint)";
            return;
        }
        // Names the calling thread as the render thread before any display or texture work, so the
        // first Scene::Get must come from the thread that draws.
        DisplayManager::SetRenderThreadID(AbstractGenericThread::GetCurrentThreadID());
        // Handed to the file manager below, and the scene does not delete it. It has to be
        // registered before BindProgram needs the shaders.
        m_bundle = new FileSystem_Direct;
        m_bundle->Initialise(VANTLE_BUNDLE_SOURCE_DIR, true);
        FileManager::GetInstance()->AddSystem(m_bundle, kBundleSystemId, 0);
        m_display = std::make_unique<DisplayManagerIphone>();
        m_display->Init(nullptr, nullptr, false);
        MakeTexture();
        MakeQuads();
        // Binding the program here brings a failure out during setup rather than inside a timed
        // loop. Without a texture the program is not tried, so one message covers both cases.
        m_valid = m_texture && GLES2ShaderManager::GetInstance()->BindProgram(PROGRAM_INDEX_UNLIT);
        if (!m_valid)
        {
            m_error = "the textured 2D program or the texture could not be made";
        }
    }

    void MakeTexture()
    {
        std::vector<u8> pixels;
        for (int i = 0; i < kTextureSide * kTextureSide; ++i)
        {
            pixels.insert(pixels.end(), {255, 255, 255, 255});
        }
        TextureInfo::DataInfo info;
        info.pixelFormat = GuaranteedPixelFormat_OpenGLES2::formats[kRGBAFormatIndex];
        info.width = kTextureSide;
        info.height = kTextureSide;
        info.originalWidth = kTextureSide;
        info.originalHeight = kTextureSide;
        SmartPtr<TextureSource> source(new MemoryBlockTextureSource(
            info, pixels.data(), static_cast<unsigned>(pixels.size()), AsciiString("benchmark texture")));
        // The side of 4 is already a power of two, so the padding mode has nothing to add and
        // texture coordinates from 0 to 1 span the whole picture.
        m_texture = Texture2D::Load(source, 0, Texture::POW2_PAD, true);
        m_batchTexture = SmartPtr<VertBatchTexture>(new VertBatchTexture());
        // Wraps the same texture the raw floor binds directly, so both ways sample one texture.
        m_batchTexture->SetTexture(SmartPtr<Texture>(m_texture.Get()));
    }

    void MakeQuads()
    {
        std::mt19937 random(kSeed);
        // The outermost corner lies at 0.99 + 0.0075 = 0.9975, still inside the clip range of 1,
        // so no quad is cut at the edge.
        std::uniform_real_distribution<float> place(-0.99f, 0.99f);
        m_quads.reserve(kQuadCount);
        for (int i = 0; i < kQuadCount; ++i)
        {
            // Keeps 24 random bits for the colour. The alpha byte is then set to 0xFF, which makes
            // the quads opaque.
            u32 const rgb = static_cast<u32>(random()) & 0x00FFFFFFu;
            // A braced list is evaluated left to right, so x takes its random number before y and
            // the sequence stays the same.
            m_quads.push_back({place(random), place(random), Colour(0xFF000000u | rgb)});
        }
    }

    // Declared first, so it is built before the other members and destroyed after them: the
    // display and textures go while the context still exists.
    HeadlessEGLContext m_context;
    FileSystem_Direct* m_bundle = nullptr;
    std::unique_ptr<DisplayManagerIphone> m_display;
    SmartPtr<Texture2D> m_texture;
    SmartPtr<VertBatchTexture> m_batchTexture;
    std::vector<Quad> m_quads;
    std::string m_error;
    bool m_valid = false;
};

void QuadsThroughBatch(benchmark::State& state)
{
    // Fetched before the timed loop, so building the scene is not measured.
    Scene& scene = Scene::Get();
    if (!scene.IsValid())
    {
        state.SkipWithError(scene.GetError());
        return;
    }
    // Has room for exactly one frame, 400,000 vertices, so the batch must be cleared before each
    // refill.
    VertBatch_GLES2 batch(64, 64, kQuadCount * kVerticesPerQuad, 1, 0);
    batch.SetNumLayers(1);
    VertBatchLayer* layer = batch.GetLayer(0);
    _Vector2<float> const size(kQuadSide, kQuadSide);
    _Vector2<float> const pivot(0.0f, 0.0f);
    for (auto _ : state)
    {
        batch.Clear();
        for (Quad const& quad : scene.GetQuads())
        {
            layer->AddQuadEx(_Vector3<float>(quad.x, quad.y, 0.0f), size, 0.0f, scene.GetBatchTexture().Get(),
                             quad.colour, nullptr, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, pivot, VERTBATCHBLENDMODE_ALPHA,
                             0, false);
        }
        layer->Draw(true);
        // Waits until GL has completed the frame, so work left over from one iteration does not
        // run into the next.
        glFinish();
    }
    state.counters["drawcalls"] = batch.GetDrawCallsMade();
    state.SetItemsProcessed(state.iterations() * kQuadCount);
}

void QuadsRawFloor(benchmark::State& state)
{
    Scene& scene = Scene::Get();
    if (!scene.IsValid())
    {
        state.SkipWithError(scene.GetError());
        return;
    }
    std::vector<VertBatchVertex> vertices(static_cast<size_t>(kQuadCount) * kVerticesPerQuad);
    std::vector<u32> indices;
    indices.reserve(static_cast<size_t>(kQuadCount) * kIndicesPerQuad);
    // Two triangles a quad over corners stored top left, top right, bottom right, bottom left.
    // Quad 0 gives 0, 2, 1 and 0, 3, 2, and quad 1 gives 4, 6, 5 and 4, 7, 6. Both wind
    // counter-clockwise, GL's default front face.
    for (u32 b = 0; b < static_cast<u32>(kQuadCount * kVerticesPerQuad); b += kVerticesPerQuad)
    {
        indices.insert(indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    // The indices are the same in each frame, so they are uploaded once, outside the timed loop.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(u32)), indices.data(),
                 GL_STATIC_DRAW);
    DisplayManager* display = DisplayManager::GetInstance();
    GLES2ShaderManager* shaders = GLES2ShaderManager::GetInstance();
    float const half = kQuadSide / 2.0f;
    for (auto _ : state)
    {
        VertBatchVertex* out = vertices.data();
        for (Quad const& quad : scene.GetQuads())
        {
            // The colour is unpacked once a quad and repeated at its four corners.
            float const r = static_cast<float>(quad.colour.GetRed());
            float const g = static_cast<float>(quad.colour.GetGreen());
            float const b = static_cast<float>(quad.colour.GetBlue());
            float const a = static_cast<float>(quad.colour.GetAlpha());
            *out++ = {quad.x - half, quad.y + half, 0.0f, 0.0f, 0.0f, r, g, b, a, 0.0f, 0.0f, 0.0f};
            *out++ = {quad.x + half, quad.y + half, 0.0f, 1.0f, 0.0f, r, g, b, a, 0.0f, 0.0f, 0.0f};
            *out++ = {quad.x + half, quad.y - half, 0.0f, 1.0f, 1.0f, r, g, b, a, 0.0f, 0.0f, 0.0f};
            *out++ = {quad.x - half, quad.y - half, 0.0f, 0.0f, 1.0f, r, g, b, a, 0.0f, 0.0f, 0.0f};
        }
        // Set again in each iteration, so the cost of the draw state is part of the frame.
        display->SetDrawColour(Colour::White);
        display->SetAlphaBlend(true);
        display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA, VANTLEBLEND_SRCALPHA, VANTLEBLEND_ONE);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        // Replaces the buffer's whole store in each frame, which lets the driver hand out new
        // memory instead of waiting for a draw that still reads the old.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(VertBatchVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        // Has to come before GetCurrentProgram, whose attribute locations are used below.
        shaders->BindProgram(PROGRAM_INDEX_UNLIT);
        scene.GetTexture()->Set(nullptr);
        GLES2Program* program = shaders->GetCurrentProgram();
        struct Attribute
        {
            GLES2Program::FixedLocation m_location;
            int m_size;
            uintptr_t m_offset;
        };
        // Component counts and byte offsets follow the order in which the corners are written:
        // position at 0, texture coordinates after 3 floats at 12, colour after 5 at 20, normal
        // after 9 at 36. They must change together with VertBatchVertex.
        Attribute const attributes[] = {{GLES2Program::FIXED_POSITION, 3, 0},
                                        {GLES2Program::FIXED_NORMAL, 3, 36},
                                        {GLES2Program::FIXED_UV, 2, 12},
                                        {GLES2Program::FIXED_VERTEXCOLOUR, 4, 20}};
        for (Attribute const& attribute : attributes)
        {
            int const location = program->GetFixedLocation(attribute.m_location);
            // A location of -1 means the program has no such attribute. Cast to unsigned it would
            // be an invalid index for GL.
            if (location != -1)
            {
                // The last argument is an offset into the buffer bound to GL_ARRAY_BUFFER, so the
                // vertex buffer must still be bound here.
                glVertexAttribPointer(static_cast<GLuint>(location), attribute.m_size, GL_FLOAT, GL_FALSE,
                                      static_cast<GLsizei>(sizeof(VertBatchVertex)),
                                      reinterpret_cast<void const*>(attribute.m_offset));
            }
        }
        // Null means the start of the bound index buffer. The count is 100,000 * 6 = 600,000
        // indices.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        scene.GetTexture()->UnSet(true);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glFinish();
    }
    // Unbound before the buffers are deleted, so code that runs later starts with no index buffer
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
    state.SetItemsProcessed(state.iterations() * kQuadCount);
}

BENCHMARK(QuadsThroughBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(QuadsRawFloor)->Unit(benchmark::kMillisecond);

} // namespace VertBatchQuadsBenchmarkLocal
