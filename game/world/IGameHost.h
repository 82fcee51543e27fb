#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "game/base/GamePropertyEnums.h"

class EntityManager;
class GamePropertyContainer;
class GadgetControl;
class GadgetPicker;
class GameCamera;
class Inventory;
class SoundProperties;
class StateMachine;
class StorePurchases;
class WorldManager;
struct WorldMapTouch;

namespace Vantle
{
class IVantleParticleSystem;
class Component;
class GameScene_Hazeland;
class MagicParticleSystem;
class StringTable;
class Texture2DRenderTarget;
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
    /// Changes the game state to the one of that name unless it is the current one; the game
    /// also tells the push service of the player's first visit to the gadgets.
    virtual void ChangeState(Vantle::AsciiString const& name);
    /// The current game state's 3D scene; null when it has none.
    virtual Vantle::GameScene_Hazeland* Get3DWorld() const { return nullptr; }
    virtual GameCamera* GetGameCamera() const { return nullptr; }
    virtual GameCamera* GetMenuCamera() const { return nullptr; }
    /// Null before the game foundation is set up.
    virtual WorldManager* GetWorldManager() const { return nullptr; }
    /// Null until the foundation is loaded.
    virtual EntityManager* GetEntityManager() const { return nullptr; }
    /// The layered batch the entities draw into; null outside the foundation's life.
    virtual Vantle::VertBatchBase* GetVertBatch() const { return nullptr; }
    /// The game's particle system; null before it is loaded.
    virtual Vantle::IVantleParticleSystem* GetParticles() const { return nullptr; }
    /// Draws a frame of the world with the current state's screen: the entities fill the batch,
    /// then the UI layers under the screen's, the world's layers, the screen's layer and the
    /// layers drawn over the world. The game draws the UI layers over the screen's after the state.
    virtual void DoDrawCalls() {}
    virtual Inventory* GetInventory() { return nullptr; }
    virtual GadgetControl* GetGadgetControl() { return nullptr; }
    virtual StorePurchases* GetStorePurchases() { return nullptr; }
    /// Writes the save file atomically; false when it could not be written.
    virtual bool SaveGame() { return false; }
    /// The tree "properties/base.xml" fills; null before the foundation is loaded.
    virtual GamePropertyContainer* GetRootProperties() const { return nullptr; }
    /// The base tuning a reconstruction sets the scenario's difficulty scale from: the scale and
    /// the time it takes to wear off.
    virtual float GetRespawnDifficulty() const { return 0.5f; }
    virtual float GetRespawnDifficultyTime() const { return 30.0f; }
    /// The seconds the cores space waits between the tutorial's floating cores.
    virtual float GetTutorialTime() const { return 4.0f; }
    /// Asks for the return to the main menu, made at the next game update.
    virtual void ResetToMainMenu() {}
    /// Starts the attack on the world manager's city of the next attack: the game enters the
    /// playing state. Nothing before the game has loaded or while a session runs.
    virtual void StartAttack() {}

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

    // The game's touches as the world map reads them.

    typedef Vantle::Delegate1<void, WorldMapTouch const&> TapListener;
    /// The first of the game's touches that is down; false when none is.
    virtual bool GetWorldMapDownTouch(WorldMapTouch&) const { return false; }
    /// `listener` hears every tap of the game's touch model until it is removed.
    virtual void AddWorldMapTapListener(TapListener const&) {}
    virtual void RemoveWorldMapTapListener(TapListener const&) {}

    // What the armoury, the gadget screens and the credits ask of the game.

    /// The game's particle system; null before the foundation is loaded.
    virtual Vantle::MagicParticleSystem* GetParticleSystem() const { return nullptr; }
    /// The game's sound settings and cues; null before they are loaded.
    virtual SoundProperties* GetSoundProperties() const { return nullptr; }
    /// The game's string table; null before it is loaded.
    virtual Vantle::StringTable* GetStringTable() const { return nullptr; }
    /// The texture the world is drawn into off screen (the armoury's demo shows it); null before
    /// it is made. Owned by the game.
    virtual Vantle::Texture2DRenderTarget* GetWorldRenderTarget() const { return nullptr; }
    /// The bought armour level of a segment colour.
    virtual int GetColourLevel(SegmentColour::Colour) const { return 0; }
    /// Whether the weapon of that id is lent to the player today.
    virtual bool IsWeaponOnLoan(Vantle::AsciiString const&) const { return false; }
    virtual bool ShouldDisplayWeaponNotification() const { return false; }
    virtual void ShowWeaponNotification() {}
    /// The top bar's prism travellers (see the concrete game).
    virtual void TopBarStartPremiumTravellers() {}
    virtual void TopBarUpdatePremiumTravellers(float) {}
    virtual void TopBarEndPremiumTravellers() {}
    /// The popup on which a gadget is chosen for a slot; null when the game has none.
    virtual GadgetPicker* GetGadgetPicker() { return nullptr; }
    /// The container the on-device property editor shows; null without one.
    virtual GamePropertyContainer* GetEditorProperties() { return nullptr; }
    /// A UI position in the world of the game camera, on the ground plane.
    virtual _Vector3<float> UIToWorld(_Vector3<float> const& ui) const { return ui; }
};
