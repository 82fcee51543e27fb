#pragma once

#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

class ComponentPath;

/// A component that places itself on a path every frame. With "travelSpeed" 0 it sits at
/// "travelPercentage" of the way between waypoints "nextWaypoint" - 1 and "nextWaypoint"; with
/// any other speed it walks towards waypoint "nextWaypoint" at that speed, keeps its distance in
/// "travelDistanceTotal" and reports leaving and reaching waypoints.
class ComponentPathFollower : public ComponentVisual
{
public:
    /// Listeners take the follower, the path and the waypoint index.
    typedef UIEvent<ComponentPath*, unsigned int> WaypointEvent;

    /// The type record "ComponentPathFollower" (parent ComponentVisual).
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentPathFollower();
    ~ComponentPathFollower() override;

    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// The visual update, then the place on the path.
    void Update(float seconds) override;

    /// Moves the follower on its path by the frame time; without a path, or when the path cannot
    /// answer, it stays where it is.
    void UpdatePositionOnPath(float seconds);

    /// The path named by "path", resolved relative to the follower; null when missing, destroyed
    /// or not a path.
    ComponentPath* GetPath();
    bool IsWalking() const { return m_walking; }
    WaypointEvent& GetOnStartedWalkingEvent() { return m_onStartedWalkingEvent; }
    WaypointEvent& GetOnArrivedEvent() { return m_onArrivedEvent; }

private:
    PropertyMember<AsciiString> m_pathName;
    PropertyMember<unsigned int> m_nextWaypoint;
    PropertyMember<float> m_travelPercentage;
    PropertyMember<float> m_travelSpeed;
    PropertyMember<float> m_travelDistanceTotal;

    WaypointEvent m_onStartedWalkingEvent;
    WaypointEvent m_onArrivedEvent;
    /// Weak: a destroyed path reads as missing.
    GameCore::GameCoreEntityWeakPtr<ComponentPath> m_path;
    bool m_pathResolved;
    bool m_walking;
};

/// Makes path followers.
class ComponentPathFollower::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentPathFollower") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentPathFollower::GetTypeInfoStatic(); }
};

} // namespace Vantle
