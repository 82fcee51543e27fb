/*
 * Builds the stage for UI input tests: a widget that logs the touch and key calls it gets, a host
 * that holds one focused component, and a fixture that joins them to the real UI manager. SetUp
 * installs the host and the fakes and adds an input-enabled screen; a test then places widgets,
 * sets the fake input and runs Frame, which drives the manager's own update. The widgets' m_calls
 * and the host's m_focused show the result. TearDown detaches the fake focus input before its last
 * frame and deletes the host last.
 */
#include "ui/components/InputTestSupport.h"

#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"

namespace InputTestSupport
{

using namespace Vantle;

static const u32 kVisualCategoryBits = 2;

UIComponentTypeInfo& InputWidget::GetTypeInfoStatic()
{
    // Built on the first call and shared afterwards, so the custom type id is generated once.
    // Builder::GetTypeInfo leads back here and must not be called while this initialiser runs.
    static UIComponentTypeInfo s_typeInfo(AsciiString("InputTestWidget"), QuoinUI::GenerateCustomTypeId(),
                                          kVisualCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityFromParent,
                                                                                UIComponentTypeInfo::kCapabilityFromParent},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

GameCore::GameCoreEntity* InputWidget::Builder::Create()
{
    return GameCore::Internal::CreateEntity<InputWidget>(InputWidget::GetTypeInfoStatic());
}

InputWidget::InputWidget()
{
    SetTypeInfo(&GetTypeInfoStatic());
}

void InputWidget::OnKeyPressed(u32 key, bool& handled)
{
    m_calls.emplace_back("key" + std::to_string(key), _Vector2<float>(0.0f, 0.0f));
    // Overwrites the flag instead of adding to it: with m_handles false, an incoming true becomes
    // false.
    handled = m_handles;
}

void InputWidget::Note(char const* name, _Vector2<float> const& point, bool& handled)
{
    m_calls.emplace_back(name, point);
    handled = m_handles;
}

void FocusHost::RequestComponentFocus(Component* component)
{
    if (component == m_focused)
        return;
    // A focused component already marked for deletion is replaced without NotifyFocusLost.
    if (m_focused != nullptr && !m_focused->IsMarkedForDeletion())
        RequestComponentDropFocus(m_focused);
    m_focused = component;
    if (component != nullptr)
        component->NotifyFocusGained();
}

void FocusHost::RequestComponentDropFocus(Component* component)
{
    if (component == nullptr || component != m_focused || component->IsMarkedForDeletion())
        return;
    // Cleared before the notification, so a handler that asks for the focused component gets null,
    // not the one losing focus.
    m_focused = nullptr;
    component->NotifyFocusLost();
}

bool FocusHost::ShouldSkipUpdateScreen(Component* screen) const
{
    return UserInterfaceManager::GetInstance()->ShouldSkipUpdateScreen(screen);
}

u32 FocusHost::GetUpdateMask() const
{
    return UserInterfaceManager::GetInstance()->GetUpdateMask();
}

void FocusHost::ComponentDeleting(Component* component)
{
    // Forgets the pointer without a notification, so m_focused does not outlive its component.
    if (component == m_focused)
        m_focused = nullptr;
    QueueingHost::ComponentDeleting(component);
}

float FakeFocusInput::GetAxisValue(u32 key)
{
    for (auto const& axis : m_axes)
    {
        if (axis.first == key)
            return axis.second;
    }
    // An axis the test did not set reads as a stick at rest.
    return 0.0f;
}

void InputFixture::SetUp()
{
    UIFixture::SetUp();
    m_host = new FocusHost();
    QuoinUI::SetVisualComponentHost(&m_touchHost);
    QuoinUI::SetDpadFocusInput(&m_input);
    m_screen = static_cast<VisualTestSupport::TestScreen*>(VisualTestSupport::TestScreen::GetTypeInfoStatic().CreateNew());
    m_screen->SetId(AsciiString("screen"));
    m_screen->SetIsInputEnabled(true);
    Manager().GetRootComponent()->AddChild(m_screen, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
}

void InputFixture::TearDown()
{
    QuoinUI::SetDpadFocusInput(nullptr);
    // A focus left from a test must not reach the next one.
    m_input.m_controllers = 0;
    Frame();
    UIFixture::TearDown();
    QuoinUI::SetVisualComponentHost(nullptr);
    // Deleted after the base teardown, so the host still exists for calls made while that runs.
    delete m_host;
    m_host = nullptr;
}

InputWidget* InputFixture::MakeWidget(char const* id, Component* parent, float x, float y, float width, float height)
{
    InputWidget* widget = static_cast<InputWidget*>(InputWidget::GetTypeInfoStatic().CreateNew());
    widget->SetId(AsciiString(id));
    VisualTestSupport::SetProperty(widget, "position", _Vector3<float>(x, y, 0.0f));
    VisualTestSupport::SetProperty(widget, "width", width);
    VisualTestSupport::SetProperty(widget, "height", height);
    widget->SetIsInputEnabled(true);
    (parent != nullptr ? parent : m_screen)
        ->AddChild(widget, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    return widget;
}

void InputFixture::Frame(float seconds)
{
    NextFrame();
    Manager().Update(seconds);
}

} // namespace InputTestSupport
