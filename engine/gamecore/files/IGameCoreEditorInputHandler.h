#pragma once

namespace Vantle
{
namespace QuoinUI::Input
{
struct InputEventParameters;
}

namespace GameCore
{
namespace Editor
{

/// What an attached scene editor does with the game window's input. Each operation answers true
/// when it took the event; `DefaultInputHandler::Handle` picks the one operation an event goes to.
class IGameCoreEditorInputHandler
{
public:
    typedef QuoinUI::Input::InputEventParameters Event;

    virtual bool OnMousePressed(Event const& event) = 0;
    /// A pointer event of the followed touch whose position changed.
    virtual bool OnPointerMoved(Event const& event) = 0;
    virtual bool OnMouseReleased(Event const& event) = 0;
    /// A mouse wheel turn.
    virtual bool OnScrolled(Event const& event) = 0;
    /// Pointer events carrying the pointer's extra flag bits 5 and 6.
    virtual bool OnPointerFlag5(Event const& event) = 0;
    virtual bool OnPointerFlag6(Event const& event) = 0;
    virtual bool OnKeyPressed(Event const& event) = 0;
    virtual bool OnKeyDown(Event const& event) = 0;
    virtual bool OnKeyReleased(Event const& event) = 0;

protected:
    /// Handlers are never deleted through this interface: the editor does not own them.
    ~IGameCoreEditorInputHandler() = default;
};

} // namespace Editor
} // namespace GameCore
} // namespace Vantle
