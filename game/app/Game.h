#pragma once

#include "application/VantleGame.h"
#include "audio/sound/UISoundPlayer.h"
#include "core/device/Orientation.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "game/base/DebugProperties.h"
#include "game/base/GameTextUtilities.h"
#include "game/base/GameCamera.h"
#include "game/base/GameStateMachine.h"
#include "game/states/GameStates.h"
#include "game/ui/GameUICallback.h"
#include "game/ui/ScreenFlash.h"
#include "game/world/GameParts.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/IWorldMapHost.h"
#include "game/world/Scoring.h"
#include "game/world/WorldManager.h"
#include "game/base/Touch.h"
#include "game/base/TouchTable.h"
#include "core/base/EventListenerList.h"
#include "core/text/AsciiString.h"
#include "properties/GamePropertyContainer.h"

#include <memory>
#include "core/base/SourceLocation.h"
#include <string>

class CollisionDebugDraw;
class EntityManager;
class GameSession;
class NewsControl;
class SoundProperties;

namespace Vantle
{
class BakedStringBox;
class Component;
class ComponentScreen;
class Event;
class GameScene_Hazeland;
class FontCacheObjectTTF;
class HttpClient;
struct InputEvent;
class IVantleParticleEmitter;
class IStoreItem;
class IUser;
class MagicParticleSystem;
class ServiceError;
class StringTable;
class VertBatchBase;
class VertBatchLayer;
namespace QuoinUI
{
class PropertyEditorScreen;
} // namespace QuoinUI
} // namespace Vantle

/// The game application on the engine base.
class Game : public Vantle::VantleGame, public IGameHost
{
public:
    Game();
    ~Game() override;

    /// One member operation of the loading sequence.
    typedef void (Game::*LoadStep)();
    /// A row of the loading table: the step's name, as a failure names it, and its operation.
    struct LoadStepRow
    {
        char const* m_name;
        LoadStep m_step;
    };
    static constexpr int kLoadStepCount = 21;
    static constexpr int kTouchCount = TouchTable::kTouchCount;
    /// The game's own version text, which `SelfVersion` returns.
    static constexpr const char* GAME_VERSION = "0.0.1";
    /// The longest frame the game lets pass in one update, in seconds.
    static const float kMaxFrameTime;

    /// The loading table, `kLoadStepCount` rows in the order they run.
    static LoadStepRow const* GetLoadSteps();
    /// The UI's SKU suffix for a width-to-height ratio: the nearest of the known shapes, the
    /// larger one on a tie.
    static char const* ChooseSkuSuffix(float aspect, bool fastHardware);
    /// The frame time the game uses for a raw one: 0 for none or less, at most `kMaxFrameTime`.
    static float ClampFrameTime(float frameTime);

    float GetFloatParameter() override;
    const char* GetGameName() override;
    /// While loading, runs the next loading step; from the frame of the next-to-last step on, the
    /// frame path. Ends the application at the end of the update after a quit was requested.
    void Update(float frameTime) override;
    /// Draws the states, then, in number order, every UI layer the current state does not draw.
    void Draw(float frameTime) override;
    void DoDrawCalls() override;
    void End() override;
    i32 DefaultOrientation() override;
    void SystemInit(int argc, const char** argv) override;
    /// Takes the splash texture over from the base, starts the input and resets the loading
    /// sequence; the content loads in the frames that follow.
    void GameInit(int argc, const char** argv) override;
    /// Seeds the game's random generator: the fixed seed of a repeatable run, else the clock.
    void SeedRandom();
    const char* SelfVersion() override;

    /// Runs the loading table's row `step`; true when the index is past the table (nothing ran).
    bool LoadGameContent(int step);
    /// True once the last loading step has run.
    bool IsLoaded() const { return m_loaded; }
    /// The index of the next loading step, 0 to 21.
    int GetLoadStep() const { return m_loadStep; }
    /// The loading step that stopped start-up; null while none has.
    char const* GetFailedLoadStep() const { return m_failedLoadStep; }

    /// Game time: the clamped frame time of this frame, and the sum of them.
    float GetFrameTime() const { return m_frameTime; }
    float GetTotalTime() const { return m_totalTime; }
    /// The current viewport's width and height, in pixels.
    _Vector2<float> const& GetScreenSize() const { return m_screenSize; }
    /// The text after "wyrmcrusher://" of the last launch argument that carried one.
    Vantle::AsciiString const& GetLaunchArgument() const { return m_launchArgument; }
    /// The number the bundle's "BuildNumber.txt" carries; 0 without one.
    int GetBuildNumber() const override { return m_buildNumber; }
    int GetGameVersion() const { return m_gameVersion; }
    /// The game's own string table; null before the first loading step.
    Vantle::StringTable* GetStringTable() const override { return m_stringTable.get(); }
    /// The game's sound cues; null before their loading step.
    SoundProperties* GetSoundProperties() const override { return m_soundProperties.Get(); }
    /// The particle system; null before its loading step.
    Vantle::MagicParticleSystem* GetParticleSystem() const override { return m_particleSystem.get(); }
    Vantle::IVantleParticleSystem* GetParticles() const override;
    /// A new emitter of the particle system's effect `name` on a draw layer; null without a
    /// particle system.
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> CreateEmitter(Vantle::AsciiString const& name, unsigned int layer,
                                                                   Vantle::SourceLocation const& where = Vantle::SourceLocation::Current());
    /// Stops the emitter and clears the pointer: the emitter goes with its last reference. Without
    /// a particle system nothing happens and the pointer stays as it was.
    void ReleaseEmitter(Vantle::SmartPtr<Vantle::IVantleParticleEmitter>& emitter);

    /// Touch input: the touch of a 1-based number (null outside 1 to 16), whether it is down, the
    /// first touch down.
    Touch* GetTouch(int number);
    bool IsTouchDown(int number) const;
    Touch* GetDownTouch();
    /// The touches as a whole, handed to the states and the play session that read them.
    TouchTable& GetTouchTable() { return m_touches; }
    /// The one play session, handed to the states and screens that run a fight; null for a game
    /// that plays none.
    virtual GameSession* GetCurrentSession() { return nullptr; }
    typedef Vantle::EventListenerList<Touch*> TouchListeners;
    TouchListeners& GetOnTouchPressed() { return m_onTouchPressed; }
    TouchListeners& GetOnTouchReleased() { return m_onTouchReleased; }
    TouchListeners& GetOnTouchTapped() { return m_onTouchTapped; }
    /// The first touch down and the taps, as the world map reads them (GameWorldMapInput.cpp).
    bool GetWorldMapDownTouch(WorldMapTouch& touch) const override;
    void AddWorldMapTapListener(TapListener const& listener) override;
    void RemoveWorldMapTapListener(TapListener const& listener) override;
    /// The touch as the world map reads it, placed in the world through the menu camera.
    static WorldMapTouch ToWorldMapTouch(Touch const& touch, GameCamera const* menuCamera);
    /// Keeps the screen size current and tells the game camera of a change.
    virtual void UpdateScreenRes();
    /// Ages the touches, lets the input devices deliver this frame's events and fires the
    /// pressed, tapped and released listeners.
    void UpdateInput(float frameTime);
    /// Action callbacks of the touch slots; both answer true.
    bool PointerMoveCallback(Vantle::InputEvent* event);
    bool PointerDownCallback(Vantle::InputEvent* event);
    void CreateFileSystems(const char* bundlePath, const char* documentsPath, const char* cachePath) override;

    /// The launch image handed over by the splash view; empty until GameInit.
    const Vantle::SmartPtr<Vantle::Texture>& GetLaunchTexture() const { return m_splashTexture; }

    /// The application went to the background: the event "appInBackground" carries the whole
    /// seconds of the session ("SESSION_TIME").
    void EnterBackground();
    /// The first survival game per user data is told to the push service.
    void SurvivalPlayed(Vantle::Event const& event);
    /// A listened debug draw switch changed: the current state's 3D world takes the four scene
    /// switches and the UI the debug-layer mode; nothing without a 3D world.
    void EngineValueChanged(GameProperty* property);
    /// The current state's 3D scene; null without a state or a scene.
    Vantle::GameScene_Hazeland* Get3DWorld() const override;
    /// Frame times in sixtieths of a second under "frameTime"; recording is off until enabled.
    ProfileHelper& GetProfileHelper() { return m_profileHelper; }

    /// Orientation query listener: only the landscape orientations are allowed.
    static void AllowOrientation(Vantle::Orientation orientation, bool& allowed);
    /// A link that opened the game: the developer tools hear of it, then the event "directedOpen"
    /// carries it.
    static void AppLaunchedFromUrl(char const* url);

    StateMachine* GetStateMachine() override { return &m_stateMachine; }
    /// Null before the first change is processed.
    StateMachine::State* GetCurrentGameState() const { return m_stateMachine.GetCurrentState(); }
    GameCamera* GetGameCamera() const override { return m_gameCamera.get(); }
    GameCamera* GetMenuCamera() const override { return m_menuCamera.get(); }
    DebugProperties* GetDebugProperties() const { return m_debugProperties.Get(); }
    /// Null before the game foundation is set up.
    WorldManager* GetWorldManager() const override { return m_worldManager.get(); }
    GameSave& GetGameSave() { return m_gameSave; }
    GameSave const& GetGameSave() const { return m_gameSave; }
    Scoring& GetScoring() { return m_scoring; }
    /// What the game hands its states and screens: references to its save and its scoring.
    GameParts const& GetParts() const { return m_parts; }
    /// Null until the foundation is loaded.
    EntityManager* GetEntityManager() const override { return m_entityManager.get(); }
    /// The batch the game's entities draw into, one layer per draw layer; the play states draw
    /// its layers. Null outside the game foundation's life.
    Vantle::VertBatchBase* GetVertBatch() const override { return m_vertBatch.get(); }
    /// A game without a store owns none of these; the concrete game does.
    Inventory* GetInventory() override { return nullptr; }
    GadgetControl* GetGadgetControl() override { return nullptr; }
    StorePurchases* GetStorePurchases() override { return nullptr; }
    /// A game without a save host writes nothing.
    bool SaveGame() override { return false; }
    GamePropertyContainer* GetRootProperties() const override { return m_rootProperties.Get(); }
    float GetRespawnDifficulty() const override { return m_respawnDifficulty; }
    float GetRespawnDifficultyTime() const override { return m_respawnDifficultyTime; }
    float GetTutorialTime() const override { return m_tutorialTime; }
    /// A game without sound switches or a store keeps every switch on and has no top bar to
    /// count nor weapons to lend; the concrete game has them.
    bool IsMusicEnabled() const override { return true; }
    bool IsSFXEnabled() const override { return true; }
    bool IsVOEnabled() const override { return true; }
    void SetMusicEnabled(Vantle::Component*, bool, bool) override {}
    void SetSFXEnabled(Vantle::Component*, bool, bool) override {}
    void SetVOEnabled(Vantle::Component*, bool, bool) override {}
    void UpdateCurrencyDisplay(unsigned int, bool, bool) override {}
    void UpdateLoanWeapons(bool) override {}
    u32 GetMenuEntryReason() const override { return m_menuEntryReason; }
    void SetMenuEntryReason(u32 reason) override { m_menuEntryReason = reason; }
    /// The guns' templates, made by `SetUpBuilders`.
    GamePropertyContainer* GetGunsContainer() const { return m_gunsContainer.Get(); }
    /// The texture atlases' property list, made by `SetUpBuilders`.
    GamePropertyContainer* GetTextureAtlases() const { return m_textureAtlases.Get(); }

    /// The "editor" container of the property editor: the root properties, the guns, the
    /// texture atlases and every builder's templates, made on first use.
    _GamePropertyPtr<GamePropertyContainer> GetEditorContainer();
    /// Asks for a return to the main menu from wherever the game is; the next update performs
    /// it, so a request made while the menu is current enters it again.
    void ResetToMainMenu() override { m_resetToMainMenuPending = true; }
    bool IsResetToMainMenuPending() const { return m_resetToMainMenuPending; }
    /// Changes the game state unless it is current; the first change to "gadgets" is told to the
    /// push service once per user data.
    void ChangeState(Vantle::AsciiString const& name) override;
    /// The store's display name of an item: its "stringRef" looked up in the game's string table,
    /// else its own name; "Unknown Item" without an item.
    std::string OnTranslateItemName(Vantle::IStoreItem* item);
    /// The user service's callbacks: a finished synchronisation publishes the nickname and
    /// reloads data a reset or an import changed; both of those reload at once.
    void UserSyncCallback(Vantle::IUser* user, Vantle::ServiceError* error);
    void UserDataImported(Vantle::IUser* user, Vantle::ServiceError* error);
    void UserDataReset(Vantle::IUser* user, Vantle::ServiceError* error);
    /// Enters the main menu again on the current user's data, or loads it and returns there.
    void ReloadCurrentUserData();
    /// A player who paid before sees the cross-promotion ad spaces.
    void SetAdSpaces();
    /// A forced account dashboard keeps the game's screen disabled while it shows.
    void DashboardShownCallback();
    void DashboardHiddenCallback();
    Vantle::AsciiString const& GetAdSpaceMrect() const { return m_adSpaceMrect; }
    Vantle::AsciiString const& GetAdSpaceNative() const { return m_adSpaceNative; }

    _Vector3<float> ScreenToUI(_Vector2<float> const& screen) const;
    _Vector3<float> ScreenToUIAbsolute(_Vector2<float> const& screen) const;
    _Vector2<float> UIToScreen(_Vector3<float> const& ui) const;
    _Vector2<float> UIAbsoluteToScreen(_Vector3<float> const& ui) const;
    _Vector3<float> WorldToUI(_Vector3<float> const& world) const;
    _Vector3<float> WorldMenuToUI(_Vector3<float> const& globe) const;
    _Vector3<float> UIToWorld(_Vector3<float> const& ui) const override;
    _Vector3<float> UIAbsoluteToWorld(_Vector3<float> const& ui) const;
    _Vector3<float> UIAbsoluteToWorldMenu(_Vector3<float> const& ui) const;

    /// The game's own HTTP client; null until the game has started, updated every frame after.
    Vantle::HttpClient* GetHttpClient() const { return m_httpClient.get(); }

protected:
    /// The debug switch "showWaypoints" goes to the map of the play session, which the concrete
    /// game owns; a game without a session has no map to tell.
    virtual void SetWaypointSpritesEnabled(bool) {}
    /// What the states are handed when they are made: the play session, the touches and the
    /// screen flash; a game that plays fights adds what the session asks of it and what a fight
    /// tells it.
    virtual GameStates::Links GetStateLinks();
    /// The menus' news page controller; null until the UI is made.
    NewsControl* GetNewsControl() const { return m_newsControl.get(); }
    /// Makes and initialises the game's HTTP client (`GetHttpClient`).
    void StartHttpClient();
    /// The loading steps, one per frame, in table order. A step whose file is missing or cannot
    /// be read stops start-up through `FailLoadStep`.
    void LoadStringTable();
    void LoadFonts();
    void LoadVertBatch();
    void LoadSoundManager();
    /// Makes the game's entity manager, empty.
    void LoadEntityManager();
    void LoadQuoinUI();
    void LoadNews();
    void LoadQuoinNet();
    void LoadParticles();
    void LoadGameProps();
    void LoadSoundProps();
    void LoadSoundFiles();
    void LoadBuilders();
    void LoadCamera();
    void LoadStaticInit();
    void LoadTextureAtlases();
    void LoadRenderTarget();
    void LoadStateMachine();
    void LoadMainMenu();
    void LoadFinished();
    /// Ends start-up: one line naming the running step and the file, and the run ends with a
    /// failure status.
    void FailLoadStep(char const* file, char const* reason);
    /// Whether each file the game cannot play without parses as an XML document with a root
    /// element; the first that does not stops start-up through `FailLoadStep`. The property
    /// loaders themselves fall back to defaults, which would leave a fight with no city or no guns.
    bool RequirePropertyFiles(char const* const* files, size_t count);

    /// Call points of the loading steps: the game's UI callbacks and component types (after the
    /// engine's own), the news page, and the service callbacks bound once the providers are up
    /// (the store's item names, the push service's start, the account user's data events).
    virtual void RegisterGameUICallbacks();
    virtual void CreateNewsControl();
    virtual void BindServiceCallbacks();
    /// The last loading step's call point: the dashboard bindings, the account's connection and
    /// the "game loaded" report.
    virtual void OnLoadingFinished();
    /// The render target the concrete game draws the world into; nothing here.
    virtual void CreateRenderTarget() {}
    /// How much smaller textures are loaded on this device; 1 here.
    virtual float GetRenderScale() const { return 1.0f; }
    /// Whether this device gets the low-memory treatment; the concrete game decides by model.
    virtual bool IsLowMemoryDevice() { return false; }
    /// The game's own standalone texture of that file (a map ground, a sheet outside an atlas):
    /// the concrete game loads it smaller on a low-memory device; empty when it cannot be read.
    virtual Vantle::SmartPtr<Vantle::Texture> LoadTexture(Vantle::AsciiString const& name) = 0;

    /// The loading screen's two texts; null outside loading.
    Vantle::BakedStringBox* GetLoadingText() const { return m_loadingText.get(); }
    Vantle::BakedStringBox* GetLegalText() const { return m_legalText.get(); }
    Vantle::SmartPtr<Vantle::Texture> const& GetLogoTexture() const { return m_logoTexture; }
    /// Creates the game's entity builders and hands them to the manager, then loads the property
    /// lists their entities need. The concrete game supplies it.
    virtual void SetUpBuilders() {}
    /// Loads the content of every builder.
    void LoadEntityContent();

    _GamePropertyPtr<GamePropertyContainer> m_gunsContainer;
    _GamePropertyPtr<GamePropertyContainer> m_textureAtlases;
    /// When the game starts, after the services and the UI: the concrete game sets up what it
    /// owns. Without a concrete game, only the campaign is loaded.
    virtual void GameStarted()
    {
        LoadCampaign();
        SaveStartedCampaign();
    }
    /// Loads the save, or starts a new campaign when there is no save that can be read, then
    /// marks the world started. Comes after everything the save fills is ready.
    void LoadCampaign();
    /// Writes the started campaign, its started mark with it: the last of the game's start-up.
    void SaveStartedCampaign();

private:
    /// Draws, over the UI, the particle effects the screens started on the UI's draw layers
    /// (their emitters stand at UI positions, in the UI's pixels from the top left).
    void DrawUIParticles();
    /// The game camera set up for drawing the world, when there is one.
    void SetUpGameCamera();
    /// Draws the batch layer, when there is one, and empties it.
    static void DrawBatchLayer(Vantle::VertBatchLayer* layer);
    /// Reads the service configuration, registers the providers and runs the first version
    /// check.
    void InitialiseServices();
    /// Sets the UI up from the project file with the SKU of the screen's shape and shows the
    /// first screen.
    void InitialiseUserInterface();
    /// Reads the game's properties, makes the cameras and loads the debug switches, then
    /// registers the states and asks for the main menu.
    void InitialiseGameFoundation();
    /// The frame path that runs every frame once loading has reached its next-to-last step.
    void UpdateFrame(float frameTime);
    /// Shows the top bar's warning while the save folder cannot be written, hides it after.
    void UpdateSaveWarning();
    /// Slides in the notice that a link could not be opened, once per frame that had failures:
    /// the terminal's line alone would leave the player's press unanswered.
    void UpdateLinkNotice();
    /// The requested return to the main menu: the sounds but the music stop, the entities and
    /// emitters go, the score starts again and "main" is entered afresh.
    void PerformResetToMainMenu();
    /// The loading screen's texts, made once the main font is there.
    void CreateLoadingTexts();
    /// The debug draw switches under "Engine" in the root properties.
    void AddEngineProperties();
    /// The tuning values of "properties/base.xml" bound to their members.
    void BindTuningProperties();
    /// Reads the digits of "BuildNumber.txt"; 0 without the file.
    static int ReadBuildNumber();
    /// Records a launch argument of the game's own scheme.
    void TakeLaunchArguments(int argc, const char** argv);
    /// The application's background entry and the event "survival_played", heard for the
    /// game's life.
    void ListenToAppEvents();
    void StopListeningToAppEvents();
    void InitInput();
    /// Developer builds: shows the property tree in the on-device editor, opened by its key, the
    /// UI console's "props" command or the three-finger double tap.
    void InitialisePropertyEditor();
    void ReleasePropertyEditor();
    /// The pointers down on every pointer device: the editor gesture's finger count.
    static int CountTouchesDown();
    void ReleaseGameFoundation();
    /// Makes the campaign world; the save is loaded once the game has started (`LoadCampaign`).
    void InitialiseCampaign();
    /// The debug switch "jumpToCapital": the campaign jumps, and the menu and the gadgets' pages,
    /// when they are up, show the jump.
    void DebugJumpToCapital(int index);
    /// The debug overrides of the loadout: the gadget or weapon the switch names is equipped.
    void DebugEquipGadget(int slot, Vantle::AsciiString const& name);
    void DebugEquipWeapon(SegmentColour::Colour colour, Vantle::AsciiString const& name);
    /// The debug switch "freezeSnakeConfiguration" turned on: the robot of the running fight is
    /// recorded into the world progress as it stands.
    void DebugRecordSegments();
    /// The debug switch "Test emitter name" changed: the test emitter, if one runs, goes.
    void DebugReleaseTestEmitter();
    /// Makes the entities' vertex batch and hands it and the current state's name to the entities.
    void LinkEntitiesToGame();
    void UnlinkEntitiesFromGame();

    Vantle::SmartPtr<Vantle::Texture> m_splashTexture;
    /// The emitter a developer tries out from the debug switches; released when they change.
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> m_testEmitter;
    /// The UI's sound effects and music, over the sound manager; installed while the game runs.
    std::unique_ptr<Vantle::UISoundPlayer> m_uiSoundPlayer;
    /// The UI callbacks bound to this game; they leave the UI with it.
    BoundUICallbacks m_uiCallbacks;
    /// Declared before the states: the menu state leaves the list as it goes.
    Vantle::EventListenerList<WorldMapTouch const&> m_onWorldMapTapped;
    GameStateMachine m_stateMachine;
    /// The tree "properties/base.xml" fills; the cameras keep their tunables in it.
    _GamePropertyPtr<GamePropertyContainer> m_rootProperties;
    std::unique_ptr<GameCamera> m_gameCamera;
    std::unique_ptr<GameCamera> m_menuCamera;
    _GamePropertyPtr<DebugProperties> m_debugProperties;
    /// The campaign; made after the root properties, whose tunables it binds.
    std::unique_ptr<WorldManager> m_worldManager;
    GameSave m_gameSave;
    /// The score record of the current attack.
    Scoring m_scoring;
    /// Refers to the save and the scoring above, declared after them.
    GameParts m_parts{m_gameSave, m_scoring};
    std::unique_ptr<EntityManager> m_entityManager;
    std::unique_ptr<Vantle::VertBatchBase> m_vertBatch;
    /// Draws the collision shapes the "show collision" switch turns on; developer builds only.
    std::unique_ptr<CollisionDebugDraw> m_collisionDebugDraw;
    /// Sets a push tag when a push service exists; every tag of the game is a string.
    static void SetPushTag(char const* key, char const* value);

    _GamePropertyPtr<GamePropertyContainer> m_editorContainer;
    Vantle::AsciiString m_adSpaceMrect;
    Vantle::AsciiString m_adSpaceNative;
    /// The screen a forced dashboard disabled; the UI owns it. Null when none is.
    Vantle::ComponentScreen* m_dashboardHiddenScreen = nullptr;
    bool m_gadgetsTagSent = false;
    bool m_survivalTagSent = false;
    bool m_userDataReloadPending = false;
    bool m_resetToMainMenuPending = false;
    /// The property editor's view; developer builds only.
    std::unique_ptr<Vantle::QuoinUI::PropertyEditorScreen> m_propertyEditor;
    /// Feeds the menus' news page; made with the UI, updated every frame.
    std::unique_ptr<NewsControl> m_newsControl;
    /// Made when the game starts; delivers its requests' responses in the frame's update.
    std::unique_ptr<Vantle::HttpClient> m_httpClient;
    /// Whether the top bar's warning that the game cannot save is shown.
    bool m_saveWarningShown = false;
    /// How the main menu is entered next (`GetMenuEntryReason`).
    u32 m_menuEntryReason = 0;

    ProfileHelper m_profileHelper;
    bool m_loaded;
    int m_loadStep;
    /// The name of the step that stopped start-up; a table literal.
    char const* m_failedLoadStep;
    std::unique_ptr<Vantle::StringTable> m_stringTable;
    /// Owned by the font interface.
    Vantle::FontCacheObjectTTF* m_mainFont;
    std::unique_ptr<Vantle::BakedStringBox> m_loadingText;
    std::unique_ptr<Vantle::BakedStringBox> m_legalText;
    /// The maker's logo in the loading screen's corner, held until loading ends.
    Vantle::SmartPtr<Vantle::Texture> m_logoTexture;
    std::unique_ptr<Vantle::MagicParticleSystem> m_particleSystem;
    _GamePropertyPtr<SoundProperties> m_soundProperties;
    _GamePropertyPtr<GamePropertyContainer> m_musicList;
    _GamePropertyPtr<GamePropertyContainer> m_tipsList;
    Vantle::AsciiString m_launchArgument;
    int m_gameVersion;
    int m_buildNumber;
    float m_previousTime;
    float m_totalTime;
    float m_frameTime;
    _Vector2<float> m_windowSize;
    _Vector2<float> m_screenSize;
    /// Placed in the world through the play camera while it lives.
    TouchTable m_touches;
    /// Played on the flash quad of the state in front.
    ScreenFlash m_screenFlash;
    /// Touch-down events received this frame.
    int m_touchDownEvents;
    TouchListeners m_onTouchPressed;
    TouchListeners m_onTouchReleased;
    TouchListeners m_onTouchTapped;
    /// Tuning values bound to "properties/base.xml".
    float m_segmentGrabRadius;
    float m_segmentGrabRadiusAttached;
    float m_tutorialTime;
    float m_collisionRadiusSquared;
    _Vector2<float> m_lightingDirection;
    float m_respawnDifficulty;
    float m_respawnDifficultyTime;
    /// The debug draw switches, each following the property of its name.
    bool m_drawBoundingBoxes;
    bool m_drawDebugColours;
    bool m_drawBinModels;
    bool m_drawSkinModels;
    bool m_drawQuoinUI;
    bool m_drawParticles;
    bool m_drawQuoinUIDebugColours;
    bool m_drawVertBatches;
};
