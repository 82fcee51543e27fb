#include "Map.h"

#include "ContinentProperties.h"
#include "FightReport.h"
#include "MapDirection.h"
#include "MapSectionProperties.h"
#include "WorldPropertyDeclare.h"

#include "core/math/Random.h"
#include "core/math/RandomSelectorRegrowth.h"
#include "game/base/GameTextureReference.h"
#include "game/entities/EntityGameLinks.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"

#include <algorithm>
#include <string>


namespace
{
namespace MapLocal
{
/// A section this far from the origin along a direction no longer grows that way.
const float kGrowthLimit = 2000.0f;
/// Beyond this distance a direction is offered less often.
const float kGrowthSlowdown = 1000.0f;
const float kNearChance = 1.0f;
const float kFarChance = 0.3f;
const float kDirectionRegrowth = 1.0f;
const int kNorth = 0;
const int kEast = 1;
const int kSouth = 2;
const int kWest = 3;
/// The fly-in section is entered from the west.
const int kFlyInEntryEdge = kWest;
/// The first section is entered from the south.
const int kFirstEntryEdge = kSouth;
/// The robot comes down to the first section, by decreasing y, from the fly-in section north-west
/// of it.
const int kFirstTravelDirection = 0;
/// The batch layer the ground lies in, under everything else of the fight.
const int kGroundLayer = 0;
/// The ground's texels are whole colour: white vertices at full alpha show them as they are.
const float kWhite = 255.0f;

/// The part `area` of the ground quad, its texture coordinates those of the whole quad there: u
/// from 0 at its left to 1 at its right, v from 0 at its top (the largest y) to 1 at its bottom.
void AddGroundPiece(Vantle::VertBatchLayer* layer, MapSection::GroundQuad const& quad,
                    Vantle::VantleRectangleT<float> const& area)
{
    Vantle::VantleRectangleT<float> const& whole = quad.m_area;
    float const uLeft = (area.left - whole.left) / whole.Width();
    float const uRight = (area.right - whole.left) / whole.Width();
    float const vTop = (whole.bottom - area.bottom) / whole.Height();
    float const vBottom = (whole.bottom - area.top) / whole.Height();
    // The corners in the order a quad of the batch has them, for the same two triangles.
    Vantle::VertBatchVertex const corners[] = {
        {area.left, area.bottom, 0.0f, uLeft, vTop, kWhite, kWhite, kWhite, kWhite, 0.0f, 0.0f, 0.0f},
        {area.right, area.bottom, 0.0f, uRight, vTop, kWhite, kWhite, kWhite, kWhite, 0.0f, 0.0f, 0.0f},
        {area.right, area.top, 0.0f, uRight, vBottom, kWhite, kWhite, kWhite, kWhite, 0.0f, 0.0f, 0.0f},
        {area.left, area.top, 0.0f, uLeft, vBottom, kWhite, kWhite, kWhite, kWhite, 0.0f, 0.0f, 0.0f},
    };
    static unsigned short const kIndices[] = {0, 2, 1, 0, 3, 2};
    layer->AddIndexedTriangles(corners, 4, kIndices, 6, quad.m_texture, nullptr, nullptr, Vantle::VERTBATCHBLENDMODE_NONE, 0);
}

float RoundCoordinate(float value)
{
    return static_cast<float>(static_cast<int>(value + 0.5f));
}

void Grow(Vantle::VantleRectangleT<float>& bounds, Vantle::VantleRectangleT<float> const& other)
{
    bounds.left = std::min(bounds.left, other.left);
    bounds.top = std::min(bounds.top, other.top);
    bounds.right = std::max(bounds.right, other.right);
    bounds.bottom = std::max(bounds.bottom, other.bottom);
}
} // namespace MapLocal
} // namespace

Map::Map(CityLinks* links)
    : m_cityLinks(links), m_sectionPool("MapSections", kSectionPoolSize), m_waypointPool("WaypointMem", kWaypointPoolSize), m_currentSection(nullptr),
      m_travelDirection(MapLocal::kFirstTravelDirection)
{
}

Map::~Map()
{
    UnloadAllMapSections();
}

void Map::Init(ContinentProperties* continent)
{
    m_mapSections = continent != nullptr ? continent->m_mapSections : _GamePropertyPtr<GamePropertyContainer>();
    m_randomSections.clear();
    std::vector<MapSectionProperties*> all;
    for (int index = 0; m_mapSections && index < m_mapSections->GetSize(); ++index)
    {
        MapSectionProperties* section = ChildAtOfClass<MapSectionProperties>(m_mapSections.Get(), index);
        if (section == nullptr)
        {
            continue;
        }
        all.push_back(section);
        if (section->m_allowInRandomScenarios)
        {
            m_randomSections.push_back(section);
        }
    }
    if (m_randomSections.empty())
    {
        m_randomSections = all;
    }
    m_currentSection = nullptr;
    FightReport::Reset();
}

void Map::SetNextMapSection(Vantle::AsciiString const& name)
{
    MapSection* section = m_sectionPool.Take();
    if (section == nullptr)
    {
        FightReport::Report(FightReport::SECTION_POOL_EXHAUSTED, "every map section is in use; the map stays as it is");
        return;
    }
    section->Reset();
    LoadMapSection(name, section);
    m_activeSections.push_back(section);
    m_currentSection = section;
    UpdateVisualBounds();
}

MapSectionProperties* Map::ChooseSection(Vantle::AsciiString const& name) const
{
    if (name.IsEmpty())
    {
        if (m_randomSections.empty())
        {
            return nullptr;
        }
        return m_randomSections[Math::g_random.NextBelow(static_cast<u32>(m_randomSections.size()))];
    }
    return FindChildOfClass<MapSectionProperties>(m_mapSections.Get(), name);
}

int Map::ChooseGrowthDirection() const
{
    using namespace MapLocal;
    RandomSelectorRegrowth selector;
    selector.Init();
    MapSectionProperties const* properties = m_currentSection->GetProperties();
    int const open = properties != nullptr ? static_cast<int>(properties->m_mapOpenEdges) : 0;
    _Vector2<float> const& position = m_currentSection->GetPosition();
    for (int direction = 0; direction < kMapDirectionCount; ++direction)
    {
        if ((open & (1 << direction)) == 0)
        {
            continue;
        }
        _Vector2<float> const& vector = MAP_DIRECTION_VECTORS[direction];
        float const distance = position.x * vector.x + position.y * vector.y;
        if (distance >= kGrowthLimit)
        {
            continue;
        }
        float const chance = distance < kGrowthSlowdown ? kNearChance : kFarChance;
        selector.AddItem(RandomSelectorRegrowth::ChanceItem{chance, chance, kDirectionRegrowth, static_cast<u32>(direction), 0, false});
    }
    // Without an open direction the selector answers 0: the map grows north.
    return static_cast<int>(selector.SelectItem());
}

void Map::LoadMapSection(Vantle::AsciiString const& name, MapSection* section)
{
    using namespace MapLocal;
    MapSectionProperties* properties = ChooseSection(name);
    if (properties == nullptr && !name.IsEmpty())
    {
        // The fight goes on in a section of the continent's choosing.
        std::string const message = std::string("the continent has no map section \"") + name._GetPtr() + "\"; a random one is laid";
        FightReport::Report(FightReport::UNKNOWN_MAP_SECTION, message.c_str());
        properties = ChooseSection(Vantle::AsciiString());
    }
    if (!m_mapSections || m_mapSections->GetSize() == 0 || properties == nullptr)
    {
        return;
    }
    section->LoadTexture(properties);
    _Vector2<float> position(0.0f, 0.0f);
    int entryEdge = kFirstEntryEdge;
    _Vector2<float> newSize;
    section->GetMapSize(newSize);
    if (m_currentSection != nullptr)
    {
        position = m_currentSection->GetPosition();
        int const direction = ChooseGrowthDirection();
        _Vector2<float> currentSize;
        m_currentSection->GetMapSize(currentSize);
        float const stepX = currentSize.x / 2.0f + newSize.x / 2.0f + newSize.x / 2.0f;
        float const stepY = currentSize.y / 2.0f + newSize.y / 2.0f + newSize.y / 2.0f;
        switch (direction)
        {
        case kNorth:
            position.y += stepY;
            break;
        case kEast:
            position.x += stepX;
            break;
        case kSouth:
            position.y -= stepY;
            break;
        default:
            position.x -= stepX;
            break;
        }
        entryEdge = (direction + 2) % kMapDirectionCount;
    }
    else
    {
        MapSection* flyIn = m_sectionPool.Take();
        if (flyIn != nullptr)
        {
            flyIn->Reset();
            MapSectionProperties* flyInProperties = ChildAtOfClass<MapSectionProperties>(
                m_mapSections.Get(), static_cast<int>(Math::g_random.NextBelow(static_cast<u32>(m_mapSections->GetSize()))));
            flyIn->LoadTexture(flyInProperties);
            flyIn->SetEntryEdge(kFlyInEntryEdge);
            // One and a half of the first section's sizes west and north: the robot flies in across it.
            flyIn->Load(flyInProperties, _Vector2<float>(-(newSize.x / 2.0f + newSize.x), newSize.y / 2.0f + newSize.y),
                        m_waypointPool, m_cityLinks);
            m_activeSections.push_back(flyIn);
        }
    }
    position = _Vector2<float>(RoundCoordinate(position.x), RoundCoordinate(position.y));
    section->Load(properties, position, m_waypointPool, m_cityLinks);
    section->SetEntryEdge(entryEdge);
    // A section laid beside the current one is reached by moving away from the edge it is entered
    // by: the south edge (2) by increasing y (2), the west edge (3) by increasing x (3), and so on,
    // so the entry edge is the travel direction.
    m_travelDirection = m_currentSection != nullptr ? entryEdge : kFirstTravelDirection;
}

void Map::GetSectionStartPos(_Vector2<float>& position) const
{
    if (m_currentSection != nullptr)
    {
        position = m_currentSection->GetPosition();
    }
}

void Map::ClearPreviousSection()
{
    for (auto entry = m_activeSections.begin(); entry != m_activeSections.end();)
    {
        MapSection* section = *entry;
        if (section == m_currentSection)
        {
            ++entry;
            continue;
        }
        section->Unload(m_waypointPool, m_currentSection);
        m_sectionPool.GiveBack(section);
        entry = m_activeSections.erase(entry);
    }
    if (m_currentSection != nullptr)
    {
        m_visualBounds = m_currentSection->GetVisualBounds();
    }
}

void Map::UnloadAllMapSections()
{
    for (MapSection* section : m_activeSections)
    {
        section->Unload(m_waypointPool, nullptr);
        m_sectionPool.GiveBack(section);
    }
    m_activeSections.clear();
    m_currentSection = nullptr;
}

void Map::Update(float)
{
    for (MapSection* section : m_activeSections)
    {
        if (section->IsLoaded())
        {
            section->Update();
        }
    }
}

void Map::Draw()
{
    using namespace MapLocal;
    Vantle::VertBatchBase* batch = EntityGameLinks::GetVertBatch();
    Vantle::VertBatchLayer* layer = batch != nullptr ? batch->GetLayer(kGroundLayer) : nullptr;
    if (layer == nullptr)
    {
        return;
    }
    // The backgrounds first, then the linking pieces over them: the order their draw calls have,
    // since quads of one texture join one call.
    m_groundQuads.clear();
    m_linkingPieces.clear();
    for (MapSection* section : m_activeSections)
    {
        if (section->IsLoaded())
        {
            section->GetGroundQuads(m_groundQuads, m_linkingPieces);
        }
    }
    m_groundQuads.insert(m_groundQuads.end(), m_linkingPieces.begin(), m_linkingPieces.end());
    m_groundAreas.clear();
    for (MapSection::GroundQuad const& quad : m_groundQuads)
    {
        m_groundAreas.push_back(quad.m_area);
    }
    // Cut here, while the batch holds nothing after the ground and the pieces' texture
    // coordinates come from the whole quads: the batch's own cut then leaves them as they are
    // but for what other opaque quads hide.
    Vantle::RectangleOcclusion::FindVisiblePieces(m_groundAreas, m_visibleGround);
    unsigned int const firstCall = layer->GetDrawCallCount();
    for (Vantle::RectangleOcclusion::Piece const& piece : m_visibleGround)
    {
        AddGroundPiece(layer, m_groundQuads[piece.m_source], piece.m_area);
    }
    layer->MarkLaidApart(firstCall);
}

Vantle::VantleRectangleT<float> Map::GetSectionBounds() const
{
    return m_currentSection != nullptr ? m_currentSection->GetBounds() : Vantle::VantleRectangleT<float>();
}

void Map::GetSectionVisualBoundsWithEdges(Vantle::VantleRectangleT<float>& bounds) const
{
    _Vector2<float> size;
    if (m_currentSection != nullptr)
    {
        m_currentSection->GetMapSize(size);
    }
    bounds = Vantle::VantleRectangleT<float>(m_visualBounds.left - size.x / 2.0f, m_visualBounds.top - size.y / 2.0f,
                                             m_visualBounds.right + size.x / 2.0f, m_visualBounds.bottom + size.y / 2.0f);
}

void Map::SetWaypointSpritesEnabled(bool)
{
}

void Map::UpdateVisualBounds()
{
    m_visualBounds = m_currentSection->GetVisualBounds();
    for (MapSection const* section : m_activeSections)
    {
        if (section != m_currentSection)
        {
            MapLocal::Grow(m_visualBounds, section->GetVisualBounds());
        }
    }
}
