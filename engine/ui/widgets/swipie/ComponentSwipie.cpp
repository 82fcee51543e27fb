/*
 * Keeps a row or column of pages in step with the "numPages" property, lays them out end to end
 * and works out the scroll positions at which they rest. Property changes arrive in
 * OnPropertyChanged and mostly just refresh state or raise flags; most of them are ignored until
 * loading has finished, when OnFinishedLoading catches up. ResizePageArray_Internal owns the list
 * m_pages, and layout, geometry and draw order all work from it. The child order under m_pagesRoot
 * is the draw order, mirrored in m_drawKeys so that ListWalkedChildrenOf can name the unculled
 * pages without walking all children. PostUpdate repairs that mirror when it is stale.
 */
#include "ui/widgets/swipie/ComponentSwipie.h"

#include "core/math/Vector3.h"
#include "definitions/textforms/Serialization.h"
#include "gamecore/EntityRegistry.h"
#include "ui/animation/UIAnimationLerp.h"
#include "ui/components/ComponentModifyTicket.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"
#include "ui/widgets/swipie/SwipieProperty.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vantle
{

char const* const ComponentSwipie::kPagesRootId = "SwipiePagesRoot";
char const* const ComponentSwipie::kPageTemplateId = "SwipiePageTemplate";
char const* const ComponentSwipie::kContentTemplatesId = "ContentTemplates";
// A page's id is this prefix and its index, such as "SwipiePage_0"; a resize finds the pages to
// keep by these ids.
char const* const ComponentSwipie::kPageIdPrefix = "SwipiePage_";

static const u32 kSwipieCategoryBits = 1;
// Stands for no page both in "targetPage" and in the result of GetClosestPageAtPosition.
static const int kNoPage = -1;
// OnPropertyChanged raises any smaller "stopMovementThreshold" to this value, which is also the
// default.
static const float kMinStopMovementThreshold = 0.0001f;
static char const* const kHorizontalText = "horizontal";
static char const* const kVerticalText = "vertical";
static char const* const kCurrentKey = "current";
static char const* const kHighlightedKey = "highlighted";
static char const* const kHighlightInAnimation = "pageHighlight_In";
static char const* const kHighlightOutAnimation = "pageHighlight_Out";
static char const* const kDefaultSnapCurve = "EaseOutSine";
static char const* const kDefaultCullingMode = "SetEnabled";
static const Colour kDefaultMinDimmedColour(0xFF3F3F3Fu);
static const Colour kDefaultMaxDimmedColour(0xFFBFBFBFu);
static const Colour kDefaultHighlightedColour(0xFFFFFFFFu);

UIComponentTypeInfo& ComponentSwipie::GetTypeInfoStatic()
{
    // Updates, and is never queued for drawing itself: its pages are.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentSwipie"), QuoinUI::GenerateCustomTypeId(), kSwipieCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{1, 0}, &ComponentSwipie::GetContracts,
                                          &ComponentGenericPageArray::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentSwipieTypeRegistration = ComponentSwipie::GetTypeInfoStatic();

// ComponentMarkdownSwipie's type info points at this function too, so a change here affects both
// types.
void ComponentSwipie::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    Component::GetContracts(sets);
}

GameCore::GameCoreEntity* ComponentSwipie::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentSwipie>(ComponentSwipie::GetTypeInfoStatic());
}

namespace ComponentSwipieCullingMode
{

// Case does not matter. Unknown text gives NONE, and with that mode ListWalkedChildrenOf offers no
// shortened list.
ComponentSwipieCullingMode Deserialize(AsciiString const& text)
{
    if (text.EqualsI(AsciiString("SetEnabled")))
        return COMPONENTSWIPIECULLINGMODE_SETENABLED;
    if (text.EqualsI(AsciiString("SetUpdating")))
        return COMPONENTSWIPIECULLINGMODE_SETUPDATING;
    if (text.EqualsI(AsciiString("SetVisible")))
        return COMPONENTSWIPIECULLINGMODE_SETVISIBLE;
    return COMPONENTSWIPIECULLINGMODE_NONE;
}

} // namespace ComponentSwipieCullingMode

namespace SwipieState
{

// Used by GetDebugStrBody; a value outside the four states gives empty text instead of failing.
char const* GetDebugName(SwipieState state)
{
    switch (state)
    {
    case SWIPIESTATE_IDLE:
        return "Idle";
    case SWIPIESTATE_DRAGGED:
        return "Dragged";
    case SWIPIESTATE_DRIFTING:
        return "Drifting";
    case SWIPIESTATE_SNAPTOPAGE:
        return "SnapToPage";
    default:
        return "";
    }
}

} // namespace SwipieState

ComponentSwipie::ComponentSwipie()
    : m_onCurrentPageChangedEvent(this, AsciiString("OnCurrentPageChangedEvent")),
      m_onCurrentPageChangedEventEx(this, AsciiString("OnCurrentPageChangedEventEx")),
      m_onTargetPageChangedEvent(this, AsciiString("OnTargetPageChangedEvent")),
      m_onPageTappedEvent(this, AsciiString("OnPageTappedEvent")),
      m_onHighlightedPageTappedEvent(this, AsciiString("OnHighlightedPageTappedEvent")),
      m_onPageArrayChangedEvent(this, AsciiString("OnPageArrayChangedEvent")),
      m_onDragStartedEvent(this, AsciiString("OnDragStartedEvent")),
      m_onDragStoppedEvent(this, AsciiString("OnDragStoppedEvent")), m_onPagesRebuiltEvent(this, AsciiString()),
      m_snapCurve(UIAnimationLerp::Deserialize(AsciiString(kDefaultSnapCurve)))
{
    // Holds until a derived constructor, which runs later, sets its own type info.
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_numPages, "numPages", 0);
    RegisterProperty(m_autoShowTemplate, "autoShowTemplate", true);
    RegisterProperty(m_childrenCodeGenerated, "childrenCodeGenerated", false);
    RegisterProperty(m_draggedMovementDelta, "draggedMovementDelta", 0.95f);
    RegisterProperty(m_outOfBoundsMovementDraggedDelta, "outOfBoundsMovementDraggedDelta", 0.8f);
    RegisterProperty(m_outOfBoundsMovementDriftDelta, "outOfBoundsMovementDriftDelta", 0.4f);
    RegisterProperty(m_driftDelta, "driftDelta", 0.65f);
    RegisterProperty(m_snapToPagesDelta, "snapToPagesDelta", 0.4f);
    // The same default text initialises m_snapCurve above, so curve and property agree before
    // anything is loaded.
    RegisterProperty(m_snapToPagesLerpMode, "snapToPagesLerpMode", AsciiString(kDefaultSnapCurve));
    RegisterProperty(m_startMovementThreshold, "startMovementThreshold", 3.5f);
    RegisterProperty(m_stopMovementThreshold, "stopMovementThreshold", kMinStopMovementThreshold);
    RegisterProperty(m_deferScrollingTillDragged, "deferScrollingTillDragged", false);
    RegisterProperty(m_detentNotchParent, "detentNotchParent", 0.5f);
    RegisterProperty(m_detentNotchContent, "detentNotchContent", 0.5f);
    RegisterProperty(m_snapToPages, "snapToPages", true);
    RegisterProperty(m_clampAllRowsVisible, "clampAllRowsVisible", false);
    RegisterProperty(m_currentPage, "currentPage", 0);
    RegisterProperty(m_targetPage, "targetPage", kNoPage);
    RegisterProperty(m_targetPageDelay, "targetPageDelay", 0.0f);
    RegisterProperty(m_orientationText, "orientation", AsciiString(kHorizontalText));
    RegisterProperty(m_pageDimmingEnabled, "pageDimmingEnabled", false);
    RegisterProperty(m_pageDimmingRange, "pageDimmingRange", 5);
    RegisterProperty(m_minDimmedColour, "minDimmedColour", kDefaultMinDimmedColour);
    RegisterProperty(m_maxDimmedColour, "maxDimmedColour", kDefaultMaxDimmedColour);
    RegisterProperty(m_highlightedColour, "highlightedColour", kDefaultHighlightedColour);
    RegisterProperty(m_pageDimmingRate, "pageDimmingRate", 0.15f);
    RegisterProperty(m_pageHighlightingRate, "pageHighlightingRate", 0.55f);
    RegisterProperty(m_scrollbarFadeInRate, "scrollbarFadeInRate", 2.0f);
    RegisterProperty(m_scrollbarFadeOutRate, "scrollbarFadeOutRate", 2.0f);
    RegisterProperty(m_scrollbarFadeOutWait, "scrollbarFadeOutWait", 0.5f);
    RegisterProperty(m_scrollbarBaseAlpha, "scrollbarBaseAlpha", 255.0f);
    RegisterProperty(m_minScrollbarPercentageSize, "minScrollbarPercentageSize", 0.05f);
    RegisterProperty(m_scrollToDelta, "scrollToDelta", 0.25f);
    RegisterProperty(m_scrollToTappedPage, "scrollToTappedPage", false);
    RegisterProperty(m_sortPagesOnInit, "sortPagesOnInit", true);
    RegisterProperty(m_allowSwipieFlick, "allowSwipieFlick", true);
    RegisterProperty(m_highlightedPagePadding, "highlightedPagePadding", 5);
    RegisterProperty(m_scrollableSpaceMarginsTop, "scrollableSpaceMarginsTop", 0);
    RegisterProperty(m_scrollableSpaceMarginsBottom, "scrollableSpaceMarginsBottom", 0);
    RegisterProperty(m_pagesFillLaterally, "pagesFillLaterally", false);
    RegisterProperty(m_swipieDotsEnabled, "swipieDotsEnabled", false);
    RegisterProperty(m_autoCullingEnabled, "autoCullingEnabled", true);
    RegisterProperty(m_autoCullingModeText, "autoCullingMode", AsciiString(kDefaultCullingMode));
    RegisterProperty(m_lazyLoadPagesPerFrame, "lazyLoadPagesPerFrame", 2);
    RegisterProperty(m_multiTemplate, "multiTemplate", false);
    RegisterProperty(m_excludePagesFromSave, "excludePagesFromSave", false);
    RegisterProperty(m_necLock, "necLock", false);
    RegisterProperty(m_necAlign, "necAlign", 0.5f);
    RegisterProperty(m_pageExclusiveMode, "pageExclusiveMode", false);
    RegisterDerivedEvent(m_onCurrentPageChangedEvent);
    RegisterDerivedEvent(m_onCurrentPageChangedEventEx);
    RegisterDerivedEvent(m_onTargetPageChangedEvent);
    RegisterDerivedEvent(m_onPageTappedEvent);
    RegisterDerivedEvent(m_onHighlightedPageTappedEvent);
    RegisterDerivedEvent(m_onPageArrayChangedEvent);
    RegisterDerivedEvent(m_onDragStartedEvent);
    RegisterDerivedEvent(m_onDragStoppedEvent);
}

// ---------------------------------------------------------------------------------------------
// Life cycle.

void ComponentSwipie::PostCreate()
{
    ComponentGenericPageArray::PostCreate();
    InitChildPointers();
    if (ComponentVisual* space = GetScrollableSpace())
        SwipieProperty::Set(space, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
    // The pages have to exist before SortPages, which does nothing unless m_pages holds exactly
    // "numPages" entries.
    ResizePageArray_Internal();
    if (m_sortPagesOnInit.second.GetCachedValue())
        SortPages();
    InvalidateLayout();
}

// Makes up for the changes OnPropertyChanged ignored during loading: culling mode, current page,
// page count, orientation and save flags are read from the properties here.
void ComponentSwipie::OnFinishedLoading()
{
    ComponentGenericPageArray::OnFinishedLoading();
    ReadCullingMode();
    m_currentPageIndex = m_currentPage.second.GetCachedValue();
    if (m_pages.size() != static_cast<size_t>(GetNumPages()))
        ResizePageArray_Internal();
    ReadOrientation();
    // Only a request is left here; this method does not scroll to the current page itself.
    if (m_snapToPages.second.GetCachedValue())
        m_pendingCurrentPage = true;
    ContentSaveStatusChanged();
    m_forceCulling = true;
}

void ComponentSwipie::ReadCullingMode()
{
    m_cullingMode = ComponentSwipieCullingMode::Deserialize(m_autoCullingModeText.second.GetValue());
}

// The two properties at the top are put into a valid form even during loading. The rest act on
// pages and children and wait for the end of loading.
void ComponentSwipie::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentGenericPageArray::OnPropertyChanged(entry);
    if (entry == &m_stopMovementThreshold.second)
    {
        // Should this write notify again, the value is no longer below the floor and the handler
        // goes no further. A threshold of 0 becomes 0.0001.
        if (m_stopMovementThreshold.second.GetValue() < kMinStopMovementThreshold)
            m_stopMovementThreshold.second.SetValue(kMinStopMovementThreshold);
        return;
    }
    if (entry == &m_snapToPagesLerpMode.second)
    {
        m_snapCurve = UIAnimationLerp::Deserialize(m_snapToPagesLerpMode.second.GetValue());
        // The text is written back from the parsed curve, so the property names the curve that is
        // really in use.
        m_snapToPagesLerpMode.second.SetValue(UIAnimationLerp::Serialize(m_snapCurve));
        return;
    }
    // What is skipped here is made up for in OnFinishedLoading, which has to be extended when a
    // new branch below matters for loaded data.
    if (!GetFinishedLoading())
        return;
    // Setting "numPages" is the one way the page list is resized from outside; ResizePageArray
    // goes through here as well.
    if (entry == &m_numPages.second)
        ResizePageArray_Internal();
    else if (entry == &m_targetPage.second)
        m_targetDelayRemaining = m_targetPageDelay.second.GetCachedValue();
    else if (entry == &m_currentPage.second)
    {
        // The page is switched before the event fires, so listeners see the new state.
        SetCurrentPage_Internal(m_currentPage.second.GetCachedValue());
        FireCurrentPageChangedEvent();
    }
    else if (entry == &m_orientationText.second)
        ReadOrientation();
    else if (entry == &m_childrenCodeGenerated.second || entry == &m_excludePagesFromSave.second)
        ContentSaveStatusChanged();
    else if (entry == &m_multiTemplate.second)
    {
        // The flag takes part in GetPagesIncludedInSave, and InitChildPointers creates the content
        // templates only while it is on.
        ContentSaveStatusChanged();
        InitChildPointers();
        m_forceCulling = true;
    }
    else if (entry == &m_pageDimmingEnabled.second)
    {
        // Returns every page to its own colour, so that no tint from dimming is left behind.
        for (ComponentSwipiePage* page : m_pages)
            page->ResetProperty(AsciiString("colour"));
    }
    else if (entry == &m_pagesFillLaterally.second)
        InvalidateLayout();
    else if (entry == &m_swipieDotsEnabled.second)
        m_dotsRebuild = true;
    else if (entry == &m_autoCullingModeText.second)
    {
        // The mode is stored even while culling is off, so it is right when culling is switched on
        // later.
        ReadCullingMode();
        if (m_autoCullingEnabled.second.GetCachedValue())
        {
            m_forceCulling = true;
            InvalidateLayout();
        }
    }
    else if (entry == &m_autoCullingEnabled.second)
    {
        m_forceCulling = true;
        InvalidateLayout();
    }
}

// Matches the text without regard to case; anything but the two known words gives the unknown
// orientation.
void ComponentSwipie::ReadOrientation()
{
    AsciiString const text = m_orientationText.second.GetValue();
    if (text.EqualsI(AsciiString(kHorizontalText)))
        SetOrientation(ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_HORIZONTAL);
    else if (text.EqualsI(AsciiString(kVerticalText)))
        SetOrientation(ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_VERTICAL);
    else
        SetOrientation(ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_UNKNOWN);
}

// Also writes the property back in a standard spelling. That write may lead through
// OnPropertyChanged and ReadOrientation to this method again, where the first test ends the round
// trip.
void ComponentSwipie::SetOrientation(ComponentSwipieOrientation::ComponentSwipieOrientation orientation)
{
    if (orientation == m_orientation)
        return;
    // Must be stored before the text is written, or the repeated call would not find the
    // orientation unchanged.
    m_orientation = orientation;
    char const* text = "unknown";
    if (orientation == ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_HORIZONTAL)
        text = "Horizontal";
    else if (orientation == ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_VERTICAL)
        text = "Vertical";
    m_orientationText.second.SetValue(AsciiString(text));
    InvalidateLayout();
}

Json::Value ComponentSwipie::GetDebugStrBody() const
{
    Json::Value body = ComponentGenericPageArray::GetDebugStrBody();
    // The keys are terse: "scrollDiff" is the velocity along the scroll axis and "snPDesScroll"
    // the target scroll position.
    body["swipieState"] = SwipieState::GetDebugName(m_state);
    body["scrolledPos"] = GetCurrentScrollPos();
    body["scrollDiff"] = GetVelocity();
    body["snPDesScroll"] = m_targetScrollPos;
    return body;
}

// ---------------------------------------------------------------------------------------------
// Children.

void ComponentSwipie::InitChildPointers()
{
    // May be called again at any time: each pointer is looked up only while it is null. Creation,
    // resizing, layout and a change of "multiTemplate" all rely on that.
    ComponentGenericPageArray::InitChildPointers();
    ComponentVisual* space = GetScrollableSpace();
    if (m_pagesRoot == nullptr && space != nullptr)
        m_pagesRoot = SwipieProperty::GetOrCreateFixedChild(space, kPagesRootId, Component::GetTypeInfoStatic());
    if (m_pageTemplate == nullptr)
    {
        // A child that has the right id but another type is converted instead of getting a second
        // child beside it.
        Component* existing = static_cast<Component*>(GetChild(kPageTemplateId));
        if (existing != nullptr && !existing->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic()))
            m_pageTemplate = ConvertToSwipiePage(existing);
        else
            m_pageTemplate = static_cast<ComponentSwipiePage*>(
                GetOrCreateChild(IDString(kPageTemplateId), ComponentSwipiePage::GetTypeInfoStatic()));
        if (m_pageTemplate != nullptr)
        {
            for (char const* name : {kHighlightInAnimation, kHighlightOutAnimation})
            {
                // Only missing animations are added, so ones that came with the template are kept.
                if (m_pageTemplate->GetAnimation(AsciiString(name)) == nullptr)
                    m_pageTemplate->AddAnimation(UIAnimationData::Name(name), 0, AsciiString());
            }
            // The template is found by its id, so it must not be renamed. It is disabled because
            // it serves as the model for pages and is not one itself.
            m_pageTemplate->SetCanRename(false);
            m_pageTemplate->SetCanDelete(false);
            m_pageTemplate->SetEnabled(false);
            m_pageTemplate->SetPagesParent(this);
        }
    }
    // Stays null while "multiTemplate" is off, so users of the pointer have to test it.
    if (m_contentTemplates == nullptr && m_multiTemplate.second.GetCachedValue())
    {
        Component* existing = static_cast<Component*>(GetChild(kContentTemplatesId));
        if (existing != nullptr && !existing->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic()))
            m_contentTemplates = ConvertToSwipiePage(existing);
        else
            m_contentTemplates = static_cast<ComponentSwipiePage*>(
                GetOrCreateChild(IDString(kContentTemplatesId), ComponentSwipiePage::GetTypeInfoStatic()));
        if (m_contentTemplates != nullptr)
            m_contentTemplates->SetPagesParent(this);
    }
}

// The cast relies on ConvertToPage being given the swipie page type. Callers test the result for
// null.
ComponentSwipiePage* ComponentSwipie::ConvertToSwipiePage(Component* component)
{
    return static_cast<ComponentSwipiePage*>(ConvertToPage(component, ComponentSwipiePage::GetTypeInfoStatic()));
}

// Takes any component, because strays under the pages root need not be swipie pages. The entry in
// m_pages is left to the caller, which has to drop it.
void ComponentSwipie::ReleasePage(Component* page)
{
    if (ComponentSwipiePage* swipiePage = page->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic())
                                              ? static_cast<ComponentSwipiePage*>(page)
                                              : nullptr)
        swipiePage->SetPagesParent(nullptr);
    // Undoes the SetCanDelete(false) that pages get when they join the list.
    page->SetCanDelete(true);
    GameCore::Internal::MarkEntityForDelete(page);
}

// Only asks for a new scrollbar lookup and leaves the pointers as they are; the other three child
// callbacks work in the same way.
void ComponentSwipie::OnChildAdded(Component* child)
{
    ComponentGenericPageArray::OnChildAdded(child);
    if (child->GetId().EqualsI(AsciiString("scrollbarContainer")) || child->GetId().EqualsI(AsciiString("scrollbar")))
        m_scrollBarLookup = true;
}

void ComponentSwipie::OnChildRemoved(Component* child)
{
    ComponentGenericPageArray::OnChildRemoved(child);
    if (child == m_scrollBar || child == m_scrollBarContainer)
        m_scrollBarLookup = true;
}

void ComponentSwipie::OnDescendantAdded(Component* descendant)
{
    ComponentGenericPageArray::OnDescendantAdded(descendant);
    // A new child of the pages root changes the draw order, so m_drawKeys no longer matches it
    // until RecordDrawOrder runs again.
    if (m_pagesRoot != nullptr && descendant->GetParent() == m_pagesRoot)
        m_drawOrderStale = true;
    // The scrollbar may sit deeper than a direct child, for example in its container, where
    // OnChildAdded would not see it.
    if (descendant->GetId().EqualsI(AsciiString("scrollbar")))
        m_scrollBarLookup = true;
}

void ComponentSwipie::OnDescendantRemoved(Component* formerParent, Component* descendant)
{
    ComponentGenericPageArray::OnDescendantRemoved(formerParent, descendant);
    // Compares the former parent handed in, since the removed component can no longer be asked for
    // it.
    if (m_pagesRoot != nullptr && formerParent == m_pagesRoot)
        m_drawOrderStale = true;
    if (descendant == m_scrollBar || descendant == m_scrollBarContainer)
        m_scrollBarLookup = true;
}

// ---------------------------------------------------------------------------------------------
// The page list.

int ComponentSwipie::GetNumPages() const
{
    // A negative property value counts as no pages. This is the wanted number; m_pages may differ
    // from it until the next resize.
    return std::max(m_numPages.second.GetCachedValue(), 0);
}

// Only writes the property. After loading, OnPropertyChanged does the work; before that,
// OnFinishedLoading or a call of the non-const GetPageAt does.
void ComponentSwipie::ResizePageArray(unsigned long count)
{
    m_numPages.second.SetValue(static_cast<int>(count));
}

// "excludePagesFromSave" wins over everything. Otherwise "multiTemplate" keeps the pages in the
// save even when their children are generated by code.
bool ComponentSwipie::GetPagesIncludedInSave() const
{
    if (m_excludePagesFromSave.second.GetCachedValue())
        return false;
    return m_multiTemplate.second.GetCachedValue() || !m_childrenCodeGenerated.second.GetCachedValue();
}

void ComponentSwipie::ContentSaveStatusChanged()
{
    bool const pagesIncluded = GetPagesIncludedInSave();
    // Unlike the page flag this ignores "multiTemplate": with both that and
    // "childrenCodeGenerated" on, the pages are saved but their content is not.
    bool const contentIncluded =
        !m_childrenCodeGenerated.second.GetCachedValue() && !m_excludePagesFromSave.second.GetCachedValue();
    for (ComponentSwipiePage* page : m_pages)
    {
        page->SetIsIncludedInSave(pagesIncluded);
        page->SetContentIncludedInSave(contentIncluded);
    }
}

// Brings m_pages to the wanted count. Surplus pages are released, the list is emptied and then
// refilled by id, so going from 5 to 3 releases pages 3 and 4 and finds 0 to 2 again under the
// root. Nothing happens when the count already fits, which makes repeated calls cheap.
void ComponentSwipie::ResizePageArray_Internal()
{
    InitChildPointers();
    size_t const count = static_cast<size_t>(GetNumPages());
    if (m_pages.size() == count || m_pagesRoot == nullptr)
        return;
    // Held until the method returns, so it spans every change to the tree made below.
    SmartPtr<QuoinUI::Internal::ComponentModifyTicket> ticket = RequestModifyDescendantTree();
    bool const pagesIncluded = GetPagesIncludedInSave();
    bool const contentIncluded =
        !m_childrenCodeGenerated.second.GetCachedValue() && !m_excludePagesFromSave.second.GetCachedValue();
    for (size_t i = count; i < m_pages.size(); ++i)
        ReleasePage(m_pages[i]);
    m_pages.clear();
    m_pages.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        AsciiString const id((std::string(kPageIdPrefix) + std::to_string(i)).c_str());
        // Pages that are already under the root, kept or loaded, are taken over before the
        // template is used for a new one.
        Component* existing = static_cast<Component*>(m_pagesRoot->GetChild(id));
        ComponentSwipiePage* page = nullptr;
        if (existing != nullptr && existing->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic()))
        {
            page = static_cast<ComponentSwipiePage*>(existing);
            // Removed here because it is added again below; a kept page would otherwise call the
            // handler twice for each change.
            page->GetOnPropertyChangedEvent().RemoveListener(MakeDelegate(this, &ComponentSwipie::OnPagePropertyChangedHandler));
        }
        else if (existing != nullptr)
            page = ConvertToSwipiePage(existing);
        else if (m_pageTemplate != nullptr)
            page = static_cast<ComponentSwipiePage*>(AddPageFromTemplate(*m_pageTemplate, *m_pagesRoot, id, static_cast<int>(i)));
        // A page that could not be made is left out. The list is then shorter than "numPages", and
        // the next call tries again because the sizes still differ.
        if (page == nullptr)
            continue;
        page->GetOnPropertyChangedEvent().AddListener(MakeDelegate(this, &ComponentSwipie::OnPagePropertyChangedHandler));
        page->SetCanRename(false);
        page->SetCanDelete(false);
        page->SetIsIncludedInSave(pagesIncluded);
        page->SetContentIncludedInSave(contentIncluded);
        // Has to be done before RecordDrawOrder, which checks each page's index against its place
        // in the list.
        page->SetPagesParentAndIndex(this, static_cast<int>(i));
        m_pages.push_back(page);
    }
    // Collected first and released afterwards, so that releasing cannot disturb the walk over the
    // siblings.
    std::vector<Component*> strays;
    for (Component* child = m_pagesRoot->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        bool const isPage = child->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic());
        if (!isPage || std::find(m_pages.begin(), m_pages.end(), static_cast<ComponentSwipiePage*>(child)) == m_pages.end())
            strays.push_back(child);
    }
    for (Component* stray : strays)
        ReleasePage(stray);
    // New and reused pages may be neither culled nor supplied: the next passes look at all.
    m_unculledLow = 0;
    // A high end below the low end means that no range is known: PostUpdate then visits all pages
    // and ListWalkedChildrenOf declines.
    m_unculledHigh = -1;
    m_lazyCursor = 0;
    RecordDrawOrder();
    InvalidateLayout();
    // Comes last, so that listeners to the event find the finished list.
    OnPageArrayChanged();
}

void ComponentSwipie::OnPageArrayChanged()
{
    m_dotsRebuild = true;
    m_onPageArrayChangedEvent.Invoke();
}

// Makes the pages anew although their number stays the same. Setting the count to 0 and back
// forces this, since an unchanged count would be ignored. Of the page properties only
// "contentTemplate" is carried across.
void ComponentSwipie::RebuildNow()
{
    std::vector<AsciiString> templates;
    templates.reserve(m_pages.size());
    for (ComponentSwipiePage* page : m_pages)
        templates.push_back(SwipieProperty::Get(page, "contentTemplate", AsciiString()));
    int const count = GetNumPages();
    ResizePageArray(0);
    ResizePageArray(static_cast<unsigned long>(count));
    // Both bounds are needed, as the new list can be shorter than the old one.
    for (size_t i = 0; i < templates.size() && i < m_pages.size(); ++i)
        SwipieProperty::Set(m_pages[i], "contentTemplate", templates[i]);
    m_forceCulling = true;
    InvalidateLayout();
    m_onPagesRebuiltEvent.Invoke();
}

ComponentSwipiePage* ComponentSwipie::GetPage(int page)
{
    // Negative values such as kNoPage are turned away before the cast, which would make a huge
    // index of them.
    if (page < 0 || page >= GetNumPages())
        return nullptr;
    return GetPageAt(static_cast<unsigned int>(page));
}

ComponentSwipiePage* ComponentSwipie::GetPageAt(unsigned int index)
{
    if (index >= static_cast<unsigned int>(GetNumPages()))
        return nullptr;
    // Catches up with a "numPages" that has not been applied yet, so this overload can create and
    // release pages. The const overload returns only what is already there.
    ResizePageArray_Internal();
    if (m_pages.empty() || m_pagesRoot == nullptr || index >= m_pages.size())
        return nullptr;
    return m_pages[index];
}

ComponentSwipiePage* ComponentSwipie::GetPageAt(unsigned int index) const
{
    if (index >= static_cast<unsigned int>(GetNumPages()) || index >= m_pages.size() || m_pagesRoot == nullptr)
        return nullptr;
    return m_pages[index];
}

// Sets a target and does not scroll by itself. The index is taken from the page without asking
// which swipie it belongs to, so callers should pass a page of this one.
bool ComponentSwipie::SetScrollToPage(Component* component)
{
    if (component == nullptr || !component->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic()))
        return false;
    m_targetPage.second.SetValue(static_cast<ComponentSwipiePage*>(component)->GetPageIndex());
    return true;
}

// Accepts "current" and "highlighted" in any case and otherwise reads the key as a page number:
// "3" gives page 3. An index out of range gives null.
Component* ComponentSwipie::GetComponentByKey(AsciiString const& key)
{
    if (key.EqualsI(AsciiString(kCurrentKey)))
        return GetPage(m_currentPage.second.GetCachedValue());
    if (key.EqualsI(AsciiString(kHighlightedKey)))
        return GetPage(m_highlightedPage);
    return GetPage(Deserialize<int>(key._GetPtr()));
}

// Skips separators and pages excluded from layout. The result is also 0 when no page qualifies, so
// 0 does not prove that there is such a page.
int ComponentSwipie::GetMinPageIndex() const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        if (!m_pages[i]->IsSeparator() && !m_pages[i]->IsExcludedFromLayout())
            return static_cast<int>(i);
    }
    return 0;
}

int ComponentSwipie::GetMaxPageIndex() const
{
    // Testing before decrementing lets the unsigned index reach 0 without wrapping, and an empty
    // list skips the loop.
    for (size_t i = m_pages.size(); i-- > 0;)
    {
        if (!m_pages[i]->IsSeparator() && !m_pages[i]->IsExcludedFromLayout())
            return static_cast<int>(i);
    }
    return 0;
}

// Climbs from the parent of c, so a page passed in is not its own answer. With a swipie given,
// pages of other swipies on the way up are passed over, which finds the outer page from inside a
// nested swipie. With null, the nearest page that has a swipie is returned.
ComponentSwipiePage* ComponentSwipie::GetParentSwipiePage(ComponentSwipie const* swipie, Component const* c)
{
    if (c == nullptr)
        return nullptr;
    for (Component const* ancestor = c->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        if (!ancestor->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic()))
            continue;
        ComponentSwipiePage* page = const_cast<ComponentSwipiePage*>(static_cast<ComponentSwipiePage const*>(ancestor));
        if (swipie == nullptr ? page->GetParentSwipie() != nullptr : page->GetParentSwipie() == swipie)
            return page;
    }
    return nullptr;
}

void ComponentSwipie::GetContentTemplateNames(std::vector<AsciiString>& names) const
{
    // Emptied before the first test, so the caller gets no old names when there are no templates.
    names.clear();
    if (!m_multiTemplate.second.GetCachedValue() || m_contentTemplates == nullptr)
        return;
    for (Component* child = m_contentTemplates->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
            names.push_back(child->GetId());
    }
}

// Outside exclusive mode several pages may stay expanded at once, and nothing is done here.
void ComponentSwipie::OnPageExpanded(ComponentSwipiePage* page)
{
    if (m_pageExclusiveMode.second.GetCachedValue())
        ContractAllPagesExcept(page);
}

void ComponentSwipie::ContractAllPagesExcept(ComponentSwipiePage* page)
{
    // Also sets the state of the given page, which stays contracted if it cannot expand. Passing
    // null contracts every page.
    for (ComponentSwipiePage* other : m_pages)
        other->SetExpanded(other->CanExpand() && other == page);
}

void ComponentSwipie::OnPagePropertyChangedHandler(Component* sender, UIPropertyMapEntryGeneric* entry, bool& handled)
{
    // The changed entry is compared with the sender's own "width" and "height" entries, so other
    // property changes fall through.
    bool const isWidth = entry == SwipieProperty::Entry<float>(sender, "width");
    bool const isHeight = entry == SwipieProperty::Entry<float>(sender, "height");
    if (!isWidth && !isHeight)
        return;
    // A size along the scroll axis moves the pages that follow. A size across it matters only
    // while layout itself sets that size.
    bool const alongAxis = IsVertical() ? isHeight : isWidth;
    if (!alongAxis && !m_pagesFillLaterally.second.GetCachedValue())
        return;
    InvalidateLayout();
    handled = true;
}

// ---------------------------------------------------------------------------------------------
// Layout and geometry.

float ComponentSwipie::GetViewLength() const
{
    return SwipieProperty::Get(this, IsVertical() ? "height" : "width", 0.0f);
}

void ComponentSwipie::PerformLayout()
{
    // Places the pages one after another along the scroll axis. Two pages of height 100 and 50
    // with scales 1 and 2 each take 100, so they start at 0 and 100 and the scrollable space
    // becomes 200 high.
    ComponentGenericPageArray::PerformLayout();
    InitChildPointers();
    float const width = SwipieProperty::Get(this, "width", 0.0f);
    float const height = SwipieProperty::Get(this, "height", 0.0f);
    bool const fill = m_pagesFillLaterally.second.GetCachedValue();
    bool const vertical = IsVertical();
    float offset = 0.0f;
    // Starts from the view's own size, so the scrollable space is at least as wide as the view
    // across the axis.
    float lateral = vertical ? width : height;
    for (ComponentSwipiePage* page : m_pages)
    {
        // Comes before the exclusion test, so excluded pages are fitted to the view as well.
        if (page->GetSizeToPane())
        {
            SwipieProperty::Set(page, "width", width);
            SwipieProperty::Set(page, "height", height);
        }
        // Takes up no room and keeps its old position.
        if (page->IsExcludedFromLayout())
            continue;
        // Has to run before the size is read, so that any size change it makes enters this layout.
        page->UpdateContent();
        _Vector3<float> const scale = SwipieProperty::Get(page, "scale", _Vector3<float>(1.0f, 1.0f, 1.0f));
        float const stride = vertical ? SwipieProperty::Get(page, "height", 0.0f) * scale.y
                                      : SwipieProperty::Get(page, "width", 0.0f) * scale.x;
        float size = 0.0f;
        if (fill)
        {
            float const lateralScale = vertical ? scale.x : scale.y;
            // Divides by the scale so that the scaled page fills the view: a view of 300 and a
            // scale of 1.5 give 200. A zero scale gives 0 instead of a division by zero.
            SwipieProperty::Set(page, vertical ? "width" : "height", lateralScale != 0.0f ? (vertical ? width : height) / lateralScale : 0.0f);
            size = vertical ? width : height;
        }
        else
            size = vertical ? SwipieProperty::Get(page, "width", 0.0f) * scale.x : SwipieProperty::Get(page, "height", 0.0f) * scale.y;
        _Vector3<float> const origin = page->GetOriginFromPosition();
        // The offset is where the page's edge belongs; adding the origin turns it into a position.
        // GetContentPageDetails subtracts it again.
        _Vector3<float> const position = vertical ? _Vector3<float>(origin.x, offset + origin.y, origin.z)
                                                  : _Vector3<float>(offset + origin.x, origin.y, origin.z);
        SwipieProperty::Set(page, "position", position);
        offset += stride;
        lateral = std::max(lateral, size);
    }
    if (ComponentVisual* space = GetScrollableSpace())
    {
        SwipieProperty::Set(space, vertical ? "height" : "width", offset);
        SwipieProperty::Set(space, vertical ? "width" : "height", lateral);
    }
    CenterPageTemplate();
    // Applies the position again now that the space has its new size. SetCurrentScrollPos blocks
    // InvalidateLayout meanwhile, so this does not request another layout.
    SetCurrentScrollPos(GetCurrentScrollPos());
}

void ComponentSwipie::CenterPageTemplate()
{
    if (m_pageTemplate == nullptr)
        return;
    float const width = SwipieProperty::Get(this, "width", 0.0f);
    float const height = SwipieProperty::Get(this, "height", 0.0f);
    _Vector3<float> const position = SwipieProperty::Get(m_pageTemplate, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
    _Vector3<float> const templateOrigin = m_pageTemplate->GetOriginFromPosition();
    _Vector3<float> const ownOrigin = GetOriginFromPosition();
    float const templateWidth = SwipieProperty::Get(m_pageTemplate, "width", 0.0f);
    float const templateHeight = SwipieProperty::Get(m_pageTemplate, "height", 0.0f);
    // Puts the middle of the template on the middle of the view and keeps its depth. With both
    // origins 0, a view of 400 and a template of 100 give 150.
    SwipieProperty::Set(m_pageTemplate, "position",
                        _Vector3<float>(width * 0.5f - templateWidth * 0.5f + templateOrigin.x - ownOrigin.x,
                                        height * 0.5f - templateHeight * 0.5f + templateOrigin.y - ownOrigin.y, position.z));
    if (m_pageTemplate->GetSizeToPane())
    {
        SwipieProperty::Set(m_pageTemplate, "width", width);
        SwipieProperty::Set(m_pageTemplate, "height", height);
    }
    else if (m_pagesFillLaterally.second.GetCachedValue())
        SwipieProperty::Set(m_pageTemplate, IsVertical() ? "width" : "height", IsVertical() ? width : height);
}

void ComponentSwipie::GetContentPageDetails(ComponentSwipiePage const* page, float& start, float& end, float& notch) const
{
    bool const vertical = IsVertical();
    _Vector3<float> const position = SwipieProperty::Get(page, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
    _Vector3<float> const origin = page->GetOriginFromPosition();
    _Vector3<float> const scale = SwipieProperty::Get(page, "scale", _Vector3<float>(1.0f, 1.0f, 1.0f));
    float const length = vertical ? SwipieProperty::Get(page, "height", 0.0f) * scale.y
                                  : SwipieProperty::Get(page, "width", 0.0f) * scale.x;
    start = vertical ? position.y - origin.y : position.x - origin.x;
    end = start + length;
    notch = start + length * m_detentNotchContent.second.GetCachedValue();
}

// The point in the view that a resting page's own notch is lined up with: 200 for a view of 400
// and a parent notch of 0.5.
float ComponentSwipie::GetDetentNotchPosition() const
{
    return GetViewLength() * m_detentNotchParent.second.GetCachedValue();
}

// The scroll position that brings the two notches together. With pages and view 400 long and both
// notches at 0.5, page 1 has its notch at 600 and gets 200 - 600 = -400, so later pages have lower
// positions.
float ComponentSwipie::GetPageScrollPosition(unsigned int index) const
{
    if (m_pages.empty())
        return 0.0f;
    // An index beyond the end means the last page; an empty list has already returned 0.
    size_t const page = std::min(static_cast<size_t>(index), m_pages.size() - 1);
    float start = 0.0f;
    float end = 0.0f;
    float notch = 0.0f;
    GetContentPageDetails(m_pages[page], start, end, notch);
    return GetDetentNotchPosition() - notch;
}

float ComponentSwipie::GetScrollableSpaceLength() const
{
    ComponentVisual* space = GetScrollableSpace();
    float const length = space != nullptr ? SwipieProperty::Get(space, IsVertical() ? "height" : "width", 0.0f) : 0.0f;
    return length + static_cast<float>(m_scrollableSpaceMarginsBottom.second.GetCachedValue());
}

// The upper limit belongs to the start of the content, as scroll positions fall towards the end.
// When snapping without clamping it is the resting position of the first active page, otherwise
// just the top margin.
float ComponentSwipie::GetMaxScrollPos() const
{
    float const margin = static_cast<float>(m_scrollableSpaceMarginsTop.second.GetCachedValue());
    if (m_clampAllRowsVisible.second.GetCachedValue() || !m_snapToPages.second.GetCachedValue())
        return margin;
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        if (m_pages[i]->IsPageActive())
            return GetPageScrollPosition(static_cast<unsigned int>(i)) + margin;
    }
    return margin;
}

float ComponentSwipie::GetMinScrollPos() const
{
    float const margin = static_cast<float>(m_scrollableSpaceMarginsBottom.second.GetCachedValue());
    // Never above 0, so content shorter than the view cannot be scrolled. Without margins, a view
    // of 400 and a space of 1000 give -600.
    float const freeLength = std::min(GetViewLength() - GetScrollableSpaceLength(), 0.0f);
    if (m_clampAllRowsVisible.second.GetCachedValue() || !m_snapToPages.second.GetCachedValue())
        return freeLength - margin;
    // Searched from the back, because the last active page has the lowest resting position.
    for (size_t i = m_pages.size(); i-- > 0;)
    {
        if (m_pages[i]->IsPageActive())
            return GetPageScrollPosition(static_cast<unsigned int>(i)) - margin;
    }
    return freeLength - margin;
}

// With resting positions 0, -400 and -800, a position of -250 gives page 1 and scroll -400.
// Returns false, with index kNoPage and scroll 0, when there are only separators and excluded
// pages or none at all.
bool ComponentSwipie::GetClosestPageAtPosition(float position, float& scroll, int& index) const
{
    index = kNoPage;
    scroll = 0.0f;
    float best = 0.0f;
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        ComponentSwipiePage const* page = m_pages[i];
        if (page->IsSeparator() || page->IsExcludedFromLayout())
            continue;
        float const candidate = GetPageScrollPosition(static_cast<unsigned int>(i));
        float const distance = std::fabs(candidate - position);
        // Strictly nearer only, so that a tie keeps the earlier page.
        if (index == kNoPage || distance < best)
        {
            best = distance;
            index = static_cast<int>(i);
            scroll = candidate;
        }
    }
    return index != kNoPage;
}

float ComponentSwipie::GetCurrentScrollPos() const
{
    _Vector2<float> const position = GetScrollPosition();
    return IsVertical() ? position.y : position.x;
}

// Sets the position across the axis to 0 as well, so content cannot drift sideways.
void ComponentSwipie::SetCurrentScrollPos(float position)
{
    // While this is set InvalidateLayout does nothing: scrolling shifts the content as a whole,
    // and a new layout would not change it.
    m_movingContent = true;
    SetScrollPosition(IsVertical() ? _Vector2<float>(0.0f, position) : _Vector2<float>(position, 0.0f));
    m_movingContent = false;
}

void ComponentSwipie::InvalidateLayout()
{
    if (!m_movingContent)
        ComponentGenericPageArray::InvalidateLayout();
}

float ComponentSwipie::GetVelocity() const
{
    return IsVertical() ? m_velocity.y : m_velocity.x;
}

// Runs from 0 at the start to 1 at the end: limits of 0 and -600 and a position of -150 give 0.25.
// It is not clamped, so content pulled past a limit gives values outside that range.
float ComponentSwipie::GetScrolledPercentage() const
{
    float const lowest = GetMinScrollPos();
    float const highest = GetMaxScrollPos();
    // With no room to scroll the division below would be by zero; the middle is returned instead.
    if (lowest == highest)
        return 0.5f;
    return (GetCurrentScrollPos() - highest) / (lowest - highest);
}

// A view of 400 over a space of 1000 gives 0.4. The bottom margin is left out here, unlike in
// GetScrollableSpaceLength, and the result exceeds 1 when the space is shorter than the view.
float ComponentSwipie::GetVisibleScrollPercentage() const
{
    ComponentVisual* space = GetScrollableSpace();
    float const length = space != nullptr ? SwipieProperty::Get(space, IsVertical() ? "height" : "width", 0.0f) : 0.0f;
    return GetViewLength() / length;
}

// ---------------------------------------------------------------------------------------------
// Draw order and saving.

void ComponentSwipie::SortPages()
{
    int const current = m_currentPage.second.GetCachedValue();
    int const count = GetNumPages();
    // The loops below index m_pages up to the page count, so they need a complete list and a
    // current page within it.
    if (current < 0 || current >= count || m_pagesRoot == nullptr || static_cast<size_t>(count) != m_pages.size())
        return;
    SmartPtr<QuoinUI::Internal::ComponentModifyTicket> ticket = RequestModifyDescendantTree();
    // Makes OnWalkedChildMoved ignore the moves below; RecordDrawOrder takes stock once at the end
    // instead.
    m_reorderingPages = true;
    // Later children draw over earlier ones: nearer pages over further ones, the current on top.
    u32 slot = 0;
    // With five pages and page 2 current, the children end up in the order 0, 1, 4, 3, 2.
    for (int i = 0; i < current; ++i)
        m_pagesRoot->MoveChildTo(m_pages[static_cast<size_t>(i)], slot++);
    for (int i = count - 1; i > current; --i)
        m_pagesRoot->MoveChildTo(m_pages[static_cast<size_t>(i)], slot++);
    m_pagesRoot->MoveChildTo(m_pages[static_cast<size_t>(current)], slot);
    m_reorderingPages = false;
    RecordDrawOrder();
}

// Gives each page a key that grows with its place among the children, so the order 0, 1, 4, 3, 2
// gives page 2 the key 4. The order counts as known only if the children are exactly the pages of
// the list.
void ComponentSwipie::RecordDrawOrder()
{
    // Cleared even if the checks below fail, so PostUpdate does not repeat a hopeless attempt
    // every frame; the next change under the root marks it stale again.
    m_drawOrderStale = false;
    m_drawOrderKnown = false;
    if (m_pagesRoot == nullptr || m_pagesRoot->GetChildCount() != m_pages.size())
        return;
    m_drawKeys.assign(m_pages.size(), 0);
    i64 key = 0;
    for (Component* child = m_pagesRoot->GetFirstChild(); child != nullptr; child = child->GetNextSibling(), ++key)
    {
        if (!child->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic()))
            return;
        int const index = static_cast<ComponentSwipiePage*>(child)->GetPageIndex();
        // Also guards the lookups in ListWalkedChildrenOf, which use the page index to reach
        // m_drawKeys.
        if (index < 0 || static_cast<size_t>(index) >= m_pages.size() || m_pages[static_cast<size_t>(index)] != child)
            return;
        m_drawKeys[static_cast<size_t>(index)] = key;
    }
    m_firstDrawKey = 0;
    m_lastDrawKey = key - 1;
    m_drawOrderKnown = true;
}

// Updates one key where it can, instead of numbering all children again. With keys 0 to 4, a page
// moved to the front gets 5 and one moved to the back gets -1; gaps do no harm, as only the order
// of the keys counts.
void ComponentSwipie::OnWalkedChildMoved(Component const* parent, Component* child, u32 index)
{
    ComponentGenericPageArray::OnWalkedChildMoved(parent, child, index);
    // Moves made by SortPages and PrepareToSave are skipped, and an unknown or stale order has no
    // keys worth updating.
    if (parent != m_pagesRoot || m_pagesRoot == nullptr || m_reorderingPages || !m_drawOrderKnown || m_drawOrderStale)
        return;
    int const page = child->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic())
                         ? static_cast<ComponentSwipiePage*>(child)->GetPageIndex()
                         : -1;
    bool const isPage = page >= 0 && static_cast<size_t>(page) < m_pages.size() &&
                        m_pages[static_cast<size_t>(page)] == child && m_drawKeys.size() == m_pages.size();
    // A page brought to the front (drawn last) or sent to the back keeps every other page's place.
    if (isPage && index == Component::kNoIndex)
        m_drawKeys[static_cast<size_t>(page)] = ++m_lastDrawKey;
    else if (isPage && index == 0)
        m_drawKeys[static_cast<size_t>(page)] = --m_firstDrawKey;
    else
        m_drawOrderStale = true;
}

// Offers just the unculled pages as the children to walk. It returns false and leaves the output
// untouched unless culling works through SetEnabled, the draw order is current and the range lies
// within a complete list. The output must come in empty, because the sort covers all of it and
// treats each entry as a page.
bool ComponentSwipie::ListWalkedChildrenOf(Component const* parent, std::vector<Component*>& out) const
{
    int const count = static_cast<int>(m_pages.size());
    if (parent != m_pagesRoot || m_pagesRoot == nullptr || !IsAutoCullingEnabled() ||
        m_cullingMode != ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_SETENABLED || !m_drawOrderKnown ||
        m_drawOrderStale || m_drawKeys.size() != m_pages.size() || count != GetNumPages() ||
        m_unculledLow > m_unculledHigh || m_unculledLow < 0 || m_unculledHigh >= count ||
        m_pagesRoot->GetChildCount() != static_cast<u32>(count))
        return false;
    // The range is inclusive at both ends. For the child order 0, 1, 4, 3, 2 and a range of 1 to
    // 3, the result after sorting is 1, 3, 2.
    for (int i = m_unculledLow; i <= m_unculledHigh; ++i)
        out.push_back(m_pages[static_cast<size_t>(i)]);
    // In the order they stand among the children, which is the order they draw in.
    std::sort(out.begin(), out.end(), [this](Component const* a, Component const* b) {
        return m_drawKeys[static_cast<size_t>(static_cast<ComponentSwipiePage const*>(a)->GetPageIndex())] <
               m_drawKeys[static_cast<size_t>(static_cast<ComponentSwipiePage const*>(b)->GetPageIndex())];
    });
    return true;
}

void ComponentSwipie::PrepareToSave()
{
    ComponentGenericPageArray::PrepareToSave();
    if (m_pages.empty() || m_pagesRoot == nullptr)
        return;
    // The children are put into index order for saving; the draw order comes back in the next
    // PostUpdate through m_sortPending.
    m_reorderingPages = true;
    u32 slot = 0;
    for (ComponentSwipiePage* page : m_pages)
        m_pagesRoot->MoveChildTo(page, slot++);
    m_reorderingPages = false;
    RecordDrawOrder();
    m_sortPending = true;
}

void ComponentSwipie::PostUpdate()
{
    if (m_sortPending)
    {
        // Runs before the stale test because SortPages may record the order itself and so spare a
        // second pass.
        SortPages();
        m_sortPending = false;
    }
    if (m_drawOrderStale)
        RecordDrawOrder();
    // Pages outside the unculled range are culled, so only the range needs looking at.
    bool const rangeKnown = m_unculledLow <= m_unculledHigh;
    size_t const first = rangeKnown ? static_cast<size_t>(m_unculledLow) : 0;
    // The inclusive high end becomes an exclusive one, so 2 to 4 visits pages 2, 3 and 4. The
    // minimum keeps the loop within the list.
    size_t const end = rangeKnown ? std::min(static_cast<size_t>(m_unculledHigh) + 1, m_pages.size()) : m_pages.size();
    for (size_t i = first; i < end; ++i)
    {
        if (!m_pages[i]->IsAutoCulled())
            m_pages[i]->UpdateContent();
    }
    ComponentGenericPageArray::PostUpdate();
}

} // namespace Vantle
