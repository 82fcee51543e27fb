#include "platform/linux/keyboard/SDLKeyboard.h"

#include "ui/keyboard/Keyboard.h"
#include "ui/keyboard/KeyboardIPhone.h"

#include <SDL.h>

namespace Vantle
{

namespace
{

/// The text a return key press types.
char const* const kReturnText = "\n";
/// A desktop keyboard covers nothing of the window.
const float kNoKeyboardHeight = 0.0f;

KeyboardIPhone* PlatformKeyboard()
{
    return static_cast<KeyboardIPhone*>(Keyboard::GetInstance());
}

/// The code point count of a UTF-8 sequence's lead byte (1 for stray continuation bytes).
int SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

SDLKeyboard::SDLKeyboard(SDL_Window* window)
    : m_window(window), m_extension(PlatformKeyboard(), this), m_takingInput(false), m_composing(false),
      m_centre(0.0f, 0.0f)
{
    // SDL starts with text input on; the keyboard is down until a field asks for it.
    SDL_StopTextInput();
    PlatformKeyboard()->SetMainInstance(&m_extension);
}

SDLKeyboard::~SDLKeyboard()
{
    if (PlatformKeyboard()->GetMainInstance() == &m_extension)
        PlatformKeyboard()->SetMainInstance(nullptr);
    if (m_takingInput)
        SDL_StopTextInput();
}

void SDLKeyboard::BecomeFirstResponder()
{
    if (!m_takingInput)
    {
        m_takingInput = true;
        SDL_StartTextInput();
    }
    m_extension.KeyboardWillShow(kNoKeyboardHeight);
}

void SDLKeyboard::ResignFirstResponder()
{
    if (!m_takingInput)
        return;
    m_takingInput = false;
    m_composing = false;
    SDL_StopTextInput();
}

float SDLKeyboard::GetViewBoundsHeight() const
{
    return GetViewFrameSize().y;
}

_Vector2<float> SDLKeyboard::GetViewFrameSize() const
{
    int width = 0;
    int height = 0;
    if (m_window != nullptr)
        SDL_GetWindowSize(m_window, &width, &height);
    return _Vector2<float>(static_cast<float>(width), static_cast<float>(height));
}

float SDLKeyboard::GetViewContentScaleFactor() const
{
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    if (m_window == nullptr)
        return 1.0f;
    SDL_GetWindowSize(m_window, &width, &height);
    SDL_GL_GetDrawableSize(m_window, &pixelWidth, &pixelHeight);
    return width > 0 && pixelWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(width) : 1.0f;
}

void SDLKeyboard::EndComposition()
{
    m_composing = false;
    m_extension.SetMarkedText("", VantleViewKeyboardExtensionImpl::Range());
    m_extension.UnmarkText();
}

int SDLKeyboard::Utf16Length(std::string const& utf8, int codePoints)
{
    int units = 0;
    size_t index = 0;
    for (int point = 0; point < codePoints && index < utf8.size(); ++point)
    {
        int const length = SequenceLength(static_cast<unsigned char>(utf8[index]));
        // Characters beyond the basic plane take two units.
        units += length == 4 ? 2 : 1;
        index += static_cast<size_t>(length);
    }
    return units;
}

bool SDLKeyboard::HandleEvent(SDL_Event const& event)
{
    if (!m_takingInput)
        return false;
    switch (event.type)
    {
    case SDL_TEXTINPUT:
        // Committed text replaces the composition's marked text.
        if (m_composing)
            EndComposition();
        m_extension.InsertText(event.text.text);
        return true;
    case SDL_TEXTEDITING:
    {
        std::string const text(event.edit.text);
        if (text.empty())
        {
            if (m_composing)
                EndComposition();
            return true;
        }
        // Text typed before is final: a new composition starts at the caret instead of taking
        // over the word being typed.
        if (!m_composing)
            m_extension.UnmarkText();
        m_composing = true;
        // SDL counts the caret and selection within the composition in characters; the keyboard
        // extension counts UTF-16 units.
        int const start = Utf16Length(text, event.edit.start);
        int const length = Utf16Length(text, event.edit.start + event.edit.length) - start;
        VantleViewKeyboardExtensionImpl::Range selected;
        selected.m_location = start;
        selected.m_length = length;
        m_extension.SetMarkedText(text.c_str(), selected);
        return true;
    }
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_BACKSPACE)
        {
            m_extension.DeleteBackward();
            return true;
        }
        if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
        {
            m_extension.InsertText(kReturnText);
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace Vantle
