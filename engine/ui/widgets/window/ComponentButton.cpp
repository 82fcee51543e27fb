/*
 * Turns touches and key presses on a window into a pressed or released look and a click. Touch
 * events reach the handlers through listeners the button registers on itself, and m_pressed
 * together with input focus decides what a touch means: focus marks the touch as belonging to this
 * button, m_pressed says whether the finger is on it now. A click needs both when the finger
 * lifts, whereas a key clicks directly without changing the look. The key set is built when
 * loading finishes and rebuilt when its property changes. A text child with a fixed id is adopted
 * as caption and tied to the button's size.
 */
#include "ui/widgets/window/ComponentButton.h"

#include "core/text/StringHash.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/input/InputManager.h"
#include "ui/widgets/text/ComponentText.h"

#include <strings.h>

namespace Vantle
{

static const u32 kButtonCategoryBits = 1;
static char const* const kPressedAnimation = "ButtonPressed";
static char const* const kReleasedAnimation = "ButtonReleased";
static char const* const kCaptionId = "btnText";
static const char kKeySeparator = ';';
// White with red, green and blue halved and truncated, alpha kept.
static const Colour kPressedDefault(0xFF7F7F7Fu);

// The properties a style may set, besides those of the window.
static char const* const kButtonStyledProperties[] = {"fontSize", "textColour", "NormalStateColour", "PressedStateColour"};

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentButton::GetTypeInfoStatic()
{
    // Asking for the parent's record among the arguments makes sure it is constructed before this
    // one, whatever order the files are initialised in.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentButton"), QuoinUI::GenerateCustomTypeId(),
                                          kButtonCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentWindow::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentButtonTypeRegistration = ComponentButton::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentButton::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentButton>(ComponentButton::GetTypeInfoStatic());
}

ComponentButton::ComponentButton()
    : m_onButtonPressed(this, AsciiString("OnButtonPressed")), m_onStatePressed(this, AsciiString("OnStatePressed")),
      m_onStateReleased(this, AsciiString("OnStateReleased")), m_pressed(false)
{
    RegisterProperty(m_text, "text", AsciiString());
    RegisterProperty(m_keyName, "KeyName", AsciiString());
    RegisterProperty(m_fontSize, "fontSize", 30.0f);
    RegisterProperty(m_textColour, "textColour", Colour(Colour::White));
    RegisterProperty(m_normalStateColour, "NormalStateColour", Colour(Colour::White));
    RegisterProperty(m_pressedStateColour, "PressedStateColour", kPressedDefault);
    RegisterProperty(m_localiseText, "localiseText", false);
    RegisterProperty(m_stringTable, "stringtable", AsciiString("< use parent screen >"));
    RegisterDerivedEvent(m_onButtonPressed);
    RegisterDerivedEvent(m_onStatePressed);
    RegisterDerivedEvent(m_onStateReleased);
    typedef _Vector2<float> const& Point;
    // The button subscribes to its own touch, loading and focus events, while key presses and
    // property changes come in through overrides.
    AddEventListener<Point, bool&>(this, "OnTouchDownEvent", {this, &ComponentButton::TouchDownHandler});
    AddEventListener<Point, bool&>(this, "OnTouchUpEvent", {this, &ComponentButton::TouchUpHandler});
    AddEventListener<Point, bool&>(this, "OnTouchUpHeldOutsideEvent", {this, &ComponentButton::TouchUpOutsideHandler});
    AddEventListener<Point, bool&>(this, "OnTouchMovedOutsideEvent", {this, &ComponentButton::TouchMovedOutsidHandler});
    AddEventListener<Point, bool&>(this, "OnTouchMovedEvent", {this, &ComponentButton::TouchMovedHandler});
    AddEventListener<bool&>(this, "OnFinishedLoadingEvent", {this, &ComponentButton::FinishedLoadingHandler});
    AddEventListener<bool&>(this, "OnFocusLostEvent", {this, &ComponentButton::FocusLostHandler});
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentButton::~ComponentButton() = default;

void ComponentButton::SetDataNameValue(AsciiString const& text)
{
    m_text.first->SetValue(text);
}

AsciiString ComponentButton::GetResolvedStringTableName() const
{
    if (!m_localiseText.first->GetCachedValue())
        return AsciiString();
    return ComponentText::GetResolvedStringTableName(this, m_stringTable.first->GetCachedValue());
}

bool ComponentButton::IsPropertyIncludedInStyle(AsciiString const& propertyName) const
{
    // A property counts as styled if the window, the button's own list or the current caption
    // claims it, so the answer can change when a caption is added or removed.
    if (ComponentWindow::IsPropertyIncludedInStyle(propertyName))
        return true;
    for (char const* styled : kButtonStyledProperties)
    {
        if (propertyName.Equals(AsciiString(styled)))
            return true;
    }
    ComponentText* caption = m_caption.Get();
    return caption != nullptr && caption->IsPropertyIncludedInStyle(propertyName);
}

void ComponentButton::GetPlaceholderAnimationNames(std::vector<AsciiString>& names) const
{
    names.push_back(AsciiString(kPressedAnimation));
    names.push_back(AsciiString(kReleasedAnimation));
}

// ---------------------------------------------------------------------------------------------
// Keys.

void ComponentButton::InitKeyInput()
{
    // Clearing first drops keys whose names are no longer listed.
    m_keys.clear();
    AsciiString const& names = m_keyName.first->GetCachedValue();
    char const* text = names._GetPtr();
    int const length = static_cast<int>(names.GetLength());
    int start = 0;
    // The loop runs one step past the last character so that a final name without a separator is
    // also taken; the length test comes first, so that step reads no character. With "A;;B" the
    // name A ends at i = 1, the empty piece at i = 2 is skipped, and B ends at i = 4. Spaces are
    // not trimmed: "A; B" looks up " B".
    for (int i = 0; i <= length; ++i)
    {
        if (i < length && text[i] != kKeySeparator)
            continue;
        if (i > start)
        {
            // A name that parses to 0 is dropped, so 0 never enters the set.
            unsigned const key = InputManager::ParseKey(StringHash(text + start, i - start));
            if (key != 0)
                m_keys.insert(key);
        }
        start = i + 1;
    }
}

void ComponentButton::OnKeyPressed(u32 key, bool& handled)
{
    // The window goes first, but the click does not depend on what it leaves in handled.
    ComponentWindow::OnKeyPressed(key, handled);
    KeyPressedHandler(this, key, handled);
}

void ComponentButton::KeyPressedHandler(Component*, u32 key, bool& handled)
{
    // A refused key leaves handled as it was, so an earlier answer survives.
    if (!AcceptsInput() || !UsesKey(key))
        return;
    handled = true;
    FireButtonClickedEvent();
}

// ---------------------------------------------------------------------------------------------
// Touches, focus and loading.

void ComponentButton::TouchDownHandler(Component*, _Vector2<float> const&, bool& handled)
{
    // Unlike the key handler, this overwrites handled in both cases: a disabled button reports the
    // touch as not handled.
    handled = AcceptsInput();
    if (!handled)
        return;
    SetStatePressed();
    RequestFocus();
}

void ComponentButton::TouchUpHandler(Component*, _Vector2<float> const&, bool& handled)
{
    // An up without a preceding pressed state is no click. That is the case after the finger slid
    // outside, because the move already released the button.
    if (!m_pressed || !AcceptsInput())
    {
        handled = AcceptsInput();
        m_pressed = false;
        return;
    }
    // The look is released before the click, so click listeners find IsPressed false. A focus-lost
    // event that follows DropFocus then finds nothing left to release.
    SetStateReleased();
    if (HasFocus())
    {
        FireButtonClickedEvent();
        DropFocus();
    }
    handled = true;
}

void ComponentButton::TouchUpOutsideHandler(Component*, _Vector2<float> const&, bool& handled)
{
    // Lifting outside cancels: the look returns and focus ends, but no click fires.
    handled = true;
    SetStateReleased();
    DropFocus();
}

void ComponentButton::TouchMovedOutsidHandler(Component*, _Vector2<float> const&, bool& handled)
{
    // Focus is kept here, which lets TouchMovedHandler press the button again if the finger comes
    // back.
    handled = true;
    SetStateReleased();
}

void ComponentButton::TouchMovedHandler(Component*, _Vector2<float> const&, bool& handled)
{
    // Without focus the touch began elsewhere, and sliding over the button must not press it.
    if (!HasFocus())
        return;
    handled = true;
    SetStatePressed();
}

void ComponentButton::FocusLostHandler(Component*, bool&)
{
    SetStateReleased();
}

void ComponentButton::FinishedLoadingHandler(Component*, bool&)
{
    // Changes of the key property before this point are ignored by PropertyChangedEvent, so the
    // set is first built here.
    InitKeyInput();
}

// Property changes reach the button through this hook on every change; the component event of
// the same name fires only for components that ask for change notifications.
void ComponentButton::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentWindow::OnPropertyChanged(entry);
    bool handled = false;
    PropertyChangedEvent(this, entry, handled);
}

void ComponentButton::PropertyChangedEvent(Component*, UIPropertyMapEntryGeneric* entry, bool&)
{
    // Without an editor the string-table properties need no header refresh.
    if (GetFinishedLoading() && entry == m_keyName.first)
        InitKeyInput();
}

// ---------------------------------------------------------------------------------------------
// Looks and the click.

void ComponentButton::SetStatePressed()
{
    // Repeated moves inside the button call this many times; the early return keeps the animation
    // and the event to one per press.
    if (m_pressed)
        return;
    AsciiString const released(kReleasedAnimation);
    AsciiString const pressed(kPressedAnimation);
    // The opposite animation is stopped first so that the two do not run together. Each look falls
    // back to its colour separately, so a button with only a pressed animation still returns to
    // its normal colour by SetColourValue.
    if (HasAnimation(released))
        StopAnimation(released, true);
    if (HasAnimation(pressed))
        PlayAnimation(pressed, true);
    else
        SetColourValue(m_pressedStateColour.first->GetCachedValue());
    // The flag changes before the event, so listeners already see the new state.
    m_pressed = true;
    m_onStatePressed.Invoke();
}

void ComponentButton::SetStateReleased()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    AsciiString const released(kReleasedAnimation);
    AsciiString const pressed(kPressedAnimation);
    if (HasAnimation(pressed))
        StopAnimation(pressed, true);
    if (HasAnimation(released))
        PlayAnimation(released, true);
    else
        SetColourValue(m_normalStateColour.first->GetCachedValue());
    m_onStateReleased.Invoke();
}

void ComponentButton::FireButtonClickedEvent()
{
    // With no manager the global listeners are skipped, yet the button's own event still fires.
    if (UserInterfaceManager::IsInstanceValid())
        UserInterfaceManager::GetInstance()->GetButtonClickListeners().Dispatch(this);
    bool handled = false;
    m_onButtonPressed.Invoke(handled);
}

// ---------------------------------------------------------------------------------------------
// The caption.


void ComponentButton::OnChildAdded(Component* child)
{
    ComponentWindow::OnChildAdded(child);
    // The type is checked before the cast below, and the id is compared without regard to case, so
    // "BTNTEXT" is adopted too. A later matching child replaces the earlier one as caption.
    if (child == nullptr || !child->IsInstanceOf(ComponentText::GetTypeInfoStatic()) ||
        strcasecmp(child->GetId()._GetPtr(), kCaptionId) != 0)
        return;
    ComponentText* caption = static_cast<ComponentText*>(child);
    m_caption = caption;
    // The caption is recognised by its id only when it is added, so renaming and deleting are
    // locked.
    caption->SetCanDelete(false);
    caption->SetCanRename(false);
    CopyAndAliasProperty<float>(caption, this, "width");
    CopyAndAliasProperty<float>(caption, this, "height");
    CopyAndAliasProperty<_Vector3<float>>(caption, this, "origin");
    CopyAndAliasProperty<bool>(caption, this, "originFromCenter");
    UIPropertyMapEntryGeneric* position = caption->GetPropertyPtr(AsciiString("position"));
    // The entry is generic; the type test is what makes the cast to a vector entry valid. The zero
    // position puts the caption at the button's own origin.
    if (position != nullptr && position->GetType() == UIPropertyType::GetPropertyTypeId<_Vector3<float>>())
        static_cast<UIPropertyMapEntry<_Vector3<float>>*>(position)->SetValue(_Vector3<float>(0.0f, 0.0f, 0.0f));
}

void ComponentButton::OnChildRemoved(Component* child)
{
    ComponentWindow::OnChildRemoved(child);
    // The weak pointer would clear only when the child is destroyed, so a caption that is removed
    // but still alive must be dropped here.
    if (child != nullptr && m_caption.Get() == child)
        m_caption = nullptr;
}

} // namespace Vantle
