#pragma once

#include "definitions/EntityBuilderGeneric.h"
#include "ui/modifiers/UIModifier.h"

namespace Vantle
{

class ComponentSwipie;

namespace QuoinUI
{

/// Scrolls its target swipe view continuously at a set speed, for tickers and auto-scrolling
/// lists: each frame's distance moves the scroll position along the paging direction, held
/// within the view's scroll range.
class UIModifierScroll : public UIModifier
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    UIModifierScroll();

    void Update(float dt) override;
    void Apply(Component* target) override;
    void OnTriggered() override;

    /// The distance gathered since the last scroll that reached a swipe view.
    float GetPendingScrollDistance() const { return m_pendingDistance; }

private:
    PropertyMember<float> m_scrollSpeed;
    PropertyMember<bool> m_scrollForward;
    float m_pendingDistance = 0.0f;
    /// Not owned: the target when it is a swipe view; looked up again for a new target.
    Component* m_cachedTarget = nullptr;
    ComponentSwipie* m_swipie = nullptr;
};

class UIModifierScroll::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("UIModifierScroll") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &UIModifierScroll::GetTypeInfoStatic(); }
};

} // namespace QuoinUI
} // namespace Vantle
