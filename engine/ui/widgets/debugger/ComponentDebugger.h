#pragma once

#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/textinput/ComponentTextInput.h"

#include <string>
#include <vector>

namespace Vantle
{

/// The in-game console of the UI debugger screen: it walks the component tree like a file system
/// (a current path, "ls", "cd"), shows a live description of one watched component or of one of
/// its animations in its watch text, changes its font size and switches the watch text to full
/// screen. Answers go to its output text. It builds its parts as children of its own: the output,
/// an input line whose return key (or the engine's submit key while it has the focus) enters the
/// typed line, an "enter" button beside it that does the same, and the watch text. Its watch and placement follow only while the debugger is shown.
class ComponentDebugger : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    /// What the watch text describes.
    enum WatchMode : u32
    {
        WATCHMODE_COMPONENT = 0,
        WATCHMODE_ANIMATION = 1,
    };

    /// Longest watched path, with its terminating zero.
    static constexpr u32 kWatchPathCapacity = 1024;
    /// The engine's key code that enters the typed line while the input has the focus.
    static constexpr u32 kSubmitKeyCode = 29;

    ComponentDebugger();

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    void Update(float seconds) override;
    void PostCreate() override;
    void PerformLayout() override;

    /// Formats with a format of the console's own (never a typed text) and prints the result
    /// followed by a line break.
    void ConsoleLog(char const* format, ...) __attribute__((format(printf, 2, 3)));
    /// Passes the text to the diagnostic output and appends it to the output text.
    void ConsolePutString(char const* text);
    /// A typed line: echoed, cut into tokens at spaces and run; an empty line does nothing.
    void EnterLine(std::string const& line);
    /// Enters the input's text and clears the input.
    void OnEnterPressed();
    /// Not owned: the console's input line, or null before its parts exist.
    ComponentTextInput* GetInput() const;
    /// Runs one command; the first token names it, ignoring case.
    void OnCommandEntered(std::vector<std::string> const& tokens);
    /// A path argument made full against the current path.
    std::string ProcessPath(std::string const& argument) const;

    std::string const& GetCurrentPath() const { return m_currentPath; }
    std::string const& GetOutput() const { return m_output; }
    WatchMode GetWatchMode() const { return m_watchMode; }
    std::string const& GetWatchedAnimation() const { return m_watchedAnimation; }
    bool IsFullScreen() const { return m_fullScreen; }

private:
    void CreateChildren();
    Component* FindOrCreateChild(Component* parent, char const* id, char const* typeName);
    Component* FindChild(char const* id) const;
    Component* FindTextChild(char const* id) const;
    void CopyFontToTexts();
    void UpdatePositioning();
    void UpdateWatch();
    void UpdateOutputScroll();
    /// The component a path names, from the UI root.
    Component* FindAtPath(std::string const& path) const;

    void OnKeyPressedHandler(Component* sender, u32 key, bool& handled);
    void OnInputSubmitted(Component* sender);
    void OnEnterButtonPressed(Component* sender, bool& handled);
    /// Joins the button's press listeners once.
    void ListenToEnterButton(Component* button);
    /// The input's text-set listener: the console takes the text as typed.
    void OnKeyboardInputEvent(ComponentTextInput* input, std::string const& incoming, std::string& text);
    /// The height of the input row.
    float GetInputRowHeight(float height) const;

    void CommandWatch(std::vector<std::string> const& tokens);
    void CommandList();
    void CommandChangeDirectory(std::vector<std::string> const& tokens);
    void CommandSet(std::vector<std::string> const& tokens);
    void CommandHelp(std::vector<std::string> const& tokens);
    void LogSetUsage();

    PropertyMember<AsciiString> m_fontName;
    PropertyMember<float> m_fontSize;
    /// "." is the UI root.
    std::string m_currentPath;
    WatchMode m_watchMode;
    std::string m_watchedAnimation;
    bool m_fullScreen;
    /// Everything printed, as the output text shows it.
    std::string m_output;
    /// Not owned: the input whose events this console listens to, so that it joins them once.
    ComponentTextInput* m_listenedInput;
    /// Not owned: the enter button whose presses this console listens to.
    Component* m_listenedButton;
};

class ComponentDebugger::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentDebugger") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentDebugger::GetTypeInfoStatic(); }
};

} // namespace Vantle
