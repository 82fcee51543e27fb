#pragma once

#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/components/Component.h"

#include <vector>

class Entity;
class IGameHost;

/// Marks the running scenario's targets: one icon per target, cloned from the HUD's
/// "@targetIndicatorContainer", over the target while it is on screen and pinned inside the
/// screen edge with an arrow towards it while it is not. Created hidden; `Show` puts the icons on
/// screen. The base of the scenario widgets. The icons are placed through the camera of the game
/// the HUD was handed, which outlives them.
class ScenarioHudTargetIcons
{
public:
    typedef Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component> ComponentRef;

    ScenarioHudTargetIcons(Vantle::Component* root, IGameHost& game);
    virtual ~ScenarioHudTargetIcons();
    ScenarioHudTargetIcons(ScenarioHudTargetIcons const&) = delete;
    ScenarioHudTargetIcons& operator=(ScenarioHudTargetIcons const&) = delete;

    /// Fades out dead targets and places every icon; nothing before `Show`.
    virtual void Update(float dt);
    /// Lets the targets draw their small pictures into their icons.
    virtual void Draw();
    /// A target with a new icon; nothing without the icon template.
    virtual void AddTarget(Entity* entity);
    virtual void Show();
    /// The targets, index-aligned with the icons; a dead target's entry is null.
    virtual std::vector<Entity*>& GetTargets() { return m_targets; }

    /// Puts one icon into the screen beside the template, with its first look.
    void ShowTargetTracker(Vantle::Component* icon, Entity* entity);
    /// Below the component: "@text" shown and "@ring" hidden.
    static void SetOnScreen(Vantle::Component* component);
    /// Below the component: "@text" hidden and "@ring" shown.
    static void SetOffScreen(Vantle::Component* component);

    bool IsShown() const { return m_shown; }
    size_t GetIconCount() const { return m_icons.size(); }
    Vantle::Component* GetIcon(size_t index) const { return index < m_icons.size() ? m_icons[index].Get() : nullptr; }
    bool IsIconOnScreen(size_t index) const { return index < m_iconOnScreen.size() && m_iconOnScreen[index]; }

    /// The factor along P->T at which the segment leaves the box of half sizes a across the up
    /// vector (ux, uy) and b along it; the largest float when it crosses no side within [0, 1].
    static float EdgeFactor(float dx, float dy, float ux, float uy, float a, float b);

protected:
    /// The point an icon marks for the target.
    static _Vector2<float> TargetPoint(Entity* entity);

    IGameHost& m_game;
    ComponentRef m_iconTemplate;
    std::vector<Entity*> m_targets;
    std::vector<ComponentRef> m_icons;
    std::vector<bool> m_iconOnScreen;
    /// Whether each icon has had its first update since it was put on screen.
    std::vector<bool> m_iconFadedIn;
    bool m_shown;
};
