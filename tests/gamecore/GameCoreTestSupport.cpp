/*
 * Provides the fixture and the recording entity that the entity tests build on. A recording entity
 * turns its hook calls into lines of text in one shared log, which the fixture empties before each
 * test and after each new recording entity. The fixture also remembers the entities it makes, so
 * that TearDown can destroy those that are left, and it controls whether deletes are deferred.
 */
#include "GameCoreTestSupport.h"

#include "definitions/EntityBuilderGeneric.h"
#include "gamecore/EntityExclusiveList.h"

namespace GameCoreTestSupport
{
using namespace Vantle;
using namespace Vantle::GameCore;

bool GameCoreFixture::s_deferDeletes = false;

UIComponentTypeInfo& RecordingEntity::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("RecordingEntity"), QuoinUI::GenerateCustomTypeId(), 2,
                                          UIComponentTypeInfo::TypeCapabilities{1, 1}, &GameCoreEntity::GetContracts,
                                          &GameCoreEntity::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

GameCoreEntity* RecordingEntity::Builder::Create()
{
    return Internal::CreateEntity<RecordingEntity>(RecordingEntity::GetTypeInfoStatic());
}

std::vector<std::string>& RecordingEntity::Log()
{
    // Built on first use and shared by all recording entities, so lines from different entities
    // keep their true order.
    static std::vector<std::string> s_log;
    return s_log;
}

void RecordingEntity::Record(std::string const& what)
{
    // Reads the id at the time of the call, so a line logged after a rename starts with the new
    // id.
    Log().push_back(std::string(GetId()._GetPtr()) + ":" + what);
}

void RecordingEntity::OnIdChanged(AsciiString const& previous)
{
    Record(std::string("OnIdChanged(") + previous._GetPtr() + ")");
}

void RecordingEntity::OnFinishedLoading()
{
    // The base does its work first, so the line is logged after it.
    GameCoreEntity::OnFinishedLoading();
    Record("OnFinishedLoading");
}

void RecordingEntity::PostLoad()
{
    Record("PostLoad");
}

void RecordingEntity::OnChildAdded(HierarchyChangeEventArgs const& args)
{
    // The reason is written as a number, for example "Parent:OnChildAdded(Child,6)".
    Record(std::string("OnChildAdded(") + args.m_other->GetId()._GetPtr() + "," + std::to_string(args.m_reason) + ")");
}

void RecordingEntity::OnChildRemoved(HierarchyChangeEventArgs const& args)
{
    Record(std::string("OnChildRemoved(") + args.m_other->GetId()._GetPtr() + "," + std::to_string(args.m_reason) + ")");
}

void RecordingEntity::OnAddedToParent(HierarchyChangeEventArgs const& args)
{
    Record(std::string("OnAddedToParent(") + args.m_other->GetId()._GetPtr() + "," + std::to_string(args.m_reason) +
           ")");
}

void RecordingEntity::OnRemovedFromParent(HierarchyChangeEventArgs const& args)
{
    Record(std::string("OnRemovedFromParent(") + args.m_other->GetId()._GetPtr() + "," +
           std::to_string(args.m_reason) + ")");
}

void RecordingEntity::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    GameCoreEntity::OnPropertyChanged(entry);
    Record(std::string("OnPropertyChanged(") + entry->GetName().GetValue()._GetPtr() + ")");
}

void GameCoreFixture::SetUp()
{
    s_deferDeletes = false;
    Internal::SetDeferEntityDeletesQueries(Delegate0<bool>(&GameCoreFixture::DeferDeletes), Delegate0<bool>());
    RecordingEntity::Log().clear();
}

void GameCoreFixture::TearDown()
{
    // Turned off before the flush, so that the deletes below are not put off again.
    s_deferDeletes = false;
    Internal::FlushEntityDeleteQueue();
    Internal::GetOrphanEntities().Clear();
    for (auto& made : m_made)
    {
        GameCoreEntity* entity = made.Get();
        // Attached entities are skipped, as they belong to their parents. Null means the entity is
        // already gone, for instance because a test destroyed it.
        if (entity != nullptr && entity->GetParent() == nullptr)
            DestroyEntity(entity);
    }
    Internal::SetDeferEntityDeletesQueries(Delegate0<bool>(), Delegate0<bool>());
}

GameCoreEntity* GameCoreFixture::MakeEntity(char const* id)
{
    GameCoreEntity* entity = GameCoreEntity::GetTypeInfoStatic().CreateNew();
    entity->SetId(AsciiString(id));
    m_made.emplace_back(entity);
    return entity;
}

RecordingEntity* GameCoreFixture::MakeRecording(char const* id)
{
    // The cast holds because the builder of this type info creates a RecordingEntity.
    RecordingEntity* entity = static_cast<RecordingEntity*>(RecordingEntity::GetTypeInfoStatic().CreateNew());
    entity->SetId(AsciiString(id));
    m_made.emplace_back(entity);
    // Drops the OnIdChanged line that SetId has just caused. It also wipes earlier lines, so
    // create all recording entities before the calls to be checked.
    RecordingEntity::Log().clear();
    return entity;
}

void GameCoreFixture::Attach(GameCoreEntity* parent, GameCoreEntity* child)
{
    parent->AddChild(child, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
}

} // namespace GameCoreTestSupport
