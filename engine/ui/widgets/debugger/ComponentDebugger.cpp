#include "ui/widgets/debugger/ComponentDebugger.h"

#include "core/text/StringFunctions.h"
#include "definitions/ComponentBuilderManager.h"
#include "gamecore/EntityRegistry.h"
#include "properties/GamePropertyPipe.h"
#include "properties/editor/GamePropertyEditorRootController.h"
#include "text/layout/BakedStringBox.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/window/ComponentButton.h"

#include <json/writer.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace Vantle
{

static_assert(sizeof(UserInterfaceManager::UIDebug::s_watchPath) == ComponentDebugger::kWatchPathCapacity,
              "the console fills the manager's watch buffer");

namespace
{
namespace DebuggerLocal
{
const u32 kDebuggerCategoryBits = 1;
const float kDefaultFontSize = 10.0f;
/// One formatted message, with its terminating zero; longer ones are cut.
const size_t kLogBufferSize = 2047;
const char* const kOutputPrefix = "ComponentDebugger.console> ";
const char* const kRootPath = ".";
const char* const kConsoleId = "console";
const char* const kBackgroundId = "consoleBg";
const char* const kOutputId = "consoleOutput";
const char* const kInputBackgroundId = "consoleInputBg";
const char* const kInputId = "consoleInput";
const char* const kEnterButtonId = "consoleEnterBtn";
const char* const kEnterButtonText = "enter";
const char* const kWatchId = "debugTextComponent";
const char* const kVisualType = "ComponentVisual";
const char* const kTextType = "ComponentText";
const char* const kQuadType = "ComponentQuad";
const char* const kTextInputType = "ComponentTextInput";
const char* const kButtonType = "ComponentButton";
/// Black at 75 of 255: the console's backgrounds.
const Colour kBackgroundColour(0x4B000000u);
const Colour kBlack(0xFF000000u);
/// The width of the enter button's column beside the input.
const float kEnterColumnWidth = 75.0f;
/// The input row is this many lines of the input's text high at least.
const float kInputRowLines = 1.25f;
const char* const kTopLeft = "topLeft";
/// Width of the type column of "ls".
const unsigned kTypeColumnWidth = 14;
/// The input row is this much of the console's height at least.
const float kInputRowShare = 0.15f;
/// The input row's height while the input has no laid-out text.
const float kDefaultInputRowHeight = 50.0f;
const float kSmallestFontSize = 0.0001f;

bool EqualsIgnoringCase(std::string const& left, char const* right)
{
    return strcasecmp(left.c_str(), right) == 0;
}

/// Tokens separated by spaces; runs of spaces give no empty tokens.
std::vector<std::string> Tokenise(std::string const& line)
{
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start < line.size())
    {
        const size_t end = line.find(' ', start);
        const size_t stop = end == std::string::npos ? line.size() : end;
        if (stop > start)
            tokens.push_back(line.substr(start, stop - start));
        start = stop + 1;
    }
    return tokens;
}
} // namespace DebuggerLocal

template <typename T>
void SetNamed(Component* component, char const* name, T const& value)
{
    SetNamedProperty(component, name, value);
}

template <typename T>
T GetNamed(Component const* component, char const* name, T const& fallback)
{
    return GetNamedProperty(component, name, fallback);
}
} // namespace

UIComponentTypeInfo& ComponentDebugger::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentDebugger"), QuoinUI::GenerateCustomTypeId(),
                                          DebuggerLocal::kDebuggerCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentDebuggerTypeRegistration = ComponentDebugger::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentDebugger::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentDebugger>(ComponentDebugger::GetTypeInfoStatic());
}

ComponentDebugger::ComponentDebugger()
    : m_currentPath(DebuggerLocal::kRootPath), m_watchMode(WATCHMODE_COMPONENT), m_fullScreen(false),
      m_listenedInput(nullptr), m_listenedButton(nullptr)
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_fontName, "fontName", AsciiString());
    RegisterProperty(m_fontSize, "fontSize", DebuggerLocal::kDefaultFontSize);
}

// ---------------------------------------------------------------------------------------------
// Children and placement.

Component* ComponentDebugger::FindOrCreateChild(Component* parent, char const* id, char const* typeName)
{
    if (parent == nullptr)
        return nullptr;
    GameCore::Entities::IEntityBuilder* builder = QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(AsciiString(typeName));
    if (builder == nullptr || builder->GetTypeInfo() == nullptr)
        return nullptr;
    GameCore::GameCoreEntity* child =
        parent->GetOrCreateChild(GameCore::GameCoreEntity::IDString(AsciiString(id)), *builder->GetTypeInfo());
    if (child == nullptr || !child->IsInstanceOf(Component::GetTypeInfoStatic()))
        return nullptr;
    // The console's own parts stay what they are whatever the tree's editing does.
    child->SetCanDelete(false);
    child->SetCanRename(false);
    return static_cast<Component*>(child);
}

Component* ComponentDebugger::FindChild(char const* id) const
{
    Component* console = const_cast<ComponentDebugger*>(this)->FindChildComponent(AsciiString(DebuggerLocal::kConsoleId));
    if (std::strcmp(id, DebuggerLocal::kConsoleId) == 0)
        return console;
    if (std::strcmp(id, DebuggerLocal::kWatchId) == 0)
        return const_cast<ComponentDebugger*>(this)->FindChildComponent(AsciiString(id));
    return console != nullptr ? console->FindChildComponent(AsciiString(id)) : nullptr;
}

Component* ComponentDebugger::FindTextChild(char const* id) const
{
    Component* child = FindChild(id);
    return child != nullptr && child->IsInstanceOf(ComponentText::GetTypeInfoStatic()) ? child : nullptr;
}

ComponentTextInput* ComponentDebugger::GetInput() const
{
    Component* input = FindChild(DebuggerLocal::kInputId);
    return input != nullptr && input->IsInstanceOf(ComponentTextInput::GetTypeInfoStatic())
               ? static_cast<ComponentTextInput*>(input)
               : nullptr;
}

void ComponentDebugger::CreateChildren()
{
    using namespace DebuggerLocal;
    Component* console = FindOrCreateChild(this, kConsoleId, kVisualType);
    Component* background = FindOrCreateChild(console, kBackgroundId, kQuadType);
    Component* output = FindOrCreateChild(console, kOutputId, kTextType);
    Component* inputBackground = FindOrCreateChild(console, kInputBackgroundId, kQuadType);
    FindOrCreateChild(console, kInputId, kTextInputType);
    Component* enter = FindOrCreateChild(console, kEnterButtonId, kButtonType);
    Component* watch = FindOrCreateChild(this, kWatchId, kTextType);
    SetNamed(background, "colour", kBackgroundColour);
    SetNamed(inputBackground, "colour", kBackgroundColour);
    for (Component* text : {output, watch})
        SetNamed(text, "alignment", AsciiString(kTopLeft));
    ComponentTextInput* input = GetInput();
    for (Component* text : {output, static_cast<Component*>(input), watch})
    {
        SetNamed(text, "localiseText", false);
        SetNamed(text, "fontSize", m_fontSize.first->GetCachedValue());
    }
    SetNamed(output, "text", AsciiString(m_output.c_str()));
    SetNamed(enter, "text", AsciiString(kEnterButtonText));
    SetNamed(enter, "texture", AsciiString(UserInterfaceManager::PlaceholderTextureString));
    ListenToEnterButton(enter);
    if (input == nullptr || input == m_listenedInput)
        return;
    m_listenedInput = input;
    input->GetOnKeyPressedEvent().AddListener(UIEvent<u32, bool&>::Listener(this, &ComponentDebugger::OnKeyPressedHandler));
    input->GetTextInputSubmittedEvent().AddListener(UIEvent<>::Listener(this, &ComponentDebugger::OnInputSubmitted));
    input->GetTextSetListeners().Add(
        ComponentTextInput::TextSetListeners::DelegateType(this, &ComponentDebugger::OnKeyboardInputEvent));
}

void ComponentDebugger::ListenToEnterButton(Component* button)
{
    if (button == nullptr || button == m_listenedButton || !button->IsInstanceOf(ComponentButton::GetTypeInfoStatic()))
        return;
    UIEventBase* pressed = button->FindEvent(AsciiString("OnButtonPressed"));
    if (pressed == nullptr)
        return;
    m_listenedButton = button;
    static_cast<UIEvent<bool&>*>(pressed)->AddListener(
        UIEvent<bool&>::Listener(this, &ComponentDebugger::OnEnterButtonPressed));
}

void ComponentDebugger::CopyFontToTexts()
{
    for (char const* id : {DebuggerLocal::kOutputId, DebuggerLocal::kInputId, DebuggerLocal::kWatchId})
    {
        Component* text = FindTextChild(id);
        SetNamed(text, "fontName", m_fontName.first->GetCachedValue());
        SetNamed(text, "fontSize", m_fontSize.first->GetCachedValue());
    }
}

void ComponentDebugger::UpdatePositioning()
{
    SetNamed(this, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
    // The workspace is the project's; there is none before the manager is initialised.
    if (!UserInterfaceManager::IsInstanceValid() || !UserInterfaceManager::GetInstance()->IsInitialised())
        return;
    _Vector2<float> const workspace = UserInterfaceManager::GetInstance()->GetWorkspaceSize();
    SetNamed(this, "width", workspace.x);
    SetNamed(this, "height", workspace.y);
}

void ComponentDebugger::PostCreate()
{
    ComponentVisual::PostCreate();
    CreateChildren();
}

void ComponentDebugger::OnFinishedLoading()
{
    ComponentVisual::OnFinishedLoading();
    CreateChildren();
    UpdatePositioning();
    if (ComponentTextInput* input = GetInput())
        input->RequestFocus();
    CopyFontToTexts();
}

void ComponentDebugger::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    if (entry == nullptr || !GetFinishedLoading())
        return;
    // Width and height already invalidate the layout through the visual component.
    if (entry == m_fontName.first || entry == m_fontSize.first)
    {
        CopyFontToTexts();
        InvalidateLayout();
    }
}

void ComponentDebugger::PerformLayout()
{
    ComponentVisual::PerformLayout();
    const float width = GetNamed(this, "width", 0.0f);
    const float height = GetNamed(this, "height", 0.0f);
    const float row = GetInputRowHeight(height);
    Component* watch = FindChild(DebuggerLocal::kWatchId);
    if (m_fullScreen)
    {
        SetNamed(watch, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
        SetNamed(watch, "width", width);
        SetNamed(watch, "height", height - row);
    }
    else
    {
        SetNamed(watch, "position", _Vector3<float>(width * 0.5f, 0.0f, 0.0f));
        SetNamed(watch, "width", width * 0.5f);
        SetNamed(watch, "height", height);
    }
    SetNamed(watch, "blocksinputfromgame", true);
    Component* console = FindChild(DebuggerLocal::kConsoleId);
    const float consoleWidth = m_fullScreen ? width : width * 0.5f;
    SetNamed(console, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
    SetNamed(console, "width", consoleWidth);
    SetNamed(console, "height", height);
    SetNamed(console, "blocksinputfromgame", true);
    Component* output = FindChild(DebuggerLocal::kOutputId);
    if (output != nullptr)
    {
        SetNamed(output, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
        SetNamed(output, "width", consoleWidth);
        SetNamed(output, "height", height - row);
        SetNamed(output, "strokeSize", 1.0f);
        SetNamed(output, "strokeColour", DebuggerLocal::kBlack);
        output->SetEnabled(!m_fullScreen);
    }
    SetNamed(FindChild(DebuggerLocal::kBackgroundId), "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
    SetNamed(FindChild(DebuggerLocal::kBackgroundId), "width", consoleWidth);
    SetNamed(FindChild(DebuggerLocal::kBackgroundId), "height", height);
    SetNamed(watch, "strokeSize", 1.0f);
    SetNamed(watch, "strokeColour", DebuggerLocal::kBlack);
    Component* input = GetInput();
    if (input == nullptr)
        return;
    _Vector3<float> const inputPosition(0.0f, height - row, 0.0f);
    const float inputWidth = consoleWidth - DebuggerLocal::kEnterColumnWidth;
    SetNamed(input, "position", inputPosition);
    SetNamed(input, "height", row);
    SetNamed(input, "width", inputWidth);
    SetNamed(input, "strokeSize", 1.0f);
    SetNamed(input, "strokeColour", DebuggerLocal::kBlack);
    Component* inputBackground = FindChild(DebuggerLocal::kInputBackgroundId);
    SetNamed(inputBackground, "position", inputPosition);
    SetNamed(inputBackground, "width", inputWidth);
    SetNamed(inputBackground, "height", row);
    Component* enter = FindChild(DebuggerLocal::kEnterButtonId);
    SetNamed(enter, "position", _Vector3<float>(inputWidth, height - row, 0.0f));
    SetNamed(enter, "width", DebuggerLocal::kEnterColumnWidth);
    SetNamed(enter, "height", row);
}

float ComponentDebugger::GetInputRowHeight(float height) const
{
    ComponentTextInput* input = GetInput();
    BakedStringBox* box = input != nullptr ? input->GetBakedStringBox() : nullptr;
    const float line = box != nullptr ? DebuggerLocal::kInputRowLines * static_cast<float>(box->GetCurrentVerticalSpacing())
                                      : DebuggerLocal::kDefaultInputRowHeight;
    return std::max(line, DebuggerLocal::kInputRowShare * height);
}

void ComponentDebugger::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    // A console cloned from its type's template arrives without the parts its creation makes.
    if (FindChild(DebuggerLocal::kConsoleId) == nullptr)
        CreateChildren();
    if (!UserInterfaceManager::UIDebug::s_enabled)
        return;
    UpdatePositioning();
    UpdateOutputScroll();
    UpdateWatch();
}

void ComponentDebugger::UpdateOutputScroll()
{
    // The output only grows: its last line sits just above the input and older lines move up.
    Component* output = FindTextChild(DebuggerLocal::kOutputId);
    BakedStringBox* box = output != nullptr ? static_cast<ComponentText*>(output)->GetBakedStringBox() : nullptr;
    if (box == nullptr)
        return;
    const float containerHeight = GetNamed(FindChild(DebuggerLocal::kConsoleId), "height", 0.0f);
    const float inputHeight = GetNamed(static_cast<Component*>(GetInput()), "height", 0.0f);
    const float textHeight = box->CalculateLocalBounds().Height();
    SetNamed(output, "position", _Vector3<float>(0.0f, containerHeight - inputHeight - textHeight, 0.0f));
}

void ComponentDebugger::UpdateWatch()
{
    char const* path = UserInterfaceManager::UIDebug::s_watchPath;
    const size_t length = strnlen(path, kWatchPathCapacity);
    if (length == 0 || length >= kWatchPathCapacity)
        return;
    // A watched component that went away keeps the last description.
    Component* watched = FindAtPath(std::string(path, length));
    Component* watch = FindTextChild(DebuggerLocal::kWatchId);
    if (watched == nullptr || watch == nullptr)
        return;
    if (m_watchMode == WATCHMODE_ANIMATION)
    {
        SetNamed(watch, "text", watched->GetAnimationDebugStr(AsciiString(m_watchedAnimation.c_str())));
        return;
    }
    Json::StyledWriter writer;
    SetNamed(watch, "text", AsciiString(writer.write(watched->GetDebugStr()).c_str()));
}

// ---------------------------------------------------------------------------------------------
// Printing.

void ComponentDebugger::ConsoleLog(char const* format, ...)
{
    char buffer[DebuggerLocal::kLogBufferSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    ConsolePutString(buffer);
    ConsolePutString("\n");
}

void ComponentDebugger::ConsolePutString(char const* text)
{
    std::string line(DebuggerLocal::kOutputPrefix);
    line += text;
    OS_PutString(line.c_str());
    m_output += text;
    SetNamed(FindTextChild(DebuggerLocal::kOutputId), "text", AsciiString(m_output.c_str()));
    InvalidateLayout();
}

// ---------------------------------------------------------------------------------------------
// Commands.

void ComponentDebugger::OnKeyPressedHandler(Component* sender, u32 key, bool& handled)
{
    ComponentTextInput* input = GetInput();
    if (sender != input || input == nullptr || !input->HasFocus() || key != kSubmitKeyCode)
        return;
    handled = true;
    OnEnterPressed();
}

void ComponentDebugger::OnEnterButtonPressed(Component*, bool&)
{
    OnEnterPressed();
}

void ComponentDebugger::OnInputSubmitted(Component* sender)
{
    if (sender == GetInput())
        OnEnterPressed();
}

void ComponentDebugger::OnKeyboardInputEvent(ComponentTextInput*, std::string const&, std::string&)
{
}

void ComponentDebugger::OnEnterPressed()
{
    ComponentTextInput* input = GetInput();
    if (input == nullptr)
        return;
    std::string const line = input->GetString();
    if (line.empty())
        return;
    EnterLine(line);
    SetNamed(input, "text", AsciiString());
    input->SetRealText(std::string());
}

void ComponentDebugger::EnterLine(std::string const& line)
{
    if (line.empty())
        return;
    ConsolePutString("user>");
    ConsolePutString(line.c_str());
    ConsolePutString("\n");
    std::vector<std::string> const tokens = DebuggerLocal::Tokenise(line);
    if (!tokens.empty())
        OnCommandEntered(tokens);
}

void ComponentDebugger::OnCommandEntered(std::vector<std::string> const& tokens)
{
    using DebuggerLocal::EqualsIgnoringCase;
    if (tokens.empty())
        return;
    std::string const& command = tokens[0];
    if (EqualsIgnoringCase(command, "watch"))
        CommandWatch(tokens);
    else if (EqualsIgnoringCase(command, "ls"))
        CommandList();
    else if (EqualsIgnoringCase(command, "cd"))
        CommandChangeDirectory(tokens);
    else if (EqualsIgnoringCase(command, "set"))
        CommandSet(tokens);
    else if (EqualsIgnoringCase(command, "fs"))
    {
        m_fullScreen = !m_fullScreen;
        InvalidateLayout();
    }
    else if (EqualsIgnoringCase(command, "help"))
        CommandHelp(tokens);
    else if (EqualsIgnoringCase(command, "props"))
        GamePropertyPipe::LaunchEditor();
    else
        ConsoleLog("Sorry, command not recognized: %s", command.c_str());
}

std::string ComponentDebugger::ProcessPath(std::string const& argument) const
{
    if (DebuggerLocal::EqualsIgnoringCase(argument, "."))
        return m_currentPath;
    if (!argument.empty() && argument[0] == '.')
        return argument;
    if (m_currentPath == DebuggerLocal::kRootPath)
        return "." + argument;
    return m_currentPath + "." + argument;
}

Component* ComponentDebugger::FindAtPath(std::string const& path) const
{
    if (!UserInterfaceManager::IsInstanceValid())
        return nullptr;
    return UserInterfaceManager::GetInstance()->FindComponent(AsciiString(path.c_str()));
}

void ComponentDebugger::CommandWatch(std::vector<std::string> const& tokens)
{
    using DebuggerLocal::EqualsIgnoringCase;
    char* watchPath = UserInterfaceManager::UIDebug::s_watchPath;
    if (tokens.size() < 2)
    {
        ConsoleLog("Sorry, no component appears specified.");
        ConsoleLog("usage:");
        ConsoleLog("  watch <componentPath>");
        ConsoleLog("    componentPath - The path to the component you wish to inspect.");
        ConsoleLog("%s", "");
        return;
    }
    std::string const& argument = tokens[1];
    if (EqualsIgnoringCase(argument, "-none"))
    {
        std::memset(watchPath, 0, kWatchPathCapacity);
        ConsoleLog("watch cleared.");
        return;
    }
    if (EqualsIgnoringCase(argument, "-animation"))
    {
        m_watchMode = WATCHMODE_ANIMATION;
        m_watchedAnimation = tokens.size() > 2 ? tokens[2] : std::string();
        if (m_watchedAnimation.empty())
            ConsoleLog("watch Animation mode.");
        else
            ConsoleLog("watch Animation mode. Animation: \"%s\"", m_watchedAnimation.c_str());
        return;
    }
    if (EqualsIgnoringCase(argument, "-component"))
    {
        m_watchMode = WATCHMODE_COMPONENT;
        ConsoleLog("watch Component mode.");
        return;
    }
    std::string const path = ProcessPath(argument);
    if (FindAtPath(path) == nullptr)
    {
        ConsoleLog("Sorry, could not find component \"%s\"", path.c_str());
        return;
    }
    if (path.size() >= kWatchPathCapacity)
    {
        ConsoleLog("Sorry, the path exceeds the maximum number of characters. MaxLength: %u, Length: %u\nPathStr: \"%s\"",
                   kWatchPathCapacity, static_cast<unsigned>(path.size()), path.c_str());
        return;
    }
    std::memset(watchPath, 0, kWatchPathCapacity);
    std::memcpy(watchPath, path.c_str(), path.size());
    ConsoleLog("Watching component %s", path.c_str());
}

void ComponentDebugger::CommandList()
{
    ConsoleLog("Current path: %s", m_currentPath.c_str());
    Component* component = nullptr;
    if (m_currentPath.empty() || m_currentPath == DebuggerLocal::kRootPath)
        component = UserInterfaceManager::IsInstanceValid() ? UserInterfaceManager::GetInstance()->GetRootComponent() : nullptr;
    else
        component = FindAtPath(m_currentPath);
    if (component == nullptr)
    {
        ConsoleLog("Sorry, the component at path '%s' no longer exists.", m_currentPath.c_str());
        return;
    }
    ConsoleLog("  <root          >   .");
    ConsoleLog("  <parent        >  ..");
    unsigned count = 0;
    for (Component* child = component->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        AsciiString const type =
            child->GetTypeInfo()->GetTypeName().Justify(DebuggerLocal::kTypeColumnWidth, AsciiString::JUSTIFYSTYLE_LEFT);
        ConsoleLog("  <%s>  %s", type._GetPtr(), child->GetId()._GetPtr());
        ++count;
    }
    ConsoleLog("Current path: %s, child node count: %u", m_currentPath.c_str(), count);
}

void ComponentDebugger::CommandChangeDirectory(std::vector<std::string> const& tokens)
{
    if (tokens.size() < 2 || tokens[1] == ".")
    {
        ConsoleLog("Current path: %s", m_currentPath.c_str());
        return;
    }
    std::string const& argument = tokens[1];
    if (argument == "..")
    {
        if (m_currentPath.empty() || m_currentPath == DebuggerLocal::kRootPath)
        {
            m_currentPath = DebuggerLocal::kRootPath;
            ConsoleLog("Current path: %s", m_currentPath.c_str());
            return;
        }
        Component* component = FindAtPath(m_currentPath);
        if (component == nullptr)
        {
            ConsoleLog("Sorry, the component '%s' no longer exists.", m_currentPath.c_str());
            return;
        }
        if (component->GetParent() == nullptr)
        {
            ConsoleLog("Sorry, the component '%s' does not have a parent.", m_currentPath.c_str());
            return;
        }
        m_currentPath = component->GetParent()->GetPathFromRoot();
        ConsoleLog("Current path: %s", m_currentPath.c_str());
        return;
    }
    if (argument == "\\")
    {
        m_currentPath = DebuggerLocal::kRootPath;
        ConsoleLog("Current path: %s", m_currentPath.c_str());
        return;
    }
    std::string const path = ProcessPath(argument);
    Component* component = FindAtPath(path);
    if (component == nullptr)
    {
        ConsoleLog("Sorry, path not found: %s", path.c_str());
        return;
    }
    m_currentPath = component->GetPathFromRoot();
    ConsoleLog("cdir to %s", m_currentPath.c_str());
}

void ComponentDebugger::LogSetUsage()
{
    ConsoleLog("usage: set <property> <value>");
    ConsoleLog("       eg:");
    ConsoleLog("       set fontSize 5        Sets the console font size to 5.");
}

void ComponentDebugger::CommandSet(std::vector<std::string> const& tokens)
{
    if (tokens.size() != 3)
    {
        if (tokens.size() == 1)
            ConsoleLog("set command with no parameters.");
        LogSetUsage();
        return;
    }
    std::string const& property = tokens[1];
    std::string const& value = tokens[2];
    ConsoleLog("set property %s to %s", property.c_str(), value.c_str());
    if (!DebuggerLocal::EqualsIgnoringCase(property, "fontsize"))
    {
        ConsoleLog("Sorry, unrecognized property '%s'.", property.c_str());
        ConsoleLog("Available properties:");
        ConsoleLog("  fontsize");
        LogSetUsage();
        return;
    }
    const float size = static_cast<float>(std::atof(value.c_str()));
    if (!(size > DebuggerLocal::kSmallestFontSize))
    {
        ConsoleLog("Sorry, cannot set font size to %s. Value must be numeric and greater than zero.", value.c_str());
        LogSetUsage();
        return;
    }
    m_fontSize.first->SetValue(size);
    // Loading may not have finished, when the change itself would not reach the texts.
    CopyFontToTexts();
    InvalidateLayout();
}

void ComponentDebugger::CommandHelp(std::vector<std::string> const& tokens)
{
    if (tokens.size() > 1)
    {
        ConsoleLog("Sorry, the documentation for command '%s' has not been written yet.", tokens[1].c_str());
        return;
    }
    ConsoleLog("Available commands:");
    ConsoleLog("watch  - Watch the specified component in the right-hand window.");
    ConsoleLog("ls     - List the contents of the current component.");
    ConsoleLog("cd     - Change directory to the specified component path.");
    ConsoleLog("set    - Set an environment property.");
    ConsoleLog("profile- Set an environment property.");
    ConsoleLog("help   - Shows this screen.");
    ConsoleLog("fs     - Toggles the text output full-screen mode.");
    // Only a developer build gives the editor a view to show it in; elsewhere "props" does nothing.
    if (GamePropertyEditorRootController::GetView() != nullptr)
        ConsoleLog("props  - Opens the property editor.");
}

} // namespace Vantle
