/*
 * Starts an animation on another component when triggered, and follows its end with an event, an
 * optional second animation and an optional further trigger. OnTriggered picks the delay and hands
 * the target the m_animationFinished delegate, which leads back to AnimationFinishedCallback; that
 * one waits until the target reports the animation no longer playing. Components are looked up by
 * path at each use, and no pointer to them is kept between calls.
 */
#include "ui/widgets/trigger/ComponentTriggerAnimation.h"

#include "core/math/Random.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/callbacks/UICallback.h"

#include <algorithm>

namespace Vantle
{

static const u32 kTriggerAnimationCategoryBits = 1;
/// The random draw takes the high 32 bits of the generator's 64-bit state.
static const u32 kRandomHighBitsShift = 32;

UIComponentTypeInfo& ComponentTriggerAnimation::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTriggerAnimation"), QuoinUI::GenerateCustomTypeId(),
                                          kTriggerAnimationCategoryBits, UIComponentTypeInfo::TypeCapabilities{0, 0},
                                          &ComponentTrigger::GetContracts, &ComponentTrigger::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentTriggerAnimationTypeRegistration = ComponentTriggerAnimation::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentTriggerAnimation::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTriggerAnimation>(ComponentTriggerAnimation::GetTypeInfoStatic());
}

ComponentTriggerAnimation::ComponentTriggerAnimation()
    : m_onTargetAnimationFinishedEvent(this, AsciiString("OnTargetAnimationFinished"))
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_targetComponent, "targetComponent", AsciiString());
    RegisterProperty(m_animationName, "animationName", AsciiString());
    RegisterProperty(m_delayMin, "delayMin", 0u);
    RegisterProperty(m_delayMax, "delayMax", 0u);
    RegisterProperty(m_nextAnimationName, "nextAnimationName", AsciiString());
    RegisterProperty(m_onFinishedTrigger, "onFinishedTrigger", AsciiString());
    RegisterDerivedEvent(m_onTargetAnimationFinishedEvent);
    GameCore::GameCoreEntityWeakPtr<ComponentTriggerAnimation> self(this);
    m_animationFinished = Delegate<void(AsciiString const&)>([self](AsciiString const& name) {
        if (ComponentTriggerAnimation* trigger = self.Get())
            trigger->AnimationFinishedCallback(name);
    });
}

ComponentTriggerAnimation::~ComponentTriggerAnimation() = default;

void ComponentTriggerAnimation::OnFinishedLoading()
{
    ComponentTrigger::OnFinishedLoading();
    // The bounds are compared only once both are loaded, and the upper one gives way: 500 and 0
    // become 500 and 500, a fixed delay.
    m_delayMax.first->SetValue(std::max(m_delayMin.first->GetValue(), m_delayMax.first->GetValue()));
}

void ComponentTriggerAnimation::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentTrigger::OnPropertyChanged(entry);
    if (entry == nullptr || !GetFinishedLoading())
        return;
    // The bound just written gives way, not the other. With 200 and 500, a delayMin of 800 becomes
    // 500, so moving the range to 800 and 900 means writing delayMax first.
    unsigned int const low = m_delayMin.first->GetValue();
    unsigned int const high = m_delayMax.first->GetValue();
    // Each write only moves the changed bound towards the other, so it settles in one step.
    if (entry == m_delayMin.first)
        m_delayMin.first->SetValue(std::min(low, high));
    else if (entry == m_delayMax.first)
        m_delayMax.first->SetValue(std::max(low, high));
}

Component* ComponentTriggerAnimation::Resolve(AsciiString const& path)
{
    return UICallback::GetComponent(this, path);
}

void ComponentTriggerAnimation::OnTriggered()
{
    AsciiString const animation = m_animationName.first->GetValue();
    unsigned int const low = m_delayMin.first->GetValue();
    // Keeps the unsigned high - low below from wrapping round.
    unsigned int const high = std::max(low, m_delayMax.first->GetValue());
    Component* target = Resolve(m_targetComponent.first->GetValue());
    if (target == nullptr)
        return;
    unsigned int delay = low;
    if (high > low)
    {
        u64 const r = Math::g_random.Step() >> kRandomHighBitsShift;
        // Scales the 32-bit draw to a value from 0 to high - low - 1; the product fits in 64 bits.
        // For 200 and 500, a draw of 2^31 adds 150 and gives 350, while the largest draw adds 299,
        // so high itself is not reached.
        delay += static_cast<unsigned int>((r * static_cast<u64>(high - low)) >> kRandomHighBitsShift);
    }
    target->PlayAnimationDelayed(animation, delay, true, m_animationFinished);
}

void ComponentTriggerAnimation::AnimationFinishedCallback(AsciiString const& name)
{
    Component* target = Resolve(m_targetComponent.first->GetValue());
    // Other parts of the same animation are still running; the last of them completes the step.
    if (target != nullptr && target->IsAnimationPlaying(name, true))
        return;
    // Handlers of the event, and later the animation started below, may destroy this trigger; the
    // weak pointer tells before any member is read again.
    GameCore::GameCoreEntityWeakPtr<ComponentTriggerAnimation> self(this);
    m_onTargetAnimationFinishedEvent.Invoke();
    // The weak pointer is tested first because the name comparison reads a member. If
    // animationName has changed since the start, the event has fired but the chain stops here.
    if (self.Get() == nullptr || !name.EqualsI(m_animationName.first->GetValue()))
        return;
    // Looked up afresh, since the handlers may have removed the target or changed its path.
    target = Resolve(m_targetComponent.first->GetValue());
    AsciiString const next = m_nextAnimationName.first->GetValue();
    // The second animation is started without m_animationFinished, so the trigger below fires once
    // it has been started, not when it ends.
    if (target != nullptr && !next.IsEmpty())
        target->PlayAnimation(next, true);
    if (self.Get() == nullptr)
        return;
    AsciiString const followPath = m_onFinishedTrigger.first->GetValue();
    if (followPath.IsEmpty())
        return;
    Component* follow = Resolve(followPath);
    // The type test makes the cast valid, and a path that leads back to this trigger is ignored so
    // that it does not fire itself again.
    if (follow != nullptr && follow != this && follow->IsInstanceOf(ComponentTrigger::GetTypeInfoStatic()))
        static_cast<ComponentTrigger*>(follow)->Fire(nullptr);
}

} // namespace Vantle
