#pragma once

#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GameCoreTestSupport
{

/// An entity that records the hooks the base calls on it, in order, into a shared log.
class RecordingEntity : public Vantle::GameCore::GameCoreEntity
{
public:
    class Builder : public Vantle::GameCore::Entities::EntityBuilderGeneric
    {
    public:
        Builder() : EntityBuilderGeneric("RecordingEntity") {}
        Vantle::GameCore::GameCoreEntity* Create() override;
        Vantle::UIComponentTypeInfo* GetTypeInfo() const override { return &RecordingEntity::GetTypeInfoStatic(); }
    };

    static Vantle::UIComponentTypeInfo& GetTypeInfoStatic();
    static std::vector<std::string>& Log();

    RecordingEntity() { SetTypeInfo(&GetTypeInfoStatic()); }

    void OnIdChanged(Vantle::AsciiString const& previous) override;
    void OnFinishedLoading() override;
    void PostLoad() override;
    void OnChildAdded(Vantle::GameCore::HierarchyChangeEventArgs const& args) override;
    void OnChildRemoved(Vantle::GameCore::HierarchyChangeEventArgs const& args) override;
    void OnAddedToParent(Vantle::GameCore::HierarchyChangeEventArgs const& args) override;
    void OnRemovedFromParent(Vantle::GameCore::HierarchyChangeEventArgs const& args) override;
    void OnPropertyChanged(Vantle::UIPropertyMapEntryGeneric* entry) override;

private:
    void Record(std::string const& what);
};

/// Creates entities through their builders, says whether deletes are deferred (as the UI does
/// while it updates), and destroys whatever a test left behind.
class GameCoreFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Vantle::GameCore::GameCoreEntity* MakeEntity(char const* id);
    RecordingEntity* MakeRecording(char const* id);
    /// Destroys the entity at tear-down unless it is attached then (clones, builder products).
    void Track(Vantle::GameCore::GameCoreEntity* entity) { m_made.emplace_back(entity); }
    /// Adds the child below the parent, keeping the child's id when it is free.
    static void Attach(Vantle::GameCore::GameCoreEntity* parent, Vantle::GameCore::GameCoreEntity* child);

    /// While true, deletes wait for the next flush.
    static bool s_deferDeletes;

private:
    static bool DeferDeletes() { return s_deferDeletes; }
    std::vector<Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::GameCore::GameCoreEntity>> m_made;
};

} // namespace GameCoreTestSupport
