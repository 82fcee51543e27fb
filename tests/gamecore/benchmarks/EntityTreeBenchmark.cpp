// The entity tree at scale: building a tree of 100,000 entities, finding entities by path in it,
// finding a child among 10 or 10,000 siblings (the cost must not depend on the count), and
// destroying a subtree of 10,000 entities, as a balanced subtree and as one parent's children.

#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntity.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace EntityTreeBenchmarkLocal
{
using namespace Vantle;
using namespace Vantle::GameCore;

const int kBranches = 10;
const int kGroupsPerBranch = 100;
const int kLeavesPerGroup = 100;
const int kTreeEntities = kBranches * kGroupsPerBranch * kLeavesPerGroup;
const int kSubtreeGroups = 100;
const int kSubtreeLeaves = 100;
const int kLookupsPerRound = 1000;

GameCoreEntity* Make(std::string const& id)
{
    GameCoreEntity* entity = GameCoreEntity::GetTypeInfoStatic().CreateNew();
    entity->SetId(AsciiString(id.c_str()));
    return entity;
}

void AddChildren(GameCoreEntity* parent, char const* prefix, int count)
{
    for (int i = 0; i < count; ++i)
        parent->AddChild(Make(prefix + std::to_string(i)), HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
}

/// root.b{0..9}.g{0..99}.e{0..99}: 100,000 leaves below 1,011 inner entities.
GameCoreEntity* BuildTree()
{
    GameCoreEntity* root = Make("root");
    for (int b = 0; b < kBranches; ++b)
    {
        GameCoreEntity* branch = Make("b" + std::to_string(b));
        root->AddChild(branch, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        for (int g = 0; g < kGroupsPerBranch; ++g)
        {
            GameCoreEntity* group = Make("g" + std::to_string(g));
            branch->AddChild(group, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
            AddChildren(group, "e", kLeavesPerGroup);
        }
    }
    return root;
}

void BM_BuildTree(benchmark::State& state)
{
    for (auto _ : state)
    {
        GameCoreEntity* root = BuildTree();
        state.PauseTiming();
        DestroyEntity(root);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTreeEntities);
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);

void BM_FindByPathInTree(benchmark::State& state)
{
    GameCoreEntity* root = BuildTree();
    std::vector<AsciiString> paths;
    for (int i = 0; i < kLookupsPerRound; ++i)
    {
        int b = (i * 7) % kBranches;
        int g = (i * 37) % kGroupsPerBranch;
        int e = (i * 53) % kLeavesPerGroup;
        std::string path = "b" + std::to_string(b) + ".g" + std::to_string(g) + ".e" + std::to_string(e);
        paths.emplace_back(path.c_str());
    }
    for (auto _ : state)
    {
        for (AsciiString const& path : paths)
            benchmark::DoNotOptimize(root->FindEntity(path));
    }
    state.SetItemsProcessed(state.iterations() * kLookupsPerRound);
    DestroyEntity(root);
}
BENCHMARK(BM_FindByPathInTree)->Unit(benchmark::kMicrosecond);

/// One path step among `state.range(0)` siblings; the cost per lookup should stay flat.
void BM_FindChildAmongSiblings(benchmark::State& state)
{
    int const siblings = static_cast<int>(state.range(0));
    GameCoreEntity* parent = Make("parent");
    AddChildren(parent, "e", siblings);
    std::vector<AsciiString> paths;
    for (int i = 0; i < kLookupsPerRound; ++i)
    {
        // Spread over the whole list, the last child included.
        std::string path = "e" + std::to_string(siblings - 1 - (i * 7919) % siblings);
        paths.emplace_back(path.c_str());
    }
    for (auto _ : state)
    {
        for (AsciiString const& path : paths)
            benchmark::DoNotOptimize(parent->FindEntity(path));
    }
    state.SetItemsProcessed(state.iterations() * kLookupsPerRound);
    DestroyEntity(parent);
}
BENCHMARK(BM_FindChildAmongSiblings)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// Destroys a subtree of 10,000 leaves (plus its inner entities) hanging in a larger tree:
/// argument 0 is 100 groups of 100 leaves, argument 1 one parent of 10,000 leaves.
void BM_DestroySubtree(benchmark::State& state)
{
    bool const flat = state.range(0) == 1;
    GameCoreEntity* root = Make("root");
    AddChildren(root, "sibling", 100);
    for (auto _ : state)
    {
        state.PauseTiming();
        GameCoreEntity* subtree = Make("subtree");
        root->AddChild(subtree, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        if (flat)
        {
            AddChildren(subtree, "e", kSubtreeGroups * kSubtreeLeaves);
        }
        else
        {
            for (int g = 0; g < kSubtreeGroups; ++g)
            {
                GameCoreEntity* group = Make("g" + std::to_string(g));
                subtree->AddChild(group, HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
                AddChildren(group, "e", kSubtreeLeaves);
            }
        }
        state.ResumeTiming();
        DestroyEntity(subtree);
    }
    state.SetItemsProcessed(state.iterations() * kSubtreeGroups * kSubtreeLeaves);
    DestroyEntity(root);
}
BENCHMARK(BM_DestroySubtree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace EntityTreeBenchmarkLocal

BENCHMARK_MAIN();
