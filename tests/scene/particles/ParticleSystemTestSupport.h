#pragma once

#include "renderer/DisplayGLTestSupport.h"

#include "platform/linux/particles/ParticleTestEffects.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "scene/particles/MagicParticleSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace ParticleSystemTestSupport
{

/// The path the test effect file is stored under in the memory file system.
const char* const kEffectPath = "particles/test.ptc";
const unsigned int kLayerCount = 4;
const unsigned int kQuadCapacity = 2048;

/// A particle system over the test effects (ParticleTestEffects) on the headless context, with the
/// bundle's shaders and a display manager for immediate drawing.
class ParticleSystemTest : public VantleRendererTest::BundleDisplayGLTest
{
protected:
    void SetUp() override
    {
        BundleDisplayGLTest::SetUp();
        if (IsSkipped())
        {
            return;
        }
        std::vector<uint8_t> const bytes = ParticleTestEffects::MakeEffectFile();
        AddSource(kEffectPath, std::string(bytes.begin(), bytes.end()));
        m_system = std::make_unique<Vantle::MagicParticleSystem>();
    }

    void TearDown() override
    {
        m_system.reset();
        BundleDisplayGLTest::TearDown();
    }

    bool InitSystem()
    {
        return m_system->Init(Vantle::AsciiString(kEffectPath), kLayerCount, kQuadCapacity, 64, 64, 1, 1.0f, 0.5f);
    }

    /// Particles the emitter would draw now.
    size_t CountParticles(Vantle::IVantleParticleEmitter* emitter)
    {
        std::vector<Vantle::ExtractParticleData> data;
        m_system->CaptureRenderData(emitter, data);
        return data.size();
    }

    bool IsLive(Vantle::IVantleParticleEmitter* emitter) const
    {
        for (auto const& held : m_system->GetEmitters())
        {
            if (held.Get() == emitter)
            {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<Vantle::MagicParticleSystem> m_system;
};

} // namespace ParticleSystemTestSupport
