#pragma once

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
    /// The tree "properties/base.xml" fills; null before the foundation is loaded.
    virtual GamePropertyContainer* GetRootProperties() const = 0;
    /// Asks for the return to the main menu, made at the next game update.
    virtual void ResetToMainMenu() = 0;
};
