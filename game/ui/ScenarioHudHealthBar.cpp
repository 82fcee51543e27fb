/*
 * Extends the target icons with a shared life bar and with two widgets that pick their targets
 * from the map's buildings. Targets added to the life bar widget raise a running total of maximum
 * health, and each update divides the health still left by that total to set the bar. The base
 * class keeps the target list and the shown flag, so every override here calls the base version as
 * well. Once no health is left, the bar plays its way out and the shown flag drops, which stops
 * the icons too.
 */
#include "ScenarioHudHealthBar.h"

#include "HudParts.h"

#include "game/entities/EnemyProperties.h"
#include "game/entities/Entity.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/world/Building.h"
#include "properties/GamePropertyContainer.h"
#include "ui/widgets/text/ComponentText.h"

namespace
{
namespace ScenarioHudHealthBarLocal
{
const char* const kIn = "in";
const char* const kOut = "out";
const char* const kFlash = "flash";
const char* const kLife = "life";

/// Adds, through the widget's own AddTarget, every active building the test picks.
template <typename Test>
void AddBuildings(ScenarioHudTargetIcons& widget, Test const& test)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return;
    }
    // GetLast is the end mark of the building range: the loop stops on it without testing it. The
    // cast below relies on the range holding nothing but buildings.
    for (IEntity* entity = manager->GetFirst(ENTITY_TYPE_BUILDING); entity != manager->GetLast(ENTITY_TYPE_BUILDING);
         entity = entity->GetNext())
    {
        auto* building = static_cast<Building*>(entity);
        if (test(*building))
        {
            widget.AddTarget(building);
        }
    }
}
} // namespace ScenarioHudHealthBarLocal
} // namespace

ScenarioHudHealthBar::ScenarioHudHealthBar(Vantle::Component* root, IGameHost& game)
    : ScenarioHudTargetIcons(root, game), m_lastLifeFraction(1.0f), m_totalMaxHealth(0.0f)
{
    // The bar belongs to the screen, so it is only switched off here and in the destructor, never
    // deleted.
    m_bossBar = HudParts::Find(root, "@bossBar");
    HudParts::SetEnabled(m_bossBar.Get(), false);
}

ScenarioHudHealthBar::~ScenarioHudHealthBar()
{
    HudParts::SetEnabled(m_bossBar.Get(), false);
}

void ScenarioHudHealthBar::AddTarget(Entity* entity)
{
    ScenarioHudTargetIcons::AddTarget(entity);
    if (entity != nullptr && !entity->IsSetToDestroy())
    {
        // The total only grows. Targets of 300 and 100 make 400, and when the first dies the other
        // at full health fills a quarter of the bar.
        m_totalMaxHealth += entity->GetMaxHealth();
    }
}

void ScenarioHudHealthBar::Show()
{
    using namespace ScenarioHudHealthBarLocal;
    // The base comes first, so the icons appear even when there is no bar or no target to name it
    // after.
    ScenarioHudTargetIcons::Show();
    Vantle::Component* bar = m_bossBar.Get();
    if (bar == nullptr || m_targets.empty())
    {
        return;
    }
    HudParts::SetEnabled(bar, true);
    HudParts::StopAll(bar);
    HudParts::Play(bar, kIn);
    Entity* first = m_targets.front();
    if (first == nullptr)
    {
        return;
    }
    // The enemy's template keeps its name in its own member: the editor's node for it is gone
    // once loading has finished.
    Vantle::AsciiString name;
    _GamePropertyPtr<GamePropertyContainer> properties = first->GetProperty();
    // The cast is checked because a target's property may be of another kind; the name then stays
    // empty.
    if (GameProperty* enemy = GameProperty::TryCastTo(properties.Get(), &EnemyProperties::TypeInfo))
    {
        name = static_cast<EnemyProperties*>(enemy)->m_name;
    }
    // The data names the target by its key in the string table: the text translates it.
    if (Vantle::ComponentText* text = HudParts::FindText(bar, "@text"))
    {
        text->SetDataNameValue(name);
    }
}

void ScenarioHudHealthBar::Update(float dt)
{
    using namespace ScenarioHudHealthBarLocal;
    // The base may already set dead targets to null here, and the sum below then leaves them out.
    ScenarioHudTargetIcons::Update(dt);
    if (!m_shown)
    {
        return;
    }
    float health = 0.0f;
    // Taken by reference so that a target about to be destroyed is cleared in the shared list
    // itself and its pointer is not used on a later frame.
    for (Entity*& target : m_targets)
    {
        if (target != nullptr && target->IsSetToDestroy())
        {
            target = nullptr;
        }
        if (target != nullptr)
        {
            health += target->GetHealth();
        }
    }
    Vantle::Component* bar = m_bossBar.Get();
    if (health > 0.0f)
    {
        // A total of no health has no share to show.
        if (bar != nullptr && !HudParts::IsPlaying(bar, kIn) && m_totalMaxHealth > 0.0f)
        {
            float const fraction = health / m_totalMaxHealth;
            // The "life" animation serves as a gauge: it is set to the point matching the share,
            // so 100 health left of 400 puts it at 0.25. It is left alone while "in" still plays.
            bar->AnimationJumpTo(Vantle::AsciiString(kLife), fraction, true);
            // The last share starts at 1, so a bar at full health does not flash on its first
            // update. A change during a running flash starts no second one, yet is still
            // remembered below.
            if (fraction != m_lastLifeFraction && !HudParts::IsPlaying(bar, kFlash))
            {
                HudParts::Play(bar, kFlash);
            }
            m_lastLifeFraction = fraction;
        }
        return;
    }
    // An empty list also sums to no health, so it is ruled out here; otherwise a widget without
    // targets would leave at once.
    if (!m_targets.empty() && bar != nullptr && !HudParts::IsPlaying(bar, kOut))
    {
        HudParts::Play(bar, kOut);
        // With the flag down, later updates return early, so "out" is started once.
        m_shown = false;
    }
}

ScenarioHudBuildingTarget::ScenarioHudBuildingTarget(Vantle::Component* root, IGameHost& game) : ScenarioHudTargetIcons(root, game)
{
    // AddTarget is virtual, but during construction it resolves no further than this class, which
    // uses the base version.
    ScenarioHudHealthBarLocal::AddBuildings(*this, [](Building const& building) { return building.IsScenarioBuilding(); });
}

ScenarioHudPowerupTarget::ScenarioHudPowerupTarget(Vantle::Component* root, IGameHost& game) : ScenarioHudTargetIcons(root, game)
{
    ScenarioHudHealthBarLocal::AddBuildings(*this, [](Building const& building) { return building.IsPowerupBuilding(); });
}

void ScenarioHudPowerupTarget::AddTarget(Entity* entity)
{
    if (entity != nullptr && entity->GetType() == ENTITY_TYPE_SEGMENT)
    {
        // Runs before the new target is added, so the segment's own icon is not among those faded
        // out.
        for (ComponentRef const& icon : m_icons)
        {
            HudParts::Play(icon.Get(), "fadeOut");
        }
    }
    ScenarioHudTargetIcons::AddTarget(entity);
}
