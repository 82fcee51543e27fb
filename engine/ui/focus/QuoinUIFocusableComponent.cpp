/*
 * Ties one component to directional focus: an update animates its highlight scale and recomputes
 * the area used for navigation, and gaining focus scrolls its page into view and expands the item
 * around it. The component is held weakly and fetched anew by the methods that use it, so after
 * its deletion they do nothing or give a neutral answer such as false or priority 0. SetFocus
 * passes the new state to the base class first and then runs the reveal steps, on a real gain
 * only.
 */
#include "ui/focus/QuoinUIFocusableComponent.h"

#include "core/math/Vector3.h"
#include "definitions/UIComponentTypeInfo.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "ui/widgets/pagearray/ComponentGenericPage.h"
#include "ui/widgets/pagearray/ComponentGenericPageArray.h"

#include <string>

namespace Vantle
{

static char const* const kScaleName = "scale";
static char const* const kExpandingItemTypeName = "ComponentExpandingItem";
static char const* const kExpandedDesiredName = "isExpandedDesired";

/// Whether the component's type is the named type or derives from it.
static bool IsOfType(Component const* component, char const* typeName)
{
    AsciiString const name(typeName);
    for (UIComponentTypeInfo* type = component->GetTypeInfo(); type != nullptr; type = type->GetParent())
    {
        if (type->GetTypeName().Equals(name))
            return true;
    }
    return false;
}

// Returns null when the property is missing or holds another type. The type id check is what makes
// the static_cast below valid.
template <typename T>
static UIPropertyMapEntry<T>* TypedProperty(Component* component, char const* name)
{
    UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<T>())
        return nullptr;
    return static_cast<UIPropertyMapEntry<T>*>(entry);
}

DpadFocusManager::QuoinUIFocusableComponent::QuoinUIFocusableComponent(DpadFocusManager* manager,
                                                                       ComponentVisual* component)
    : BaseFocusableComponent(manager), m_component(component)
{
    // Gives navigation an area to work with before the first Update.
    if (component != nullptr)
        m_bounds = component->GetScreenBounds();
}

void DpadFocusManager::QuoinUIFocusableComponent::Update(float seconds)
{
    ComponentVisual* component = m_component.Get();
    if (component == nullptr)
        return;
    m_focusTime += seconds;
    float const t = GetFocusProgress();
    float scale = 1.0f;
    UIPropertyMapEntry<_Vector3<float>>* scaleEntry = TypedProperty<_Vector3<float>>(component, kScaleName);
    _Vector3<float> const stored = scaleEntry != nullptr ? scaleEntry->GetValue() : _Vector3<float>(1.0f, 1.0f, 1.0f);
    if (m_hasFocus || m_losingFocus)
    {
        // The two branches run in opposite directions as t goes from 0 to 1. With m_focusScale 1.2
        // and t 0.25, gaining focus gives 0.75 + 0.3 = 1.05, while losing it gives 0.25 + 0.9 =
        // 1.15.
        scale = m_hasFocus ? (1.0f - t) + t * m_focusScale : t + (1.0f - t) * m_focusScale;
        // The cached value enlarges the component for this frame and the next; the stored scale
        // stays what the screen or a binding set.
        if (scaleEntry != nullptr)
            scaleEntry->SetAnimatedValue(_Vector3<float>(stored.x * scale, stored.y * scale, stored.z * scale));
    }
    // Navigate by the unhighlighted area, so that the highlight does not change the choices.
    VantleRectangleT<float> const screen = component->GetScreenBounds();
    float const centreX = (screen.left + screen.right) * 0.5f;
    float const centreY = (screen.top + screen.bottom) * 0.5f;
    // Dividing by scale takes the highlight back out around an unchanged centre: with a stored
    // scale of 1 and a highlight of 1.2, a half width of 60 becomes 50.
    float const halfWidth = (screen.right - screen.left) * 0.5f * stored.x / scale;
    float const halfHeight = (screen.bottom - screen.top) * 0.5f * stored.y / scale;
    m_bounds = VantleRectangleT<float>(centreX - halfWidth, centreY - halfHeight, centreX + halfWidth,
                                       centreY + halfHeight);
}

void DpadFocusManager::QuoinUIFocusableComponent::SetFocus(bool focus)
{
    // Read before the base call, which receives the new state. Setting focus again on a focused
    // component therefore does not scroll or expand a second time.
    bool const gained = focus && !m_hasFocus;
    BaseFocusableComponent::SetFocus(focus);
    if (!gained)
        return;
    ComponentVisual* component = m_component.Get();
    if (component == nullptr)
        return;
    OnFocusedCheckGenericPageArray(component);
    OnFocusedCheckExpandingItem(component);
}

bool DpadFocusManager::QuoinUIFocusableComponent::IsValid() const
{
    ComponentVisual* component = m_component.Get();
    // ShouldSkip needs this output, but only its return value matters for a single component.
    bool skipChildren = true;
    return component != nullptr && !DpadFocusManager::ShouldSkip(component, skipChildren);
}

AsciiString const& DpadFocusManager::QuoinUIFocusableComponent::GetType() const
{
    static const AsciiString s_type("quoinui");
    return s_type;
}

AsciiString DpadFocusManager::QuoinUIFocusableComponent::ToString() const
{
    AsciiString text("QuoinUIFocusableComponent(");
    text.Append(GetType());
    text.Append(", ");
    ComponentVisual* component = m_component.Get();
    text.Append(component != nullptr ? component->GetPathFromRoot().c_str() : "null");
    text.Append(')');
    return text;
}

bool DpadFocusManager::QuoinUIFocusableComponent::GetMustBeDirectlyNavigatedTo() const
{
    ComponentVisual* component = m_component.Get();
    return component != nullptr && component->GetDirectNavigationOnly();
}

float DpadFocusManager::QuoinUIFocusableComponent::GetPriority() const
{
    ComponentVisual* component = m_component.Get();
    return component != nullptr ? component->GetDpadFocusPriority() : 0.0f;
}

void DpadFocusManager::QuoinUIFocusableComponent::OnFocusedCheckGenericPageArray(ComponentVisual* component)
{
    // The array is looked up from the page rather than from the component, so the page handed to
    // it belongs to that array's own subtree.
    ComponentGenericPage* page = ComponentGenericPageArray::FindAncestorGenericPage(component);
    if (page == nullptr)
        return;
    if (ComponentGenericPageArray* pageArray = ComponentGenericPageArray::FindAncestorGenericPageArray(page))
        pageArray->SetScrollToPage(page);
}

void DpadFocusManager::QuoinUIFocusableComponent::OnFocusedCheckExpandingItem(ComponentVisual* component)
{
    // The walk starts at the component itself and ends at the nearest expanding item, even when
    // that item has no boolean property to set. Expanding items further out stay as they are.
    for (Component* item = component; item != nullptr; item = item->GetParent())
    {
        if (!IsOfType(item, kExpandingItemTypeName))
            continue;
        if (UIPropertyMapEntry<bool>* expanded = TypedProperty<bool>(item, kExpandedDesiredName))
            expanded->SetValue(true);
        return;
    }
}

} // namespace Vantle
