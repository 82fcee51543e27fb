#include "game/app/Game.h"
#include "game/states/GameSession.h"

#include "audio/cues/SoundProperties.h"
#include "audio/cues/UICallback_PlayGameSound.h"
#include "audio/cues/UICallback_StopGameSound.h"
#include "audio/sound/SoundManager.h"
#include "core/base/ConsoleLog.h"
#include "core/io/FileManager.h"
#include "core/streams/XmlDocumentLoader.h"
#include "core/runtime/SystemManager.h"
#include "game/base/DeveloperHooks.h"
#include "game/base/GamePropertyTextureAtlas.h"
#include "game/base/GameScreen.h"
#include "game/base/GameTextUtilities.h"
#include "game/base/GameTextureLoading.h"
#include "game/entities/BaseEntityBuilder.h"
#include "game/entities/EntityBuilderSetup.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/ui/WorldMapUICallbacks.h"
#include "game/states/GameStates.h"
#include "game/states/MainStateUICallbacks.h"
#include "game/states/StoreUICallbacks.h"
#include "game/world/CameoSequenceProperties.h"
#include "properties/GamePropertyManager.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayManager.h"
#include "renderer/Texture2D.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "scene/particles/MagicParticleSystem.h"
#include "text/StringTable.h"
#include "text/TranslatedString.h"
#include "text/fonts/FontCacheObjectTTF.h"
#include "text/fonts/FontInterface.h"
#include "text/layout/BakedStringBox.h"
#include "ui/UserInterfaceManager.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/screenfiles/SerializedScreenFileLoader.h"
#include "ui/callbacks/IUISoundPlayer.h"
#include "ui/project/QuoinUIProjectConfiguration.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
namespace GameLoadingLocal
{
const char* const kStringTableFile = "StringTables/Wyrmcrusher_header.str";
const char* const kFallbackLanguage = "en";
const float kFontPointScale = 1.0f;
const float kFontHdScale = 1.0f;
const char* const kMainFontFile = "fonts/aerobi.ttf";
/// The main font's fallbacks in the order they are tried, and the scale of each.
struct FallbackFont
{
    const char* m_file;
    float m_scale;
};
const FallbackFont kFallbackFonts[] = {{"fonts/arabic.ttf", 0.9f}, {"fonts/bicubik.ttf", 1.0f},
                                       {"fonts/gangofchinese.ttf", 1.0f}};
// The entities' batch: room for every pooled sprite's quad and every trail's longest strip, one
// layer per draw layer.
const u16 kEntityBatchAtlasSize = 64;
const int kEntityBatchVertices = 32768;
const int kEntityBatchLayers = 14;
const char* const kSoundProject = "Sound/soundProj";
const int kSoundProjectValue = 0x80000;
const u32 kSampleRate = 44100;
// The main menu plays this song from start-up.
const char* const kMenuSong = "musicMenu";
const char* const kUIProjectFile = "ui/Wyrmcrusher_SkuLayout.xml";
const char* const kUIFontName = "fonts/aerobi.ttf";
const i32 kScreenDrawLayer = 9;
const u32 kLowMemoryUITextureShrink = 2;
const char* const kParticleFile = "particles/particles.ptc";
const unsigned int kParticleLayers = 14;
const unsigned int kParticleQuads = 2048;
const u16 kParticleAtlasSize = 1024;
const u16 kParticleAtlasStep = 1;
const float kParticleStartingScale = 1.0f;
const float kParticleScaleStep = 0.5f;
const char* const kBasePropertiesFile = "properties/base.xml";
const char* const kRootPropertiesId = "base";
const char* const kGameCameraName = "Camera";
const char* const kMenuCameraName = "CameraMenu";
const char* const kCameraContainer = "Camera";
// The game camera follows its target zoom slowly.
const float kGameCameraZoomRate = 0.02f;
// The menu camera looks straight down at the globe from in front of it, the world's y up the screen.
const float kMenuCameraViewScale = 0.9f;
const _Vector3<float> kMenuCameraEye(0.0f, 0.0f, 1000.0f);
const _Vector3<float> kMenuCameraUp(0.0f, 1.0f, 0.0f);
const _Vector3<float> kMenuCameraTarget(0.0f, 0.0f, 0.0f);
const char* const kTextureAtlasNames[] = {"snakeAtlas", "airEnemies"};
// The screens start-up cannot do without: the main menu, and the way into a fight and out of it
// (space with its CONTINUE, the fight's HUD with its pause button, the pause panel with GIVE UP).
// Without one of them the player would be left on a screen with no way on or back.
const char* const kRequiredScreens[] = {"main", "Intro", "game", "pause"};
// While no first state is registered (a game without a main menu state), the title screen is what
// the player sees.
const char* const kFallbackFirstScreen = "title";
// Property files without which there is nothing to play: the guns and what they fire, and the
// world with its cities and scenarios. Read by the builders' and the campaign's steps.
const char* const kGunFiles[] = {"properties/Guns.xml", "properties/Projectile.xml"};
const char* const kWorldFiles[] = {"properties/WorldProperties.xml", "properties/ScenarioProperties.xml"};
// The loading screen's texts: the menu's cream and a quieter grey, both light on the picture.
const u32 kLoadingTextColour = 0xFFFFE9B0u;
const u32 kLegalTextColour = 0xFFA8B4C4u;
// The loading screen's texts, sized and placed by the window's height: "Loading..." a
// little way up from the bottom edge, the legal lines below it.
const float kLoadingPointDivisor = 25.0f;
const float kLegalPointDivisor = 50.0f;
const float kTextBoxHeightDivisor = 20.0f;
const float kLoadingRaiseDivisor = 7.3f;
const float kLegalRaiseDivisor = 15.0f;

/// Why the UI project could not be read, from the loader's result.
const char* DescribeProjectFailure(int result)
{
    switch (result)
    {
    case Vantle::QuoinUIProjectConfiguration::kLoadFileMissing:
        return "missing";
    case Vantle::QuoinUIProjectConfiguration::kLoadPrimarySkuEmpty:
        return "its primary SKU is empty";
    default:
        return "not XML, or a section lacks what it must hold";
    }
}
} // namespace GameLoadingLocal
} // namespace

Game::LoadStepRow const* Game::GetLoadSteps()
{
    static const LoadStepRow kRows[kLoadStepCount] = {
        {"LoadStringTable", &Game::LoadStringTable},
        {"LoadFonts", &Game::LoadFonts},
        {"LoadVertBatch", &Game::LoadVertBatch},
        {"LoadSoundManager", &Game::LoadSoundManager},
        {"LoadEntityManager", &Game::LoadEntityManager},
        {"LoadQuoinUI", &Game::LoadQuoinUI},
        {"LoadNews", &Game::LoadNews},
        {"LoadQuoinNet", &Game::LoadQuoinNet},
        {"LoadParticles", &Game::LoadParticles},
        {"LoadGameProps", &Game::LoadGameProps},
        {"LoadSoundProps", &Game::LoadSoundProps},
        {"LoadSoundFiles", &Game::LoadSoundFiles},
        {"LoadBuilders", &Game::LoadBuilders},
        {"LoadCamera", &Game::LoadCamera},
        {"LoadEntityContent", &Game::LoadEntityContent},
        {"LoadStaticInit", &Game::LoadStaticInit},
        {"LoadTextureAtlases", &Game::LoadTextureAtlases},
        {"LoadRenderTarget", &Game::LoadRenderTarget},
        {"LoadStateMachine", &Game::LoadStateMachine},
        {"LoadMainMenu", &Game::LoadMainMenu},
        {"LoadFinished", &Game::LoadFinished},
    };
    return kRows;
}

void Game::Update(float frameTime)
{
    if (!m_loaded)
    {
        if (SystemManager::GetInstance()->HasFailed())
        {
            return;
        }
        LoadGameContent(m_loadStep);
        if (m_failedLoadStep != nullptr)
        {
            return;
        }
        int const ran = m_loadStep;
        m_loadStep = ran + 1;
        if (!m_loadingText && m_mainFont != nullptr && ran >= 2 && ran + 1 < kLoadStepCount)
        {
            CreateLoadingTexts();
        }
        // Up to the next-to-last step a loading frame does nothing else.
        if (m_loadStep < kLoadStepCount - 1)
        {
            return;
        }
    }
    UpdateFrame(frameTime);
}

bool Game::LoadGameContent(int step)
{
    if (step < 0 || step >= kLoadStepCount)
    {
        return true;
    }
    (this->*GetLoadSteps()[step].m_step)();
    return false;
}

void Game::FailLoadStep(char const* file, char const* reason)
{
    char const* step = m_loadStep >= 0 && m_loadStep < kLoadStepCount ? GetLoadSteps()[m_loadStep].m_name : "?";
    m_failedLoadStep = step;
    Vantle::ConsoleLog::WriteLine(std::string("loading step ") + step + ": " + file + ": " + reason);
    SystemManager::GetInstance()->QuitWithFailure();
}

bool Game::RequirePropertyFiles(char const* const* files, size_t count)
{
    for (size_t index = 0; index < count; ++index)
    {
        TiXmlDocument document;
        if (!Vantle::XmlDocumentLoader::LoadFile(document, files[index]) || document.FirstChildElement() == nullptr)
        {
            FailLoadStep(files[index], "missing, or not a property file (not XML)");
            return false;
        }
    }
    return true;
}

void Game::CreateLoadingTexts()
{
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    if (display == nullptr)
    {
        return;
    }
    float const w = static_cast<float>(display->GetWindowWidth());
    float const h = static_cast<float>(display->GetWindowHeight());
    auto const textOf = [this](char const* key) {
        Vantle::TranslatedString text(m_stringTable.get(), key);
        Vantle::StringTableData::StringEntry const* entry = m_stringTable ? text.GetValue() : nullptr;
        return entry != nullptr && entry->m_text != nullptr ? std::string(entry->m_text, entry->m_byteLength)
                                                            : std::string();
    };
    using namespace GameLoadingLocal;
    float const bottom = -h / 2.0f;
    // Light on the picture's dark blue, as the menu's own texts are.
    Colour const loadingColour(GameLoadingLocal::kLoadingTextColour);
    m_loadingText.reset(new Vantle::BakedStringBox(m_mainFont, h / kLoadingPointDivisor, static_cast<int>(w),
                                                   static_cast<int>(h / kTextBoxHeightDivisor),
                                                   static_cast<Vantle::FontAlignment::Type>(15), 1, 0));
    m_loadingText->SetMaxLines(1);
    m_loadingText->SetGradient(loadingColour, loadingColour, true);
    m_loadingText->SetTranslation(_Vector3<float>(-w / 2.0f, bottom + h / kLoadingRaiseDivisor, 0.0f), false);
    m_loadingText->SetText(textOf("MENU_LOADING").c_str());
    Colour const legalColour(GameLoadingLocal::kLegalTextColour);
    m_legalText.reset(new Vantle::BakedStringBox(m_mainFont, h / kLegalPointDivisor, static_cast<int>(w - w / 2.0f),
                                                 static_cast<int>(h / kTextBoxHeightDivisor),
                                                 static_cast<Vantle::FontAlignment::Type>(15), 2, 4));
    m_legalText->SetMaxLines(2);
    m_legalText->SetGradient(legalColour, legalColour, true);
    m_legalText->SetTranslation(_Vector3<float>(w / 4.0f - w / 2.0f, bottom + h / kLegalRaiseDivisor, 0.0f), false);
    m_legalText->SetText(textOf("LEGAL_TEXT").c_str());
}

void Game::LoadStringTable()
{
    m_stringTable.reset(new Vantle::StringTable());
    if (!m_stringTable->Load(GameLoadingLocal::kStringTableFile, Vantle::IFileSystemReference(), nullptr,
                             GameLoadingLocal::kFallbackLanguage))
    {
        FailLoadStep(GameLoadingLocal::kStringTableFile, "missing, or not a string table with its language");
    }
    // The editor offers this table's ids for the keys that name a text.
    SetPickerStringTable(m_stringTable.get());
}

void Game::LoadFonts()
{
    Vantle::FontInterface* fonts = Vantle::FontInterface::GetInstance();
    fonts->Initialize(GameLoadingLocal::kFontPointScale, GameLoadingLocal::kFontHdScale,
                      Vantle::ATLAS_TEXTURE_MODE_LA8);
    Vantle::AsciiString const group;
    m_mainFont = fonts->LoadFontCacheObject(Vantle::AsciiString(GameLoadingLocal::kMainFontFile), group);
    if (m_mainFont == nullptr)
    {
        FailLoadStep(GameLoadingLocal::kMainFontFile, "missing, or not a font");
        return;
    }
    // Texts that name no font use the game's own.
    fonts->GetDisplayGroup(group)->SetDefaultFontName(Vantle::AsciiString(GameLoadingLocal::kMainFontFile));
    for (GameLoadingLocal::FallbackFont const& fallback : GameLoadingLocal::kFallbackFonts)
    {
        Vantle::FontCacheObjectTTF* font = fonts->LoadFontCacheObject(Vantle::AsciiString(fallback.m_file), group);
        if (font == nullptr)
        {
            FailLoadStep(fallback.m_file, "missing, or not a font");
            return;
        }
        font->SetFontScale(fallback.m_scale, false);
        m_mainFont->AddFallbackFont(font);
    }
}

void Game::LoadVertBatch()
{
    m_vertBatch.reset(new Vantle::VertBatch_GLES2(GameLoadingLocal::kEntityBatchAtlasSize,
                                                  GameLoadingLocal::kEntityBatchAtlasSize,
                                                  GameLoadingLocal::kEntityBatchVertices,
                                                  static_cast<unsigned>(GetRenderScale()), 0));
    m_vertBatch->SetNumLayers(GameLoadingLocal::kEntityBatchLayers);
    EntityGameLinks::SetVertBatch(m_vertBatch.get());
}

void Game::LoadSoundManager()
{
    // Without a sound device the game runs silent; the sound manager says so itself. Made here, not
    // on first use: a game started after another one ended in the same process needs a new one.
    Vantle::SoundManager* sound = Vantle::SoundManager::CreateInstance();
    sound->Initialise(GameLoadingLocal::kSoundProject, GameLoadingLocal::kSoundProjectValue, 0,
                      GameLoadingLocal::kSampleRate);
    sound->SongPlay(GameLoadingLocal::kMenuSong);
    m_uiSoundPlayer.reset(new Vantle::UISoundPlayer(sound));
    Vantle::QuoinUI::SetUISoundPlayer(m_uiSoundPlayer.get());
}

void Game::LoadEntityManager()
{
    // Standalone game textures (the map's grounds, sprite sheets outside an atlas) come through
    // the texture manager, so a texture named twice is loaded once, and smaller on a low-memory
    // device; the entities' content loads them.
    GameTextureLoading::SetTextureLoader(GameTextureLoading::TextureLoader([this](Vantle::AsciiString const& path) {
        Vantle::SmartPtr<Vantle::Texture2D> texture(dynamic_cast<Vantle::Texture2D*>(LoadTexture(path).Get()));
        // Drawn edge to edge: a repeating texture would bleed its opposite edge into each border.
        if (texture && (texture->m_wrapS != Vantle::TextureSamplerSettings::WRAP_CLAMP_TO_EDGE ||
                        texture->m_wrapT != Vantle::TextureSamplerSettings::WRAP_CLAMP_TO_EDGE))
        {
            texture->m_wrapS = Vantle::TextureSamplerSettings::WRAP_CLAMP_TO_EDGE;
            texture->m_wrapT = Vantle::TextureSamplerSettings::WRAP_CLAMP_TO_EDGE;
            texture->m_samplerStateDirty = 1;
        }
        return texture;
    }));
    m_entityManager.reset(new EntityManager());
    EntityManager::SetInstance(m_entityManager.get());
}

void Game::LoadQuoinUI()
{
    UpdateScreenRes();
    float const aspect = m_windowSize.y > 0.0f ? m_windowSize.x / m_windowSize.y : 0.0f;
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    int const loaded = ui->Init(Vantle::AsciiString(GameLoadingLocal::kUIProjectFile),
                                Vantle::AsciiString(ChooseSkuSuffix(aspect, IsFastHardware())));
    if (loaded != Vantle::QuoinUIProjectConfiguration::kLoadOk)
    {
        // Without its project the UI has nothing to show: a black screen would tell the player
        // nothing.
        FailLoadStep(GameLoadingLocal::kUIProjectFile, GameLoadingLocal::DescribeProjectFailure(loaded));
        return;
    }
    ui->SetDefaultFontName(Vantle::AsciiString(GameLoadingLocal::kUIFontName));
    // The screens' pictures are shrunk as the game's own textures are.
    if (IsLowMemoryDevice())
    {
        ui->SetTextureDownscaleMultiplier(GameLoadingLocal::kLowMemoryUITextureShrink);
    }
    ui->SetDefaultScreenDrawLayer(GameLoadingLocal::kScreenDrawLayer);
    ui->SetDefaultStringTable(m_stringTable.get());
    // The dialogue boxes read their lines from the same table as the screens.
    CameoSequenceProperties::SetStringTable(m_stringTable.get());
    m_uiCallbacks.Add(*ui, std::make_unique<Vantle::UICallback_PlayGameSound>());
    m_uiCallbacks.Add(*ui, std::make_unique<Vantle::UICallback_StopGameSound>());
    WorldMapUICallbacks::Register(m_uiCallbacks, *ui, *this, m_parts);
    MainStateUICallbacks::Register(m_uiCallbacks, *ui, *this);
    StoreUICallbacks::Register(m_uiCallbacks, *ui, *this, m_parts);
    RegisterGameUICallbacks();
}

void Game::LoadNews()
{
    CreateNewsControl();
}

void Game::LoadParticles()
{
    m_particleSystem.reset(new Vantle::MagicParticleSystem());
    if (!m_particleSystem->Init(Vantle::AsciiString(GameLoadingLocal::kParticleFile), GameLoadingLocal::kParticleLayers,
                                GameLoadingLocal::kParticleQuads, GameLoadingLocal::kParticleAtlasSize,
                                GameLoadingLocal::kParticleAtlasSize, GameLoadingLocal::kParticleAtlasStep,
                                GameLoadingLocal::kParticleStartingScale, GameLoadingLocal::kParticleScaleStep))
    {
        FailLoadStep(GameLoadingLocal::kParticleFile, "missing, or not an effect file");
    }
}

void Game::LoadGameProps()
{
    if (!FileManager::GetInstance()->FileExists(GameLoadingLocal::kBasePropertiesFile))
    {
        FailLoadStep(GameLoadingLocal::kBasePropertiesFile, "missing");
        return;
    }
    GamePropertyManager::Init(DeveloperHooks::IsDeveloperBuild(), Vantle::AsciiString());
    m_rootProperties = GamePropertyContainer::NewContainer(Vantle::AsciiString(GameLoadingLocal::kRootPropertiesId));
    AddEngineProperties();
    m_rootProperties->LoadFromXml(Vantle::AsciiString(GameLoadingLocal::kBasePropertiesFile));
    BindTuningProperties();
    m_musicList = m_rootProperties->AddContainer(Vantle::AsciiString("Music"));
    m_musicList->SetCreateChildrenOfType(Vantle::AsciiString("string"));
    m_tipsList = m_rootProperties->AddContainer(Vantle::AsciiString("Tips"));
    m_tipsList->SetCreateChildrenOfType(Vantle::AsciiString("string"));
    m_buildNumber = ReadBuildNumber();
}

void Game::AddEngineProperties()
{
    _GamePropertyPtr<GamePropertyContainer> engine = m_rootProperties->AddContainer(Vantle::AsciiString("Engine"));
    // The skinned-model switch reaches the 3D world with the next change of a listened one.
    GameProperty::ValueChangedEvent::DelegateType const changed(this, &Game::EngineValueChanged);
    auto const listen = [&changed](GameProperty* property) {
        if (property != nullptr)
        {
            property->GetOnValueChangedEvent().Add(changed);
        }
    };
    listen(engine->MakeProperty(m_drawBoundingBoxes, Vantle::AsciiString("m_drawBoundingBoxes"), false));
    listen(engine->MakeProperty(m_drawDebugColours, Vantle::AsciiString("m_drawDebugColours"), false));
    listen(engine->MakeProperty(m_drawBinModels, Vantle::AsciiString("m_drawBinModels"), true));
    engine->MakeProperty(m_drawSkinModels, Vantle::AsciiString("m_drawSkinModels"), true);
    engine->MakeProperty(m_drawQuoinUI, Vantle::AsciiString("m_drawQuoinUI"), true);
    engine->MakeProperty(m_drawVertBatches, Vantle::AsciiString("m_drawVertBatches"), true);
    engine->MakeProperty(m_drawParticles, Vantle::AsciiString("m_drawParticles"), true);
    listen(engine->MakeProperty(m_drawQuoinUIDebugColours, Vantle::AsciiString("m_drawQuoinUIDebugColours"), false));
}

void Game::BindTuningProperties()
{
    GamePropertyContainer* root = m_rootProperties.Get();
    root->MakeProperty(m_gameVersion, Vantle::AsciiString("GameVersion"), 0);
    GamePropertyBaseType<_Vector2<float>>* lighting = nullptr;
    GamePropertyContainer::MakeOrUpdateProperty<_Vector2<float>>(root, lighting, Vantle::AsciiString("Lighting Direction"),
                                                                 _Vector2<float>(0.4472136f, 0.8944272f));
    if (lighting != nullptr)
    {
        m_lightingDirection = lighting->m_value;
        lighting->AddLink(&m_lightingDirection);
    }
    root->MakeProperty(m_collisionRadiusSquared, Vantle::AsciiString("CollisionRadiusSquared"), 490000.0f);
    root->MakeProperty(m_tutorialTime, Vantle::AsciiString("TutorialTime"), 4.0f);
    root->MakeProperty(m_respawnDifficulty, Vantle::AsciiString("RespawnDifficulty"), 0.5f);
    root->MakeProperty(m_respawnDifficultyTime, Vantle::AsciiString("RespawnDifficultyTime"), 30.0f);
    _GamePropertyPtr<GamePropertyContainer> segments = root->AddContainer(Vantle::AsciiString("Segments"));
    segments->MakeProperty(m_segmentGrabRadius, Vantle::AsciiString("SegmentGrabRadius"), 151.0f);
    segments->MakeProperty(m_segmentGrabRadiusAttached, Vantle::AsciiString("SegmentGrabRadiusAttached"), 91.0f);
}

int Game::ReadBuildNumber()
{
    void* data = nullptr;
    unsigned int size = 0;
    bool allocated = false;
    if (!FileManager::GetInstance()->GetFileData("BuildNumber.txt", &data, &size, 0, allocated) || data == nullptr)
    {
        return 0;
    }
    std::string digits;
    char const* bytes = static_cast<char const*>(data);
    for (unsigned int i = 0; i < size; ++i)
    {
        if (std::isdigit(static_cast<unsigned char>(bytes[i])))
        {
            digits += bytes[i];
        }
    }
    if (allocated)
    {
        std::free(data);
    }
    // More digits than an int holds leave the number at its largest.
    return digits.empty() ? 0 : static_cast<int>(std::min(std::strtoll(digits.c_str(), nullptr, 10), 0x7FFFFFFFll));
}

void Game::LoadSoundProps()
{
    if (!FileManager::GetInstance()->FileExists(SoundProperties::kFileName))
    {
        FailLoadStep(SoundProperties::kFileName, "missing");
        return;
    }
    m_soundProperties = new SoundProperties();
    m_soundProperties->LoadFromXml(Vantle::AsciiString(SoundProperties::kFileName));
    m_soundProperties->Init();
    // The UI's sound callbacks and the game's cues play through these.
    SoundProperties::SetGameSoundProperties(m_soundProperties.Get());
}

void Game::LoadSoundFiles()
{
    if (m_soundProperties)
    {
        m_soundProperties->LoadSounds();
    }
}

void Game::LoadBuilders()
{
    if (!RequirePropertyFiles(GameLoadingLocal::kGunFiles, std::size(GameLoadingLocal::kGunFiles)))
    {
        return;
    }
    // Each builder's templates come from its own file; read with defaults only, the robot, its
    // segments or the city's enemies would be missing from every fight.
    std::vector<std::string> builderFiles;
    for (EntityBuilderSetup::Row const& row : EntityBuilderSetup::GetRows())
    {
        builderFiles.push_back(BaseEntityBuilder::GetPropertyFilePath(row.m_typeName));
    }
    std::vector<char const*> files;
    for (std::string const& file : builderFiles)
    {
        files.push_back(file.c_str());
    }
    if (!RequirePropertyFiles(files.data(), files.size()))
    {
        return;
    }
    SetUpBuilders();
}

void Game::LoadCamera()
{
    m_rootProperties->AddContainer(Vantle::AsciiString(GameLoadingLocal::kCameraContainer));
    m_gameCamera.reset(new GameCamera(Vantle::AsciiString(GameLoadingLocal::kGameCameraName), m_rootProperties.Get()));
    m_gameCamera->SetZoomRate(GameLoadingLocal::kGameCameraZoomRate);
    m_touches.SetWorldCamera(m_gameCamera.get());
    // The menu camera keeps the tunables its container in the properties gives it.
    m_menuCamera.reset(new GameCamera(Vantle::AsciiString(GameLoadingLocal::kMenuCameraName), m_rootProperties.Get()));
    m_menuCamera->SetViewScale(GameLoadingLocal::kMenuCameraViewScale);
    m_menuCamera->SetTargetZoom(GameLoadingLocal::kMenuCameraViewScale);
    m_menuCamera->SetPosition(GameLoadingLocal::kMenuCameraEye);
    m_menuCamera->SetUp(GameLoadingLocal::kMenuCameraUp);
    m_menuCamera->SetTarget(GameLoadingLocal::kMenuCameraTarget);
    EntityGameLinks::SetGameCamera(m_gameCamera.get());
}

void Game::LoadEntityContent()
{
    m_entityManager->LoadContent();
    LinkEntitiesToGame();
}

void Game::LoadStaticInit()
{
    if (!RequirePropertyFiles(GameLoadingLocal::kWorldFiles, std::size(GameLoadingLocal::kWorldFiles)))
    {
        return;
    }
    m_debugProperties = new DebugProperties();
    m_debugProperties->LoadFromXml(Vantle::AsciiString(DebugProperties::kFilePath));
    m_debugProperties->SetGameCamera(m_gameCamera.get());
    GameSession::StaticInit(m_rootProperties.Get());
    InitialiseCampaign();
}

void Game::LoadTextureAtlases()
{
    if (!m_textureAtlases)
    {
        return;
    }
    for (char const* name : GameLoadingLocal::kTextureAtlasNames)
    {
        // An atlas the list does not carry is reported and left out.
        if (GamePropertyTextureAtlas* atlas = GamePropertyTextureAtlas::FindNamed(Vantle::AsciiString(name)))
        {
            atlas->LoadTextureData();
            atlas->InstantiateDeferredTextures();
        }
    }
}

void Game::LoadRenderTarget()
{
    CreateRenderTarget();
}

GameStates::Links Game::GetStateLinks()
{
    return GameStates::Links{m_parts, GetCurrentSession(), nullptr, m_touches, m_screenFlash, FightEvents()};
}

void Game::LoadStateMachine()
{
    InitialisePropertyEditor();
    m_stateMachine.SetLowMemoryQuery(StateMachine::LowMemoryQuery(&GameTextureLoading::IsLowMemoryDevice));
    GameStates::AddTo(m_stateMachine, *this, GetStateLinks());
    m_stateMachine.Init();
    GameStarted();
}

void Game::LoadMainMenu()
{
    // Without its main menu the game has nothing to offer: another screen in its place would leave
    // the player in front of buttons that lead nowhere. The same holds for the screens of play.
    for (char const* name : GameLoadingLocal::kRequiredScreens)
    {
        Vantle::AsciiString const path =
            Vantle::UserInterfaceManager::GetInstance()->ResolveScreenCartPath(Vantle::AsciiString(name));
        Vantle::AsciiString error;
        std::unique_ptr<Vantle::ComponentInstantiationDefinition> definition(
            Vantle::QuoinUI::Serialization::SerializedScreenFileLoader::LoadScreenFile(path, error));
        if (definition == nullptr)
        {
            FailLoadStep(path._GetPtr(), "missing, or not a screen file");
            return;
        }
    }
    // The first state loads and lays out its screen before the loading screen goes away.
    for (int pass = 0; pass < 2; ++pass)
    {
        m_stateMachine.Update(0.0f);
        m_stateMachine.Draw();
    }
}

void Game::LoadFinished()
{
    // Values linked to code live in their variables from now on: their nodes were only the
    // editor's, and the game reads the variables.
    GetEditorContainer()->RemoveRedundantProperties();
    m_splashTexture = Vantle::SmartPtr<Vantle::Texture>();
    m_logoTexture = Vantle::SmartPtr<Vantle::Texture>();
    m_loadingText.reset();
    m_legalText.reset();
    m_loaded = true;
    OnLoadingFinished();
    if (m_stateMachine.GetCurrentState() == nullptr)
    {
        Vantle::UserInterfaceManager::GetInstance()->DisplayScreen(
            Vantle::AsciiString(GameLoadingLocal::kFallbackFirstScreen));
    }
}

char const* Game::ChooseSkuSuffix(float aspect, bool fastHardware)
{
    struct SkuShape
    {
        float m_aspect;
        char const* m_suffix;
    };
    // In rising order of width to height.
    static const SkuShape kShapes[] = {{4.0f / 3.0f, "~4_3"}, {1.5f, nullptr},       {1.6f, "~16_10"},
                                       {16.0f / 9.0f, "~16_9"}, {2.0f, "~18_9"}, {20.0f / 9.0f, "~20_9"}};
    int const count = static_cast<int>(sizeof(kShapes) / sizeof(kShapes[0]));
    int upper = 0;
    while (upper < count && kShapes[upper].m_aspect < aspect)
    {
        ++upper;
    }
    int chosen = upper;
    if (upper == count || (upper > 0 && aspect - kShapes[upper - 1].m_aspect < kShapes[upper].m_aspect - aspect))
    {
        chosen = upper - 1;
    }
    if (kShapes[chosen].m_suffix == nullptr)
    {
        // The 3:2 screens come in two sizes, the larger for fast hardware.
        return fastHardware ? "~base" : "~3gs";
    }
    return kShapes[chosen].m_suffix;
}
