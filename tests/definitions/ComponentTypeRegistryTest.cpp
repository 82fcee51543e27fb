/*
 * Tests the records that describe component types: how they link to a parent, resolve their
 * capabilities and reach the shared registry that finds builders by name. The static records form
 * a small tree, with GameCoreEntity, Component, ComponentVisual and ComponentText in one line and
 * further records branching off, plus one record without a parent. Constructing a record with a
 * builder offers that builder to the registry, while InitializeAllTypeInfos later fills in the
 * ancestor ids. The registry is a single instance, so what one test adds stays visible to those
 * that run after it.
 */
#include "definitions/ComponentBuilderManager.h"
#include "definitions/EntityBuilderGeneric.h"
#include "definitions/TypeInfo.h"
#include "definitions/UIComponentTypeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace ComponentTypeRegistryTestLocal
{
using Vantle::AsciiString;
using Vantle::UIComponentTypeInfo;
using Vantle::QuoinUI::ComponentBuilderManager;

// Creates no entity and only carries a name and a type. It holds a function instead of a record
// pointer, so the record is looked up when GetTypeInfo is called, not while the builder is made as
// an argument to a record's constructor.
class TestBuilder : public Vantle::GameCore::Entities::EntityBuilderGeneric
{
public:
    TestBuilder(char const* name, UIComponentTypeInfo* (*typeInfo)()) : EntityBuilderGeneric(AsciiString(name)), m_typeInfo(typeInfo)
    {
    }
    Vantle::GameCore::GameCoreEntity* Create() override { return nullptr; }
    UIComponentTypeInfo* GetTypeInfo() const override { return m_typeInfo(); }

private:
    UIComponentTypeInfo* (*m_typeInfo)();
};

// The first number is for updating and the second for drawing: 1 is yes, 0 is no and 3 takes the
// parent's answer.
const UIComponentTypeInfo::TypeCapabilities kDraws = {1, 1};
const UIComponentTypeInfo::TypeCapabilities kUpdatesOnly = {1, 0};
const UIComponentTypeInfo::TypeCapabilities kNeither = {0, 0};
const UIComponentTypeInfo::TypeCapabilities kFromParent = {3, 3};

// Declared ahead of the records because their builders take these functions, while the bodies need
// the records and so come after them.
UIComponentTypeInfo* EntityType();
UIComponentTypeInfo* ComponentType();
UIComponentTypeInfo* VisualType();

// Passed to s_entity only. The other records give a null callback, and s_component is checked to
// have an empty first set as a result.
void EntityContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName("Entity"));
    sets.m_second.insert(UIComponentTypeInfo::ContractName("Entity"));
}

// Records are statics built in declaration order, as each class's own source file builds its record.
UIComponentTypeInfo s_entity(AsciiString("GameCoreEntity"), Vantle::QuoinUI::GenerateCustomTypeId(), 1, kDraws,
                             &EntityContracts, nullptr, new TestBuilder("GameCoreEntity", &EntityType));
// A parent has to stand above its children, so that it is already constructed when a child's
// constructor receives its address.
UIComponentTypeInfo s_component(AsciiString("Component"), Vantle::QuoinUI::GenerateCustomTypeId(), 1, kUpdatesOnly,
                                nullptr, &s_entity, new TestBuilder("Component", &ComponentType));
// The 2 is this record's own inheritance bit, combined with the bits of its parent: 1 | 2 = 3.
// s_text adds only 1 but inherits the 3, while s_trigger branches off at s_component and stays at
// 1.
UIComponentTypeInfo s_visual(AsciiString("ComponentVisual"), Vantle::QuoinUI::GenerateCustomTypeId(), 2, kUpdatesOnly,
                             nullptr, &s_component, new TestBuilder("ComponentVisual", &VisualType));
UIComponentTypeInfo s_text(AsciiString("ComponentText"), Vantle::QuoinUI::GenerateCustomTypeId(), 1, kDraws, nullptr,
                           &s_visual, new TestBuilder("ComponentText", &VisualType));
UIComponentTypeInfo s_trigger(AsciiString("ComponentTrigger"), Vantle::QuoinUI::GenerateCustomTypeId(), 1, kNeither,
                              nullptr, &s_component, new TestBuilder("ComponentTrigger", &ComponentType));
// The null builder is what makes this type abstract: CreateNew returns null and the registry finds
// no builder under its name.
UIComponentTypeInfo s_abstract(AsciiString("ComponentGenericPageArray"), Vantle::QuoinUI::GenerateCustomTypeId(), 1,
                               kUpdatesOnly, nullptr, &s_visual, nullptr);
// Both answers come from s_text, whose pair is {1, 1}, so this type updates and draws.
UIComponentTypeInfo s_inheritsUpdate(AsciiString("ComponentInheritsUpdate"), Vantle::QuoinUI::GenerateCustomTypeId(), 1,
                                     kFromParent, nullptr, &s_text, new TestBuilder("ComponentInheritsUpdate", &VisualType));
// With no parent to ask, both capabilities come out false.
UIComponentTypeInfo s_orphanFromParent(AsciiString("OrphanFromParent"), Vantle::QuoinUI::GenerateCustomTypeId(), 1,
                                       kFromParent, nullptr, nullptr, new TestBuilder("OrphanFromParent", &EntityType));

UIComponentTypeInfo* EntityType() { return &s_entity; }
UIComponentTypeInfo* ComponentType() { return &s_component; }
UIComponentTypeInfo* VisualType() { return &s_visual; }

struct TypeA {};
struct TypeB {};
const u32 s_typeIdA = Vantle::TypeInfo<TypeA>::ID;
const u32 s_typeIdB = Vantle::TypeInfo<TypeB>::ID;

TEST(ComponentTypeRegistryTest, ComponentTypeIdsStartAtOneAndEngineTypeIdsAtF00D0001)
{
    std::vector<u32> ids = {s_entity.GetTypeId(), s_component.GetTypeId(), s_visual.GetTypeId(),
                                    s_text.GetTypeId(), s_trigger.GetTypeId()};
    EXPECT_EQ(*std::min_element(ids.begin(), ids.end()), 1u);
    // Static members of templates have no guaranteed order of initialisation, so either type may
    // get the first id and only the lower one is compared.
    EXPECT_EQ(std::min(s_typeIdA, s_typeIdB), 0xF00D0001u);
    EXPECT_NE(s_typeIdA, s_typeIdB);
    EXPECT_EQ(Vantle::TypeInfo<TypeA>::ID, s_typeIdA) << "an id never changes once assigned";
}

TEST(ComponentTypeRegistryTest, IsATestFollowsTheChainOneWay)
{
    // The ancestor ids are filled in by this call and not by the constructor, so it has to come
    // before the checks.
    ComponentBuilderManager::GetInstance().InitializeAllTypeInfos();
    struct Case
    {
        UIComponentTypeInfo* m_type;
        UIComponentTypeInfo* m_other;
        bool m_inherits;
    };
    // Each row asks whether m_type is m_other or descends from it. A record inherits from itself,
    // a parent does not inherit from its child, and separate branches such as s_trigger and
    // s_visual do not match.
    const Case cases[] = {
        {&s_text, &s_text, true},         {&s_text, &s_visual, true},     {&s_text, &s_component, true},
        {&s_text, &s_entity, true},       {&s_visual, &s_text, false},    {&s_trigger, &s_visual, false},
        {&s_entity, &s_component, false}, {&s_abstract, &s_visual, true}, {&s_text, &s_trigger, false},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(entry.m_type->GetInheritsFrom(*entry.m_other), entry.m_inherits)
            << entry.m_type->GetTypeName()._GetPtr() << " from " << entry.m_other->GetTypeName()._GetPtr();
    }
    // The depth includes the record itself: entity, component, visual and text make 4. Ancestor
    // ids run from the root at index 0 to the record's own id at depth - 1. An index past the end
    // gives 0, which cannot be mistaken for a component id because those start at 1.
    EXPECT_EQ(s_text.InitInheritanceDepth(), 4u);
    EXPECT_EQ(s_text.GetAncestorId(0), s_entity.GetTypeId());
    EXPECT_EQ(s_text.GetAncestorId(3), s_text.GetTypeId());
    EXPECT_EQ(s_text.GetAncestorId(4), 0u);
}

TEST(ComponentTypeRegistryTest, VisualBranchCarriesTheVisualBit)
{
    EXPECT_EQ(s_entity.GetInheritanceBitfield(), 1u);
    EXPECT_EQ(s_trigger.GetInheritanceBitfield(), 1u);
    EXPECT_EQ(s_visual.GetInheritanceBitfield(), 3u);
    EXPECT_EQ(s_text.GetInheritanceBitfield(), 3u);
}

TEST(ComponentTypeRegistryTest, CapabilityThreeDefersToTheParent)
{
    EXPECT_TRUE(s_inheritsUpdate.DoesUpdate());
    EXPECT_TRUE(s_inheritsUpdate.DoesDraw());
    EXPECT_FALSE(s_orphanFromParent.DoesUpdate());
    EXPECT_FALSE(s_orphanFromParent.DoesDraw());
    EXPECT_TRUE(s_component.DoesUpdate());
    EXPECT_FALSE(s_component.DoesDraw());
    EXPECT_FALSE(s_trigger.DoesUpdate());
}

TEST(ComponentTypeRegistryTest, BuildersAreFoundIgnoringCaseAndListedOnce)
{
    ComponentBuilderManager& registry = ComponentBuilderManager::GetInstance();
    EXPECT_EQ(registry.GetBuilder(AsciiString("componenttext")), s_text.GetBuilder());
    EXPECT_EQ(registry.GetBuilder(AsciiString("COMPONENTVISUAL")), s_visual.GetBuilder());
    EXPECT_EQ(registry.GetBuilder(AsciiString("NoSuchComponent")), nullptr);
    EXPECT_EQ(registry.GetBuilder(AsciiString("ComponentGenericPageArray")), nullptr);

    // Compared with its own earlier value and not with a fixed number, since other tests add
    // builders to the same registry.
    const unsigned int count = registry.GetBuilderCount();
    s_text.Register();
    s_text.Register();
    EXPECT_EQ(registry.GetBuilderCount(), count);
}

TEST(ComponentTypeRegistryTest, AbstractTypesCreateNothing)
{
    EXPECT_TRUE(s_abstract.IsAbstract());
    EXPECT_EQ(s_abstract.CreateNew(), nullptr);
    EXPECT_FALSE(s_text.IsAbstract());
}

TEST(ComponentTypeRegistryTest, ASecondBuilderUnderAKnownNameIsIgnored)
{
    ComponentBuilderManager& registry = ComponentBuilderManager::GetInstance();
    // The builder's name differs from a registered one only in case, so it counts as the same name
    // and the first builder keeps its place.
    UIComponentTypeInfo duplicate(AsciiString("ComponentText"), Vantle::QuoinUI::GenerateCustomTypeId(), 1, kDraws,
                                  nullptr, &s_visual, new TestBuilder("componentTEXT", &VisualType));
    EXPECT_EQ(registry.GetBuilder(AsciiString("ComponentText")), s_text.GetBuilder());
    registry.InitializeAllTypeInfos();
    EXPECT_EQ(duplicate.GetAncestorId(0), 0u) << "the refused record is never initialised";
}

TEST(ComponentTypeRegistryTest, ChainsDeeperThanFortyKeepTheRootMostAncestors)
{
    std::vector<std::unique_ptr<UIComponentTypeInfo>> chain;
    UIComponentTypeInfo* parent = nullptr;
    for (int depth = 0; depth < 45; ++depth)
    {
        // These records have no builder to be found by name, so all 45 can share one name.
        chain.emplace_back(new UIComponentTypeInfo(AsciiString("DeepChainType"), Vantle::QuoinUI::GenerateCustomTypeId(), 1,
                                                   kUpdatesOnly, nullptr, parent, nullptr));
        parent = chain.back().get();
    }
    UIComponentTypeInfo& leaf = *chain.back();
    // Of 45 levels only the 40 nearest the root are kept: index 0 is the root and index 39 is
    // chain[39]. The leaf itself, chain[44], is cut off, yet the check against chain[10] still
    // works because that ancestor lies within the first 40.
    EXPECT_EQ(leaf.InitInheritanceDepth(), UIComponentTypeInfo::kMaxInheritanceDepth);
    EXPECT_EQ(leaf.GetAncestorId(0), chain.front()->GetTypeId());
    EXPECT_EQ(leaf.GetAncestorId(39), chain[39]->GetTypeId());
    EXPECT_TRUE(leaf.GetInheritsFrom(*chain[10]));
    EXPECT_FALSE(chain[10]->GetInheritsFrom(leaf));
    // Abstract records wait in the registry's queue: drain it before these records go away.
    ComponentBuilderManager::GetInstance().InitializeAllTypeInfos();
}

TEST(ComponentTypeRegistryTest, ContractsAreFilledAtConstruction)
{
    EXPECT_EQ(s_entity.GetContractSets().m_first.size(), 1u);
    EXPECT_EQ(s_entity.GetContractSets().m_second.count(UIComponentTypeInfo::ContractName("Entity")), 1u);
    EXPECT_TRUE(s_component.GetContractSets().m_first.empty());
}

TEST(ComponentTypeRegistryTest, WorkerThreadsLookUpBuildersWhileTypesRegister)
{
    ComponentBuilderManager& registry = ComponentBuilderManager::GetInstance();
    std::atomic<bool> stop(false);
    std::atomic<int> misses(0);
    std::vector<std::thread> readers;
    for (int thread = 0; thread < 4; ++thread)
    {
        readers.emplace_back([&]() {
            while (!stop.load())
            {
                // This name was registered before the readers started, so each lookup must give
                // the same builder. A null or different result would mean that a registration in
                // progress had disturbed the search.
                if (registry.GetBuilder(AsciiString("componenttext")) != s_text.GetBuilder())
                {
                    ++misses;
                }
            }
        });
    }
    // The registry lists builders for the life of the process, as it does for static records.
    static std::vector<std::unique_ptr<UIComponentTypeInfo>> s_added;
    // Each construction registers one more builder, ConcurrentType0 to ConcurrentType199, while
    // the readers keep searching.
    for (int index = 0; index < 200; ++index)
    {
        AsciiString name("ConcurrentType");
        name.Append(index);
        s_added.emplace_back(new UIComponentTypeInfo(name, Vantle::QuoinUI::GenerateCustomTypeId(), 1, kDraws, nullptr,
                                                   &s_component, new TestBuilder(name._GetPtr(), &ComponentType)));
    }
    // Set only after the last registration, so readers that are already running search throughout
    // the growth of the registry.
    stop.store(true);
    for (std::thread& reader : readers)
    {
        reader.join();
    }
    EXPECT_EQ(misses.load(), 0);
    // The last name added, asked for in lower case, shows that the registrations themselves also
    // got through.
    EXPECT_NE(registry.GetBuilder(AsciiString("concurrenttype199")), nullptr);
    registry.InitializeAllTypeInfos();
}

} // namespace ComponentTypeRegistryTestLocal
