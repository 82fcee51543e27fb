/*
 * Derives squash and stretch from how a target moves. Update stores the time step, so it has to
 * run before Apply, which divides by it. Apply turns changes in position into a velocity history,
 * builds a wanted scale factor from that, and lets m_factor follow it smoothly. The factor
 * multiplies the target's own scale, and a position offset goes with it when acceleration squish
 * is on. OnTriggered makes the next Apply look up the target's properties again.
 */
#include "ui/modifiers/UIModifierVelocitySquish.h"

#include "gamecore/EntityRegistry.h"
#include "ui/visual/ComponentVisual.h"
#include "uimath/QuoinUIUtil.h"

#include <cmath>

namespace Vantle
{
namespace QuoinUI
{

static const u32 kSquishCategoryBits = 1;
/// Speed, in units per second, at which the cross-motion thinning is full.
static float const kFullSquishSpeed = 3500.0f;
/// Acceleration, in units per second squared, at which squash and stretch are full.
static float const kFullSquishAcceleration = 50000.0f;
/// An axis dominates the acceleration only beyond the other by this much.
static float const kDominanceMargin = 0.001f;
static float const kFactorEaseRate = 0.65f;
/// Weights of the newest to the oldest velocity differences, and of the newest velocities.
static float const kWeights[] = {0.6f, 0.25f, 0.1f, 0.05f};
static char const* const kSquishPositionProperty = "position";
static char const* const kSquishRotationProperty = "rotation";
static char const* const kSquishScaleProperty = "scale";

namespace SquishLocal
{

// Compares the type id before the cast, because a static_cast to the wrong entry type would be
// undefined behaviour. Null means a missing property or one of another type. The target itself
// must not be null.
template <typename T>
UIPropertyMapEntry<T>* TypedEntry(Component* target, char const* name)
{
    UIPropertyMapEntryGeneric* entry = target->GetPropertyPtr(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<T>())
        return nullptr;
    return static_cast<UIPropertyMapEntry<T>*>(entry);
}

float Sign(float value)
{
    return value > 0.0f ? 1.0f : -1.0f;
}

} // namespace SquishLocal

UIComponentTypeInfo& UIModifierVelocitySquish::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("UIModifierVelocitySquish"), GenerateCustomTypeId(), kSquishCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &UIModifier::GetContracts, &UIModifier::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Exists for its initialiser, which builds the type info at start-up instead of at the first
// instance.
static UIComponentTypeInfo& s_velocitySquishTypeRegistration = UIModifierVelocitySquish::GetTypeInfoStatic();

GameCore::GameCoreEntity* UIModifierVelocitySquish::Builder::Create()
{
    return GameCore::Internal::CreateEntity<UIModifierVelocitySquish>(UIModifierVelocitySquish::GetTypeInfoStatic());
}

UIModifierVelocitySquish::UIModifierVelocitySquish()
    : m_cachedTarget(nullptr), m_position(nullptr), m_rotation(nullptr), m_scale(nullptr), m_timeDelta(0.0f), m_moving(false),
      m_lastPosition(0.0f, 0.0f, 0.0f), m_factor(1.0f, 1.0f, 1.0f)
{
    SetTypeInfo(&GetTypeInfoStatic());
    for (_Vector2<float>& velocity : m_history)
        velocity = _Vector2<float>(0.0f, 0.0f);
    RegisterProperty(m_squishX, "squishX", true);
    RegisterProperty(m_squishY, "squishY", true);
    RegisterProperty(m_velocitySquish, "velocitySquish", true);
    RegisterProperty(m_accelerationSquish, "accelerationSquish", true);
    RegisterProperty(m_minScale, "minScale", 0.25f);
    RegisterProperty(m_maxScale, "maxScale", 2.0f);
}

void UIModifierVelocitySquish::Update(float dt)
{
    // Set before the base Update so that anything it leads to sees this frame's step; the base
    // receives the unmodified dt.
    m_timeDelta = GetTimeDeltaOverride(dt);
    UIModifier::Update(dt);
}

void UIModifierVelocitySquish::Apply(Component* target)
{
    if (target != m_cachedTarget)
    {
        m_cachedTarget = target;
        m_position = SquishLocal::TypedEntry<_Vector3<float>>(target, kSquishPositionProperty);
        m_rotation = SquishLocal::TypedEntry<ComponentRotation>(target, kSquishRotationProperty);
        m_scale = SquishLocal::TypedEntry<_Vector3<float>>(target, kSquishScaleProperty);
        if (m_position != nullptr)
        {
            // Measuring starts from the target's own position, so a new target is left alone until
            // its shown position differs from it.
            m_moving = false;
            m_lastPosition = m_position->GetValue();
        }
        if (m_scale != nullptr)
            m_factor = m_scale->GetValue();
    }
    // All three entries are required: a target that lacks one, or holds it as another type, is
    // left untouched.
    if (m_position == nullptr || m_rotation == nullptr || m_scale == nullptr)
        return;
    _Vector3<float> const current = m_position->GetCachedValue();
    if (!m_moving)
    {
        if (current.x == m_lastPosition.x && current.y == m_lastPosition.y && current.z == m_lastPosition.z)
            return;
        m_moving = true;
    }
    // Without time passing nothing can be estimated; the target keeps its own values.
    float const dt = m_timeDelta;
    // NaN returns here too. m_lastPosition stays as it was, so the movement is counted in the next
    // step with a positive time.
    if (!(dt > 0.0f))
        return;

    // Copies upward from index 0; the reverse order would fill the whole history with one value.
    for (u32 index = 0; index + 1 < kHistoryLength; ++index)
        m_history[index] = m_history[index + 1];
    _Vector2<float>* h = m_history;
    h[4] = _Vector2<float>((current.x - m_lastPosition.x) / dt, (current.y - m_lastPosition.y) / dt);
    // The weights sum to 1, so a steady change passes through unscaled: velocities rising by 100
    // per step at a dt of 0.02 give 5000. All four differences are divided by the current dt.
    _Vector2<float> const acceleration((kWeights[0] * (h[4].x - h[3].x) + kWeights[1] * (h[3].x - h[2].x) +
                                        kWeights[2] * (h[2].x - h[1].x) + kWeights[3] * (h[1].x - h[0].x)) / dt,
                                       (kWeights[0] * (h[4].y - h[3].y) + kWeights[1] * (h[3].y - h[2].y) +
                                        kWeights[2] * (h[2].y - h[1].y) + kWeights[3] * (h[1].y - h[0].y)) / dt);
    _Vector2<float> const weighted(kWeights[0] * h[4].x + kWeights[1] * h[3].x + kWeights[2] * h[2].x + kWeights[3] * h[1].x,
                                   kWeights[0] * h[4].y + kWeights[1] * h[3].y + kWeights[2] * h[2].y + kWeights[3] * h[1].y);

    float const minScale = m_minScale.first->GetValue();
    float const maxScale = m_maxScale.first->GetValue();
    _Vector3<float> wanted(1.0f, 1.0f, 1.0f);
    if (m_velocitySquish.first->GetValue())
    {
        // Motion along one axis thins the other.
        wanted.x = 1.0f + QuoinUIUtil::Clamp(std::fabs(weighted.y) / kFullSquishSpeed, 0.0f, 1.0f) * (minScale - 1.0f);
        // At 1750 units per second along x with a minScale of 0.25, the ratio is 0.5 and y becomes
        // 1 + 0.5 * -0.75 = 0.625.
        wanted.y = 1.0f + QuoinUIUtil::Clamp(std::fabs(weighted.x) / kFullSquishSpeed, 0.0f, 1.0f) * (minScale - 1.0f);
    }
    // Stays zero for a target that is not a ComponentVisual, which makes the position offset below
    // vanish.
    _Vector3<float> origin(0.0f, 0.0f, 0.0f);
    if (target->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
        origin = static_cast<ComponentVisual*>(target)->GetOriginFromPosition();
    // Near ties, including no acceleration at all, take the vertical branch.
    bool const horizontal = std::fabs(acceleration.x) > std::fabs(acceleration.y) + kDominanceMargin;
    bool const accelerationSquish = m_accelerationSquish.first->GetValue();
    if (accelerationSquish)
    {
        if (horizontal)
        {
            // Multiplies the velocity thinning. At 25000 along x with limits 0.25 and 2, f is 0.5,
            // so x is scaled by 0.625 and y by 1.5.
            float const f = QuoinUIUtil::Clamp(std::fabs(acceleration.x) / kFullSquishAcceleration, 0.0f, 1.0f);
            wanted.x *= 1.0f + (minScale - 1.0f) * f;
            wanted.y *= 1.0f + (maxScale - 1.0f) * f;
        }
        else
        {
            float const f = QuoinUIUtil::Clamp(std::fabs(acceleration.y) / kFullSquishAcceleration, 0.0f, 1.0f);
            wanted.x *= 1.0f + (maxScale - 1.0f) * f;
            wanted.y *= 1.0f + (minScale - 1.0f) * f;
        }
    }
    m_factor = QuoinUIUtil::TweenWithDT(m_factor, wanted, kFactorEaseRate, dt);

    // Multiplying the own scale, not the shown one, keeps the squish from compounding over frames.
    // An axis that is switched off keeps its shown value, as does z.
    _Vector3<float> const ownScale = m_scale->GetValue();
    _Vector3<float> shownScale = m_scale->GetCachedValue();
    if (m_squishX.first->GetValue())
        shownScale.x = ownScale.x * m_factor.x;
    if (m_squishY.first->GetValue())
        shownScale.y = ownScale.y * m_factor.y;
    m_scale->EnableAnimatedValue();
    m_scale->SetAnimatedValue(shownScale);

    if (accelerationSquish)
    {
        // The offset starts from the own position, so it does not build up either. With own x 100,
        // origin x 50, positive acceleration and a shown scale of 0.8, x becomes 100 - 50 * 0.2 =
        // 90. A scale above 1 reverses the shift.
        _Vector3<float> const ownPosition = m_position->GetValue();
        _Vector3<float> shownPosition = current;
        if (horizontal)
            shownPosition.x = ownPosition.x - SquishLocal::Sign(acceleration.x) * origin.x * (1.0f - shownScale.x);
        else
            shownPosition.y = ownPosition.y - SquishLocal::Sign(acceleration.y) * origin.y * (1.0f - shownScale.y);
        m_position->EnableAnimatedValue();
        m_position->SetAnimatedValue(shownPosition);
    }
    // This value was read before the offset was added, so this frame's own shift is not stored as
    // motion.
    m_lastPosition = current;
}

void UIModifierVelocitySquish::OnTriggered()
{
    UIModifier::OnTriggered();
    m_cachedTarget = nullptr;
}

} // namespace QuoinUI
} // namespace Vantle
