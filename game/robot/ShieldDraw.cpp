/*
 * Draws a shield as one full ring and a set of short arcs, all built at unit radius and then moved
 * and scaled together. SetRadius turns a change of size into a glow, and Update adds that glow to
 * a pulse taken from the game's clock to get the ring's alpha. AddHit hands out the arcs in turn,
 * Update runs their lives down, and Draw shows those with life left.
 */
#include "ShieldDraw.h"

#include "game/base/GamePropertyEnums.h"
#include "game/base/GamePropertyTexture.h"
#include "game/base/GameStateMachine.h"
#include "game/entities/AngleIndex.h"
#include "game/robot/SnakeWorld.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace ShieldDrawLocal
{
constexpr unsigned int kRingSteps = 36;
constexpr unsigned int kHitSteps = 4;
constexpr float kRingInner = 0.8f;
constexpr float kHitInner = 0.6f;
constexpr float kHitArcDegrees = 45.0f;
constexpr float kStartAlpha = 50.0f;
constexpr float kHitLife = 0.3f;
constexpr float kPulseAmount = 0.05f;
constexpr float kRingBrightness = 0.4f;
constexpr float kFull = 255.0f;

_GamePropertyPtr<GamePropertyTexture> MakeTexture(Vantle::AsciiString const& name)
{
    if (name.IsEmpty())
    {
        return _GamePropertyPtr<GamePropertyTexture>();
    }
    _GamePropertyPtr<GamePropertyTexture> texture(new GamePropertyTexture());
    texture->SetupDefaults();
    texture->m_filePath = name;
    texture->TextureChanged(nullptr);
    return texture;
}

void SetupMesh(DrawTrail& mesh, float inner, float arc, GamePropertyTexture const* texture)
{
    // The outer radius is 1, so the mesh's scale is its radius in world units, which is what
    // SetRadius relies on.
    mesh.CreateArc(1.0f, inner, arc);
    mesh.m_texture = texture != nullptr ? texture->GetTextureContainer() : nullptr;
    mesh.m_drawLayer = DRAWLAYER_EFFECTS;
    mesh.m_colour[0] = mesh.m_colour[1] = mesh.m_colour[2] = kFull;
    mesh.m_colour[3] = kStartAlpha;
    mesh.UpdateVertColours();
}
} // namespace ShieldDrawLocal
} // namespace

ShieldDraw::ShieldDraw(SegmentPowerupProperties::ShieldProps& properties)
    : m_ring(ShieldDrawLocal::kRingSteps), m_nextHit(0), m_properties(properties), m_lastRadius(0.0f), m_glow(0.0f)
{
    using namespace ShieldDrawLocal;
    m_ringTexture = MakeTexture(m_properties.m_shieldTexSustained);
    m_impactTexture = MakeTexture(m_properties.m_shieldTexImpact);
    SetupMesh(m_ring, kRingInner, 360.0f, m_ringTexture.Get());
    for (HitArc& hit : m_hits)
    {
        hit.m_arc = std::make_unique<DrawTrail>(kHitSteps);
        hit.m_life = 0.0f;
        SetupMesh(*hit.m_arc, kHitInner, kHitArcDegrees, m_impactTexture.Get());
    }
}

ShieldDraw::~ShieldDraw() = default;

void ShieldDraw::SetAlpha(DrawTrail& mesh, float alpha)
{
    mesh.m_colour[0] = mesh.m_colour[1] = mesh.m_colour[2] = ShieldDrawLocal::kFull;
    mesh.m_colour[3] = alpha;
    mesh.UpdateVertColours();
}

void ShieldDraw::SetPos(_Vector2<float> const& position)
{
    m_ring.m_position = position;
    for (HitArc& hit : m_hits)
    {
        hit.m_arc->m_position = position;
    }
}

void ShieldDraw::SetRadius(float radius)
{
    // Must be worked out before m_lastRadius is overwritten. A glow amount of 0.02 and a step from
    // 50 to 60 give 0.2, and a call with an unchanged radius sets the glow back to 0.
    m_glow = m_properties.m_shieldRadiusChangeGlowAmount * std::fabs(radius - m_lastRadius);
    m_lastRadius = radius;
    m_ring.m_scale = radius;
    for (HitArc& hit : m_hits)
    {
        hit.m_arc->m_scale = radius;
    }
}

void ShieldDraw::AddHit(WrappingElement<float, 360> angle)
{
    using namespace ShieldDrawLocal;
    HitArc& hit = m_hits[m_nextHit];
    hit.m_life = kHitLife;
    SetAlpha(*hit.m_arc, kStartAlpha);
    hit.m_arc->SetAngle(angle);
    m_nextHit = (m_nextHit + 1) % kHitArcCount;
}

void ShieldDraw::Update(float dt)
{
    using namespace ShieldDrawLocal;
    // One pulse per second of the game's running time.
    float const s = AngleIndex::UnitVector(SnakeWorld::GetInstance().m_gameTime * 360.0f).y;
    // With a glow of 0.2 at the top of the pulse this is 0.2 + 0.05 + 0.4 = 0.65, which the next
    // line turns into alpha 165.
    float const v = m_glow + kPulseAmount * s + kRingBrightness;
    SetAlpha(m_ring, v <= 0.0f ? 0.0f : std::trunc(std::min(v, 1.0f) * kFull));
    for (HitArc& hit : m_hits)
    {
        // The life may run on below zero, because the code tests just whether it is above zero. At
        // 0.15 s left, half of kHitLife, the alpha is 127.
        hit.m_life -= dt;
        if (hit.m_life > 0.0f)
        {
            SetAlpha(*hit.m_arc, std::trunc(hit.m_life / kHitLife * kFull));
        }
    }
}

void ShieldDraw::Draw()
{
    if (!SnakeWorld::GetInstance().IsGameState(GAME_STATE_GAME))
    {
        return;
    }
    m_ring.Draw();
    for (HitArc& hit : m_hits)
    {
        if (hit.m_life > 0.0f)
        {
            hit.m_arc->Draw();
        }
    }
}
