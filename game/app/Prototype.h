#pragma once

#include "game/app/Game.h"

#include "game/store/GadgetControl.h"
#include "game/store/IGameAnalyticsState.h"
#include "game/store/IInventoryHost.h"
#include "game/store/Inventory.h"
#include "game/store/StorePurchases.h"
#include "game/world/GameSave.h"

#include <memory>

/// The concrete game object: it owns the store with its wallet and platform-store purchases and
/// the loadout, and answers what they ask of the game.
class Prototype : public Game, private IInventoryHost, private IGameAnalyticsState, private IGameSaveHost
{
public:
    Prototype();
    ~Prototype() override;

    /// The running game object; null before it is made.
    static Prototype* GetInstance();

    Inventory* GetInventory() override { return &m_inventory; }
    GadgetControl* GetGadgetControl() override { return &m_gadgetControl; }
    StorePurchases* GetStorePurchases() override { return &m_storePurchases; }

    /// On the top bar, brings the cash and prism counters towards the balances: after the delay
    /// they play how the balance moved (when `playAnimation`) and count to it (when `setTarget`).
    void UpdateCurrencyDisplay(unsigned int delayMs, bool setTarget, bool playAnimation) override;
    /// Plays "notEnough" on the top bar's counter of each missing currency.
    void TopBarGank(bool cash, bool premium) override;
    /// Writes the save file (the campaign, the player's data and the wallet) atomically.
    bool SaveGame() override;
    /// Reads the save file back into the campaign and the wallet; false when there is none or it
    /// cannot be read.
    bool LoadGame();

protected:
    /// Creates the builders of the set-up table in order, then loads the guns' templates and the
    /// texture atlases' list.
    void SetUpBuilders() override;
    /// Reads the loadout and the store files, loads the save (the catalogue must be there first,
    /// or the owned counts would be dropped) and links the platform store.
    void GameStarted() override;

private:
    /// Hands the account dashboard the game's delegates and connects the account provider, once
    /// loading has finished.
    void StartAccount();
    void OnAccountDashboardLaunched();
    void OnAccountDashboardDismissed();

    void PlayCue(char const* name) override;
    char const* GetCurrentGameStateName() const override { return GetCurrentStateName(); }
    bool IsAnalyticSent(int type) const override;
    void SetAnalyticSent(int type) override;

    Vantle::AsciiString GetLoanWeaponIdString() const override { return Vantle::AsciiString(); }
    u32 GetGamesPlayed() const override { return 0; }
    Inventory const* GetInventory() const override { return &m_inventory; }
    GadgetControl const* GetLoadout() const override { return &m_gadgetControl; }
    float GetPlayingSeconds() const override { return 0.0f; }
    char const* GetCurrentStateName() const override;
    u32 GetSessionScore() const override { return 0; }
    Vantle::AsciiString GetCurrentScenarioId() const override { return Vantle::AsciiString(); }
    Progress GetProgress() const override { return Progress(); }
    CapitalCity GetCapitalCity() const override { return CAPITALCITY_NONE; }
    bool HasCurrentCapital() const override { return false; }
    float GetCapitalScoreProgress() const override { return 0.0f; }
    bool IsMusicEnabled() const override { return m_sound.m_music; }
    bool IsSFXEnabled() const override { return m_sound.m_sfx; }
    bool IsVOEnabled() const override { return m_sound.m_vo; }
    bool GetSegments(std::vector<Segment>&) const override { return false; }

    SoundSettings GetSoundSettings() const override { return m_sound; }
    void SetSoundSettings(SoundSettings const& settings) override { m_sound = settings; }
    void SaveInventory(TiXmlElement* inventory) const override;
    void LoadInventory(TiXmlElement const* inventory) override;
    /// The loadout keeps no record in the save yet: nothing to equip from it.
    void EquipLoadout(PlayerSaveData const&) override {}

    Inventory m_inventory;
    GadgetControl m_gadgetControl;
    StorePurchases m_storePurchases;
    /// The player's first-time analytics already sent, one bit per kind.
    unsigned int m_analyticsSent;
    /// The sound switches the save file carries.
    SoundSettings m_sound;
};

/// The game's factory: the one game object. The engine calls it once, the first time the game
/// object is asked for.
Vantle::VantleGame* ReturnsAnInstanceOfThisVantleGame();
