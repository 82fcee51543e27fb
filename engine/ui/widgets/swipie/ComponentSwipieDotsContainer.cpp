/*
 * Shows one dot per page of the parent swipe view, highlights the dot of the current or focused
 * page, and turns a touch beside the current dot into a step to the neighbouring page. Update
 * drives it: it rebuilds the dots when the page count changes or a dot was removed, otherwise it
 * matches their enabled state to the pages, and then animates or tints them. Dots are children
 * made from a disabled template and cached in m_dots, whose index is used as the page index.
 * Layout centres the active ones. Without a swipe view as direct parent, no dots are built and
 * touches get only the base handling.
 */
#include "ui/widgets/swipie/ComponentSwipieDotsContainer.h"

#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/focus/DpadFocusManager.h"
#include "ui/visual/UIDock.h"
#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"
#include "ui/widgets/swipie/SwipieProperty.h"
#include "uimath/QuoinUIUtil.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vantle
{

static const u32 kDotsCategoryBits = 1;
static char const* const kDotTemplateId = "dotTemplate";
static char const* const kDotIconId = "dotIconQuad";
static char const* const kDotIdPrefix = "dot_";
/// A made template is as high as the client area but at least this.
static const float kMinDotSize = 15.0f;
/// The icon quad fills the made template inside a border of this width.
static const float kDotMargin = 5.0f;
static const float kDotIconSize = 5.0f;
// Configured tween rates are clamped between this and the maximum below before use, so zero or
// negative settings still move the colour.
static const float kMinTweenRate = 0.0001f;
static const float kMaxTweenRate = 1.0f;
static const float kHighlightingRate = 0.45f;
static const float kDimmingRate = 0.35f;

UIComponentTypeInfo& ComponentSwipieDotsContainer::GetTypeInfoStatic()
{
    // Being local to the function, the object is built on the first call, so other static
    // initialisers can ask for it in whatever order they run. The base type's info is fetched as
    // an argument and therefore exists first.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentSwipieDotsContainer"), QuoinUI::GenerateCustomTypeId(),
                                          kDotsCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_dotsContainerTypeRegistration = ComponentSwipieDotsContainer::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentSwipieDotsContainer::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentSwipieDotsContainer>(ComponentSwipieDotsContainer::GetTypeInfoStatic());
}

ComponentSwipieDotsContainer::ComponentSwipieDotsContainer()
{
    SetTypeInfo(&GetTypeInfoStatic());
    // White darkened twice.
    RegisterProperty(m_dimmedColour, "dimmedColour", Colour::White.GetDarker().GetDarker());
    RegisterProperty(m_highlightedColour, "highlightedColour", Colour::White);
    RegisterProperty(m_dimmingRate, "dimmingRate", kDimmingRate);
    RegisterProperty(m_highlightingRate, "highlightingRate", kHighlightingRate);
    RegisterProperty(m_dotAnimationHighlighted, "dotAnimationHighlighted", AsciiString());
    RegisterProperty(m_dotAnimationNotHighlighted, "dotAnimationNotHighlighted", AsciiString());
}

ComponentSwipieDotsContainer::~ComponentSwipieDotsContainer() = default;

// Only the direct parent counts, and the result is null for a parent of another type. Callers must
// check it.
ComponentSwipie* ComponentSwipieDotsContainer::GetSwipie() const
{
    Component const* parent = GetParent();
    if (parent == nullptr || !parent->IsInstanceOf(ComponentSwipie::GetTypeInfoStatic()))
        return nullptr;
    return const_cast<ComponentSwipie*>(static_cast<ComponentSwipie const*>(parent));
}

// Prefers a child already present under the template id and builds a plain one otherwise. A child
// with that id but of a non-visual type blocks the making of a default, and m_dotTemplate stays
// null.
void ComponentSwipieDotsContainer::FindOrMakeTemplate()
{
    if (m_dotTemplate != nullptr)
        return;
    Component* existing = FindChildComponent(AsciiString(kDotTemplateId));
    if (existing != nullptr)
    {
        if (existing->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
        {
            m_dotTemplate = static_cast<ComponentVisual*>(existing);
            // The template is the pattern of the dots, not one of them: it would show as a
            // stray dot in the container's corner. Each clone is enabled by its page.
            m_dotTemplate->SetEnabled(false);
        }
        return;
    }
    GameCoreEntity* made = GetOrCreateChild(IDString(kDotTemplateId), ComponentVisual::GetTypeInfoStatic());
    if (made == nullptr)
        return;
    m_dotTemplate = static_cast<ComponentVisual*>(made);
    m_dotTemplate->SetEnabled(false);
    // The made template is square. A client height of 40 gives 40 by 40 with 30 left inside the
    // margins; a height of 8 is raised to 15, which leaves 5.
    float const size = std::max(GetClientBounds().Height(), kMinDotSize);
    SwipieProperty::Set(m_dotTemplate, "width", size);
    SwipieProperty::Set(m_dotTemplate, "height", size);
    for (char const* margin : {"layoutMarginsTop", "layoutMarginsLeft", "layoutMarginsRight", "layoutMarginsBottom"})
        SwipieProperty::Set(m_dotTemplate, margin, kDotMargin);
    GameCoreEntity* icon = m_dotTemplate->GetOrCreateChild(IDString(kDotIconId), ComponentQuad::GetTypeInfoStatic());
    // The template is already stored at this point, so a failure here leaves it in use without an
    // icon.
    if (icon == nullptr)
        return;
    ComponentVisual* quad = static_cast<ComponentVisual*>(icon);
    SwipieProperty::Set(quad, "width", kDotIconSize);
    SwipieProperty::Set(quad, "height", kDotIconSize);
    quad->SetDock(QuoinUI::UIDock::Fill);
}

// Brings the dot children in line with the page count. Going from 5 pages to 3 deletes dot_4 and
// dot_3, then finds dot_0 to dot_2 again by id and refreshes them instead of making new ones.
void ComponentSwipieDotsContainer::RebuildCachedDotsArray()
{
    ComponentSwipie* swipie = GetSwipie();
    if (swipie == nullptr)
        return;
    // Held until the method returns, so the ticket spans the deletions and creations below.
    SmartPtr<QuoinUI::Internal::ComponentModifyTicket> ticket = RequestModifyDescendantTree();
    FindOrMakeTemplate();
    size_t const count = static_cast<size_t>(swipie->GetNumPages());
    while (m_dots.size() > count)
    {
        ComponentVisual* dot = m_dots.back().m_dot;
        // The entry leaves the list before its component is deleted, so OnChildRemoved finds no
        // match and asks for no further rebuild.
        m_dots.pop_back();
        // Dots are made with deletion forbidden, so the permission is given back before this one
        // is marked.
        dot->SetCanDelete(true);
        GameCore::Internal::MarkEntityForDelete(dot);
    }
    m_dots.clear();
    m_dots.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        AsciiString const id((std::string(kDotIdPrefix) + std::to_string(i)).c_str());
        // The template is passed as the pattern for a new child, which is why FindOrMakeTemplate
        // has to run before this loop.
        GameCoreEntity* made = GetOrCreateChild(IDString(id), ComponentVisual::GetTypeInfoStatic(), m_dotTemplate);
        if (made == nullptr)
            continue;
        ComponentVisual* dot = static_cast<ComponentVisual*>(made);
        dot->SetCanRename(false);
        dot->SetCanDelete(false);
        dot->SetIsIncludedInSave(false);
        dot->FinishLoading(true);
        ComponentSwipiePage const* page = swipie->GetPageAt(static_cast<unsigned int>(i));
        // A page that is missing or inactive still gets its dot, only disabled, so dot and page
        // indices stay aligned.
        bool const active = page != nullptr && page->IsPageActive();
        dot->SetEnabled(active);
        m_dots.push_back(DotEntry{dot, active ? 1u : 0u});
    }
    m_needsRebuild = false;
    InvalidateLayout();
}

// Update calls this for each dot on frames without a rebuild, so an unchanged state returns early
// and the layout is invalidated only on a real change. An index past the end is ignored.
void ComponentSwipieDotsContainer::SetDotActive(unsigned int index, bool active)
{
    if (index >= m_dots.size() || (m_dots[index].m_active != 0) == active)
        return;
    m_dots[index].m_active = active ? 1u : 0u;
    m_dots[index].m_dot->SetEnabled(active);
    InvalidateLayout();
}

// The cheap parent and type tests come first. The list search then tells dots from other visual
// children, such as the template.
bool ComponentSwipieDotsContainer::IsDotComponent(Component const* component) const
{
    if (component == nullptr || component->GetParent() != this ||
        !component->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
        return false;
    return std::any_of(m_dots.begin(), m_dots.end(), [component](DotEntry const& entry) { return entry.m_dot == component; });
}

void ComponentSwipieDotsContainer::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    ComponentSwipie* swipie = GetSwipie();
    if (swipie == nullptr)
        return;
    size_t const count = static_cast<size_t>(swipie->GetNumPages());
    // The size test catches added or removed pages, the flag a dot that was removed from outside.
    if (m_needsRebuild || m_dots.size() != count)
        RebuildCachedDotsArray();
    else
    {
        for (size_t i = 0; i < m_dots.size(); ++i)
        {
            ComponentSwipiePage const* page = swipie->GetPageAt(static_cast<unsigned int>(i));
            SetDotActive(static_cast<unsigned int>(i), page != nullptr && page->IsPageActive());
        }
        UpdateLayout();
    }
    int highlighted = swipie->GetCurrentPage();
    DpadFocusManager* focus = UserInterfaceManager::GetInstance()->GetDpadFocusManager();
    // While focus is inside the swipe view, the dot follows the focused page, which may differ
    // from the current one. The focused component is either a page itself or is traced to the page
    // that holds it.
    if (focus != nullptr && focus->IsChildFocused(swipie))
    {
        Component* focused = focus->GetFocusedComponent();
        ComponentSwipiePage const* page = focused != nullptr && focused->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic())
                                              ? static_cast<ComponentSwipiePage const*>(focused)
                                              : ComponentSwipie::GetParentSwipiePage(swipie, focused);
        if (page != nullptr)
            highlighted = page->GetPageIndex();
    }
    // The old index is kept in a local because the loop below needs it to tell whether the
    // highlight moved in this frame.
    int const previous = m_lastHighlighted;
    m_lastHighlighted = highlighted;
    AsciiString const highlightedAnimation = m_dotAnimationHighlighted.second.GetValue();
    AsciiString const otherAnimation = m_dotAnimationNotHighlighted.second.GetValue();
    float const highlightingRate = std::clamp(m_highlightingRate.second.GetCachedValue(), kMinTweenRate, kMaxTweenRate);
    float const dimmingRate = std::clamp(m_dimmingRate.second.GetCachedValue(), kMinTweenRate, kMaxTweenRate);
    for (size_t i = 0; i < m_dots.size() && i < count; ++i)
    {
        ComponentVisual* dot = m_dots[i].m_dot;
        bool const isHighlighted = static_cast<int>(i) == highlighted;
        AsciiString const& play = isHighlighted ? highlightedAnimation : otherAnimation;
        AsciiString const& stop = isHighlighted ? otherAnimation : highlightedAnimation;
        if (!play.IsEmpty())
        {
            // Animations are started only in a frame where the highlight moved; otherwise they
            // would be started again on each update.
            if (previous == highlighted)
                continue;
            if (!stop.IsEmpty())
                dot->StopAnimation(stop, true);
            dot->PlayAnimation(play, true);
            continue;
        }
        // Reached when no animation is named for this dot's state. The tween starts from the dot's
        // present colour, so its progress lives in the dot and a highlight that changes midway
        // carries on from there.
        Colour const target = isHighlighted ? m_highlightedColour.second.GetCachedValue() : m_dimmedColour.second.GetCachedValue();
        Colour const current = SwipieProperty::Get(dot, "colour", Colour::White);
        SwipieProperty::Set(dot, "colour",
                            QuoinUIUtil::TweenWithDT(current, target, isHighlighted ? highlightingRate : dimmingRate, seconds));
    }
}

// Lays the active dots side by side as one centred group; inactive ones take no space. In a client
// width of 100, three dots of 20 use 60, so they start at 20, 40 and 60 from the left edge.
void ComponentSwipieDotsContainer::PerformLayout()
{
    ComponentVisual::PerformLayout();
    if (m_dots.empty())
        return;
    VantleRectangleT<float> const client = GetClientBounds();
    float const available = std::max(client.Width(), 0.0f);
    float used = 0.0f;
    for (DotEntry const& entry : m_dots)
    {
        if (entry.m_active != 0)
            used += entry.m_dot->GetLocalBounds().Width();
    }
    // If the dots are wider than the client area the offset turns negative, and the row overhangs
    // equally on both sides.
    float x = client.left + (available - used) * 0.5f;
    for (DotEntry const& entry : m_dots)
    {
        if (entry.m_active == 0)
            continue;
        entry.m_dot->SetLocalTopLeft(_Vector3<float>(x, client.top, 0.0f));
        x += entry.m_dot->GetLocalBounds().Width();
    }
}

// Only sets the flag and leaves the rebuild to the next Update, so the tree is not changed again
// in the middle of a removal.
void ComponentSwipieDotsContainer::OnChildRemoved(Component* child)
{
    ComponentVisual::OnChildRemoved(child);
    // The child has left already, so it is matched against the list alone.
    if (std::any_of(m_dots.begin(), m_dots.end(), [child](DotEntry const& entry) { return entry.m_dot == child; }))
        m_needsRebuild = true;
    // Forgetting the pointer avoids a dangling template and lets the next rebuild look for one or
    // make it again.
    if (child == m_dotTemplate)
        m_dotTemplate = nullptr;
}

// The touch is claimed only when there are dots to act on; otherwise handled stays as the base
// class left it.
void ComponentSwipieDotsContainer::OnTouchDown(_Vector2<float> const& point, bool& handled)
{
    ComponentVisual::OnTouchDown(point, handled);
    if (GetSwipie() == nullptr || m_dots.empty())
        return;
    handled = true;
    RequestFocus();
}

// The touch is compared with the current page's dot alone, so it moves one page at a time however
// far away it lands. With that dot centred at 50 and 20 wide, 65 goes forward, 35 goes back, and
// 40 to 60 does nothing.
void ComponentSwipieDotsContainer::OnTouchUp(_Vector2<float> const& point, bool& handled)
{
    ComponentVisual::OnTouchUp(point, handled);
    ComponentSwipie* swipie = GetSwipie();
    if (swipie == nullptr || m_dots.empty())
        return;
    int const current = swipie->GetCurrentPage();
    if (current < 0 || current >= static_cast<int>(m_dots.size()))
        return;
    VantleRectangleT<float> const bounds = m_dots[static_cast<size_t>(current)].m_dot->GetScreenBounds();
    // The dot's bounds are in screen space, so its centre is brought into this component's client
    // space before the comparison with the touch point.
    _Vector3<float> const centre =
        ScreenToClient(_Vector3<float>((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f, 0.0f));
    float const tolerance = bounds.Width() * 0.5f;
    if (point.x > centre.x + tolerance)
    {
        // There is no wrap-around: at the first or last page the step is dropped, though the touch
        // still counts as handled.
        if (current + 1 < swipie->GetNumPages())
            swipie->SetTargetPage(current + 1);
    }
    else if (point.x < centre.x - tolerance)
    {
        if (current >= 1)
            swipie->SetTargetPage(current - 1);
    }
    handled = true;
}

} // namespace Vantle
