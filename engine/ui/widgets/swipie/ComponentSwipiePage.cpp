/*
 * Keeps one page of a swipe view in step with its content child, its owning view and the touches
 * it receives. Content arrives through SetContent or is found by its id after creation; each
 * layout then prepares it, passes it the expanded state and fits page and content to each other.
 * Property changes end in OnPropertyChanged, which asks the view for a new layout or for new
 * content. Opening and closing events of an expanding item come back as the expanded state. Every
 * update tweens the colour towards a target that depends on the view's current page.
 */
#include "ui/widgets/swipie/ComponentSwipiePage.h"

#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/SkuLookup.h"
#include "gamecore/EntityRegistry.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/visual/UIDock.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/SwipieProperty.h"
#include "ui/widgets/window/ComponentExpandingItem.h"
#include "uimath/QuoinUIUtil.h"

namespace Vantle
{

static const u32 kSwipiePageCategoryBits = 1;
static char const* const kContentTemplateSource = "SwipiePageContentTemplate";
static char const* const kExpandingStartedEvent = "OnExpandingStarted";
static char const* const kContractingStartedEvent = "OnContractingStarted";

/// Changes of these properties move or resize the page within the row.
static char const* const kLayoutProperties[] = {"enabled", "position", "rotation", "scale", "width", "height",
                                                "origin", "originFromCenter", "allowStretchX", "allowStretchY",
                                                "sizeToPane", "isSeparator"};

UIComponentTypeInfo& ComponentSwipiePage::GetTypeInfoStatic()
{
    // Built on the first call, and building it calls the base type's function, so the base type
    // exists first whatever order the static initialisers run in.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentSwipiePage"), QuoinUI::GenerateCustomTypeId(),
                                          kSwipiePageCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 0},
                                          &Component::GetContracts, &ComponentGenericPage::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentSwipiePageTypeRegistration = ComponentSwipiePage::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentSwipiePage::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentSwipiePage>(ComponentSwipiePage::GetTypeInfoStatic());
}

ComponentSwipiePage::ComponentSwipiePage()
{
    SetTypeInfo(&GetTypeInfoStatic());
    // "sizeToPane" and "isSeparator" also appear in kLayoutProperties. Renaming one here without
    // renaming it there would stop its changes from laying out the view again.
    RegisterProperty(m_sizeToPane, "sizeToPane", false);
    RegisterProperty(m_contentTemplate, "contentTemplate", AsciiString());
    RegisterProperty(m_contentId, "contentId", AsciiString());
    RegisterProperty(m_isSeparator, "isSeparator", false);
}

ComponentSwipiePage::~ComponentSwipiePage() = default;

ComponentSwipie* ComponentSwipiePage::GetParentSwipie() const
{
    ComponentGenericPageArray* owner = GetPageArray();
    if (owner == nullptr || !owner->IsInstanceOf(ComponentSwipie::GetTypeInfoStatic()))
        return nullptr;
    return static_cast<ComponentSwipie*>(owner);
}

// ---------------------------------------------------------------------------------------------
// Culling.

void ComponentSwipiePage::SetAutoCulled(bool culled)
{
    if (culled == IsAutoCulled())
        return;
    // The three answers are taken before the flag changes because they depend on it; comparing
    // them afterwards shows which ones really changed. A page that was already disabled, for
    // instance, reports no change of "enabled".
    bool const wasEnabled = IsEnabled();
    bool const wasVisible = IsVisible();
    bool const wasUpdating = IsUpdating();
    SetAutoCulledFlag(culled);
    // Listeners react as to a change of the property itself.
    m_reportingCull = true;
    if (wasEnabled != IsEnabled())
        OnPropertyChanged(GetPropertyPtr(AsciiString("enabled")));
    if (wasVisible != IsVisible())
        OnPropertyChanged(GetPropertyPtr(AsciiString("visible")));
    if (wasUpdating != IsUpdating())
        OnPropertyChanged(GetPropertyPtr(AsciiString("updating")));
    m_reportingCull = false;
}

bool ComponentSwipiePage::IsExcludedFromLayout() const
{
    // Reads the stored property and not IsEnabled(), which is also false for a culled page. A
    // culled page therefore keeps its place in the row.
    return !SwipieProperty::Get(this, "enabled", true);
}

bool ComponentSwipiePage::IsPageActive() const
{
    return !IsSeparator() && !IsExcludedFromLayout();
}

// ---------------------------------------------------------------------------------------------
// Content.

void ComponentSwipiePage::PostCreate()
{
    ComponentGenericPage::PostCreate();
    InitChildPointers();
}

void ComponentSwipiePage::InitChildPointers()
{
    AsciiString const id = m_contentId.second.GetValue();
    // Content that is already set wins, so calling this again does not replace it.
    if (m_content != nullptr || id.IsEmpty())
        return;
    Component* child = GetComponent(id);
    if (child == nullptr || !child->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
        return;
    m_content = static_cast<ComponentVisual*>(child);
    PrepareContent();
}

void ComponentSwipiePage::PrepareContent()
{
    if (m_content == nullptr)
        return;
    // The content may not be renamed or deleted while the page uses it, since "contentId" records
    // its name and m_content points at it. SetContent lifts both locks before it lets the content
    // go.
    m_content->SetCanRename(false);
    m_content->SetCanDelete(false);
    // UpdateContent runs this on every layout, so a rotation, scale, dock or enabled, visible or
    // updating state set on the content from elsewhere lasts only until the next one.
    SwipieProperty::Set(m_content, "rotation", ComponentRotation());
    SwipieProperty::Set(m_content, "scale", _Vector3<float>(1.0f, 1.0f, 1.0f));
    m_content->SetDock(QuoinUI::UIDock::None);
    m_content->SetEnabled(true);
    m_content->SetVisible(true);
    m_content->SetUpdating(true);
}

void ComponentSwipiePage::SetContent(ComponentVisual* content)
{
    // Passing the current content again must stop here, or it would be marked for deletion and
    // then added back.
    if (content == m_content)
        return;
    if (m_content != nullptr)
    {
        // Unhooking has to come before m_content changes, because ListenToExpandingContent finds
        // the item through that pointer.
        ListenToExpandingContent(false);
        m_content->SetCanRename(true);
        m_content->SetCanDelete(true);
        GameCore::Internal::MarkEntityForDelete(m_content);
    }
    m_content = content;
    if (m_content != nullptr)
    {
        ListenToExpandingContent(true);
        PrepareContent();
        // The search runs before the new content is added, so a match is an older child with the
        // same id. It is removed to keep the id unique, and its delete lock is lifted first
        // because it may have been prepared as content earlier.
        if (Component* existing = FindChildComponent(m_content->GetId()))
        {
            existing->SetCanDelete(true);
            GameCore::Internal::MarkEntityForDelete(existing);
        }
        AddChild(m_content, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    }
    // m_content already holds its new value here, so the "contentId" branch of OnPropertyChanged
    // finds the two ids equal and does not write again.
    m_contentId.second.SetValue(m_content != nullptr ? m_content->GetId() : AsciiString());
    InvalidateSwipieLayout();
}

void ComponentSwipiePage::UpdateContent()
{
    if (m_content == nullptr)
        return;
    PrepareContent();
    // The expanded state is passed on before the bounds are read, so that the page measures the
    // item after it has been told whether to be open.
    UpdateContentExpandedState();
    UpdateContentBounds();
}

void ComponentSwipiePage::UpdateContentExpandedState()
{
    // This is the direction from page to item. The other direction runs through the started
    // events, which end in SetExpanded.
    if (ComponentExpandingItem* item = GetExpandingContent())
        SwipieProperty::Set(item, IsExpandedDesired_Property, m_expanded);
}

void ComponentSwipiePage::UpdateContentBounds()
{
    if (m_content == nullptr)
        return;
    VantleRectangleT<float> const client = GetClientBounds();
    VantleRectangleT<float> const content = m_content->GetLocalBounds();
    // Once the content fills the page there is nothing to do. Stopping here matters because
    // "width" and "height" are layout properties: writing them on each pass would keep
    // invalidating the view's layout.
    if (client.left == content.left && client.top == content.top && client.right == content.right &&
        client.bottom == content.bottom)
        return;
    ComponentSwipie* swipie = GetParentSwipie();
    // Any orientation other than horizontal is handled as vertical.
    bool const vertical = swipie != nullptr &&
                          swipie->GetOrientation() != ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_HORIZONTAL;
    // With lateral fill the view decides the size across the axis, so the page takes over only the
    // size along it. In a vertical view, content of 200 by 80 sets the page height to 80 and
    // leaves its width; without lateral fill both 200 and 80 are taken.
    if (swipie == nullptr || !swipie->GetPagesFillLaterally())
    {
        SwipieProperty::Set(this, "width", content.right - content.left);
        SwipieProperty::Set(this, "height", content.bottom - content.top);
    }
    else if (vertical)
        SwipieProperty::Set(this, "height", content.bottom - content.top);
    else
        SwipieProperty::Set(this, "width", content.right - content.left);
    // The client bounds are read again because the page has just been resized; the rectangle taken
    // above is out of date.
    m_content->SetLocalBounds(GetClientBounds());
}

void ComponentSwipiePage::PerformLayout()
{
    if (m_content != nullptr)
        UpdateContent();
    else
        ComponentGenericPage::PerformLayout();
}

void ComponentSwipiePage::InvalidateSwipieLayout()
{
    if (ComponentSwipie* swipie = GetParentSwipie())
        swipie->InvalidateLayout();
}

// ---------------------------------------------------------------------------------------------
// Expansion.

void ComponentSwipiePage::SetExpanded(bool expanded)
{
    // This test also ends the round trip between page and item: a state passed to the item may
    // come back as a started event, and then nothing is left to change.
    if (m_expanded == expanded)
        return;
    // The state is stored before the view is told, so a view that asks IsExpanded() during the
    // call sees the new answer. Contracting is not reported to the view.
    m_expanded = expanded;
    if (expanded && GetParentSwipie() != nullptr)
        GetParentSwipie()->OnPageExpanded(this);
}

bool ComponentSwipiePage::CanExpand() const
{
    return GetExpandingContent() != nullptr;
}

ComponentExpandingItem* ComponentSwipiePage::GetExpandingContent() const
{
    if (m_content == nullptr || !m_content->IsInstanceOf(ComponentExpandingItem::GetTypeInfoStatic()))
        return nullptr;
    return static_cast<ComponentExpandingItem*>(m_content);
}

void ComponentSwipiePage::ListenToExpandingContent(bool listen)
{
    ComponentExpandingItem* item = GetExpandingContent();
    if (item == nullptr)
        return;
    UIEventBase* expanding = item->FindEvent(AsciiString(kExpandingStartedEvent));
    UIEventBase* contracting = item->FindEvent(AsciiString(kContractingStartedEvent));
    // Both events must exist, or neither is hooked; a page that heard only the opening would never
    // learn of the closing.
    if (expanding == nullptr || contracting == nullptr)
        return;
    // The delegates are made afresh on each call, so removal depends on two delegates for the same
    // object and method comparing equal.
    UIEvent<>::Listener const onExpanding = MakeDelegate(this, &ComponentSwipiePage::OnContentExpandingStarted);
    UIEvent<>::Listener const onContracting = MakeDelegate(this, &ComponentSwipiePage::OnContentContractingStarted);
    // Removed first so that a page never listens twice to the same item.
    static_cast<UIEvent<>*>(expanding)->RemoveListener(onExpanding);
    static_cast<UIEvent<>*>(contracting)->RemoveListener(onContracting);
    if (!listen)
        return;
    static_cast<UIEvent<>*>(expanding)->AddListener(onExpanding);
    static_cast<UIEvent<>*>(contracting)->AddListener(onContracting);
}

void ComponentSwipiePage::OnContentExpandingStarted(Component* sender)
{
    if (sender != nullptr && sender->IsInstanceOf(ComponentExpandingItem::GetTypeInfoStatic()))
        OnExpandingItemClickedExpand(static_cast<ComponentExpandingItem*>(sender));
}

void ComponentSwipiePage::OnContentContractingStarted(Component* sender)
{
    if (sender != nullptr && sender->IsInstanceOf(ComponentExpandingItem::GetTypeInfoStatic()))
        OnExpandingItemClickedContract(static_cast<ComponentExpandingItem*>(sender));
}

void ComponentSwipiePage::OnExpandingItemClickedExpand(ComponentExpandingItem* item)
{
    // Only the current content counts, so a late event from an item that has been replaced does
    // not change the state of this page.
    if (item != nullptr && item == GetExpandingContent())
        SetExpanded(true);
}

void ComponentSwipiePage::OnExpandingItemClickedContract(ComponentExpandingItem* item)
{
    // As for expanding, the item must be the current content; here a page outside a swipe view
    // also keeps its state.
    if (item != nullptr && item == GetExpandingContent() && GetParentSwipie() != nullptr)
        SetExpanded(false);
}

// ---------------------------------------------------------------------------------------------
// Dimming.

bool ComponentSwipiePage::GetTargetColourAndTweenRate(Colour& colour, float& rate) const
{
    ComponentSwipie const* swipie = GetParentSwipie();
    // On false both outputs are left untouched, so callers must not use them.
    if (swipie == nullptr || !swipie->GetPageDimmingEnabled())
        return false;
    // The current page gets the highlighted colour with its own rate. All others get a dimmed
    // colour that depends on m_dimAmount, so pages can differ in how dark they become.
    if (GetPageIndex() == swipie->GetCurrentPage())
    {
        colour = swipie->GetHighlightedColour();
        rate = swipie->GetPageHighlightingRate();
    }
    else
    {
        colour = swipie->GetDimmedColour(m_dimAmount);
        rate = swipie->GetPageDimmingRate();
    }
    return true;
}

void ComponentSwipiePage::Update(float seconds)
{
    ComponentGenericPage::Update(seconds);
    Colour target;
    float rate = 0.0f;
    // Without dimming the colour is not written at all, so a colour set on the page stays.
    if (!GetTargetColourAndTweenRate(target, rate))
        return;
    Colour const current = SwipieProperty::Get(this, "colour", Colour::White);
    // Each frame starts from the colour the page has now, so a change of the current page in
    // mid-tween bends the transition instead of making it jump.
    SwipieProperty::Set(this, "colour", QuoinUIUtil::TweenWithDT(current, target, rate, seconds));
}

void ComponentSwipiePage::EnabledFirstUpdate()
{
    ComponentGenericPage::EnabledFirstUpdate();
    Colour target;
    float rate = 0.0f;
    // The first enabled frame sets the target directly; otherwise the page would appear in its
    // initial colour and visibly fade to the right one.
    if (GetTargetColourAndTweenRate(target, rate))
        SwipieProperty::Set(this, "colour", target);
}

// ---------------------------------------------------------------------------------------------
// Touch: a page that holds input reports its own taps.

void ComponentSwipiePage::OnTouchDown(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPage::OnTouchDown(point, handled);
    // Without "holdsInput" the page leaves focus and handled as the base call left them.
    if (!SwipieProperty::Get(this, "holdsInput", false))
        return;
    ComponentSwipie* swipie = GetParentSwipie();
    // In multi-touch mode the page does not claim the press, so the view's multi-touch handlers
    // can deal with it.
    if (swipie != nullptr && swipie->IsMultiTouchEnabled())
        return;
    // The focus marks the press as a possible tap; OnTouchUp checks whether the page still has it.
    RequestFocus();
    handled = true;
}

void ComponentSwipiePage::OnTouchUp(_Vector2<float> const& point, bool& handled)
{
    ComponentGenericPage::OnTouchUp(point, handled);
    if (!SwipieProperty::Get(this, "holdsInput", false))
        return;
    ComponentSwipie* swipie = GetParentSwipie();
    // If the view began to scroll it has taken the focus, and the release is the end of a drag and
    // not a tap. The test must come before DropFocus below, which would make it fail every time.
    if (HasFocus() && swipie != nullptr && swipie->GetCanTapPages())
        swipie->OnChildPageTapped(this);
    DropFocus();
    handled = true;
}

// ---------------------------------------------------------------------------------------------
// Properties, saving and the editor.

void ComponentSwipiePage::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentGenericPage::OnPropertyChanged(entry);
    // Changes during loading are ignored: resetting sizes or dropping content then would undo
    // values that are still being read.
    if (entry == nullptr || !GetFinishedLoading())
        return;
    AsciiString const name = entry->GetName().GetValue();
    for (char const* layoutName : kLayoutProperties)
    {
        // Names are compared without regard to case, and one match is enough, since a single
        // invalidation covers the whole page.
        if (!m_reportingCull && name.EqualsI(AsciiString(layoutName)))
        {
            InvalidateSwipieLayout();
            break;
        }
    }
    if (entry == &m_sizeToPane.second)
    {
        // Sizes imposed while the page followed the pane are reset when the option is turned off.
        // Both names are layout properties, so the view is laid out again with the reset values.
        if (!m_sizeToPane.second.GetValue())
        {
            ResetProperty(AsciiString("width"));
            ResetProperty(AsciiString("height"));
        }
    }
    else if (entry == &m_contentTemplate.second)
    {
        // The old content and the supplied mark go first, so the view finds an empty page when it
        // is told that the content of this index is no longer valid.
        SetContent(nullptr);
        m_contentSupplied = false;
        if (ComponentSwipie* swipie = GetParentSwipie())
            swipie->OnPageContentInvalidated(GetPageIndex());
    }
    else if (entry == &m_contentId.second)
    {
        // "contentId" follows the content and does not choose it: once loading has finished, a
        // value written from elsewhere is replaced by the id of the current content, or by an
        // empty one. Writing only on a difference keeps this from calling itself without end.
        AsciiString const id = m_content != nullptr ? m_content->GetId() : AsciiString();
        if (m_contentId.second.GetValue() != id)
            m_contentId.second.SetValue(id);
    }
}

void ComponentSwipiePage::PrepareToSave()
{
    ComponentGenericPage::PrepareToSave();
    ComponentInstantiationDefinition* loaded = GetLoadedData();
    // A page without loaded data has no record to write the id into.
    if (loaded == nullptr)
        return;
    AsciiString const name("contentId");
    // The stored entry is erased and built anew, so it holds just the current id under the default
    // SKU and no value from an earlier save.
    loaded->GetLoadedProperties().EraseProperty(name);
    QuoinUI::LoadedProperty<AsciiString>* saved = new QuoinUI::LoadedProperty<AsciiString>(QuoinUI::LoadedPropertyGeneric::Name(name));
    saved->SetSkuValueFromString(QuoinUI::GetDefaultSku(), m_contentId.second.GetValue()._GetPtr());
    loaded->GetLoadedProperties().SetProperty(saved);
}

bool ComponentSwipiePage::GetPropertyDropDowns(GameCore::GameCoreEntity*, AsciiString const& sourceName,
                                               std::vector<AsciiString>& entries) const
{
    ComponentSwipie const* swipie = GetParentSwipie();
    // The template list belongs to the view, so a page outside one has no choices to offer; other
    // sources are answered with false as well, and entries stays unchanged.
    if (sourceName != AsciiString(kContentTemplateSource) || swipie == nullptr)
        return false;
    swipie->GetContentTemplateNames(entries);
    return true;
}

} // namespace Vantle
