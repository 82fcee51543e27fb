#pragma once

namespace Vantle
{

struct InputEvent;

/// Where every input event goes before the game's actions: the UI manager, which sits above the
/// input layer and installs itself here. Without one, no event is consumed.
class IInputEventHandler
{
public:
    virtual ~IInputEventHandler() = default;

    /// Opens a frame's input; the argument says whether a touch is being emulated.
    virtual void BeginHandleInput(bool emulating) = 0;
    /// True when the event is consumed and must not reach the game's actions.
    virtual bool HandleInput(InputEvent* event) = 0;
    /// Closes a frame's input; true when any event was consumed in it.
    virtual bool EndHandleInput() = 0;

    /// The installed handler, or null.
    static IInputEventHandler* GetInstance() { return s_instance; }
    /// Installs the handler (null removes it); the handler outlives its installation.
    static void SetInstance(IInputEventHandler* handler) { s_instance = handler; }

private:
    static IInputEventHandler* s_instance;
};

} // namespace Vantle
