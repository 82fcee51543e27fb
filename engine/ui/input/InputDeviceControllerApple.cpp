/*
 * Polls the platform's controllers, turns their state into button and axis events, and answers
 * button queries from the same bits. `_Init` takes the installed framework and prepares its
 * controllers. Each `_Update` then reads the pads into bit masks, compares them with the masks of
 * the update before and sends the differences through the base class. Pause goes another way: a
 * request waits in a flag until `SendPauseStep` takes it. After `_Init` the platform is reached
 * through `Framework`, so a removed framework reads as no controllers.
 */
#include "ui/input/InputDeviceControllerApple.h"

#include "core/device/DeviceProperties.h"
#include "core/text/Version.h"
#include "core/text/VersionParser.h"
#include "ui/input/IGameControllerFramework.h"
#include "ui/input/InputEvent.h"
#include "ui/input/InputKeys.h"

#include <algorithm>

namespace
{
namespace ControllerAppleLocal
{
/// The framework counts a dpad direction as pressed only above this.
const float kDPadPressedThreshold = 0.99f;
/// Versions of the operating system above this one have the game-controller framework.
const int kLastUnsupportedMajorVersion = 6;
const char* const kUnknownName = "Unknown";
const float kPressedValue = 1.0f;
const float kReleasedValue = 0.0f;

// The index is the bit number in the state masks, so the order must match the bits set in
// `ReadGamepadButtonState`: B is entry 5 and its bit is 0x20.
const u32 kBitKeys[Vantle::InputDeviceControllerApple::kSentButtonCount] = {
    Vantle::InputKeys::kGamepadDPadUp,         Vantle::InputKeys::kGamepadDPadDown,
    Vantle::InputKeys::kGamepadDPadLeft,       Vantle::InputKeys::kGamepadDPadRight,
    Vantle::InputKeys::kGamepadA,              Vantle::InputKeys::kGamepadB,
    Vantle::InputKeys::kGamepadX,              Vantle::InputKeys::kGamepadY,
    Vantle::InputKeys::kGamepadLeftShoulder,   Vantle::InputKeys::kGamepadRightShoulder,
    Vantle::InputKeys::kGamepadSelect,         Vantle::InputKeys::kGamepadPause,
    Vantle::InputKeys::kGamepadStart,          Vantle::InputKeys::kGamepadLeftStickPress,
    Vantle::InputKeys::kGamepadRightStickPress,
};

// Limits an inverted state to bits that have a key; 15 keys would give 0x7FFF.
const u32 kSentBitsMask = (1u << Vantle::InputDeviceControllerApple::kSentButtonCount) - 1u;

/// The keys the per-controller queries answer, with their bits.
struct QueryKey
{
    u32 m_key;
    u32 m_bit;
};
// B, Y and the shoulder buttons are sent as events but have no entry here, so the queries answer
// false for them.
const QueryKey kQueryKeys[] = {
    {Vantle::InputKeys::kGamepadDPadUp, 0x1},    {Vantle::InputKeys::kGamepadDPadDown, 0x2},
    {Vantle::InputKeys::kGamepadDPadLeft, 0x4},  {Vantle::InputKeys::kGamepadDPadRight, 0x8},
    {Vantle::InputKeys::kGamepadA, 0x10},        {Vantle::InputKeys::kGamepadX, 0x40},
    {Vantle::InputKeys::kGamepadStart, Vantle::InputDeviceControllerApple::kStartBit},
};

u32 Bit(bool set, u32 bit)
{
    return set ? bit : 0u;
}
} // namespace ControllerAppleLocal
} // namespace

namespace Vantle
{

IGameControllerFramework* IGameControllerFramework::s_instance = nullptr;
IGameControllerFramework* InputDeviceControllerApple::s_platformClass = nullptr;

InputDeviceControllerApple::InputDeviceControllerApple()
    : m_previousState(), m_currentState(), m_extraBits(), m_knownControllerCount(0), m_pauseRequested(0),
      m_pauseSentAlone(false)
{
}

// Only the major version counts: 6.1 fails because 6 is not above 6, and 7.0 passes.
bool InputDeviceControllerApple::IsSupported()
{
    DeviceProperties const* properties = DeviceProperties::m_instance;
    char const* text = properties != nullptr ? properties->GetProperty(DeviceProperties::OS_VERSION) : nullptr;
    Version version;
    VersionParser::Parse(text, version);
    return version.GetMajor() > ControllerAppleLocal::kLastUnsupportedMajorVersion;
}

u32 InputDeviceControllerApple::KeyOfBit(u32 bit)
{
    return bit < kSentButtonCount ? ControllerAppleLocal::kBitKeys[bit] : 0;
}

InputDeviceControllerApple::~InputDeviceControllerApple()
{
    // The framework must not call back into a device that is gone.
    IGameControllerFramework* framework = Framework();
    if (framework == nullptr)
    {
        return;
    }
    // The index range is the one `SetupControllers` uses. The two must stay in step, or a handler
    // bound to this object could outlive it.
    const unsigned count = std::min(framework->GetControllerCount(), kControllerLimit);
    for (unsigned i = 0; i < count; ++i)
    {
        if (framework->HasController(i))
        {
            framework->SetPauseHandler(i, Delegate0<void>());
        }
    }
}

// The stored pointer is only compared here, not followed, so it may be stale. A different
// framework installed later does not match it and counts as missing too.
IGameControllerFramework* InputDeviceControllerApple::Framework()
{
    // A framework removed since the look-up counts as missing.
    return s_platformClass != nullptr && s_platformClass == IGameControllerFramework::GetInstance() ? s_platformClass
                                                                                                   : nullptr;
}

void InputDeviceControllerApple::_Init()
{
    s_platformClass = IGameControllerFramework::GetInstance();
    if (s_platformClass != nullptr)
    {
        SetupControllers();
    }
}

unsigned InputDeviceControllerApple::AttachedControllerCount() const
{
    return Framework() != nullptr ? Framework()->GetControllerCount() : 0;
}

// A slot below the count may still be empty, hence the last test. The index is not held to
// `kControllerLimit` here, so callers that index the state arrays must check that themselves.
bool InputDeviceControllerApple::IsFrameworkController(unsigned controller) const
{
    IGameControllerFramework* framework = Framework();
    return framework != nullptr && controller < framework->GetControllerCount() && framework->HasController(controller);
}

void InputDeviceControllerApple::SetupControllers()
{
    IGameControllerFramework* framework = Framework();
    if (framework == nullptr)
    {
        return;
    }
    const unsigned count = std::min(framework->GetControllerCount(), kControllerLimit);
    for (unsigned i = 0; i < count; ++i)
    {
        if (!framework->HasController(i))
        {
            continue;
        }
        framework->SetPlayerIndex(i, static_cast<int>(i));
        // Every controller gets the same handler, which carries no index; pause events are
        // therefore sent as controller 0.
        framework->SetPauseHandler(i, Delegate0<void>(this, &InputDeviceControllerApple::OnPause));
        // Clearing the state drops a held button without a release event. If it is still held at
        // the next poll, it is sent as newly pressed.
        m_previousState[i] = 0;
        m_currentState[i] = 0;
        m_extraBits[i] = 0;
    }
}

unsigned InputDeviceControllerApple::GetAppleControllerProfileType(unsigned controller) const
{
    if (!IsFrameworkController(controller))
    {
        return kProfileNoController;
    }
    IGameControllerFramework* framework = Framework();
    // The extended profile is asked for first because a controller may have both, and the richer
    // one should win.
    if (framework->HasExtendedGamepadProfile(controller))
    {
        return kProfileExtendedGamepad;
    }
    return framework->HasGamepadProfile(controller) ? kProfileGamepad : kProfileNone;
}

std::string InputDeviceControllerApple::GetControllerName(unsigned controller) const
{
    std::string name;
    if (IsFrameworkController(controller) && Framework()->GetVendorName(controller, name))
    {
        return name;
    }
    return ControllerAppleLocal::kUnknownName;
}

bool InputDeviceControllerApple::IsControllerAttached(unsigned controller) const
{
    return IsFrameworkController(controller);
}

u32 InputDeviceControllerApple::ReadGamepadButtonState(unsigned controller) const
{
    using namespace ControllerAppleLocal;
    IGameControllerFramework::GamepadState pad;
    IGameControllerFramework* framework = Framework();
    // The order of the tests protects the calls: `IsFrameworkController` is false for a null
    // framework, so the pointer is not used then.
    if (!IsFrameworkController(controller) || !framework->HasGamepadProfile(controller) ||
        !framework->ReadGamepad(controller, pad))
    {
        return 0;
    }
    // Directions are analogue and need nearly full travel: 0.99 does not count as pressed, 1.0
    // does.
    u32 bits = Bit(pad.m_dpadUp > kDPadPressedThreshold, 0x1) | Bit(pad.m_dpadDown > kDPadPressedThreshold, 0x2) |
               Bit(pad.m_dpadLeft > kDPadPressedThreshold, 0x4) | Bit(pad.m_dpadRight > kDPadPressedThreshold, 0x8) |
               Bit(pad.m_a, 0x10) | Bit(pad.m_b, 0x20) | Bit(pad.m_x, 0x40) | Bit(pad.m_y, 0x80) |
               Bit(pad.m_leftShoulder, 0x100) | Bit(pad.m_rightShoulder, 0x200);
    // Merges in the Start bit set through `SetButtonDown`, which the gamepad state does not
    // contain. This happens only after a successful read, so a controller without a gamepad
    // profile does not report it.
    if (controller < kControllerLimit)
    {
        bits |= m_extraBits[controller];
    }
    return bits;
}

// Sends one event per set bit, lowest first: bits 0x11 give the dpad up key and then A.
void InputDeviceControllerApple::SendEvents(u32 bits, u32 state, float value, u32 controller)
{
    for (u32 bit = 0; bit < kSentButtonCount; ++bit)
    {
        if ((bits >> bit) & 1u)
        {
            ButtonPressed(KeyOfBit(bit), state, value, 0, static_cast<int>(controller));
        }
    }
}

void InputDeviceControllerApple::_Update()
{
    using namespace ControllerAppleLocal;
    IGameControllerFramework* framework = Framework();
    if (framework == nullptr)
    {
        // Without controllers only a pause asked for by the keyboard is sent, and its release.
        if (m_pauseRequested.load() != 0 || m_pauseSentAlone)
        {
            // Remembers that a press went out, so that the next update sends its release. A
            // request sets this to true and sends pressed and down; one update later the flag is
            // empty, this turns false and up is sent; after that nothing is sent.
            m_pauseSentAlone = m_pauseRequested.load() != 0;
            SendPauseStep();
        }
        return;
    }
    const unsigned count = AttachedControllerCount();
    // When controllers are attached at start, the first update also comes through here if the
    // known count is still 0. A swap that leaves the count unchanged is not noticed.
    if (count != m_knownControllerCount)
    {
        // A controller came or went: the indices may have moved, so every state starts afresh.
        SetupControllers();
        m_knownControllerCount = count;
    }
    const unsigned polled = std::min(count, kControllerLimit);
    for (unsigned i = 0; i < polled; ++i)
    {
        if (!framework->HasController(i))
        {
            continue;
        }
        // A controller without the gamepad profile reads as nothing held, which releases whatever
        // was down before.
        const u32 now = framework->HasGamepadProfile(i) ? ReadGamepadButtonState(i) : 0;
        const u32 before = m_currentState[i];
        // Both masks are set before any event goes out, so a callback that queries this controller
        // sees the change in progress.
        m_previousState[i] = before;
        m_currentState[i] = now;
        // With 0x01 before and 0x11 now, A is sent as pressed, nothing as released, dpad up and A
        // as down, and the remaining keys as up. Down and up repeat on every update, while pressed
        // and released mark only the change.
        SendEvents(now & ~before, InputEvent::kStatePressed, kPressedValue, i);
        SendEvents(before & ~now, InputEvent::kStateReleased, kReleasedValue, i);
        SendEvents(now, InputEvent::kStateDown, kPressedValue, i);
        SendEvents(~now & kSentBitsMask, InputEvent::kStateUp, kReleasedValue, i);
        IGameControllerFramework::GamepadState pad;
        // Axes are sent on every update, even at rest, and with a delta of 0.
        if (framework->HasExtendedGamepadProfile(i) && framework->ReadGamepad(i, pad))
        {
            // Stick up reads as a negative y, like screen coordinates.
            const int player = static_cast<int>(i);
            AxisEvent(InputKeys::kGamepadLeftStickX, InputEvent::kStateMove, pad.m_leftStickX, 0.0f, 0, player);
            AxisEvent(InputKeys::kGamepadLeftStickY, InputEvent::kStateMove, -pad.m_leftStickY, 0.0f, 0, player);
            AxisEvent(InputKeys::kGamepadRightStickX, InputEvent::kStateMove, pad.m_rightStickX, 0.0f, 0, player);
            AxisEvent(InputKeys::kGamepadRightStickY, InputEvent::kStateMove, -pad.m_rightStickY, 0.0f, 0, player);
            AxisEvent(InputKeys::kGamepadLeftTrigger, InputEvent::kStateMove, pad.m_leftTrigger, 0.0f, 0, player);
            AxisEvent(InputKeys::kGamepadRightTrigger, InputEvent::kStateMove, pad.m_rightTrigger, 0.0f, 0, player);
        }
        // From here until the next poll both masks agree, so `IsPressed` for this controller is
        // true only while its events are being sent.
        m_previousState[i] = now;
    }
    SendPauseStep();
}

void InputDeviceControllerApple::SendPauseStep()
{
    using namespace ControllerAppleLocal;
    // The exchange reads and clears the request in one step, so one arriving meanwhile is kept for
    // the next update. Several requests before a step merge into a single press.
    if (m_pauseRequested.exchange(0) != 0)
    {
        ButtonPressed(InputKeys::kGamepadPause, InputEvent::kStatePressed, kPressedValue, 0, 0);
        ButtonPressed(InputKeys::kGamepadPause, InputEvent::kStateDown, kPressedValue, 0, 0);
    }
    else
    {
        // Up doubles as the release: an update without a request sends it, and no released event
        // is sent from here.
        ButtonPressed(InputKeys::kGamepadPause, InputEvent::kStateUp, kReleasedValue, 0, 0);
    }
}

bool InputDeviceControllerApple::QueryBit(unsigned key, u32& bit)
{
    for (ControllerAppleLocal::QueryKey const& entry : ControllerAppleLocal::kQueryKeys)
    {
        if (entry.m_key == key)
        {
            bit = entry.m_bit;
            return true;
        }
    }
    return false;
}

void InputDeviceControllerApple::SetButtonDown(unsigned key, unsigned controller)
{
    // Only Start can be set from outside. It reaches the events and queries when the next update
    // reads the pad, not at once.
    if (key == InputKeys::kGamepadStart && controller < kControllerLimit)
    {
        m_extraBits[controller] |= kStartBit;
    }
}

void InputDeviceControllerApple::SetButtonUp(unsigned key, unsigned controller)
{
    if (key == InputKeys::kGamepadStart && controller < kControllerLimit)
    {
        m_extraBits[controller] &= ~kStartBit;
    }
}

// The limit is tested before the array is indexed, and a key without a query bit answers false.
bool InputDeviceControllerApple::IsDown(unsigned key, unsigned controller) const
{
    u32 bit = 0;
    return controller < kControllerLimit && QueryBit(key, bit) && (m_currentState[controller] & bit) != 0;
}

bool InputDeviceControllerApple::WasDown(unsigned key, unsigned controller) const
{
    u32 bit = 0;
    return controller < kControllerLimit && QueryBit(key, bit) && (m_previousState[controller] & bit) != 0;
}

bool InputDeviceControllerApple::IsPressed(unsigned key, unsigned controller) const
{
    return IsDown(key, controller) && !WasDown(key, controller);
}

bool InputDeviceControllerApple::IsDown(unsigned key) const
{
    const unsigned count = AttachedControllerCount();
    for (unsigned i = 0; i < count && i < kControllerLimit; ++i)
    {
        // The attachment test keeps a mask left over from a controller that has gone from counting
        // as held.
        if (IsControllerAttached(i) && IsDown(key, i))
        {
            return true;
        }
    }
    return false;
}

bool InputDeviceControllerApple::WasDown(unsigned key) const
{
    const unsigned count = AttachedControllerCount();
    for (unsigned i = 0; i < count && i < kControllerLimit; ++i)
    {
        if (IsControllerAttached(i) && WasDown(key, i))
        {
            return true;
        }
    }
    return false;
}

// Treats all controllers as one: while controller 0 holds A, a press of A on controller 1 is not
// new here, although the query for controller 1 alone can report it.
bool InputDeviceControllerApple::IsPressed(unsigned key) const
{
    return IsDown(key) && !WasDown(key);
}

} // namespace Vantle
