// The on-screen keyboard's stand-in: SDL's text-input events edit the active field, with SDL's
// character counts turned into UTF-16 positions.
#include "platform/linux/keyboard/SDLKeyboard.h"

#include "ui/keyboard/Keyboard.h"
#include "ui/keyboard/TextInputField.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using namespace Vantle;

// Text input and text editing live in different members of SDL's event union, so the type decides
// where the text goes, and start and length matter for editing only. Zeroing the event and copying
// one byte less than the buffer holds keeps the text terminated, even when it is cut short.
SDL_Event TextEvent(Uint32 type, char const* text, int start = 0, int length = 0)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    if (type == SDL_TEXTINPUT)
    {
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    }
    else
    {
        std::strncpy(event.edit.text, text, sizeof(event.edit.text) - 1);
        event.edit.start = start;
        event.edit.length = length;
    }
    return event;
}

SDL_Event KeyEvent(SDL_Keycode key)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

TEST(SDLKeyboardTest, CharacterCountsBecomeUtf16Units)
{
    // The count is in code points from the start of the text. An accented letter is two UTF-8
    // bytes but one UTF-16 unit, so three characters give 3. The emoji needs a surrogate pair, so
    // one code point gives 2 and the "x" after it makes 3. Asking for 5 of "ab" stops at the end
    // with 2.
    struct Case
    {
        char const* m_text;
        int m_codePoints;
        int m_units;
    } const cases[] = {
        {"abc", 2, 2},
        {"\xC3\xA9t\xC3\xA9", 3, 3},
        {"\xF0\x9F\x98\x80x", 1, 2},
        {"\xF0\x9F\x98\x80x", 2, 3},
        {"ab", 5, 2},
    };
    for (auto const& text : cases)
        EXPECT_EQ(text.m_units, SDLKeyboard::Utf16Length(text.m_text, text.m_codePoints)) << text.m_text;
}

TEST(SDLKeyboardTest, TextEventsEditTheActiveFieldUntilReturn)
{
    SDLKeyboard keyboard(nullptr);
    TextInputField field;
    int submits = 0;
    field.AddSubmitListener(TextInputField::Listener([&submits](TextInputField*) { ++submits; }));
    // No field is active yet, so the event is turned down.
    EXPECT_FALSE(keyboard.HandleEvent(TextEvent(SDL_TEXTINPUT, "ignored")));

    field.ActivateField();
    EXPECT_TRUE(Keyboard::GetInstance()->IsKeyboardShown());
    EXPECT_TRUE(keyboard.HandleEvent(TextEvent(SDL_TEXTINPUT, "h\xC3\xA9")));
    // The cursor position 2 counts the emoji and the y, which are three UTF-16 units. The two
    // units already typed come before them, giving the 5 expected below.
    EXPECT_TRUE(keyboard.HandleEvent(TextEvent(SDL_TEXTEDITING, "\xF0\x9F\x98\x80y", 2, 0)));
    EXPECT_EQ("h\xC3\xA9\xF0\x9F\x98\x80y", field.GetText());
    EXPECT_EQ(5u, field.GetSelectedRegion().m_start) << "after the emoji's two units and y";
    // An empty composition removes the marked text and leaves the two committed characters. The
    // "!" makes three, and two backspaces take away "!" and the accented letter, whose two bytes
    // go as one character.
    EXPECT_TRUE(keyboard.HandleEvent(TextEvent(SDL_TEXTEDITING, "", 0, 0)));
    EXPECT_TRUE(keyboard.HandleEvent(TextEvent(SDL_TEXTINPUT, "!")));
    EXPECT_TRUE(keyboard.HandleEvent(KeyEvent(SDLK_BACKSPACE)));
    EXPECT_TRUE(keyboard.HandleEvent(KeyEvent(SDLK_BACKSPACE)));
    EXPECT_EQ("h", field.GetText());
    EXPECT_FALSE(keyboard.HandleEvent(KeyEvent(SDLK_LEFT)));
    // Return submits once and also deactivates the field, so the text sent afterwards is refused
    // and changes nothing.
    EXPECT_TRUE(keyboard.HandleEvent(KeyEvent(SDLK_RETURN)));
    EXPECT_EQ(1, submits);
    EXPECT_FALSE(field.IsActive());
    EXPECT_FALSE(keyboard.HandleEvent(TextEvent(SDL_TEXTINPUT, "late")));
    EXPECT_EQ("h", field.GetText());
}

TEST(SDLKeyboardTest, ACommittedCompositionReplacesItsMarkedText)
{
    SDLKeyboard keyboard(nullptr);
    TextInputField field;
    field.ActivateField();
    keyboard.HandleEvent(TextEvent(SDL_TEXTINPUT, "a "));
    keyboard.HandleEvent(TextEvent(SDL_TEXTEDITING, "n", 1, 0));
    // Each editing event replaces the marked text before it, so the field reads "a ni" and not "a
    // nni".
    keyboard.HandleEvent(TextEvent(SDL_TEXTEDITING, "ni", 2, 0));
    EXPECT_EQ("a ni", field.GetText());
    keyboard.HandleEvent(TextEvent(SDL_TEXTINPUT, "\xE4\xBD\xA0"));
    EXPECT_EQ("a \xE4\xBD\xA0", field.GetText());
    // Two units for "a " and one for the committed character, although that takes three bytes in
    // UTF-8.
    EXPECT_EQ(3u, field.GetSelectedRegion().m_start);
    field.DeactivateField();
}

} // namespace
