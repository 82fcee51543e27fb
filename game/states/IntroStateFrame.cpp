// The space state's frame: the camera that keeps the robot in view, the fingers that drag loose
// segments onto the chain and rearrange it, the tutorial pointer, and the repair and reconfigure
// effects.
#include "IntroState.h"

#include "ISessionHost.h"
#include "IntroStateLinks.h"

#include "core/math/Quaternion.h"
#include "game/base/GameCamera.h"
#include "game/base/GameStateMachine.h"
#include "game/base/TouchTable.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/IEntityBuilder.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeSegmentProperties.h"
#include "game/robot/SnakeWorld.h"
#include "game/world/CameoSequenceProperties.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "scene/particles/IVantleParticleEmitter.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
namespace IntroStateFrameLocal
{
using namespace IntroStateLinks;

const float kPi = 3.14159265f;
// Multiplying turns degrees into radians; UpdateTutorial divides by it to turn the result of atan2
// back into degrees.
const float kDegreesToRadians = kPi / 180.0f;
/// Share of the remaining distance the camera moves in one sixtieth of a second; applied by
/// elapsed time, so the camera settles alike at any frame rate.
const float kCameraFollow = 1.0f / 6.0f;
// Turns elapsed time into sixtieths of a second for the camera's easing. At dt = 1/60 the exponent
// is 1 and the camera covers 1/6 of the gap; at dt = 1/30 it is 2 and the camera covers 1 -
// (5/6)^2, about 0.31.
const float kReferenceFrameRate = 60.0f;
/// Distance from a clamp limit beyond which the scroll arrow on that side shows.
const float kArrowMargin = 180.0f;
/// A held segment this far from the camera's x scrolls the view.
const float kScrollEdge = 350.0f;
const float kSecondEffectOffset = 250.0f;
/// "entryBurn" sits this far beyond the head's length in front of it.
const float kEntryBurnGap = 30.0f;
/// A picked-up loose segment glides to the finger over this time.
const float kGlideTime = 0.3f;
// The sine swings the factor between 1.8 and 2.0 around the base. At 720 degrees a second that
// makes two pulses each second, while the spin of 60 degrees a second takes six seconds for a full
// turn.
const float kCrosshairPulse = 0.1f;
const float kCrosshairBase = 1.9f;
const float kCrosshairPulseDegreesPerSecond = 720.0f;
const float kCrosshairSpinDegreesPerSecond = 60.0f;
const float kNudgeDuration = 0.6f;
const float kNudgeMagnitude = 25.0f;
const float kNudgeCycles = 3.0f;
// Seconds. The fade in UpdateReconfigureEffect is written as 1 - t, which reaches zero at the end
// only because this length is 1; a longer pulse would need t divided by the length.
const float kReconfigureLength = 1.0f;
const float kReconfigureSpacingAmplitude = 0.2f;
const float kReconfigureSpacing = 1.1f;
const char* const kTutorialEffect = "tutorial";
const char* const kRepairChargeEffect = "repairAllCharge";
const char* const kRepairQuickEffect = "repairAllQuick";
const char* const kRepairEffect = "repairAll";
const char* const kJointEffect = "configureActive";
const char* const kPickupCue = "segmentPickup";
const char* const kRepairCue = "spaceRepair";
const char* const kRepairStartCue = "spaceRepairStartST";
const char* const kRepairEndCue = "spaceRepairEndST";
const char* const kOutHint = "spaceTutorialOut";
/// Each pair: once the first hint has been shown, the second one's UI trigger fires.
const char* const kHintSteps[][2] = {{"spaceTutorial1", "spaceTutorial2"},
                                     {"spaceTutorial2", "spaceTutorial3"},
                                     {"spaceTutorial3", "spaceTutorial4"},
                                     {"spaceTutorial4", "spaceTutorial5"},
                                     {"spaceTutorial5", "spaceTutorial6"}};
// Indexed directly by a segment's base colour, so the order must follow the SegmentColour values
// and there must be an entry for each value from 0 up to purple.
const char* const kColourNames[] = {"red", "orange", "yellow", "green", "blue", "purple"};

/// A rotation about the z axis by the angle in degrees.
_Quaternion RotationZ(float degrees)
{
    // A quaternion holds the sine and cosine of half the angle. For 90 degrees the half is 45,
    // which gives z and w of about 0.707.
    float const half = degrees * kDegreesToRadians * 0.5f;
    return _Quaternion(0.0f, 0.0f, std::sin(half), std::cos(half));
}

_Vector3<float> OnGround(_Vector2<float> const& point)
{
    return _Vector3<float>(point.x, point.y, 0.0f);
}

// Gives null when no emitter could be created, so a caller that uses the result must check it. The
// repair effects are started and then left alone, so they drop it.
Vantle::SmartPtr<Vantle::IVantleParticleEmitter> EffectAt(char const* name, _Vector2<float> const& position)
{
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> emitter = EntityGameLinks::CreateEmitter(Vantle::AsciiString(name), kFrontLayer);
    if (emitter)
    {
        emitter->SetPosition(OnGround(position));
    }
    return emitter;
}

// Ignores a missing component, so callers can pass the screen's parts without checking them first.
void Trigger(Vantle::Component* component, char const* trigger)
{
    if (component != nullptr)
    {
        component->InvokeTrigger(Vantle::AsciiString(trigger));
    }
}

// Accepts null so that the neighbours at either end of the chain can be passed straight in.
bool IsSegmentHeld(SnakeSegment* segment)
{
    return segment != nullptr && segment->IsHeld();
}

/// Whether the segment still floats loose in space (it may have been inserted, combined or
/// taken back by the pool since it was remembered).
bool IsLooseInSpace(EntityManager* entities, SnakeSegment* candidate)
{
    IEntityBuilder* builder = entities != nullptr ? entities->GetBuilder(Vantle::AsciiString(kSegmentType)) : nullptr;
    for (IEntity* entity = builder != nullptr ? builder->GetFirst() : nullptr; entity != nullptr; entity = entity->GetNext())
    {
        // The candidate is compared by address and read only after it has turned up in the
        // builder's list. A remembered pointer that is no longer listed therefore gives false
        // without being dereferenced.
        if (entity == candidate)
        {
            return !candidate->IsSetToDestroy() && !candidate->IsAttached() && candidate->GetState() == SnakeSegment::STATE_INTRO;
        }
    }
    return false;
}
} // namespace IntroStateFrameLocal
} // namespace

// The order matters: entities move before the camera is clamped to the head and tail and before
// emitters are placed on them. Healing and touch input run after the camera step, so what they
// write to m_cameraX takes effect in the next frame.
void IntroState::Update(float dt)
{
    using namespace IntroStateFrameLocal;
    m_time += dt;
    // Runs before the entities update, so they see the view where the last frame left it.
    ShareCameraWithRobot();
    if (EntityManager* entities = Entities(m_host))
    {
        entities->Update(dt);
        entities->PostUpdate(dt);
    }
    UpdateCamera(dt);
    UpdateEmitters();
    if (m_cameo)
    {
        m_cameo->Update(dt);
    }
    UpdateHealingEffect(dt);
    UpdateReconfigureEffect(dt);
    Vantle::IVantleParticleSystem* particles = m_host.GetParticles();
    switch (m_subState)
    {
    case SUBSTATE_BACKGROUND:
        m_allAttached = false;
        break;
    case SUBSTATE_WAITING:
        UpdateWaiting(dt);
        break;
    default:
        UpdateTransitionOut(dt);
        break;
    }
    // The background substate leaves the particle system without an update from here. The substate
    // is read again after the switch, so a change made inside it counts at once.
    if (m_subState != SUBSTATE_BACKGROUND && particles != nullptr)
    {
        particles->Update(dt);
    }
    // Waits until the buttons' "in" animation is over before firing the trigger. The flag set
    // inside makes this a one-time step, since the first condition then fails.
    if (!m_reconfigureEnabled && GadgetEquipped(m_host, GadgetType::GADGET_REARRANGE) && m_buyButtons != nullptr &&
        !m_buyButtons->IsAnimationPlaying(Vantle::AsciiString("in"), false))
    {
        // Rearranging comes free with the gadget, without the pulse of a purchase.
        m_reconfigureEnabled = true;
        Trigger(m_buyButtons, "triggerReconfigureGadget");
    }
}

void IntroState::ShareCameraWithRobot()
{
    GameCamera* camera = IntroStateLinks::Camera(m_host);
    if (camera == nullptr)
    {
        return;
    }
    SnakeCameraState& shared = SnakeWorld::GetInstance().m_camera;
    _Vector3<float> const position = camera->GetPosition();
    shared.m_lookAt = _Vector2<float>(position.x, position.y);
    GameCameraBounds const& bounds = camera->GetBounds();
    // Bounds without a positive width and height are ignored, and the robot keeps the last half
    // view it was given.
    if (bounds.m_maxX > bounds.m_minX && bounds.m_maxY > bounds.m_minY)
    {
        shared.m_halfView = _Vector2<float>((bounds.m_maxX - bounds.m_minX) * 0.5f, (bounds.m_maxY - bounds.m_minY) * 0.5f);
    }
    // Current and target scale get the same value, so no zoom change is left pending in the shared
    // state.
    shared.m_viewScale = shared.m_targetViewScale = IntroStateLinks::kViewScale;
}

// m_cameraX is where the view should go, and the camera itself eases towards it. Panning, edge
// scrolling and healing just write m_cameraX and rely on the clamp here to keep it over the robot.
void IntroState::UpdateCamera(float dt)
{
    using namespace IntroStateFrameLocal;
    GameCamera* camera = Camera(m_host);
    if (m_snake == nullptr || camera == nullptr)
    {
        return;
    }
    camera->CalcBounds();
    GameCameraBounds const& bounds = camera->GetBounds();
    // The clamp lets the head or tail come no nearer the centre than a quarter of the view. With a
    // view 1000 wide, the tail at -600 and the head at 400, the target stays between -350 and 150;
    // at 150 the head sits halfway between the centre and the right edge.
    float const quarter = (bounds.m_maxX - bounds.m_minX) / 4.0f;
    // Without both a head and a tail there is nothing to clamp to, so the target is left as it is
    // and both arrows show.
    bool leftOn = true;
    bool rightOn = true;
    SnakeSegment* head = m_snake->GetHead();
    SnakeSegment* tail = m_snake->GetTail();
    if (head != nullptr && tail != nullptr)
    {
        float const lo = tail->GetPos().x + quarter;
        float const hi = head->GetPos().x - quarter;
        if (lo > hi)
        {
            // A robot shorter than half the view stays centred.
            m_cameraX = (lo + hi) / 2.0f;
            leftOn = rightOn = false;
        }
        else
        {
            m_cameraX = std::min(std::max(m_cameraX, lo), hi);
            // Both arrows can show at once. With limits of -350 and 150, the left one shows above
            // -170 and the right one below -30, so both are on between those values.
            leftOn = m_cameraX > lo + kArrowMargin;
            rightOn = m_cameraX < hi - kArrowMargin;
        }
    }
    // The trigger fires only when the arrow's state changes. The remembered state is updated only
    // together with a trigger, so it keeps matching what the component was last told.
    if (leftOn != m_scrollLeftOn && m_scrollLeft != nullptr)
    {
        Trigger(m_scrollLeft, leftOn ? "triggerOn" : "triggerOff");
        m_scrollLeftOn = leftOn;
    }
    if (rightOn != m_scrollRightOn && m_scrollRight != nullptr)
    {
        Trigger(m_scrollRight, rightOn ? "triggerOn" : "triggerOff");
        m_scrollRightOn = rightOn;
    }
    _Vector3<float> const position = camera->GetPosition();
    float x = m_cameraX;
    // A zero time step skips the easing and puts the camera straight on its target.
    if (dt != 0.0f)
    {
        float const share = 1.0f - std::pow(1.0f - kCameraFollow, kReferenceFrameRate * dt);
        x = position.x + (m_cameraX - position.x) * share;
    }
    // Position and target share the same x and a y of 0, so the camera looks straight along z and
    // moves only sideways. The z of the position is kept as it was.
    camera->SetPosition(_Vector3<float>(x, 0.0f, position.z));
    camera->SetUp(_Vector3<float>(0.0f, 1.0f, 0.0f));
    camera->SetTarget(_Vector3<float>(x, 0.0f, 0.0f));
    camera->SetTargetZoom(kViewScale);
}

void IntroState::UpdateEmitters()
{
    using namespace IntroStateFrameLocal;
    GameCamera* camera = Camera(m_host);
    if (camera != nullptr)
    {
        _Vector3<float> const position = camera->GetPosition();
        if (m_spaceEmitterA)
        {
            m_spaceEmitterA->SetPosition(position);
        }
        if (m_spaceEmitterB)
        {
            m_spaceEmitterB->SetPosition(_Vector3<float>(position.x + kSecondEffectOffset, position.y, position.z));
        }
    }
    SnakeSegment* head = m_snake != nullptr ? m_snake->GetHead() : nullptr;
    if (!m_entryBurnEmitter || head == nullptr)
    {
        return;
    }
    // The burn is placed along the head's heading, so it swings round with the head. A head of
    // length 100 gets it 130 away from its position.
    float const degrees = head->GetAngle();
    SnakeSegmentProperties const* properties = head->GetSegmentProperties();
    float const reach = (properties != nullptr ? properties->m_length : 0.0f) + kEntryBurnGap;
    _Vector2<float> const front = head->GetPos() + _Vector2<float>(std::cos(degrees * kDegreesToRadians),
                                                                   std::sin(degrees * kDegreesToRadians)) * reach;
    m_entryBurnEmitter->SetPosition(OnGround(front));
    // The emitter's direction takes the negated angle, as the tutorial pointer's does, while the
    // position above uses the angle unchanged.
    m_entryBurnEmitter->SetDirection(RotationZ(-degrees));
}

// Input comes first because it can insert or pull off a segment, and the hints must react to the
// result. The tutorial step at the end of UpdateInput therefore still sees the previous frame's
// m_allAttached.
void IntroState::UpdateWaiting(float dt)
{
    UpdateInput(dt);
    m_allAttached = AllSegmentsAttached();
    FireAttachedHints();
}

// Goes by the segment's state rather than its link to the chain: one segment in STATE_INTRO is
// enough for false. With no entities or no builder the answer is true.
bool IntroState::AllSegmentsAttached() const
{
    EntityManager* entities = IntroStateLinks::Entities(m_host);
    IEntityBuilder* builder = entities != nullptr ? entities->GetBuilder(Vantle::AsciiString(IntroStateLinks::kSegmentType)) : nullptr;
    for (IEntity* entity = builder != nullptr ? builder->GetFirst() : nullptr; entity != nullptr; entity = entity->GetNext())
    {
        SnakeSegment* segment = dynamic_cast<SnakeSegment*>(entity);
        if (segment != nullptr && segment->GetState() == SnakeSegment::STATE_INTRO)
        {
            return false;
        }
    }
    return true;
}

// Sends the current state to the holder whether or not it changed, where FireAttachedHints acts
// only on a change. Recording it in m_attachedShown keeps the next frame from sending the same
// trigger again.
void IntroState::ShowAttachedOnEntry()
{
    using namespace IntroStateFrameLocal;
    PlayerSaveData* player = Player(m_parts);
    // While the tutorial runs the holder is the hints' to show, as in the frame's check.
    if (m_continueHolder == nullptr || player == nullptr || !player->IsHintDisplayed(kOutHint))
    {
        return;
    }
    m_allAttached = AllSegmentsAttached();
    Trigger(m_continueHolder, m_allAttached ? "triggerOn" : "triggerOff");
    m_attachedShown = m_allAttached;
}

void IntroState::FireAttachedHints()
{
    using namespace IntroStateFrameLocal;
    // Everything below runs only while the attached state differs from the one last shown, so a
    // hint step is also set off by attaching the last loose segment or pulling one off.
    if (m_continueHolder == nullptr || m_attachedShown == m_allAttached)
    {
        return;
    }
    PlayerSaveData* player = Player(m_parts);
    if (player == nullptr)
    {
        return;
    }
    for (auto const& step : kHintSteps)
    {
        // Finds the first step whose predecessor was shown and which was not shown itself. With
        // hints 1 and 2 shown and 3 not, the first pair is passed over and the second fires
        // "hints.spaceTutorial3".
        if (player->IsHintDisplayed(step[0]) && !player->IsHintDisplayed(step[1]))
        {
            // The hint is marked shown by the screen's own callback once the player has read it.
            if (Vantle::UserInterfaceManager::IsInstanceValid())
            {
                std::string const trigger = std::string("hints.") + step[1];
                Vantle::UserInterfaceManager::GetInstance()->InvokeTrigger(Vantle::AsciiString(trigger.c_str()));
            }
            // m_attachedShown is left unchanged, so the difference stays pending and the request
            // is repeated on later frames until the hint counts as displayed.
            return;
        }
    }
    // The holder's own triggers wait until the closing hint has been displayed; until then the
    // change stays pending.
    if (!player->IsHintDisplayed(kOutHint))
    {
        return;
    }
    Trigger(m_continueHolder, m_allAttached ? "triggerOn" : "triggerOff");
    m_attachedShown = m_allAttached;
}

// Each touch is either carrying a segment, holding some other object, starting a grab or panning,
// and the early continues keep these cases apart. All touches are handled before the tutorial
// pointer, so it sees the outcome of the whole frame.
void IntroState::UpdateInput(float dt)
{
    using namespace IntroStateFrameLocal;
    for (int touch = 1; touch <= TouchTable::kTouchCount; ++touch)
    {
        // Touches are numbered from 1 and the held segments from 0.
        int const slot = touch - 1;
        HeldSegment& held = m_heldSegments[slot];
        Touch::State const state = m_touches.GetState(touch);
        bool const down = state == Touch::STATE_HELD || state == Touch::STATE_PRESSED;
        _Vector2<float> const finger = m_touches.GetWorldPos(touch);
        if (held.m_entity != nullptr)
        {
            SnakeSegment* segment = held.m_entity;
            held.m_holdTime += dt;
            // Checked before anything else is done with the segment, so one about to be destroyed
            // is let go instead of being moved or inserted. The pointer is cancelled too if it was
            // aimed at it.
            if (segment->IsSetToDestroy())
            {
                if (segment == m_tutorialSegment)
                {
                    CancelTutorial();
                }
                held.ClearHold();
                continue;
            }
            if (!down)
            {
                held.ClearHold();
                continue;
            }
            _Vector2<float> target = finger;
            // Only loose segments glide. Halfway through, at 0.15 seconds, the target is midway
            // between the pickup point and the finger. An attached one gets the finger's real
            // position, since its distance from there decides whether it is pulled off.
            if (!segment->IsAttached() && held.m_holdTime < kGlideTime)
            {
                // From where it was picked up, so the glide depends on the hold time alone.
                target = m_grabStart[slot] + (finger - m_grabStart[slot]) * (held.m_holdTime / kGlideTime);
                segment->IntroSetPos(target, true);
            }
            UpdateInputSegment(dt, held, target);
            continue;
        }
        // This touch already belongs to something other than a held segment, so it must neither
        // grab nor pan.
        if (m_touches.GetHeldObject(touch) != nullptr)
        {
            continue;
        }
        // Grabbing needs a fresh press, so a finger that is already down and slides over a segment
        // goes on panning.
        if (state == Touch::STATE_PRESSED)
        {
            // Loose segments win over attached ones under the same finger, and the chain is tried
            // only while rearranging is allowed.
            SnakeSegment* picked = HeldSegment::PickUnattachedSegment(finger);
            if (picked != nullptr)
            {
                // The pointer follows the player's choice. If this is still its segment when it
                // gets inserted, UpdateInputSegment restarts the idle delay.
                m_tutorialSegment = picked;
            }
            else if (CanRearrange())
            {
                picked = m_snake->PickAttachedSegment(finger, HeldSegment::s_attachedGrabRadius);
            }
            if (picked != nullptr)
            {
                m_touches.SetHeldObject(touch, picked);
                held.SetHold(picked);
                m_grabStart[slot] = picked->GetPos();
                EntityGameLinks::PlayCue(Vantle::AsciiString(kPickupCue));
            }
        }
        else if (state == Touch::STATE_HELD)
        {
            // A finger on empty space pans the view.
            m_cameraX -= m_touches.GetMovement(touch).x;
        }
    }
    UpdateTutorial();
}

// Moves a held segment, pulls it off the chain or puts it into the chain. The attached state is
// asked anew after each step because ForceRemoveSegment can change it, so a segment that comes off
// here can be treated as loose in the same frame.
void IntroState::UpdateInputSegment(float dt, HeldSegment& held, _Vector2<float> const& target)
{
    using namespace IntroStateFrameLocal;
    SnakeSegment* segment = held.m_entity;
    _Vector2<float> const old = segment->GetPos();
    if (segment->IsAttached())
    {
        // Permission can end during a hold, in which case the segment is let go and stays in the
        // chain.
        if (!CanRearrange())
        {
            held.ClearHold();
            return;
        }
        float const pull = HeldSegment::PullDistance();
        // Either a far enough pull or a long enough hold takes the segment off. The distance is
        // compared squared, which saves a square root.
        if ((target - old).LengthSquared() > pull * pull || held.m_holdTime > HeldSegment::PullTime())
        {
            segment->ForceRemoveSegment();
        }
    }
    if (segment->IsAttached())
    {
        segment->SetPos(target);
    }
    else
    {
        segment->IntroSetPos(target, true);
    }
    UpdateCrosshair(held, segment, target);
    GameCamera* camera = Camera(m_host);
    if (!segment->IsAttached() && m_snake != nullptr && m_snake->TestInsertSegment(segment))
    {
        // The delay is restarted before CancelTutorial because that call clears the segment but
        // leaves the time alone.
        if (segment == m_tutorialSegment)
        {
            m_lastTutorialTime = m_time;
            CancelTutorial();
        }
        m_snake->InsertSegment(segment, false);
        if (camera != nullptr)
        {
            _Vector2<float> const back = old - target;
            camera->GetNudge().Start(_Vector3<float>(back.x, back.y, 0.0f), kNudgeDuration, kNudgeMagnitude, kNudgeCycles);
        }
        // The hold ends with the insertion, and the return keeps the edge scrolling below from
        // running for a segment that now belongs to the chain.
        held.ClearHold();
        // Must follow InsertSegment, as the saved robot is rewritten from the chain and would
        // otherwise lack the new segment.
        RecordRobot(m_host, m_snake);
        return;
    }
    float const cameraX = camera != nullptr ? camera->GetPosition().x : 0.0f;
    // A speed per second times dt, so scrolling does not depend on the frame rate. The edge is
    // measured from where the camera is now while the step moves its target, so holding a segment
    // at the edge keeps the view going until the clamp stops it.
    float const step = IntroProperties(m_host).m_screenScrollSpeed * dt;
    if (segment->GetPos().x > cameraX + kScrollEdge)
    {
        m_cameraX += step;
    }
    else if (segment->GetPos().x < cameraX - kScrollEdge)
    {
        m_cameraX -= step;
    }
}

void IntroState::UpdateCrosshair(HeldSegment& held, SnakeSegment* segment, _Vector2<float> const& target)
{
    using namespace IntroStateFrameLocal;
    if (held.m_crosshair == nullptr)
    {
        return;
    }
    // Without a session host the time is 0, which leaves the crosshair unrotated at its base size.
    float const time = m_sessionHost != nullptr ? m_sessionHost->GetTotalTime() : 0.0f;
    float const pulse = std::sin(kCrosshairPulseDegreesPerSecond * time * kDegreesToRadians);
    held.m_crosshair->SetPos(target);
    // Dividing by the view scale cancels the camera's zoom, so the size on screen depends on the
    // pulse alone.
    held.m_crosshair->SetScale((1.0f / kViewScale) * (kCrosshairPulse * pulse + kCrosshairBase));
    held.m_crosshair->SetVisible(true);
    held.m_crosshair->SetAngle(kCrosshairSpinDegreesPerSecond * time);
    SnakeSegmentProperties const* properties = segment->GetSegmentProperties();
    // Missing properties give -1, which like any value above purple falls back to "powerupIdle". A
    // colour value of 2 gives "yellowIdle".
    int const colour = properties != nullptr ? static_cast<int>(properties->m_baseColour) : -1;
    char animation[32];
    std::snprintf(animation, sizeof(animation), "%sIdle", colour >= 0 && colour <= SegmentColour::purple ? kColourNames[colour] : "powerup");
    SpriteAnimationProperties const* current = held.m_crosshair->GetCurrentAnimation();
    // Asked every frame, started once: starting it again would hold it on its first frame.
    if (current == nullptr || !(current->GetID() == Vantle::AsciiString(animation)))
    {
        held.m_crosshair->PlayAnimation(Vantle::AsciiString(animation));
    }
}

void IntroState::UpdateTutorial()
{
    using namespace IntroStateFrameLocal;
    if (m_tutorialSegment != nullptr && !IsLooseInSpace(Entities(m_host), m_tutorialSegment))
    {
        // Inserted, combined or destroyed: the pointer has nothing left to point at.
        CancelTutorial();
    }
    // Until the idle delay since m_lastTutorialTime has run out, each pass forgets the remembered
    // segment, even one just grabbed. The same happens once everything is attached.
    if (m_allAttached || !(m_time - m_lastTutorialTime > m_host.GetTutorialTime()))
    {
        CancelTutorial();
        return;
    }
    // The segment is chosen before the emitter is made, so no emitter starts when there is nothing
    // loose to point at.
    if (!m_tutorialEmitter)
    {
        PickNextTutorialSegment();
        if (m_tutorialSegment != nullptr)
        {
            m_tutorialEmitter = EntityGameLinks::CreateEmitter(Vantle::AsciiString(kTutorialEffect), kFrontLayer);
        }
    }
    if (!m_tutorialEmitter)
    {
        return;
    }
    if (m_tutorialSegment == nullptr)
    {
        CancelTutorial();
        return;
    }
    // The pointer points from the segment towards the robot's spawn point, the origin.
    _Vector2<float> const position = m_tutorialSegment->GetPos();
    // Taking 90 off makes straight up the emitter's zero direction. A segment at (0, -200) has the
    // origin above it, which gives 90 degrees and no rotation; one at (-200, 0) gives 0 degrees
    // and RotationZ(90).
    float const degrees = std::atan2(-position.y, -position.x) / kDegreesToRadians;
    m_tutorialEmitter->SetPosition(OnGround(position));
    m_tutorialEmitter->SetDirection(RotationZ(-(degrees - 90.0f)));
    if (m_tutorialEmitter->GetState() == Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED)
    {
        // It played out: it comes back after the next idle delay.
        m_lastTutorialTime = m_time;
        m_tutorialEmitter = Vantle::SmartPtr<Vantle::IVantleParticleEmitter>();
    }
}

void IntroState::PickNextTutorialSegment()
{
    // A segment already remembered, such as one the player grabbed, is kept.
    if (m_tutorialSegment != nullptr)
    {
        return;
    }
    EntityManager* entities = IntroStateLinks::Entities(m_host);
    IEntityBuilder* builder = entities != nullptr ? entities->GetBuilder(Vantle::AsciiString(IntroStateLinks::kSegmentType)) : nullptr;
    for (IEntity* entity = builder != nullptr ? builder->GetFirst() : nullptr; entity != nullptr; entity = entity->GetNext())
    {
        SnakeSegment* segment = dynamic_cast<SnakeSegment*>(entity);
        if (segment != nullptr && segment->GetState() == SnakeSegment::STATE_INTRO && !segment->IsSetToDestroy())
        {
            // The loop does not stop at a match, so the last suitable segment in the builder's
            // list is taken.
            m_tutorialSegment = segment;
        }
    }
}

// Leaves m_lastTutorialTime as it is; a caller that wants a fresh idle delay must set it
// separately.
void IntroState::CancelTutorial()
{
    if (m_tutorialEmitter)
    {
        EntityGameLinks::ReleaseEmitter(m_tutorialEmitter);
    }
    m_tutorialSegment = nullptr;
}

void IntroState::StartHealingEffect()
{
    using namespace IntroStateFrameLocal;
    // Zero or more means the repair is running and a negative value means it is idle, so this line
    // is what starts UpdateHealingEffect's sequence.
    m_healTimer = 0.0f;
    m_healedCount = 0;
    // The single pointer is about to be replaced, so a charge effect still playing from an earlier
    // start is stopped first.
    if (m_repairChargeEmitter)
    {
        m_repairChargeEmitter->SetState(Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED);
    }
    m_repairChargeEmitter = EntityGameLinks::CreateEmitter(Vantle::AsciiString(kRepairChargeEffect), kFrontLayer);
    EntityGameLinks::PlayCue(Vantle::AsciiString(kRepairStartCue));
    if (m_snake != nullptr && m_snake->GetHead() != nullptr)
    {
        m_cameraX = m_snake->GetHead()->GetPos().x;
    }
}

void IntroState::UpdateHealingEffect(float dt)
{
    using namespace IntroStateFrameLocal;
    SnakeSegment* head = m_snake != nullptr ? m_snake->GetHead() : nullptr;
    // Handled ahead of the timer check, so the charge effect keeps following the head even after
    // the sequence has ended.
    if (m_repairChargeEmitter)
    {
        if (m_repairChargeEmitter->GetState() == Vantle::IVantleParticleEmitter::PARTICLESTATE_STOPPED)
        {
            m_repairChargeEmitter = Vantle::SmartPtr<Vantle::IVantleParticleEmitter>();
        }
        else if (head != nullptr)
        {
            m_repairChargeEmitter->SetPosition(OnGround(head->GetPos()));
        }
    }
    if (m_healTimer < 0.0f)
    {
        return;
    }
    m_healTimer += dt;
    GadgetProperties::IntroProperties const& timing = IntroProperties(m_host);
    if (m_healTimer < timing.m_repairAllEffectDelayStart)
    {
        return;
    }
    int const count = m_snake != nullptr ? m_snake->GetSegmentCount() : 0;
    float const total = timing.m_repairAllEffectTimePerSeg * static_cast<float>(count);
    float const elapsed = m_healTimer - timing.m_repairAllEffectDelayStart;
    // After the last segment the finale waits for the full healing time plus its own delay. An
    // empty robot also lands here, so the division by the total below is not reached with a count
    // of 0.
    if (m_healedCount >= count)
    {
        if (elapsed >= total + timing.m_repairAllEffectDelayFinalSplosion)
        {
            FinalHealAll(true);
        }
        return;
    }
    // The exponent shapes the pace: above 1 the healing starts slowly and speeds up. With 10
    // segments, exponent 1 and half the time gone, this is int(5.5) = 5, and the loop below runs
    // until 6 are healed. At the very start it is 0, so the first segment heals at once.
    int const target = static_cast<int>(static_cast<float>(count) * std::pow(elapsed / total, timing.m_repairAllEffectTimeExponent) + 0.5f);
    // A long frame can heal several segments in one go. The second condition caps the count, since
    // the target keeps growing with time.
    while (m_healedCount <= target && m_healedCount < count)
    {
        // Neighbours are asked for by distance from the head, starting at 1. A distance that
        // yields no segment still counts as done, so the sequence can reach its end.
        int const next = m_healedCount + 1;
        if (SnakeSegment* segment = head != nullptr ? head->GetNeighbourAtDistance(next) : nullptr)
        {
            EffectAt(kRepairQuickEffect, segment->GetPos());
            segment->HealSegment(0, FLT_MAX);
            m_cameraX = segment->GetPos().x;
            EntityGameLinks::PlayCue(Vantle::AsciiString(kRepairCue));
        }
        m_healedCount = next;
    }
}

// Ends a running sequence and heals whatever it had not reached. It walks the builder's whole
// list, so loose segments are healed too, while heads and tails are skipped. Passing false does
// the same without effects or sound.
void IntroState::FinalHealAll(bool effects)
{
    using namespace IntroStateFrameLocal;
    m_healTimer = -1.0f;
    EntityManager* entities = Entities(m_host);
    IEntityBuilder* builder = entities != nullptr ? entities->GetBuilder(Vantle::AsciiString(kSegmentType)) : nullptr;
    for (IEntity* entity = builder != nullptr ? builder->GetFirst() : nullptr; entity != nullptr; entity = entity->GetNext())
    {
        SnakeSegment* segment = dynamic_cast<SnakeSegment*>(entity);
        if (segment == nullptr || segment->IsHead() || segment->IsTail())
        {
            continue;
        }
        segment->HealSegment(0, FLT_MAX);
        if (effects)
        {
            EffectAt(kRepairEffect, segment->GetPos());
        }
    }
    if (m_snake != nullptr && m_snake->GetHead() != nullptr)
    {
        m_cameraX = m_snake->GetHead()->GetPos().x;
    }
    if (effects)
    {
        EntityGameLinks::PlayCue(Vantle::AsciiString(kRepairEndCue));
    }
}

void IntroState::UpdateReconfigureEffect(float dt)
{
    using namespace IntroStateFrameLocal;
    SnakeSegment* head = m_snake != nullptr ? m_snake->GetHead() : nullptr;
    SnakeSegment* tail = m_snake != nullptr ? m_snake->GetTail() : nullptr;
    if (m_reconfigureTimer >= 0.0f)
    {
        m_reconfigureTimer += dt;
        float const t = m_reconfigureTimer;
        bool const pulsing = t < kReconfigureLength;
        // Two bumps that fade over the second. At t = 0.25 the amount is 0.75, for a spacing of
        // 1.25 and a flash of 1.5; at t = 0.75 it is 0.25, for 1.15 and 0.5.
        float const amount = pulsing ? (1.0f - t) * std::fabs(std::sin(2.0f * kPi * t)) : 0.0f;
        if (m_snake != nullptr)
        {
            m_snake->SetSpacingScale(kReconfigureSpacing + kReconfigureSpacingAmplitude * amount);
        }
        for (SnakeSegment* segment = head != nullptr ? head->GetNextSegment() : nullptr; segment != nullptr && segment != tail;
             segment = segment->GetNextSegment())
        {
            segment->OverrideFlashAmount(2.0f * amount);
        }
        // Switched off only after the loop above has written an amount of 0, which leaves the
        // spacing at 1.1 and the flash at 0.
        if (!pulsing)
        {
            m_reconfigureTimer = -1.0f;
        }
    }
    if (!m_reconfigureEnabled)
    {
        ReleaseJointEmitters(0);
        return;
    }
    // Counts the joint emitters placed this frame. They are reused in chain order from one frame
    // to the next, so an emitter is not tied to a particular segment.
    size_t used = 0;
    // Unlike the flash loop, this one includes the tail, because each segment after the head marks
    // the joint at its own front end.
    for (SnakeSegment* segment = head != nullptr ? head->GetNextSegment() : nullptr; segment != nullptr;
         segment = segment->GetNextSegment())
    {
        // A joint is left unmarked while its segment or either neighbour is in the player's hand.
        if (IsSegmentHeld(segment) || IsSegmentHeld(segment->GetPrevSegment()) || IsSegmentHeld(segment->GetNextSegment()))
        {
            continue;
        }
        SnakeSegmentProperties const* properties = segment->GetSegmentProperties();
        float const half = (properties != nullptr ? properties->m_length : 0.0f) * 0.5f;
        float const radians = segment->GetAngle() * kDegreesToRadians;
        // Half a length along the segment's heading. One of length 80 at (100, 0) with angle 0 has
        // its joint at (140, 0).
        _Vector2<float> const joint = segment->GetPos() + _Vector2<float>(std::cos(radians), std::sin(radians)) * half;
        // The pool grows only when the chain has more joints to mark than there are emitters. If
        // one cannot be created, the remaining joints go without, and the count still covers just
        // those placed.
        if (used == m_configureEmitters.size())
        {
            Vantle::SmartPtr<Vantle::IVantleParticleEmitter> emitter =
                EntityGameLinks::CreateEmitter(Vantle::AsciiString(kJointEffect), kFrontLayer);
            if (!emitter)
            {
                break;
            }
            emitter->ForceLooping(true);
            m_configureEmitters.push_back(emitter);
        }
        m_configureEmitters[used]->SetPosition(OnGround(joint));
        ++used;
    }
    // Passes on how many emitters are still needed, so a shorter chain or a held segment does not
    // leave effects behind at old joints.
    ReleaseJointEmitters(used);
}
