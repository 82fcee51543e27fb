/*
 * Turns the command line into a ShellOptions value and settles the folders it leaves open. Parse
 * resets the value, walks the arguments once and stops at the first bad one. ApplyDefaults belongs
 * after it, since Parse leaves folders that were not given empty. Those folders come from the XDG
 * variables, then HOME, then the password database, and each source counts only when it gives an
 * absolute path. The environment queries keep no state and can be called at any time.
 */
#include "platform/linux/shell/ShellOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace ShellOptionsLocal
{
// Begins with a slash because it is appended straight to folder names.
const char* const kApplicationFolder = "/wyrmcrusher";
// The shared upper limit of --frames, --frame-stats and --fragment-stats.
const u64 kMaxFrames = 1000000000ull;
/// The end of the year 9999, in seconds since 1970.
const u64 kMaxEpochSeconds = 253402300799ull;
/// Pictures and framebuffers of the engine keep their sides in 16 bits; the GL driver's own limits
/// are checked once a context exists.
const long kMaxSide = 65535;
/// The password database asks for a buffer of its own choosing; this is used when it names none.
const long kFallbackPasswordBufferBytes = 16384;

// Plain text that nothing ties to the code: the default size, the folder names and the option list
// have to be changed here by hand when kDefaultWidth, kApplicationFolder or Parse change.
const char* const kUsage =
    "usage: wyrmcrusher [--headless] [--frames N] [--screenshot FILE.png] [--size WxH] [--data DIR]\n"
    "                   [--save-dir DIR] [--cache-dir DIR] [--seed N] [--epoch SECONDS] [--script FILE]\n"
    "                   [--frame-stats N] [--fragment-stats N] [--list-buttons FILE] [--open-url URL]\n"
    "                   [--verbose] [--version] [--help]\n"
    "  --headless           run without a window (chosen when there is no display)\n"
    "  --frames N           stop after N frames and exit with status 0; without it the game runs\n"
    "                       until the window is closed or Ctrl+C (status 130) or SIGTERM (143)\n"
    "  --screenshot FILE    write the last frame as a PNG file\n"
    "  --size WxH           window or surface size in pixels (default 1280x720)\n"
    "  --data DIR           the application bundle (default: the bundle the build assembled)\n"
    "  --save-dir DIR       documents folder (default $XDG_DATA_HOME/wyrmcrusher)\n"
    "  --cache-dir DIR      caches folder (default $XDG_CACHE_HOME/wyrmcrusher)\n"
    "  --seed N             seed of the random number generators\n"
    "  --epoch SECONDS      the calendar's time at start, in seconds since 1970, running with the\n"
    "                       game's clock (default: the system clock); with --headless and --seed a\n"
    "                       run then plays the same on any day (the daily free weapons)\n"
    "  --script FILE        feed timed input from FILE: one event a line, FRAME then touch-down X Y,\n"
    "                       touch-move X Y, touch-up X Y, tap X Y, key NAME, quit or wait; frames count\n"
    "                       from 1, X Y in the 1280x720 workspace, '#' starts a comment; FILE \"-\"\n"
    "                       reads standard input as the run goes, waiting for lines as needed\n"
    "  --frame-stats N      at the end, print the main thread's CPU time per frame from frame N on:\n"
    "                       the game's update and draw submission, apart from the driver's present\n"
    "  --fragment-stats N   at the end, print the fragments shaded per frame from frame N on, in\n"
    "                       screens, for each screen the game showed and each draw layer\n"
    "  --list-buttons FILE  every 10 frames, and whenever a script from standard input waits for\n"
    "                       a line, write the screens shown and their buttons' workspace bounds\n"
    "  --open-url URL       open the link once the game has started\n"
    "  --verbose            also show the debug log (developer's notes) on stderr; so does\n"
    "                       WYRMCRUSHER_VERBOSE=1 in the environment\n"
    "  --version            print the version and exit\n"
    "Every option that takes a value also takes it as --option=value.\n";

// Takes decimal digits only, up to and including limit, and leaves out untouched on failure. The
// first character is tested here because strtoull itself skips white space and accepts a sign, so
// "-1" would come back as a huge positive number.
bool ParseUnsigned(const char* text, u64 limit, u64& out)
{
    if (text == nullptr || *text < '0' || *text > '9')
    {
        return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old error left
    // standing would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // errno catches values too large for 64 bits, and the character at end catches trailing text
    // such as the "k" of "12k".
    if (errno != 0 || *end != '\0' || value > limit)
    {
        return false;
    }
    out = value;
    return true;
}

// Splits at the first lowercase 'x': "1280x720" gives "1280" and "720", while "1280x720x2" fails
// because "720x2" is no number. Width and height are written only once both halves are good, so a
// failure keeps the caller's values.
bool ParseSize(const char* text, int& width, int& height)
{
    const char* cross = std::strchr(text, 'x');
    if (cross == nullptr)
    {
        return false;
    }
    const std::string widthText(text, cross);
    u64 w = 0;
    u64 h = 0;
    if (!ParseUnsigned(widthText.c_str(), kMaxSide, w) || !ParseUnsigned(cross + 1, kMaxSide, h) || w == 0 || h == 0)
    {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

/// The XDG folder from the environment (an absolute path only, as the base-directory rules ask),
/// else the home-relative default; empty when that is needed and there is no home folder.
std::string FolderFromEnvironment(const char* variable, const char* homeRelative)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
    {
        return std::string(value) + kApplicationFolder;
    }
    const std::string home = Vantle::ShellOptions::FindHomeFolder();
    // An empty home is handed on as it is, so that ApplyDefaults can report it instead of building
    // a path from "/". With HOME at "/home/me" the save folder becomes
    // "/home/me/.local/share/wyrmcrusher".
    return home.empty() ? home : home + homeRelative + kApplicationFolder;
}

// Looks up the real user id. The entry's strings lie in the local buffer, so the folder has to be
// copied into the returned string before the buffer goes.
std::string HomeFromPasswordDatabase()
{
    // sysconf gives -1 when the system names no size.
    long bufferBytes = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (bufferBytes <= 0)
    {
        bufferBytes = kFallbackPasswordBufferBytes;
    }
    std::vector<char> buffer(static_cast<size_t>(bufferBytes));
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is not an error for getpwuid_r: it returns 0 and leaves found null,
    // so both have to be tested. Either case ends as an empty string.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/')
    {
        return std::string();
    }
    return found->pw_dir;
}

/// Splits "--option=value" into its two halves; other arguments stay whole.
bool SplitInlineValue(const std::string& argument, std::string& option, std::string& value)
{
    // The first '=' is the divider, so a value may hold more of them: "--script=a=b" gives
    // "--script" and "a=b".
    const size_t equals = argument.find('=');
    // Without the leading dashes an argument such as "a=b" stays whole and Parse reports it as
    // unknown. The value is not written when this returns false.
    if (argument.rfind("--", 0) != 0 || equals == std::string::npos)
    {
        option = argument;
        return false;
    }
    option = argument.substr(0, equals);
    value = argument.substr(equals + 1);
    return true;
}
} // namespace ShellOptionsLocal
} // namespace

namespace Vantle
{

// When an option is repeated, the last one wins. --help and --version only set their fields, so a
// bad argument after them still makes the call fail. On failure out holds what was read up to the
// bad argument.
bool ShellOptions::Parse(int argc, const char* const* argv, ShellOptions& out, std::string& error)
{
    using namespace ShellOptionsLocal;
    out = ShellOptions();
    for (int index = 1; index < argc; ++index)
    {
        std::string option;
        std::string inlineValue;
        const bool hasInlineValue = SplitInlineValue(argv[index], option, inlineValue);
        // A new flag has to be added here as well as below; if it were missing, "--flag=1" would
        // pass and its value would be dropped without an error.
        const bool isFlag = option == "--help" || option == "-h" || option == "--headless" || option == "--version" ||
                            option == "--verbose";
        if (isFlag && hasInlineValue)
        {
            error = option + " takes no value";
            return false;
        }
        if (option == "--help" || option == "-h")
        {
            out.m_showHelp = true;
            continue;
        }
        if (option == "--version")
        {
            out.m_showVersion = true;
            continue;
        }
        if (option == "--verbose")
        {
            out.m_verbose = true;
            continue;
        }
        if (option == "--headless")
        {
            out.m_headless = true;
            continue;
        }
        // This list and the chain below have to agree. An option listed here without a branch of
        // its own would end in the last else and be stored as the link to open; one with a branch
        // but not listed is reported as unknown.
        const bool takesValue = option == "--frames" || option == "--screenshot" || option == "--size" ||
                                option == "--data" || option == "--save-dir" || option == "--cache-dir" ||
                                option == "--seed" || option == "--epoch" || option == "--script" || option == "--frame-stats" ||
                                option == "--fragment-stats" || option == "--list-buttons" || option == "--open-url";
        if (!takesValue)
        {
            error = "unknown option " + option + " (see --help)";
            return false;
        }
        // Tested after the unknown-option check, so a misspelt last argument is called unknown,
        // not short of a value.
        if (!hasInlineValue && index + 1 >= argc)
        {
            error = option + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like, even with leading dashes, and moving
        // index on keeps the loop from reading it again as an option. The pointer is good for this
        // round only when it points into inlineValue.
        const char* value = hasInlineValue ? inlineValue.c_str() : argv[++index];
        u64 number = 0;
        if (option == "--frames")
        {
            // Zero is refused because m_frames uses it for a run without a limit.
            if (!ParseUnsigned(value, kMaxFrames, number) || number == 0)
            {
                error = std::string("--frames needs a positive whole number, not ") + value;
                return false;
            }
            out.m_frames = number;
        }
        else if (option == "--frame-stats")
        {
            if (!ParseUnsigned(value, kMaxFrames, number) || number == 0)
            {
                error = std::string("--frame-stats needs a frame number from 1 on, not ") + value;
                return false;
            }
            out.m_frameStatsFrom = number;
        }
        else if (option == "--fragment-stats")
        {
            if (!ParseUnsigned(value, kMaxFrames, number) || number == 0)
            {
                error = std::string("--fragment-stats needs a frame number from 1 on, not ") + value;
                return false;
            }
            out.m_fragmentStatsFrom = number;
        }
        else if (option == "--seed")
        {
            // Zero is a valid seed here, which is why m_seedGiven records that one was given. The
            // limit makes the cast to 32 bits lossless.
            if (!ParseUnsigned(value, 0xFFFFFFFFull, number))
            {
                error = std::string("--seed needs a whole number below 2^32, not ") + value;
                return false;
            }
            out.m_seedGiven = true;
            out.m_seed = static_cast<u32>(number);
        }
        else if (option == "--epoch")
        {
            // Zero is refused because m_epoch uses it for the system clock.
            if (!ParseUnsigned(value, kMaxEpochSeconds, number) || number == 0)
            {
                error = std::string("--epoch needs whole seconds since 1970, from 1 on, not ") + value;
                return false;
            }
            out.m_epoch = number;
        }
        else if (option == "--size")
        {
            if (!ParseSize(value, out.m_width, out.m_height))
            {
                error = std::string("--size needs WIDTHxHEIGHT in pixels, not ") + value;
                return false;
            }
        }
        else if (value[0] == '\0')
        {
            // Only the text options get this far; the numeric ones have already refused an empty
            // value with their own messages. An empty path, as from "--data=", could not be told
            // from one that was not given.
            error = option + " needs a non-empty value";
            return false;
        }
        else if (option == "--screenshot")
        {
            out.m_screenshotPath = value;
        }
        else if (option == "--data")
        {
            out.m_dataPath = value;
        }
        else if (option == "--save-dir")
        {
            out.m_saveDir = value;
        }
        else if (option == "--cache-dir")
        {
            out.m_cacheDir = value;
        }
        else if (option == "--script")
        {
            out.m_scriptPath = value;
        }
        else if (option == "--list-buttons")
        {
            out.m_buttonListPath = value;
        }
        else
        {
            // Only --open-url is left at this point.
            out.m_openUrl = value;
        }
    }
    return true;
}

// Fills empty fields only, so a folder from the command line wins and a second call changes
// nothing. A home folder matters only for a folder that has neither its option nor its XDG
// variable. When this fails, the bundle path may already be filled in.
bool ShellOptions::ApplyDefaults(const char* defaultBundle, std::string& error)
{
    if (m_dataPath.empty())
    {
        m_dataPath = defaultBundle;
    }
    if (m_saveDir.empty())
    {
        m_saveDir = ShellOptionsLocal::FolderFromEnvironment("XDG_DATA_HOME", "/.local/share");
    }
    if (m_cacheDir.empty())
    {
        m_cacheDir = ShellOptionsLocal::FolderFromEnvironment("XDG_CACHE_HOME", "/.cache");
    }
    if (m_saveDir.empty() || m_cacheDir.empty())
    {
        // A folder made relative to "/" or to the working folder would scatter saves where no one
        // looks for them.
        error = "no home folder (HOME is unset and the user has no entry in the password database): "
                "give --save-dir and --cache-dir";
        return false;
    }
    return true;
}

// The path is not checked for existence.
std::string ShellOptions::FindHomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
    {
        return home;
    }
    return ShellOptionsLocal::HomeFromPasswordDatabase();
}

// Compares the whole text, so "1", "no" and "00" all turn the log on.
bool ShellOptions::VerboseFromEnvironment()
{
    const char* value = std::getenv("WYRMCRUSHER_VERBOSE");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

// Looks at the variables only and opens no connection, so true does not prove that a display
// server answers.
bool ShellOptions::HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

// Points at static text that the caller must not free.
const char* ShellOptions::GetUsage()
{
    return ShellOptionsLocal::kUsage;
}

} // namespace Vantle
