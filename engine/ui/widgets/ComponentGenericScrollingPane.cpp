/*
 * Keeps one content child for a pane and treats that child's position as the scroll offset. The
 * child is found or created once, either after creation or at the end of loading, and the offset
 * is then read from and written to its position property, so the pane stores no copy that could
 * drift. A listener on the child counts its moves once loading is done. The visible range is
 * worked out in the pane's local space first and then shifted into the child's space.
 */
#include "ui/widgets/ComponentGenericScrollingPane.h"

#include "core/math/Vector3.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "uimath/UIConvexHull.h"

#include <algorithm>

namespace Vantle
{

char const* const ComponentGenericScrollingPane::kScrollableSpaceId = "scrollableSpace";

static const u32 kScrollingCategoryBits = 1;
static char const* const kPositionProperty = "position";

namespace
{

// Looks the property up by name on each call and checks its type before the cast. A missing
// property or one of another type gives null, which the callers treat as having no position.
UIPropertyMapEntry<_Vector3<float>>* PositionEntry(ComponentVisual* component)
{
    UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(kPositionProperty));
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<_Vector3<float>>())
        return nullptr;
    return static_cast<UIPropertyMapEntry<_Vector3<float>>*>(entry);
}

} // namespace

UIComponentTypeInfo& ComponentGenericScrollingPane::GetTypeInfoStatic()
{
    // Built on the first call, so the static registrations, the builders and the constructor may
    // reach it in any order.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentGenericScrollingPane"), QuoinUI::GenerateCustomTypeId(),
                                          kScrollingCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the types during static initialisation, as every component class does.
static UIComponentTypeInfo& s_scrollingPaneTypeRegistration = ComponentGenericScrollingPane::GetTypeInfoStatic();
static UIComponentTypeInfo& s_scrollableSpaceTypeRegistration = ComponentScrollableSpace::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentGenericScrollingPane::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentGenericScrollingPane>(ComponentGenericScrollingPane::GetTypeInfoStatic());
}

ComponentGenericScrollingPane::ComponentGenericScrollingPane()
    : m_onScrollStartedEvent(this, AsciiString("OnScrollStartedEvent")),
      m_onScrollStoppedEvent(this, AsciiString("OnScrollStoppedEvent"))
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterDerivedEvent(m_onScrollStartedEvent);
    RegisterDerivedEvent(m_onScrollStoppedEvent);
}

// The listener holds a pointer to this pane and has to go before the pane does. m_scrollableSpace
// is compared by address and used only once it is found among the children.
ComponentGenericScrollingPane::~ComponentGenericScrollingPane()
{
    // Only a content child still in the tree is reached: one deleted before the pane is gone.
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child == m_scrollableSpace)
            m_scrollableSpace->GetOnPropertyChangedEvent().RemoveListener(
                MakeDelegate(this, &ComponentGenericScrollingPane::OnScrollableSpacePropertyChanged));
    }
}

void ComponentGenericScrollingPane::PostCreate()
{
    ComponentVisual::PostCreate();
    InitChildPointers();
}

void ComponentGenericScrollingPane::OnFinishedLoading()
{
    // A pane loaded from a screen file finds the content child the file made.
    InitChildPointers();
    // The child pointer is set before the base finishes, so whatever the base runs here already
    // sees it.
    ComponentVisual::OnFinishedLoading();
}

void ComponentGenericScrollingPane::InitChildPointers()
{
    // PostCreate and OnFinishedLoading both come here. This check keeps the second call from
    // adding the listener again.
    if (m_scrollableSpace != nullptr)
        return;
    GameCoreEntity* child = GetOrCreateChild(IDString(kScrollableSpaceId), ComponentScrollableSpace::GetTypeInfoStatic());
    if (child == nullptr)
        return;
    // The pane finds the child by its fixed id and keeps a raw pointer to it, so renaming and
    // deleting are both switched off.
    child->SetCanRename(false);
    child->SetCanDelete(false);
    m_scrollableSpace = static_cast<ComponentVisual*>(child);
    m_scrollableSpace->GetOnPropertyChangedEvent().AddListener(
        MakeDelegate(this, &ComponentGenericScrollingPane::OnScrollableSpacePropertyChanged));
}

// The changed entry is compared by address with the position entry, so other properties of the
// content are not counted. SetScrollPosition writes that same entry, so its moves are not told
// apart from those of others.
void ComponentGenericScrollingPane::OnScrollableSpacePropertyChanged(Component*, UIPropertyMapEntryGeneric* entry, bool&)
{
    // Moves made while the screen loads place the content; they are nobody's scrolling.
    if (!GetFinishedLoading() || entry == nullptr || entry != PositionEntry(m_scrollableSpace))
        return;
    ++m_contentPositionChangeCount;
}

// With the content at (-100, -250) and an origin offset of (50, 50) the answer is (-50, -200).
_Vector2<float> ComponentGenericScrollingPane::GetScrollPosition() const
{
    if (m_scrollableSpace == nullptr)
        return _Vector2<float>(0.0f, 0.0f);
    UIPropertyMapEntry<_Vector3<float>>* position = PositionEntry(m_scrollableSpace);
    if (position == nullptr)
        return _Vector2<float>(0.0f, 0.0f);
    _Vector3<float> const content = position->GetCachedValue();
    _Vector3<float> const origin = GetOriginFromPosition();
    return _Vector2<float>(content.x + origin.x, content.y + origin.y);
}

// The inverse of GetScrollPosition: asking for (-50, -200) with an origin offset of (50, 50)
// stores (-100, -250).
void ComponentGenericScrollingPane::SetScrollPosition(_Vector2<float> const& position)
{
    if (m_scrollableSpace == nullptr)
        return;
    UIPropertyMapEntry<_Vector3<float>>* content = PositionEntry(m_scrollableSpace);
    if (content == nullptr)
        return;
    _Vector3<float> const origin = GetOriginFromPosition();
    content->SetValue(_Vector3<float>(position.x - origin.x, position.y - origin.y, 0.0f));
}

void ComponentGenericScrollingPane::GetVisibleLocalRange(_Vector2<float>& minimum, _Vector2<float>& maximum) const
{
    VantleRectangleT<float> const client = GetClientBounds();
    VantleRectangleT<float> clip = client;
    QuoinUI::Clipping::UIConvexHull const& hull = GetScreenSpaceClippingBounds();
    // The hull is in screen space, so its bounds go through the inverse transform before they meet
    // the client bounds. Without a valid hull or an inverse, clip stays equal to the client bounds
    // and nothing is cut.
    if (hull.IsValid() && IsAbsoluteTransformInvertible())
        clip = UIComponentTransform::Transform(GetAbsoluteTransformInverse(), hull.GetBounds());
    minimum = _Vector2<float>(std::max(client.left, clip.left), std::max(client.top, clip.top));
    // A client range of 0 to 400 cut by 100 to 300 gives 100 to 300. Cut by 500 to 600 the minimum
    // is 500 and the raw maximum 400, which is raised to 500: an empty range instead of a reversed
    // one.
    maximum = _Vector2<float>(std::max(minimum.x, std::min(client.right, clip.right)),
                              std::max(minimum.y, std::min(client.bottom, clip.bottom)));
}

_Vector2<float> ComponentGenericScrollingPane::GetVisibleScrollSpaceCorner(bool maximum) const
{
    _Vector2<float> minimum;
    _Vector2<float> maximumCorner;
    GetVisibleLocalRange(minimum, maximumCorner);
    _Vector2<float> const corner = maximum ? maximumCorner : minimum;
    UIPropertyMapEntry<_Vector3<float>>* position = m_scrollableSpace != nullptr ? PositionEntry(m_scrollableSpace) : nullptr;
    // Without a position the content counts as unmoved, and the local corner is returned as it is.
    if (position == nullptr)
        return corner;
    _Vector3<float> const content = position->GetCachedValue();
    // A local corner at x 100 over content at x -250 shows the content's own x 350.
    return _Vector2<float>(corner.x - content.x, corner.y - content.y);
}

_Vector2<float> ComponentGenericScrollingPane::GetMinVisibleScrollSpacePosition() const
{
    return GetVisibleScrollSpaceCorner(false);
}

_Vector2<float> ComponentGenericScrollingPane::GetMaxVisibleScrollSpacePosition() const
{
    return GetVisibleScrollSpaceCorner(true);
}

bool ComponentGenericScrollingPane::IsChildScrolling() const
{
    if (IsScrolling() || HasFocus())
        return false;
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    Component* focused = host != nullptr ? host->GetFocusedComponent() : nullptr;
    // The type test has to come before the cast below. Only the focused component is asked, so a
    // nested pane that scrolls without the focus is not noticed.
    if (focused == nullptr || !focused->IsInstanceOf(GetTypeInfoStatic()) || !focused->IsAncestor(this))
        return false;
    return static_cast<ComponentGenericScrollingPane*>(focused)->IsScrolling();
}

bool ComponentGenericScrollingPane::FireScrollStartedEvent()
{
    // Listeners get the flag by reference; it stays false when none of them sets it.
    bool handled = false;
    m_onScrollStartedEvent.Invoke(handled);
    return handled;
}

bool ComponentGenericScrollingPane::FireScrollStoppedEvent()
{
    bool handled = false;
    m_onScrollStoppedEvent.Invoke(handled);
    return handled;
}

UIComponentTypeInfo& ComponentScrollableSpace::GetTypeInfoStatic()
{
    // Unlike the pane's type, this one has the second capability switched on as well.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentScrollableSpace"), QuoinUI::GenerateCustomTypeId(),
                                          kScrollingCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

GameCore::GameCoreEntity* ComponentScrollableSpace::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentScrollableSpace>(ComponentScrollableSpace::GetTypeInfoStatic());
}

ComponentScrollableSpace::ComponentScrollableSpace()
{
    SetTypeInfo(&GetTypeInfoStatic());
}

} // namespace Vantle
