#include "Booster.h"

#include "Entity.h"
#include "EntityGameLinks.h"

#include "core/math/Quaternion.h"
#include "scene/particles/IVantleParticleEmitter.h"

#include <cmath>

namespace
{
namespace BoosterLocal
{
char const* const kJetsEffect = "mechJets";
/// The jets burn behind the mech's body sprite.
const unsigned int kJetsLayer = 5;
const float kRadiansPerDegree = 6.28318f / 360.0f;
/// The sprite art points along +y.
const float kSpriteAngleOffset = 90.0f;
} // namespace BoosterLocal
} // namespace

using Vantle::IVantleParticleEmitter;

Booster::Booster() : m_burnTime(0.0f)
{
    m_emitter = EntityGameLinks::CreateEmitter(Vantle::AsciiString(BoosterLocal::kJetsEffect), BoosterLocal::kJetsLayer);
    if (m_emitter)
    {
        m_emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_PAUSED);
    }
}

Booster::~Booster()
{
    // The particle system lets a stopped emitter go once nobody holds it.
    if (m_emitter)
    {
        EntityGameLinks::ReleaseEmitter(m_emitter);
    }
}

void Booster::Update(Entity* owner, float dt)
{
    using namespace BoosterLocal;
    if (!m_emitter || owner == nullptr)
    {
        return;
    }
    if (m_burnTime > 0.0f)
    {
        if (m_emitter->GetState() != IVantleParticleEmitter::PARTICLESTATE_PLAYING)
        {
            m_emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_PLAYING);
        }
        float const phi = -(owner->GetAngle() + kSpriteAngleOffset) * kRadiansPerDegree;
        m_emitter->SetDirection(_Quaternion(0.0f, 0.0f, std::sin(phi / 2.0f), std::cos(phi / 2.0f)));
        _Vector2<float> const& at = owner->GetPos();
        m_emitter->SetPosition(_Vector3<float>(at.x, at.y, 0.0f));
        m_burnTime -= dt;
        return;
    }
    if (m_emitter->GetState() == IVantleParticleEmitter::PARTICLESTATE_PLAYING)
    {
        m_emitter->SetState(IVantleParticleEmitter::PARTICLESTATE_STOPPING);
    }
}
