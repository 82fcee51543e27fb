#include "platform/linux/shell/ShellApplication.h"

#include "application/VantleGame.h"
#include "audio/sound/SoundManager.h"
#include "core/base/ConsoleLog.h"
#include "core/device/DialogManager.h"
#include "core/device/KeyStore.h"
#include "core/device/Reachability.h"
#include "core/device/Web.h"
#include "core/io/AtomicFile.h"
#include "core/io/FileFunctions.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/math/Random.h"
#include "core/runtime/SystemManager.h"
#include "core/runtime/Timing.h"
#include "core/threads/WorkGroup.h"
#include "platform/linux/device/InfoPlist.h"
#include "platform/linux/dialogs/DialogManager_Linux.h"
#include "platform/linux/input/AccelerationListener.h"
#include "platform/linux/input/SdlGameControllers.h"
#include "platform/linux/keyboard/SDLKeyboard.h"
#include "platform/linux/shell/FrameStats.h"
#include "renderer/FragmentCounter.h"
#include "platform/linux/shell/ShellButtonList.h"
#include "platform/linux/shell/ShellDisplay.h"
#include "platform/linux/shell/ShellInputEvents.h"
#include "platform/linux/shell/VantleAppDelegate.h"
#include "platform/linux/shell/VantleViewController.h"
#include "platform/linux/web/UrlOpener.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/MatrixManager.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/texturedata/PNGWriter.h"
#include "renderer/texturedata/TextureLimits.h"
#include "renderer/texturedata/TextureSource.h"
#include "ui/input/HandleOpenURL.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace ShellApplicationLocal
{
const char* const kProgramName = "wyrmcrusher";
/// Links of this scheme are the game's own: they launch it rather than another program.
const char* const kGameLinkScheme = "wyrmcrusher://";

bool IsGameLink(const std::string& url)
{
    return url.rfind(kGameLinkScheme, 0) == 0;
}
#ifndef WYRMCRUSHER_VERSION
#define WYRMCRUSHER_VERSION "unknown"
#endif
const char* const kVersion = WYRMCRUSHER_VERSION;
const char* const kWindowTitle = "Wyrmcrusher";
const char* const kInfoPlistName = "/Info.plist";
// Names the bundle while the display reads its built-in shader programs.
const unsigned int kDisplayStartFilesId = 0x5348;
const char* const kBundleVersionKey = "CFBundleVersion";
const char* const kLaunchImageKey = "UILaunchImageFile";
/// The manifest's keys that a run reads; a manifest without one is refused.
const char* const kRequiredManifestKeys[] = {kBundleVersionKey, "CFBundleShortVersionString", kLaunchImageKey};
/// The bundle's folders of the built-in shader programs and of the game's fonts: without them
/// nothing, or no text, could be drawn.
const char* const kRequiredBundleFolders[] = {"shaders", "fonts"};
/// Where the build puts the screens it compiles.
const char* const kUIFolder = "ui";
const char* const kScreensFolder = "screens";
const char* const kCompiledScreenExtension = ".uiscreen";
const char* const kEngineCacheFolder = "/engine";
const char* const kGameCacheFolder = "/game";
const int kWorkerThreadCount = 4;
const mode_t kScreenshotMode = 0644;
const u64 kNanosecondsPerSecond = 1000000000ull;
const u64 kNanosecondsPerFrame = 16666667ull;
const u64 kFixedClockStart = 1000000000ull;
const int kPausedWaitMilliseconds = 33;
/// The --script name of standard input.
const char* const kStandardInputName = "-";
/// How often --list-buttons writes its file while no script waits for lines.
/// Often enough that a watcher sees frames pass every fraction of a second, even under sanitizers.
const u64 kButtonListFrames = 10;
const mode_t kButtonListMode = 0644;
/// The touch device and finger a script's touches are told as.
const SDL_TouchID kScriptTouchDevice = 1;
const SDL_FingerID kScriptFinger = 1;

/// The signal that asked the run to end; 0 while none did.
volatile sig_atomic_t s_stopSignal = 0;

void OnStopSignal(int signal)
{
    s_stopSignal = signal;
}

/// A signal ends the run at the next frame boundary; the handler is reset as it runs, so a
/// second signal ends a run that no longer reaches one. A signal the starting shell told us to
/// ignore (a background job's Ctrl+C) stays ignored.
void InstallStopHandlers()
{
    struct sigaction action
    {
    };
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    for (const int signal : {SIGINT, SIGTERM})
    {
        struct sigaction previous
        {
        };
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
        {
            continue;
        }
        sigaction(signal, &action, nullptr);
    }
}

void PrintError(const std::string& message)
{
    Vantle::ConsoleLog::WriteLine(message);
}

const char* const kAlsaLibrary = "libasound.so.2";

/// The libraries' own log settings that keep their chatter off the terminal: what goes wrong that
/// the player must hear of, the game tells in its own line. A variable the user set is kept, so
/// their logs can still be asked for.
const struct
{
    const char* m_name;
    const char* m_value;
    /// Left unset when the user set this one (null: no such variable).
    const char* m_unlessSet;
} kQuietLibraries[] = {
    // OpenAL Soft: no "[ALSOFT] (EE)" lines when a sound backend is missing.
    {"ALSOFT_LOGLEVEL", "0", nullptr},
    // Mesa's EGL: no "libEGL warning" lines while it looks for a display or a driver.
    {"EGL_LOG_LEVEL", "fatal", nullptr},
    // Mesa's GL drivers.
    {"MESA_DEBUG", "silent", nullptr},
    // The PulseAudio client library that OpenAL Soft's pulse backend loads writes its errors to
    // stderr whatever its level ("Failed to create secure directory" when the home folder cannot
    // hold its settings); its log goes to the system log instead. A user who asked for its log
    // level keeps it on the terminal.
    {"PULSE_LOG_SYSLOG", "1", "PULSE_LOG"},
};

/// SDL's log: only what it marks critical reaches the terminal, and then as one of our lines.
void WriteSdlLog(void*, int, SDL_LogPriority priority, const char* message)
{
    if (priority >= SDL_LOG_PRIORITY_CRITICAL)
    {
        Vantle::ConsoleLog::WriteLine(std::string("SDL: ") + message);
    }
}

/// ALSA's error handler, which OpenAL Soft's ALSA backend leaves writing to stderr.
typedef void (*AlsaErrorHandler)(const char* file, int line, const char* function, int error, const char* format, ...);
typedef int (*AlsaSetErrorHandler)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...)
{
}

/// Without a sound card ALSA writes a dozen lines of its own while OpenAL Soft looks for a
/// device. OpenAL Soft loads the library at run time, so it is loaded here first (the same
/// instance OpenAL Soft then gets) and its errors are silenced; a machine without ALSA skips it.
void QuietAlsa()
{
    void* alsa = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr)
    {
        return;
    }
    const auto setHandler = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr)
    {
        setHandler(&IgnoreAlsaError);
    }
    // The library stays loaded for the whole run, with the handler in place.
}

/// Before any library starts: every line the program writes carries its name, and the
/// libraries' own logs stay quiet.
void PrepareMessages()
{
    Vantle::ConsoleLog::SetProgramName(kProgramName);
    for (const auto& library : kQuietLibraries)
    {
        if (library.m_unlessSet == nullptr || std::getenv(library.m_unlessSet) == nullptr)
        {
            setenv(library.m_name, library.m_value, 0);
        }
    }
    SDL_LogSetOutputFunction(&WriteSdlLog, nullptr);
    QuietAlsa();
}

std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Whether the screenshot can be written there, so that a run is not spent on a picture that
/// cannot be kept; false with a one-line reason.
bool CheckScreenshotPath(const std::string& path, std::string& error)
{
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        error = "cannot write the screenshot " + path + ": it is a folder";
        return false;
    }
    const std::string folder = ParentFolder(path);
    if (stat(folder.c_str(), &status) != 0)
    {
        error = "cannot write the screenshot " + path + ": folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode))
    {
        error = "cannot write the screenshot " + path + ": " + folder + " is not a folder";
        return false;
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0)
    {
        error = "cannot write the screenshot " + path + ": folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool IsFolder(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

/// Whether the manifest holds every key the run reads; false with the first one it lacks.
bool CheckManifestKeys(const Vantle::InfoPlist& manifest, const std::string& path, std::string& error)
{
    for (const char* key : kRequiredManifestKeys)
    {
        if (!manifest.HasString(key))
        {
            error = path + ": no string under \"" + key + "\"";
            return false;
        }
    }
    return true;
}

/// The entry of the folder whose name matches without regard to ASCII case, as every lookup in
/// the bundle does; empty when there is none.
std::string FindIgnoringCase(const std::string& folder, const char* name)
{
    if (IsFolder(folder + "/" + name))
    {
        return folder + "/" + name;
    }
    // Stepped with an error code: a range-for's step throws when the folder cannot be read on.
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure))
    {
        if (strcasecmp(entry->path().filename().c_str(), name) == 0)
        {
            return entry->path().string();
        }
    }
    return std::string();
}

/// Whether the folder holds a file with the extension.
bool HoldsExtension(const std::string& folder, const char* extension)
{
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure))
    {
        if (strcasecmp(entry->path().extension().c_str(), extension) == 0)
        {
            return true;
        }
    }
    return false;
}

/// Whether the bundle holds what only the build puts there: without it the game would start
/// into a black screen. False with a one-line reason naming what is missing.
bool CheckBundleContents(const std::string& bundle, std::string& error)
{
    // The source folder has the screens' XML and the shaders, but no compiled screens and no
    // fonts: those the build makes or copies in.
    std::string screens = FindIgnoringCase(bundle, kUIFolder);
    screens = screens.empty() ? screens : FindIgnoringCase(screens, kScreensFolder);
    if (screens.empty() || !HoldsExtension(screens, kCompiledScreenExtension))
    {
        error = bundle + ": not a built bundle (no compiled screens in " + kUIFolder + "/" + kScreensFolder +
                "): --data takes the bundle the build assembles (build/bundle), not the source folder data/";
        return false;
    }
    for (const char* folder : kRequiredBundleFolders)
    {
        if (FindIgnoringCase(bundle, folder).empty())
        {
            error = "bundle folder " + bundle + "/" + folder + ": missing";
            return false;
        }
    }
    return true;
}

u64 MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<u64>(now.tv_sec) * 1000000000ull + static_cast<u64>(now.tv_nsec);
}

/// Sleeps until the monotonic clock reads the given time, to the timer's precision rather than to
/// the millisecond.
void SleepUntil(u64 nanoseconds)
{
    timespec until{};
    until.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
    until.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR)
    {
    }
}

/// The matrices sit below the shader programs in the engine, so the shell, which has both,
/// connects them before main.
struct MatrixFeedRegistration
{
    MatrixFeedRegistration()
    {
        MatrixManager::SetMatrixSink(MatrixManager::MatrixSink(&Vantle::GLES2ShaderManager::FeedMatrix));
    }
};
const MatrixFeedRegistration s_matrixFeedRegistration;
} // namespace ShellApplicationLocal
} // namespace

namespace Vantle
{

int ShellApplication::Run(int argc, const char* const* argv, const char* defaultBundle)
{
    ShellApplicationLocal::PrepareMessages();
    ShellOptions options;
    std::string error;
    if (!ShellOptions::Parse(argc, argv, options, error))
    {
        ShellApplicationLocal::PrintError(error);
        return kExitUsage;
    }
    if (options.m_showHelp)
    {
        std::fputs(ShellOptions::GetUsage(), stdout);
        return kExitSuccess;
    }
    if (options.m_showVersion)
    {
        std::printf("%s %s\n", ShellApplicationLocal::kProgramName, ShellApplicationLocal::kVersion);
        return kExitSuccess;
    }
    Vantle::ConsoleLog::SetDebugLogShown(options.m_verbose || ShellOptions::VerboseFromEnvironment());
    if (!options.ApplyDefaults(defaultBundle, error))
    {
        ShellApplicationLocal::PrintError(error);
        return kExitFailure;
    }
    ShellScript script;
    if (options.m_scriptPath == ShellApplicationLocal::kStandardInputName)
    {
        script.OpenStream(stdin);
    }
    else if (!options.m_scriptPath.empty() && !script.Load(options.m_scriptPath, error))
    {
        // A script that cannot be read is a mistake on the command line, found before anything starts.
        ShellApplicationLocal::PrintError(error);
        return kExitUsage;
    }
    ShellApplicationLocal::InstallStopHandlers();
    int status = kExitFailure;
    {
        ShellApplication application;
        status = application.Start(options, script);
    }
    const int signal = ShellApplicationLocal::s_stopSignal;
    return signal != 0 && status == kExitSuccess ? kExitSignalBase + signal : status;
}

ShellApplication::ShellApplication()
    : m_options(), m_display(), m_glDisplay(), m_delegate(), m_controller(),
      m_gameControllers(), m_input(),
      m_fixedClockNanoseconds(ShellApplicationLocal::kFixedClockStart), m_framesDone(0), m_lastFrameNumber(0),
      m_captureNextFrame(false), m_minimised(false),
      m_urlOpened(false), m_lastFrame()
{
}

ShellApplication::~ShellApplication()
{
    // GL objects of the splash view go while the context is still current.
    m_input.reset();
    m_controller.reset();
    m_gameControllers.reset();
    m_accelerometer.reset();
    m_delegate.reset();
    DialogManager_Linux::GetInstance().SetWindow(nullptr);
    m_keyboard.reset();
    m_glDisplay.reset();
    m_display.reset();
    if (m_options.m_headless)
    {
        Timing::SetMachineClock(Timing::MachineClock());
    }
}

bool ShellApplication::PrepareFolders(std::string& error) const
{
    using namespace ShellApplicationLocal;
    return FileFunctions::CreateDirectory(m_options.m_saveDir.c_str(), &error) &&
           FileFunctions::CreateDirectory((m_options.m_cacheDir + kEngineCacheFolder).c_str(), &error) &&
           FileFunctions::CreateDirectory((m_options.m_cacheDir + kGameCacheFolder).c_str(), &error);
}

int ShellApplication::Start(const ShellOptions& options, const ShellScript& script)
{
    using namespace ShellApplicationLocal;
    m_options = options;
    m_script = script;
    if (m_options.m_frameStatsFrom != 0)
    {
        m_frameStats = std::make_unique<FrameStats>(m_options.m_frameStatsFrom);
    }
    std::string error;
    if (!IsFolder(m_options.m_dataPath))
    {
        PrintError("bundle folder not found: " + m_options.m_dataPath);
        return kExitFailure;
    }
    InfoPlist manifest;
    const std::string manifestPath = m_options.m_dataPath + kInfoPlistName;
    if (!manifest.Load(manifestPath, error) || !CheckManifestKeys(manifest, manifestPath, error))
    {
        PrintError("bundle manifest " + error);
        return kExitFailure;
    }
    if (!CheckBundleContents(m_options.m_dataPath, error))
    {
        PrintError(error);
        return kExitFailure;
    }
    if (!m_options.m_screenshotPath.empty() && !CheckScreenshotPath(m_options.m_screenshotPath, error))
    {
        PrintError(error);
        return kExitFailure;
    }
    if (!PrepareFolders(error))
    {
        PrintError(error);
        return kExitFailure;
    }
    if (IsGameLink(m_options.m_openUrl))
    {
        // A link of the game's own scheme opens the game itself: the game is told of it once it
        // is ready, as when the system launches it through the link.
        HandleOpenURL::s_url = m_options.m_openUrl;
        m_urlOpened = true;
    }
    if (m_options.m_epoch != 0)
    {
        Timing::SetCalendarStart(m_options.m_epoch);
    }
    if (m_options.m_seedGiven)
    {
        ::Math::g_random = ::Math::Random(m_options.m_seed);
        // The game's start seeds the generator again: from this seed, not the clock.
        VantleGame::FixRandomSeed(m_options.m_seed);
        // The sound's generator belongs to the sound manager, made here so the game's loading
        // finds it already seeded.
        SoundManager::CreateInstance()->GetRandom().Seed(m_options.m_seed);
        std::srand(m_options.m_seed);
    }
    if (!OpenDisplay(error))
    {
        PrintError(error);
        return kExitFailure;
    }
    if (m_options.m_headless)
    {
        // Headless frames are 1/60 s apart whatever the machine's speed, so runs repeat exactly.
        Timing::SetMachineClock(Timing::MachineClock(this, &ShellApplication::NowNanoseconds));
        if (m_options.m_frames == 0)
        {
            PrintError("running headless until interrupted: Ctrl+C or SIGTERM stops it (--frames N stops after "
                       "N frames)");
        }
    }
    int drawableWidth = 0;
    int drawableHeight = 0;
    m_display->GetDrawableSize(drawableWidth, drawableHeight);

    m_glDisplay = std::make_unique<DisplayManagerIphone>();
    m_glDisplay->SetRenderResolution(drawableWidth, drawableHeight);
    // A window's surface is stored top row first, an off-screen one bottom row first: pictures
    // copied onto the screen are kept the same way up, for a plain copy.
    m_glDisplay->SetScreenStoredTopRowFirst(!m_display->IsHeadless());
    m_glDisplay->SetSwapBuffersHook(Delegate<void()>(this, &ShellApplication::PresentFrame));
    {
        // The display reads its built-in shader programs as it starts, before the game has made
        // its file systems: the bundle is lent to the file manager for that moment only.
        FileSystem_Direct* bundle = new FileSystem_Direct();
        bundle->Initialise(m_options.m_dataPath.c_str(), true);
        FileManager::GetInstance()->AddSystem(bundle, kDisplayStartFilesId, 0);
        m_glDisplay->Init(m_display->GetWindow(), kWindowTitle, false);
        FileManager::GetInstance()->RemoveSystem(bundle);
    }
    // No picture is decoded larger than this context could hold as a texture.
    const int maxTextureSide = ShellDisplay::GetMaxTextureSize();
    if (maxTextureSide > 0)
    {
        TextureLimits::Set(static_cast<unsigned>(maxTextureSide), TextureLimits::kDefaultMaxDecodedBytes);
    }

    KeyStore::Initialise(m_options.m_saveDir.c_str());
    WorkGroup* workers = WorkGroup::GetInstance();
    for (int index = workers->GetNumberOfWorkerThreads(); index < kWorkerThreadCount; ++index)
    {
        workers->AllocateThread(index);
    }
    DialogManager_Linux::GetInstance().SetWindow(m_display->GetWindow());
    if (!m_options.m_headless)
    {
        m_keyboard = std::make_unique<SDLKeyboard>(m_display->GetWindow());
    }

    m_delegate = std::make_unique<VantleAppDelegate>();
    m_delegate->DidFinishLaunchingWithOptions();
    VantleViewController::Settings settings;
    settings.m_bundlePath = m_options.m_dataPath;
    settings.m_documentsPath = m_options.m_saveDir;
    settings.m_cachesPath = m_options.m_cacheDir;
    settings.m_version = manifest.GetString(kBundleVersionKey);
    settings.m_launchImageFile = manifest.GetString(kLaunchImageKey);
    settings.m_screenModeWidth = drawableWidth;
    settings.m_screenModeHeight = drawableHeight;
    settings.m_surfaceKeepsFrames = m_options.m_headless;
    m_controller = std::make_unique<VantleViewController>(
        settings, VantleViewController::Clock(this, &ShellApplication::NowMicroseconds));
    m_controller->SetViewSize(drawableWidth, drawableHeight);
    m_controller->SetPresentHook(Delegate<void()>(this, &ShellApplication::PresentFrame));
    m_controller->SetWarningHook(Delegate<void(const std::string&)>(&ShellApplicationLocal::PrintError));
    m_input = std::make_unique<ShellInputEvents>(*m_controller);
    // Controllers are looked up when the game starts its input devices.
    m_gameControllers = std::make_unique<SdlGameControllers>();
    m_input->SetGameControllers(m_gameControllers.get());
    m_accelerometer = std::make_unique<AccelerationListener>();
    m_input->SetAccelerationListener(m_accelerometer.get());
    m_controller->ViewDidLoad();
    m_controller->ViewDidAppear();
    m_delegate->DelayedLaunchFinish();

    MainLoop();
    if (m_frameStats != nullptr)
    {
        std::fputs(m_frameStats->Summarise().c_str(), stdout);
        std::fflush(stdout);
    }
    if (m_options.m_fragmentStatsFrom != 0)
    {
        std::fputs(FragmentCounter::GetInstance().Summarise().c_str(), stdout);
        std::fflush(stdout);
    }
    if (SystemManager::GetInstance()->HasFailed())
    {
        // The game could not go on and said why.
        if (!m_controller->HasFinished())
        {
            m_controller->DestroyGame();
        }
        return kExitFailure;
    }
    if (s_stopSignal != 0)
    {
        // The picture first: the application may stop drawing once told it ends.
        CaptureAfterInterrupt();
        m_delegate->ApplicationWillTerminate();
    }

    if (!m_options.m_screenshotPath.empty() && !SaveScreenshot(error))
    {
        PrintError(error);
        return kExitFailure;
    }
    if (!m_controller->HasFinished())
    {
        m_controller->DestroyGame();
    }
    return m_scriptFailed ? kExitUsage : kExitSuccess;
}

bool ShellApplication::OpenDisplay(std::string& error)
{
    using namespace ShellApplicationLocal;
    m_display = std::make_unique<ShellDisplay>();
    if (!m_options.m_headless && !ShellOptions::HasDisplay())
    {
        m_options.m_headless = true;
        PrintError("no display (DISPLAY and WAYLAND_DISPLAY are unset): running headless");
    }
    if (!m_options.m_headless)
    {
        if (m_display->OpenWindow(m_options.m_width, m_options.m_height, kWindowTitle, error))
        {
            return ShellDisplay::CheckSizeLimits(m_options.m_width, m_options.m_height, error);
        }
        // A window closed from outside as it opened has been told already; the run ends at the
        // first frame.
        if (!ShellDisplay::IsWindowLost())
        {
            PrintError(error + ": running headless");
        }
        m_options.m_headless = true;
    }
    return m_display->OpenHeadless(m_options.m_width, m_options.m_height, error);
}

void ShellApplication::CaptureAfterInterrupt()
{
    if (m_options.m_screenshotPath.empty() || m_controller->HasFinished() ||
        (m_lastFrame && m_lastFrameNumber == m_framesDone))
    {
        return;
    }
    // The frame on screen was not read back: draw one more and keep that one.
    m_captureNextFrame = true;
    RunFrame();
}

bool ShellApplication::SaveScreenshot(std::string& error) const
{
    if (!m_lastFrame)
    {
        error = "no frame was drawn for the screenshot";
        return false;
    }
    std::vector<u8> png;
    if (!EncodePNG(m_lastFrame, png))
    {
        error = "cannot encode the screenshot as PNG";
        return false;
    }
    std::string reason;
    if (!AtomicFile::Write(m_options.m_screenshotPath, png.data(), png.size(),
                           ShellApplicationLocal::kScreenshotMode, &reason))
    {
        error = "cannot write the screenshot: " + reason;
        return false;
    }
    return true;
}

void ShellApplication::SaveSnapshot()
{
    using namespace ShellApplicationLocal;
    m_textReport.Stop();
    const std::string name = m_snapshotName;
    m_snapshotName.clear();
    std::vector<u8> png;
    const SmartPtr<TextureSource> frame = m_display->ReadPixels();
    std::string reason;
    if (!frame || !EncodePNG(frame, png))
    {
        PrintError("cannot keep the snapshot " + name + ": the frame cannot be read back");
        return;
    }
    const std::string texts = m_textReport.Format();
    if (!AtomicFile::Write(name + ".png", png.data(), png.size(), kScreenshotMode, &reason) ||
        !AtomicFile::Write(name + ".txt", reinterpret_cast<const u8*>(texts.data()), texts.size(), kScreenshotMode,
                           &reason))
    {
        PrintError("cannot keep the snapshot " + name + ": " + reason);
    }
}

void ShellApplication::MainLoop()
{
    using namespace ShellApplicationLocal;
    m_nextFrameNanoseconds = MonotonicNanoseconds();
    while (m_options.m_frames == 0 || m_framesDone < m_options.m_frames)
    {
        if (s_stopSignal != 0 || !PumpEvents())
        {
            return;
        }
        if (m_controller->IsPaused())
        {
            m_delegate->PollBackgroundTimer(NowMicroseconds());
            SDL_WaitEventTimeout(nullptr, kPausedWaitMilliseconds);
            continue;
        }
        m_frameTimeWaited = false;
        RunFrame();
        if (m_controller->HasFinished())
        {
            return;
        }
        if (!m_frameTimeWaited)
        {
            // A frame that presented nothing still takes its 1/60 s.
            WaitForFrameTime();
        }
        AfterFrame();
    }
}

bool ShellApplication::PumpEvents()
{
    if (!FeedScriptedInput())
    {
        return false;
    }
    if (ShellDisplay::IsWindowLost())
    {
        // Closed from outside: the run ends as a closed window's does.
        m_delegate->ApplicationWillTerminate();
        return false;
    }
    SDL_Event event;
    if (m_options.m_headless)
    {
        // No window: only game controllers can speak.
        while (SDL_PollEvent(&event) != 0)
        {
            m_input->HandleEvent(event);
        }
        return true;
    }
    while (SDL_PollEvent(&event) != 0)
    {
        if (event.type == SDL_QUIT)
        {
            m_delegate->ApplicationWillTerminate();
            return false;
        }
        HandleEvent(event);
    }
    return true;
}

void ShellApplication::HandleEvent(const SDL_Event& event)
{
    using namespace ShellApplicationLocal;
    if (m_keyboard != nullptr && m_keyboard->HandleEvent(event))
    {
        return;
    }
    switch (event.type)
    {
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_delegate->ApplicationWillResignActive();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_delegate->ApplicationDidBecomeActive();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimised = true;
            m_delegate->ApplicationWillResignActive();
            m_delegate->ApplicationDidEnterBackground(NowMicroseconds());
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (m_minimised)
            {
                m_minimised = false;
                m_delegate->ApplicationWillEnterForeground();
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        {
            int width = 0;
            int height = 0;
            m_display->GetDrawableSize(width, height);
            m_controller->SetViewSize(width, height);
            m_glDisplay->SetRenderResolution(width, height);
            break;
        }
        default:
            break;
        }
        break;
    case SDL_APP_LOWMEMORY:
        m_controller->DidReceiveMemoryWarning();
        break;
    default:
        m_input->HandleEvent(event);
        break;
    }
}

void ShellApplication::WriteButtonList()
{
    using namespace ShellApplicationLocal;
    const u64 frame = m_framesDone + 1;
    const bool waiting = m_script.WaitsForLinesAt(frame);
    if (m_options.m_buttonListPath.empty() || (!waiting && m_framesDone % kButtonListFrames != 0))
    {
        return;
    }
    const std::string text = ShellButtonList::Describe(frame, waiting);
    std::string reason;
    if (!AtomicFile::Write(m_options.m_buttonListPath, text.data(), text.size(), kButtonListMode, &reason) &&
        !m_buttonListFailed)
    {
        // Once: a player of the game would be told every frame otherwise.
        m_buttonListFailed = true;
        PrintError("cannot write the button list: " + reason);
    }
}

bool ShellApplication::FeedScriptedInput()
{
    using namespace ShellApplicationLocal;
    WriteButtonList();
    std::vector<ShellScript::Event> due;
    m_script.TakeDueEvents(m_framesDone + 1, due);
    if (!m_script.GetStreamError().empty())
    {
        PrintError("script " + m_options.m_scriptPath + ": " + m_script.GetStreamError());
        m_scriptFailed = true;
        m_delegate->ApplicationWillTerminate();
        return false;
    }
    for (const ShellScript::Event& scripted : due)
    {
        if (scripted.m_kind == ShellScript::EVENTKIND_QUIT)
        {
            // As when the window is closed.
            m_delegate->ApplicationWillTerminate();
            return false;
        }
        if (scripted.m_kind == ShellScript::EVENTKIND_SNAPSHOT)
        {
            m_snapshotName = scripted.m_name;
            int width = 0;
            int height = 0;
            m_display->GetDrawableSize(width, height);
            m_textReport.Start(static_cast<float>(width), static_cast<float>(height));
            continue;
        }
        // Built as SDL would deliver them, so scripted input takes the very path of real input.
        std::vector<SDL_Event> events;
        SDL_Event event;
        SDL_zero(event);
        if (scripted.m_kind == ShellScript::EVENTKIND_KEY)
        {
            event.key.keysym.sym = scripted.m_key;
            event.key.keysym.scancode = static_cast<SDL_Scancode>(scripted.m_scancode);
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            events.push_back(event);
            event.type = SDL_KEYUP;
            event.key.state = SDL_RELEASED;
            events.push_back(event);
        }
        else
        {
            // The screens keep the workspace's shape, scaled by the smaller of the two ratios from
            // the window's top-left corner: a finger placed there lands on the same spot at any size.
            int width = 0;
            int height = 0;
            m_display->GetDrawableSize(width, height);
            const float windowWidth = static_cast<float>(std::max(width, 1));
            const float windowHeight = static_cast<float>(std::max(height, 1));
            const float scale = std::min(windowWidth / static_cast<float>(ShellScript::kWorkspaceWidth),
                                         windowHeight / static_cast<float>(ShellScript::kWorkspaceHeight));
            event.type = scripted.m_kind == ShellScript::EVENTKIND_TOUCH_DOWN ? SDL_FINGERDOWN
                         : scripted.m_kind == ShellScript::EVENTKIND_TOUCH_MOVE ? SDL_FINGERMOTION
                                                                                : SDL_FINGERUP;
            event.tfinger.touchId = kScriptTouchDevice;
            event.tfinger.fingerId = kScriptFinger;
            event.tfinger.x = scripted.m_x * scale / windowWidth;
            event.tfinger.y = scripted.m_y * scale / windowHeight;
            event.tfinger.pressure = scripted.m_kind == ShellScript::EVENTKIND_TOUCH_UP ? 0.0f : 1.0f;
            events.push_back(event);
        }
        for (const SDL_Event& each : events)
        {
            if (m_options.m_headless)
            {
                m_input->HandleEvent(each);
            }
            else
            {
                HandleEvent(each);
            }
        }
    }
    return true;
}

void ShellApplication::RunFrame()
{
    if (m_options.m_headless)
    {
        m_fixedClockNanoseconds += ShellApplicationLocal::kNanosecondsPerFrame;
    }
    const bool timed = m_frameStats != nullptr;
    const u64 start = timed ? FrameStats::ThreadCpuNanoseconds() : 0;
    m_controller->Update();
    m_input->FrameUpdated();
    if (m_controller->HasFinished())
    {
        return;
    }
    const u64 updated = timed ? FrameStats::ThreadCpuNanoseconds() : 0;
    m_presentNanoseconds = 0;
    FragmentCounter& fragments = FragmentCounter::GetInstance();
    const bool counted = m_options.m_fragmentStatsFrom != 0 && m_framesDone + 1 >= m_options.m_fragmentStatsFrom;
    if (counted)
    {
        int width = 0;
        int height = 0;
        m_display->GetDrawableSize(width, height);
        fragments.SetScreenSize(width, height);
        fragments.SetLayer(std::string());
        fragments.SetEnabled(true);
    }
    m_controller->Draw();
    ++m_framesDone;
    if (counted)
    {
        VantleGame* game = m_controller->GetGame();
        char const* state = game != nullptr ? game->GetCurrentStateName() : nullptr;
        fragments.SetGroup(state != nullptr ? state : "");
        fragments.EndFrame();
        fragments.SetEnabled(false);
    }
    if (timed)
    {
        const u64 drawn = FrameStats::ThreadCpuNanoseconds();
        VantleGame* game = m_controller->GetGame();
        // Before the game has a state the name is null.
        char const* state = game != nullptr ? game->GetCurrentStateName() : nullptr;
        m_frameStats->AddFrame(m_framesDone, updated - start, drawn - updated - m_presentNanoseconds,
                               m_presentNanoseconds, state != nullptr ? state : "");
    }
}

void ShellApplication::PresentFrame()
{
    const u64 start = m_frameStats != nullptr ? FrameStats::ThreadCpuNanoseconds() : 0;
    // Only the last frame is kept; with no frame limit, or once a signal asked the run to end,
    // every frame may be the last.
    const u64 quitFrame = m_script.GetQuitFrame();
    const bool mayBeLast = m_options.m_frames == 0 || m_framesDone + 1 >= m_options.m_frames ||
                           m_captureNextFrame || ShellApplicationLocal::s_stopSignal != 0 ||
                           (quitFrame != 0 && m_framesDone + 2 >= quitFrame);
    if (!m_options.m_screenshotPath.empty() && mayBeLast)
    {
        m_lastFrame = m_display->ReadPixels();
        // Presenting happens inside the frame, before it is counted.
        m_lastFrameNumber = m_framesDone + 1;
        m_captureNextFrame = false;
    }
    if (!m_snapshotName.empty())
    {
        SaveSnapshot();
    }
    if (!m_frameTimeWaited && !m_display->DoesSwapWait())
    {
        // Where the swap does not wait for the display, the driver rasterizes the frame while the
        // loop waits for its time, so the present finds it (nearly) done and frames reach the
        // window a steady 1/60 s apart, however long the driver's work took within that time. A
        // swap that waits for the refresh paces the window itself: waiting before it could miss
        // the refresh.
        m_display->Flush();
        WaitForFrameTime();
    }
    m_display->Present();
    if (m_frameStats != nullptr)
    {
        m_presentNanoseconds += FrameStats::ThreadCpuNanoseconds() - start;
    }
}

void ShellApplication::WaitForFrameTime()
{
    using namespace ShellApplicationLocal;
    m_frameTimeWaited = true;
    // Headless frames run as fast as they can. In a window whose swap waits for the display this
    // wait comes after the swap and rarely sleeps; where the swap does not wait (a virtual X
    // server: SDL cannot set a swap interval there), it comes before the swap and alone holds the
    // window to 60 frames a second.
    if (m_options.m_headless)
    {
        return;
    }
    m_nextFrameNanoseconds += kNanosecondsPerFrame;
    const u64 now = MonotonicNanoseconds();
    if (m_nextFrameNanoseconds <= now)
    {
        m_nextFrameNanoseconds = now;
        return;
    }
    SleepUntil(m_nextFrameNanoseconds);
}

void ShellApplication::AfterFrame()
{
    m_display->SetScreenSaverDisabled(SystemManager::GetInstance()->IsIdleTimerDisabled());
    Reachability::Update();
    DialogManager::GetInstance().UpdateDialogs();
    if (!m_urlOpened && !m_options.m_openUrl.empty() && m_controller->IsGameInitialised())
    {
        m_urlOpened = true;
        OpenRequestedUrl();
    }
}

void ShellApplication::OpenRequestedUrl()
{
    using namespace ShellApplicationLocal;
    const UrlOpener& opener = UrlOpener::GetInstance();
    const u32 launchesBefore = opener.GetLaunchCount();
    const size_t recordedBefore = opener.GetRecordedUrls().size();
    Web::OpenUrl(m_options.m_openUrl.c_str());
    const std::string& url = m_options.m_openUrl;
    if (opener.GetLaunchCount() != launchesBefore)
    {
        PrintError("opening " + url + " with " + UrlOpener::kOpenerProgram);
    }
    else if (opener.GetRecordedUrls().size() == recordedBefore)
    {
        // A link recorded instead of opened is told by the opener's own line.
        PrintError("did not open " + url + ": a link may not start with '-'");
    }
}

i64 ShellApplication::NowMicroseconds()
{
    return static_cast<i64>(NowNanoseconds() / 1000ull);
}

u64 ShellApplication::NowNanoseconds()
{
    return m_options.m_headless ? m_fixedClockNanoseconds : ShellApplicationLocal::MonotonicNanoseconds();
}

} // namespace Vantle
