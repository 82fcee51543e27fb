// The play session's side of the robot's window on the game: the loadout, the map section and the
// play camera handed to the robot, the camera the robot steers handed back, and the robot's
// requests (flashes, shakes, slow motion, score, sounds, edge segments) carried out.
#include "GameSession.h"

#include "ISessionHost.h"

#include "game/base/GameCamera.h"
#include "game/base/GameStateMachine.h"
#include "game/entities/Enemy.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/EntityGameLinks.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeWorld.h"
#include "game/store/GadgetControl.h"
#include "game/store/GameAnalytics.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/Building.h"
#include "game/world/GameSave.h"
#include "game/world/Map.h"
#include "game/world/MapSection.h"
#include "game/world/ScenarioProperties.h"
#include "game/world/WorldManager.h"

namespace
{
namespace GameSessionWorldLocal
{
const float kHalf = 0.5f;
const int kBodyColours = SnakeWorld::kBodyColourCount;

} // namespace GameSessionWorldLocal
} // namespace

// Ties the SnakeWorld singleton to this session. Loadout, colour levels and prestige adjustment
// are copied once, so a later change to them reaches the robot only through another bind. The
// request, target and edge callbacks, like the two EntityGameLinks queries, capture this session,
// so UnbindSnakeWorld has to run before the session goes away.
void GameSession::BindSnakeWorld()
{
    using namespace GameSessionWorldLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    GadgetControl* loadout = m_game.GetGadgetControl();
    // Cleared before the loop because the loop is skipped when there is no loadout, and the
    // gadgets of an earlier bind would otherwise stay equipped.
    world.m_gadgets.reset();
    world.m_gadgetProperties = loadout != nullptr ? loadout->GetProperties() : nullptr;
    for (int gadget = 0; loadout != nullptr && gadget < GadgetType::GADGET_TOTAL; ++gadget)
    {
        world.SetGadgetEquipped(static_cast<GadgetType::GadgetType>(gadget),
                                loadout->IsGadgetEquipped(static_cast<GadgetType::GadgetType>(gadget)));
    }
    for (int colour = 0; colour < kBodyColours; ++colour)
    {
        SegmentColour::Colour const typed = static_cast<SegmentColour::Colour>(colour);
        // Without a loadout each colour gets an empty weapon name, while its level still comes
        // from the host.
        world.m_weapons[colour] = loadout != nullptr ? loadout->GetWeaponEquipped(typed) : Vantle::AsciiString();
        world.m_colourLevels[colour] = m_host.GetColourLevel(typed);
    }
    WorldManager* worldManager = GetWorldManager();
    world.m_prestigeAdjustment = worldManager != nullptr ? worldManager->GetPrestigeDifficultyAdjust() : 1.0f;
    // Emptied even when there is no robot, so that the pointer lent below leads to an empty list
    // and not to segments recorded at an earlier bind.
    m_entryRecords.clear();
    if (m_snake != nullptr)
    {
        m_snake->RecordSegments(m_entryRecords);
    }
    // Lent by address, not copied: the robot's world sees later changes to both members, and
    // UnbindSnakeWorld sets the pointers back to null.
    world.m_respawnRecords = &m_entryRecords;
    world.m_focusInput = &m_focusInput;
    world.m_onRequest = SnakeWorld::RequestEvent([this](SnakeRequest const& request) { OnSnakeRequest(request); });
    world.m_onCue = SnakeWorld::CueEvent([](Vantle::AsciiString const& name) { EntityGameLinks::PlayCue(name); });
    world.m_onStopCue = SnakeWorld::CueEvent([](Vantle::AsciiString const& name) { EntityGameLinks::StopCue(name); });
    world.m_findTarget = SnakeWorld::TargetFinder(
        [this](_Vector2<float> const& position, bool restOver) { return FindRobotTarget(position, restOver); });
    world.m_spawnSegmentEdge = SnakeWorld::EdgeSpawner(
        [this](Vantle::AsciiString const& type, int direction) { return SpawnSegmentEdge(type, static_cast<unsigned>(direction)); });
    // The caller supplies room for four floats, filled in the order left, top, right, bottom. With
    // no current section the answer is false and the array is left untouched.
    EntityGameLinks::SetSectionBoundsQuery(EntityGameLinks::SectionBoundsQuery([this](float* bounds) {
        if (m_map->GetCurrentSection() == nullptr)
        {
            return false;
        }
        Vantle::VantleRectangleT<float> const visual = m_map->GetSectionVisualBounds();
        bounds[0] = visual.left;
        bounds[1] = visual.top;
        bounds[2] = visual.right;
        bounds[3] = visual.bottom;
        return true;
    }));
    EntityGameLinks::SetGameClockQuery(EntityGameLinks::GameClockQuery([this]() { return m_sessionTime; }));
    // Seeds the shared camera from the view as it stands, so the first SnakeWorldToCamera does not
    // jump. With the target at (10, 20, 0) and the eye at (10, -30, 1000) the offset is (0, -50,
    // 1000), and adding it to the target gives the same eye again.
    if (GameCamera* camera = m_game.GetGameCamera())
    {
        _Vector3<float> const& target = camera->GetTarget();
        world.m_camera.m_lookAt = _Vector2<float>(target.x, target.y);
        world.m_camera.m_eyeOffset = camera->GetPosition() - target;
    }
}

// Drops every callback that captures the session and every pointer into it. The copied values,
// such as weapons, gadgets and colour levels, stay in the singleton until the next bind overwrites
// them.
void GameSession::UnbindSnakeWorld()
{
    SnakeWorld& world = SnakeWorld::GetInstance();
    world.m_onRequest = SnakeWorld::RequestEvent();
    world.m_onCue = SnakeWorld::CueEvent();
    world.m_onStopCue = SnakeWorld::CueEvent();
    world.m_spawnSegmentEdge = SnakeWorld::EdgeSpawner();
    world.m_findTarget = SnakeWorld::TargetFinder();
    world.m_respawnRecords = nullptr;
    world.m_focusInput = nullptr;
    world.m_focusCharging = false;
    EntityGameLinks::SetSectionBoundsQuery(EntityGameLinks::SectionBoundsQuery());
    EntityGameLinks::SetGameClockQuery(EntityGameLinks::GameClockQuery());
}

// The game-to-robot half of the exchange; SnakeWorldToCamera is the other half. The look-at point
// and eye offset are left out on purpose: after the seeding in BindSnakeWorld they are the robot's
// to steer, and writing them here would undo its steering.
void GameSession::CameraToSnakeWorld()
{
    using namespace GameSessionWorldLocal;
    SnakeWorld& world = SnakeWorld::GetInstance();
    world.m_gameTime = m_host.GetTotalTime();
    // Between sections the last known bounds and travel direction are kept.
    if (m_map->GetCurrentSection() != nullptr)
    {
        Vantle::VantleRectangleT<float> const visual = m_map->GetSectionVisualBounds();
        Vantle::VantleRectangleT<float> withEdges;
        m_map->GetSectionVisualBoundsWithEdges(withEdges);
        world.m_sectionMin = _Vector2<float>(visual.left, visual.top);
        world.m_sectionMax = _Vector2<float>(visual.right, visual.bottom);
        // The edge width is measured on the left side alone: a visual left of 100 and an edged
        // left of 80 give 20.
        world.m_sectionEdge = visual.left - withEdges.left;
        world.m_travelDirection = m_map->GetTravelDirection();
    }
    ScenarioProperties const* scenario = m_scenario.GetProperties();
    world.m_collectPowerupScenario =
        scenario != nullptr && scenario->m_completeCondition == SCENARIO_CONDITION_COLLECT_POWERUP;
    GameCamera* camera = m_game.GetGameCamera();
    if (camera == nullptr)
    {
        return;
    }
    // The bounds are recalculated before they are read, so the half view matches the camera as it
    // now stands. A range of -400 to 400 in x gives a half width of 400.
    camera->CalcBounds();
    GameCameraBounds const& bounds = camera->GetBounds();
    world.m_camera.m_halfView = _Vector2<float>((bounds.m_maxX - bounds.m_minX) * kHalf, (bounds.m_maxY - bounds.m_minY) * kHalf);
    world.m_camera.m_up = _Vector2<float>(camera->GetUp().x, camera->GetUp().y);
    world.m_camera.m_viewScale = camera->GetViewScale();
}

// Applies the robot's camera to the game camera. The target is put on the z = 0 plane and the eye
// is rebuilt from the offset, so both move together. In the mission victory state nothing is
// applied, which leaves the camera to whatever else sets it.
void GameSession::SnakeWorldToCamera()
{
    GameCamera* camera = m_game.GetGameCamera();
    if (camera == nullptr || m_state == SESSIONSTATE_MISSION_VICTORY)
    {
        return;
    }
    SnakeCameraState const& state = SnakeWorld::GetInstance().m_camera;
    _Vector3<float> const target(state.m_lookAt.x, state.m_lookAt.y, 0.0f);
    camera->SetTarget(target);
    camera->SetPosition(target + state.m_eyeOffset);
    camera->SetTargetZoom(state.m_targetViewScale);
}

// Carries out one request from the robot. The meaning of each m_values slot depends on the kind,
// so a new kind has to agree with its sender on the slots. Whole numbers travel as floats and are
// cut by the cast: 150.9 scores 150. Kinds without a case are ignored.
void GameSession::OnSnakeRequest(SnakeRequest const& request)
{
    using namespace GameSessionWorldLocal;
    switch (request.m_kind)
    {
    case SnakeRequest::REQUEST_SCREEN_FLASH:
        PostScreenFlash(static_cast<ScreenFlashType>(static_cast<int>(request.m_values[0])));
        break;
    case SnakeRequest::REQUEST_CAMERA_SHAKE:
        if (GameCamera* camera = m_game.GetGameCamera())
        {
            camera->GetShake().Start(static_cast<int>(request.m_values[0]), request.m_values[1], request.m_values[2],
                                     request.m_values[3]);
        }
        break;
    case SnakeRequest::REQUEST_CAMERA_NUDGE:
        if (GameCamera* camera = m_game.GetGameCamera())
        {
            camera->GetNudge().Start(_Vector3<float>(request.m_position.x, request.m_position.y, 0.0f),
                                     request.m_values[0], request.m_values[1], request.m_values[2]);
        }
        break;
    case SnakeRequest::REQUEST_TIME_MODIFIER:
        // A new request replaces a running one and does not stack with it: factor and start both
        // take the new value and the elapsed time begins again at zero.
        m_timeModifier.m_factor = m_timeModifier.m_start = request.m_values[0];
        m_timeModifier.m_duration = request.m_values[1];
        m_timeModifier.m_exponent = request.m_values[2];
        m_timeModifier.m_elapsed = 0.0f;
        break;
    case SnakeRequest::REQUEST_ADD_SCORE:
        m_parts.GetScoring().AddToScore(static_cast<int>(request.m_values[0]));
        break;
    case SnakeRequest::REQUEST_ADD_PREMIUM:
        CollectPremium(request);
        break;
    case SnakeRequest::REQUEST_COLOUR_TIME:
        m_parts.GetGameSave().GetPlayerSaveData().AddCampaignColourTime(static_cast<int>(request.m_values[0]),
                                                                       request.m_values[1]);
        break;
    case SnakeRequest::REQUEST_TRIGGER_EVENT:
        // The robot's named events (a nuke used) are analytics events.
        GameAnalytics::TriggerEvent(request.m_name);
        break;
    case SnakeRequest::REQUEST_HUD_UNHIDE:
        PostNotice(SessionNotice::NOTICE_UNHIDE_HUD);
        break;
    case SnakeRequest::REQUEST_HUD_SEQUENCE:
    case SnakeRequest::REQUEST_HUD_TRIGGER:
    case SnakeRequest::REQUEST_HUD_TARGET:
        OnHudRequest(request);
        break;
    case SnakeRequest::REQUEST_POWERUP_GAINED:
        OnPowerupGained(request);
        break;
    default:
        break;
    }
}

// Slot 0 says whether the alert bar is shown and slot 1 holds the kind of powerup. The alert does
// not depend on the game state or on the powerup being premium; only the report to the scenario
// does.
void GameSession::OnPowerupGained(SnakeRequest const& request)
{
    if (request.m_values[0] != 0.0f)
    {
        m_hud.ShowAlertBar(request.m_name._GetPtr(), false);
    }
    // Premium currency is collected on its own path; every other powerup is one the scenario may
    // ask the player to collect.
    StateMachine* machine = m_game.GetStateMachine();
    StateMachine::State* current = machine != nullptr ? machine->GetCurrentState() : nullptr;
    bool const premium = static_cast<int>(request.m_values[1]) == SegmentPowerup::SEGMENTPOWERUP_PREMIUM_GET;
    if (current != nullptr && current->GetName() == GAME_STATE_GAME && !premium)
    {
        m_scenario.OnPowerupGained();
    }
}

// Picks a target in tiers, going on to the next only when the one before has no candidate: powerup
// buildings, then scenario buildings or enemies. The scenario's wishes count only once restOver is
// true; before that, enemies of every phase qualify.
IEntity* GameSession::FindRobotTarget(_Vector2<float> const& position, bool restOver)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return nullptr;
    }
    ScenarioProperties const* properties = m_scenario.GetProperties();
    // Without properties the condition falls back to survival, which turns on neither of the two
    // preferences below.
    ScenarioCompleteCondition const condition =
        properties != nullptr ? properties->m_completeCondition : SCENARIO_CONDITION_SURVIVE;
    bool const preferScenario = restOver && condition == SCENARIO_CONDITION_DESTROY_BUILDING;
    bool const restrictToPhase = restOver && condition == SCENARIO_CONDITION_DESTROY_ENEMIES;
    u32 const phase = m_scenario.GetSpecialPhaseHash();

    // The farthest candidate wins; of equal ones the first in the builder's order.
    IEntity* best = nullptr;
    // Squared lengths keep the order of the real ones (3 and 5 compare as 9 and 25) and spare the
    // root. Since the comparison is strict and starts at zero, an entity exactly at the given
    // position is not chosen.
    float bestDistance = 0.0f;
    auto consider = [&](IEntity* entity) {
        float const distance = (entity->GetPos() - position).LengthSquared();
        if (distance > bestDistance)
        {
            best = entity;
            bestDistance = distance;
        }
    };
    Vantle::AsciiString const buildings(ENTITY_TYPE_BUILDING);
    for (IEntity* entity = manager->GetFirst(buildings); entity != manager->GetLast(buildings); entity = entity->GetNext())
    {
        if (!entity->IsSetToDestroy() && static_cast<Building*>(entity)->IsPowerupBuilding())
        {
            consider(entity);
        }
    }
    // A powerup building wins over any enemy, however far off, and is not tested against the
    // section bounds.
    if (best != nullptr)
    {
        return best;
    }
    if (preferScenario)
    {
        for (IEntity* entity = manager->GetFirst(buildings); entity != manager->GetLast(buildings); entity = entity->GetNext())
        {
            if (!entity->IsSetToDestroy() && static_cast<Building*>(entity)->IsScenarioBuilding())
            {
                consider(entity);
            }
        }
        // Returned even when null: while the scenario wants its buildings destroyed, the robot is
        // not sent after enemies instead.
        return best;
    }
    Vantle::VantleRectangleT<float> const section = m_map->GetSectionVisualBounds();
    Vantle::AsciiString const enemies(ENTITY_TYPE_ENEMY);
    for (IEntity* entity = manager->GetFirst(enemies); entity != manager->GetLast(enemies); entity = entity->GetNext())
    {
        _Vector2<float> const& at = entity->GetPos();
        // Top is the smaller y here, and entities exactly on the border count as inside.
        bool const inSection = at.x >= section.left && at.x <= section.right && at.y >= section.top && at.y <= section.bottom;
        if (!entity->IsSetToDestroy() && inSection &&
            (!restrictToPhase || static_cast<Enemy*>(entity)->GetSpawnPhaseKey() == phase))
        {
            consider(entity);
        }
    }
    return best;
}

// Can be called again and again: it does nothing until the robot has landed, and then acts once
// for each time m_travelPending is set.
void GameSession::ResumeTravel()
{
    // The scenario chose its section before the robot flew in, and the fly-in took the robot's
    // course: once it stands, it walks on to the section's start.
    if (!m_travelPending || m_snake == nullptr || !m_snake->FinishedLanding())
    {
        return;
    }
    // Cleared before the scenario is checked, so a scenario that has stopped travelling in the
    // meantime drops the walk for good and does not start it late.
    m_travelPending = false;
    if (m_scenario.GetState() != Scenario::STATE_TRAVELLING || m_map->GetCurrentSection() == nullptr)
    {
        return;
    }
    _Vector2<float> start;
    m_map->GetSectionStartPos(start);
    m_snake->SetMapTarget(start);
}
