/*
 * Handles the calls that services and loading make back into the game, and builds the editor's
 * property tree. BindServiceCallbacks gives the store and the user the methods they call later;
 * OnLoadingFinished does the same for the dashboard before its provider connects. A reset or
 * import of user data leads to ReloadCurrentUserData, which restarts the main menu or goes back to
 * it, while m_userDataReloadPending carries a second reload over to a later sync. The push tag
 * flags cleared there are the ones ChangeState and SurvivalPlayed test.
 */
#include "game/app/Game.h"

#include "game/app/AnalyticsManager.h"
#include "game/app/GameUICallbacks.h"
#include "game/ui/NewsControl.h"

#include "game/entities/EntityManager.h"
#include "game/entities/IEntityBuilder.h"
#include "game/states/GameStateMain.h"
#include "game/world/ScenarioManager.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldProperties.h"
#include "game/store/GadgetControl.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IDashboardService.h"
#include "services/interfaces/IInventoryService.h"
#include "services/interfaces/IPushService.h"
#include "services/interfaces/IStoreItem.h"
#include "services/interfaces/IStoreService.h"
#include "services/interfaces/IUser.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QuillmarkPlusDashboardService.h"
#include "text/StringTable.h"
#include "text/StringTableData.h"
#include "text/TranslatedString.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"

#include <json/value.h>

namespace
{
namespace GameCallbacksLocal
{
const char* const kEditorContainerId = "editor";
const char* const kUserProvider = "Provider_Quoinnet";
const char* const kStringTableName = "Wyrmcrusher";
const char* const kUnknownItem = "Unknown Item";
const char* const kStringRefKey = "stringRef";
const char* const kGadgetsTag = "gadget_selection_opened";
const char* const kNicknameTag = "user_nickname";
const char* const kPreviousPaidUserItem = "PreviousPaidUser";
const char* const kAdSpaceMrect = "CROSSPROMO_MRECT";
const char* const kAdSpaceNative = "NATIVE_XPROMO";
const char* const kPauseScreen = "pause";
// The entry value with which the main menu marks its first-ever opening seen and starts plainly.
const u32 kMenuEntryReloaded = 5;

Vantle::ServiceManager* Services()
{
    return Vantle::ServiceManager::GetInstance();
}

/// The text of the key in the game's string table; null when the table or the key is missing.
char const* LookUpString(char const* key)
{
    // The string tables are reached through the UI manager, so before it exists the lookup gives
    // null and OnTranslateItemName falls back to the item's own name.
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return nullptr;
    }
    Vantle::StringTable* table = Vantle::UserInterfaceManager::GetInstance()->GetStringTable(kStringTableName);
    if (table == nullptr)
    {
        return nullptr;
    }
    Vantle::StringTableData::StringEntry const* entry = Vantle::TranslatedString(table, key).GetValue();
    // This is the entry's own text and not a copy; OnTranslateItemName copies it into a
    // std::string straight away.
    return entry != nullptr ? entry->m_text : nullptr;
}

// A null container is skipped, so callers can pass on whatever a subsystem has without testing it
// first.
void AddToEditor(GamePropertyContainer& editor, GamePropertyContainer* container)
{
    if (container != nullptr)
    {
        editor.AddProperty(_GamePropertyPtr<GameProperty>(container), false, -1);
    }
}
} // namespace GameCallbacksLocal
} // namespace

_GamePropertyPtr<GamePropertyContainer> Game::GetEditorContainer()
{
    using namespace GameCallbacksLocal;
    // The tree is built once and then handed out again. Builders or a world manager that appear
    // after the first call are not added to it, so that call belongs after they are set up.
    if (m_editorContainer)
    {
        return m_editorContainer;
    }
    m_editorContainer = GamePropertyContainer::NewContainer(Vantle::AsciiString(kEditorContainerId));
    AddToEditor(*m_editorContainer, m_rootProperties.Get());
    AddToEditor(*m_editorContainer, m_gunsContainer.Get());
    AddToEditor(*m_editorContainer, m_textureAtlases.Get());
    if (m_entityManager)
    {
        for (int index = 0; index < m_entityManager->GetBuilderCount(); ++index)
        {
            IEntityBuilder* builder = m_entityManager->GetBuilderAtIndex(index);
            AddToEditor(*m_editorContainer, builder != nullptr ? builder->GetPropertyContainer() : nullptr);
        }
    }
    // The campaign is set up before the editor: its world (continents, capitals and missions),
    // then its dialogues, scenarios and waves are edited beside the rest.
    if (m_worldManager)
    {
        AddToEditor(*m_editorContainer, m_worldManager->GetWorldProperties());
    }
    // The scenario manager belongs to the world manager; without either one the four containers
    // below are left out.
    if (ScenarioManager* scenarios = m_worldManager ? m_worldManager->GetScenarioManager() : nullptr)
    {
        AddToEditor(*m_editorContainer, scenarios->GetCameoDefinitions());
        AddToEditor(*m_editorContainer, scenarios->GetSpecialCameos());
        AddToEditor(*m_editorContainer, scenarios->GetScenarioProperties());
        AddToEditor(*m_editorContainer, scenarios->GetWaveProperties());
    }
    return m_editorContainer;
}

void Game::ChangeState(Vantle::AsciiString const& name)
{
    StateMachine::State* current = GetCurrentGameState();
    // Naming the state that is already current does not restart it. ReloadCurrentUserData, which
    // needs a restart, therefore calls Exit and Enter itself.
    if (current == nullptr || !current->GetName().Equals(name))
    {
        m_stateMachine.ChangeState(name);
    }
    // Tested apart from the state change, so a request for the gadgets state counts even when that
    // state is already current.
    if (!m_gadgetsTagSent && name.Equals(GAME_STATE_GADGETS))
    {
        m_gadgetsTagSent = true;
        SetPushTag(GameCallbacksLocal::kGadgetsTag, "true");
    }
}

std::string Game::OnTranslateItemName(Vantle::IStoreItem* item)
{
    using namespace GameCallbacksLocal;
    if (item == nullptr)
    {
        return kUnknownItem;
    }
    // A null name becomes an empty string, because building a std::string from a null pointer is
    // undefined.
    std::string const own = item->GetName() != nullptr ? item->GetName() : "";
    Json::Value const* metadata = item->GetMetadata();
    // The metadata must be an object before it is indexed by key. A key that is missing from an
    // object reads as a null value, which the next test catches.
    if (metadata == nullptr || metadata->isNull() || !metadata->isObject())
    {
        return own;
    }
    Json::Value const& reference = (*metadata)[kStringRefKey];
    if (reference.isNull() || !reference.isString())
    {
        return own;
    }
    char const* translated = LookUpString(reference.asCString());
    // An item named "Shield" whose stringRef is "shield_name" gets the table's text for
    // shield_name, or stays "Shield" when the table has no such entry.
    return translated != nullptr ? std::string(translated) : own;
}

void Game::UserSyncCallback(Vantle::IUser* user, Vantle::ServiceError*)
{
    if (user == nullptr)
    {
        return;
    }
    // No nickname tag is sent while the status flag is set or when there is no display name.
    if (!user->GetStatusFlag() && user->GetDisplayName() != nullptr)
    {
        SetPushTag(GameCallbacksLocal::kNicknameTag, user->GetDisplayName());
    }
    StateMachine::State* current = GetCurrentGameState();
    // The flag comes from UserDataReset. A sync that finishes outside the main menu leaves it set,
    // so the reload waits for a later sync that finishes there.
    if (m_userDataReloadPending && current != nullptr && current->GetName().Equals(GAME_STATE_MAIN))
    {
        ReloadCurrentUserData();
        m_userDataReloadPending = false;
    }
}

void Game::UserDataImported(Vantle::IUser* user, Vantle::ServiceError* error)
{
    // An import is treated as a reset, so it clears the gadgets as well.
    UserDataReset(user, error);
}

void Game::UserDataReset(Vantle::IUser*, Vantle::ServiceError*)
{
    // The reload below runs at once and does not clear this flag, so the data is loaded a second
    // time when a sync finishes in the main menu.
    m_userDataReloadPending = true;
    ReloadCurrentUserData();
    // Gadgets are cleared both in the save data and in the gadget control, so that the two agree.
    m_gameSave.GetPlayerSaveData().ClearGadgets();
    if (GadgetControl* loadout = GetGadgetControl())
    {
        loadout->ClearGadgets();
    }
}

void Game::ReloadCurrentUserData()
{
    // Set ahead of Enter, so that the reason is in place when the menu opens again.
    SetMenuEntryReason(GameCallbacksLocal::kMenuEntryReloaded);
    StateMachine::State* current = GetCurrentGameState();
    if (current != nullptr && current->GetName().Equals(GAME_STATE_MAIN))
    {
        current->Exit();
        if (GameStateMain* menu = dynamic_cast<GameStateMain*>(m_stateMachine.GetState(GAME_STATE_MAIN)))
        {
            // The mark is set between Exit and Enter, so the menu already has it on entering. If
            // the cast fails, the menu still restarts, without the mark.
            menu->SetSyncReceived(GameStateMain::SYNC_RECIEVED_USER_DATA);
        }
        current->Enter();
    }
    else
    {
        m_gameSave.Load(GameSave::SAVE_TYPE_PROGRESS);
        if (Vantle::UserInterfaceManager::IsInstanceValid())
        {
            Vantle::UserInterfaceManager::GetInstance()->RemoveActiveScreen(Vantle::AsciiString(GameCallbacksLocal::kPauseScreen));
        }
        // UpdateFrame holds the camera while the current state is paused, so the state is unpaused
        // before the game heads for the menu.
        if (current != nullptr)
        {
            current->ToUnPaused();
        }
        ResetToMainMenu();
    }
    // With both flags cleared, the gadgets and survival tags can be sent once more for the
    // reloaded data.
    m_gadgetsTagSent = false;
    m_survivalTagSent = false;
}

void Game::SetAdSpaces()
{
    using namespace GameCallbacksLocal;
    Vantle::IInventoryService* inventory = Services()->GetService<Vantle::IInventoryService>(nullptr);
    if (inventory == nullptr)
    {
        return;
    }
    // One PreviousPaidUser item is enough. With a quantity of 0 both ad space names keep the
    // values they had.
    if (inventory->GetItemQuantity(Vantle::ServiceManager::GetDefaultUser(kUserProvider), kPreviousPaidUserItem) >= 1)
    {
        m_adSpaceMrect = Vantle::AsciiString(kAdSpaceMrect);
        m_adSpaceNative = Vantle::AsciiString(kAdSpaceNative);
    }
}

void Game::DashboardShownCallback()
{
    Vantle::Provider_QuillmarkPlus* provider = GameCallbacksLocal::Services()->GetProvider<Vantle::Provider_QuillmarkPlus>();
    Vantle::IDashboardService* dashboard = provider != nullptr ? provider->GetDashboardService() : nullptr;
    StateMachine::State* current = GetCurrentGameState();
    // Only a forced launch disables the screen behind it; for other launches
    // m_dashboardHiddenScreen is left as it was.
    if (dashboard == nullptr || !dashboard->IsLaunchForced() || current == nullptr || current->GetScreen() == nullptr)
    {
        return;
    }
    // The screen itself is remembered, not the state, so dismissal enables the same screen even if
    // the state has changed by then.
    m_dashboardHiddenScreen = current->GetScreen();
    m_dashboardHiddenScreen->SetEnabled(false);
}

void Game::DashboardHiddenCallback()
{
    // Null means no screen is waiting to be enabled, as after a launch that was not forced.
    if (m_dashboardHiddenScreen == nullptr)
    {
        return;
    }
    m_dashboardHiddenScreen->SetEnabled(true);
    m_dashboardHiddenScreen = nullptr;
}

void Game::BindServiceCallbacks()
{
    using namespace GameCallbacksLocal;
    // The store, push service and user are bound independently: if one is missing, the others are
    // still set up.
    if (Vantle::IStoreService* store = Services()->GetService<Vantle::IStoreService>(nullptr))
    {
        store->SetItemNameTranslator(Vantle::Delegate1<std::string, Vantle::IStoreItem*>(this, &Game::OnTranslateItemName));
    }
    if (Vantle::IPushService* push = Services()->GetService<Vantle::IPushService>(nullptr))
    {
        push->OnServicesReady();
    }
    if (Vantle::IUser* user = Vantle::ServiceManager::GetDefaultUser(kUserProvider))
    {
        user->SetSyncFinishedCallback(Vantle::IUser::UserEventDelegate(this, &Game::UserSyncCallback));
        user->SetDataImportedCallback(Vantle::IUser::UserEventDelegate(this, &Game::UserDataImported));
        user->SetDataResetCallback(Vantle::IUser::UserEventDelegate(this, &Game::UserDataReset));
    }
    // The news page listens to the news service's syncs from now on.
    if (m_newsControl)
    {
        m_newsControl->Initialise(Vantle::ServiceManager::GetDefaultUser(kUserProvider));
    }
}

void Game::RegisterGameUICallbacks()
{
    // The UI manager must exist by now, since it is passed on by reference.
    GameUICallbacks::Register(m_uiCallbacks, *Vantle::UserInterfaceManager::GetInstance(), *this, m_parts, GetCurrentSession());
}

void Game::CreateNewsControl()
{
    // Has to happen before BindServiceCallbacks, which initialises the news control only if it is
    // already there.
    m_newsControl.reset(new NewsControl());
    m_newsControl->AddToUserInterfaceCallbacks();
}

void Game::OnLoadingFinished()
{
    // The account connects once the main menu is up: a dashboard the first start forces opens
    // over it, with the menu's screen disabled until it goes.
    Vantle::Provider_QuillmarkPlus* provider = GameCallbacksLocal::Services()->GetProvider<Vantle::Provider_QuillmarkPlus>();
    if (provider != nullptr)
    {
        if (Vantle::IDashboardService* dashboard = provider->GetDashboardService())
        {
            // Both delegates are in place before Connect, so a dashboard that opens during the
            // connection already finds them.
            dashboard->SetLaunchDelegate(Vantle::Delegate0<void>(this, &Game::DashboardShownCallback));
            dashboard->SetDismissDelegate(Vantle::Delegate0<void>(this, &Game::DashboardHiddenCallback));
        }
        provider->Connect();
    }
    // Reported whether or not there was a provider to connect.
    AnalyticsManager::GetInstance()->OnGameLoaded(false);
}
