#include "game/app/Game.h"
#include "game/base/GameTextureLoading.h"

#include "core/base/MissingNames.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Child.h"
#include "core/io/FileSystem_Direct.h"
#include "core/io/FileSystem_Zip.h"
#include "core/io/SaveFolderGuard.h"
#include "core/math/Random.h"
#include "core/runtime/Event.h"
#include "core/runtime/SystemManager.h"
#include "core/text/StringHash.h"
#include "renderer/TextureManager.h"
#include "text/layout/BakedStringBox.h"
#include "services/ServiceManager.h"
#include "services/ServiceProviders.h"
#include "services/online/Provider_FirebaseCPP.h"
#include "ui/UserInterfaceManager.h"
#include "ui/input/HandleOpenURL.h"
#include "ui/input/InputManager.h"

#include <cstdio>
#include <cstring>
#include <string>

// What the shell asks of the game as the process starts, before the loading sequence: the file
// systems, the launch arguments and input; and the services, which the loading sequence starts.

namespace
{
namespace GameStartupLocal
{
const char* const kBundleSystemName = "iOSBase";
const int kBundleSystemPriority = 5;
const char* const kArchiveFile = "assets.zip";
const char* const kArchivePathFormat = "%s/assets.zip";
const char* const kArchiveSystemName = "base";
const int kArchiveSystemPriority = 1;
const char* const kMusicSystemName = "music";
const char* const kMusicFolder = "music";
const int kMusicSystemPriority = 5;
const char* const kOfflineSystemName = "OfflineFiles";
const char* const kOfflineFolder = "Services/Offline/ios";
const int kOfflineSystemPriority = 0;
const char* const kCacheSystemName = "cache";
const char* const kCachePathFormat = "%s%scache%ld/";
const int kCacheSystemPriority = 0;
const char* const kSaveSystemName = "save";
const int kSaveSystemPriority = 2;
const char* const kServicesFolder = "Services";
const char* const kPlatformFilter = "platform";
// This platform's filter value: the service files keep their Linux settings under it.
const char* const kPlatformValue = "linux";
const char* const kTabletFilter = "tablet";
const char* const kTabletValue = "false";
const char* const kMainMenuEvent = "OnMainMenu";
const char* const kUIStringTable = "Wyrmcrusher";
/// The services' own texts: the version check's update dialogs.
const char* const kServicesStringTable = "quoinnet";
const char* const kLogoTexture = "UI/logoQuillmark.tex";
/// The kind of lookup a missing texture file is reported under.
const char* const kMissingTexture = "texture";
const char* const kLaunchScheme = "wyrmcrusher://";
/// The clock seeds the random generator with the low 32 bits of its seconds.
const u64 kClockSeedMask = 0xFFFFFFFFull;

/// Room for a folder path built from the shell's paths.
const size_t kPathCapacityValue = 4096;

u32 SystemId(const char* name)
{
    return StringHash(name, static_cast<int>(std::strlen(name)));
}
} // namespace GameStartupLocal
} // namespace

void Game::CreateFileSystems(const char* bundlePath, const char* documentsPath, const char* cachePath)
{
    FileManager* files = FileManager::GetInstance();
    files->ClearSystems();
    // What the game keeps goes to the documents folder; without one nothing is kept.
    Vantle::SaveFolderGuard::GetInstance().SetFolder(documentsPath != nullptr ? documentsPath : "");
    if (documentsPath != nullptr && *documentsPath != '\0')
    {
        Vantle::FileSystem_Direct* save = new Vantle::FileSystem_Direct();
        save->Initialise(documentsPath, false);
        files->AddSystem(save, GameStartupLocal::SystemId(GameStartupLocal::kSaveSystemName), GameStartupLocal::kSaveSystemPriority);
    }

    Vantle::FileSystem_Direct* bundle = new Vantle::FileSystem_Direct();
    bundle->Initialise(bundlePath != nullptr ? bundlePath : "", true);
    files->AddSystem(bundle, GameStartupLocal::SystemId(GameStartupLocal::kBundleSystemName), GameStartupLocal::kBundleSystemPriority);
    // The archive, when the bundle carries one, serves every bundle file in place of the folder.
    Vantle::IFileSystem* assets = bundle;
    if (files->FileExists(GameStartupLocal::kArchiveFile, GameStartupLocal::SystemId(GameStartupLocal::kBundleSystemName)))
    {
        char archivePath[GameStartupLocal::kPathCapacityValue];
        std::snprintf(archivePath, sizeof(archivePath), GameStartupLocal::kArchivePathFormat, bundlePath != nullptr ? bundlePath : "");
        Vantle::FileSystem_Zip* archive = new Vantle::FileSystem_Zip();
        archive->Initialise(archivePath, "", nullptr);
        files->RemoveSystem(bundle);
        files->AddSystem(archive, GameStartupLocal::SystemId(GameStartupLocal::kArchiveSystemName), GameStartupLocal::kArchiveSystemPriority);
        assets = archive;
    }
    Vantle::FileSystem_Child* music = new Vantle::FileSystem_Child();
    music->Initialise(assets, GameStartupLocal::kMusicFolder);
    files->AddSystem(music, GameStartupLocal::SystemId(GameStartupLocal::kMusicSystemName), GameStartupLocal::kMusicSystemPriority);
    Vantle::FileSystem_Child* offline = new Vantle::FileSystem_Child();
    offline->Initialise(assets, GameStartupLocal::kOfflineFolder);
    files->AddSystem(offline, GameStartupLocal::SystemId(GameStartupLocal::kOfflineSystemName), GameStartupLocal::kOfflineSystemPriority);

    // Each version of the game has its own cache folder.
    char cacheFolder[GameStartupLocal::kPathCapacityValue];
    std::snprintf(cacheFolder, sizeof(cacheFolder), GameStartupLocal::kCachePathFormat, cachePath != nullptr ? cachePath : "",
                  cachePath != nullptr ? "/" : "", static_cast<long>(GetVersionNumber()));
    Vantle::FileSystem_Direct* cache = new Vantle::FileSystem_Direct();
    cache->Initialise(cacheFolder, false);
    files->AddSystem(cache, GameStartupLocal::SystemId(GameStartupLocal::kCacheSystemName), GameStartupLocal::kCacheSystemPriority);
}

void Game::SeedRandom()
{
    // A repeatable run keeps the seed it was given; any other start draws from the calendar.
    u64 seed = 0;
    if (!GetFixedRandomSeed(seed))
    {
        seed = SystemManager::GetSecondsSinceEpoch() & GameStartupLocal::kClockSeedMask;
    }
    ::Math::g_random = ::Math::Random(seed);
}

void Game::GameInit(int argc, const char** argv)
{
    m_loaded = false;
    m_loadStep = 0;
    m_failedLoadStep = nullptr;
    m_loadingText.reset();
    m_legalText.reset();
    SeedRandom();
    TakeLaunchArguments(argc, argv);
    m_splashTexture = GetSplashTexture();
    SetSplashTexture(Vantle::SmartPtr<Vantle::Texture>());
    // The shell has told the hardware by now; textures, atlases and the state machine read the
    // device's treatment from here on.
    GameTextureLoading::SetLowMemoryDevice(IsLowMemoryDevice());
    GameTextureLoading::SetRenderScale(GetRenderScale());
    // The logo is left out of the loading screen when the bundle has none, and the miss is named.
    if (FileManager::GetInstance()->FileExists(GameStartupLocal::kLogoTexture))
    {
        m_logoTexture = Vantle::TextureManager::GetInstance()->Load(Vantle::AsciiString(GameStartupLocal::kLogoTexture));
    }
    if (!m_logoTexture)
    {
        Vantle::MissingNames::Report(GameStartupLocal::kMissingTexture, GameStartupLocal::kLogoTexture,
                                     Vantle::MissingNames::Where());
    }
    SystemManager::GetInstance()->SetAllowDeviceToSleep(false);
    Vantle::InputManager::GetInstance()->Init();
    InitInput();
    m_previousTime = -1.0f;
    m_totalTime = 0.0f;
}

void Game::TakeLaunchArguments(int argc, const char** argv)
{
    size_t const schemeLength = std::strlen(GameStartupLocal::kLaunchScheme);
    for (int i = 0; i < argc && argv != nullptr; ++i)
    {
        if (argv[i] == nullptr || std::strncmp(argv[i], GameStartupLocal::kLaunchScheme, schemeLength) != 0)
        {
            continue;
        }
        std::string rest(argv[i] + schemeLength);
        if (!rest.empty() && rest.back() == '/')
        {
            rest.pop_back();
        }
        m_launchArgument = Vantle::AsciiString(rest.c_str());
    }
}

void Game::LoadQuoinNet()
{
    Vantle::UserInterfaceManager::GetInstance()->LoadStringTable(Vantle::AsciiString(GameStartupLocal::kUIStringTable));
    Vantle::ServiceManager::FilterMap filters;
    filters[Vantle::AsciiString(GameStartupLocal::kPlatformFilter)] = Vantle::AsciiString(GameStartupLocal::kPlatformValue);
    filters[Vantle::AsciiString(GameStartupLocal::kTabletFilter)] = Vantle::AsciiString(GameStartupLocal::kTabletValue);
    Vantle::ServiceManager* services = Vantle::ServiceManager::GetInstance();
    services->SetFileSystemId(GameStartupLocal::SystemId(GameStartupLocal::kSaveSystemName));
    services->Initialise(GameStartupLocal::kServicesFolder, GetVersionText(), &filters);
    // The game-services provider comes first and the platform provider after it.
    Vantle::ServiceProviders::RegisterProvider_GameCenter();
    Vantle::ServiceProviders::RegisterProvider_Apple();
    Vantle::ServiceProviders::RegisterProvider_LocalAnalytics();
    // The online backend before the account, whose project it creates. Its results reach
    // screens that fire UI triggers, so they are delivered under the UI's scene lock.
    Vantle::Provider_FirebaseCPP::SetCompletionLock(
        &Vantle::UserInterfaceManager::GetInstance()->GetUpdateSceneCriticalSection());
    Vantle::ServiceProviders::RegisterProvider_FirebaseCPP();
    Vantle::ServiceProviders::RegisterProvider_QuillmarkPlus();
    // The game network after the account: its news are the account inbox's messages.
    Vantle::ServiceProviders::RegisterProvider_Quoinnet();
    services->InitialiseProviders();
    services->SetFileSystemId(GameStartupLocal::SystemId(GameStartupLocal::kSaveSystemName));
    SetAdSpaces();
    // The services' texts are there before the version check: its answer is known at once here,
    // and an update dialog shown before its table would show its keys' missing-string form.
    Vantle::UserInterfaceManager::GetInstance()->LoadStringTable(Vantle::AsciiString(GameStartupLocal::kServicesStringTable));
    // The version check of the main menu, which the game enters once loaded.
    Vantle::Event(GameStartupLocal::kMainMenuEvent).Trigger();
    // The menu is listening now: a link that opened the game reaches its callbacks.
    Vantle::HandleOpenURL::NotifyOfOpen();
    BindServiceCallbacks();
}
