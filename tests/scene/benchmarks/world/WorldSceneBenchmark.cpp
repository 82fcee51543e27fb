// Update and draw submission of a city of 2,000 static buildings and a crowd of 500 robots: one
// frame through the 3D world scene (per-frame cull, lights, sort and material state), against the
// same draws issued directly with plain GL calls on the same programs and static buffers (the
// crowd's vertices rebuilt by the same batches into buffers of its own). Both run on the headless
// context in one process and report CPU time of the submitting thread; the GPU's work is waited
// for outside the timed region.
#include "scene/world/TestCity.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/threads/AbstractGenericThread.h"
#include "platform/linux/gl/HeadlessEGLContext.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/MatrixManager.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "scene/BinModelFile.h"
#include "scene/GameBinModel.h"
#include "scene/crowd/GameScene_Hazeland_CoreMaterial_Crowd.h"
#include "scene/crowd/SkinModelBatchBase.h"
#include "scene/crowd/SkinModelCrowd.h"
#include "scene/materials/Hazeland_CoreMaterial_Static.h"
#include "scene/skinned/SkinModelFile.h"
#include "scene/world/GameScene_Hazeland.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Vantle::SmartPtr;

// Passed both to the context and to the city's Populate call, so the two work with one surface
// size.
const int kWidth = 320;
const int kHeight = 180;
// A fixed step, independent of how long a frame really takes: both paths advance the scene by the
// same amount per frame, so 60 frames are one second of scene time on either side.
const float kFrameTime = 1.0f / 60.0f;
const u32 kBuildings = 2000;
const u32 kCitizens = 500;
const unsigned int kShaderSystemId = 0xBE7C;
// Capture reads surfaces, programs and buffers that drawing has brought into being, so some frames
// have to run before it.
const int kWarmUpFrames = 3;
const int kCoefficientCount = 9;

// The order is the layout of the scene's coefficient array: entry i takes the three floats from
// index 3 * i. IN_diffuse_L20 is entry 6, for example, and reads floats 18, 19 and 20.
char const* const kCoefficientNames[kCoefficientCount] = {
    "IN_diffuse_L00", "IN_diffuse_L1m1", "IN_diffuse_L10", "IN_diffuse_L11", "IN_diffuse_L2m2",
    "IN_diffuse_L2m1", "IN_diffuse_L20", "IN_diffuse_L21", "IN_diffuse_L22"};

// The static material keeps its GL buffer names to itself; the direct path draws from the very
// same buffers.
struct StaticBuffers : Vantle::Hazeland_CoreMaterial_Static
{
    // A derived class may name a protected member of its base in a pointer to member only through
    // itself. The resulting pointer belongs to the class that declares the member, so it applies
    // to a plain material and no cast to StaticBuffers is needed.
    static unsigned int Vertices(Vantle::Hazeland_CoreMaterial_Static const& material)
    {
        return material.*(&StaticBuffers::m_vertexBuffer);
    }
    static unsigned int Indices(Vantle::Hazeland_CoreMaterial_Static const& material)
    {
        return material.*(&StaticBuffers::m_indexBuffer);
    }
};

// Where one program keeps what the direct path sets.
struct ProgramSlots
{
    // Looks every name up once, so that no frame pays for a string lookup. The program must
    // already be linked. A name it does not use gives -1, which the glUniform calls silently
    // ignore, so one struct serves static and crowd programs alike.
    explicit ProgramSlots(GLuint program)
    {
        world = glGetUniformLocation(program, "worldmatrix");
        worldRotation = glGetUniformLocation(program, "worldmatrixrot");
        view = glGetUniformLocation(program, "viewmatrix");
        projection = glGetUniformLocation(program, "projectionmatrix");
        colour = glGetUniformLocation(program, "IN_material_colour");
        ambientColour = glGetUniformLocation(program, "IN_material_ambientcolour");
        ambientScale = glGetUniformLocation(program, "IN_scene_ambientscale");
        eye = glGetUniformLocation(program, "IN_scene_eye_pos");
        uvOffset = glGetUniformLocation(program, "IN_material_uvoffset");
        boneMats = glGetUniformLocation(program, "IN_bone_mats");
        lerp = glGetUniformLocation(program, "IN_scene_lerp");
        skymap = glGetUniformLocation(program, "IN_texture_skymap_specular");
        for (int i = 0; i < kCoefficientCount; ++i)
        {
            coefficients[i] = glGetUniformLocation(program, kCoefficientNames[i]);
        }
        // Must stay in the order of the Attribute enum, whose values index the locations stored
        // from this list.
        char const* const attributeNames[kAttributeCount] = {"IN_position", "IN_normal", "IN_vertexcolour", "IN_uv",
                                                            "IN_bone_pos0", "IN_bone_pos1", "IN_bone_norm0",
                                                            "IN_bone_norm1", "IN_boneWeights"};
        for (int i = 0; i < kAttributeCount; ++i)
        {
            attributes[i] = glGetAttribLocation(program, attributeNames[i]);
        }
    }

    // The values are array indices, and kAttributeCount has to stay last because it sizes both the
    // name list and the location array.
    enum Attribute
    {
        Position,
        Normal,
        VertexColour,
        UV,
        BonePos0,
        BonePos1,
        BoneNorm0,
        BoneNorm1,
        BoneWeights,
        kAttributeCount
    };

    // Signed, because -1 stands for a name the program does not have.
    GLint world, worldRotation, view, projection, colour, ambientColour, ambientScale, eye, uvOffset, boneMats, lerp,
        skymap;
    GLint coefficients[kCoefficientCount];
    GLint attributes[kAttributeCount];
};

// One draw the scene made in its first frame, as the direct path repeats it.
struct DirectDraw
{
    GLuint program = 0;
    // Points into the city's slot map and is shared by all draws of the same program.
    ProgramSlots const* slots = nullptr;
    // Borrowed from the scene and read again in each direct frame for its colours and alpha, so
    // the scene must outlive the draw list.
    Vantle::RendererMaterial const* material = nullptr;
    // A copy made at capture; later changes to the surface's matrix do not reach the direct path.
    _Matrix44<float> world;
    GLuint vertices = 0;
    GLuint indices = 0;
    // Used for static draws only. A crowd draw takes its count from the batch, since that can
    // change from frame to frame.
    GLsizei indexCount = 0;
    size_t indexOffset = 0;
    /// Set for a crowd batch: its vertices come from the batch each frame.
    Vantle::SkinModelBatchBase* batch = nullptr;
};

// The right vertex buffer must already be bound to GL_ARRAY_BUFFER: glVertexAttribPointer records
// that binding and then reads its last argument as a byte offset into it. Size counts floats,
// while stride and offset count bytes.
void EnableAttribute(GLint location, GLint size, GLsizei stride, size_t offset)
{
    // An attribute the program does not use has location -1, which the cast below would turn into
    // a huge index and a GL error.
    if (location < 0)
    {
        return;
    }
    glEnableVertexAttribArray(GLuint(location));
    glVertexAttribPointer(GLuint(location), size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void const*>(offset));
}

// Runs after each draw, because the next program may use other locations and an array left enabled
// would still point into this draw's buffer.
void DisableAttributes(ProgramSlots const& slots)
{
    for (GLint location : slots.attributes)
    {
        if (location >= 0)
        {
            glDisableVertexAttribArray(GLuint(location));
        }
    }
}

/// The benchmark's one city: the context, the bundle, the scene and, once captured, the direct
/// draws of its first frames.
class BenchCity
{
public:
    // Builds the city on the first call and keeps it until the process ends, so both benchmarks
    // measure the same scene on the same context. A failed setup is not tried again: later calls
    // find the same error.
    static BenchCity& Get()
    {
        static BenchCity city;
        return city;
    }

    bool IsValid() const { return m_valid; }
    std::string const& GetError() const { return m_error; }

    // The step in time and the clear are part of the timed work here and in DirectFrame, so
    // neither tips the comparison.
    void SceneFrame()
    {
        m_scene->AddTime(kFrameTime);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_scene->Render();
    }

    // Replays the captured list at three rates: fixed state once per frame, camera and lighting at
    // each change of program, and matrices, colours and buffers for each draw. Time still advances
    // through the scene, so that cost is counted on this side too.
    void DirectFrame()
    {
        m_scene->AddTime(kFrameTime);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glDisable(GL_BLEND);
        Vantle::Renderer::Scenegraph& graph = m_scene->GetScenegraph();
        // Zero is not the name of a program, so the first draw selects its program and sends the
        // frame uniforms. Uniform values belong to a program, hence the resend on each change:
        // draws with programs A, B, A send them three times.
        GLuint current = 0;
        for (DirectDraw const& draw : m_draws)
        {
            ProgramSlots const& slots = *draw.slots;
            if (draw.program != current)
            {
                current = draw.program;
                glUseProgram(current);
                SetFrameUniforms(slots, graph);
            }
            Vantle::RendererMaterial const& material = *draw.material;
            glUniformMatrix4fv(slots.world, 1, GL_FALSE, draw.world.m);
            // The upper left 3x3 part of a column-major matrix: its columns start at 0, 4 and 8,
            // and elements 3, 7 and 11 drop out. Any scale in the world matrix stays in.
            float const rotation[9] = {draw.world.m[0], draw.world.m[1], draw.world.m[2], draw.world.m[4],
                                       draw.world.m[5], draw.world.m[6], draw.world.m[8], draw.world.m[9],
                                       draw.world.m[10]};
            glUniformMatrix3fv(slots.worldRotation, 1, GL_FALSE, rotation);
            glUniform4f(slots.colour, material.GetDiffuseColour().x, material.GetDiffuseColour().y,
                        material.GetDiffuseColour().z, material.GetAlpha());
            glUniform3f(slots.ambientColour, material.GetAmbientColour().x, material.GetAmbientColour().y,
                        material.GetAmbientColour().z);
            glUniform2f(slots.uvOffset, 0.0f, 0.0f);
            // A crowd batch has its own vertex layout, bone matrices and index count, so it leaves
            // the static path here.
            if (draw.batch != nullptr)
            {
                DrawBatch(draw, slots);
                continue;
            }
            glBindBuffer(GL_ARRAY_BUFFER, draw.vertices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, draw.indices);
            // The offsets below are the byte layout of VertexFormat written out: position at 0,
            // normal at 12, four colour floats at 24 and uv at 40, ending at 48. A change to that
            // struct has to be repeated here.
            GLsizei const stride = GLsizei(sizeof(Vantle::Hazeland_CoreMaterial_Static::VertexFormat));
            EnableAttribute(slots.attributes[ProgramSlots::Position], 3, stride, 0);
            EnableAttribute(slots.attributes[ProgramSlots::Normal], 3, stride, 12);
            EnableAttribute(slots.attributes[ProgramSlots::VertexColour], 4, stride, 24);
            EnableAttribute(slots.attributes[ProgramSlots::UV], 2, stride, 40);
            glDrawElements(GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_SHORT,
                           reinterpret_cast<void const*>(draw.indexOffset));
            DisableAttributes(slots);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    // The length of the captured list, fixed once the constructor has run. The scene benchmark
    // reports this number too; it is not counted during its loop.
    size_t GetDrawCount() const { return m_draws.size(); }

    /// Resets the GL state the scene's display manager caches, after the direct path changed it
    /// behind its back.
    void ResetDisplayState() { m_display->Init(nullptr, nullptr, false); }

private:
    // Each step relies on those before it: context, shader files, display manager, palette size,
    // models, scene, warm-up, capture. An early return leaves m_valid false with the reason in
    // m_error, and the benchmarks then skip.
    BenchCity() : m_context(kWidth, kHeight)
    {
        if (!m_context.IsValid())
        {
            m_error = "no headless OpenGL ES 2.0 context: " + m_context.GetError();
            return;
        }
        // Makes the calling thread the render thread, so the first call of Get has to come from
        // the thread that will draw.
        Vantle::DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
        Vantle::FileSystem_Direct* shaders = new Vantle::FileSystem_Direct;
        shaders->Initialise(VANTLE_BUNDLE_SOURCE_DIR, true);
        FileManager::GetInstance()->AddSystem(shaders, kShaderSystemId, 0);
        Vantle::iPhone::GLFormatFinder::SetInstance(nullptr);
        m_display = std::make_unique<Vantle::DisplayManagerIphone>();
        m_display->Init(nullptr, nullptr, false);
        // Matrices set through MatrixManager go on to the shader manager. The direct path does not
        // use this route and uploads its matrices itself.
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink(&Vantle::GLES2ShaderManager::FeedMatrix));
        // As the shell does once the context exists: palettes and crowd batches as large as the
        // driver's uniform budget allows.
        Vantle::SkinModelFile::SetMaximumPaletteSize(Vantle::GLES2ShaderManager::GetInstance()->GetMaximumBoneCount());
        // Comes after the palette size is set, so that models and crowd batches made from here on
        // are built with that limit.
        m_city = std::make_unique<VantleWorldTest::TestCity>(VANTLE_WORLD_BUNDLE_DIR);
        if (!m_city->LoadModels(m_error))
        {
            return;
        }
        m_scene = SmartPtr<Vantle::GameScene_Hazeland>(new Vantle::GameScene_Hazeland(
            Vantle::AsciiString("Lightmaps/lightingMap.tex"), Vantle::AsciiString("Lightmaps/reflectionMap.tex"), 0.4f));
        m_scene->LoadAssets();
        m_city->Populate(*m_scene, VantleWorldTest::CityLayout{kBuildings, 0, kCitizens}, kWidth, kHeight);
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        for (int i = 0; i < kWarmUpFrames; ++i)
        {
            SceneFrame();
        }
        // Waits for the GPU to finish the warm-up frames, so none of their work runs on into the
        // first measurement.
        glFinish();
        Capture();
        // With an empty list the direct benchmark would time bare clears, so this counts as a
        // failed setup.
        m_valid = !m_draws.empty();
        if (!m_valid)
        {
            m_error = "the scene drew nothing";
        }
    }

    // Creates the slots on first use of a program. They sit behind a unique_ptr, so the raw
    // pointers held by the draws stay valid as the map grows.
    ProgramSlots const* SlotsOf(GLuint program)
    {
        auto found = m_slots.find(program);
        if (found == m_slots.end())
        {
            found = m_slots.emplace(program, std::make_unique<ProgramSlots>(program)).first;
        }
        return found->second.get();
    }

    // Repeats what the last scene frame drew, in its order.
    void Capture()
    {
        // A surface names only its material, so this map from crowd material to batch is how the
        // loop below tells a crowd surface from a static one and finds its vertices.
        std::map<Vantle::RendererMaterial const*, Vantle::SkinModelBatchBase*> batches;
        for (auto const& crowd : m_scene->GetCrowds())
        {
            for (auto const& batch : crowd.second->GetBatches())
            {
                batches[batch->m_crowdMaterial.Get()] = batch.get();
            }
        }
        for (Vantle::Renderer::DrawSurface_Ref* surface : m_scene->GetScenegraph().GetSurfaces())
        {
            // The visible set is frozen here: what was culled in the captured frame is left out of
            // all direct frames.
            if (surface->culled || surface->material == nullptr)
            {
                continue;
            }
            // A material of another type gives a null cast and so a null program, and is skipped
            // together with forward-lit variants that have no program.
            auto* material = dynamic_cast<Vantle::HazelandMaterial*>(surface->material);
            Vantle::GLES2Program* program =
                material != nullptr ? material->GetVariant(Vantle::RendererMaterial::RenderPass_ForwardLit).program
                                    : nullptr;
            if (program == nullptr)
            {
                continue;
            }
            DirectDraw draw;
            draw.program = program->GetGLProgram();
            draw.slots = SlotsOf(draw.program);
            draw.material = material;
            draw.world = surface->world;
            auto const batch = batches.find(material);
            if (batch != batches.end())
            {
                draw.batch = batch->second;
                // Names of its own, so uploads by the direct path do not overwrite the buffers of
                // the crowd material. They get their storage from glBufferData in DrawBatch.
                glGenBuffers(1, &draw.vertices);
                glGenBuffers(1, &draw.indices);
                m_draws.push_back(draw);
                continue;
            }
            auto* fixed = dynamic_cast<Vantle::Hazeland_CoreMaterial_Static*>(material);
            if (fixed == nullptr || fixed->GetDrawSurface() == nullptr)
            {
                continue;
            }
            Vantle::GameBinModel_DrawSurf const& drawSurface = *fixed->GetDrawSurface();
            Vantle::BinModelFile::BinModelFileMesh const& mesh =
                *drawSurface.owner->m_modelFile->GetMesh(u32(drawSurface.meshIndex));
            draw.vertices = StaticBuffers::Vertices(*fixed);
            draw.indices = StaticBuffers::Indices(*fixed);
            // The index buffer is treated as one face order per octant, laid end to end, each as
            // long as list 0. With 36 indices in a list, octant 3 starts at index 108, which is
            // byte 216.
            draw.indexCount = GLsizei(mesh.m_sortedFaces.m_octantLists[0].size());
            draw.indexOffset = size_t(surface->sortOctant) * size_t(draw.indexCount) * sizeof(u16);
            m_draws.push_back(draw);
        }
    }

    // The program must already be current, because glUniform calls write to the current one. View,
    // projection and eye are those the scenegraph last held.
    void SetFrameUniforms(ProgramSlots const& slots, Vantle::Renderer::Scenegraph& graph)
    {
        glUniformMatrix4fv(slots.view, 1, GL_FALSE, graph.GetView().m);
        glUniformMatrix4fv(slots.projection, 1, GL_FALSE, graph.GetProjection().m);
        glUniform3f(slots.eye, graph.GetEyePosition().x, graph.GetEyePosition().y, graph.GetEyePosition().z);
        glUniform1f(slots.ambientScale, m_scene->GetAmbientScale());
        // May be null. The loop condition then stops before the first pass and the program keeps
        // the coefficients it has.
        float const* coefficients = m_scene->GetSHCoefficients();
        for (int i = 0; i < kCoefficientCount && coefficients != nullptr; ++i)
        {
            glUniform3fv(slots.coefficients[i], 1, coefficients + 3 * i);
        }
        // Programs without the sampler skip the texture bind altogether, as do scenes without a
        // reflection map.
        if (slots.skymap >= 0 && m_scene->GetReflectionMap())
        {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m_scene->GetReflectionMap()->GetGLTextureName());
            // A sampler takes the number of a texture unit, not a texture name; 0 matches
            // GL_TEXTURE0 above.
            glUniform1i(slots.skymap, 0);
        }
    }

    // Both buffers are bound first because the uploads and the attribute pointers below act on
    // whatever is bound.
    void DrawBatch(DirectDraw const& draw, ProgramSlots const& slots)
    {
        Vantle::SkinModelBatchBase& batch = *draw.batch;
        glBindBuffer(GL_ARRAY_BUFFER, draw.vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, draw.indices);
        // Runs in each direct frame, so the CPU cost of rebuilding a crowd is measured here as
        // well. When it returns false, the buffers still hold the vertices of an earlier upload
        // and are drawn again.
        if (batch.Update())
        {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.m_skinVertices.size() * sizeof(Vantle::SkinnedCrowdVertex)),
                         batch.m_skinVertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.m_indices.size() * sizeof(u16)),
                         batch.m_indices.data(), GL_STREAM_DRAW);
        }
        // The byte layout of SkinnedCrowdVertex: two positions and two normals of 12 bytes each,
        // uv at 48, four colour floats at 56 and one weight at 72, ending at 76.
        GLsizei const stride = GLsizei(sizeof(Vantle::SkinnedCrowdVertex));
        EnableAttribute(slots.attributes[ProgramSlots::BonePos0], 3, stride, 0);
        EnableAttribute(slots.attributes[ProgramSlots::BonePos1], 3, stride, 12);
        EnableAttribute(slots.attributes[ProgramSlots::BoneNorm0], 3, stride, 24);
        EnableAttribute(slots.attributes[ProgramSlots::BoneNorm1], 3, stride, 36);
        EnableAttribute(slots.attributes[ProgramSlots::UV], 2, stride, 48);
        EnableAttribute(slots.attributes[ProgramSlots::VertexColour], 4, stride, 56);
        EnableAttribute(slots.attributes[ProgramSlots::BoneWeights], 1, stride, 72);
        // Each vertex carries positions and normals for two frames, so this one number moves the
        // crowd between them without an upload.
        glUniform1f(slots.lerp, batch.m_frameFraction);
        // Element 0 of an empty vector must not be touched, so an empty batch passes null with a
        // count of zero.
        glUniformMatrix4fv(slots.boneMats, GLsizei(batch.m_instanceMatrices.size()), GL_FALSE,
                           batch.m_instanceMatrices.empty() ? nullptr : batch.m_instanceMatrices[0].m);
        // The count is what the batch has written, which need not be the full size of m_indices.
        // The null pointer means the start of the bound index buffer.
        glDrawElements(GL_TRIANGLES, GLsizei(batch.m_writtenIndexCount), GL_UNSIGNED_SHORT, nullptr);
        DisableAttributes(slots);
    }

    // Declared first, so it is built before and destroyed after the members that hold GL objects.
    Vantle::HeadlessEGLContext m_context;
    std::unique_ptr<Vantle::DisplayManagerIphone> m_display;
    std::unique_ptr<VantleWorldTest::TestCity> m_city;
    SmartPtr<Vantle::GameScene_Hazeland> m_scene;
    std::map<GLuint, std::unique_ptr<ProgramSlots>> m_slots;
    std::vector<DirectDraw> m_draws;
    bool m_valid = false;
    std::string m_error;
};

void BM_CityFrameThroughScene(benchmark::State& state)
{
    BenchCity& city = BenchCity::Get();
    if (!city.IsValid())
    {
        state.SkipWithError(city.GetError().c_str());
        return;
    }
    // The benchmark may run again after direct frames have changed GL state, so the cached state
    // is brought back in line before the loop.
    city.ResetDisplayState();
    for (auto _ : state)
    {
        city.SceneFrame();
        // The wait for the GPU falls between pause and resume. It also keeps one frame's work from
        // piling up behind the next.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draws"] = double(city.GetDrawCount());
}
BENCHMARK(BM_CityFrameThroughScene)->Unit(benchmark::kMillisecond);

void BM_CityFrameDirectGL(benchmark::State& state)
{
    BenchCity& city = BenchCity::Get();
    if (!city.IsValid())
    {
        state.SkipWithError(city.GetError().c_str());
        return;
    }
    for (auto _ : state)
    {
        city.DirectFrame();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    // DirectFrame sets depth, culling and blending itself, so the reset comes after the loop, for
    // the scene frames that may follow.
    city.ResetDisplayState();
    state.counters["draws"] = double(city.GetDrawCount());
}
BENCHMARK(BM_CityFrameDirectGL)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
