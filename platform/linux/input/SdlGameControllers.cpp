/*
 * Turns SDL game controller events into stored button and axis state, which ReadGamepad converts
 * to the framework's value ranges on demand. Device events go through Open and Close. Input events
 * find their record by joystick instance id, while callers of the framework use list positions.
 * ReadGamepad does not ask SDL for live input, so its answer is as fresh as the last event given
 * to HandleEvent. The push methods and virtual controllers feed the same SDL queue, so simulated
 * input takes the path of real input.
 */
#include "platform/linux/input/SdlGameControllers.h"

#include <algorithm>

namespace
{
namespace SdlGameControllersLocal
{
const float kAxisScale = 1.0f / 32767.0f;

float Axis(i16 value)
{
    // The 16-bit range has one more step below zero than above it: 32767 gives 1, but -32768 gives
    // about -1.00003 and is clamped to -1.
    return std::max(-1.0f, static_cast<float>(value) * kAxisScale);
}

/// Triggers rest at 0 and reach 1.
float Trigger(i16 value)
{
    // Negative readings count as rest; 16384 gives about 0.5.
    return std::max(0.0f, static_cast<float>(value) * kAxisScale);
}
} // namespace SdlGameControllersLocal
} // namespace

namespace Vantle
{

SdlGameControllers::SdlGameControllers() : m_available(false), m_controllers()
{
    m_available = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // After a failed start the object is not installed as the framework, and m_available keeps the
    // destructor from stopping a subsystem that was not started here.
    if (!m_available)
    {
        return;
    }
    const int joysticks = SDL_NumJoysticks();
    for (int i = 0; i < joysticks; ++i)
    {
        Open(i);
    }
    SetInstance(this);
}

SdlGameControllers::~SdlGameControllers()
{
    // Another framework may have been installed since; that one stays in place.
    if (GetInstance() == this)
    {
        SetInstance(nullptr);
    }
    // The records hold plain SDL pointers and do not close them, so this must happen here, while
    // the subsystem is still running.
    for (std::unique_ptr<Controller>& controller : m_controllers)
    {
        SDL_GameControllerClose(controller->m_handle);
    }
    m_controllers.clear();
    if (m_available)
    {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Null when no open controller has the id. The pointer stays good when the list grows, since each
// record is its own allocation, but Close frees the record.
SdlGameControllers::Controller* SdlGameControllers::Find(SDL_JoystickID instanceId)
{
    for (std::unique_ptr<Controller>& controller : m_controllers)
    {
        if (controller->m_instanceId == instanceId)
        {
            return controller.get();
        }
    }
    return nullptr;
}

// Takes SDL's device index, not an instance id. A joystick without a controller mapping, or one
// that fails to open, is passed over silently.
void SdlGameControllers::Open(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
    {
        return;
    }
    // SDL announces controllers present at start-up again as added: open each once.
    if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != nullptr)
    {
        return;
    }
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (handle == nullptr)
    {
        return;
    }
    std::unique_ptr<Controller> controller = std::make_unique<Controller>();
    controller->m_handle = handle;
    // Later events name the controller by this id, so it is kept with the handle.
    controller->m_instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    m_controllers.push_back(std::move(controller));
}

// An id that is not in the list is ignored, for example that of a controller that failed to open.
void SdlGameControllers::Close(SDL_JoystickID instanceId)
{
    auto found = std::find_if(m_controllers.begin(), m_controllers.end(),
                              [instanceId](std::unique_ptr<Controller> const& controller)
                              { return controller->m_instanceId == instanceId; });
    if (found == m_controllers.end())
    {
        return;
    }
    // The handle is read from the record, so it must be closed before the erase destroys that
    // record.
    SDL_GameControllerClose((*found)->m_handle);
    m_controllers.erase(found);
}

bool SdlGameControllers::HandleEvent(SDL_Event const& event)
{
    switch (event.type)
    {
    // SDL uses the same field for two things: a device index when a controller is added, an
    // instance id when one is removed.
    case SDL_CONTROLLERDEVICEADDED:
        Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        Controller* controller = Find(event.cbutton.which);
        // Still a controller event, so it is reported as taken although nothing is stored. The
        // bound keeps the index inside m_buttons.
        if (controller == nullptr || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX)
        {
            return true;
        }
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        const bool wasDown = controller->m_buttons[event.cbutton.button];
        controller->m_buttons[event.cbutton.button] = down;
        // Fires on the change from up to down, so a second down event without an up between them
        // does not call the handler again.
        if (down && !wasDown && event.cbutton.button == SDL_CONTROLLER_BUTTON_START && controller->m_pause)
        {
            controller->m_pause();
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        Controller* controller = Find(event.caxis.which);
        if (controller != nullptr && event.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
        {
            // The raw value is kept; scaling and clamping wait for ReadGamepad.
            controller->m_axes[event.caxis.axis] = event.caxis.value;
        }
        return true;
    }
    default:
        return false;
    }
}

bool SdlGameControllers::GetVendorName(unsigned index, std::string& name) const
{
    if (index >= m_controllers.size())
    {
        return false;
    }
    char const* text = SDL_GameControllerName(m_controllers[index]->m_handle);
    // Without a usable name the caller's string is left as it was.
    if (text == nullptr || *text == '\0')
    {
        return false;
    }
    name = text;
    return true;
}

void SdlGameControllers::SetPlayerIndex(unsigned index, int playerIndex)
{
    if (index < m_controllers.size())
    {
        SDL_GameControllerSetPlayerIndex(m_controllers[index]->m_handle, playerIndex);
    }
}

// The handler is stored in the controller's record, so it follows the controller when its list
// position changes and is lost when the controller is removed.
void SdlGameControllers::SetPauseHandler(unsigned index, Delegate0<void> const& handler)
{
    if (index < m_controllers.size())
    {
        m_controllers[index]->m_pause = handler;
    }
}

bool SdlGameControllers::ReadGamepad(unsigned index, GamepadState& state) const
{
    using namespace SdlGameControllersLocal;
    // A bad index leaves the caller's state untouched.
    if (index >= m_controllers.size())
    {
        return false;
    }
    Controller const& pad = *m_controllers[index];
    state.m_dpadUp = pad.m_buttons[SDL_CONTROLLER_BUTTON_DPAD_UP] ? 1.0f : 0.0f;
    state.m_dpadDown = pad.m_buttons[SDL_CONTROLLER_BUTTON_DPAD_DOWN] ? 1.0f : 0.0f;
    state.m_dpadLeft = pad.m_buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT] ? 1.0f : 0.0f;
    state.m_dpadRight = pad.m_buttons[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] ? 1.0f : 0.0f;
    state.m_a = pad.m_buttons[SDL_CONTROLLER_BUTTON_A];
    state.m_b = pad.m_buttons[SDL_CONTROLLER_BUTTON_B];
    state.m_x = pad.m_buttons[SDL_CONTROLLER_BUTTON_X];
    state.m_y = pad.m_buttons[SDL_CONTROLLER_BUTTON_Y];
    state.m_leftShoulder = pad.m_buttons[SDL_CONTROLLER_BUTTON_LEFTSHOULDER];
    state.m_rightShoulder = pad.m_buttons[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER];
    // SDL's y axes grow downwards; the framework's grow upwards.
    state.m_leftStickX = Axis(pad.m_axes[SDL_CONTROLLER_AXIS_LEFTX]);
    // A stick pushed fully up arrives as -32768, becomes -1 in Axis and +1 here.
    state.m_leftStickY = -Axis(pad.m_axes[SDL_CONTROLLER_AXIS_LEFTY]);
    state.m_rightStickX = Axis(pad.m_axes[SDL_CONTROLLER_AXIS_RIGHTX]);
    state.m_rightStickY = -Axis(pad.m_axes[SDL_CONTROLLER_AXIS_RIGHTY]);
    state.m_leftTrigger = Trigger(pad.m_axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
    state.m_rightTrigger = Trigger(pad.m_axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
    return true;
}

int SdlGameControllers::AttachVirtualController(char const* name)
{
    SDL_VirtualJoystickDesc description;
    SDL_zero(description);
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Axis and button counts match SDL's controller enumerations, so each virtual input has the
    // index of the control it stands for.
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = name;
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&description);
    return deviceIndex < 0 ? -1 : SDL_JoystickGetDeviceInstanceID(deviceIndex);
}

// The list of open controllers changes later, when the removed event reaches HandleEvent.
bool SdlGameControllers::DetachVirtualController(int instanceId)
{
    // Device indices move as joysticks come and go; the instance id stays.
    const int joysticks = SDL_NumJoysticks();
    for (int i = 0; i < joysticks; ++i)
    {
        if (SDL_JoystickGetDeviceInstanceID(i) == instanceId)
        {
            return SDL_JoystickDetachVirtual(i) == 0;
        }
    }
    return false;
}

// Stored state does not change here; it follows once the event is polled and handled. False for a
// bad index or when SDL does not queue the event.
bool SdlGameControllers::PushButtonEvent(unsigned index, SDL_GameControllerButton button, bool down) const
{
    if (index >= m_controllers.size())
    {
        return false;
    }
    SDL_Event event;
    SDL_zero(event);
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = m_controllers[index]->m_instanceId;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return SDL_PushEvent(&event) == 1;
}

bool SdlGameControllers::PushAxisEvent(unsigned index, SDL_GameControllerAxis axis, i16 value) const
{
    if (index >= m_controllers.size())
    {
        return false;
    }
    SDL_Event event;
    SDL_zero(event);
    // As with buttons, ReadGamepad shows the value after the event has been handled.
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = m_controllers[index]->m_instanceId;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    return SDL_PushEvent(&event) == 1;
}

int SdlGameControllers::PumpEvents()
{
    int handled = 0;
    SDL_Event event;
    // Runs until the queue is empty. Events of other kinds are taken off the queue too and are not
    // put back.
    while (SDL_PollEvent(&event) != 0)
    {
        handled += HandleEvent(event) ? 1 : 0;
    }
    return handled;
}

} // namespace Vantle
