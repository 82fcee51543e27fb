#pragma once

#include "core/base/Types.h"

#include <string>
#include <vector>

namespace Vantle
{

/// Timed input for a run of the game: touches and keys by frame number, read from a small text
/// file, so a headless run with fixed frames plays the same way every time.
///
/// One event a line, "FRAME EVENT ...": "touch-down X Y", "touch-move X Y", "touch-up X Y",
/// "tap X Y" (down, then up the next frame), "key NAME" (an SDL key name such as Escape or
/// "Left Shift"), "snapshot NAME" (the frame's picture to NAME.png and the texts drawn in it, each
/// with where it lies, to NAME.txt, beside where the run started) and "quit". Frames count from 1 as --frames does: an event of frame F enters
/// before the F-th frame is updated. Coordinates are in the 1280x720 workspace. '#' starts a
/// comment; blank lines are ignored. Frames never go back, and the one touch the script makes is
/// down before it moves or lifts.
class ShellScript
{
public:
    static const int kWorkspaceWidth = 1280;
    static const int kWorkspaceHeight = 720;

    enum EventKind
    {
        EVENTKIND_TOUCH_DOWN,
        EVENTKIND_TOUCH_MOVE,
        EVENTKIND_TOUCH_UP,
        /// A key pressed and released.
        EVENTKIND_KEY,
        /// Ends the run as closing the window does.
        EVENTKIND_QUIT,
        /// Keeps the frame's picture and the texts drawn in it.
        EVENTKIND_SNAPSHOT,
    };

    struct Event
    {
        u64 m_frame = 0;
        EventKind m_kind = EVENTKIND_QUIT;
        /// Workspace coordinates of touch events.
        float m_x = 0.0f;
        float m_y = 0.0f;
        /// SDL key code and scan code of key events.
        i32 m_key = 0;
        i32 m_scancode = 0;
        /// The files' name of a snapshot, without its extension.
        std::string m_name;
        /// The script line it came from.
        u32 m_line = 0;
    };

    /// Reads the script text; false with "line N: reason" in error, and no events, on the first
    /// malformed line.
    bool Parse(const std::string& text, std::string& error);
    /// Reads the script file; false with a one-line reason naming the file (and the line).
    bool Load(const std::string& path, std::string& error);

    /// Appends the events due at the start of the frame (counted from 1), in script order, and
    /// passes them; frames must be asked for in rising order.
    void TakeDueEvents(u64 frame, std::vector<Event>& out);
    /// The frame of the script's quit; 0 when it has none.
    u64 GetQuitFrame() const;
    const std::vector<Event>& GetEvents() const { return m_events; }

private:
    std::vector<Event> m_events;
    /// The first event not yet taken.
    size_t m_next = 0;
};

} // namespace Vantle
