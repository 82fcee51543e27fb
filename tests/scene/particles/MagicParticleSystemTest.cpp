/*
 * Drives a particle system through the life of its emitters: templates are loaded, an emitter is
 * created by name on a layer, advanced by Update, and then drawn by Render or read back by
 * CaptureRenderData. The fixture initialises the system before each test body and gives it a batch
 * whose layers collect the draw calls. State changes set on an emitter take effect in the system's
 * lists at a later Update, so most tests step once before looking at those lists. Tests hold their
 * emitters by SmartPtr, which lets them read the state after the system has let go.
 */
#include "scene/particles/ParticleSystemTestSupport.h"

#include "platform/linux/particles/MagicParticles.h"

#include <gtest/gtest.h>

namespace MagicParticleSystemTestLocal
{

using namespace Vantle;
using ParticleSystemTestSupport::kLayerCount;
using State = IVantleParticleEmitter::ParticleState;

// One step of a 60 Hz clock in seconds, so the loops below read as times: 90 steps are 1.5 s, 120
// steps are 2 s.
const float kFrame = 1.0f / 60.0f;

class MagicParticleSystemTest : public ParticleSystemTestSupport::ParticleSystemTest
{
protected:
    // A skip or a failed assertion here leaves m_batch null. The test body does not run then, but
    // TearDown still does.
    void SetUp() override
    {
        ParticleSystemTest::SetUp();
        // Skipping inside the base SetUp returns from that function only, so this one has to check
        // and leave before it uses the system.
        if (IsSkipped())
        {
            return;
        }
        ASSERT_TRUE(InitSystem());
        m_batch = std::make_unique<VertBatch_GLES2>(64, 64, 70000, 1, 0);
        m_batch->SetNumLayers(int(kLayerCount));
    }

    void TearDown() override
    {
        // The batch goes first, while what the base fixture set up still stands. Resetting a null
        // pointer does nothing, so this also holds after an early return from SetUp.
        m_batch.reset();
        ParticleSystemTest::TearDown();
    }

    /// Draws one layer into its batch layer and returns the draw calls it made, clearing them.
    unsigned int RenderLayer(unsigned int layer, void* tag = nullptr)
    {
        // The count is read before Clear empties the layer, so each call reports its own draw
        // calls and the next one starts from none.
        VertBatchLayer* batchLayer = m_batch->GetLayer(int(layer));
        m_system->Render(layer, _Matrix44<float>::Identity, batchLayer, tag);
        unsigned int const calls = batchLayer->GetDrawCallCount();
        batchLayer->Clear();
        return calls;
    }

    std::unique_ptr<VertBatch_GLES2> m_batch;
};

TEST_F(MagicParticleSystemTest, InitLoadsEveryTemplateFromEveryFolderAndBuildsTheAtlas)
{
    ASSERT_EQ(m_system->GetNumEmitterTemplates(), 4u);
    std::vector<std::string> names;
    for (unsigned int i = 0; i < m_system->GetNumEmitterTemplates(); ++i)
    {
        names.push_back(m_system->GetEmitterTemplateName(i)._GetPtr());
        EXPECT_NE(m_system->GetEmitterTemplate(i), nullptr);
    }
    // Sorted so that the test depends on which templates are loaded, not on the order the folders
    // give them.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"burst", "fountain", "smoke", "spark"}));
    // With four templates the last index is 3. Index 4 gives an empty name and a null template;
    // the 4u below picks the overload by index, the AsciiString ones look up by name.
    EXPECT_TRUE(m_system->GetEmitterTemplateName(4).IsEmpty());
    EXPECT_EQ(m_system->GetEmitterTemplate(4u), nullptr);
    EXPECT_NE(m_system->GetEmitterTemplate(AsciiString("spark")), nullptr);
    EXPECT_EQ(m_system->GetEmitterTemplate(AsciiString("missing")), nullptr);
    // Loaded templates are kept apart from running emitters: the list stays empty until
    // CreateEmitter.
    EXPECT_TRUE(m_system->GetEmitters().empty());

    SmartPtr<IVantleParticleEmitter> fountain = m_system->CreateEmitter(AsciiString("fountain"), 0);
    ASSERT_TRUE(fountain);
    m_system->Update(0.2f);
    std::vector<ExtractParticleData> data;
    m_system->CaptureRenderData(fountain.Get(), data);
    ASSERT_FALSE(data.empty());
    MagicParticleAtlasWrapper* atlas = m_system->GetAtlas(data[0].atlasIndex);
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->GetTexture());
    // The glow image's centre pixel was copied into the atlas: its alpha is set.
    ASSERT_NE(atlas->GetPixels(), nullptr);
    // Row 8, column 8 in rows of 64 pixels of four bytes: (8 * 64 + 8) * 4 = 2080, and 3 more
    // reaches the alpha byte.
    EXPECT_GT(atlas->GetPixels()[(8 * 64 + 8) * 4 + 3], 200);
}

TEST_F(MagicParticleSystemTest, AMissingFileLeavesTheSystemEmptyButUsable)
{
    // SetUp has already loaded four templates, so the zero below shows that a failed Init also
    // drops what was there before.
    EXPECT_FALSE(m_system->Init(AsciiString("particles/missing.ptc"), kLayerCount, 2048, 64, 64, 1, 1.0f, 0.5f));
    EXPECT_EQ(m_system->GetNumEmitterTemplates(), 0u);
    EXPECT_FALSE(m_system->CreateEmitter(AsciiString("burst"), 0));
    m_system->Update(kFrame);
    EXPECT_EQ(RenderLayer(0), 0u);
}

TEST_F(MagicParticleSystemTest, CreateEmitterChecksNameAndLayer)
{
    EXPECT_FALSE(m_system->CreateEmitter(AsciiString("missing"), 0));
    // Layers run from 0 to kLayerCount - 1; the count itself is the first invalid one and yields a
    // null emitter.
    EXPECT_FALSE(m_system->CreateEmitter(AsciiString("burst"), kLayerCount));
    SmartPtr<IVantleParticleEmitter> emitter = m_system->CreateEmitter(AsciiString("burst"), 2);
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->GetState(), IVantleParticleEmitter::PARTICLESTATE_PLAYING);
    EXPECT_EQ(emitter->GetDrawLayer(), 2u);
    EXPECT_STREQ(emitter->GetName(), "burst");
    EXPECT_TRUE(IsLive(emitter.Get()));
    EXPECT_EQ(m_system->GetLayer(2).count(emitter.Get()), 1u);
}

TEST_F(MagicParticleSystemTest, AStoppingEmitterStopsAfterItsEleventhEmptyDrawAndGoesAtTheNextUpdate)
{
    SmartPtr<IVantleParticleEmitter> emitter = m_system->CreateEmitter(AsciiString("burst"), 1);
    // Looped so that the burst does not end by itself, as the unlooped one in the next test does.
    emitter->ForceLooping(true);
    m_system->Update(kFrame);
    EXPECT_GT(RenderLayer(1), 0u);
    emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_STOPPING);
    // The burst's particles live at most a second.
    for (int i = 0; i < 90; ++i)
    {
        m_system->Update(kFrame);
    }
    ASSERT_EQ(CountParticles(emitter.Get()), 0u);
    for (int draw = 1; draw <= 10; ++draw)
    {
        RenderLayer(1);
        m_system->Update(kFrame);
        EXPECT_EQ(emitter->GetState(), IVantleParticleEmitter::PARTICLESTATE_STOPPING) << draw;
    }
    // The eleventh empty draw reaches the limit. The following Update then takes the emitter out
    // of both the system's list and its layer.
    RenderLayer(1);
    m_system->Update(kFrame);
    EXPECT_EQ(emitter->GetState(), IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    EXPECT_FALSE(IsLive(emitter.Get()));
    EXPECT_EQ(m_system->GetLayer(1).count(emitter.Get()), 0u);
}

TEST_F(MagicParticleSystemTest, AnEmitterTheKitEndsIsStoppedAndReleased)
{
    SmartPtr<IVantleParticleEmitter> emitter = m_system->CreateEmitter(AsciiString("burst"), 0);
    // The loop leaves as soon as the emitter stops; the bound of 2 s makes a burst that never ends
    // fail the check below instead of hanging.
    for (int i = 0; i < 120 && emitter->GetState() != IVantleParticleEmitter::PARTICLESTATE_STOPPED; ++i)
    {
        m_system->Update(kFrame);
    }
    EXPECT_EQ(emitter->GetState(), IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    EXPECT_FALSE(IsLive(emitter.Get()));
}

TEST_F(MagicParticleSystemTest, APausedEmitterIsDrawnButNotAdvancedAndResumesWithoutRestarting)
{
    SmartPtr<IVantleParticleEmitter> emitter = m_system->CreateEmitter(AsciiString("fountain"), 0);
    m_system->Update(0.3f);
    emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_PAUSED);
    std::vector<ExtractParticleData> before;
    m_system->CaptureRenderData(emitter.Get(), before);
    ASSERT_FALSE(before.empty());
    for (int i = 0; i < 10; ++i)
    {
        m_system->Update(kFrame);
    }
    std::vector<ExtractParticleData> after;
    m_system->CaptureRenderData(emitter.Get(), after);
    ASSERT_EQ(after.size(), before.size());
    // Compared byte by byte: a particle that had aged or moved in the ten steps would have
    // different corners or colour.
    EXPECT_EQ(std::memcmp(&after[0].vertexes, &before[0].vertexes, sizeof(MAGIC_PARTICLE_VERTEXES)), 0);
    EXPECT_GT(RenderLayer(0), 0u);

    emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_PLAYING);
    // Counted before any further Update, so a restart, which would throw the living particles
    // away, would show here.
    EXPECT_EQ(CountParticles(emitter.Get()), before.size());
}

TEST_F(MagicParticleSystemTest, ASuspendedEmitterIsNeitherAdvancedNorDrawnNorReleased)
{
    SmartPtr<IVantleParticleEmitter> emitter = m_system->CreateEmitter(AsciiString("fountain"), 0);
    m_system->Update(0.2f);
    size_t const count = CountParticles(emitter.Get());
    emitter->SetSuspended(true);
    m_system->Update(0.5f);
    EXPECT_EQ(CountParticles(emitter.Get()), count);
    EXPECT_EQ(RenderLayer(0), 0u);
    // Suspension also holds back the release. An emitter that is stopped but not suspended leaves
    // the lists at the next Update; this one stays in both.
    emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    m_system->Update(kFrame);
    EXPECT_TRUE(IsLive(emitter.Get()));
    EXPECT_EQ(m_system->GetLayer(0).count(emitter.Get()), 1u);
}

TEST_F(MagicParticleSystemTest, PlayingAStoppedEmitterAgainRegistersItOnce)
{
    SmartPtr<IVantleParticleEmitter> emitter = m_system->CreateEmitter(AsciiString("smoke"), 3);
    emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    m_system->Update(kFrame);
    ASSERT_FALSE(IsLive(emitter.Get()));
    emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_PLAYING);
    // The second call finds the emitter already playing and must not add it again; a duplicate in
    // the list would make the count below 2.
    emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_PLAYING);
    EXPECT_EQ(std::count_if(m_system->GetEmitters().begin(), m_system->GetEmitters().end(),
                            [&](SmartPtr<IVantleParticleEmitter> const& held) { return held == emitter; }),
              1);
    EXPECT_EQ(m_system->GetLayer(3).count(emitter.Get()), 1u);
    m_system->Update(0.2f);
    EXPECT_GT(CountParticles(emitter.Get()), 0u);
}

TEST_F(MagicParticleSystemTest, ModifyEmitterDrawLayerMovesOnlyToAnotherValidLayer)
{
    SmartPtr<IVantleParticleEmitter> emitter = m_system->CreateEmitter(AsciiString("smoke"), 1);
    // The same layer, one past the last, and a null emitter: each request is ignored, and the
    // emitter stays filed under layer 1.
    m_system->ModifyEmitterDrawLayer(emitter.Get(), 1);
    m_system->ModifyEmitterDrawLayer(emitter.Get(), kLayerCount);
    m_system->ModifyEmitterDrawLayer(nullptr, 2);
    EXPECT_EQ(emitter->GetDrawLayer(), 1u);
    EXPECT_EQ(m_system->GetLayer(1).count(emitter.Get()), 1u);
    m_system->ModifyEmitterDrawLayer(emitter.Get(), 2);
    EXPECT_EQ(emitter->GetDrawLayer(), 2u);
    EXPECT_EQ(m_system->GetLayer(1).count(emitter.Get()), 0u);
    EXPECT_EQ(m_system->GetLayer(2).count(emitter.Get()), 1u);
}

TEST_F(MagicParticleSystemTest, RenderWithATagDrawsOnlyTheEmittersCarryingIt)
{
    // Only the addresses matter as tags, so separate local variables are enough to tell the
    // emitters apart.
    int tagA = 0;
    int tagB = 0;
    SmartPtr<IVantleParticleEmitter> first = m_system->CreateEmitter(AsciiString("smoke"), 0);
    SmartPtr<IVantleParticleEmitter> second = m_system->CreateEmitter(AsciiString("smoke"), 0);
    first->SetRenderTag(&tagA);
    second->SetRenderTag(&tagB);
    m_system->Update(0.3f);
    VertBatchLayer* layer = m_batch->GetLayer(0);
    auto indicesDrawn = [&](void* tag) {
        m_system->Render(0, _Matrix44<float>::Identity, layer, tag);
        size_t indices = 0;
        for (unsigned int i = 0; i < layer->GetDrawCallCount(); ++i)
        {
            indices += layer->GetDrawCall(i)->m_indices.size();
        }
        layer->Clear();
        return indices;
    };
    // A null tag filters nothing, so this draw must equal the two tagged ones together.
    size_t const all = indicesDrawn(nullptr);
    size_t const onlyA = indicesDrawn(&tagA);
    size_t const onlyB = indicesDrawn(&tagB);
    // Each particle is one quad of two triangles, hence six indices: 5 particles would give 30.
    EXPECT_EQ(onlyA, CountParticles(first.Get()) * 6);
    EXPECT_EQ(onlyB, CountParticles(second.Get()) * 6);
    EXPECT_EQ(all, onlyA + onlyB);
    int other = 0;
    EXPECT_EQ(indicesDrawn(&other), 0u);
}

TEST_F(MagicParticleSystemTest, AdditiveListsGoToTheBatchWithAdditiveBlending)
{
    SmartPtr<IVantleParticleEmitter> emitter = m_system->CreateEmitter(AsciiString("fountain"), 0);
    m_system->Update(0.3f);
    VertBatchLayer* layer = m_batch->GetLayer(0);
    m_system->Render(0, _Matrix44<float>::Identity, layer, nullptr);
    // The fountain has particles of both blendings, and they arrive as two calls, the alpha one
    // before the additive one.
    ASSERT_EQ(layer->GetDrawCallCount(), 2u);
    EXPECT_EQ(layer->GetDrawCall(0)->m_blendMode, VERTBATCHBLENDMODE_ALPHA);
    EXPECT_EQ(layer->GetDrawCall(1)->m_blendMode, VERTBATCHBLENDMODE_ADD);
    // An additive list can also send calls without a texture, for very large glows, so the pointer
    // is checked before it is followed.
    ASSERT_NE(layer->GetDrawCall(1)->m_texture, nullptr);
    EXPECT_TRUE(layer->GetDrawCall(1)->m_texture->GetUploadableTexture());
    layer->Clear();
}

TEST_F(MagicParticleSystemTest, StopAllEmittersStopsThemAndTheNextUpdateReleasesThem)
{
    SmartPtr<IVantleParticleEmitter> a = m_system->CreateEmitter(AsciiString("smoke"), 0);
    SmartPtr<IVantleParticleEmitter> b = m_system->CreateEmitter(AsciiString("spark"), 3);
    // The states change at once, on every layer, but the system keeps holding the emitters until
    // the Update below.
    m_system->StopAllEmitters();
    EXPECT_EQ(a->GetState(), IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    EXPECT_EQ(b->GetState(), IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    m_system->Update(kFrame);
    EXPECT_TRUE(m_system->GetEmitters().empty());
}

TEST_F(MagicParticleSystemTest, AfterDestroyHeldEmittersCanNoLongerBeStarted)
{
    SmartPtr<IVantleParticleEmitter> emitter = m_system->CreateEmitter(AsciiString("smoke"), 0);
    m_system->Destroy();
    EXPECT_EQ(m_system->GetNumEmitterTemplates(), 0u);
    EXPECT_TRUE(m_system->GetEmitters().empty());
    // Set to stopped first, so that the refused start is visible: the state would otherwise not
    // tell a refusal from an emitter that was still playing.
    emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_PLAYING);
    EXPECT_EQ(emitter->GetState(), IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    m_system.reset();
    // The emitter outlives its system and unloads its kit emitter when it goes.
    emitter = SmartPtr<IVantleParticleEmitter>();
}

TEST_F(MagicParticleSystemTest, PlacementOpacityAndOrientationReachTheKit)
{
    SmartPtr<IVantleParticleEmitter> emitter = m_system->CreateEmitter(AsciiString("fountain"), 0);
    emitter->SetPosition(_Vector3<float>(100.0f, 200.0f, 300.0f));
    m_system->Update(kFrame);
    _Vector3<float> const position = emitter->GetPosition();
    EXPECT_FLOAT_EQ(position.x, 100.0f);
    EXPECT_FLOAT_EQ(position.z, 300.0f);
    emitter->SetOpacity(0.25f);
    EXPECT_FLOAT_EQ(emitter->GetOpacity(), 0.25f);
    emitter->SetScale(2.0f);
    EXPECT_FLOAT_EQ(emitter->GetScale(), 2.0f);
    emitter->ForceLooping(IVantleParticleEmitter::LoopingType(7));
    m_system->SetSystemOrientation(1);
    // The orientation is read from the template's own kit emitter, not the created one, so the
    // system's setting has to reach the templates too. The cast is unchecked and relies on the
    // template being a MagicParticleEmitter.
    auto* magic = static_cast<MagicParticleEmitter*>(m_system->GetEmitterTemplate(AsciiString("fountain")));
    MAGIC_ORIENTATION orientation{};
    ASSERT_EQ(Magic_GetEmitterOrientation(Magic_GetEmitterObject(magic->GetKitHandle(), 1), &orientation),
              MAGIC_SUCCESS);
    EXPECT_EQ(orientation.orientation, 1);
}

} // namespace MagicParticleSystemTestLocal
