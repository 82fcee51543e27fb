#pragma once

#include "ScenarioHudTargetIcons.h"

/// The boss kinds' widget: the target icons plus a life bar ("@bossBar") that shows the targets'
/// health together, flashes when it falls, and leaves for good once every target is dead.
class ScenarioHudHealthBar : public ScenarioHudTargetIcons
{
public:
    ScenarioHudHealthBar(Vantle::Component* root, IGameHost& game);
    ~ScenarioHudHealthBar() override;

    void Update(float dt) override;
    /// Adds the target's maximum health to the bar's total unless it is already set to destroy.
    void AddTarget(Entity* entity) override;
    /// Brings the bar in, named after the first target.
    void Show() override;

    float GetLastLifeFraction() const { return m_lastLifeFraction; }
    float GetTotalMaxHealth() const { return m_totalMaxHealth; }

private:
    ComponentRef m_bossBar;
    float m_lastLifeFraction;
    float m_totalMaxHealth;
};

/// The widget for scenarios against marked buildings: every scenario building on the map is a
/// target from the start.
class ScenarioHudBuildingTarget : public ScenarioHudTargetIcons
{
public:
    ScenarioHudBuildingTarget(Vantle::Component* root, IGameHost& game);
};

/// The widget for scenarios that chase a powerup: the powerup buildings are the targets until a
/// loose powerup segment appears, which replaces them.
class ScenarioHudPowerupTarget : public ScenarioHudTargetIcons
{
public:
    ScenarioHudPowerupTarget(Vantle::Component* root, IGameHost& game);
    /// A segment fades the icons already shown out before it is added.
    void AddTarget(Entity* entity) override;
};
