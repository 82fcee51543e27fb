/*
 * Runs an item that opens and closes by animating its height between two values, with a header
 * that stays shown and a content child shown only while the item is not fully closed.
 * SetDesiredState takes a wish and picks the motion or end state that leads to it; SetCurrentState
 * enters a state, sets the starting height and timing, and fires the events; Update advances the
 * motion and enters the end state when time is up. Two properties drive it from outside: one jumps
 * to an end state, the other animates. Both are also written back by SetCurrentState, so the order
 * of its steps guards against feedback.
 */
#include "ui/widgets/window/ComponentExpandingItem.h"

#include "gamecore/EntityRegistry.h"
#include "ui/animation/UIAnimationLerp.h"
#include "ui/components/NamedProperty.h"
#include "ui/visual/ComponentVisual.h"

#include <algorithm>

namespace Vantle
{

char const* const ContractedHeight_Property = "contractedHeight";
char const* const ExpandedHeight_Property = "expandedHeight";
char const* const ExpandTime_Property = "expandTime";
char const* const IsExpanded_Property = "isExpanded";
char const* const IsExpandedDesired_Property = "isExpandedDesired";

static const u32 kExpandingItemCategoryBits = 1;
static const float kDefaultContractedHeight = 100.0f;
static const float kDefaultExpandedHeight = 200.0f;
// Times are written in milliseconds and converted when a motion starts, since Update counts
// seconds: 300 becomes 0.3.
static const float kDefaultExpandTime = 300.0f;
// A negative closing time means the opening time applies.
static const float kDefaultContractTime = -1.0f;
static const float kItemSecondsPerMillisecond = 0.001f;
static char const* const kItemHeaderId = "Header";
static char const* const kItemContentId = "Content";

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentExpandingItem::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentExpandingItem"), QuoinUI::GenerateCustomTypeId(),
                                          kExpandingItemCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentWindow::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentExpandingItemTypeRegistration = ComponentExpandingItem::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentExpandingItem::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentExpandingItem>(ComponentExpandingItem::GetTypeInfoStatic());
}

ComponentExpandingItem::ComponentExpandingItem()
    : m_onExpanded(this, AsciiString("OnExpanded")), m_onContracted(this, AsciiString("OnContracted")),
      m_onExpandingStarted(this, AsciiString("OnExpandingStarted")),
      m_onContractingStarted(this, AsciiString("OnContractingStarted")), m_onClicked(this, AsciiString("OnClicked")),
      m_onClickedExpand(this, AsciiString("OnClickedExpand")), m_onClickedContract(this, AsciiString("OnClickedContract")),
      m_state(ComponentExpandingItemState::Contracted), m_elapsed(0.0f), m_delay(0.0f), m_duration(0.0f),
      m_writingIsExpanded(false)
{
    RegisterProperty(m_contractedHeight, ContractedHeight_Property, kDefaultContractedHeight);
    RegisterProperty(m_expandedHeight, ExpandedHeight_Property, kDefaultExpandedHeight);
    RegisterProperty(m_expandDelay, "expandDelay", 0.0f);
    RegisterProperty(m_expandTime, ExpandTime_Property, kDefaultExpandTime);
    RegisterProperty(m_contractTime, "contractTime", kDefaultContractTime);
    RegisterProperty(m_isExpanded, IsExpanded_Property, false);
    RegisterProperty(m_isExpandedDesired, IsExpandedDesired_Property, false);
    RegisterProperty(m_canExpand, "canExpand", true);
    RegisterProperty(m_touchTogglesExpand, "touchTogglesExpand", true);
    // The events have different types, so each pointer is cast to the common base to give the list
    // a single element type.
    for (UIEventBase* event : {static_cast<UIEventBase*>(&m_onExpanded), static_cast<UIEventBase*>(&m_onContracted),
                               static_cast<UIEventBase*>(&m_onExpandingStarted),
                               static_cast<UIEventBase*>(&m_onContractingStarted), static_cast<UIEventBase*>(&m_onClicked),
                               static_cast<UIEventBase*>(&m_onClickedExpand), static_cast<UIEventBase*>(&m_onClickedContract)})
        RegisterDerivedEvent(*event);
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentExpandingItem::~ComponentExpandingItem() = default;

// ---------------------------------------------------------------------------------------------
// Children.

Component* ComponentExpandingItem::FetchChild(char const* id)
{
    // Reuses a child that already has this id and creates a plain visual only if there is none. An
    // existing child may be of another kind, hence the type test before the cast.
    GameCore::GameCoreEntity* child =
        GetOrCreateChild(GameCore::GameCoreEntity::IDString(AsciiString(id)), ComponentVisual::GetTypeInfoStatic());
    if (child == nullptr || !child->IsInstanceOf(Component::GetTypeInfoStatic()))
        return nullptr;
    // The child is looked up by id, so renaming or deleting it would make the next fetch create a
    // second, empty one.
    child->SetCanRename(false);
    child->SetCanDelete(false);
    return static_cast<Component*>(child);
}

Component* ComponentExpandingItem::GetHeaderComponent()
{
    // Each call fetches again and refreshes the stored pointer. Update and SetContentVisible read
    // only the stored one, so they touch no child until OnFinishedLoading has fetched both.
    m_header = FetchChild(kItemHeaderId);
    return m_header.Get();
}

Component* ComponentExpandingItem::GetContentComponent()
{
    m_content = FetchChild(kItemContentId);
    return m_content.Get();
}

void ComponentExpandingItem::SetContentVisible(bool visible)
{
    Component* content = m_content.Get();
    if (content == nullptr)
        return;
    content->SetEnabled(visible);
    content->SetVisible(visible);
    content->SetUpdating(visible);
}

// ---------------------------------------------------------------------------------------------
// States.

bool ComponentExpandingItem::IsMoving() const
{
    return m_state == ComponentExpandingItemState::Contracting || m_state == ComponentExpandingItemState::Expanding;
}

float ComponentExpandingItem::GetHeight() const
{
    // The height belongs to a base class and is reached by name, with 0 as the fallback.
    return GetNamedProperty(this, "height", 0.0f);
}

void ComponentExpandingItem::SetHeight(float height)
{
    SetNamedProperty(this, "height", height);
}

void ComponentExpandingItem::WriteIsExpanded(bool expanded)
{
    // The flag tells OnPropertyChanged that this write is a report, not a command. Without it,
    // starting to close an open item would write false, be taken as an outside request and jump
    // straight to Contracted, skipping the motion.
    m_writingIsExpanded = true;
    m_isExpanded.first->SetValue(expanded);
    m_writingIsExpanded = false;
}

void ComponentExpandingItem::SetCurrentState(State state)
{
    using namespace ComponentExpandingItemState;
    // Entering the state already held does nothing: no height is written and no event fires.
    if (state > Expanding || state == m_state)
        return;
    // Timing starts from zero for every state, so nothing carries over from an interrupted motion.
    m_elapsed = 0.0f;
    m_delay = 0.0f;
    m_duration = 0.0f;
    // A motion towards the end state the item is already in is that end state.
    if (state == Contracting && m_state == Contracted)
        state = Contracted;
    if (state == Expanding && m_state == Expanded)
        state = Expanded;
    float const contractTime = m_contractTime.first->GetCachedValue();
    switch (state)
    {
    case Contracted:
        SetHeight(m_contractedHeight.first->GetCachedValue());
        break;
    case Expanded:
        SetHeight(m_expandedHeight.first->GetCachedValue());
        break;
    case Contracting:
        SetHeight(m_expandedHeight.first->GetCachedValue());
        // A contract time of -1 borrows the expand time, so the defaults close in 0.3 seconds. A
        // contract time of 0 is not negative and is kept, which makes the next Update finish the
        // closing.
        m_duration = (contractTime < 0.0f ? m_expandTime.first->GetCachedValue() : contractTime) * kItemSecondsPerMillisecond;
        // The started events run while m_state still holds the old state, so a listener that asks
        // IsMoving gets the answer from before the change.
        m_onContractingStarted.Invoke();
        break;
    case Expanding:
        // Opening starts from the contracted height even if a closing motion was interrupted at
        // some other height.
        SetHeight(m_contractedHeight.first->GetCachedValue());
        m_delay = m_expandDelay.first->GetCachedValue() * kItemSecondsPerMillisecond;
        m_duration = m_expandTime.first->GetCachedValue() * kItemSecondsPerMillisecond;
        // The content is switched on before the callback and the event, so both can work with it
        // while it is active.
        SetContentVisible(true);
        if (m_openingCallback)
            m_openingCallback(this);
        m_onExpandingStarted.Invoke();
        break;
    }
    State const previous = m_state;
    // The state must be stored before the property writes below. A change of the desired property
    // comes back through SetDesiredState, which stops only because the request already equals
    // m_state; with the old state still there, a jump from Contracted to Expanded would turn into
    // an Expanding motion.
    m_state = state;
    // Both motions count as not expanded, so this property is true only once the item is fully
    // open.
    WriteIsExpanded(state == Expanded);
    // Only end states settle the desired property; during a motion it keeps the value that asked
    // for it.
    if (state == Contracted)
        m_isExpandedDesired.first->SetValue(false);
    else if (state == Expanded)
        m_isExpandedDesired.first->SetValue(true);
    // Reached when a motion was replaced by the end state already held: the height and properties
    // are refreshed, but no event is repeated.
    if (state == previous)
        return;
    if (state == Contracted)
        m_onContracted.Invoke();
    else if (state == Expanded)
        m_onExpanded.Invoke();
}

void ComponentExpandingItem::SetDesiredState(State state)
{
    using namespace ComponentExpandingItemState;
    if (state > Expanding || state == m_state)
        return;
    // A stored state outside the table is reset instead of being used as an index.
    if (m_state > Expanding)
    {
        SetCurrentState(Contracted);
        return;
    }
    // Rows: the current state; columns: the state asked for.
    static const State s_next[4][4] = {
        {Contracted, Expanding, Contracted, Expanding},
        {Contracting, Expanded, Contracting, Expanded},
        {Contracting, Expanding, Contracting, Expanding},
        {Contracting, Expanding, Contracting, Expanding},
    };
    // State values index the table directly, so Expanding must stay the last of the four. For
    // example, asking a Contracted item for Expanded yields Expanding, and asking an Expanding
    // item for Contracted yields Contracting.
    SetCurrentState(s_next[m_state][state]);
}

// ---------------------------------------------------------------------------------------------
// Frames.

void ComponentExpandingItem::Update(float seconds)
{
    using namespace ComponentExpandingItemState;
    // Content is taller than the item while it is partly open, so clipping is reasserted each
    // frame to keep it inside the moving edge.
    SetNamedProperty(this, "clipsChildren", true);
    float const contracted = m_contractedHeight.first->GetCachedValue();
    float const expanded = m_expandedHeight.first->GetCachedValue();
    if (m_state == Contracted)
        SetHeight(contracted);
    else if (m_state == Expanded)
        SetHeight(expanded);
    else if (IsMoving())
    {
        m_elapsed += seconds;
        // Negative during the opening delay; the clamp below then holds the height at its start.
        // With a delay of 0.1 s and a duration of 0.3 s, 0.25 s elapsed gives a progress of 0.15
        // and t = 0.5 before easing.
        float const progress = m_elapsed - m_delay;
        bool const opening = m_state == Expanding;
        // The second test catches zero and negative durations, so the division below never sees
        // them.
        if (progress >= m_duration || !(m_duration > 0.0f))
            SetCurrentState(opening ? Expanded : Contracted);
        else
        {
            float const t = std::min(std::max(progress / m_duration, 0.0f), 1.0f);
            float const from = opening ? contracted : expanded;
            float const to = opening ? expanded : contracted;
            SetHeight(from + (to - from) * UIAnimationLerp::LerpFunctionEaseOutQuint(t));
        }
    }
    else
        SetCurrentState(Contracted);
    if (Component* header = m_header.Get())
    {
        header->SetEnabled(true);
        header->SetVisible(true);
        header->SetUpdating(true);
    }
    // Read after the motion step, so an item that finished closing in this frame hides its content
    // in the same frame.
    SetContentVisible(m_state != Contracted);
    // The window updates last and therefore works with this frame's height.
    ComponentWindow::Update(seconds);
}

// ---------------------------------------------------------------------------------------------
// Loading and properties.

void ComponentExpandingItem::OnFinishedLoading()
{
    using namespace ComponentExpandingItemState;
    ComponentWindow::OnFinishedLoading();
    GetHeaderComponent();
    GetContentComponent();
    // The item starts out Contracted, so a false value changes nothing here. A true value opens it
    // without motion and also sets the desired property to true, so the next line has nothing to
    // do. If only the desired property is true, the next line starts the opening animation.
    SetCurrentState(m_isExpanded.first->GetCachedValue() ? Expanded : Contracted);
    SetDesiredState(m_isExpandedDesired.first->GetCachedValue() ? Expanded : Contracted);
}

void ComponentExpandingItem::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    using namespace ComponentExpandingItemState;
    ComponentWindow::OnPropertyChanged(entry);
    // Values that arrive during loading are left alone; OnFinishedLoading applies them together
    // once the children exist.
    if (entry == nullptr || !GetFinishedLoading())
        return;
    bool const fromOutside = entry == m_isExpanded.first && !m_writingIsExpanded;
    if (fromOutside)
        SetCurrentState(m_isExpanded.first->GetCachedValue() ? Expanded : Contracted);
    // Unlike the property above, this one moves the item through an animation.
    if (entry == m_isExpandedDesired.first)
        SetDesiredState(m_isExpandedDesired.first->GetCachedValue() ? Expanded : Contracted);
    if (entry == m_isExpanded.first)
    {
        SetContentVisible(m_isExpanded.first->GetCachedValue());
        if (fromOutside)
            SetCurrentState(m_isExpanded.first->GetCachedValue() ? Expanded : Contracted);
    }
    // Any change of this property, to true as well as to false, asks the item to close.
    if (entry == m_canExpand.first)
        SetDesiredState(Contracted);
}

// ---------------------------------------------------------------------------------------------
// Touches.

void ComponentExpandingItem::OnTouchDown(_Vector2<float> const& point, bool& handled)
{
    // A refused touch takes no focus and leaves handled untouched, so it can go to something else.
    if (IsMoving() || !m_canExpand.first->GetCachedValue())
        return;
    RequestFocus();
    handled = true;
    Component::OnTouchDown(point, handled);
}

void ComponentExpandingItem::OnTouchUp(_Vector2<float> const& point, bool& handled)
{
    using namespace ComponentExpandingItemState;
    // Focus is released and the touch claimed even during a motion; only the click is withheld
    // then.
    DropFocus();
    handled = true;
    if (IsMoving())
        return;
    m_onClicked.Invoke();
    if (m_touchTogglesExpand.first->GetCachedValue())
    {
        // Read once, after OnClicked and before the specific event, so that the event fired and
        // the state asked for agree even if a listener changes the property.
        bool const expanded = m_isExpanded.first->GetCachedValue();
        if (expanded)
            m_onClickedContract.Invoke();
        else
            m_onClickedExpand.Invoke();
        SetDesiredState(expanded ? Contracted : Expanded);
    }
    Component::OnTouchUp(point, handled);
}

void ComponentExpandingItem::OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled)
{
    // Lifting outside ends the touch without a click or a toggle.
    DropFocus();
    Component::OnTouchUpHeldOutside(point, handled);
}

void ComponentExpandingItem::OnTouchMovedOutside(_Vector2<float> const& point, bool& handled)
{
    Component::OnTouchMovedOutside(point, handled);
}

} // namespace Vantle
