#pragma once

#include "core/base/Types.h"

#include <cstdio>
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
/// with where it lies, to NAME.txt, beside where the run started), "quit" and "wait" (no event:
/// it only marks the frame). Frames count from 1 as --frames does: an event of frame F enters
/// before the F-th frame is updated. Coordinates are in the 1280x720 workspace. '#' starts a
/// comment; blank lines are ignored. Frames never go back, and the one touch the script makes is
/// down before it moves or lifts.
///
/// A script may also be streamed (standard input): its lines are then read as the run needs them,
/// waiting for the next line whenever the events of the coming frame are not all known yet, so
/// a program can play the game by watching it and writing lines ("wait" lets the run go on to a
/// frame without an event). Events of a frame are known once a line of a later frame has come,
/// a quit has come, or the stream has ended.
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

    /// Reads the script's lines from the stream as TakeDueEvents needs them. The stream stays
    /// the caller's; it must outlive the reading.
    void OpenStream(FILE* stream);
    /// Whether TakeDueEvents for the frame will wait for more lines of the stream.
    bool WaitsForLinesAt(u64 frame) const;
    /// "line N: reason" for a malformed streamed line or a stream that cannot be read; empty
    /// while the stream is sound. No event is handed over after it.
    const std::string& GetStreamError() const { return m_streamError; }

    /// Appends the events due at the start of the frame (counted from 1), in script order, and
    /// passes them; frames must be asked for in rising order. A streamed script first reads
    /// until every event of the frame is known.
    void TakeDueEvents(u64 frame, std::vector<Event>& out);
    /// The frame of the script's quit; 0 when it has none.
    u64 GetQuitFrame() const;
    const std::vector<Event>& GetEvents() const { return m_events; }

private:
    /// Appends the line's events (a tap's lift too) unsorted; false with the reason.
    bool ParseLine(std::string content, u32 lineNumber, std::vector<Event>& events, std::string& error);
    void ReadStreamPast(u64 frame);

    std::vector<Event> m_events;
    /// The first event not yet taken.
    size_t m_next = 0;
    /// The frame of the last line read.
    u64 m_lastFrame = 0;
    /// The stream lines come from; null for a script read whole, or once the stream ended.
    FILE* m_stream = nullptr;
    u32 m_linesRead = 0;
    /// The part of a streamed line read before a signal cut the read short.
    std::string m_partialLine;
    /// Whether the streamed script's touch is down, after the events taken.
    bool m_touchDown = false;
    std::string m_streamError;
};

} // namespace Vantle
