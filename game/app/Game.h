#pragma once

#include "application/VantleGame.h"
#include "audio/sound/UISoundPlayer.h"
#include "core/device/Orientation.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "game/base/DebugProperties.h"
#include "game/base/GameCamera.h"
#include "game/base/GameStateMachine.h"
#include "game/world/GameSave.h"
#include "game/world/IGameHost.h"
#include "game/world/Scoring.h"
#include "game/world/WorldManager.h"
#include "properties/GamePropertyContainer.h"

#include <memory>
#include <string>

class EntityManager;
class NewsControl;

namespace Vantle
{
class Component;
class ComponentScreen;
class IStoreItem;
class IUser;
class ServiceError;
class VertBatchBase;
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

    float GetFloatParameter() override;
    const char* GetGameName() override;
    /// Ends the application at the end of the update after a quit was requested.
    void Update(float frameTime) override;
    /// Draws the UI's layers in number order.
    void Draw(float frameTime) override;
    void End() override;
    i32 DefaultOrientation() override;
    void SystemInit(int argc, const char** argv) override;
    /// Takes the splash texture over from the base.
    void GameInit(int argc, const char** argv) override;
    void CreateFileSystems(const char* bundlePath, const char* documentsPath, const char* cachePath) override;

    /// The launch image handed over by the splash view; empty until GameInit.
    const Vantle::SmartPtr<Vantle::Texture>& GetLaunchTexture() const { return m_splashTexture; }

    /// Orientation query listener: only the landscape orientations are allowed.
    static void AllowOrientation(Vantle::Orientation orientation, bool& allowed);
    /// A link that opened the game: the developer tools hear of it.
    static void AppLaunchedFromUrl(char const* url);

    StateMachine* GetStateMachine() override { return &m_stateMachine; }
    /// Null before the first change is processed.
    StateMachine::State* GetCurrentGameState() const { return m_stateMachine.GetCurrentState(); }
    GameCamera* GetGameCamera() const override { return m_gameCamera.get(); }
    GameCamera* GetMenuCamera() const override { return m_menuCamera.get(); }
    DebugProperties* GetDebugProperties() const { return m_debugProperties.Get(); }
    /// Null before the game foundation is set up.
    WorldManager* GetWorldManager() const override { return m_worldManager.get(); }
    GameSave& GetGameSave() override { return m_gameSave; }
    Scoring& GetScoring() override { return m_scoring; }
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
    int GetBuildNumber() const override { return m_buildNumber; }
    /// The guns' templates, made by `SetUpBuilders`.
    GamePropertyContainer* GetGunsContainer() const { return m_gunsContainer.Get(); }
    /// The texture atlases' property list, made by `SetUpBuilders`.
    GamePropertyContainer* GetTextureAtlases() const { return m_textureAtlases.Get(); }

    /// The "editor" container of the property editor: the root properties, the guns, the
    /// texture atlases and every builder's templates, made on first use.
    _GamePropertyPtr<GamePropertyContainer> GetEditorContainer();
    /// Changes the game state unless it is current; the first change to "gadgets" is told to the
    /// push service once per user data.
    void ChangeState(Vantle::AsciiString const& name);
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
    /// Binds the game's callbacks to the store, push and account services once they are up.
    void BindServiceCallbacks();
    /// Binds the account dashboard's launch and dismissal when its provider is registered.
    void BindDashboardCallbacks();
    Vantle::AsciiString const& GetAdSpaceMrect() const { return m_adSpaceMrect; }
    Vantle::AsciiString const& GetAdSpaceNative() const { return m_adSpaceNative; }

    _Vector3<float> ScreenToUI(_Vector2<float> const& screen) const;
    _Vector3<float> ScreenToUIAbsolute(_Vector2<float> const& screen) const;
    _Vector2<float> UIToScreen(_Vector3<float> const& ui) const;
    _Vector2<float> UIAbsoluteToScreen(_Vector3<float> const& ui) const;
    _Vector3<float> WorldToUI(_Vector3<float> const& world) const;
    _Vector3<float> WorldMenuToUI(_Vector3<float> const& globe) const;
    _Vector3<float> UIToWorld(_Vector3<float> const& ui) const;
    _Vector3<float> UIAbsoluteToWorld(_Vector3<float> const& ui) const;
    _Vector3<float> UIAbsoluteToWorldMenu(_Vector3<float> const& ui) const;

protected:
    /// Makes the game's entity manager, empty.
    void LoadEntityManager();
    /// Creates the game's entity builders and hands them to the manager, then loads the property
    /// lists their entities need. The concrete game supplies it.
    virtual void SetUpBuilders() {}
    /// Loads the content of every builder.
    void LoadEntityContent();

    _GamePropertyPtr<GamePropertyContainer> m_gunsContainer;
    _GamePropertyPtr<GamePropertyContainer> m_textureAtlases;
    /// When the game starts, after the services and the UI: the concrete game sets up what it
    /// owns. Without a concrete game, only the campaign is loaded.
    virtual void GameStarted() { LoadCampaign(); }
    /// Loads the save, or starts a new campaign when there is no save that can be read, then
    /// marks the intro seen and saves. Comes after everything the save fills is ready.
    void LoadCampaign();

private:
    /// Reads the service configuration, registers the providers and runs the first version
    /// check.
    void InitialiseServices();
    /// Sets the UI up from the project file with the SKU of the screen's shape and shows the
    /// first screen.
    void InitialiseUserInterface();
    /// Reads the game's properties, makes the cameras and loads the debug switches, then
    /// registers the states and asks for the main menu.
    void InitialiseGameFoundation();
    /// Takes the screen size the display reports.
    void UpdateScreenSize();
    /// Developer builds: shows the property tree in the on-device editor, opened by its key, the
    /// UI console's "props" command or the three-finger double tap.
    void InitialisePropertyEditor();
    void ReleasePropertyEditor();
    /// The pointers down on every pointer device: the editor gesture's finger count.
    static int CountTouchesDown();
    void ReleaseGameFoundation();
    /// Makes the campaign world; the save is loaded once the game has started (`LoadCampaign`).
    void InitialiseCampaign();
    /// Makes the entities' vertex batch and hands it and the current state's name to the entities.
    void LinkEntitiesToGame();
    void UnlinkEntitiesFromGame();

    Vantle::SmartPtr<Vantle::Texture> m_splashTexture;
    /// The UI's sound effects and music, over the sound manager; installed while the game runs.
    std::unique_ptr<Vantle::UISoundPlayer> m_uiSoundPlayer;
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
    std::unique_ptr<EntityManager> m_entityManager;
    std::unique_ptr<Vantle::VertBatchBase> m_vertBatch;
    /// Returns to the main menu from wherever the game is.
    virtual void ResetToMainMenu() { ChangeState(GAME_STATE_MAIN); }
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
    /// The property editor's view; developer builds only.
    std::unique_ptr<Vantle::QuoinUI::PropertyEditorScreen> m_propertyEditor;
    /// Feeds the menus' news page; made with the UI, updated every frame.
    std::unique_ptr<NewsControl> m_newsControl;
    /// How the main menu is entered next (`GetMenuEntryReason`).
    u32 m_menuEntryReason = 0;
    /// The number "BuildNumber.txt" holds; 0 until it is read.
    int m_buildNumber = 0;
};
