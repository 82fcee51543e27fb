// A swipe view's frame at scale: 100, 1,000 and 10,000 pages of 100 units, each holding a quad,
// scrolled 7 units per frame through a view 320 wide. Only the pages in sight are laid out,
// updated and drawn, so the view's own work per frame must stay flat in the page count. The
// counters report the pages updated per frame and the microseconds the view itself spends per
// frame (its update and post-update); the frame time covers the whole walk, which like the UI
// manager's visits only the children a component's walk owner lists, so it too stays flat.

#include "core/math/Vector3.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"

#include <benchmark/benchmark.h>

#include <chrono>
namespace SwipieBenchmarkLocal
{
using namespace Vantle;

const float kFrameSeconds = 1.0f / 60.0f;
const float kPageLength = 100.0f;
const float kViewLength = 320.0f;
const float kScrollPerFrame = 7.0f;

template <typename T>
void Set(Component* component, char const* name, T const& value)
{
    UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(AsciiString(name));
    if (entry != nullptr && entry->GetType() == UIPropertyType::GetPropertyTypeId<T>())
        static_cast<UIPropertyMapEntry<T>*>(entry)->SetValue(value);
}

template <typename T>
T* MakePlaced(Component* parent, char const* id, float width, float height)
{
    T* component = static_cast<T*>(T::GetTypeInfoStatic().CreateNew());
    component->SetId(AsciiString(id));
    Set(component, "width", width);
    Set(component, "height", height);
    if (parent != nullptr)
        parent->AddChild(component, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    return component;
}

/// Time the swipe view spends in its own update and post-update.
double g_viewSeconds = 0.0;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The UI manager's frame over the tree: update where updating, post-update, into enabled children.
void UpdateTree(Component* component, int& updated)
{
    component->UpdateCachedFields();
    if (component->IsUpdating())
    {
        auto const start = std::chrono::steady_clock::now();
        component->Update(kFrameSeconds);
        if (component->IsInstanceOf(ComponentSwipie::GetTypeInfoStatic()))
            g_viewSeconds += SecondsSince(start);
        if (component->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic()))
            ++updated;
    }
    component->ForEachWalkedChild([&updated](Component* child) {
        if (child->IsEnabled())
            UpdateTree(child, updated);
    });
}

void PostUpdateTree(Component* component)
{
    auto const start = std::chrono::steady_clock::now();
    component->PostUpdate();
    if (component->IsInstanceOf(ComponentSwipie::GetTypeInfoStatic()))
        g_viewSeconds += SecondsSince(start);
    component->ForEachWalkedChild([](Component* child) {
        if (child->IsEnabled())
            PostUpdateTree(child);
    });
}

void BM_SwipieFrame(benchmark::State& state)
{
    UserInterfaceManager::GetInstance();
    int const pages = static_cast<int>(state.range(0));
    ComponentVisual* root = MakePlaced<ComponentVisual>(nullptr, "root", kViewLength, 240.0f);
    root->SetIsInputEnabled(true);
    ComponentSwipie* view = MakePlaced<ComponentSwipie>(root, "swipie", kViewLength, 240.0f);
    view->PostCreate();
    Set(view, "snapToPages", false);
    Set(view, "clipsChildren", true);
    Component* pageTemplate = static_cast<Component*>(view->GetChild("SwipiePageTemplate"));
    Set(pageTemplate, "width", kPageLength);
    Set(pageTemplate, "height", 240.0f);
    MakePlaced<ComponentQuad>(pageTemplate, "fill", kPageLength, 240.0f);
    Set(view, "numPages", pages);
    root->FinishLoading(true);
    int updated = 0;
    // Settle: lay out once and supply every page's content before measuring.
    for (int frame = 0; frame < pages / 2 + 2; ++frame)
    {
        UpdateTree(root, updated);
        PostUpdateTree(root);
    }
    float const lowest = view->GetMinScrollPos();
    float position = 0.0f;
    long frames = 0;
    long updatedTotal = 0;
    g_viewSeconds = 0.0;
    for (auto _ : state)
    {
        position -= kScrollPerFrame;
        if (position < lowest)
            position = 0.0f;
        view->SetCurrentScrollPos(position);
        updated = 0;
        UpdateTree(root, updated);
        PostUpdateTree(root);
        updatedTotal += updated;
        ++frames;
    }
    double const perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["pagesUpdatedPerFrame"] = static_cast<double>(updatedTotal) * perFrame;
    state.counters["viewMicrosPerFrame"] = g_viewSeconds * 1e6 * perFrame;
    GameCore::DestroyEntity(root);
    GameCore::Internal::FlushEntityDeleteQueue();
}

BENCHMARK(BM_SwipieFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace SwipieBenchmarkLocal

BENCHMARK_MAIN();
