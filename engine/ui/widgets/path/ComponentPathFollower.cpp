/*
 * Moves a component along a named path once per frame and reports when it sets off and when it
 * arrives. Update runs the base visual update and then asks GetPath for the path, which is looked
 * up by name and kept through a weak pointer. The path computes the new position and distance,
 * either from a percentage or from a step of travel. The distance goes back into a property, so
 * each frame continues from where the last one ended, and a walking flag turns the per-frame
 * answers into single events.
 */
#include "ui/widgets/path/ComponentPathFollower.h"

#include "gamecore/EntityRegistry.h"
#include "ui/widgets/path/ComponentPath.h"
#include "uimath/QuoinUIUtil.h"

namespace Vantle
{

static const u32 kPathFollowerCategoryBits = 1;
// Speeds within this distance of 0 count as 0 and select the percentage mode.
static const float kSpeedTolerance = 0.0001f;
static const float kPercent = 100.0f;

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentPathFollower::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentPathFollower"), QuoinUI::GenerateCustomTypeId(),
                                          kPathFollowerCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentPathFollowerTypeRegistration = ComponentPathFollower::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentPathFollower::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentPathFollower>(ComponentPathFollower::GetTypeInfoStatic());
}

ComponentPathFollower::ComponentPathFollower()
    : m_onStartedWalkingEvent(this, AsciiString("OnStartedWalking"))
    , m_onArrivedEvent(this, AsciiString("OnArrived"))
    , m_pathResolved(false)
    , m_walking(false)
{
    RegisterProperty(m_pathName, "path", AsciiString());
    RegisterProperty(m_nextWaypoint, "nextWaypoint", 0u);
    RegisterProperty(m_travelPercentage, "travelPercentage", 0.0f);
    RegisterProperty(m_travelSpeed, "travelSpeed", 0.0f);
    RegisterProperty(m_travelDistanceTotal, "travelDistanceTotal", 0.0f);
    RegisterDerivedEvent(m_onStartedWalkingEvent);
    RegisterDerivedEvent(m_onArrivedEvent);
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentPathFollower::~ComponentPathFollower() = default;

void ComponentPathFollower::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    // A new name is resolved afresh at the next use.
    if (entry != nullptr && entry == m_pathName.first)
    {
        m_path = nullptr;
        m_pathResolved = false;
    }
}

// A path found once is not looked up again until OnPropertyChanged sees a new name. An empty name
// gives null without a lookup, and so does a component of another type, because the dynamic_cast
// fails.
ComponentPath* ComponentPathFollower::GetPath()
{
    if (!m_pathResolved)
    {
        AsciiString const& name = m_pathName.first->GetCachedValue();
        ComponentPath* path = name.IsEmpty() ? nullptr : dynamic_cast<ComponentPath*>(GetComponent(name));
        m_path = path;
        // An unresolved name is tried again next frame: the path may be loaded later.
        m_pathResolved = path != nullptr;
    }
    return m_path.Get();
}

void ComponentPathFollower::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    UpdatePositionOnPath(seconds);
}

void ComponentPathFollower::UpdatePositionOnPath(float seconds)
{
    ComponentPath* path = GetPath();
    if (path == nullptr)
        return;
    unsigned int const waypoint = m_nextWaypoint.first->GetCachedValue();
    float const speed = m_travelSpeed.first->GetCachedValue();
    _Vector3<float> position(0.0f, 0.0f, 0.0f);
    float distance = m_travelDistanceTotal.first->GetCachedValue();
    bool const walkingMode = !QuoinUIUtil::FloatZero(speed, kSpeedTolerance);
    bool arrived = false;
    if (!walkingMode)
    {
        // The property holds a percentage and the path takes a fraction: 25 is passed as 0.25.
        if (!path->EvaluateProgressToWaypoint(waypoint, m_travelPercentage.first->GetCachedValue() / kPercent,
                                              position, distance))
            return;
    }
    else if (!path->EvaluateTravelToWaypoint(waypoint, distance, speed * seconds, position, distance, arrived))
    {
        return;
    }
    SetUnmodifiedAbsoluteOrigin(position);
    // The stored distance is the start of the next step. At distance 10 and speed 2, a frame of
    // 0.5 seconds asks the path for 1 more unit from 10. Percentage mode stores it too, so a later
    // walk starts from the place shown.
    m_travelDistanceTotal.first->SetValue(distance);
    // Equal flags mean a change: not arrived while not walking is a start, arrived while walking
    // is an arrival. Unequal flags mean the state goes on, so no event repeats.
    if (!walkingMode || arrived != m_walking)
        return;
    // Set before the event goes out, so that a listener calling IsWalking sees the new state.
    m_walking = !arrived;
    if (arrived)
        m_onArrivedEvent.Invoke(path, waypoint);
    else
        m_onStartedWalkingEvent.Invoke(path, waypoint);
}

} // namespace Vantle
