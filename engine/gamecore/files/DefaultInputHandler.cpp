#include "gamecore/files/DefaultInputHandler.h"

#include "definitions/InputEventParameters.h"

namespace Vantle
{
namespace GameCore
{
namespace Editor
{

bool DefaultInputHandler::Handle(IGameCoreEditorInputHandler* handler, IGameCoreEditorInputHandler::Event const& event)
{
    if (handler == nullptr)
    {
        return false;
    }
    // One operation per event: an event carrying several flags goes to the earliest one, so a
    // press and release in one event counts as the press.
    if (event.m_mousePressed)
        return handler->OnMousePressed(event);
    if (event.m_activeMoved)
        return handler->OnPointerMoved(event);
    if (event.m_mouseReleased)
        return handler->OnMouseReleased(event);
    if (event.m_scrolled)
        return handler->OnScrolled(event);
    if (event.m_pointerFlag5)
        return handler->OnPointerFlag5(event);
    if (event.m_pointerFlag6)
        return handler->OnPointerFlag6(event);
    if (event.m_keyPressed)
        return handler->OnKeyPressed(event);
    if (event.m_keyDown)
        return handler->OnKeyDown(event);
    if (event.m_keyReleased)
        return handler->OnKeyReleased(event);
    return false;
}

} // namespace Editor
} // namespace GameCore
} // namespace Vantle
