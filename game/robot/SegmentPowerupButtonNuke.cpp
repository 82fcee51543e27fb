/*
 * A nuke with a short fuse: Activate lights it, Update burns it down, and Detonate sets off the
 * explosions with their slow motion, shake, sound and flash. When a segment carries it, the
 * segment is blown up as the last step.
 */
#include "SegmentPowerupButtonNuke.h"

#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"

Vantle::AsciiString const EXPLOSION_TAG_POWERUP_NUKE("powerupNuke");

namespace
{
namespace SegmentPowerupButtonNukeLocal
{
constexpr float kFuseTime = 0.3f;
constexpr float kSlowMotionStart = 0.2f;
constexpr float kSlowMotionDuration = 1.0f;
constexpr float kSlowMotionPower = 2.0f;
constexpr int kShakeFadeMode = 2;
constexpr float kShakeAmplitude = 10.0f;
constexpr float kShakeRate = 24.0f;
constexpr float kShakeDuration = 2.0f;
/// The screen flash "quickFlash".
constexpr int kQuickFlash = 3;
} // namespace SegmentPowerupButtonNukeLocal
} // namespace

SegmentPowerupButtonNuke::SegmentPowerupButtonNuke(Entity* owner) : SegmentPowerupBase(owner), m_fuse(0.0f) {}

bool SegmentPowerupButtonNuke::Activate()
{
    // Refuses while the fuse burns and also afterwards, since detonation leaves it below 0 and
    // nothing here resets it: one use per powerup.
    if (m_fuse != 0.0f)
    {
        return false;
    }
    m_fuse = SegmentPowerupButtonNukeLocal::kFuseTime;
    SnakeWorld::GetInstance().PlayCue("powerupNukeActivate");
    return true;
}

void SegmentPowerupButtonNuke::Update(float dt)
{
    if (!IsBusy())
    {
        return;
    }
    m_fuse -= dt;
    // With steps of 0.2 the fuse goes from 0.3 to 0.1 to -0.1 and detonates on the second update.
    if (m_fuse < 0.0f)
    {
        Detonate();
    }
}

void SegmentPowerupButtonNuke::Detonate()
{
    using namespace SegmentPowerupButtonNukeLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    _Vector2<float> const position = m_owner != nullptr ? m_owner->GetPos() : _Vector2<float>();
    SnakeWorld::CreateExplosion(Vantle::AsciiString("nukeShockwave"), position, m_owner, &EXPLOSION_TAG_POWERUP_NUKE);
    SnakeWorld::CreateExplosion(Vantle::AsciiString("nukeExplosion"), position, m_owner, &EXPLOSION_TAG_POWERUP_NUKE);
    world.RequestTimeModifier(kSlowMotionStart, kSlowMotionDuration, kSlowMotionPower);
    world.RequestCameraShake(kShakeFadeMode, kShakeAmplitude, kShakeRate, kShakeDuration);
    world.PlayCue("powerupNukeExplode");
    world.RequestScreenFlash(kQuickFlash);
    // The blast and its effects also serve other owners; what follows needs a segment.
    if (m_owningSegment == nullptr)
    {
        return;
    }
    // A nuke set off by its segment's own alarm or death is no item the player used.
    int const state = m_owningSegment->GetState();
    if (state != SnakeSegment::STATE_EMERGENCY && state != SnakeSegment::STATE_DYING)
    {
        world.RequestNamed(SnakeRequest::REQUEST_TRIGGER_EVENT, "itemUsed");
    }
    // Comes last, so that the state tested above is the one from before this explosion is forced.
    m_owningSegment->ForceImmediateExplosion();
}
