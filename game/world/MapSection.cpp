/*
 * Places one section of the city in the world and keeps it running: it works out bounds, deals
 * mission and powerup slots, spawns buildings through the entity manager and borrows waypoints
 * from a pool. Reset comes first, then LoadTexture, then Load, because the drawn bounds come from
 * the background's size and the dealing of slots tests houses against those bounds. Update
 * refreshes the on-screen flags that most of the waypoint queries read. Schema listeners carry
 * later edits of the building list over to the live buildings. Unload marks the buildings for
 * destruction and hands the waypoints back, after which Reset readies the section for another use.
 */
#include "MapSection.h"


#include "Building.h"
#include "BuildingProperties.h"
#include "ContinentProperties.h"
#include "FightReport.h"
#include "CityLinks.h"
#include "MapDirection.h"
#include "MapSectionProperties.h"
#include "ScenarioProperties.h"
#include "WayPointProperty.h"
#include "WorldPropertyDeclare.h"

#include "core/math/Random.h"
#include "game/base/DebugProperties.h"
#include "game/base/GameCamera.h"
#include "game/base/GameTextUtilities.h"
#include "game/base/GameTextureLoading.h"
#include "game/base/GameTextureReference.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EnemyProperties.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeWorld.h"
#include "renderer/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Shared by all sections. Reset takes the value and then increments it, so the first reset section
// gets 0 and the next one 1.
u32 MapSection::s_sectionId = 0;

namespace
{
namespace MapSectionLocal
{
// CreateBuilding uses these two names in place of the group's own type, so they have to match the
// templates the entity manager knows.
const char* const kPowerupTemplate = "powerupBuilding";
const char* const kMissionTemplate = "missionBuilding";
const char* const kLinkingPieceExtension = ".tex";
/// Waypoints count as on screen a little beyond the view's edge.
const float kOnScreenMargin = 1.02f;
/// With the debug switch on, sections offer this many powerup slots.
const int kLotsOfPowerups = 4;
/// Linking pieces overlap by one unit to hide the seams between them.
const float kLinkingPieceOverlap = 1.0f;

/// Linking pieces lie on a grid of half-section cells about the section's centre, this many cells
/// out on each side. Two cells are the ring the section's edges reach; the fight's camera turns with
/// the robot and its view corners reach further out than that ring, so two more rings keep the
/// ground under every corner of the view.
const int kLinkingPieceCells = 4;
/// The section itself covers the middle cells.
const float kSectionHalfCells = 1.0f;

/// round(MAP_SCALE x texels): adds 0.5 and truncates.
float ScaledSize(unsigned int texels)
{
    // Adding 0.5 before truncating rounds correctly because the input is unsigned and so never
    // negative: 33 texels give 59.4, then 59.9, then 59, while 37 give 66.6, then 67.1, then 67.
    return static_cast<float>(static_cast<int>(MAP_SCALE * static_cast<float>(texels) + 0.5f));
}

DebugProperties const* Debug()
{
    // The result can be null, so callers check it before reading a switch.
    return SnakeWorld::GetInstance().m_debugProperties;
}

/// Calls `visit` for every property under `node`, at every depth.
template <typename TVisit>
void ForEachDescendant(GameProperty* node, TVisit const& visit)
{
    // A null node or a leaf leaves `container` null, which skips the loop and ends the recursion.
    // The static_cast relies on the IsContainer test before it.
    GamePropertyContainer* container = node != nullptr && node->IsContainer() ? static_cast<GamePropertyContainer*>(node) : nullptr;
    for (int index = 0; container != nullptr && index < container->GetSize(); ++index)
    {
        GameProperty* child = container->GetChild(index).Get();
        if (child == nullptr)
        {
            continue;
        }
        // The child is visited before its own descendants. The node first passed in is not visited
        // itself.
        visit(child);
        ForEachDescendant(child, visit);
    }
}

/// Calls `visit` for every live entity of the type; it may set the entity to destroy.
template <typename TVisit>
void ForEachEntity(Vantle::AsciiString const& type, TVisit const& visit)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr)
    {
        return;
    }
    // The next entity is read after the visit, so `visit` must leave the current one valid and in
    // the list; marking it for destruction is fine, deleting it is not.
    for (IEntity* entity = manager->GetFirst(type); entity != nullptr; entity = entity->GetNext())
    {
        visit(entity);
    }
}
} // namespace MapSectionLocal
} // namespace

// Both texture containers are made once and kept for the section's whole life; LoadTexture changes
// just their contents. Other methods therefore use them without a null check.
MapSection::MapSection()
    : m_texture(new GameTextureReference()),
      m_linkingPieceTexture(new GameTextureReference()),
      m_loaded(false),
      m_objectiveBuildingCount(0),
      m_sectionId(0),
      m_entryEdge(kNoEntryEdge),
      m_waypointIndex(0)
{
}

MapSection::~MapSection()
{
    // The listeners hold a pointer to this section, and the schema may live longer than it does.
    // The waypoints are returned in Unload, which is handed the pool.
    ListenToSchema(false);
}

void MapSection::Reset()
{
    // Must run before `m_properties` is cleared, since the event lists are found through it.
    ListenToSchema(false);
    // This drops the pointers without giving the waypoints back, so a section that was loaded has
    // to go through Unload first.
    m_waypoints.clear();
    m_properties = _GamePropertyPtr<MapSectionProperties>();
    m_loaded = false;
    m_sectionId = s_sectionId++;
    m_entryEdge = kNoEntryEdge;
    m_waypointIndex = 0;
}

void MapSection::LoadTexture(MapSectionProperties* properties)
{
    // Without a schema the textures already held stay in place.
    if (properties == nullptr)
    {
        return;
    }
    m_texture->SetTexture(GameTextureLoading::LoadTexture(properties->m_texture));
    // The linking piece is named by the continent, two levels above the section: the section's
    // parent is the list, and the list's parent is the continent.
    GamePropertyContainer* sections = properties->GetParent();
    ContinentProperties* continent =
        sections != nullptr
            ? static_cast<ContinentProperties*>(GameProperty::TryCastTo(sections->GetParent(), &ContinentProperties::TypeInfo))
            : nullptr;
    // Stays empty when no continent is found, and the SetTexture below then clears any piece left
    // from an earlier load.
    Vantle::SmartPtr<Vantle::Texture2D> linking;
    if (continent != nullptr)
    {
        Vantle::AsciiString name(continent->m_linkingPiece);
        name.Append(MapSectionLocal::kLinkingPieceExtension);
        linking = GameTextureLoading::LoadTexture(name);
    }
    m_linkingPieceTexture->SetTexture(linking);
    // Drawn whole once a frame and never minified much: no mipmap chain to build or sample.
    for (Vantle::Texture2D* texture : {m_texture->GetTexture().Get(), m_linkingPieceTexture->GetTexture().Get()})
    {
        // Either load may have failed, so each texture is tested separately.
        if (texture != nullptr)
        {
            texture->SetFilter(Vantle::TextureSamplerSettings::FILTER_LINEAR, Vantle::TextureSamplerSettings::FILTER_LINEAR);
        }
    }
}

void MapSection::GetMapSize(_Vector2<float>& size) const
{
    // The container always exists; it is the texture inside it that may be missing.
    if (!m_texture->GetTexture())
    {
        size = _Vector2<float>(0.0f, 0.0f);
        return;
    }
    size = _Vector2<float>(MapSectionLocal::ScaledSize(m_texture->GetWidth()), MapSectionLocal::ScaledSize(m_texture->GetHeight()));
}

void MapSection::Load(MapSectionProperties* properties, _Vector2<float> const& position, MemoryPool<WayPointInstance>& waypointPool,
                      CityLinks const* links)
{
    // Replacing the pointer loses the way to the former schema's events, so Reset must have
    // removed those listeners before this.
    m_properties = _GamePropertyPtr<MapSectionProperties>(properties);
    m_position = position;
    // Zeroed before the building loop, because CreateBuilding counts objective buildings into it.
    m_objectiveBuildingCount = 0;
    // Set ahead of the null check, so a section without a schema still counts as loaded, with no
    // buildings or waypoints made for it.
    m_loaded = true;
    if (properties == nullptr)
    {
        return;
    }
    // The schema's corners are offsets from the section's position: at position (100, 50), a top
    // left of (-20, -10) gives left 80 and top 40.
    m_bounds = Vantle::VantleRectangleT<float>(position.x + properties->m_boundsTopLeft.x, position.y + properties->m_boundsTopLeft.y,
                                               position.x + properties->m_boundsBottomRight.x,
                                               position.y + properties->m_boundsBottomRight.y);
    // Without a background the size is (0, 0) and the drawn bounds shrink to a single point at
    // `position`.
    _Vector2<float> size;
    GetMapSize(size);
    m_visualBounds = Vantle::VantleRectangleT<float>(position.x - size.x / 2.0f, position.y - size.y / 2.0f,
                                                     position.x + size.x / 2.0f, position.y + size.y / 2.0f);
    // This connects the building list itself; the properties under a group are connected in the
    // loop below, once its building exists.
    ListenToSchema(true);
    // Needs `m_position` and `m_visualBounds` in place for the reach test. The result has one
    // entry per replaceable group, in the order the loop below meets them.
    std::vector<BuildingReplacement> const slots = DealSpecialSlots(properties, links);
    size_t nextSlot = 0;
    for (int index = 0; index < properties->GetNumBuildings(); ++index)
    {
        BuildingGroup* group = properties->GetBuilding(index);
        if (group == nullptr)
        {
            continue;
        }
        BuildingReplacement replacement = BUILDINGREPLACEMENT_NONE;
        if (group->m_canBeReplacedWithPowerup && nextSlot < slots.size())
        {
            // A building the pool cannot supply still uses up its slot.
            replacement = slots[nextSlot++];
        }
        Building* building = CreateBuilding(group, position, replacement);
        if (building == nullptr)
        {
            FightReport::Report(FightReport::BUILDING_POOL_EXHAUSTED, "no building could be made; the section goes without it");
        }
        else
        {
            // Unload finds the section's buildings by this id.
            building->SetMapSectionId(m_sectionId);
            ListenToGroup(group, true);
        }
    }
    // Waypoints are all made before linking starts, because a link may point to one later in the
    // list.
    CreateWaypoints(properties, waypointPool);
    LinkWaypoints(properties);
}

// Builds a row of slot values, one per replaceable group, shuffles it, then moves special slots
// off houses the robot cannot get to. It changes no member, but draws from the shared random
// generator, so the number of draws affects whatever else uses that generator.
std::vector<MapSection::BuildingReplacement> MapSection::DealSpecialSlots(MapSectionProperties* properties, CityLinks const* links) const
{
    ScenarioProperties* scenario = links != nullptr ? links->GetScenarioProperties() : nullptr;
    int const powerups = links != nullptr ? links->GetNumPowerups() : 0;
    int missions = 0;
    if (scenario != nullptr)
    {
        missions = scenario->m_minTargetBuildings;
        u32 const spread = static_cast<u32>(scenario->m_maxTargetBuildings - scenario->m_minTargetBuildings);
        // Equal limits draw no random number, so the bound handed to the generator is never 0.
        // With limits 2 and 5 the bound is 3, added on top of the minimum of 2.
        if (scenario->m_maxTargetBuildings != scenario->m_minTargetBuildings)
        {
            missions += static_cast<int>(Math::g_random.NextBelow(spread));
        }
    }
    DebugProperties const* debug = MapSectionLocal::Debug();
    // The debug switch overrides the count from `links`, even when that count is higher.
    int specials = debug != nullptr && debug->m_lotsOfPowerups ? MapSectionLocal::kLotsOfPowerups : powerups;
    if (specials == 0 && scenario != nullptr && scenario->m_completeCondition == SCENARIO_CONDITION_COLLECT_POWERUP)
    {
        specials = 1;
    }
    int replaceable = 0;
    // Runs parallel to `slots`: entry i tells whether the i-th replaceable house is in reach. It
    // stays tied to the houses and is not shuffled.
    std::vector<bool> reachable;
    for (int index = 0; index < properties->GetNumBuildings(); ++index)
    {
        BuildingGroup* group = properties->GetBuilding(index);
        if (group != nullptr && group->m_canBeReplacedWithPowerup)
        {
            ++replaceable;
            reachable.push_back(InRobotReach(group));
        }
    }
    // Kept as u32 for the shuffle and cast back to the enum at the end.
    std::vector<u32> slots(static_cast<size_t>(replaceable), BUILDINGREPLACEMENT_NONE);
    // `specials` is compared with the slot index, so missions use up part of it: 5 houses, 2
    // missions and 3 specials give mission, mission, powerup, none, none before the shuffle.
    for (int slot = 0; slot < replaceable; ++slot)
    {
        // Mission slots come first and take the places powerups would have had.
        if (slot < std::min(missions, replaceable))
        {
            slots[slot] = BUILDINGREPLACEMENT_MISSION;
        }
        else if (slot < specials)
        {
            slots[slot] = BUILDINGREPLACEMENT_POWERUP;
        }
    }
    if (!slots.empty())
    {
        ShuffleIndices(slots.data(), static_cast<u32>(slots.size()));
    }
    // Missions go first because they may push a powerup onto a house out of reach; the powerup
    // pass then moves that one on or drops it.
    MoveIntoReach(slots, reachable, BUILDINGREPLACEMENT_MISSION);
    MoveIntoReach(slots, reachable, BUILDINGREPLACEMENT_POWERUP);
    std::vector<BuildingReplacement> dealt;
    dealt.reserve(slots.size());
    for (u32 slot : slots)
    {
        dealt.push_back(static_cast<BuildingReplacement>(slot));
    }
    return dealt;
}

// Relies on the enum's numeric order, none 0, powerup 1, mission 2, to tell which slot may give
// way. Take slots 2, 1, 0 with just the middle house in reach: the mission pass swaps to 1, 2, 0,
// and the powerup pass finds nothing lower in reach and leaves 0, 2, 0. Both vectors must have the
// same length.
void MapSection::MoveIntoReach(std::vector<u32>& slots, std::vector<bool> const& reachable, u32 kind)
{
    // Moved after the shuffle rather than dealt among reachable houses only, so the random draws
    // stay the same and a section without such a slot is laid out as before.
    for (size_t slot = 0; slot < slots.size(); ++slot)
    {
        if (reachable[slot] || slots[slot] != kind)
        {
            continue;
        }
        // The size serves as "none found", since it is no valid index.
        size_t other = slots.size();
        for (size_t candidate = 0; candidate < slots.size(); ++candidate)
        {
            // Only a lower kind may be displaced, so a mission never takes another mission's
            // place. Among candidates the lowest value wins, and the first one on a tie, so a
            // plain house is used before a powerup.
            bool const lower = reachable[candidate] && slots[candidate] < kind;
            if (lower && (other == slots.size() || slots[candidate] < slots[other]))
            {
                other = candidate;
            }
        }
        if (other == slots.size())
        {
            slots[slot] = BUILDINGREPLACEMENT_NONE;
            continue;
        }
        std::swap(slots[slot], slots[other]);
    }
}

// Reads `m_position` and `m_visualBounds`, so Load must have set both for the current section.
bool MapSection::InRobotReach(BuildingGroup const* group) const
{
    // The robot is what destroys a mission or powerup building, and it only walks to targets in
    // the middle of the section: one placed nearer the edge could never be destroyed.
    _Vector2<float> const location(m_position.x + group->m_location.x, m_position.y + group->m_location.y);
    return Snake::InCentralBox(location, _Vector2<float>(m_visualBounds.left, m_visualBounds.top),
                               _Vector2<float>(m_visualBounds.right, m_visualBounds.bottom));
}

// Used by Load and by the live-edit listeners. The section id is left for the caller to set.
Building* MapSection::CreateBuilding(BuildingGroup* group, _Vector2<float> const& offset, BuildingReplacement replacement)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (group == nullptr || manager == nullptr)
    {
        return nullptr;
    }
    EntitySpawnInfo info;
    info.m_position = _Vector2<float>(group->m_location.x + offset.x, group->m_location.y + offset.y);
    info.m_secondary = _Vector2<float>(MAP_SCALE, MAP_SCALE);
    info.m_angle = group->m_angle;
    // The group's own type is the default; a replacement changes just the template, while position
    // and angle still come from the group.
    Vantle::AsciiString templateName = group->m_type;
    if (replacement == BUILDINGREPLACEMENT_POWERUP)
    {
        templateName = Vantle::AsciiString(MapSectionLocal::kPowerupTemplate);
    }
    else if (replacement == BUILDINGREPLACEMENT_MISSION)
    {
        templateName = Vantle::AsciiString(MapSectionLocal::kMissionTemplate);
    }
    // The cast also yields null when Create returned nothing, so one check covers both a failed
    // creation and an entity of another class.
    Building* building = dynamic_cast<Building*>(manager->Create(ENTITY_TYPE_BUILDING, &info, templateName));
    if (building == nullptr)
    {
        return nullptr;
    }
    // The objective is read from the building actually made, so a replacement counts by its own
    // template's properties and not by those of the group's type.
    BuildingProperties const* properties = building->GetBuildingProperties();
    if (properties != nullptr && properties->m_objective == BuildingObjective::BUILDINGOBJECTIVE_DESTROY)
    {
        ++m_objectiveBuildingCount;
    }
    building->SetReplacement(replacement);
    // BuildingRemoved and BuildingChanged find the live building by comparing this group pointer.
    building->SetGroupProperties(_GamePropertyPtr<BuildingGroup>(group));
    return building;
}

// Keeps `m_waypoints[i]` matched to schema waypoint i, which LinkWaypoints depends on. That is why
// a null schema entry still takes a waypoint and why an empty pool ends the loop: the list is then
// a shorter prefix, with no gaps.
void MapSection::CreateWaypoints(MapSectionProperties* properties, MemoryPool<WayPointInstance>& waypointPool)
{
    for (int index = 0; index < properties->GetNumWaypoints(); ++index)
    {
        WayPointProperty* schema = properties->GetWaypoint(index);
        WayPointInstance* waypoint = waypointPool.Take();
        if (waypoint == nullptr)
        {
            FightReport::Report(FightReport::WAYPOINT_POOL_EXHAUSTED, "the waypoint pool is exhausted; a section keeps the waypoints it has");
            return;
        }
        waypoint->Reset();
        waypoint->Init(schema, this);
        m_waypoints.push_back(waypoint);
    }
}

// Makes links two-way even when the schema states them on one side. If A lists B but B does not
// list A, A's pass adds both directions; if both list each other, each pass adds its own.
void MapSection::LinkWaypoints(MapSectionProperties* properties)
{
    for (size_t index = 0; index < m_waypoints.size(); ++index)
    {
        WayPointInstance* a = m_waypoints[index];
        WayPointProperty* schema = properties->GetWaypoint(static_cast<int>(index));
        if (schema == nullptr)
        {
            continue;
        }
        for (Vantle::WeakPtr<WayPointProperty> const& link : schema->GetResolvedLinks())
        {
            WayPointProperty* linked = link.Get();
            // The schema index doubles as the index into `m_waypoints`; the range check below must
            // pass before `linked` is dereferenced.
            int const other = properties->FindWaypointIndex(linked);
            // Links to waypoints that were destroyed or never made (an exhausted pool) are left out.
            if (other < 0 || static_cast<size_t>(other) >= m_waypoints.size())
            {
                continue;
            }
            WayPointInstance* b = m_waypoints[static_cast<size_t>(other)];
            a->AddNeighbour(b);
            // When the other side lists this one too, its own pass adds the return link; adding it
            // here as well would enter the neighbour twice.
            if (!linked->IsResolvedLink(schema))
            {
                b->AddNeighbour(a);
            }
        }
    }
}

void MapSection::Unload(MemoryPool<WayPointInstance>& waypointPool, MapSection* keep)
{
    // Done first, so edits of the schema stop reaching a section that is being taken down.
    ListenToSchema(false);
    u32 const id = m_sectionId;
    MapSectionLocal::ForEachEntity(ENTITY_TYPE_BUILDING, [id](IEntity* entity) {
        Building* building = static_cast<Building*>(entity);
        if (building->GetMapSectionId() == id)
        {
            building->SetToDestroy();
        }
    });
    MapSectionLocal::ForEachEntity(ENTITY_TYPE_ENEMY, [id, keep](IEntity* entity) {
        Enemy* enemy = static_cast<Enemy*>(entity);
        EnemyProperties const* properties = enemy->GetEnemyProperties();
        EnemyGroup const* group = enemy->GetGroup();
        // Enemies of other behaviours, without a group, or whose group belongs to another section
        // are left as they are.
        if (properties == nullptr || properties->m_behaviour != EnemyBehaviour::ENEMYBEHAVIOUR_GROUND || group == nullptr ||
            group->GetSectionId() != static_cast<int>(id))
        {
            return;
        }
        if (keep == nullptr)
        {
            enemy->SetToDestroy();
            return;
        }
        // Has to happen before the waypoints below are reset and returned, as the pool may hand
        // those same instances to another section.
        enemy->UpdateWaypointLinkage(keep->m_waypoints);
    });
    for (WayPointInstance* waypoint : m_waypoints)
    {
        waypoint->Reset();
        waypointPool.GiveBack(waypoint);
    }
    // The pointers belong to the pool now; clearing them keeps the queries and a second Unload
    // from touching them. The loaded flag and the schema stay until Reset.
    m_waypoints.clear();
}

// The waypoint queries see the flags as of the last call, so this must run after the camera moves
// for them to be current. Without a camera each waypoint is marked off screen.
void MapSection::Update()
{
    GameCamera* camera = EntityGameLinks::GetGameCamera();
    for (WayPointInstance* waypoint : m_waypoints)
    {
        waypoint->SetOnScreen(camera != nullptr && camera->InBoundsRotatedOrtho(waypoint->GetPosition(), MapSectionLocal::kOnScreenMargin));
    }
}

// Appends to both lists without clearing them, so the quads of several sections can be gathered in
// one pair.
void MapSection::GetGroundQuads(std::vector<GroundQuad>& backgrounds, std::vector<GroundQuad>& pieces) const
{
    using namespace MapSectionLocal;
    if (!m_texture->GetTexture())
    {
        return;
    }
    _Vector2<float> size;
    GetMapSize(size);
    // The edges as a quad centred on x, y of the extent has its corners: x - w / 2 and x + w / 2.
    auto area = [](float x, float y, _Vector2<float> const& extent) {
        float const halfWidth = extent.x / 2.0f;
        float const halfHeight = extent.y / 2.0f;
        return Vantle::VantleRectangleT<float>(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight);
    };
    backgrounds.push_back(GroundQuad{m_texture.get(), area(m_position.x, m_position.y, size)});
    // A background 200 units wide gives pieces 101 wide: half the section plus the overlap.
    _Vector2<float> const pieceSize(size.x / 2.0f + kLinkingPieceOverlap, size.y / 2.0f + kLinkingPieceOverlap);
    // The grid runs from -4 to 3 on both axes, which makes 64 cells, less the 4 covered by the
    // section: 60 pieces.
    for (int row = -kLinkingPieceCells; row < kLinkingPieceCells; ++row)
    {
        for (int column = -kLinkingPieceCells; column < kLinkingPieceCells; ++column)
        {
            // Cell centres in half-section units: the four middle cells are the section's own.
            float const cellX = static_cast<float>(column) + 0.5f;
            float const cellY = static_cast<float>(row) + 0.5f;
            // Cell centres lie at 0.5, 1.5 and so on to either side, so just those at 0.5 on both
            // axes are skipped. Testing one axis alone would cut a whole strip out of the ring.
            if (std::fabs(cellX) < kSectionHalfCells && std::fabs(cellY) < kSectionHalfCells)
            {
                continue;
            }
            // Subtracting the overlap per cell keeps the spacing at exactly half a section while
            // the quads stay wider. At width 200, cell 1.5 is centred on 150 and spans 99.5 to
            // 200.5, and cell 2.5 starts at 199.5, one unit inside it.
            pieces.push_back(GroundQuad{m_linkingPieceTexture.get(),
                                        area(m_position.x + cellX * pieceSize.x - cellX * kLinkingPieceOverlap,
                                             m_position.y + cellY * pieceSize.y - cellY * kLinkingPieceOverlap, pieceSize)});
        }
    }
}

// Removes the listeners first in either mode, so repeated calls never leave a listener on the list
// twice.
void MapSection::ListenToSchema(bool listen)
{
    MapSectionProperties* properties = m_properties.Get();
    if (properties == nullptr || !properties->m_buildings)
    {
        return;
    }
    // The delegates are built anew on each call, so removal depends on two delegates for the same
    // object and method comparing equal.
    GamePropertyContainer::ChildEvent::DelegateType const added(this, &MapSection::BuildingAdded);
    GamePropertyContainer::ChildEvent::DelegateType const removed(this, &MapSection::BuildingRemoved);
    GamePropertyContainer* buildings = properties->m_buildings.Get();
    buildings->GetOnPropertyAddedEvent().Remove(added);
    buildings->GetOnPropertyRemovedEvent().Remove(removed);
    // Group listeners come off even when `listen` is true; Load and BuildingAdded put them back
    // group by group.
    for (int index = 0; index < buildings->GetSize(); ++index)
    {
        ListenToGroup(buildings->GetChild(index).Get(), false);
    }
    if (listen)
    {
        buildings->GetOnPropertyAddedEvent().Add(added);
        buildings->GetOnPropertyRemovedEvent().Add(removed);
    }
}

// Covers the properties below the group at any depth, but not the group itself. Removing before
// adding keeps a single subscription per property, so one edit gives one call.
void MapSection::ListenToGroup(GameProperty* group, bool listen)
{
    GameProperty::ValueChangedEvent::DelegateType const changed(this, &MapSection::BuildingChanged);
    MapSectionLocal::ForEachDescendant(group, [&changed, listen](GameProperty* property) {
        property->GetOnValueChangedEvent().Remove(changed);
        if (listen)
        {
            property->GetOnValueChangedEvent().Add(changed);
        }
    });
}

void MapSection::BuildingAdded(GameProperty* property)
{
    // The cast gives null for a child that is not a building group, which is then ignored.
    BuildingGroup* group = static_cast<BuildingGroup*>(GameProperty::TryCastTo(property, &BuildingGroup::TypeInfo));
    if (group == nullptr)
    {
        return;
    }
    // An editor's new building stands where the editor put it, unstamped.
    CreateBuilding(group, _Vector2<float>(0.0f, 0.0f), BUILDINGREPLACEMENT_NONE);
    ListenToGroup(group, true);
}

void MapSection::BuildingRemoved(GameProperty* property)
{
    // Takes the property as it comes, without a cast: for something that is not a group, no
    // building matches below.
    ListenToGroup(property, false);
    MapSectionLocal::ForEachEntity(ENTITY_TYPE_BUILDING, [property](IEntity* entity) {
        Building* building = static_cast<Building*>(entity);
        if (building->GetGroupProperties() == property)
        {
            building->SetToDestroy();
        }
    });
}

// Finds the building whose group is the direct parent of the changed property. Listeners also sit
// on deeper properties, but for those the parent is not the group, no building matches and nothing
// happens.
void MapSection::BuildingChanged(GameProperty* property)
{
    GamePropertyContainer* parent = property != nullptr ? property->GetParent() : nullptr;
    Building* found = nullptr;
    MapSectionLocal::ForEachEntity(ENTITY_TYPE_BUILDING, [parent, &found](IEntity* entity) {
        Building* building = static_cast<Building*>(entity);
        // Keeps the first match; the loop cannot stop early, so later entities just fail this
        // test.
        if (found == nullptr && parent != nullptr && building->GetGroupProperties() == parent)
        {
            found = building;
        }
    });
    BuildingGroup* group = found != nullptr ? found->GetGroupProperties() : nullptr;
    if (group == nullptr)
    {
        return;
    }
    // `property` cannot be null here: a building is found only through a non-null parent, which
    // came from it.
    Vantle::AsciiString const& key = property->GetID();
    if (key == "location")
    {
        // Group locations are relative to the section: (10, 5) in a section at (100, 0) puts the
        // building at (110, 5).
        found->SetPos(_Vector2<float>(group->m_location.x + m_position.x, group->m_location.y + m_position.y));
        return;
    }
    if (key == "angle")
    {
        found->SetAngle(group->m_angle);
        return;
    }
    // Other keys are not patched onto the live building; it is marked for destruction and a new
    // one is made from the group's present values.
    found->SetToDestroy();
    CreateBuilding(group, _Vector2<float>(0.0f, 0.0f), BUILDINGREPLACEMENT_NONE);
}

// The cursor moves on before the test, so the next query starts after the waypoint returned, and
// the queries built on this share it. With 4 waypoints and the cursor at 3, the order is 3, 0, 1,
// 2; if 0 passes, the cursor is left at 1. With no waypoints the loop is skipped, so the modulo
// never divides by zero.
template <typename TTest>
WayPointInstance* MapSection::FindWaypoint(TTest const& test)
{
    u32 const count = static_cast<u32>(m_waypoints.size());
    for (u32 step = 0; step < count; ++step)
    {
        // The list may have become shorter since the cursor was last set.
        if (m_waypointIndex >= count)
        {
            m_waypointIndex = 0;
        }
        WayPointInstance* waypoint = m_waypoints[m_waypointIndex];
        m_waypointIndex = (m_waypointIndex + 1) % count;
        if (test(waypoint))
        {
            return waypoint;
        }
    }
    return nullptr;
}

WayPointInstance* MapSection::GetOnScreenWaypoint()
{
    // Waypoints without neighbours are passed over here; GetOffScreenTurretPoint looks for those.
    return FindWaypoint([](WayPointInstance* waypoint) { return !waypoint->GetNeighbours().empty() && waypoint->IsOnScreen(); });
}

WayPointInstance* MapSection::GetDropshipWaypoint()
{
    return FindWaypoint([](WayPointInstance* waypoint) {
        if (waypoint->GetNeighbours().empty() || !waypoint->IsOnScreen())
        {
            return false;
        }
        // One group led by a dropship is enough to rule the waypoint out. Groups without a leader,
        // or whose leader has no properties, do not block it.
        for (EnemyGroup* group : waypoint->GetLinkedGroups())
        {
            Enemy* leader = group != nullptr ? group->GetLeader() : nullptr;
            EnemyProperties const* properties = leader != nullptr ? leader->GetEnemyProperties() : nullptr;
            if (properties != nullptr && properties->m_behaviour == EnemyBehaviour::ENEMYBEHAVIOUR_DROPSHIP)
            {
                return false;
            }
        }
        return true;
    });
}

WayPointInstance* MapSection::GetOffScreenWaypoint()
{
    static const u32 kMaxLinkedGroups = 5;
    return FindWaypoint([](WayPointInstance* waypoint) {
        // The limit itself still passes: 5 linked groups are accepted, 6 are not.
        if (waypoint->GetNeighbours().empty() || waypoint->IsOnScreen() || waypoint->GetNumLinkedGroups() > kMaxLinkedGroups)
        {
            return false;
        }
        std::vector<WayPointInstance*> const& neighbours = waypoint->GetNeighbours();
        // At least one neighbour must be in view, so the waypoint lies one link away from the
        // screen.
        return std::any_of(neighbours.begin(), neighbours.end(), [](WayPointInstance* neighbour) { return neighbour->IsOnScreen(); });
    });
}

WayPointInstance* MapSection::GetOffScreenTurretPoint()
{
    return FindWaypoint([](WayPointInstance* waypoint) {
        // The reverse of the other queries: the waypoint must have no neighbours, and a single
        // linked group already rules it out.
        return waypoint->GetNeighbours().empty() && !waypoint->IsOnScreen() && waypoint->GetNumLinkedGroups() == 0;
    });
}

// Reads the cursor but does not move it. The starting point matters just for ties, where the
// strict comparison keeps the first waypoint met.
WayPointInstance* MapSection::GetWaypointClosestToPos(_Vector2<float> const& position)
{
    float const width = m_bounds.right - m_bounds.left;
    // Limits the search to the width of the playable bounds, compared as squares to avoid a root.
    // At width 100 the limit is 10000, so a waypoint exactly 100 away is not returned, and the
    // result is null if none is nearer.
    float best = width * width;
    WayPointInstance* closest = nullptr;
    u32 const count = static_cast<u32>(m_waypoints.size());
    // Guards the modulo against an empty list and brings a cursor past the end back into range.
    u32 const start = count == 0 ? 0 : m_waypointIndex % count;
    for (u32 step = 0; step < count; ++step)
    {
        WayPointInstance* waypoint = m_waypoints[(start + step) % count];
        float const dx = waypoint->GetPosition().x - position.x;
        float const dy = waypoint->GetPosition().y - position.y;
        float const distance = dx * dx + dy * dy;
        if (distance < best)
        {
            best = distance;
            closest = waypoint;
        }
    }
    return closest;
}
