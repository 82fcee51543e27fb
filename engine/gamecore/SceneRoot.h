#pragma once

#include "gamecore/GameCoreEntity.h"
#include "gamecore/SceneRootType.h"

namespace Vantle
{
namespace GameCore
{

/// The entity at the top of one kind of scene tree; its id names its kind ("$ROOT_Screen$").
class SceneRoot : public GameCoreEntity
{
public:
    /// Makes scene roots of type -1.
    class Builder;

    /// The type record ("SceneRoot").
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Adds the contract "GameTask" to the second set only.
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);

    explicit SceneRoot(SceneRootType::Type rootType);

    SceneRootType::Type GetRootType() const { return m_rootType; }
    /// Stores the type; the id stays as it is.
    void SetRootType(SceneRootType::Type rootType) { m_rootType = rootType; }

    bool GetAvailableEditorCommands(std::vector<std::string>&, std::vector<std::string>&) const override
    {
        return false;
    }
    /// "TasksEditableReloadAll" and "TasksLiveRefreshAll" (exact case) reach the application;
    /// any other command is refused with false.
    bool InvokeEditorCommand(std::string const& command) override;

    /// The application's answers to the two editor commands. The application layer sits above
    /// the entity model, so it hands them down; unset, a command does nothing but is still
    /// accepted.
    static void SetTaskCommandHandlers(Delegate1<void, std::string const&> const& reloadAllEditableTasks,
                                       Delegate1<void, std::string const&> const& refreshAllLiveTasks);

private:
    SceneRootType::Type m_rootType;
};

class SceneRoot::Builder : public Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("SceneRoot") {}
    GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &SceneRoot::GetTypeInfoStatic(); }
};

} // namespace GameCore
} // namespace Vantle
