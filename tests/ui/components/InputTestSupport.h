#pragma once

#include "ui/UITestSupport.h"
#include "ui/callbacks/QueueingHost.h"
#include "ui/focus/IDpadFocusInput.h"
#include "ui/visual/VisualTestSupport.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace InputTestSupport
{

/// A visual component that records what reaches its touch and key handlers and answers them with
/// a chosen handled flag; it uses the keys it is given.
class InputWidget : public Vantle::ComponentVisual
{
public:
    static Vantle::UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    InputWidget();

    bool UsesKey(u32 key) const override { return m_keys.count(key) != 0; }
    void OnTouchDown(_Vector2<float> const& point, bool& handled) override { Note("down", point, handled); }
    void OnTouchDownObscured(_Vector2<float> const& point, bool& handled) override { Note("obscured", point, handled); }
    void OnTouchDownOutside(_Vector2<float> const& point, bool& handled) override { Note("outside", point, handled); }
    void OnTouchUp(_Vector2<float> const& point, bool& handled) override { Note("up", point, handled); }
    void OnTouchUpHeldOutside(_Vector2<float> const& point, bool& handled) override { Note("upOutside", point, handled); }
    void OnTouchMoved(_Vector2<float> const& point, bool& handled) override { Note("moved", point, handled); }
    void OnTouchMovedOutside(_Vector2<float> const& point, bool& handled) override { Note("movedOutside", point, handled); }
    void OnKeyPressed(u32 key, bool& handled) override;
    using Vantle::Component::SetReceivesHandledKeys;

    std::set<u32> m_keys;
    bool m_handles = false;
    /// Each handler call as its name, with the client point it was given.
    std::vector<std::pair<std::string, _Vector2<float>>> m_calls;

private:
    void Note(char const* name, _Vector2<float> const& point, bool& handled);
};

class InputWidget::Builder : public Vantle::GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("InputTestWidget") {}
    Vantle::GameCore::GameCoreEntity* Create() override;
    Vantle::UIComponentTypeInfo* GetTypeInfo() const override { return &InputWidget::GetTypeInfoStatic(); }
};

/// The UI manager as host, with the input focus of the manager's focus rules (a lock, no
/// notification of a component marked for deletion) and a fixed screen size.
class FocusHost : public UITestSupport::QueueingHost
{
public:
    void RequestComponentFocus(Vantle::Component* component) override;
    void RequestComponentDropFocus(Vantle::Component* component) override;
    Vantle::Component* GetFocusedComponent() const override { return m_focused; }
    _Vector2<float> GetScreenSize() const override { return m_screenSize; }
    bool ShouldSkipUpdateScreen(Vantle::Component* screen) const override;
    u32 GetUpdateMask() const override;
    void ComponentDeleting(Vantle::Component* component) override;

    Vantle::Component* m_focused = nullptr;
    _Vector2<float> m_screenSize = _Vector2<float>(320.0f, 240.0f);
};

/// Controllers, keys and sticks as a test sets them; records every emulated touch.
class FakeFocusInput : public Vantle::QuoinUI::IDpadFocusInput
{
public:
    u32 GetNumberOfConnectedControllers() override { return m_controllers; }
    bool IsKeyDown(u32 key) override { return m_keysDown.count(key) != 0; }
    bool IsKeyPressed(u32 key) override { return m_keysPressed.count(key) != 0; }
    u32 GetControllerDeviceType() override { return m_deviceKind; }
    u32 GetControllerLimit() override { return 4; }
    float GetAxisValue(u32 key) override;
    u32 GetAppleControllerProfileType(u32 index) override { return index < m_controllers ? m_profile : 2; }
    bool IsDown(u32 key, u32 index) override { return index == 0 && m_padDown.count(key) != 0; }
    bool IsPressed(u32 key, u32 index) override { return IsDown(key, index) && !WasDown(key, index); }
    bool WasDown(u32 key, u32 index) override { return index == 0 && m_padWasDown.count(key) != 0; }
    void SpoofTouch(_Vector2<float> const& position) override { m_spoofs.push_back(position); }

    /// Ends a frame of the D-pad: what was down becomes what was down before.
    void NextPoll() { m_padWasDown = m_padDown; }

    u32 m_controllers = 0;
    u32 m_deviceKind = 14;
    u32 m_profile = 1;
    std::set<u32> m_keysDown;
    std::set<u32> m_keysPressed;
    std::set<u32> m_padDown;
    std::set<u32> m_padWasDown;
    std::vector<std::pair<u32, float>> m_axes;
    std::vector<_Vector2<float>> m_spoofs;
};

/// A 320 x 240 test screen under the UI manager's root, with the focus host, the fake touch host
/// and the fake focus input installed. Frames run the manager's own update, so hit bounds, the
/// on-screen state and directional focus are what the game would see.
class InputFixture : public UITestSupport::UIFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// An input-enabled widget at the position with the size, under the parent (the screen when
    /// null).
    InputWidget* MakeWidget(char const* id, Vantle::Component* parent, float x, float y, float width, float height);
    /// One UI frame of the given length.
    void Frame(float seconds = 1.0f / 60.0f);

    VisualTestSupport::TestScreen* m_screen = nullptr;
    FocusHost* m_host = nullptr;
    VisualTestSupport::FakeHost m_touchHost;
    FakeFocusInput m_input;
};

} // namespace InputTestSupport
