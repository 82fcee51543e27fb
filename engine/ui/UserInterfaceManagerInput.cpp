/*
 * Turns engine input events into calls on UI components and decides whether the game should see
 * them. A frame is meant to run as BeginHandleInput, then HandleInput for each event, then
 * EndHandleInput. An event goes to the component tree first and to the external delegates only if
 * the tree did not consume it. Pointer events update a touch record before the press, move and
 * release handlers read it, together with the focused component and the record's owner. These
 * handlers share m_touchedList, where ForgetInputComponent blanks out components that go away
 * during a dispatch.
 */
#include "ui/UserInterfaceManager.h"

#include "core/runtime/Timing.h"
#include "definitions/InputEventParameters.h"
#include "ui/components/Component.h"
#include "ui/input/InputEvent.h"
#include "ui/input/InputManager.h"
#include "ui/input/PointerInputDevice.h"
#include "ui/keyboard/Keyboard.h"
#include "uimath/QuoinUIUtil.h"

#include <algorithm>
#include <utility>

namespace
{
namespace UIInputLocal
{
/// Positions closer than this count as the same.
const float kPositionTolerance = 0.0001f;
} // namespace UIInputLocal
} // namespace

namespace Vantle
{

// Each record's m_index equals its place in the vector. The primary pointer's record lives outside
// the vector and so gets -1. Pointers to earlier records must not be used after this call.
void UserInterfaceManager::InitialiseTouchRecords()
{
    m_touchRecords.assign(kInitialTouchRecordCount, UITouchInfo());
    for (size_t i = 0; i < m_touchRecords.size(); ++i)
    {
        m_touchRecords[i].m_index = static_cast<int>(i);
    }
    m_primaryPointerRecord = UITouchInfo();
    m_primaryPointerRecord.m_index = -1;
}

// Puts all input state back to its start without telling anyone: a focused component gets no
// NotifyFocusLost. The external delegates are dropped too, so their owners have to set them again
// afterwards.
void UserInterfaceManager::ResetInputState()
{
    InitialiseTouchRecords();
    m_primaryPointerId = 0;
    m_primaryDown = 0;
    m_focusedComponent = nullptr;
    m_focusLock = 0;
    m_frameConsumed = 0;
    m_lastFrameConsumed = 0;
    m_frameStartPointerPosition = _Vector2<float>(0.0f, 0.0f);
    m_blockingTestDone = 0;
    m_touchedList.clear();
    m_externalKeyPressed = ExternalKeyDelegate();
    m_externalKeyReleased = ExternalKeyDelegate();
    m_externalPointerPressed = ExternalPointerDelegate();
    m_externalPointerMoved = ExternalPointerDelegate();
    m_externalPointerReleased = ExternalPointerDelegate();
    m_externalTap = ExternalPointerDelegate();
}

// Opens a frame: clears the consumed flag and remembers where the pointers were, so movement
// during the frame can be measured from its start. It also lets go of a focus left behind by a
// lost release.
void UserInterfaceManager::BeginHandleInput(bool emulating)
{
    m_frameConsumed = 0;
    m_primaryPointerRecord.m_previousPosition = m_primaryPointerRecord.m_position;
    m_frameStartPointerPosition = m_primaryPointerRecord.m_position;
    m_blockingTestDone = 0;
    for (UITouchInfo& record : m_touchRecords)
    {
        // Records that are not pressed are skipped; their previous position is set afresh by the
        // next press.
        if (record.m_pressed != 0)
        {
            record.m_previousPosition = record.m_position;
        }
    }
    // The devices are scanned only while a primary pointer is thought to be down and input is not
    // emulated.
    if (m_primaryPointerId == 0 || emulating || AnyPointerDown())
    {
        return;
    }
    // A release that never arrived: nothing is down any more.
    if (m_focusedComponent != nullptr)
    {
        RequestComponentDropFocus(m_focusedComponent);
    }
    m_primaryPointerId = 0;
}

bool UserInterfaceManager::AnyPointerDown() const
{
    for (PointerInputDevice const* device : InputManager::GetInstance()->GetPointerDevices())
    {
        PointerStateEnumerator pointers = device->GetEnumerator();
        while (pointers.MoveNext())
        {
            if (pointers.Current().m_down != 0)
            {
                return true;
            }
        }
    }
    return false;
}

// Hands this frame's result on to m_lastFrameConsumed, which HandleInput reads throughout the next
// frame.
bool UserInterfaceManager::EndHandleInput()
{
    m_lastFrameConsumed = m_frameConsumed;
    return m_frameConsumed == 1;
}

bool UserInterfaceManager::HandleInput(InputEvent* event)
{
    const bool consumed = HandleInputInternal(event);
    // The flag stays set for the rest of the frame. Events answered before the consuming one are
    // not taken back.
    m_frameConsumed |= consumed ? 1 : 0;
    // A consumed event hides the rest of its frame and the whole next frame from the game.
    return m_frameConsumed != 0 || m_lastFrameConsumed != 0;
}

bool UserInterfaceManager::HandleInputInternal(InputEvent* event)
{
    if (!IsInitialised() || event == nullptr)
    {
        return false;
    }
    QuoinUI::Input::InputEventParameters const parameters =
        QuoinUI::Input::InputEventParameters::CreateNew(event, nullptr, true);
    // The order matters: the external delegates are called only when the component side returns
    // false.
    return HandleInputInternal(parameters) || HandleInputExternal(parameters);
}

// Returns true if the event should go no further. The steps run in a fixed order: touch record,
// editor, key press, then pointer. An event taken by the editor is still passed on to the
// components.
bool UserInterfaceManager::HandleInputInternal(QuoinUI::Input::InputEventParameters const& parameters)
{
    bool handled = false;
    // Done before the root check, so touch records follow the pointers even while there is no
    // component tree.
    if (parameters.m_pointer)
    {
        HandleInputTouch(parameters);
    }
    if (m_root == nullptr)
    {
        return false;
    }
    if (HandleInputEditor(parameters))
    {
        handled = true;
    }
    const bool keyPress = parameters.m_keyPressed || parameters.m_gamepadPressed;
    if (keyPress)
    {
        HandleInputKeyPressed(handled, parameters.m_key);
    }
    // A key press that was handled is not also dispatched as a pointer event. For other events,
    // handled does not stop the dispatch.
    if (!(keyPress && handled) && (parameters.m_pointer || parameters.m_activeTouch))
    {
        if (UITouchInfo* record = FindRecordOf(parameters))
        {
            // The three tests are independent, so one event with several flags set reaches several
            // handlers, in the order press, move, release.
            if (parameters.m_pointerPressed)
            {
                HandleInputTouchPressed(*record, handled);
            }
            if (parameters.m_pointerMoved)
            {
                HandleInputTouchMoved(*record, handled);
            }
            if (parameters.m_pointerReleased)
            {
                HandleInputTouchReleased(*record, handled);
            }
        }
    }
    // While a component has focus, every event that gets here counts as consumed, even a key
    // nobody took, and so never reaches the external delegates.
    if (m_frameConsumed == 1 || handled || m_focusedComponent != nullptr)
    {
        return true;
    }
    return PrimaryPointerOverBlockingComponent();
}

// Finds the record by pointer id. An active touch without one, such as an event with id 0, falls
// back to the primary pointer's record; any other pointer gives null.
UITouchInfo* UserInterfaceManager::FindRecordOf(QuoinUI::Input::InputEventParameters const& parameters)
{
    UITouchInfo* record = GetTouchInfo(parameters.m_pointerId);
    if (record == nullptr && parameters.m_activeTouch)
    {
        record = &m_primaryPointerRecord;
    }
    return record;
}

// Saves repeated tree searches: once tested, a pointer still at its frame start position is not
// tested again. Returning false is then right, because an earlier true result would have set
// m_frameConsumed and the caller would have returned before getting here. The caller has also
// checked that m_root is not null.
bool UserInterfaceManager::PrimaryPointerOverBlockingComponent()
{
    const _Vector2<float> position = m_primaryPointerRecord.m_position;
    if (m_blockingTestDone != 0 &&
        QuoinUIUtil::Vector2Equal(position, m_frameStartPointerPosition, UIInputLocal::kPositionTolerance))
    {
        return false;
    }
    m_blockingTestDone = 1;
    return m_root->PointInsideBlockingComponent(position, nullptr);
}

// Offers an event the components left alone to the key delegates, then to the pointer delegates. A
// key delegate that handles it keeps it from the pointer delegates. Unset delegates are skipped.
bool UserInterfaceManager::HandleInputExternal(QuoinUI::Input::InputEventParameters const& parameters)
{
    bool handled = false;
    const bool key = parameters.m_keyboard || parameters.m_gamepad;
    if (key && parameters.m_pressed && m_externalKeyPressed)
    {
        m_externalKeyPressed(parameters.m_key, handled);
    }
    if (key && parameters.m_released && m_externalKeyReleased)
    {
        m_externalKeyReleased(parameters.m_key, handled);
    }
    if (handled || !(parameters.m_pointer || parameters.m_activeTouch))
    {
        return handled;
    }
    UITouchInfo* record = FindRecordOf(parameters);
    if (record == nullptr)
    {
        return handled;
    }
    const std::pair<bool, ExternalPointerDelegate*> pointerHandlers[] = {
        {parameters.m_pointerPressed, &m_externalPointerPressed},
        {parameters.m_pointerMoved, &m_externalPointerMoved},
        {parameters.m_pointerReleased, &m_externalPointerReleased},
        {parameters.m_tap, &m_externalTap},
    };
    // The loop does not stop once handled is set: an event that is both a release and a tap calls
    // both delegates.
    for (auto const& entry : pointerHandlers)
    {
        if (entry.first && *entry.second)
        {
            (*entry.second)(*record, handled);
        }
    }
    return handled;
}

// Brings the primary pointer and the touch record up to date before any component hears of the
// event. An event with id 0 can move the primary position but gets no record.
void UserInterfaceManager::HandleInputTouch(QuoinUI::Input::InputEventParameters const& parameters)
{
    const bool primary = parameters.m_activeTouch;
    if (primary && parameters.m_pressed)
    {
        m_primaryPointerId = parameters.m_pointerId;
    }
    // Cleared before the release is dispatched. IsPrimaryTouch accepts every record while the id
    // is 0, so this release still takes the primary path.
    if (primary && parameters.m_released)
    {
        m_primaryPointerId = 0;
    }
    if (primary)
    {
        m_primaryPointerRecord.m_position = parameters.m_position;
    }
    if (parameters.m_pointerId == 0)
    {
        return;
    }
    UITouchInfo& record = GetOrCreateTouchInfo(parameters.m_pointerId);
    record.m_position = parameters.m_position;
    if (parameters.m_pressed)
    {
        record.m_pressPosition = parameters.m_position;
        // Starting from the press position gives the first movement zero length, instead of a jump
        // from wherever the record was last used.
        record.m_previousPosition = parameters.m_position;
        record.m_pressTime = Timing::GetCurrentMilliseconds();
        record.m_pressed = 1;
    }
    // Clearing m_pressed frees the record for reuse, but the id stays, so the release dispatch
    // that follows can still find it.
    if (parameters.m_released)
    {
        record.m_pressPosition = _Vector2<float>(0.0f, 0.0f);
        record.m_pressTime = 0;
        record.m_pressed = 0;
    }
}

// Tries three sources in turn: the record that already has this id, one that is unused or no
// longer pressed, and a new one at the end. If touch 7 has been released when touch 9 arrives, 9
// may take over its record. The owner is cleared on reuse, so a new touch does not inherit the old
// one's; m_index stays, as it names the place and not the touch.
UITouchInfo& UserInterfaceManager::GetOrCreateTouchInfo(u32 pointerId)
{
    if (UITouchInfo* existing = GetTouchInfo(pointerId))
    {
        return *existing;
    }
    for (UITouchInfo& record : m_touchRecords)
    {
        if (record.m_touchId == 0 || record.m_pressed == 0)
        {
            record.m_pressed = 0;
            record.m_position = _Vector2<float>(0.0f, 0.0f);
            record.m_pressTime = 0;
            record.m_pressPosition = _Vector2<float>(0.0f, 0.0f);
            record.m_owner = nullptr;
            record.m_touchId = pointerId;
            return record;
        }
    }
    UITouchInfo added;
    // Read before the push, the size is the index the new record will have: with 10 records it
    // gets 10. The push may move the vector, so pointers to records must not be held across this
    // call.
    added.m_index = static_cast<int>(m_touchRecords.size());
    added.m_touchId = pointerId;
    m_touchRecords.push_back(added);
    return m_touchRecords.back();
}

// Id 0 marks an unused record and so never matches. A released touch can still be found until its
// record is reused.
UITouchInfo* UserInterfaceManager::GetTouchInfo(u32 pointerId)
{
    for (auto record = m_touchRecords.rbegin(); record != m_touchRecords.rend(); ++record)
    {
        if (record->m_touchId == pointerId && pointerId != 0)
        {
            return &*record;
        }
    }
    return nullptr;
}

// With no primary pointer down, every record counts as primary. That covers the release of the
// primary pointer itself, whose id is already cleared by then.
bool UserInterfaceManager::IsPrimaryTouch(UITouchInfo const& record) const
{
    return m_primaryPointerId == 0 || record.m_touchId == m_primaryPointerId;
}

_Vector2<float> UserInterfaceManager::TouchPoint(UITouchInfo const& record) const
{
    return IsPrimaryTouch(record) ? m_primaryPointerRecord.m_position : record.m_position;
}

// Refills the shared list, so an earlier result is gone after this call. Needs a root.
void UserInterfaceManager::CollectTouchedComponents(_Vector2<float> const& point)
{
    m_touchedList.clear();
    m_root->FindTouchedComponents(point, m_touchedList);
}

// The focused component hears of the press first, then the components under the point from front
// to back. Single-touch components react to the primary pointer only.
void UserInterfaceManager::HandleInputTouchPressed(UITouchInfo& record, bool& handled)
{
    const bool primary = IsPrimaryTouch(record);
    const _Vector2<float> point = TouchPoint(record);
    if (primary)
    {
        m_primaryDown = 1;
    }
    // A focused multi-touch component gets every press. A single-touch one is told here only of
    // primary presses outside it; those inside can reach it through the list below.
    if (Component* focused = m_focusedComponent)
    {
        if (focused->IsMultiTouchEnabled())
        {
            handled |= focused->SendMultiTouchDownEvent(record);
        }
        else if (primary && !focused->PointInside(point))
        {
            handled |= focused->SendTouchDownOutsideEvent(point);
        }
    }
    CollectTouchedComponents(point);
    bool taken = false;
    // Front to back; a handler may delete components, which then leave the list as nulls.
    for (size_t i = m_touchedList.size(); i-- > 0;)
    {
        Component* component = i < m_touchedList.size() ? m_touchedList[i] : nullptr;
        if (component == nullptr)
        {
            continue;
        }
        if (component->IsMultiTouchEnabled())
        {
            // After one component has taken the press, those behind it get it only if they ask for
            // obscured presses, and their answer is ignored.
            if (!taken)
            {
                taken = component->SendMultiTouchDownEvent(record);
            }
            else if (component->GetReceivesObscuredTouchDown())
            {
                component->SendMultiTouchDownEvent(record);
            }
        }
        else if (primary)
        {
            if (!taken)
            {
                taken = component->SendTouchDownEvent(point, false);
            }
            else if (component->GetReceivesObscuredTouchDown())
            {
                component->SendTouchDownEvent(point, true);
            }
        }
        // Checks that the list still holds the component before calling it, since its own handler
        // may have deleted it. A blocking component ends the walk, so even receivers of obscured
        // presses behind it hear nothing.
        if (i < m_touchedList.size() && m_touchedList[i] == component && component->BlocksInputFromGame())
        {
            taken = true;
            break;
        }
    }
    handled |= taken;
}

// The focused component and the touch's owner get the move first. Other components under the point
// then join in only if they accept foreign moves, or freely if there is neither focus nor owner.
void UserInterfaceManager::HandleInputTouchMoved(UITouchInfo& record, bool& handled)
{
    const bool primary = IsPrimaryTouch(record);
    const _Vector2<float> point = TouchPoint(record);
    Component* focused = m_focusedComponent;
    Component* owner = record.m_owner;
    if (focused != nullptr)
    {
        if (focused->IsMultiTouchEnabled())
        {
            handled |= focused->SendMultiTouchMovedEvent(record);
        }
        else if (primary)
        {
            handled |= focused->SendTouchMovedEvent(point);
        }
        // Read again, because the handler just called may have changed or deleted the owner. An
        // owner that is also the focused component is passed over, so it does not get the move
        // twice.
        owner = record.m_owner;
        if (owner != nullptr && owner != m_focusedComponent && owner->GetReceivesForeignTouchMoves())
        {
            handled |= owner->SendMultiTouchMovedEvent(record);
        }
    }
    else if (owner != nullptr)
    {
        handled |= owner->SendMultiTouchMovedEvent(record);
    }
    // The handlers above may have changed focus or ownership, so the loop below works with fresh
    // values.
    focused = m_focusedComponent;
    owner = record.m_owner;
    CollectTouchedComponents(point);
    bool taken = false;
    for (size_t i = m_touchedList.size(); i-- > 0 && !taken;)
    {
        Component* component = i < m_touchedList.size() ? m_touchedList[i] : nullptr;
        if (component == nullptr)
        {
            continue;
        }
        // Example: with no focus and no owner, all components under the point take part. Once one
        // of them owns the touch, the others need GetReceivesForeignTouchMoves, and the owner
        // itself is left out because it was served above.
        const bool guarded = focused != nullptr || owner != nullptr;
        const bool takesPart =
            !guarded || (component != focused && component != owner && component->GetReceivesForeignTouchMoves());
        if (takesPart)
        {
            if (component->IsMultiTouchEnabled())
            {
                taken |= component->SendMultiTouchMovedEvent(record);
            }
            else if (primary)
            {
                taken |= component->SendTouchMovedEvent(point);
            }
        }
        if (i < m_touchedList.size() && m_touchedList[i] == component && component->BlocksInputFromGame())
        {
            taken = true;
        }
    }
    handled |= taken;
}

// Sends the release to the focused component or, without one, to the owner. A single-touch
// component hears of it only while focused. The owner stays in the record afterwards.
void UserInterfaceManager::HandleInputTouchReleased(UITouchInfo& record, bool& handled)
{
    const bool primary = IsPrimaryTouch(record);
    const _Vector2<float> point = TouchPoint(record);
    if (primary)
    {
        m_primaryDown = 0;
    }
    Component* focused = m_focusedComponent;
    Component* owner = record.m_owner;
    if (focused != nullptr)
    {
        if (focused->IsMultiTouchEnabled())
        {
            handled |= focused->SendMultiTouchUpEvent(record);
        }
        else if (primary)
        {
            handled |= focused->SendTouchUpEvent(point);
        }
    }
    else if (owner != nullptr)
    {
        handled |= owner->SendMultiTouchUpEvent(record);
    }
    CollectTouchedComponents(point);
    bool taken = false;
    for (size_t i = m_touchedList.size(); i-- > 0 && !taken;)
    {
        Component* component = i < m_touchedList.size() ? m_touchedList[i] : nullptr;
        if (component == nullptr)
        {
            continue;
        }
        // Asks the members and not the locals, so if an up handler has just given up focus or
        // ownership, the components under the point can still get the release.
        if (m_focusedComponent == nullptr && record.m_owner == nullptr && component->IsMultiTouchEnabled())
        {
            taken |= component->SendMultiTouchUpEvent(record);
        }
        if (i < m_touchedList.size() && m_touchedList[i] == component && component->BlocksInputFromGame())
        {
            taken = true;
        }
    }
    handled |= taken;
}

// Offers the key to the focused component, then to the on-screen keyboard, then to the components
// that listen for it. The first two end the search when they take it.
void UserInterfaceManager::HandleInputKeyPressed(bool& handled, u32 key)
{
    if (m_focusedComponent != nullptr && m_focusedComponent->SendKeyPressedEvent(key))
    {
        handled = true;
        return;
    }
    // While the on-screen keyboard is up or edits a field, it takes every key that is left.
    Keyboard* keyboard = Keyboard::GetInstance();
    if (keyboard->IsKeyboardShown() || keyboard->GetActiveField() != nullptr)
    {
        keyboard->KeyPressed(key);
        handled = true;
        return;
    }
    m_touchedList.clear();
    m_root->FindKeyPressComponents(key, m_touchedList);
    bool taken = false;
    for (size_t i = m_touchedList.size(); i-- > 0;)
    {
        // A handler may delete components and so shrink the list.
        Component* component = i < m_touchedList.size() ? m_touchedList[i] : nullptr;
        // Once the key is taken, only components that ask for handled keys still get it.
        if (component == nullptr || (taken && !component->GetReceivesHandledKeys()))
        {
            continue;
        }
        taken |= component->SendKeyPressedEvent(key);
    }
    handled |= taken;
}

void UserInterfaceManager::RequestComponentFocus(Component* component)
{
    RequestComponentFocus(component, false);
}

// Moves focus to a component, or clears it when given null. A locked focus refuses the request
// unless its holder is marked for deletion; such a holder is replaced without NotifyFocusLost.
// Asking again for the component already in focus changes nothing, not even the lock.
void UserInterfaceManager::RequestComponentFocus(Component* component, bool lock)
{
    if (component == m_focusedComponent)
    {
        return;
    }
    if (m_focusedComponent != nullptr && !m_focusedComponent->IsMarkedForDeletion())
    {
        if (m_focusLock != 0)
        {
            return;
        }
        RequestComponentDropFocus(m_focusedComponent);
    }
    // Set before the notification, so the component already holds focus when its handler runs.
    m_focusedComponent = component;
    m_focusLock = lock ? 1 : 0;
    if (component != nullptr)
    {
        component->NotifyFocusGained();
    }
}

// Ignores a component that does not hold focus, so nobody can drop another's. Focus and lock are
// cleared before the notification, so the handler sees that focus is free.
void UserInterfaceManager::RequestComponentDropFocus(Component* component)
{
    if (component == nullptr || component != m_focusedComponent || component->IsMarkedForDeletion())
    {
        return;
    }
    m_focusedComponent = nullptr;
    m_focusLock = 0;
    component->NotifyFocusLost();
}

// The first component to ask gets the touch; asking again as owner returns true, anyone else gets
// false. Releasing the pointer does not end ownership: it lasts until the owner drops it or is
// forgotten, or the record is reset or reused.
bool UserInterfaceManager::RequestTouchOwnership(u32 pointerId, Component* component)
{
    UITouchInfo* record = GetTouchInfo(pointerId);
    if (record == nullptr)
    {
        return false;
    }
    if (record->m_owner != nullptr)
    {
        return record->m_owner == component;
    }
    record->m_owner = component;
    return true;
}

void UserInterfaceManager::DropTouchOwnership(u32 pointerId, Component* component)
{
    UITouchInfo* record = GetTouchInfo(pointerId);
    if (record != nullptr && record->m_owner == component)
    {
        record->m_owner = nullptr;
    }
}

// Replaces both delegates at once; passing an empty one switches that callback off.
void UserInterfaceManager::SetExternalKeyDelegates(ExternalKeyDelegate const& pressed, ExternalKeyDelegate const& released)
{
    m_externalKeyPressed = pressed;
    m_externalKeyReleased = released;
}

void UserInterfaceManager::SetExternalPointerDelegates(ExternalPointerDelegate const& pressed,
                                                       ExternalPointerDelegate const& moved,
                                                       ExternalPointerDelegate const& released,
                                                       ExternalPointerDelegate const& tap)
{
    m_externalPointerPressed = pressed;
    m_externalPointerMoved = moved;
    m_externalPointerReleased = released;
    m_externalTap = tap;
}

// Removes every reference the input state holds to a component, without notifying it, so it has to
// run before the component is freed.
void UserInterfaceManager::ForgetInputComponent(Component* component)
{
    if (m_focusedComponent == component)
    {
        m_focusedComponent = nullptr;
        m_focusLock = 0;
    }
    for (UITouchInfo& record : m_touchRecords)
    {
        if (record.m_owner == component)
        {
            record.m_owner = nullptr;
        }
    }
    // Entries become null instead of being erased, so the indices of a running dispatch stay
    // right. If a loop at index 3 saw index 1 erased, the component it had just served would slide
    // to index 2 and be called again.
    std::replace(m_touchedList.begin(), m_touchedList.end(), component, static_cast<Component*>(nullptr));
}

} // namespace Vantle
