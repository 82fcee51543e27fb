/*
 * Runs the segments that are not linked into the robot's chain: loose ones steering across the
 * view, ones flying back to the tail after a respawn, and ones hovering in the space scene or the
 * weapon demo. ToUnattached sets up the look, heading, effects and icon, and ToIntro builds on it
 * by replacing the state afterwards. UpdateUnattached and UpdateIntro then run per frame, and in
 * both m_held decides whether the segment mixes with others or cycles its own colour. Either can
 * swap the template through ReInit, after which the state has to be entered again. The world
 * singleton supplies the camera, view, gadgets and robot.
 */
#include "SnakeSegment.h"

#include "game/base/LinkCheck.h"
#include "game/base/GameStateMachine.h"
#include "game/entities/AngleIndex.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Trail.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeWorld.h"
#include "scene/particles/IVantleParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace SnakeSegmentLooseLocal
{
constexpr float kFarScale = 2.0f;
// A share of the far rectangle's width, which is itself twice the view's, so the drift target lies
// 1.6 view widths out.
constexpr float kDriftShare = 0.8f;
constexpr float kLaunchSpeed = 120.0f;
constexpr float kRocketThrust = 300.0f;
constexpr float kRocketSpeedLimit = 200.0f;
constexpr float kWeaveDegrees = 60.0f;
constexpr float kWeaveRate = 60.0f;
// Segments without a visible booster move on this share of the frame time, which slows their
// thrust as well as their travel.
constexpr float kSlowMotionShare = 0.4f;
constexpr float kCollisionRadius = 100.0f;
constexpr float kLooseSpacing = 100.0f;
constexpr float kIntroSpacing = 110.0f;
constexpr float kTrailLag = 40.0f;
constexpr float kCycleInterval = 1.5f;
constexpr float kComboScalePerLevel = 0.25f;
constexpr float kIntroEasePerFrame = 1.0f / 60.0f;
constexpr float kReferenceFrameRate = 60.0f;
constexpr float kBobRate = 2.0f;
constexpr float kSwayPhase = 0.5f;
constexpr float kSwayDivisor = 6.0f;
constexpr float kRadiansToDegrees = 180.0f / 3.14159265f;
constexpr float kStreamSpeed = -300.0f;
constexpr float kHomeBoxShare = 0.9f;
constexpr float kHomeTopShare = 0.25f;
constexpr float kHomeBottomMargin = 100.0f;
constexpr float kIntroStartTimeRange = 10.0f;
constexpr int kComboKindColour = 3;
constexpr int kComboKindMix = 2;
/// Reach of a loose combination: larger around a segment another finger holds.
constexpr float kCombineReach = 100.0f;
constexpr float kCombineReachHeld = 200.0f;
/// How deep into the reach a segment must be dragged before the two mix.
constexpr float kCombineDepthShare = 1.0f / 6.0f;
constexpr int kBuffDamage = 4;

// Indexed by the enum value, so the order must follow SegmentColour from red to purple. The same
// strings serve as template names for ReInit and for trails.
char const* const kColourNames[] = {"red", "orange", "yellow", "green", "blue", "purple"};
SegmentColour::Colour const kPrimaries[] = {SegmentColour::red, SegmentColour::yellow, SegmentColour::blue};
// The order here is the order in which colours cycle, with the last wrapping round to the first.
SegmentColour::Colour const kAllColours[] = {SegmentColour::red,   SegmentColour::orange, SegmentColour::yellow,
                                             SegmentColour::green, SegmentColour::blue,   SegmentColour::purple};

bool IsPrimary(SegmentColour::Colour colour)
{
    return colour == SegmentColour::red || colour == SegmentColour::yellow || colour == SegmentColour::blue;
}

// The range test relies on the six body colours being consecutive enum values that start at red.
bool IsBodyColour(SegmentColour::Colour colour)
{
    return colour >= SegmentColour::red && colour <= SegmentColour::purple;
}

bool IsPowerupColour(SegmentColour::Colour colour)
{
    return colour == SegmentColour::powerupNuke || colour == SegmentColour::powerupRapidFire ||
           colour == SegmentColour::powerupShield;
}

/// The colour's name for effect names; "powerup" for the three powerup kinds.
char const* ColourName(SegmentColour::Colour colour)
{
    return IsBodyColour(colour) ? kColourNames[colour] : (IsPowerupColour(colour) ? "powerup" : "");
}

// A vector without length gives a default one instead of a division by zero, so a segment launched
// at rest gets no speed.
_Vector2<float> Unit(_Vector2<float> const& v)
{
    float const length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : _Vector2<float>();
}

/// The view rectangle (left, top, right, bottom), and the one twice its size about its centre.
struct ViewRects
{
    float m_view[4];
    float m_far[4];
    _Vector2<float> m_centre;
};

ViewRects GetViewRects()
{
    ViewRects rects;
    SnakeWorld::GetInstance().GetViewRect(rects.m_view);
    rects.m_centre = _Vector2<float>((rects.m_view[0] + rects.m_view[2]) * 0.5f, (rects.m_view[1] + rects.m_view[3]) * 0.5f);
    // Even edges are x and odd ones y. A view from 100 to 500 has its centre at 300 and a far
    // range from -100 to 700.
    for (int edge = 0; edge < 4; ++edge)
    {
        float const centre = (edge % 2 == 0) ? rects.m_centre.x : rects.m_centre.y;
        rects.m_far[edge] = centre + kFarScale * (rects.m_view[edge] - centre);
    }
    return rects;
}

// The emitter is placed before it starts playing, so it does not start elsewhere. Callers that
// later scale, move or stop the effect keep the pointer; one-shot effects drop it.
SegmentPowerupBase::EmitterPtr StartEmitter(Vantle::AsciiString const& name, _Vector2<float> const& position)
{
    SegmentPowerupBase::EmitterPtr emitter = SegmentPowerupBase::CreateEmitter(name, DRAWLAYER_EFFECTS);
    SegmentPowerupBase::PlaceEmitter(emitter, position);
    SegmentPowerupBase::SetEmitterState(emitter, Vantle::IVantleParticleEmitter::PARTICLESTATE_PLAYING);
    return emitter;
}
} // namespace SnakeSegmentLooseLocal
} // namespace

void SnakeSegment::ReleaseLooseEmitters()
{
    SegmentPowerupBase::ReleaseEmitter(m_unattachedEmitter);
    SegmentPowerupBase::ReleaseEmitter(m_comboEmitter);
}

// Leaves m_stateTime, m_held and the chain links as they are, so a caller that needs those changed
// does it itself. Without launch, the heading, drift target and spawn side of an earlier launch
// stay in force.
void SnakeSegment::ToUnattached(bool launch, bool fresh)
{
    using namespace SnakeSegmentLooseLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    m_state = STATE_LOOSE;
    for (AnimatedSprite* sprite : {m_body, m_shadow})
    {
        if (sprite != nullptr)
        {
            sprite->SetVisible(true);
            if (fresh)
            {
                sprite->PlayAnimation(Vantle::AsciiString("unattached"));
            }
        }
    }
    if (!fresh)
    {
        // Knocked or pulled off the chain: it keeps the look of its damage.
        SetDamageSprite(0.0f);
    }
    if (m_body != nullptr)
    {
        m_body->SetDrawLayer(DRAWLAYER_FLOATING_SEGMENTS);
    }
    if (m_booster != nullptr)
    {
        m_booster->SetVisible(fresh);
    }
    if (launch)
    {
        m_heading = AngleIndex::Heading(m_velocity);
        SetAngle(m_heading);
        ViewRects const rects = GetViewRects();
        float const farWidth = rects.m_far[2] - rects.m_far[0];
        // With a view 1000 wide the far width is 2000 and the offset 1600, while the far side edge
        // is 1000 from the centre. The target therefore lies beyond the edge, and a segment
        // steering sideways crosses it and can be removed by LeaveView.
        m_driftTargetOffset = AngleIndex::UnitVector(m_heading) * (kDriftShare * farWidth);
        if (m_properties != nullptr && m_properties->m_powerupEffect != SegmentPowerup::SEGMENTPOWERUP_NONE)
        {
            if (world.m_powerupTargetHud)
            {
                SnakeRequest request;
                request.m_kind = SnakeRequest::REQUEST_HUD_TARGET;
                request.m_entity = this;
                world.Request(request);
            }
            // A powerup the scenario asks the player to collect stays near the camera.
            if (world.m_collectPowerupScenario)
            {
                m_driftTargetOffset = _Vector2<float>();
            }
        }
        // The signs of this offset tell LeaveView which edges count as the far side.
        m_spawnSide = m_position - rects.m_centre;
        // Only the direction of the incoming velocity survives; its size is replaced by the launch
        // speed.
        m_velocity = Unit(m_velocity) * kLaunchSpeed;
        m_speed = m_velocity.Length();
    }
    // Released even when no new effect follows, so a segment that is no longer fresh loses its old
    // one.
    SegmentPowerupBase::ReleaseEmitter(m_unattachedEmitter);
    if (fresh && m_properties != nullptr && !m_properties->m_visual.m_unattachedEmitter.IsEmpty())
    {
        m_unattachedEmitter = StartEmitter(m_properties->m_visual.m_unattachedEmitter, m_position);
    }
    CreateIconSprite();
    if (m_icon != nullptr)
    {
        // Powerup segments keep their icon in view even when knocked off the chain; other segments
        // show it only when fresh.
        bool const powerup = m_properties != nullptr && IsPowerupColour(m_properties->m_baseColour);
        m_icon->SetVisible(fresh || powerup);
        m_icon->SetDrawLayer(DRAWLAYER_FLOATING_SEGMENTS);
    }
    m_gunProperties = nullptr;
    m_gun.Destroy();
}

// Restarts m_stateTime because UpdateReconstructing reads it as the clock of the flight.
void SnakeSegment::SetReconstructing(_Vector2<float> const& start)
{
    m_reconstructing = true;
    m_flyInStart = start;
    m_stateTime = 0.0f;
}

// The order matters: flight to the tail comes first and excludes the rest, then movement, then
// whatever may replace or remove the segment, and last the trail, spacing and effect, which need
// the final position.
void SnakeSegment::UpdateUnattached(float dt)
{
    using namespace SnakeSegmentLooseLocal;
    m_prevPosition = m_position;
    if (m_reconstructing && UpdateReconstructing())
    {
        return;
    }
    if (m_state != STATE_LOOSE)
    {
        return;
    }
    // The booster's visibility selects the motion. Without it, a frame of 0.05 s moves the segment
    // as 0.02 s would, and the wobble is added.
    if (m_booster != nullptr && m_booster->IsVisible())
    {
        UpdateRocketMovement(dt);
    }
    else
    {
        UpdateRocketMovement(kSlowMotionShare * dt);
        UpdateWobble();
    }
    if (!m_held)
    {
        DoColourCycling();
        // Cycling re-enters the state through ReInit, and LeaveView marks the segment for
        // destruction, so both are checked before a trail point is added or neighbours are pushed.
        if (m_state != STATE_LOOSE || LeaveView())
        {
            return;
        }
        UpdateTrail(SnakeWorld::GetInstance().m_sessionTime, false);
        TestFloatingSegmentCollision(kLooseSpacing);
    }
    else
    {
        // Letting go of the pointer leaves the trail entity to itself. After release, UpdateTrail
        // makes a new one if the segment was never attached.
        m_trail = nullptr;
        CombineUnattached();
    }
    SegmentPowerupBase::PlaceEmitter(m_unattachedEmitter, m_position);
}

// Returns true on the frame of arrival too, whether or not the robot took the segment, so the
// caller does no loose movement then. False means there is no robot or tail to go to.
bool SnakeSegment::UpdateReconstructing()
{
    SnakeWorld& world = SnakeWorld::GetInstance();
    Snake* snake = world.m_snake;
    SnakeProperties const* properties = snake != nullptr ? snake->GetSnakeProperties() : nullptr;
    // Without properties the flight time is 0, the test below fails at once and the division by it
    // is not reached.
    float const flight = properties != nullptr ? properties->m_respawnTimePerSeg : 0.0f;
    SnakeSegment* tail = snake != nullptr ? snake->GetTail() : nullptr;
    if (m_stateTime < flight && tail != nullptr)
    {
        // Measured against the tail's present place, so the flight follows a moving robot. After
        // 0.25 s of a 0.5 s flight the segment is halfway between its start and the tail.
        m_position = m_flyInStart + (tail->GetPos() - m_flyInStart) * (m_stateTime / flight);
        return true;
    }
    if (snake == nullptr || tail == nullptr)
    {
        // Nothing to fly back to: the segment stays loose.
        m_reconstructing = false;
        return false;
    }
    bool const inserted = snake->GetSegmentCount() != 0 ? snake->InsertSegmentAtTail(this, false)
                                                        : snake->InsertFirstSegment(this, false);
    if (inserted)
    {
        snake->SetLastInserted(this);
        SnakeSegmentLooseLocal::StartEmitter(Vantle::AsciiString("premiumCombo"), m_position);
        world.PlayCue("reconstructForm");
    }
    return true;
}

void SnakeSegment::UpdateRocketMovement(float dt)
{
    using namespace SnakeSegmentLooseLocal;
    SnakeWorld const& world = SnakeWorld::GetInstance();
    Snake* snake = world.m_snake;
    // Once the robot is dead, steering and thrust stop and the segment coasts on its last
    // velocity.
    if (snake == nullptr || snake->GetState() != SNAKESTATE_DEAD)
    {
        _Vector2<float> push;
        if (!m_held && snake != nullptr && snake->TestSnakeCollision(m_position, kCollisionRadius, push))
        {
            // Steps out of the robot's body and turns the velocity away from it. The speed limit
            // further down also bounds this rebound.
            m_position = m_position - push;
            m_velocity = push * -m_speed;
        }
        // The target is relative to the camera, so it travels along as the camera moves and the
        // heading is worked out anew each call.
        m_heading = AngleIndex::Heading(world.m_camera.m_lookAt + m_driftTargetOffset - m_position);
        // Swings the nose up to 60 degrees to either side of the heading, with a full cycle every
        // 6 s of state time. Thrust follows the nose, which bends the path as well.
        float const weave = kWeaveDegrees * AngleIndex::UnitVector(kWeaveRate * m_stateTime).y;
        SetAngle(m_heading + weave);
        m_velocity = m_velocity + AngleIndex::UnitVector(m_angle) * (kRocketThrust * dt);
        m_speed = m_velocity.Length();
        if (m_speed > kRocketSpeedLimit)
        {
            // Keeps the direction while shortening the vector: at a speed of 250 it is scaled by
            // 0.8.
            m_velocity = m_velocity * (kRocketSpeedLimit / m_speed);
            m_speed = kRocketSpeedLimit;
        }
    }
    m_position = m_position + m_velocity * dt;
}

// A segment launched from the left goes once it passes the right edge of the far rectangle;
// drifting back out on the left does not count. Passing on either axis is enough, and an offset of
// exactly zero is treated as right or bottom.
bool SnakeSegment::LeaveView()
{
    using namespace SnakeSegmentLooseLocal;
    ViewRects const rects = GetViewRects();
    bool const goneX = m_spawnSide.x < 0.0f ? m_position.x > rects.m_far[2] : m_position.x < rects.m_far[0];
    bool const goneY = m_spawnSide.y < 0.0f ? m_position.y > rects.m_far[3] : m_position.y < rects.m_far[1];
    if (!goneX && !goneY)
    {
        return false;
    }
    SetToDestroy();
    return true;
}

void SnakeSegment::CreateTrail()
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr || m_properties == nullptr || manager->GetBuilder(Vantle::AsciiString(Trail::kTypeName)) == nullptr)
    {
        return;
    }
    SegmentColour::Colour const colour = m_properties->m_baseColour;
    // Body colours share the trail template named after their colour; other segments look for one
    // under their own template name.
    Vantle::AsciiString const name =
        SnakeSegmentLooseLocal::IsBodyColour(colour) ? Vantle::AsciiString(SnakeSegmentLooseLocal::kColourNames[colour]) : m_properties->GetName();
    EntitySpawnInfo info;
    info.m_position = m_position;
    info.m_owner = this;
    IEntity* created = manager->Create(Vantle::AsciiString(Trail::kTypeName), &info, name);
    // The type is compared before the cast because the manager hands back a general entity. On
    // failure m_trail stays null and callers must cope.
    if (created != nullptr && created->GetType() == Vantle::AsciiString(Trail::kTypeName))
    {
        m_trail = static_cast<Trail*>(created);
        m_trail->SetSource(this);
    }
}

void SnakeSegment::UpdateTrail(float stamp, bool intro)
{
    using namespace SnakeSegmentLooseLocal;
    // A trail about to be destroyed is dropped first; a replacement can be made at the next call.
    if (m_trail != nullptr && m_trail->IsSetToDestroy())
    {
        m_trail = nullptr;
        return;
    }
    if (m_trail == nullptr)
    {
        // A segment that has been on the robot gets no new trail outside the space scene, though
        // one it still holds goes on being fed.
        if (m_everAttached && !intro)
        {
            return;
        }
        CreateTrail();
        if (m_trail == nullptr)
        {
            return;
        }
        if (intro)
        {
            // Space streams past: the trail goes with it once this segment lets go of it.
            m_trail->SetMode(Trail::MODE_STREAMED);
        }
    }
    // The point lies 40 units behind the segment, so the trail starts at its back and not under
    // its middle.
    m_trail->AddPos(m_position - AngleIndex::UnitVector(m_angle) * kTrailLag, stamp);
}

void SnakeSegment::TestFloatingSegmentCollision(float minimum)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return;
    }
    for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_SEGMENT); entity != nullptr; entity = entity->GetNext())
    {
        SnakeSegment* other = static_cast<SnakeSegment*>(entity);
        // Held segments are left out so that the push does not fight the player's finger.
        if (other == this || other->IsSetToDestroy() || other->m_held)
        {
            continue;
        }
        _Vector2<float> const offset = other->m_position - m_position;
        float const length = offset.Length();
        // Two segments on the same spot have no direction to part along.
        if (length > minimum || length <= 0.0f)
        {
            continue;
        }
        _Vector2<float> const unit = offset * (1.0f / length);
        // Loose neighbours give way and attached ones do not. With a minimum of 100 and a distance
        // of 70, a loose neighbour is set 100 away, whereas beside an attached one this segment
        // steps back 30, unless its combination flash is running.
        if (!other->IsAttached())
        {
            other->m_position = m_position + unit * minimum;
        }
        else if (m_combinationFlashTimer <= 0.0f)
        {
            m_position = m_position - unit * (minimum - length);
        }
    }
}

// Needs a segment never attached, in a primary colour or, with the all-colours gadget, in one of
// the six. It also needs the rainbow gadget, or a purchase in space while still in the space
// scene.
void SnakeSegment::DoColourCycling()
{
    using namespace SnakeSegmentLooseLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    if (m_everAttached || m_properties == nullptr)
    {
        return;
    }
    SegmentColour::Colour const colour = m_properties->m_baseColour;
    bool const allColours = world.IsGadgetEquipped(GadgetType::GADGET_SPAWN_ALL_COLOURS);
    if (!IsPrimary(colour) && !(allColours && IsBodyColour(colour)))
    {
        return;
    }
    if (!world.IsGadgetEquipped(GadgetType::GADGET_RAINBOW_SEGMENTS) &&
        !(m_boughtInSpace && world.IsGameState(GAME_STATE_INTRO)))
    {
        return;
    }
    if (m_colourCycleTime < kCycleInterval)
    {
        return;
    }
    m_colourCycleTime = 0.0f;
    SegmentColour::Colour const* list = allColours ? kAllColours : kPrimaries;
    int const count = allColours ? 6 : 3;
    SegmentColour::Colour next = colour;
    Vantle::AsciiString const name = m_properties->GetName();
    for (int index = 0; index < count; ++index)
    {
        // The current place in the list is found by template name, and the modulo wraps it: among
        // the primaries, blue at index 2 goes to (2 + 1) % 3 = 0, red.
        if (name == Vantle::AsciiString(kColourNames[list[index]]))
        {
            next = list[(index + 1) % count];
            break;
        }
    }
    // These three are carried over the change of template and put back afterwards.
    _Vector2<float> const home = m_homePosition;
    float const stateTime = m_stateTime;
    bool const bought = m_boughtInSpace;
    if (!ReInit(Vantle::AsciiString(kColourNames[next])))
    {
        return;
    }
    m_homePosition = home;
    SetComboIndicator(kComboKindColour, next);
    m_boughtInSpace = bought;
    if (world.IsGameState(GAME_STATE_GAME))
    {
        ToUnattached(false, true);
    }
    else
    {
        ToIntro(true);
    }
    // ToIntro has just picked a random state time. Putting the old one back keeps the bob and
    // weave from jumping with every colour.
    m_stateTime = stateTime;
    m_colourCycleTime = 0.0f;
}

void SnakeSegment::CombineUnattached()
{
    using namespace SnakeSegmentLooseLocal;
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return;
    }
    SnakeWorld& world = SnakeWorld::GetInstance();
    for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_SEGMENT); entity != nullptr; entity = entity->GetNext())
    {
        SnakeSegment* other = static_cast<SnakeSegment*>(entity);
        if (other == this || other->IsSetToDestroy() || (other->m_state != STATE_LOOSE && other->m_state != STATE_INTRO))
        {
            continue;
        }
        float const reach = other->m_held ? kCombineReachHeld : kCombineReach;
        _Vector2<float> const offset = other->m_position - m_position;
        // Compares squares, so the root is taken only for segments within reach.
        if (offset.LengthSquared() > reach * reach)
        {
            continue;
        }
        float const length = offset.Length();
        float const depth = reach - length;
        Vantle::AsciiString mixed;
        // Mixing needs a distance under five sixths of the reach: about 83 for a free segment,
        // about 167 for a held one. TestColourMix must run before ReInit, since it reads this
        // segment's present colour and fills in the name.
        if (depth > reach * kCombineDepthShare && TestColourMix(this, other, mixed) && ReInit(mixed))
        {
            // The finger still holds the mixed segment, so the hold is set again after the change
            // of template.
            m_held = true;
            if (world.IsGameState(GAME_STATE_GAME))
            {
                ToUnattached(true, true);
                if (world.m_snake != nullptr)
                {
                    world.m_snake->DoComboExplosion(this);
                }
            }
            else
            {
                // Space's own state lends this while it runs: the tutorial ends on a mix.
                if (world.m_onSegmentCombined)
                {
                    world.m_onSegmentCombined(this, other);
                }
                else
                {
                    LinkCheck::Skipped("SnakeWorld.m_onSegmentCombined");
                }
                ToIntro(true);
            }
            if (m_properties != nullptr)
            {
                SetComboIndicator(kComboKindMix, m_properties->m_baseColour);
                world.PlayCue(m_properties->m_soundCreated._GetPtr());
            }
            // The partner goes only now, after the combine callback has been given it. The return
            // below limits a call to one mix, as this segment is no longer the one the loop began
            // with.
            other->SetToDestroy();
            world.SendFirstAnalytic(SnakeWorld::FIRST_ANALYTIC_CORE_COLOUR_COMBINE);
            return;
        }
        // Two segments on the same spot have no direction to part along.
        if (length <= 0.0f)
        {
            continue;
        }
        _Vector2<float> const direction = offset * (1.0f / length);
        // Moves the other to the edge of the reach: at a distance of 90 with a reach of 100 it is
        // shifted by 10. The deeper the overlap, the faster it is sent off.
        other->m_position = other->m_position + direction * depth;
        other->m_velocity = direction * (depth * other->m_speed);
    }
}

// The previous effect is released first, so a segment shows one at a time. Kind 0 stops there; the
// other kinds are treated alike.
void SnakeSegment::SetComboIndicator(int kind, SegmentColour::Colour colour)
{
    using namespace SnakeSegmentLooseLocal;
    SegmentPowerupBase::ReleaseEmitter(m_comboEmitter);
    SnakeWorld& world = SnakeWorld::GetInstance();
    if (world.IsGameState(GAME_STATE_INTRO))
    {
        world.PlayCue("gadgetCycle");
    }
    if (kind == 0)
    {
        return;
    }
    char name[32];
    // Gives names such as "redCombo", or "powerupCombo" for the three powerup kinds.
    std::snprintf(name, sizeof(name), "%sCombo", ColourName(colour));
    m_comboEmitter = StartEmitter(Vantle::AsciiString(name), m_position);
    if (m_comboEmitter.Get() != nullptr && m_properties != nullptr)
    {
        // Each upgrade level adds a quarter, so level 2 plays at 1.5 times the size.
        m_comboEmitter->SetScale(1.0f + kComboScalePerLevel * static_cast<float>(m_properties->m_upgradeLevel));
    }
}

void SnakeSegment::ToIntro(bool fresh)
{
    using namespace SnakeSegmentLooseLocal;
    ToUnattached(false, fresh);
    // Has to follow ToUnattached, which sets the loose state.
    m_state = STATE_INTRO;
    // A random start of up to 10 s puts the segments out of step, so they do not bob in unison.
    m_stateTime = Math::g_random.NextUnit() * kIntroStartTimeRange;
}

void SnakeSegment::SpawnInIntro(bool silent)
{
    using namespace SnakeSegmentLooseLocal;
    if (!silent && m_properties != nullptr)
    {
        SegmentColour::Colour const colour = m_properties->m_baseColour;
        if (!IsPowerupColour(colour))
        {
            SetComboIndicator(kComboKindColour, colour);
        }
        else if (!m_properties->m_spawnEmitter.IsEmpty())
        {
            StartEmitter(m_properties->m_spawnEmitter, m_position);
        }
    }
    m_homeCameraX = SnakeWorld::GetInstance().m_camera.m_lookAt.x;
    ToIntro(true);
}

// The home position and the camera x belong together and are set as a pair, because UpdateIntro
// measures camera travel from that x. Without move the segment glides to the new home.
void SnakeSegment::IntroSetPos(_Vector2<float> const& point, bool move)
{
    if (move)
    {
        m_position = point;
    }
    m_homePosition = point;
    m_homeCameraX = SnakeWorld::GetInstance().m_camera.m_lookAt.x;
}

void SnakeSegment::UpdateIntro(float dt)
{
    using namespace SnakeSegmentLooseLocal;
    SnakeWorld const& world = SnakeWorld::GetInstance();
    if (m_held)
    {
        CombineUnattached();
    }
    else
    {
        DoColourCycling();
    }
    m_prevPosition = m_position;
    // A sixtieth of the distance per reference frame, applied by elapsed time.
    float const ease = 1.0f - std::pow(1.0f - kIntroEasePerFrame, kReferenceFrameRate * dt);
    float const cameraX = world.m_camera.m_lookAt.x;
    // The home travels sideways with the camera: set at x 300 with the camera at 1000, it is at
    // 500 once the camera reaches 1200. Height ignores the camera.
    _Vector2<float> const target(m_homePosition.x + (cameraX - m_homeCameraX), m_homePosition.y);
    m_position = m_position + (target - m_position) * ease;
    // The random factor is drawn anew each frame, which makes the bob slightly uneven.
    float const bob = std::sin(kBobRate * m_stateTime) * (1.0f + Math::g_random.NextUnit());
    m_position.y += bob * kReferenceFrameRate * dt;
    // The sine is divided by 6 as radians, so the sway reaches about 9.5 degrees each way, half a
    // radian ahead of the bob.
    SetAngle(std::sin(kBobRate * m_stateTime + kSwayPhase) / kSwayDivisor * kRadiansToDegrees);
    if (m_trail != nullptr && !m_trail->IsSetToDestroy())
    {
        // The negative distance along +x carries the trail points to the left at 300 units per
        // second, as if space were streaming by.
        m_trail->PushPointsInDirection(kStreamSpeed * dt, _Vector2<float>(1.0f, 0.0f));
    }
    if (m_held)
    {
        m_trail = nullptr;
    }
    else
    {
        UpdateTrail(m_stateTime, true);
    }
    UpdateTurret(dt);
    TestFloatingSegmentCollision(kIntroSpacing);
    float view[4];
    world.GetViewRect(view);
    // Builds the box where a home may lie: from a quarter down the view to 100 above its bottom,
    // then shrunk to 0.9 about its centre. A 1000 by 800 view gives x from 50 to 950 and y from
    // 225 to 675.
    float const cx = (view[0] + view[2]) * 0.5f;
    float const top = view[1] + kHomeTopShare * (view[3] - view[1]);
    float const bottom = view[3] - kHomeBottomMargin;
    float const middle = (top + bottom) * 0.5f;
    float const left = cx + kHomeBoxShare * (view[0] - cx);
    float const right = cx + kHomeBoxShare * (view[2] - cx);
    float const boxTop = middle + kHomeBoxShare * (top - middle);
    float const boxBottom = middle + kHomeBoxShare * (bottom - middle);
    // std::clamp requires its bounds in order, and in a view less than about 133 high the top and
    // bottom change places, hence the min and max.
    _Vector2<float> const clamped(std::clamp(m_position.x, std::min(left, right), std::max(left, right)),
                                  std::clamp(m_position.y, std::min(boxTop, boxBottom), std::max(boxTop, boxBottom)));
    // Moves the home and not the segment, so a stray one eases back in over the next frames. A
    // held one may be dragged outside.
    if (!m_held && (clamped.x != m_position.x || clamped.y != m_position.y))
    {
        m_homePosition = clamped;
        m_homeCameraX = cameraX;
    }
}

// Clears damage, spark and booster, so the segment shows its weapon in an undamaged look. The gun
// is set up silently.
void SnakeSegment::ToWeaponDemo()
{
    m_state = STATE_WEAPON_DEMO;
    SetDamageSprite(0.0f);
    m_spriteEffect.ClearEffect();
    InitGun(true);
    for (AnimatedSprite* sprite : {m_body, m_shadow})
    {
        if (sprite != nullptr)
        {
            sprite->SetVisible(true);
            sprite->PlayAnimation(Vantle::AsciiString("idle"));
        }
    }
    if (m_booster != nullptr)
    {
        m_booster->SetVisible(false);
    }
    if (m_icon != nullptr)
    {
        m_icon->PlayAnimation(Vantle::AsciiString("flashSlow"));
    }
    SegmentPowerupBase::ReleaseEmitter(m_unattachedEmitter);
}

void SnakeSegment::UpdateWeaponDemo(float dt)
{
    if (m_buffKind == SnakeSegmentLooseLocal::kBuffDamage)
    {
        // The amount is passed on without dt, so it counts per frame, and the segment names itself
        // as the source.
        TakeDamage(m_buffAmount, this);
    }
    UpdateTurret(dt);
}
