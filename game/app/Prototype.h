#pragma once

#include "game/app/Game.h"

#include "game/app/LoadoutSaveData.h"
#include "game/store/GadgetControl.h"
#include "game/store/GameAnalyticsState.h"
#include "game/store/IInventoryHost.h"
#include "game/store/Inventory.h"
#include "game/store/StorePurchases.h"
#include "game/base/GameTextUtilities.h"
#include "game/robot/SnakeWorld.h"
#include "game/states/ISessionHost.h"
#include "game/world/GameSave.h"
#include "core/math/Colour.h"
#include "renderer/Texture2DRenderTarget.h"

#include <memory>
#include <vector>

class GadgetPicker;
class GameSession;
class Snake;

/// The concrete game object: it owns the store with its wallet and platform-store purchases and
/// the loadout, and answers what they ask of the game.
class Prototype : public Game, public ISessionHost, private IInventoryHost
{
public:
    Prototype();
    ~Prototype() override;

    /// The running game object; null before it is made.
    static Prototype* GetInstance();
    /// A session still running is destroyed first, while the entities it holds are there.
    void End() override;

    Inventory* GetInventory() override { return &m_inventory; }
    GadgetControl* GetGadgetControl() override { return &m_gadgetControl; }
    StorePurchases* GetStorePurchases() override { return &m_storePurchases; }

    /// On the top bar, brings the cash and prism counters towards the balances: after the delay
    /// they play how the balance moved (when `playAnimation`) and count to it (when `setTarget`).
    void UpdateCurrencyDisplay(unsigned int delayMs, bool setTarget, bool playAnimation) override;
    /// Plays "notEnough" on the top bar's counter of each missing currency.
    void TopBarGank(bool cash, bool premium) override;
    /// Counts each top-bar counter whose value differs from the balance towards it at the
    /// travellers' counter speed; the end of the travellers puts the speed back to 1.
    void TopBarStartPremiumTravellers() override;
    void TopBarEndPremiumTravellers() override;
    /// Sends the next prism traveller once its time has come, while any are left to send.
    void TopBarUpdatePremiumTravellers(float seconds) override;
    /// Arms the prism travellers for prisms just earned: one for every few prisms, ten at most,
    /// flying from the middle of the screen to the prism counter one after another.
    void SendPremiumTravellers(unsigned long long prisms) override;
    int GetPremiumTravellersToSend() const { return m_premiumTravellersToSend; }
    int GetPremiumTravellersSent() const { return m_premiumTravellersSent; }

    /// A switch is on when its sound category has a code volume other than 0, or when there is
    /// no such category.
    bool IsMusicEnabled() const override;
    bool IsSFXEnabled() const override;
    bool IsVOEnabled() const override;
    /// Sets the switch's categories' code volumes, shows it on the toggle (may be null) through
    /// its triggers and, with `save` and a change, keeps it in the save and the device settings.
    void SetMusicEnabled(Vantle::Component* toggle, bool on, bool save) override;
    void SetSFXEnabled(Vantle::Component* toggle, bool on, bool save) override;
    void SetVOEnabled(Vantle::Component* toggle, bool on, bool save) override;
    /// Applies the switches the device settings keep, without saving; nothing when they keep none.
    void RestoreSoundSwitches();

    /// The six weapons on loan in colour order, drawn from each colour's loan group by the
    /// inventory's rotation index. False, with an empty list, when a group is empty: no index in
    /// it can be lent.
    bool GetLoanWeapons(std::vector<InventoryItem*>& weapons) const;
    /// The loan weapon of one colour; null for a colour outside 0 to 5 or an empty group.
    InventoryItem* GetLoanWeapon(int colour) const;
    bool IsWeaponOnLoan(Vantle::AsciiString const& id) const override;
    /// Equips the loan weapon on each colour whose equipped weapon is not an owned member of the
    /// colour's loan group; with `save`, records the rotation as presented and saves.
    void UpdateLoanWeapons(bool save) override;
    /// The loan weapons' analytics tags joined in colour order.
    Vantle::AsciiString GetLoanWeaponIdString() const;
    /// True for a rotation not yet presented, outside play and the intro, once the inventory
    /// knows the server time and the rotation duration.
    bool ShouldDisplayWeaponNotification() const override;
    /// Shows the "weaponNotification" screen with the new loan weapons and records the rotation.
    void ShowWeaponNotification() override;

    /// Writes the save file (the campaign, the player's data and the wallet) atomically.
    bool SaveGame() override;
    /// Reads the save file back into the campaign and the wallet; false when there is none or it
    /// cannot be read.
    bool LoadGame();

    // The turning points of an attack on a city.
    void StartAttack() override;
    GameSession* GetCurrentSession() override { return m_currentSession.get(); }
    /// A session starts: the menu is told how it will be entered and the campaign hears of it.
    void OnSessionStart();
    /// A fight ends, won or lost: the score is finished and paid, the game saved, every entity
    /// destroyed, and the game goes back to the menu.
    void EndFight(Scoring::ResultType result);
    /// The score of the fight that ended is paid out as money, counted and reported.
    void FinaliseScore(Scoring::ResultType result);
    /// The session's statistics are handed to the statistics store.
    void SubmitStats();
    /// The bought armour level of a segment colour: the leading owned items of its upgrade group.
    int GetColourLevel(SegmentColour::Colour colour) const override;
    float GetTotalTime() const override { return Game::GetTotalTime(); }
    /// While loading, the loading screen: the splash, the texts with the progress bar and the
    /// logo; afterwards the states and the UI.
    void Draw(float frameTime) override;
    /// The application lost focus: the current state hears of it (a fight pauses).
    void Paused() override;
    /// How full the loading bar is: the share of the steps run, counting the next, at most 1.
    float GetLoadingProgress() const;
    /// Two flat quads: the back part right of the filled part, `progress` of the width filled.
    static void DrawLoadingBar(_Vector2<float> const& centre, _Vector2<float> const& size, float progress,
                               Colour const& fill, Colour const& back);
    /// The world's render target: half the screen each way, raised to powers of two.
    Vantle::SmartPtr<Vantle::Texture2DRenderTarget> GetRenderTarget() const { return m_renderTarget; }
    Vantle::Texture2DRenderTarget* GetWorldRenderTarget() const override { return m_renderTarget.Get(); }
    /// The number before the first comma of the hardware model after `name` (lower case, as
    /// "iphone"): 7 for "iPhone7,2"; -1 when the model does not begin with the name or has no
    /// number and comma there. An empty name reads the whole model.
    int CheckDevice(char const* name);
    /// Phones up to model 9 and tablets up to model 6, decided once: their textures load at half
    /// size (render scale 2).
    bool IsLowMemoryDevice() override;
    float GetRenderScale() const override { return m_renderScale; }
    /// Through the texture manager; on a low-memory device shrunk by the render scale (the
    /// shrunk picture is cached in the "cache" file system).
    Vantle::SmartPtr<Vantle::Texture> LoadTexture(Vantle::AsciiString const& name) override;
    /// The debug switch "show collision" changed: each entity's collision shape draws itself
    /// while the switch has a bit of the entity's collision type, and stops drawing otherwise.
    void SwitchCollisionDraw(GameProperty* property);

    /// The gadget picker the game owns for its whole life.
    GadgetPicker* GetGadgetPicker() override { return m_gadgetPicker.get(); }
    GamePropertyContainer* GetEditorProperties() override { return GetEditorContainer().Get(); }

protected:
    /// Creates the builders of the set-up table in order, then loads the guns' templates and the
    /// texture atlases' list.
    void SetUpBuilders() override;
    void CreateRenderTarget() override;
    /// Reads the loadout and the store files, loads the save (the catalogue must be there first,
    /// or the owned counts would be dropped) and links the platform store.
    void GameStarted() override;
    void SetWaypointSpritesEnabled(bool enabled) override;
    /// The game as the session's host and the fight's turning points join the game's own links.
    GameStates::Links GetStateLinks() override;

private:
    void DrawLoadingScreen();
    /// Segment sprites show their colour's weapon: a weapon equipped by any path (the armoury, the
    /// daily loans, a synchronised save) asks for the segment atlas to be built again.
    void OnWeaponChanged();
    /// Listens to "UpdateUINotifications" and refreshes the notifications once at start.
    void ListenToNotifications();
    void StopListeningToNotifications();
    /// The unread news count on the top bar's news button and slide menu, and on the badge;
    /// both hidden when nothing is unread.
    void OnUpdateUINotifications(Vantle::Event const& event);

    void PlayCue(char const* name) override;
    bool IsAnalyticSent(int type) const override;
    void SetAnalyticSent(int type) override;

    /// The running game state's name; null when there is none.
    char const* GetCurrentStateName() const override;
    /// The campaign's progress as the analytics report it; a fresh campaign's before there is one.
    GameAnalyticsState::Progress GetProgress() const;
    /// Copies into the analytics record what it reads of the player data, the session, the
    /// scoring and the world: the record's refresh.
    void RefreshAnalyticsState();
    /// The record's segments: the fighting robot's, else the campaign's saved ones.
    void RefreshAnalyticsSegments(Snake const* robot);

    /// The switches as the sound categories hold them.
    SoundSettings GetSoundSwitches() const;
    /// Sets the switches without saving.
    void ApplySoundSwitches(SoundSettings const& settings);
    /// Hands the save and the analytics record the switches as they are now: the save writes
    /// and the analytics report what they were last handed.
    void HandOnSoundSwitches();
    /// The save writes the wallet and tells this game when a load is done.
    void LinkSave();
    /// A load has read the save: its switches take effect and the loadout is equipped again.
    void OnSaveLoaded();
    /// Restores the loadout from the player data the save just filled.
    void EquipLoadout();

    Inventory m_inventory;
    /// What the analytics parameters read of this game; installed for the game's life.
    GameAnalyticsState m_analyticsState;
    GadgetControl m_gadgetControl;
    /// Where the loadout keeps what it equips: the player data of the game's save.
    LoadoutSaveData m_loadoutSaveData;
    StorePurchases m_storePurchases;
    /// The sound switches the save file carries.
    SoundSettings m_sound;
    /// The robot's window on this game: its pointers at the loadout's tables and the debug
    /// switches live no longer than the game that owns them. Current from construction.
    SnakeWorld m_snakeWorld;
    /// The one play session.
    std::unique_ptr<GameSession> m_currentSession;
    Stats m_stats;
    /// Keeps the switches in the device settings and the save after a change.
    void SaveSoundSwitches();

    /// The prism travellers flying to the top bar: how many were sent and are to be sent, where
    /// they start (absolute UI coordinates), the time since the first was due and the counters'
    /// speed while they fly.
    int m_premiumTravellersSent;
    int m_premiumTravellersToSend;
    float m_premiumTravellersStart[3];
    float m_premiumTravellersTime;
    float m_premiumTravellersCounterSpeed;
    Vantle::SmartPtr<Vantle::Texture2DRenderTarget> m_renderTarget;
    std::unique_ptr<GadgetPicker> m_gadgetPicker;
    float m_renderScale = 1.0f;
    /// Whether `IsLowMemoryDevice` has decided yet, and what it decided.
    bool m_lowMemoryDecided = false;
    bool m_lowMemory = false;
};

/// The game's factory: the one game object. The engine calls it once, the first time the game
/// object is asked for.
Vantle::VantleGame* ReturnsAnInstanceOfThisVantleGame();
