/*
 * Measures the cost of one particle frame in two ways over the same dense effect, which is built
 * in memory. The first benchmark calls the Magic_ functions directly and copies each quad into a
 * batch buffer by hand; the second goes through MagicParticleSystem on a headless GL context.
 * Loading, emitter creation and a first update happen before the timed loops, so those measure a
 * settled population. Both report a "particles" counter, which shows whether the run really
 * carried the expected 20 * 500 = 10,000 particles. The kit and the file manager are shared by the
 * whole process, so each benchmark undoes its setup at the end.
 */
#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "platform/linux/gl/HeadlessEGLContext.h"
#include "platform/linux/particles/MagicParticles.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/GLFormatFinder.h"
#include "scene/particles/MagicParticleAtlasWrapper.h"
#include "scene/particles/MagicParticleSystem.h"
#include "tools/particletool/ParticleEffectWriter.h"
#include "tools/particletool/ParticleEffectSource.h"
#include "renderer/texturedata/PNGWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using namespace ParticleKit;

const int kEmitters = 20;
const uint32_t kParticlesPerEmitter = 500;
// Magic_Update takes this value as it is, about 16.67; MagicParticleSystem::Update takes seconds,
// so callers there divide by 1000.
const double kFrameMilliseconds = 1000.0 / 60.0;

// Twenty emitters of 500 long-lived particles each: 10,000 live particles once warmed up.
std::vector<uint8_t> MakeDenseEffect()
{
    EffectFileData data;
    data.folders.push_back(EffectFolder());
    EffectImage image;
    image.name = "dot";
    image.width = 8;
    image.height = 8;
    std::vector<unsigned char> bgra;
    std::string error;
    Vantle::ParticleEffectSource::DrawImage("disc", 8, 0.5f, bgra, error);
    Vantle::EncodePNG(bgra.data(), 8, 8, true, image.png);
    data.images.push_back(image);
    EmitterData emitter;
    emitter.name = "dense";
    emitter.duration = 100.0f;
    emitter.shape = EMITTERSHAPE_SPHERE;
    emitter.radius = 100.0f;
    ParticleTypeData type;
    // With no steady rate the burst alone supplies the particles, and it equals the maximum, so
    // the count is reached at once instead of growing during the run.
    type.rate = 0.0f;
    type.burst = kParticlesPerEmitter;
    type.maxParticles = kParticlesPerEmitter;
    // Equal bounds give the particles one common lifetime, long enough that the population does
    // not thin out between frames.
    type.lifeMin = 1000.0f;
    type.lifeMax = 1000.0f;
    type.speedMin = 1.0f;
    type.speedMax = 5.0f;
    type.spread = 180.0f;
    type.sizeStart = 2.0f;
    type.sizeEnd = 4.0f;
    type.spinMin = -90.0f;
    type.spinMax = 90.0f;
    type.gravity = Vector3f{0.0f, 0.0f, -1.0f};
    emitter.types.push_back(type);
    data.emitters.push_back(emitter);
    // The 0 is the index in data.emitters of the emitter just added.
    data.folders[0].emitters.push_back(0);
    return Vantle::ParticleEffectWriter::Write(data);
}

// One frame as the particle system runs it: every emitter advanced, then every particle's quad
// fetched from the kit and written into an atlas's batch buffer, flushed every 2048 quads.
void BM_UpdateAndBatchTenThousandParticles(benchmark::State& state)
{
    std::vector<uint8_t> const bytes = MakeDenseEffect();
    HM_FILE const file = Magic_OpenFileInMemory(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    HM_EMITTER const source = Magic_LoadEmitter(file, "dense");
    Magic_CreateAtlases(64, 64, 1, 0.5f);
    MAGIC_CHANGE_ATLAS change{};
    // Steps through the pending atlas changes without acting on them: there is no GL context here
    // and so no texture to fill.
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS)
    {
    }
    std::vector<HM_EMITTER> emitters;
    for (int i = 0; i < kEmitters; ++i)
    {
        HM_EMITTER const emitter = Magic_DuplicateEmitter(source);
        Magic_SetRandomMode(emitter, true);
        // The burst is emitted in this update, which keeps its cost out of the timed frames.
        Magic_Update(emitter, kFrameMilliseconds);
        emitters.push_back(emitter);
    }
    MAGIC_MATRIX view{};
    view.m[0] = view.m[5] = view.m[10] = view.m[15] = 1.0f;
    Vantle::MagicParticlesBuffer buffer(2048);
    size_t quads = 0;
    for (auto _ : state)
    {
        Magic_SetViewMatrix(&view);
        for (HM_EMITTER emitter : emitters)
        {
            Magic_Update(emitter, kFrameMilliseconds);
            MAGIC_RENDERED_LIST list{};
            Magic_CreateFirstRenderedParticlesList(emitter, &list);
            while (list.particles > 0)
            {
                MAGIC_PARTICLE_VERTEXES vertexes;
                while (Magic_GetNextParticleVertexes(&vertexes) == MAGIC_SUCCESS)
                {
                    // A full buffer starts again at quad 0, which stands for a flush. The count
                    // carries over between frames: 10,000 quads wrap a buffer of 2048 four times
                    // and leave 1808 queued, where the next frame goes on.
                    if (buffer.m_queuedQuads == buffer.GetCapacity())
                    {
                        buffer.m_queuedQuads = 0;
                    }
                    // Each quad owns four consecutive vertices, so quad 3 fills vertices 12 to 15.
                    Vantle::VertBatchVertex* out = &buffer.m_vertices[std::size_t(buffer.m_queuedQuads++) * 4];
                    for (int corner = 0; corner < 4; ++corner)
                    {
                        out[corner].x = vertexes.vertex[corner].x;
                        out[corner].y = vertexes.vertex[corner].y;
                        out[corner].z = vertexes.vertex[corner].z;
                        out[corner].u = vertexes.vertex[corner].u;
                        out[corner].v = vertexes.vertex[corner].v;
                        // The top byte of the colour is stored as a float without scaling it down
                        // to the range 0 to 1.
                        out[corner].a = float(vertexes.color >> 24);
                    }
                    ++quads;
                }
                Magic_CreateNextRenderedParticlesList(&list);
            }
        }
        // Keeps the compiler from dropping the vertex writes, whose results are not read
        // otherwise.
        benchmark::DoNotOptimize(buffer.m_vertices.data());
    }
    // The quads are summed over the timed frames, so dividing by the iterations gives the average
    // per frame.
    state.counters["particles"] = double(quads) / double(state.iterations());
    for (HM_EMITTER emitter : emitters)
    {
        Magic_UnloadEmitter(emitter);
    }
    Magic_UnloadEmitter(source);
    Magic_CloseAllFiles();
}
BENCHMARK(BM_UpdateAndBatchTenThousandParticles)->Unit(benchmark::kMillisecond);

const unsigned int kMemorySystemId = 0x9A7C;

// The same frame through the particle system itself, on a headless GL context: its Update, then
// its Render of the layer into a 2D batch layer, which is cleared again without drawing.
void BM_SystemUpdateAndRenderTenThousandParticles(benchmark::State& state)
{
    // Declared first so that it is destroyed last: the display manager, the particle system and
    // the batch below still have a context when they go.
    Vantle::HeadlessEGLContext context(64, 64);
    if (!context.IsValid())
    {
        state.SkipWithError("no headless OpenGL ES 2.0 context");
        return;
    }
    // The finder is shared by the process. It is cleared here and again at the end so that nothing
    // kept from one context is used with another, as the library may call this function several
    // times.
    Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
    Vantle::DisplayManagerIphone display;
    display.Init(nullptr, nullptr, false);
    std::vector<uint8_t> const bytes = MakeDenseEffect();
    auto* files = new Vantle::FileSystem_BasicMemFS;
    FileManager::GetInstance()->AddSystem(files, kMemorySystemId, 0);
    std::memcpy(files->CreateFile("particles/dense.ptc", int(bytes.size())), bytes.data(), bytes.size());
    {
        // The inner scope destroys the batch, the emitters and the system before the file system
        // they loaded from is removed.
        Vantle::MagicParticleSystem system;
        system.Init(Vantle::AsciiString("particles/dense.ptc"), 1, 2048, 64, 64, 1, 1.0f, 0.5f);
        std::vector<Vantle::SmartPtr<Vantle::IVantleParticleEmitter>> emitters;
        for (int i = 0; i < kEmitters; ++i)
        {
            emitters.push_back(system.CreateEmitter(Vantle::AsciiString("dense"), 0));
        }
        system.Update(float(kFrameMilliseconds / 1000.0));
        Vantle::VertBatch_GLES2 batch(64, 64, 65536, 1, 0);
        batch.SetNumLayers(1);
        Vantle::VertBatchLayer* layer = batch.GetLayer(0);
        for (auto _ : state)
        {
            system.Update(float(kFrameMilliseconds / 1000.0));
            system.Render(0, _Matrix44<float>::Identity, layer, nullptr);
            benchmark::DoNotOptimize(layer->GetDrawCallCount());
            // Without clearing, the draw calls of each frame would pile up on those before, and
            // later iterations would measure more work.
            layer->Clear();
            batch.Clear();
        }
        // Counted after the loop, since capturing the render data would otherwise be timed too.
        size_t live = 0;
        for (auto const& emitter : emitters)
        {
            std::vector<Vantle::ExtractParticleData> data;
            system.CaptureRenderData(emitter.Get(), data);
            live += data.size();
        }
        state.counters["particles"] = double(live);
    }
    FileManager::GetInstance()->RemoveSystem(files);
    Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
}
BENCHMARK(BM_SystemUpdateAndRenderTenThousandParticles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
