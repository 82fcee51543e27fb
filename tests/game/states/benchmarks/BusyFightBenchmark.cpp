// One frame of a busy fight as the play state runs it: a robot of 30 segments with every turret
// hunting, 50 enemies around it, 200 projectiles in flight, a street of buildings and a sky of
// particle effects. Enemies and projectiles that die are replaced before the next frame, so every
// frame carries the same load. The reported CPU time per iteration is the main thread's time for
// the session's update (touch model, entity updates, collision pass, removals), the particles'
// update, and the draw submission: the entities and particles filling the layered vertex batch
// and the batch's layers handed to GL on a headless context (llvmpipe renders on other threads;
// the frame is not waited for).

#include "game/states/SessionTestSupport.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/math/Random.h"
#include "game/entities/EntityGameLinks.h"
#include "game/world/Building.h"
#include "platform/linux/gl/HeadlessEGLContext.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/MatrixManager.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "scene/particles/MagicParticleSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace BusyFightLocal
{
using SessionTestSupport::SessionEnvironment;

constexpr int kSegments = 30;
constexpr int kEnemies = 50;
constexpr int kProjectiles = 200;
constexpr int kBuildingsPerSide = 10;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr unsigned int kBundleSystemId = 0xF1A7;
constexpr int kBatchVertices = 60000;
// The game's particle set-up.
constexpr unsigned int kParticleLayers = 14;
constexpr unsigned int kParticleQuads = 2048;
constexpr u16 kParticleAtlasSize = 1024;
// Looping effects over the fight, beside those the explosions make.
char const* const kLoopingEffects[] = {"snakeTrail", "landingRubble", "clouds", "mechJets", "heal"};
constexpr int kLoopingEmitters = 20;
// Secondary colours in turn: neither mixed nor merged, so the chain keeps its length.
char const* const kColours[] = {"orange", "green", "purple"};

int CountActive(IEntityBuilder* builder)
{
    int count = 0;
    for (IEntity* entity = builder->GetFirst(); entity != nullptr; entity = entity->GetNext())
    {
        count += entity->IsSetToDestroy() ? 0 : 1;
    }
    return count;
}

class BusyFight : public SessionEnvironment
{
public:
    /// False, saying why, without a GL context or the built bundle's particles.
    bool SetUp()
    {
        m_gl = std::make_unique<Vantle::HeadlessEGLContext>(kWidth, kHeight);
        if (!m_gl->IsValid())
        {
            std::fprintf(stderr, "no GL context: %s\n", m_gl->GetError().c_str());
            return false;
        }
        Vantle::DisplayManager::SetRenderThreadID(Vantle::AbstractGenericThread::GetCurrentThreadID());
        m_bundle = new Vantle::FileSystem_Direct;
        m_bundle->Initialise(VANTLE_GAME_BUNDLE_DIR, true);
        FileManager::GetInstance()->AddSystem(m_bundle, kBundleSystemId, 0);
        m_display = std::make_unique<Vantle::DisplayManagerIphone>();
        m_display->Init(nullptr, nullptr, false);
        m_display->SetRenderResolution(kWidth, kHeight);
        m_display->SetWindowSize(0, kHeight, 0, kWidth);
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink(&Vantle::GLES2ShaderManager::FeedMatrix));
        MatrixManager::ResetAllStacks();
        MatrixManager::SetupOrtho(kHeight * 0.5f, -kHeight * 0.5f, -kWidth * 0.5f, kWidth * 0.5f, -1.0f, 1.0f, nullptr);
        m_batch = std::make_unique<Vantle::VertBatch_GLES2>(64, 64, kBatchVertices, 1, 0);
        m_batch->SetNumLayers(DRAWLAYER_UI_POPUPS + 1);
        EntityGameLinks::SetVertBatch(m_batch.get());
        m_particles = std::make_unique<Vantle::MagicParticleSystem>();
        if (!m_particles->Init(Vantle::AsciiString("particles/particles.ptc"), kParticleLayers, kParticleQuads,
                               kParticleAtlasSize, kParticleAtlasSize, 1, 1.0f, 0.5f))
        {
            std::fprintf(stderr, "no particles in the bundle %s\n", VANTLE_GAME_BUNDLE_DIR);
            return false;
        }
        Vantle::MagicParticleSystem* particles = m_particles.get();
        EntityGameLinks::SetEmitterFactory(EntityGameLinks::EmitterFactory(
            [particles](Vantle::AsciiString const& name, unsigned int layer, Vantle::SourceLocation const& where) {
                return particles->CreateEmitter(name, layer, where);
            }));
        Start();
        m_buildings = new Building::Builder();
        m_manager->AddBuilder(m_buildings);
        m_buildings->LoadContent();
        RobotTestSupport::ParseInto(m_buildings->GetPropertyContainer(), "Building.xml");
        Math::g_random = Math::Random(7);
        std::vector<char const*> chain;
        for (int index = 0; index < kSegments; ++index)
        {
            chain.push_back(kColours[index % 3]);
        }
        // The victory mark keeps the chain whole: its segments take no damage, so every frame
        // carries all 30 turrets.
        MakeChain(chain)->SetVictory(true);
        m_session->Create();
        for (int index = 0; index < kBuildingsPerSide * 2; ++index)
        {
            EntitySpawnInfo info;
            info.m_position = _Vector2<float>(-900.0f + 180.0f * (index % kBuildingsPerSide), index < kBuildingsPerSide ? 400.0f : -400.0f);
            m_manager->Create(ENTITY_TYPE_BUILDING, &info, Vantle::AsciiString("house"));
        }
        for (int index = 0; index < kLoopingEmitters; ++index)
        {
            Vantle::SmartPtr<Vantle::IVantleParticleEmitter> emitter = m_particles->CreateEmitter(
                Vantle::AsciiString(kLoopingEffects[index % 5]), static_cast<unsigned int>(index % 9));
            if (emitter)
            {
                emitter->ForceLooping(true);
                emitter->SetPosition(_Vector3<float>(-800.0f + 80.0f * index, (index % 2) ? 250.0f : -250.0f, 0.0f));
                m_emitters.push_back(emitter);
            }
        }
        // Past the landing, so the robot walks and fights.
        for (int frame = 0; frame < 180; ++frame)
        {
            Frame();
            m_particles->Update(kFrame);
        }
        return true;
    }

    void TearDown()
    {
        m_emitters.clear();
        Stop();
        EntityGameLinks::SetEmitterFactory(EntityGameLinks::EmitterFactory());
        EntityGameLinks::SetVertBatch(nullptr);
        m_particles.reset();
        m_batch.reset();
        MatrixManager::ResetAllStacks();
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink());
        m_display.reset();
        if (m_bundle != nullptr)
        {
            FileManager::GetInstance()->RemoveSystem(m_bundle);
        }
        m_gl.reset();
    }

    /// The play state's frame: the session and the particles advance, then the entities and the
    /// particles fill the batch layer by layer and each layer goes to GL.
    void PlayFrame()
    {
        m_session->Update(kFrame);
        m_particles->Update(kFrame);
        m_batch->Clear();
        m_session->Draw();
        m_manager->Draw();
        m_drawCalls = 0;
        for (int layer = 0; layer < m_batch->GetNumLayers(); ++layer)
        {
            Vantle::VertBatchLayer* batchLayer = m_batch->GetLayer(layer);
            if (static_cast<unsigned int>(layer) < kParticleLayers)
            {
                m_particles->Render(static_cast<unsigned int>(layer), _Matrix44<float>::Identity, batchLayer, nullptr);
            }
            m_drawCalls += static_cast<int>(batchLayer->GetDrawCallCount());
            batchLayer->Draw(true);
        }
    }

    int CountEmitters() const { return static_cast<int>(m_particles->GetEmitters().size()); }

    /// Brings the enemies and the projectiles back to their counts.
    void TopUp()
    {
        for (int count = CountActive(m_enemies); count < kEnemies; ++count)
        {
            float const angle = Math::g_random.NextFloat(6.2831853f);
            float const distance = 250.0f + Math::g_random.NextFloat(350.0f);
            MakeEnemy("infantry", _Vector2<float>(std::cos(angle) * distance, std::sin(angle) * distance));
        }
        for (int count = CountActive(m_projectiles); count < kProjectiles; ++count)
        {
            EntitySpawnInfo info;
            float const angle = Math::g_random.NextFloat(6.2831853f);
            info.m_position = _Vector2<float>(std::cos(angle) * 500.0f, std::sin(angle) * 500.0f);
            info.m_velocity = _Vector2<float>(-std::cos(angle) * 300.0f, -std::sin(angle) * 300.0f);
            info.m_angle = angle * 57.29578f + 180.0f;
            m_manager->Create(ENTITY_TYPE_PROJECTILE, &info, Vantle::AsciiString("RedBlaster1"));
        }
    }

    Building::Builder* m_buildings = nullptr;
    std::unique_ptr<Vantle::HeadlessEGLContext> m_gl;
    /// Owned by the file manager once added.
    Vantle::FileSystem_Direct* m_bundle = nullptr;
    std::unique_ptr<Vantle::DisplayManagerIphone> m_display;
    std::unique_ptr<Vantle::VertBatch_GLES2> m_batch;
    std::unique_ptr<Vantle::MagicParticleSystem> m_particles;
    std::vector<Vantle::SmartPtr<Vantle::IVantleParticleEmitter>> m_emitters;
    /// The batch's draw calls handed to GL in the last frame.
    int m_drawCalls = 0;
};

void BM_BusyFightFrame(benchmark::State& state)
{
    BusyFight fight;
    if (!fight.SetUp())
    {
        state.SkipWithError("no GL context or no built bundle");
        fight.TearDown();
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        fight.TopUp();
        state.ResumeTiming();
        fight.PlayFrame();
    }
    state.counters["emitters"] = fight.CountEmitters();
    state.counters["drawCalls"] = fight.m_drawCalls;
    state.counters["enemies"] = CountActive(fight.m_enemies);
    state.counters["projectiles"] = CountActive(fight.m_projectiles);
    state.counters["buildings"] = CountActive(fight.m_buildings);
    state.counters["segments"] = fight.m_session->GetSnake() != nullptr ? fight.m_session->GetSnake()->GetSegmentCount() : 0;
    fight.TearDown();
}
BENCHMARK(BM_BusyFightFrame)->Unit(benchmark::kMillisecond);

} // namespace BusyFightLocal

BENCHMARK_MAIN();
