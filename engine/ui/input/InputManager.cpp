/*
 * Owns the input devices, loads the mapping file that ties their keys to actions, and steps them
 * once per update. Init creates the devices, LoadConfigFile then hands them the accepted lines as
 * shared mappers, and Update runs them between the handler's begin and end calls. Key queries go
 * through the same device list. SpoofTouch only records a position, which a later Update turns
 * into emulated touch events for the focus mouse. Loading and updating hold each other off through
 * m_loading and m_updating.
 */
#include "ui/input/InputManager.h"

#include "core/base/SmartPtr.h"
#include "core/device/PowerManager.h"
#include "core/io/File.h"
#include "core/runtime/Timing.h"
#include "core/text/StringHash.h"
#include "ui/input/FocusMouse.h"
#include "ui/input/IInputEventHandler.h"
#include "ui/input/InputActionMapper.h"
#include "ui/input/InputDeviceController.h"
#include "ui/input/InputDeviceControllerApple.h"
#include "ui/input/InputDeviceControllerAppleIcade.h"
#include "ui/input/InputEvent.h"
#include "ui/input/InputKeys.h"
#include "ui/input/KeyboardInputDevice.h"
#include "ui/input/NullControllerDevice.h"
#include "ui/input/SimulatedMouseDevice.h"
#include "ui/input/ThreadedTouchInputDevice.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace
{
namespace InputManagerLocal
{
const float kButtonValue = 1.0f;
const unsigned kFirstGameControllerType = 14;
const unsigned kLastGameControllerType = 15;
const u32 kNumberedNameCount = 16;
const u32 kMouseButtonCount = 8;
const u8 kTab = 9;
const u8 kLineFeed = 10;
const u8 kSpace = 32;
/// Bytes outside this range (control bytes, carriage returns, bytes from 176 up) are dropped.
const u8 kFirstNameByte = 33;
const u8 kLastNameByte = 175;

// The parts of a mapping line in their order: ':' ends the action, ';' ends the keys, and a line
// feed or the end of the file ends the kinds. A line only moves forward through them.
enum Stage : int
{
    STAGE_ACTION = 0,
    STAGE_KEYS = 1,
    STAGE_KINDS = 2,
};

typedef std::vector<std::pair<u32, u32>> NameTable;

u32 Hash(std::string const& name)
{
    return StringHash(name.c_str(), static_cast<int>(name.size()));
}

// Names count from 1 and ids from firstId: "Touch" with 16 and 137 gives "Touch1" as 137 up to
// "Touch16" as 152. The count must not reach into the next run, which here starts at 153.
void AddNumbered(NameTable& table, char const* prefix, u32 count, u32 firstId)
{
    for (u32 i = 0; i < count; ++i)
    {
        table.emplace_back(Hash(prefix + std::to_string(i + 1)), firstId + i);
    }
}

void AddNamed(NameTable& table, char const* name, u32 id)
{
    table.emplace_back(Hash(name), id);
}

NameTable BuildKeyTable()
{
    using namespace Vantle::InputKeys;
    NameTable table;
    AddNumbered(table, "MouseButton", kMouseButtonCount, kMouseButton1);
    AddNamed(table, "MouseAxisX", kMouseAxisX);
    AddNamed(table, "MouseAxisY", kMouseAxisY);
    AddNamed(table, "MouseAxisZ", kMouseAxisZ);
    AddNumbered(table, "Touch", kNumberedNameCount, kTouch1);
    AddNumbered(table, "TouchAxisX", kNumberedNameCount, kTouchAxisX1);
    AddNumbered(table, "TouchAxisY", kNumberedNameCount, kTouchAxisY1);
    AddNamed(table, "AccelAxisX", 185);
    AddNamed(table, "AccelAxisY", 186);
    AddNamed(table, "AccelAxisZ", 187);
    AddNamed(table, "Gamepad_DPad_Up", kGamepadDPadUp);
    AddNamed(table, "Gamepad_DPad_Down", kGamepadDPadDown);
    AddNamed(table, "Gamepad_DPad_Left", kGamepadDPadLeft);
    AddNamed(table, "Gamepad_DPad_Right", kGamepadDPadRight);
    AddNamed(table, "Gamepad_A", kGamepadA);
    AddNamed(table, "Gamepad_B", kGamepadB);
    AddNamed(table, "Gamepad_X", kGamepadX);
    AddNamed(table, "Gamepad_Y", kGamepadY);
    AddNamed(table, "Gamepad_LeftShoulder", kGamepadLeftShoulder);
    AddNamed(table, "Gamepad_RightShoulder", kGamepadRightShoulder);
    AddNamed(table, "Gamepad_Pause", kGamepadPause);
    AddNamed(table, "Gamepad_Start", kGamepadStart);
    AddNamed(table, "Gamepad_Select", kGamepadSelect);
    AddNamed(table, "Gamepad_LeftStickPress", kGamepadLeftStickPress);
    AddNamed(table, "Gamepad_RightStickPress", kGamepadRightStickPress);
    AddNamed(table, "Gamepad_LeftStickX", kGamepadLeftStickX);
    AddNamed(table, "Gamepad_LeftStickY", kGamepadLeftStickY);
    AddNamed(table, "Gamepad_RightStickX", kGamepadRightStickX);
    AddNamed(table, "Gamepad_RightStickY", kGamepadRightStickY);
    AddNamed(table, "Gamepad_LeftTrigger", kGamepadLeftTrigger);
    AddNamed(table, "Gamepad_RightTrigger", kGamepadRightTrigger);
    AddNamed(table, "Pointer", kPointer);
    return table;
}

// The kinds are single bits, so the names of one line can be combined: "pressed,released" becomes
// 1 | 4 = 5.
NameTable BuildKindTable()
{
    NameTable table;
    AddNamed(table, "pressed", Vantle::InputEvent::kStatePressed);
    AddNamed(table, "released", Vantle::InputEvent::kStateReleased);
    AddNamed(table, "down", Vantle::InputEvent::kStateDown);
    AddNamed(table, "up", Vantle::InputEvent::kStateUp);
    AddNamed(table, "move", Vantle::InputEvent::kStateMove);
    return table;
}

// Returns the id of the first row with that hash, or 0 when there is none. No row uses 0 as its
// id, so 0 can stand for an unknown name.
u32 Lookup(NameTable const& table, u32 hash)
{
    for (std::pair<u32, u32> const& row : table)
    {
        if (row.first == hash)
        {
            return row.second;
        }
    }
    return 0;
}

/// The state of one line of the mapping file while it is read.
struct LineReader
{
    std::string m_token;
    int m_stage = STAGE_ACTION;
    u32 m_actionId = 0;
    std::vector<u32> m_keys;
    u32 m_kindMask = 0;
    /// A name too long or a separator out of place: the line makes no action.
    bool m_refused = false;

    // An empty token, as between two commas, gives 0 without being hashed.
    u32 TokenHash() const { return m_token.empty() ? 0 : Hash(m_token); }

    void StartLine()
    {
        m_token.clear();
        m_stage = STAGE_ACTION;
        m_actionId = 0;
        m_keys.clear();
        m_kindMask = 0;
        m_refused = false;
    }
};
} // namespace InputManagerLocal
} // namespace

namespace Vantle
{

InputManager* InputManager::GetInstance()
{
    // Constructed at the first call and destroyed at program exit, where the destructor runs
    // Destroy for devices still held.
    static InputManager s_instance;
    return &s_instance;
}

InputManager::InputManager()
    : m_loading(0), m_updating(0), m_devices(), m_pointerDevices(), m_inputArea(0.0f, 0.0f, 1.0f, 1.0f),
      m_controllerDevice(nullptr), m_keyboardDevice(nullptr), m_spoofPending(0), m_emulatedTouchDown(0), m_pressFrame(0),
      m_spoofPosition(0.0f, 0.0f), m_emulatedPointer(), m_emulatedPointerReference()
{
    // Taken once, so every emulated touch of this manager carries the same pointer id.
    m_emulatedPointer.m_pointerId = PointerIDGenerator::NextID();
    m_emulatedPointer.m_flag = 1;
}

InputManager::~InputManager()
{
    Destroy();
}

// Does nothing while devices exist, so a repeated call adds no second set. After Destroy the list
// is empty and the devices are built anew. The order of the calls below is the order in which
// devices are updated and queried.
void InputManager::Init(unsigned)
{
    if (!m_devices.empty())
    {
        return;
    }
    ThreadedTouchInputDevice* touch = new ThreadedTouchInputDevice();
    touch->Init();
    TouchInputDevice::SetInstance(touch);
    // The cast picks the overload that also lists the device in m_pointerDevices.
    AddInputDevice(static_cast<PointerInputDevice*>(touch));

    // Constructed from the touch device, which therefore has to come first.
    SimulatedMouseDevice* mouse = new SimulatedMouseDevice(*touch);
    mouse->Init();
    AddInputDevice(mouse);

    InputDeviceControllerAppleIcade* arcade = new InputDeviceControllerAppleIcade();
    arcade->Init();
    AddInputDevice(arcade);

    if (InputDeviceControllerApple::IsSupported())
    {
        InputDeviceControllerApple* controllers = new InputDeviceControllerApple();
        controllers->Init();
        AddInputDevice(controllers);
        m_controllerDevice = controllers;
    }
    else if (m_controllerDevice == nullptr)
    {
        NullControllerDevice* none = new NullControllerDevice();
        none->Init();
        AddInputDevice(none);
        m_controllerDevice = none;
    }

    FocusMouse* focus = new FocusMouse();
    focus->Init();
    AddInputDevice(focus);

    // Last: a desktop keyboard answers only the key queries, after the original devices.
    KeyboardInputDevice* keyboard = new KeyboardInputDevice();
    keyboard->Init();
    AddInputDevice(keyboard);
    m_keyboardDevice = keyboard;
}

// The manager takes ownership: Destroy deletes whatever was added, so a device must come from new
// and be added once. Null is ignored.
void InputManager::AddInputDevice(InputDevice* device)
{
    if (device != nullptr)
    {
        m_devices.push_back(device);
    }
}

void InputManager::AddInputDevice(PointerInputDevice* device)
{
    if (device != nullptr)
    {
        m_pointerDevices.push_back(device);
        m_devices.push_back(device);
    }
}

void InputManager::Destroy()
{
    m_loading = 0;
    m_updating = 0;
    // Deleting through m_devices alone is enough, since m_pointerDevices only repeats pointers
    // that are in this list too.
    for (InputDevice* device : m_devices)
    {
        device->ClearActions(0);
        device->Destroy();
        delete device;
    }
    m_devices.clear();
    m_pointerDevices.clear();
    // Both pointed at devices just deleted. A controller pointer left set would also stop the next
    // Init from adding its NullControllerDevice.
    m_controllerDevice = nullptr;
    m_keyboardDevice = nullptr;
    m_spoofPending = 0;
    m_emulatedTouchDown = 0;
}

// Takes a hash made by StringHash over the exact name, as the table rows are. The table is built
// at the first call and kept; an unknown name gives 0.
unsigned InputManager::ParseKey(unsigned nameHash)
{
    static const InputManagerLocal::NameTable s_keys = InputManagerLocal::BuildKeyTable();
    return InputManagerLocal::Lookup(s_keys, nameHash);
}

unsigned InputManager::ParseAction(unsigned nameHash)
{
    static const InputManagerLocal::NameTable s_kinds = InputManagerLocal::BuildKindTable();
    return InputManagerLocal::Lookup(s_kinds, nameHash);
}

// Creates one mapper per line and offers it to every device for every key: two keys and the six
// devices of Init make 12 AddAction calls. Only devices already in the list are reached, so Init
// has to run before a file is loaded.
void InputManager::AddMapping(u32 actionId, std::vector<u32> const& keys, u32 kindMask, u32 sourceId)
{
    // Held here while the devices take it: a device that already has the action keeps its own
    // mapper, and this one then goes when the last holder lets it go.
    SmartPtr<InputActionMapper> mapper(new InputActionMapper(InputActionMapper::Callback(), actionId, sourceId));
    for (u32 key : keys)
    {
        for (InputDevice* device : m_devices)
        {
            device->AddAction(key, kindMask, mapper.Get());
        }
    }
}

// Reads lines of the form action:key,key;kind,kind. For "Jump:Touch1,MouseButton1;pressed,down"
// the colon stores the hash of "Jump", the comma key 137, the semicolon key 126, the next comma
// kind 1, and the line end adds kind 2 for a mask of 3. True means that the file was read, not
// that a line was mapped. Must not be called from a callback inside Update on the same thread,
// because the wait below lasts until that Update has finished.
bool InputManager::LoadConfigFile(char const* path)
{
    using namespace InputManagerLocal;
    // Raised before the wait, so that an Update starting from now on returns at once while one
    // already under way can finish.
    m_loading = 1;
    while (m_updating != 0)
    {
        PowerManager::GetInstance()->Update();
    }
    if (path == nullptr || !File::Exists(path, 0))
    {
        // Every way out has to clear the flag, or Update would go on returning early.
        m_loading = 0;
        return false;
    }
    File file(path, 0, 0);
    if (!file.Load(nullptr, 0))
    {
        PowerManager::GetInstance()->Update();
        m_loading = 0;
        return false;
    }
    // Derived from the path alone, so all mappers of one file carry the same source id.
    const u32 sourceId = StringHash(path, static_cast<int>(std::strlen(path)));
    u8 const* bytes = static_cast<u8 const*>(file.Data());
    const u32 size = file.Size();

    LineReader line;
    auto endLine = [&]() {
        // Only a line that got past its semicolon can map anything; blank or partial lines are
        // just reset. The last kind has no comma after it, so it is added here. An unknown kind
        // adds no bit, and a line left with mask 0 is dropped.
        if (line.m_stage == STAGE_KINDS && !line.m_refused)
        {
            line.m_kindMask |= ParseAction(line.TokenHash());
            if (line.m_actionId != 0 && !line.m_keys.empty() && line.m_kindMask != 0)
            {
                AddMapping(line.m_actionId, line.m_keys, line.m_kindMask, sourceId);
            }
        }
        line.StartLine();
    };
    for (u32 i = 0; i < size && bytes != nullptr; ++i)
    {
        const u8 byte = bytes[i];
        // Skipped even inside a name, so "Mouse Button1" reads as "MouseButton1".
        if (byte == kTab || byte == kSpace)
        {
            continue;
        }
        if (byte == kLineFeed)
        {
            endLine();
            continue;
        }
        // Tested after the line feed, which must still get through to end the refused line and
        // start a fresh one.
        if (line.m_refused)
        {
            continue;
        }
        switch (byte)
        {
        case ':':
            // A second colon, or one after the semicolon, refuses the whole line.
            if (line.m_stage != STAGE_ACTION)
            {
                line.m_refused = true;
                break;
            }
            line.m_actionId = line.TokenHash();
            line.m_keys.clear();
            line.m_stage = STAGE_KEYS;
            line.m_token.clear();
            break;
        case ',':
            if (line.m_stage == STAGE_KEYS)
            {
                // An unknown key name is stored as 0 and does not refuse the line; its other keys
                // are still mapped.
                line.m_keys.push_back(ParseKey(line.TokenHash()));
            }
            else
            {
                line.m_kindMask |= ParseAction(line.TokenHash());
            }
            line.m_token.clear();
            break;
        case ';':
            if (line.m_stage != STAGE_KEYS)
            {
                line.m_refused = true;
                break;
            }
            line.m_keys.push_back(ParseKey(line.TokenHash()));
            // A comma before the colon also takes the kinds branch above and may have set bits, so
            // the mask starts again here.
            line.m_kindMask = 0;
            line.m_stage = STAGE_KINDS;
            line.m_token.clear();
            break;
        default:
            if (byte < kFirstNameByte || byte > kLastNameByte)
            {
                break;
            }
            // A name longer than any key or kind is refused with its line rather than cut into
            // a shorter name that could mean another key.
            if (line.m_token.size() >= kMaxTokenLength)
            {
                line.m_refused = true;
                break;
            }
            line.m_token.push_back(static_cast<char>(byte));
            break;
        }
    }
    // A last line without a line feed counts once its kinds have begun.
    endLine();
    m_loading = 0;
    return true;
}

// Emulated touch events go out before the devices take their own step. A call during loading does
// nothing at all, so a spoofed touch stays pending until an Update runs again.
void InputManager::Update(float dt)
{
    if (m_loading != 0)
    {
        return;
    }
    m_updating = 1;
    IInputEventHandler* handler = IInputEventHandler::GetInstance();
    if (handler != nullptr)
    {
        handler->BeginHandleInput(IsEmulatingTouch());
    }
    if (m_spoofPending != 0)
    {
        m_spoofPending = 0;
        // A touch already down is continued with down and move events; otherwise this is its first
        // press, whose frame is noted for the release test below.
        if (m_emulatedTouchDown != 0)
        {
            EmulateTouchDown(m_spoofPosition, false);
        }
        else
        {
            EmulateTouchDown(m_spoofPosition, true);
            m_pressFrame = Timing::GetCurrentFrameCount();
        }
        m_emulatedTouchDown = 1;
    }
    else if (m_emulatedTouchDown != 0 && Timing::GetCurrentFrameCount() != m_pressFrame)
    {
        EmulateTouchUp();
        m_emulatedTouchDown = 0;
    }
    // Index loop: a callback may add a device.
    for (size_t i = 0; i < m_devices.size(); ++i)
    {
        m_devices[i]->Update(dt);
    }
    if (handler != nullptr)
    {
        handler->EndHandleInput();
    }
    m_updating = 0;
}

// Reaches only the devices present now; one added later does not get this callback.
void InputManager::RegisterInputCallback(unsigned actionId, Callback const& callback)
{
    for (InputDevice* device : m_devices)
    {
        device->RegisterInputCallback(actionId, callback);
    }
}

// Asks the devices in list order and stops at the first that says yes, so the answer is true if
// any one of them has the key pressed. The released and down queries work the same way.
bool InputManager::IsKeyPressed(unsigned key) const
{
    for (InputDevice const* device : m_devices)
    {
        if (device->IsPressed(key))
        {
            return true;
        }
    }
    return false;
}

bool InputManager::IsKeyReleased(unsigned key) const
{
    for (InputDevice const* device : m_devices)
    {
        if (device->IsReleased(key))
        {
            return true;
        }
    }
    return false;
}

bool InputManager::IsKeyDown(unsigned key) const
{
    for (InputDevice const* device : m_devices)
    {
        if (device->IsDown(key))
        {
            return true;
        }
    }
    return false;
}

bool InputManager::IsDown(unsigned nameHash) const
{
    // An unknown name becomes key 0, and the devices are then asked about that key.
    return IsKeyDown(ParseKey(nameHash));
}

void InputManager::SetQueueEventsUntilUpdate(bool queue)
{
    for (InputDevice* device : m_devices)
    {
        device->SetQueueEventsUntilUpdate(queue);
    }
}

unsigned InputManager::GetNumberOfConnectedControllers() const
{
    using namespace InputManagerLocal;
    if (m_controllerDevice == nullptr)
    {
        return 0;
    }
    const unsigned type = m_controllerDevice->GetDeviceType();
    // The cast below is unchecked, so this test has to come first. InputDeviceControllerApple
    // reports 14 and passes; the arcade cabinet, type 16, is never stored in m_controllerDevice by
    // Init and so is not counted.
    if (type < kFirstGameControllerType || type > kLastGameControllerType)
    {
        return 0;
    }
    return static_cast<InputDeviceController const*>(m_controllerDevice)->AttachedControllerCount();
}

// Nothing is sent yet. Several calls before one Update leave a single touch at the last position,
// and holding a touch takes a new call before each Update in a later frame.
void InputManager::SpoofTouch(_Vector2<float> const& position)
{
    m_spoofPending = 1;
    m_spoofPosition = position;
}

void InputManager::EmulateTouchDown(_Vector2<float> const& position, bool firstPress)
{
    // The old values must be saved before they are overwritten. A touch moving from (0.2, 0.3) to
    // (0.4, 0.3) then shows the first as previous position, with both m_wasDown and m_down at 1.
    m_emulatedPointer.m_previousPosition = m_emulatedPointer.m_position;
    m_emulatedPointer.m_position = position;
    m_emulatedPointer.m_wasDown = m_emulatedPointer.m_down;
    m_emulatedPointer.m_down = 1;
    SendEmulatedEvents(true, firstPress);
}

void InputManager::EmulateTouchUp()
{
    // The position itself is kept, so the release is reported where the touch last was.
    m_emulatedPointer.m_previousPosition = m_emulatedPointer.m_position;
    m_emulatedPointer.m_wasDown = m_emulatedPointer.m_down;
    m_emulatedPointer.m_down = 0;
    SendEmulatedEvents(false, false);
}

// Sends one of three sets, pointer event first and the matching mouse button after it: released,
// pressed, or down with moves. Only devices of the focus mouse type receive them.
void InputManager::SendEmulatedEvents(bool down, bool firstPress)
{
    using namespace InputManagerLocal;
    m_emulatedPointerReference = PointerStatePtr{&m_emulatedPointer, m_emulatedPointer.m_pointerId};
    // Goes by index because these events can run callbacks too, and a device added by one could
    // invalidate iterators.
    for (size_t i = 0; i < m_devices.size(); ++i)
    {
        InputDevice* device = m_devices[i];
        if (device->GetDeviceType() != FocusMouse::kDeviceType)
        {
            continue;
        }
        if (!down)
        {
            device->PointerEvent(m_emulatedPointerReference, InputEvent::kStateReleased, 0);
            device->ButtonPressed(InputKeys::kMouseButton1, InputEvent::kStateReleased, kButtonValue, 0, 0);
            continue;
        }
        if (firstPress)
        {
            device->PointerEvent(m_emulatedPointerReference, InputEvent::kStatePressed, 0);
            device->ButtonPressed(InputKeys::kMouseButton1, InputEvent::kStatePressed, kButtonValue, 0, 0);
            continue;
        }
        device->PointerEvent(m_emulatedPointerReference, InputEvent::kStateDown, 0);
        device->ButtonPressed(InputKeys::kMouseButton1, InputEvent::kStateDown, kButtonValue, 0, 0);
        device->PointerEvent(m_emulatedPointerReference, InputEvent::kStateMove, 0);
        // The axis value is the absolute position, and the change is given as 0 even when the
        // touch has moved.
        device->AxisEvent(InputKeys::kMouseAxisX, InputEvent::kStateMove, m_emulatedPointer.m_position.x, 0.0f, 0, 0);
        device->AxisEvent(InputKeys::kMouseAxisY, InputEvent::kStateMove, m_emulatedPointer.m_position.y, 0.0f, 0, 0);
    }
}

} // namespace Vantle
