#pragma once

#include "core/base/Types.h"

class EntityManager;
class GamePropertyContainer;
class GadgetControl;
class GameCamera;
class GameSave;
class Inventory;
class Scoring;
class StateMachine;
class StorePurchases;
class WorldManager;

namespace Vantle
{
class Component;
class IVantleParticleSystem;
class VertBatchBase;
} // namespace Vantle

/// What the game's UI and states need of the game object, which sits above them: the game
/// registers itself when it is made and withdraws when it ends; tests register their own, giving
/// only what they use (the rest answer null or nothing).
class IGameHost
{
public:
    virtual ~IGameHost() = default;

    /// The registered game; null when there is none.
    static IGameHost* Get();
    /// Not owned; null withdraws.
    static void Set(IGameHost* host);

    virtual StateMachine* GetStateMachine() { return nullptr; }
    virtual GameCamera* GetGameCamera() const { return nullptr; }
    virtual GameCamera* GetMenuCamera() const { return nullptr; }
    /// Null before the game foundation is set up.
    virtual WorldManager* GetWorldManager() const { return nullptr; }
    virtual GameSave& GetGameSave() = 0;
    virtual Scoring& GetScoring() = 0;
    /// Null until the foundation is loaded.
    virtual EntityManager* GetEntityManager() const { return nullptr; }
    /// The layered batch the entities draw into; null outside the foundation's life.
    virtual Vantle::VertBatchBase* GetVertBatch() const { return nullptr; }
    /// The game's particle effects; null before they are loaded.
    virtual Vantle::IVantleParticleSystem* GetParticleEffects() const { return nullptr; }
    virtual Inventory* GetInventory() { return nullptr; }
    virtual GadgetControl* GetGadgetControl() { return nullptr; }
    virtual StorePurchases* GetStorePurchases() { return nullptr; }
    /// Writes the save file atomically; false when it could not be written.
    virtual bool SaveGame() { return false; }
    /// The tree "properties/base.xml" fills; null before the foundation is loaded.
    virtual GamePropertyContainer* GetRootProperties() const { return nullptr; }
    /// Asks for the return to the main menu, made at the next game update.
    virtual void ResetToMainMenu() {}

    // What the main menu asks of the game.

    /// The sound switches: on unless their sound categories are silenced by code.
    virtual bool IsMusicEnabled() const { return true; }
    virtual bool IsSFXEnabled() const { return true; }
    virtual bool IsVOEnabled() const { return true; }
    /// Sets a switch and shows it on the toggle (may be null); `save` keeps a change.
    virtual void SetMusicEnabled(Vantle::Component*, bool, bool) {}
    virtual void SetSFXEnabled(Vantle::Component*, bool, bool) {}
    virtual void SetVOEnabled(Vantle::Component*, bool, bool) {}
    /// Brings the top bar's counters towards the balances (see the concrete game).
    virtual void UpdateCurrencyDisplay(unsigned int, bool, bool) {}
    /// Equips the weapons on loan where the player owns none of the colour's loan group.
    virtual void UpdateLoanWeapons(bool) {}
    /// How the main menu is entered: 0 a fresh start or a return to the menu, 1 a play session
    /// ended, 2 a play session started, 5 a world started before or a reload of the user's data.
    virtual u32 GetMenuEntryReason() const { return 0; }
    virtual void SetMenuEntryReason(u32) {}
    /// The build's number, shown beside the version on the top bar.
    virtual int GetBuildNumber() const { return 0; }
};
