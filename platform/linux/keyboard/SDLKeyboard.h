#pragma once

#include "ui/keyboard/IKeyboardResponder.h"
#include "ui/keyboard/VantleViewKeyboardExtensionImpl.h"

#include <string>

struct SDL_Window;
union SDL_Event;

namespace Vantle
{

/// The on-screen keyboard's stand-in: SDL's text input. Taking the first responder starts SDL
/// text input; typed text, input-method compositions, backspace and return arrive as SDL events
/// and are handed to the view's keyboard extension as the system keyboard's messages. A desktop
/// window has no keyboard over it, so the keyboard comes up with no height and the view stays.
/// Main thread only.
class SDLKeyboard : public IKeyboardResponder
{
public:
    /// Installs itself as the engine keyboard's view extension; the window is not owned.
    explicit SDLKeyboard(SDL_Window* window);
    /// Stops text input and uninstalls itself.
    ~SDLKeyboard() override;
    SDLKeyboard(SDLKeyboard const&) = delete;
    SDLKeyboard& operator=(SDLKeyboard const&) = delete;

    /// Takes the text-input events while the keyboard is up; true when the event was used.
    bool HandleEvent(SDL_Event const& event);

    /// The UTF-16 units of the first `codePoints` characters of a UTF-8 text.
    static int Utf16Length(std::string const& utf8, int codePoints);

    void BecomeFirstResponder() override;
    void ResignFirstResponder() override;
    float GetViewBoundsHeight() const override;
    _Vector2<float> GetViewFrameSize() const override;
    float GetViewContentScaleFactor() const override;
    void SetViewCenter(_Vector2<float> const& centre) override { m_centre = centre; }

    VantleViewKeyboardExtensionImpl& GetExtension() { return m_extension; }

private:
    /// Ends an input-method composition: its marked text goes, and the text around stays.
    void EndComposition();

    /// Not owned.
    SDL_Window* m_window;
    VantleViewKeyboardExtensionImpl m_extension;
    bool m_takingInput;
    /// An input-method composition is under way: its marked text is not part of the text yet.
    bool m_composing;
    _Vector2<float> m_centre;
};

} // namespace Vantle
