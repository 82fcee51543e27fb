// The push button: the order of a tap's looks, events and listeners, touches that leave, keys
// that click, and the caption child.
#include "ui/UITestSupport.h"

#include "core/text/StringHash.h"
#include "ui/input/InputManager.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/window/ComponentButton.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

// Turns a key name into the numeric code the button stores; the key test treats 0 as an unknown
// name.
unsigned Key(char const* name)
{
    return InputManager::ParseKey(StringHash(name, static_cast<int>(std::strlen(name))));
}

// Fixture with one button on a screen, both open to input. Tests call the touch and key handlers
// directly and compare the recorded events with the exact expected sequence.
class ComponentButtonTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        InitEmptyProject();
        m_screen = MakeScreen("buttons");
        SetValue<bool>(m_screen, "inputEnabled", true);
        m_button = MakeUnder<ComponentButton>(m_screen, "button");
        SetValue<bool>(m_button, "inputEnabled", true);
    }

    void TearDown() override
    {
        // The delegate is bound to this fixture, so it must leave the manager's list before the
        // fixture is destroyed. This also runs for tests that never called Record.
        Manager().GetButtonClickListeners().Remove(m_clickListener);
        UIFixture::TearDown();
    }

    template <typename T>
    static void SetValue(Component* component, char const* name, T const& value)
    {
        // Unchecked cast: T must be the property's real type and the name must exist.
        static_cast<UIPropertyMapEntry<T>*>(component->GetPropertyPtr(AsciiString(name)))->SetValue(value);
    }
    static Colour GetColour(Component* component)
    {
        return static_cast<UIPropertyMapEntry<Colour>*>(component->GetPropertyPtr(AsciiString("colour")))->GetCachedValue();
    }

    // Records the looks, the global listener and the click, in the order they happen.
    void Record()
    {
        static_cast<UIEvent<>*>(m_button->FindEvent(AsciiString("OnStatePressed")))->AddListener([this](Component*) {
            // A trailing question mark records a wrong state at the moment of the call, here a
            // pressed look while the button does not report itself pressed. The sequence
            // comparison then fails with a readable entry.
            m_events.push_back(m_button->IsPressed() ? "pressed" : "pressed?");
        });
        static_cast<UIEvent<>*>(m_button->FindEvent(AsciiString("OnStateReleased")))->AddListener([this](Component*) {
            m_events.push_back("released");
        });
        static_cast<UIEvent<bool&>*>(m_button->FindEvent(AsciiString("OnButtonPressed")))
            ->AddListener([this](Component*, bool& handled) { m_events.push_back(handled ? "click?" : "click"); });
        // Kept in a member so that TearDown can remove the very delegate that was added.
        m_clickListener = UserInterfaceManager::ButtonClickListeners::DelegateType(this, &ComponentButtonTest::OnGlobalClick);
        Manager().GetButtonClickListeners().Add(m_clickListener);
    }
    void OnGlobalClick(Component* button) { m_events.push_back(button == m_button ? "global" : "global?"); }

    // Calls the given handler directly at a fixed point, with no hit testing, and returns whether
    // the button claimed the touch. Whether the finger is inside or outside is therefore decided
    // by the handler chosen, not by the coordinates.
    bool Touch(void (Component::*handler)(_Vector2<float> const&, bool&))
    {
        bool handled = false;
        (m_button->*handler)(_Vector2<float>(1.0f, 1.0f), handled);
        return handled;
    }

    Component* m_screen = nullptr;
    ComponentButton* m_button = nullptr;
    std::vector<std::string> m_events;
    UserInterfaceManager::ButtonClickListeners::DelegateType m_clickListener;
};

TEST_F(ComponentButtonTest, ATapRunsPressedReleasedGlobalListenersThenTheClickAndDropsFocus)
{
    m_screen->FinishLoading(true);
    Record();
    EXPECT_TRUE(Touch(&Component::OnTouchDown));
    EXPECT_TRUE(m_button->HasFocus());
    EXPECT_TRUE(Touch(&Component::OnTouchUp));
    // The look returns to released before anyone hears of the click, and the global listeners hear
    // of it before the button's own event.
    EXPECT_EQ((std::vector<std::string>{"pressed", "released", "global", "click"}), m_events);
    EXPECT_FALSE(m_button->HasFocus());
}

TEST_F(ComponentButtonTest, ATouchEndingOutsideReleasesWithoutClickAndDropsFocus)
{
    m_screen->FinishLoading(true);
    Record();
    Touch(&Component::OnTouchDown);
    EXPECT_TRUE(Touch(&Component::OnTouchMovedOutside));
    // Leaving the button restores its look but keeps the focus, since the touch may still come
    // back; only its end outside drops the focus.
    EXPECT_TRUE(m_button->HasFocus());
    EXPECT_TRUE(Touch(&Component::OnTouchUpHeldOutside));
    EXPECT_EQ((std::vector<std::string>{"pressed", "released"}), m_events);
    EXPECT_FALSE(m_button->HasFocus());
}

TEST_F(ComponentButtonTest, ATouchThatComesBackPressesAgainAndClicks)
{
    m_screen->FinishLoading(true);
    Record();
    Touch(&Component::OnTouchDown);
    Touch(&Component::OnTouchMovedOutside);
    // Moving back inside presses the button again, so the look events appear twice but the click
    // only once.
    EXPECT_TRUE(Touch(&Component::OnTouchMoved));
    Touch(&Component::OnTouchUp);
    EXPECT_EQ((std::vector<std::string>{"pressed", "released", "pressed", "released", "global", "click"}), m_events);
}

TEST_F(ComponentButtonTest, AButtonDisabledBeforeTheTouchEndsDoesNotClickAndKeepsItsLook)
{
    m_screen->FinishLoading(true);
    Record();
    Touch(&Component::OnTouchDown);
    EXPECT_EQ(0xFF7F7F7Fu, GetColour(m_button).GetARGB());
    // Disabling in the middle of a touch clears the pressed state when the touch ends, without
    // running the released look. The pressed grey stays and neither a release nor a click is
    // recorded.
    m_button->SetEnabled(false);
    EXPECT_FALSE(Touch(&Component::OnTouchUp));
    EXPECT_FALSE(m_button->IsPressed());
    EXPECT_EQ(0xFF7F7F7Fu, GetColour(m_button).GetARGB());
    EXPECT_EQ((std::vector<std::string>{"pressed"}), m_events);
    // A disabled button does not take a touch at all.
    EXPECT_FALSE(Touch(&Component::OnTouchDown));
}

TEST_F(ComponentButtonTest, KeyNamesSkipEmptyAndUnknownPartsAndAKeyClicksWithoutLooks)
{
    unsigned const up = Key("Gamepad_DPad_Up");
    unsigned const down = Key("Gamepad_DPad_Down");
    ASSERT_NE(0u, up);
    ASSERT_NE(0u, down);
    // Semicolons separate the names. The empty part and the unknown one are dropped, so four parts
    // give two keys.
    SetValue<AsciiString>(m_button, "KeyName", AsciiString("Gamepad_DPad_Up;;NoSuchKey;Gamepad_DPad_Down"));
    m_screen->FinishLoading(true);
    EXPECT_EQ((std::set<u32>{up, down}), m_button->GetKeys());
    // A new value replaces the whole set, so the up key no longer belongs to the button.
    SetValue<AsciiString>(m_button, "KeyName", AsciiString("Gamepad_DPad_Down"));
    EXPECT_EQ((std::set<u32>{down}), m_button->GetKeys());
    Record();
    bool handled = false;
    // The unbound key leaves handled false, so the same flag can be reused for the bound key. That
    // one clicks without any pressed or released entry.
    m_button->OnKeyPressed(up, handled);
    EXPECT_FALSE(handled);
    m_button->OnKeyPressed(down, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ((std::vector<std::string>{"global", "click"}), m_events);
}

TEST_F(ComponentButtonTest, WithoutLocalisationTheStringTableNameIsEmpty)
{
    SetValue<AsciiString>(m_button, "stringtable", AsciiString("menus"));
    EXPECT_TRUE(m_button->GetResolvedStringTableName().IsEmpty());
}

TEST_F(ComponentButtonTest, ATextChildNamedBtnTextInAnyCaseBecomesTheSizedCaptionUntilItLeaves)
{
    // The width is set before a caption exists, so a caption that arrives later must pick up 120
    // on joining.
    SetValue<float>(m_button, "width", 120.0f);
    ComponentText* first = MakeUnder<ComponentText>(m_button, "btnText");
    EXPECT_EQ(first, m_button->GetCaption());
    // Sibling ids are kept unique, so the second caption arrives after the first has left.
    first->DetachFromParent();
    EXPECT_EQ(nullptr, m_button->GetCaption());
    // The detached text goes to the screen, so it stays in the tree while another takes its place
    // as the caption.
    m_screen->AddChild(first, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    ComponentText* second = MakeUnder<ComponentText>(m_button, "BTNTEXT");
    EXPECT_EQ(second, m_button->GetCaption());
    EXPECT_FALSE(second->GetCanDelete());
    EXPECT_EQ(120.0f, static_cast<UIPropertyMapEntry<float>*>(second->GetPropertyPtr(AsciiString("width")))->GetCachedValue());
    // The caption keeps following the button's width after it has been attached.
    SetValue<float>(m_button, "width", 80.0f);
    EXPECT_EQ(80.0f, static_cast<UIPropertyMapEntry<float>*>(second->GetPropertyPtr(AsciiString("width")))->GetCachedValue());
}

} // namespace
