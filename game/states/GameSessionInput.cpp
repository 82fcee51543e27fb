// The play session's touch model: fingers pick up loose segments and drag them into the robot,
// pull attached segments out of the chain, and mark where the robot should go.
#include "GameSession.h"

#include "ISessionHost.h"

#include "game/base/DebugProperties.h"
#include "game/base/GameCamera.h"
#include "game/base/GamePropertyEnums.h"
#include "game/base/TouchTable.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/entities/GunProperties.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"
#include "game/store/GadgetType.h"
#include "game/store/GameAnalytics.h"
#include "game/world/ScenarioManager.h"
#include "game/world/IGameHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
namespace SessionInputLocal
{
/// A picked-up segment glides to the finger over this much real time.
const float kGlideTime = 0.3f;
const float kHitStopFactor = 0.05f;
const float kHitStopDuration = 0.3f;
const float kNudgeDuration = 0.6f;
const float kNudgeAmplitude = 25.0f;
const float kNudgeSwings = 3.0f;
const float kCrosshairBaseScale = 1.9f;
const float kCrosshairPulse = 0.1f;
const float kCrosshairPulseDegreesPerSecond = 720.0f;
const float kCrosshairTurnDegreesPerSecond = 60.0f;
// A full turn is 65536 steps, so one degree is about 182 of them (65536 / 360).
const float kDegreesToSteps = 182.0f;
const float kStepsToRadians = 6.2831853f / 65536.0f;
const float kDebugKillRange = 20.0f;
/// A dying segment's crosshair flashes for its last moment.
const float kDyingFlashTimeLeft = 0.02f;
const char* const kDyingAnimation = "dying";
const char* const kDyingFlashAnimation = "dyingFlash";
// Must hold the longest name built in UpdateCrosshair with its terminator; "powerupIdle" needs 12
// characters.
const size_t kAnimationNameSize = 32;
/// The idle animations of the body colours, in colour order; other kinds share the powerup's.
const char* const kColourNames[] = {"red", "orange", "yellow", "green", "blue", "purple"};
const char* const kPowerupColourName = "powerup";
// Parking place for range indicators that are not in use; they are scaled to zero there as well.
const _Vector2<float> kOutOfSight(2000.0f, 0.0f);
const char* const kNavPinTemplate = "navPin";
const char* const kNavPinAnimation = "idle";
const char* const kRangeIndicatorAnimation = "idle";
/// The pin leans back, its point on the target.
const float kNavPinAngle = -45.0f;

int DebugTapMode()
{
    DebugProperties const* debug = SnakeWorld::GetInstance().m_debugProperties;
    return debug != nullptr ? static_cast<int>(debug->m_debugTap) : 0;
}

bool ShowRangeIndicator()
{
    DebugProperties const* debug = SnakeWorld::GetInstance().m_debugProperties;
    return debug != nullptr && debug->m_showRangeIndicator;
}
/// Asked every frame, started once: starting the animation again would hold it on its first frame.
void KeepPlaying(AnimatedSprite& sprite, char const* animation)
{
    SpriteAnimationProperties const* current = sprite.GetCurrentAnimation();
    if (current == nullptr || !(current->GetID() == Vantle::AsciiString(animation)))
    {
        sprite.PlayAnimation(Vantle::AsciiString(animation));
    }
}
} // namespace SessionInputLocal
} // namespace

bool GameSession::RobotCanRearrange() const
{
    return m_snake != nullptr && m_snake->CanRearrange();
}

// The hold is recorded twice: in the touch table, which keeps this finger from starting anything
// else, and in the session's own slot, which UpdateInput drives each frame.
void GameSession::TakeHold(int touch, HeldSegment& held, SnakeSegment* segment)
{
    m_touches.SetHeldObject(touch, segment);
    held.SetHold(segment);
    SnakeWorld::GetInstance().PlayCue("segmentPickup");
}

void GameSession::Navigate(_Vector2<float> const& touched)
{
    using namespace SessionInputLocal;
    IScenario* scenario = GetCurrentScenario();
    // The scenario must be executing, so touches before or after it leave the robot's map target
    // alone.
    if (m_snake == nullptr || !SnakeWorld::GetInstance().IsGadgetEquipped(GadgetType::GADGET_SNAKE_NAVIGATION) ||
        scenario == nullptr || !scenario->IsExecuting())
    {
        return;
    }
    _Vector2<float> target = touched;
    float bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (EntityGameLinks::GetSectionVisualBounds(bounds))
    {
        // The two bounds of an axis may come in either order, while std::clamp needs the lower one
        // first. When no bounds are available the touched point is used as it is.
        target.y = std::clamp(target.y, std::min(bounds[1], bounds[3]), std::max(bounds[1], bounds[3]));
        target.x = std::clamp(target.x, std::min(bounds[0], bounds[2]), std::max(bounds[0], bounds[2]));
    }
    m_snake->SetMapTarget(target);
    if (m_navPin != nullptr)
    {
        // A finger that stays down without becoming the focus touch comes here every frame, so the
        // previous pin must go before the next is made or pins would pile up.
        m_navPin->SetToDestroy();
    }
    EntityManager* entities = EntityManager::GetInstance();
    EntitySpawnInfo info;
    m_navPin = entities != nullptr
                   ? static_cast<AnimatedSprite*>(entities->Create(ENTITY_TYPE_SPRITE, &info, Vantle::AsciiString(kNavPinTemplate)))
                   : nullptr;
    if (m_navPin != nullptr)
    {
        m_navPin->SetPos(target);
        m_navPin->SetDrawLayer(DRAWLAYER_EFFECTS);
        m_navPin->PlayAnimation(Vantle::AsciiString(kNavPinAnimation));
        m_navPin->SetAngle(kNavPinAngle);
    }
}

// Each touch is tried against a fixed order of roles: a segment it holds, a fresh press, the
// running focus touch, a segment under the finger, and last a new focus command with navigation.
// The first role that fits ends the touch's turn with continue, so reordering the blocks changes
// which gesture wins. The focus input is advanced after the loop, once every touch has had its
// say.
void GameSession::UpdateInput(float dt)
{
    using namespace SessionInputLocal;
    // The pin lives only as long as the robot is walking to its target. The pointer is cleared
    // with it, so the destroyed sprite is not touched on a later frame.
    if (m_navPin != nullptr && (m_snake == nullptr || !m_snake->IsGoingToTarget()))
    {
        m_navPin->SetToDestroy();
        m_navPin = nullptr;
    }
    bool rangeIndicatorUsed = false;
    for (int touch = 1; touch <= TouchTable::kTouchCount; ++touch)
    {
        HeldSegment& held = m_held[touch - 1];
        Touch::State const state = m_touches.GetState(touch);
        bool const down = state == Touch::STATE_HELD || state == Touch::STATE_PRESSED;
        // Handled ahead of the roles below, since a released finger leaves the loop's body early
        // and the focus touch would otherwise stay taken.
        if (state == Touch::STATE_RELEASED && touch == m_focusTouch)
        {
            m_focusTouch = kFocusTouchNone;
            if (m_snake != nullptr)
            {
                m_snake->ClearFocusFireTarget();
            }
        }
        _Vector2<float> const finger = m_touches.GetWorldPos(touch);
        if (held.m_entity != nullptr)
        {
            held.m_holdTime += dt;
            // Checked before the segment is used, as it may have been marked for destruction since
            // the last frame. Lifting the finger drops the hold and leaves the segment where it
            // is.
            if (held.m_entity->IsSetToDestroy() || !down)
            {
                held.ClearHold();
                continue;
            }
            _Vector2<float> target = finger;
            // Each frame covers a growing share of the distance still left, measured from the
            // segment's current position. At a hold time of 0.15 s the share is 0.15 / 0.3, half
            // the remaining way; from 0.3 s on the segment sits right at the finger.
            if (held.m_holdTime < kGlideTime)
            {
                _Vector2<float> const from = held.m_entity->GetPos();
                target = from + (finger - from) * (held.m_holdTime / kGlideTime);
                held.m_entity->SetPos(target);
            }
            UpdateInputSegment(held, target);
            continue;
        }
        // ClearHold empties the session's slot but the touch table may still name the segment.
        // While it does, the finger can neither grab something else nor steer, so inserting a
        // segment does not turn the same drag into a new gesture.
        if (m_touches.GetHeldObject(touch) != nullptr)
        {
            continue;
        }
        // Segments are picked up only on the frame of the press; a finger sliding over one later
        // does not grab it. This block ends in continue on every path, so focus and navigation
        // start on a following frame, when the touch is held.
        if (state == Touch::STATE_PRESSED)
        {
            if (DebugTapMode() == DebugTap::DEBUGTAP_KILL)
            {
                DoDebugTap(finger);
            }
            // Loose segments win over attached ones, so one floating over the robot can still be
            // caught.
            if (SnakeSegment* loose = HeldSegment::PickUnattachedSegment(finger))
            {
                TakeHold(touch, held, loose);
                continue;
            }
            SnakeSegment* attached =
                m_snake != nullptr ? m_snake->PickAttachedSegment(finger, HeldSegment::s_attachedGrabRadius) : nullptr;
            if (attached == nullptr)
            {
                if (DebugTapMode() == DebugTap::DEBUGTAP_SPAWN_SEMENT)
                {
                    DoDebugTap(finger);
                }
                continue;
            }
            // A pressable segment reacts to the tap at once and is not taken hold of, so it cannot
            // be pulled out by this touch.
            if (attached->IsPressable())
            {
                attached->Press();
                continue;
            }
            // An emergency segment can be grabbed even while the robot may not rearrange. The
            // others need that permission and must not be transient.
            if (attached->GetState() == SnakeSegment::STATE_EMERGENCY || (RobotCanRearrange() && !attached->IsTransient()))
            {
                TakeHold(touch, held, attached);
            }
            continue;
        }
        if (!down)
        {
            continue;
        }
        SnakeWorld& world = SnakeWorld::GetInstance();
        bool const rampaging = m_snake != nullptr && m_snake->GetState() == SNAKESTATE_IDLE;
        // The focus finger is served before the test for segments under it, so dragging it across
        // the robot keeps steering the command. Outside the robot's idle state it keeps its role
        // but passes on no press.
        if (touch == m_focusTouch)
        {
            if (rampaging && (world.IsGadgetEquipped(GadgetType::GADGET_FOCUS_FIRE) ||
                              world.IsGadgetEquipped(GadgetType::GADGET_FOCUS_MOVE)))
            {
                m_focusInput.SetPressed(finger);
                ShowFocusOnReticle();
                m_focusTouch = touch;
            }
            continue;
        }
        // A held finger resting on the robot's own segment starts neither a focus command nor a
        // walk; at most it shows the gun's range.
        SnakeSegment* under = m_snake != nullptr ? m_snake->PickAttachedSegment(finger, HeldSegment::s_attachedGrabRadius) : nullptr;
        if (under != nullptr)
        {
            GunProperties* gun = under->GetGunProperties();
            if (m_rangeIndicator != nullptr && ShowRangeIndicator() && gun != nullptr && m_rangeIndicator->GetWidth() > 0.0f)
            {
                KeepPlaying(*m_rangeIndicator, kRangeIndicatorAnimation);
                m_rangeIndicator->SetPos(under->GetPos());
                // The sprite's width has to match the range's diameter: a range of 150 with a
                // sprite 100 wide gives a scale of 3. The width test above also keeps this from
                // dividing by zero.
                m_rangeIndicator->SetScale(2.0f * gun->m_rangeMax / m_rangeIndicator->GetWidth());
                rangeIndicatorUsed = true;
            }
            continue;
        }
        if (rampaging && (m_snake->CanFocusFire() || m_snake->CanFocusMove()))
        {
            m_focusInput.SetPressed(finger);
            ShowFocusOnReticle();
            m_focusTouch = touch;
        }
        // Navigation needs no focus command: a robot without one still walks where it is sent.
        Navigate(finger);
    }
    // Hidden again on every frame in which no touch claimed it, so lifting the finger is enough to
    // remove it.
    if (m_rangeIndicator != nullptr && !rangeIndicatorUsed)
    {
        m_rangeIndicator->SetPos(kOutOfSight);
        m_rangeIndicator->SetScale(0.0f);
    }
    // The second disc is only ever shown beside the first; until then it stays out of sight
    // rather than glowing where the sprite was made.
    if (m_rangeIndicator2 != nullptr)
    {
        m_rangeIndicator2->SetPos(kOutOfSight);
        m_rangeIndicator2->SetScale(0.0f);
    }
    // Runs after the touch loop so that this frame's presses count, and before the charging and
    // firing queries below, which read its result.
    m_focusInput.Update(dt);
    ShowFocusOnReticle();
    // No turret fires while a focus command charges.
    float charge = 0.0f;
    SnakeWorld::GetInstance().m_focusCharging = m_focusInput.IsCharging(charge);
    _Vector2<float> focusPoint;
    float progress = 0.0f;
    if (m_snake == nullptr)
    {
        return;
    }
    // The target is dropped on each frame without focus fire. While the robot is already focus
    // moving and progress is not zero, the target it has is left unchanged.
    if (!m_focusInput.IsFocusFiring(focusPoint, progress))
    {
        m_snake->ClearFocusFireTarget();
    }
    else if (!(m_snake->IsFocusMoving() && progress != 0.0f))
    {
        m_snake->SetFocusTarget(focusPoint);
    }
}

// Works in two stages. An attached segment must first be pulled free, and until then it is not
// moved here; a free one follows the target and joins the robot as soon as TestInsertSegment
// accepts it. The hold ends on insertion, or earlier when the segment may no longer be held.
// UpdateInput has already checked that held.m_entity is not null.
void GameSession::UpdateInputSegment(HeldSegment& held, _Vector2<float> const& target)
{
    using namespace SessionInputLocal;
    SnakeSegment* segment = held.m_entity;
    _Vector2<float> const from = segment->GetPos();
    if (segment->IsAttached())
    {
        float const pull = HeldSegment::PullDistance();
        bool const emergency = segment->GetState() == SnakeSegment::STATE_EMERGENCY;
        // Either distance or time frees the segment: a tug past the pull distance, or a finger
        // held long enough without moving. Squared lengths are compared, which saves the square
        // root.
        bool const pulled = (target - from).LengthSquared() > pull * pull || held.m_holdTime > HeldSegment::PullTime();
        // The permission is asked again each frame, because the robot can lose it between the grab
        // and the pull.
        if (!emergency && !RobotCanRearrange())
        {
            held.ClearHold();
            return;
        }
        if (!pulled)
        {
            return;
        }
        // An emergency segment leaves through its own early ejection; a normal one is taken out of
        // the chain by force.
        if (emergency)
        {
            segment->ForceEarlyEject();
        }
        else
        {
            segment->ForceRemoveSegment();
        }
        // Leaving the chain can put the segment in a state that cannot be grabbed, which ends the
        // hold. A dying one stays in the hand so that it can still be dragged back to the robot.
        if (!segment->IsGrabbable() && segment->GetState() != SnakeSegment::STATE_DYING)
        {
            held.ClearHold();
            return;
        }
    }
    segment->SetPos(target);
    UpdateCrosshair(held, segment, target);
    // Attachment is tested again because the calls above may have changed it; only a segment
    // outside the chain may be inserted.
    if (segment->IsAttached() || m_snake == nullptr || !m_snake->TestInsertSegment(segment))
    {
        return;
    }
    SnakeSegmentProperties const* properties = segment->GetSegmentProperties();
    // Asked before InsertSegment attaches the segment, so that a powerup pulled out and put back
    // is not counted again.
    if (!segment->WasEverAttached() && properties != nullptr &&
        (properties->m_baseColour == SegmentColour::powerupNuke || properties->m_baseColour == SegmentColour::powerupRapidFire) &&
        properties->m_powerupEffect != SegmentPowerup::SEGMENTPOWERUP_PREMIUM_GET)
    {
        // A powerup picked up for the first time counts as an item collected.
        GameAnalytics::EventRecord("itemCollected")
            .Set("itemType", properties->m_baseColour == SegmentColour::powerupNuke ? "powerupNuke" : "powerupRapidFire")
            .Send();
    }
    m_snake->InsertSegment(segment, false);
    // Hit-stop: the game runs at 5 % for a moment, then at full speed at once.
    m_timeModifier.m_factor = m_timeModifier.m_start = kHitStopFactor;
    m_timeModifier.m_duration = kHitStopDuration;
    // Starting from zero gives each insertion its full 0.3 seconds, even when it lands during an
    // earlier slow motion, whose values are overwritten.
    m_timeModifier.m_elapsed = 0.0f;
    m_timeModifier.m_exponent = 0.0f;
    GameCamera* camera = m_game.GetGameCamera();
    if (camera != nullptr)
    {
        // Points from the target back to where the segment was, so the camera is pushed against
        // the direction of the drag.
        _Vector2<float> const back = from - target;
        camera->GetNudge().Start(_Vector3<float>(back.x, back.y, 0.0f), kNudgeDuration, kNudgeAmplitude, kNudgeSwings);
    }
    held.ClearHold();
}

// Draws the marker from the host's total time instead of m_sessionTime, which the slow motion
// scales.
void GameSession::UpdateCrosshair(HeldSegment& held, SnakeSegment* segment, _Vector2<float> const& target)
{
    using namespace SessionInputLocal;
    if (held.m_crosshair == nullptr)
    {
        return;
    }
    float const time = m_host.GetTotalTime();
    // The pulse runs at two cycles a second, and the mask wraps the angle to one turn. At 0.125 s
    // the angle is 90 degrees, or 16380 steps, where the sine is almost 1 and the base scale of
    // 1.9 grows to about 2.0.
    int const steps = static_cast<int>(time * kCrosshairPulseDegreesPerSecond * kDegreesToSteps) & 0xFFFF;
    GameCamera* camera = m_game.GetGameCamera();
    // A missing camera or a zoom of zero counts as 1, which keeps the division below valid. At
    // zoom 2 the scale swings between 0.9 and 1.0 instead of 1.8 and 2.0.
    float const zoom = camera != nullptr && camera->GetTargetZoom() > 0.0f ? camera->GetTargetZoom() : 1.0f;
    held.m_crosshair->SetPos(target);
    held.m_crosshair->SetScale((1.0f / zoom) * (kCrosshairBaseScale + kCrosshairPulse * std::sin(steps * kStepsToRadians)));
    held.m_crosshair->SetVisible(true);
    bool const dying = segment->GetState() == SnakeSegment::STATE_DYING;
    // A dying segment's marker stands upright while the others keep turning.
    held.m_crosshair->SetAngle(dying ? 0.0f : time * kCrosshairTurnDegreesPerSecond);
    char animation[kAnimationNameSize];
    if (dying)
    {
        std::snprintf(animation, sizeof(animation), "%s",
                      segment->GetDyingTimeLeft() <= kDyingFlashTimeLeft ? kDyingFlashAnimation : kDyingAnimation);
    }
    else
    {
        SnakeSegmentProperties const* properties = segment->GetSegmentProperties();
        // A segment without properties gets -1 and falls through to the powerup's name. The value
        // indexes kColourNames directly, so that table must follow the order of SegmentColour and
        // end at purple; red, for example, gives "redIdle".
        int const colour = properties != nullptr ? static_cast<int>(properties->m_baseColour) : -1;
        std::snprintf(animation, sizeof(animation), "%sIdle",
                      colour >= 0 && colour <= SegmentColour::purple ? kColourNames[colour] : kPowerupColourName);
    }
    KeepPlaying(*held.m_crosshair, animation);
}

// Depending on the mode, spawns a loose segment or destroys an enemy near the tap. UpdateInput
// calls it at different points for the two: the kill comes before any picking, the spawn only when
// the press hit no segment.
void GameSession::DoDebugTap(_Vector2<float> const& position)
{
    using namespace SessionInputLocal;
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return;
    }
    int const mode = DebugTapMode();
    if (mode == DebugTap::DEBUGTAP_SPAWN_SEMENT)
    {
        GameCamera* camera = m_game.GetGameCamera();
        _Vector2<float> centre;
        if (camera != nullptr)
        {
            // The bounds are recalculated before they are read, so the centre matches the camera's
            // present view.
            camera->CalcBounds();
            GameCameraBounds const& bounds = camera->GetBounds();
            centre = _Vector2<float>((bounds.m_minX + bounds.m_maxX) * 0.5f, (bounds.m_minY + bounds.m_maxY) * 0.5f);
        }
        // The direction from the centre of the view chooses the colour. atan2 gives -180 to 180
        // degrees, so negative angles are moved up by a full turn to lie in 0 to 360.
        float degrees = std::atan2(position.y - centre.y, position.x - centre.x) * (180.0f / 3.14159265f);
        if (degrees < 0.0f)
        {
            degrees += 360.0f;
        }
        char const* const colours[] = {"red", "yellow", "blue"};
        // Three sectors of 120 degrees: an angle of 200 gives 200 / 120 = 1, yellow. The remainder
        // brings an angle rounded up to exactly 360 back to sector 0.
        int const sector = static_cast<int>(degrees / 120.0f) % 3;
        EntitySpawnInfo info;
        info.m_position = position;
        IEntity* created = manager->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString(colours[sector]));
        if (created != nullptr)
        {
            // The new segment is put straight into the unattached state, so it can be picked up
            // like any loose one.
            static_cast<SnakeSegment*>(created)->ToUnattached(true, true);
        }
        return;
    }
    if (mode == DebugTap::DEBUGTAP_KILL)
    {
        // A developer aid: the enemy found under the tap is destroyed.
        if (IEntity* enemy = manager->GetClosestToWithRange(ENTITY_TYPE_ENEMY, position, 0.0f, kDebugKillRange, true))
        {
            enemy->SetToDestroy();
        }
    }
}
