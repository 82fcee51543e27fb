/*
 * Registers the scene root type with the entity type system and forwards two editor commands to
 * handlers installed from above. The type record is built once and carries the builder, which
 * creates roots of unknown type. The constructor derives the entity's id from the root type.
 * InvokeEditorCommand reads the handlers at the moment of the call, so they can be installed or
 * replaced at any time before a command arrives.
 */
#include "gamecore/SceneRoot.h"

#include "gamecore/EntityRegistry.h"

namespace Vantle
{
namespace GameCore
{

static const u32 kSceneRootCategoryBits = 1;
static char const* const kReloadAllEditableTasksCommand = "TasksEditableReloadAll";
static char const* const kRefreshAllLiveTasksCommand = "TasksLiveRefreshAll";

static Delegate1<void, std::string const&>& GetReloadAllEditableTasksHandler()
{
    static Delegate1<void, std::string const&> s_handler;
    return s_handler;
}

static Delegate1<void, std::string const&>& GetRefreshAllLiveTasksHandler()
{
    static Delegate1<void, std::string const&> s_handler;
    return s_handler;
}

UIComponentTypeInfo& SceneRoot::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("SceneRoot"), QuoinUI::GenerateCustomTypeId(),
                                          kSceneRootCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &SceneRoot::GetContracts, &GameCoreEntity::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Forces the type record to be built during static initialization instead of at the first request
// for it.
static UIComponentTypeInfo& s_sceneRootTypeRegistration = SceneRoot::GetTypeInfoStatic();

void SceneRoot::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_second.insert(UIComponentTypeInfo::ContractName("GameTask"));
}

GameCoreEntity* SceneRoot::Builder::Create()
{
    // The id becomes "$ROOT_Unknown$" here and stays so even if SetRootType later changes the type
    // to, say, SCENEROOTTYPE_LAYER.
    return Internal::CreateEntity<SceneRoot>(SceneRoot::GetTypeInfoStatic(), SceneRootType::SCENEROOTTYPE_UNKNOWN);
}

SceneRoot::SceneRoot(SceneRootType::Type rootType) : m_rootType(rootType)
{
    SetTypeInfo(&GetTypeInfoStatic());
    std::string id = SceneRootType::ToRootNodeIdString(rootType);
    SetId(AsciiString(id.c_str()));
    IncrementHierarchyChangeTags();
}

bool SceneRoot::InvokeEditorCommand(std::string const& command)
{
    if (command == kReloadAllEditableTasksCommand)
    {
        // The handler gets an empty string as its argument, and the command counts as accepted
        // whatever the handler does.
        GetReloadAllEditableTasksHandler()(std::string());
        return true;
    }
    if (command == kRefreshAllLiveTasksCommand)
    {
        GetRefreshAllLiveTasksHandler()(std::string());
        return true;
    }
    return false;
}

void SceneRoot::SetTaskCommandHandlers(Delegate1<void, std::string const&> const& reloadAllEditableTasks,
                                       Delegate1<void, std::string const&> const& refreshAllLiveTasks)
{
    // Both handlers are replaced together, so a caller changing one must pass the other again to
    // keep it.
    GetReloadAllEditableTasksHandler() = reloadAllEditableTasks;
    GetRefreshAllLiveTasksHandler() = refreshAllLiveTasks;
}

} // namespace GameCore
} // namespace Vantle
