#pragma once

#include "core/text/AsciiString.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/focus/BaseFocusableComponent.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

/// The focusable of one visual component: it navigates by the component's screen area, reads the
/// component's priority and direct-navigation switch, shows its highlight through the cached value
/// of the component's "scale", and when it gains focus scrolls the page array around the component
/// to its page and expands the item around it. It stops being valid once the component is deleted
/// or leaves navigation.
class DpadFocusManager::QuoinUIFocusableComponent : public DpadFocusManager::BaseFocusableComponent
{
public:
    /// Takes the component's screen bounds; a null component makes a focusable that is never
    /// valid.
    QuoinUIFocusableComponent(DpadFocusManager* manager, ComponentVisual* component);

    /// The highlight, only while the component lives.
    void Update(float seconds) override;
    /// Gaining focus also brings the component's page into view and expands the expanding item
    /// around the component.
    void SetFocus(bool focus) override;
    bool IsValid() const override;
    AsciiString const& GetType() const override;
    AsciiString ToString() const override;
    bool GetMustBeDirectlyNavigatedTo() const override;
    float GetPriority() const override;

    /// The component, or null once it is deleted.
    ComponentVisual* GetComponent() const { return m_component.Get(); }

private:
    void OnFocusedCheckGenericPageArray(ComponentVisual* component);
    void OnFocusedCheckExpandingItem(ComponentVisual* component);

    GameCore::GameCoreEntityWeakPtr<ComponentVisual> m_component;
};

} // namespace Vantle
