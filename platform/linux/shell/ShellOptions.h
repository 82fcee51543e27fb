#pragma once

#include "core/base/Types.h"

#include <string>

namespace Vantle
{

/// The command line of the game executable.
struct ShellOptions
{
    static const int kDefaultWidth = 1280;
    static const int kDefaultHeight = 720;

    /// No window: an off-screen context, fixed 1/60 s frames.
    bool m_headless = false;
    /// Frames to run before exiting with status 0; 0 runs until the window is closed.
    u64 m_frames = 0;
    /// Where the last frame is written as PNG; empty for none.
    std::string m_screenshotPath;
    int m_width = kDefaultWidth;
    int m_height = kDefaultHeight;
    /// The application bundle folder.
    std::string m_dataPath;
    /// The documents ("save") folder.
    std::string m_saveDir;
    /// The caches folder ("/engine/" and "/game/" live in it).
    std::string m_cacheDir;
    bool m_seedGiven = false;
    u32 m_seed = 0;
    /// The calendar's reading at start, in seconds since 1970 (--epoch); 0 for the system clock.
    u64 m_epoch = 0;
    /// A file of timed touches and keys fed to the game as window input (see ShellScript); empty
    /// for none, "-" for standard input read as the run goes.
    std::string m_scriptPath;
    /// Where the screens shown and their buttons are written now and then (see ShellButtonList);
    /// empty for none.
    std::string m_buttonListPath;
    /// The first frame (counted from 1) whose main-thread CPU times --frame-stats sums up at the
    /// end of the run; 0 for no frame statistics.
    u64 m_frameStatsFrom = 0;
    /// The first frame (counted from 1) whose fragments --fragment-stats counts; 0: none.
    u64 m_fragmentStatsFrom = 0;
    /// A link handed to the platform once the game has started.
    std::string m_openUrl;
    /// The debug log reaches stderr (--verbose, or WYRMCRUSHER_VERBOSE set to anything but "" or
    /// "0" in the environment).
    bool m_verbose = false;
    bool m_showHelp = false;
    bool m_showVersion = false;

    /// Reads argv; false with a one-line reason in error on an unknown option or a bad value.
    /// Every option that takes a value takes it as the next argument or as "--option=value".
    /// Folders not given stay empty (see ApplyDefaults).
    static bool Parse(int argc, const char* const* argv, ShellOptions& out, std::string& error);
    /// Fills the folders not given: the bundle the build assembled, and the XDG data and cache
    /// folders (from the environment, falling back to HOME, then to the password database's home
    /// folder of the user); false with a one-line reason when no home folder can be found.
    bool ApplyDefaults(const char* defaultBundle, std::string& error);
    /// The home folder: HOME when it is an absolute path, else the password database's entry for
    /// the user; empty when neither gives one.
    static std::string FindHomeFolder();
    /// Whether the environment asks for the debug log (WYRMCRUSHER_VERBOSE, not empty nor "0").
    static bool VerboseFromEnvironment();
    /// Whether a display can be reached (DISPLAY or WAYLAND_DISPLAY is set).
    static bool HasDisplay();
    /// The usage text printed by --help.
    static const char* GetUsage();
};

} // namespace Vantle
