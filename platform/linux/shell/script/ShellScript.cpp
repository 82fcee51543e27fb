#include "platform/linux/shell/script/ShellScript.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
namespace ShellScriptLocal
{
/// The same bound as --frames: a frame no run reaches is a typing slip.
const u64 kMaxFrame = 1000000000ull;
/// A script is a few hundred lines; anything this large is not one.
const size_t kMaxScriptBytes = 4u * 1024u * 1024u;
const char kCommentMark = '#';
const char* const kBlanks = " \t";
/// The longest line a streamed script may send; script lines are a few dozen bytes.
const size_t kMaxLineBytes = 4096;
/// A streamed script of a long run drops the events it has handed over once there are this many.
const size_t kTakenEventsKept = 1024;

struct TouchWord
{
    const char* m_word;
    Vantle::ShellScript::EventKind m_kind;
};
const TouchWord kTouchWords[] = {
    {"touch-down", Vantle::ShellScript::EVENTKIND_TOUCH_DOWN},
    {"touch-move", Vantle::ShellScript::EVENTKIND_TOUCH_MOVE},
    {"touch-up", Vantle::ShellScript::EVENTKIND_TOUCH_UP},
};
const char* const kTapWord = "tap";
const char* const kKeyWord = "key";
const char* const kQuitWord = "quit";
const char* const kWaitWord = "wait";
const char* const kSnapshotWord = "snapshot";
const size_t kMaxSnapshotName = 200;

/// A snapshot's name: a relative path of plain characters that does not climb out of its folder.
bool IsSnapshotName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxSnapshotName || name[0] == '/' ||
        name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-./") !=
            std::string::npos)
    {
        return false;
    }
    size_t start = 0;
    while (start <= name.size())
    {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string element = name.substr(start, end - start);
        if (element.empty() || element == "." || element == "..")
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = text.find_first_not_of(kBlanks);
    while (start != std::string::npos)
    {
        const size_t end = text.find_first_of(kBlanks, start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(kBlanks, end);
    }
    return words;
}

std::string Trim(const std::string& text)
{
    const size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string::npos)
    {
        return std::string();
    }
    return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

/// The text after the first count words, trimmed.
std::string RestAfterWords(const std::string& text, size_t count)
{
    size_t position = 0;
    for (size_t word = 0; word < count && position != std::string::npos; ++word)
    {
        position = text.find_first_not_of(kBlanks, position);
        position = position == std::string::npos ? position : text.find_first_of(kBlanks, position);
    }
    return position == std::string::npos ? std::string() : Trim(text.substr(position));
}

bool ParseFrame(const std::string& word, u64& frame)
{
    if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != std::string::npos)
    {
        return false;
    }
    frame = std::strtoull(word.c_str(), nullptr, 10);
    return frame > 0 && frame <= kMaxFrame;
}

/// A plain decimal number ("640", "12.5") within [0, limit].
bool ParseCoordinate(const std::string& word, float limit, float& value)
{
    const size_t point = word.find('.');
    if (word.empty() || word.size() > 16 || word.find_first_not_of("0123456789.") != std::string::npos ||
        (point != std::string::npos && word.find('.', point + 1) != std::string::npos) || word == ".")
    {
        return false;
    }
    value = std::strtof(word.c_str(), nullptr);
    return std::isfinite(value) && value >= 0.0f && value <= limit;
}

std::string LineError(u32 line, const std::string& reason)
{
    return "line " + std::to_string(line) + ": " + reason;
}

/// Reads the words after the frame into events; false with the reason.
bool ParseEvent(const std::vector<std::string>& words, const std::string& content, Vantle::ShellScript::Event& event,
                bool& isTap, std::string& reason)
{
    using Vantle::ShellScript;
    const std::string& word = words[1];
    isTap = word == kTapWord;
    const TouchWord* touch = nullptr;
    for (const TouchWord& candidate : kTouchWords)
    {
        touch = word == candidate.m_word ? &candidate : touch;
    }
    if (touch != nullptr || isTap)
    {
        event.m_kind = isTap ? ShellScript::EVENTKIND_TOUCH_DOWN : touch->m_kind;
        if (words.size() != 4)
        {
            reason = word + " needs X Y";
            return false;
        }
        if (!ParseCoordinate(words[2], static_cast<float>(ShellScript::kWorkspaceWidth), event.m_x) ||
            !ParseCoordinate(words[3], static_cast<float>(ShellScript::kWorkspaceHeight), event.m_y))
        {
            reason = word + " needs X in 0-1280 and Y in 0-720, not " + words[2] + " " + words[3];
            return false;
        }
        return true;
    }
    if (word == kKeyWord)
    {
        // Key names may hold spaces ("Left Shift"): the name is the rest of the line.
        const std::string name = RestAfterWords(content, 2);
        event.m_kind = ShellScript::EVENTKIND_KEY;
        event.m_key = name.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(name.c_str());
        if (event.m_key == SDLK_UNKNOWN)
        {
            reason = name.empty() ? "key needs a key name" : "unknown key name \"" + name + "\"";
            return false;
        }
        event.m_scancode = SDL_GetScancodeFromName(name.c_str());
        return true;
    }
    if (word == kSnapshotWord)
    {
        event.m_kind = ShellScript::EVENTKIND_SNAPSHOT;
        if (words.size() != 3 || !IsSnapshotName(words[2]))
        {
            reason = "snapshot needs a name: letters, digits, '_', '-', '.' and '/' between folders, no \"..\"";
            return false;
        }
        event.m_name = words[2];
        return true;
    }
    if (word == kQuitWord)
    {
        event.m_kind = ShellScript::EVENTKIND_QUIT;
        if (words.size() != 2)
        {
            reason = "quit takes nothing after it";
            return false;
        }
        return true;
    }
    reason = "unknown event \"" + word + "\" (touch-down, touch-move, touch-up, tap, key, snapshot, quit or wait)";
    return false;
}

/// The one scripted touch goes down before it moves or lifts, and lifts before it goes down again:
/// checks the next event against the touch's state and updates it.
bool CheckTouchStep(const Vantle::ShellScript::Event& event, bool& down, std::string& error)
{
    using Vantle::ShellScript;
    if (event.m_kind == ShellScript::EVENTKIND_TOUCH_DOWN && down)
    {
        error = LineError(event.m_line, "the touch goes down while it is down (a tap lifts it the next frame)");
        return false;
    }
    if ((event.m_kind == ShellScript::EVENTKIND_TOUCH_MOVE || event.m_kind == ShellScript::EVENTKIND_TOUCH_UP) && !down)
    {
        error = LineError(event.m_line, "the touch moves or lifts while it is up");
        return false;
    }
    if (event.m_kind == ShellScript::EVENTKIND_TOUCH_DOWN || event.m_kind == ShellScript::EVENTKIND_TOUCH_UP)
    {
        down = event.m_kind == ShellScript::EVENTKIND_TOUCH_DOWN;
    }
    return true;
}

bool CheckTouchOrder(const std::vector<Vantle::ShellScript::Event>& events, std::string& error)
{
    bool down = false;
    for (const Vantle::ShellScript::Event& event : events)
    {
        if (!CheckTouchStep(event, down, error))
        {
            return false;
        }
    }
    return true;
}

enum class ReadResult
{
    LINE,
    END,
    FAILED,
    /// A signal cut the wait short (the shell's stop signals do): the line read so far is kept.
    INTERRUPTED,
};

/// Reads the rest of one line of the stream into line, without its end of line. A line longer
/// than the limit is kept in its first bytes: the parser then refuses it.
ReadResult ReadLine(FILE* stream, std::string& line)
{
    int character = 0;
    while ((character = std::fgetc(stream)) != EOF && character != '\n')
    {
        if (line.size() <= kMaxLineBytes)
        {
            line.push_back(static_cast<char>(character));
        }
    }
    if (character != EOF)
    {
        return ReadResult::LINE;
    }
    if (std::ferror(stream) != 0)
    {
        const bool interrupted = errno == EINTR;
        std::clearerr(stream);
        return interrupted ? ReadResult::INTERRUPTED : ReadResult::FAILED;
    }
    return line.empty() ? ReadResult::END : ReadResult::LINE;
}
} // namespace ShellScriptLocal
} // namespace

namespace Vantle
{

bool ShellScript::ParseLine(std::string content, u32 lineNumber, std::vector<Event>& events, std::string& error)
{
    using namespace ShellScriptLocal;
    content = content.substr(0, content.find(kCommentMark));
    if (!content.empty() && content.back() == '\r')
    {
        content.pop_back();
    }
    if (content.find('\0') != std::string::npos)
    {
        error = LineError(lineNumber, "a NUL byte");
        return false;
    }
    if (content.size() > kMaxLineBytes)
    {
        error = LineError(lineNumber, "longer than " + std::to_string(kMaxLineBytes) + " bytes");
        return false;
    }
    const std::vector<std::string> words = SplitWords(content);
    if (words.empty())
    {
        return true;
    }
    Event event;
    event.m_line = lineNumber;
    if (!ParseFrame(words[0], event.m_frame))
    {
        error = LineError(lineNumber, "needs a frame number from 1 to 1000000000 first, not " + words[0]);
        return false;
    }
    if (event.m_frame < m_lastFrame)
    {
        error = LineError(lineNumber, "frame " + words[0] + " comes before the frame of the line above");
        return false;
    }
    m_lastFrame = event.m_frame;
    if (words.size() < 2)
    {
        error = LineError(lineNumber, "needs an event after the frame");
        return false;
    }
    if (words[1] == kWaitWord)
    {
        // No event: the frame is reached, which lets a streamed run go on to it.
        if (words.size() != 2)
        {
            error = LineError(lineNumber, "wait takes nothing after it");
            return false;
        }
        return true;
    }
    bool isTap = false;
    std::string reason;
    if (!ParseEvent(words, content, event, isTap, reason))
    {
        error = LineError(lineNumber, reason);
        return false;
    }
    events.push_back(event);
    if (isTap)
    {
        event.m_kind = EVENTKIND_TOUCH_UP;
        ++event.m_frame;
        events.push_back(event);
    }
    return true;
}

bool ShellScript::Parse(const std::string& text, std::string& error)
{
    using namespace ShellScriptLocal;
    *this = ShellScript();
    std::vector<Event> events;
    u32 lineNumber = 0;
    size_t start = 0;
    while (start < text.size())
    {
        ++lineNumber;
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        if (!ParseLine(text.substr(start, end - start), lineNumber, events, error))
        {
            *this = ShellScript();
            return false;
        }
        start = end + 1;
    }
    // A tap's lift lands in the next frame, ahead of that frame's own lines.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.m_frame < b.m_frame; });
    if (!CheckTouchOrder(events, error))
    {
        *this = ShellScript();
        return false;
    }
    m_events = std::move(events);
    return true;
}

bool ShellScript::Load(const std::string& path, std::string& error)
{
    using namespace ShellScriptLocal;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        error = "script " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0 && text.size() <= kMaxScriptBytes)
    {
        text.append(buffer, read);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        error = "script " + path + ": cannot be read";
        return false;
    }
    if (text.size() > kMaxScriptBytes)
    {
        error = "script " + path + ": larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    if (!Parse(text, error))
    {
        error = "script " + path + ": " + error;
        return false;
    }
    return true;
}

void ShellScript::OpenStream(FILE* stream)
{
    *this = ShellScript();
    m_stream = stream;
}

bool ShellScript::WaitsForLinesAt(u64 frame) const
{
    return m_stream != nullptr && m_streamError.empty() && m_lastFrame <= frame;
}

void ShellScript::ReadStreamPast(u64 frame)
{
    using namespace ShellScriptLocal;
    if (m_next >= kTakenEventsKept)
    {
        m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(m_next));
        m_next = 0;
    }
    const size_t firstNew = m_events.size();
    // Events of a frame are all known once a line of a later frame has come, or the stream ended.
    while (WaitsForLinesAt(frame))
    {
        const ReadResult result = ReadLine(m_stream, m_partialLine);
        if (result == ReadResult::INTERRUPTED)
        {
            // The run is being stopped: it plays on with what it has until it looks at the signal.
            break;
        }
        if (result != ReadResult::LINE)
        {
            m_streamError = result == ReadResult::FAILED ? "the script stream cannot be read" : std::string();
            m_stream = nullptr;
            break;
        }
        ++m_linesRead;
        const std::string line = std::move(m_partialLine);
        m_partialLine.clear();
        if (!ParseLine(line, m_linesRead, m_events, m_streamError))
        {
            break;
        }
        if (m_events.size() > firstNew && m_events.back().m_kind == EVENTKIND_QUIT)
        {
            // Nothing after a quit is played: waiting for more would hold the quit back.
            m_stream = nullptr;
        }
    }
    std::stable_sort(m_events.begin() + static_cast<std::ptrdiff_t>(m_next), m_events.end(),
                     [](const Event& a, const Event& b) { return a.m_frame < b.m_frame; });
}

void ShellScript::TakeDueEvents(u64 frame, std::vector<Event>& out)
{
    using namespace ShellScriptLocal;
    if (m_stream != nullptr)
    {
        ReadStreamPast(frame);
    }
    while (m_streamError.empty() && m_next < m_events.size() && m_events[m_next].m_frame <= frame)
    {
        // A streamed script is checked as it is played; a file was checked whole before the run.
        if (!CheckTouchStep(m_events[m_next], m_touchDown, m_streamError))
        {
            return;
        }
        out.push_back(m_events[m_next]);
        ++m_next;
    }
}

u64 ShellScript::GetQuitFrame() const
{
    for (const Event& event : m_events)
    {
        if (event.m_kind == EVENTKIND_QUIT)
        {
            return event.m_frame;
        }
    }
    return 0;
}

} // namespace Vantle
