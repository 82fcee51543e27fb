/*
 * Scrolls a swipe view at a steady speed. Update gathers a signed distance from the time step and
 * speed, and Apply subtracts it from the view's scroll position along its orientation, held within
 * the view's limits. The two share m_pendingDistance, which Apply clears once it has used it and
 * OnTriggered clears for a fresh start.
 */
#include "ui/modifiers/scroll/UIModifierScroll.h"

#include "core/math/Vector2.h"
#include "gamecore/EntityRegistry.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

namespace Vantle
{
namespace QuoinUI
{

static const u32 kScrollCategoryBits = 1;

UIComponentTypeInfo& UIModifierScroll::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("UIModifierScroll"), GenerateCustomTypeId(), kScrollCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &UIModifier::GetContracts, &UIModifier::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_scrollTypeRegistration = UIModifierScroll::GetTypeInfoStatic();

GameCore::GameCoreEntity* UIModifierScroll::Builder::Create()
{
    return GameCore::Internal::CreateEntity<UIModifierScroll>(UIModifierScroll::GetTypeInfoStatic());
}

UIModifierScroll::UIModifierScroll()
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_scrollSpeed, "scrollSpeed", 1.0f);
    RegisterProperty(m_scrollForward, "scrollForward", true);
}

void UIModifierScroll::Update(float dt)
{
    float const step = GetTimeDeltaOverride(dt);
    float const speed = m_scrollSpeed.second.GetCachedValue();
    // Adds instead of assigning, so several updates before one Apply are all counted. A step of
    // 0.5 at speed 100 adds 50 going forward and -50 going backward.
    m_pendingDistance += m_scrollForward.second.GetCachedValue() ? step * speed : step * -speed;
    UIModifier::Update(dt);
}

void UIModifierScroll::Apply(Component* target)
{
    if (target != m_cachedTarget)
    {
        m_cachedTarget = target;
        // The type is checked before the cast; a null target or another kind of component clears
        // m_swipie.
        bool const isSwipie = target != nullptr && target->IsInstanceOf(ComponentSwipie::GetTypeInfoStatic());
        m_swipie = isSwipie ? static_cast<ComponentSwipie*>(target) : nullptr;
    }
    // Without a swipe view the distance keeps gathering, to be applied once one is the target.
    if (m_swipie == nullptr)
        return;
    float const lowest = m_swipie->GetMinScrollPos();
    float const highest = m_swipie->GetMaxScrollPos();
    _Vector2<float> position = m_swipie->GetScrollPosition();
    float* along = nullptr;
    if (m_swipie->GetOrientation() == ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_HORIZONTAL)
        along = &position.x;
    else if (m_swipie->GetOrientation() == ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_VERTICAL)
        along = &position.y;
    if (along != nullptr)
    {
        // A positive distance lowers the position. From -120 with 50 pending it would reach -170,
        // and a lowest limit of -150 stops it there.
        float const moved = *along - m_pendingDistance;
        *along = moved >= highest ? highest : (moved <= lowest ? lowest : moved);
    }
    m_swipie->SetScrollPosition(position);
    // Cleared so the distance is applied once. Whatever went past a limit is dropped, not saved
    // for later.
    m_pendingDistance = 0.0f;
}

void UIModifierScroll::OnTriggered()
{
    m_pendingDistance = 0.0f;
    UIModifier::OnTriggered();
}

} // namespace QuoinUI
} // namespace Vantle
