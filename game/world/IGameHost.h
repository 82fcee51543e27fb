#pragma once

#include "core/base/Types.h"

class EntityManager;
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
class VertBatchBase;
} // namespace Vantle

/// What the game's UI and states need of the game object, which sits above them: the game
/// registers itself when it is made and withdraws when it ends; tests register their own.
class IGameHost
{
public:
    virtual ~IGameHost() = default;

    /// The registered game; null when there is none.
    static IGameHost* Get();
    /// Not owned; null withdraws.
    static void Set(IGameHost* host);

    virtual StateMachine* GetStateMachine() = 0;
    virtual GameCamera* GetGameCamera() const = 0;
    virtual GameCamera* GetMenuCamera() const = 0;
    /// Null before the game foundation is set up.
    virtual WorldManager* GetWorldManager() const = 0;
    virtual GameSave& GetGameSave() = 0;
    virtual Scoring& GetScoring() = 0;
    /// Null until the foundation is loaded.
    virtual EntityManager* GetEntityManager() const = 0;
    /// The layered batch the entities draw into; null outside the foundation's life.
    virtual Vantle::VertBatchBase* GetVertBatch() const = 0;
    virtual Inventory* GetInventory() = 0;
    virtual GadgetControl* GetGadgetControl() = 0;
    virtual StorePurchases* GetStorePurchases() = 0;
    /// Writes the save file atomically; false when it could not be written.
    virtual bool SaveGame() = 0;

    // What the main menu asks of the game.

    /// The sound switches: on unless their sound categories are silenced by code.
    virtual bool IsMusicEnabled() const = 0;
    virtual bool IsSFXEnabled() const = 0;
    virtual bool IsVOEnabled() const = 0;
    /// Sets a switch and shows it on the toggle (may be null); `save` keeps a change.
    virtual void SetMusicEnabled(Vantle::Component* toggle, bool on, bool save) = 0;
    virtual void SetSFXEnabled(Vantle::Component* toggle, bool on, bool save) = 0;
    virtual void SetVOEnabled(Vantle::Component* toggle, bool on, bool save) = 0;
    /// Brings the top bar's counters towards the balances (see the concrete game).
    virtual void UpdateCurrencyDisplay(unsigned int delayMs, bool setTarget, bool playAnimation) = 0;
    /// Equips the weapons on loan where the player owns none of the colour's loan group.
    virtual void UpdateLoanWeapons(bool save) = 0;
    /// How the main menu is entered: 0 a fresh start or a return to the menu, 1 a play session
    /// ended, 2 a play session started, 5 a world started before or a reload of the user's data.
    virtual u32 GetMenuEntryReason() const = 0;
    virtual void SetMenuEntryReason(u32 reason) = 0;
    /// The build's number, shown beside the version on the top bar.
    virtual int GetBuildNumber() const = 0;
};
