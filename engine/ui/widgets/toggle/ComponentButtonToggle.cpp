/*
 * Implements a two-state button: a press and release inside the widget flips the "checked"
 * property, which is then announced to listeners and shown through one of two child components.
 * The constructor registers the properties and connects the touch and focus events to the
 * handlers, which share m_pressed to know whether a press is in progress. OnPropertyChanged turns
 * a change of "checked" into events, while Update copies the value to the children. Loading first
 * finds the children, then reads an optional starting value, and only then fires the load event.
 */
#include "ui/widgets/toggle/ComponentButtonToggle.h"

#include "core/runtime/RegisteredVarReader.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "gamecore/EntityRegistry.h"

namespace Vantle
{

static const u32 kToggleCategoryBits = 1;
static char const* const kPressedAnimation = "ButtonPressed";
static char const* const kReleasedAnimation = "ButtonReleased";
static char const* const kEnabledChildPath = "enabledTexture";
static char const* const kDisabledChildPath = "disabledTexture";
// White with red, green and blue halved and truncated, alpha kept.
static const Colour kPressedDefault(0xFF7F7F7Fu);

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentButtonToggle::GetTypeInfoStatic()
{
    // Built on the first call, so registration works in whatever order the source files are
    // initialised: asking for the parent's record here constructs that one first.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentButtonToggle"), QuoinUI::GenerateCustomTypeId(),
                                          kToggleCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentButtonToggleTypeRegistration = ComponentButtonToggle::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentButtonToggle::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentButtonToggle>(ComponentButtonToggle::GetTypeInfoStatic());
}

ComponentButtonToggle::ComponentButtonToggle()
    : m_onCheckChangedEvent(this, AsciiString("OnCheckChangedEvent")),
      m_onCheckChangedEventEx(this, AsciiString("OnCheckChangedEventEx")),
      m_onToggleOn(this, AsciiString("OnToggleOn")), m_onToggleOff(this, AsciiString("OnToggleOff")), m_pressed(false),
      m_enabledChild(nullptr), m_disabledChild(nullptr)
{
    RegisterProperty(m_checked, "checked", false);
    RegisterProperty(m_normalStateColour, "NormalStateColour", Colour(Colour::White));
    RegisterProperty(m_pressedStateColour, "PressedStateColour", kPressedDefault);
    // With this default a toggle announces its state once at load, even if nothing has changed it.
    RegisterProperty(m_fireToggleEventOnLoad, "fireToggleEventOnLoad", true);
    RegisterDerivedEvent(m_onCheckChangedEvent);
    RegisterDerivedEvent(m_onCheckChangedEventEx);
    RegisterDerivedEvent(m_onToggleOn);
    RegisterDerivedEvent(m_onToggleOff);
    typedef _Vector2<float> const& Point;
    AddEventListener<Point, bool&>(this, "OnTouchDownEvent", {this, &ComponentButtonToggle::TouchDownHandler});
    AddEventListener<Point, bool&>(this, "OnTouchUpEvent", {this, &ComponentButtonToggle::TouchUpHandler});
    AddEventListener<Point, bool&>(this, "OnTouchUpHeldOutsideEvent", {this, &ComponentButtonToggle::TouchUpOutsideHandler});
    AddEventListener<Point, bool&>(this, "OnTouchMovedOutsideEvent", {this, &ComponentButtonToggle::TouchMovedOutsidHandler});
    AddEventListener<bool&>(this, "OnFocusLostEvent", {this, &ComponentButtonToggle::FocusLostHandler});
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentButtonToggle::~ComponentButtonToggle() = default;

// ---------------------------------------------------------------------------------------------
// Loading and properties.

void ComponentButtonToggle::OnFinishedLoading()
{
    ComponentVisual::OnFinishedLoading();
    InitCachedPointers();
    // Read before the load event, so that OnToggleOn or OnToggleOff reports the starting value
    // taken from the variable. The children were already set by InitCachedPointers; a value
    // changed here reaches them at the next Update.
    ReadInitialState();
    if (m_fireToggleEventOnLoad.first->GetCachedValue())
        FireToggleEvent();
}

void ComponentButtonToggle::ReadInitialState()
{
    // The variable is optional: without a string property of this name, or when the variable
    // cannot be read, "checked" keeps its value. The type test is also what makes the static_cast
    // below valid.
    UIPropertyMapEntryGeneric* entry = GetPropertyPtr(AsciiString("initStateVar"));
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<AsciiString>())
        return;
    RegisteredVarReader reader(static_cast<UIPropertyMapEntry<AsciiString>*>(entry)->GetCachedValue());
    if (reader.TryGetVar())
        SetChecked(reader.ToBool());
}

void ComponentButtonToggle::FireToggleEvent()
{
    if (IsChecked())
        m_onToggleOn.Invoke();
    else
        m_onToggleOff.Invoke();
}

void ComponentButtonToggle::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    if (entry == nullptr || !GetFinishedLoading())
        return;
    if (entry == m_checked.first)
    {
        // The first event gets the new value, the second the old and the new. When "checked" goes
        // from false to true, they receive (true) and (false, true). If a listener writes false
        // into copy, OnToggleOn is not fired, but "checked" itself is not written back here. Both
        // events share copy, so the second sees what listeners of the first wrote.
        bool const value = IsChecked();
        bool copy = value;
        m_onCheckChangedEvent.Invoke(copy);
        m_onCheckChangedEventEx.Invoke(!value, copy);
        // A listener that rewrote the value it was given has taken the change over.
        if (copy == value)
            FireToggleEvent();
    }
    // Enabling the widget again takes the value from the variable once more, so a change made to
    // it while the widget was disabled is picked up.
    if (entry == GetEnabledEntry() && IsEnabled())
        ReadInitialState();
}

bool ComponentButtonToggle::IsPropertyIncludedInStyle(AsciiString const& propertyName) const
{
    return ComponentVisual::IsPropertyIncludedInStyle(propertyName) ||
           propertyName.Equals(AsciiString("NormalStateColour")) || propertyName.Equals(AsciiString("PressedStateColour"));
}

void ComponentButtonToggle::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    UpdateCurrentToggleChild();
}

// ---------------------------------------------------------------------------------------------
// State children.


Component* ComponentButtonToggle::CacheStateChild(char const* path)
{
    // A missing child is allowed: the null is stored, and UpdateCurrentToggleChild skips it.
    Component* child = GetComponent(AsciiString(path));
    if (child == nullptr)
        return nullptr;
    CopyAndAliasProperty<float>(child, this, "width");
    CopyAndAliasProperty<float>(child, this, "height");
    CopyAndAliasProperty<bool>(child, this, "drawNinePatch");
    CopyAndAliasProperty<bool>(child, this, "originFromCenter");
    return child;
}

void ComponentButtonToggle::InitCachedPointers()
{
    // A child that was found is kept and not looked up or aliased again; only a missing one is
    // searched for on another call.
    if (m_enabledChild == nullptr)
        m_enabledChild = CacheStateChild(kEnabledChildPath);
    if (m_disabledChild == nullptr)
        m_disabledChild = CacheStateChild(kDisabledChildPath);
    UpdateCurrentToggleChild();
}

void ComponentButtonToggle::UpdateCurrentToggleChild()
{
    // Exactly one of the two children is enabled when both exist. This runs on every Update, so
    // enabling or disabling them from elsewhere does not last.
    bool const checked = IsChecked();
    if (m_enabledChild != nullptr)
        m_enabledChild->SetEnabled(checked);
    if (m_disabledChild != nullptr)
        m_disabledChild->SetEnabled(!checked);
}

// ---------------------------------------------------------------------------------------------
// Touches and the pressed look.

bool ComponentButtonToggle::AcceptsInput() const
{
    return IsEnabled() && GetIsInputEnabled();
}

void ComponentButtonToggle::TouchDownHandler(Component*, _Vector2<float> const&, bool& handled)
{
    // A disabled widget, or one with input off, reports the touch as unhandled and takes neither
    // the pressed look nor the focus.
    handled = AcceptsInput();
    if (!handled)
        return;
    SetStatePressed();
    RequestFocus();
}

void ComponentButtonToggle::TouchUpHandler(Component*, _Vector2<float> const&, bool& handled)
{
    // A release with no press in progress must not toggle. This happens when the touch slid
    // outside first, since that already cleared m_pressed; the event still counts as handled while
    // input is accepted.
    if (!m_pressed || !AcceptsInput())
    {
        handled = AcceptsInput();
        m_pressed = false;
        return;
    }
    SetStateReleased();
    // Focus was requested on touch down, so a widget that has lost it since then shows the
    // released look but keeps its value.
    if (HasFocus())
    {
        DropFocus();
        SetChecked(!IsChecked());
    }
    handled = true;
}

void ComponentButtonToggle::TouchUpOutsideHandler(Component*, _Vector2<float> const&, bool& handled)
{
    handled = true;
    // Lifting outside cancels the press: the look and the focus are given up and "checked" stays
    // as it was.
    SetStateReleased();
    DropFocus();
}

void ComponentButtonToggle::TouchMovedOutsidHandler(Component*, _Vector2<float> const&, bool& handled)
{
    handled = true;
    // Focus is kept here, unlike on a release outside, but with m_pressed cleared, sliding back in
    // and lifting does not toggle.
    SetStateReleased();
}

void ComponentButtonToggle::FocusLostHandler(Component*, bool& handled)
{
    handled = true;
    SetStateReleased();
}

void ComponentButtonToggle::SetStatePressed()
{
    // Repeated calls do nothing, so the animation is not restarted during one press.
    if (m_pressed)
        return;
    // The animation takes the place of the colour: "PressedStateColour" is applied only when the
    // widget has no "ButtonPressed" animation. SetStateReleased makes the same choice separately
    // for its own animation.
    AsciiString const pressed(kPressedAnimation);
    if (HasAnimation(pressed))
        PlayAnimation(pressed, true);
    else
        SetColourValue(m_pressedStateColour.first->GetCachedValue());
    m_pressed = true;
}

void ComponentButtonToggle::SetStateReleased()
{
    if (!m_pressed)
        return;
    // Several handlers can end the same press; clearing the flag first makes the later calls
    // return at the test above.
    m_pressed = false;
    AsciiString const released(kReleasedAnimation);
    if (HasAnimation(released))
        PlayAnimation(released, true);
    else
        SetColourValue(m_normalStateColour.first->GetCachedValue());
}

} // namespace Vantle
