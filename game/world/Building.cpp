/*
 * Builds, damages and takes down a building of one piece or of four pieces in a grid, each with
 * its own life, collision circle and roof, shadow and damage sprites. Init lays out the pieces;
 * later TakeDamage or the robot head test in Update can kill one, which plays its effects and
 * scores once and then stands for a short collapse time. After that the piece drops its sprites,
 * and the others of a four-piece building get animations that fit the gap. The building sets
 * itself to be destroyed once no piece is left standing.
 */
#include "Building.h"

#include "BuildingProperties.h"
#include "ContinentProperties.h"
#include "CityLinks.h"
#include "MapSectionProperties.h"
#include "Scoring.h"
#include "WorldManager.h"

#include "game/base/DebugProperties.h"
#include "game/base/GameCamera.h"
#include "game/base/GamePropertyEnums.h"
#include "game/base/LinkCheck.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/CombatLinks.h"
#include "game/entities/EntityBuilderSetup.h"
#include "game/entities/EntityGameLinks.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Explosion.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/robot/SnakeWorld.h"

#include <algorithm>

namespace
{
namespace BuildingLocal
{
EntityBuilderSetup::Entry s_setupEntry(BUILDER_ORDER_BUILDING, "Building", &MakeEntityBuilder<Building::Builder>);

const u32 kCollisionTypeBuilding = 16;
const int kPieceA = 0;
const int kPieceB = 1;
const int kPieceC = 2;
const int kPieceD = 3;
/// A killed piece collapses this long before it is gone.
const float kCollapseTime = 0.1f;
/// Damage overlay steps, as shares of a piece's life.
const float kHeavyDamage = 0.4f;
const float kLightDamage = 0.8f;
/// The building's circle: about the whole grid for four pieces, about the piece for one.
const float kFourPieceRadius = 1.2f;
const float kOnePieceRadius = 0.5f;
const float kEmptyPieceRadius = 1.0f;
const float kOverlayScale = 2.0f;
/// The collapse shake.
const int kShakeMode = 2;
const float kShakeAmplitude = 1.75f;
const float kShakeRate = 36.0f;
const float kShakeStrength = 0.125f;
const char* const kPowerupSegment = "powerup";
/// The small copy in a HUD target window fills this share of the window and lets the HUD show
/// through a little.
const float kMiniTargetShare = 0.8f;
const u32 kMiniTargetAlpha = 180;
const char* const kIdle = "idle";
const char* const kDamage01 = "Damage01";
const char* const kDamage02 = "Damage02";
const char* const kPieceIdle[Building::kPieceCount] = {"pieceAIdle", "pieceBIdle", "pieceCIdle", "pieceDIdle"};

/// One step of re-dressing a four-piece building: when `condition` (a piece index, or -1 for
/// always) is removed, the pieces named get their animations; with `orElse` only the first
/// standing one of the two does.
struct Redress
{
    int m_condition;
    int m_first;
    char const* m_firstAnimation;
    int m_second;
    char const* m_secondAnimation;
    bool m_orElse;
};
// Two steps for the direct neighbours, then one for each other piece that may already be gone.
const int kRedressSteps = 5;
// The row is the piece just removed. A later step overrides an earlier one: with D already gone,
// removing A first gives B pieceBDamage02 and C pieceCDamage01, then the step for D changes them
// to pieceBDamage03 and pieceCDamage03.
const Redress kRedress[Building::kPieceCount][kRedressSteps] = {
    // A removed.
    {{-1, kPieceB, "pieceBDamage02", -1, nullptr, false},
     {-1, kPieceC, "pieceCDamage01", -1, nullptr, false},
     {kPieceB, kPieceC, "pieceCDamage01", kPieceD, "pieceDDamage01", false},
     {kPieceC, kPieceB, "pieceBDamage02", kPieceD, "pieceDDamage02", true},
     {kPieceD, kPieceB, "pieceBDamage03", kPieceC, "pieceCDamage03", false}},
    // B removed.
    {{-1, kPieceA, "pieceADamage02", -1, nullptr, false},
     {-1, kPieceD, "pieceDDamage01", -1, nullptr, false},
     {kPieceA, kPieceC, "pieceCDamage01", kPieceD, "pieceDDamage01", false},
     {kPieceD, kPieceA, "pieceADamage02", kPieceC, "pieceCDamage02", false},
     {kPieceC, kPieceA, "pieceADamage03", kPieceD, "pieceDDamage03", true}},
    // C removed.
    {{-1, kPieceA, "pieceADamage01", -1, nullptr, false},
     {-1, kPieceD, "pieceDDamage02", -1, nullptr, false},
     {kPieceA, kPieceB, "pieceBDamage02", kPieceD, "pieceDDamage02", true},
     {kPieceD, kPieceA, "pieceADamage01", kPieceB, "pieceBDamage01", false},
     {kPieceB, kPieceA, "pieceADamage03", kPieceD, "pieceDDamage03", true}},
    // D removed.
    {{-1, kPieceB, "pieceBDamage01", -1, nullptr, false},
     {-1, kPieceC, "pieceCDamage02", -1, nullptr, false},
     {kPieceB, kPieceA, "pieceADamage02", kPieceC, "pieceCDamage02", false},
     {kPieceC, kPieceA, "pieceADamage01", kPieceB, "pieceBDamage01", false},
     {kPieceA, kPieceB, "pieceBDamage03", kPieceC, "pieceCDamage03", false}},
};

// Returns null when there is no manager, template name or sprite builder, or when the created
// entity is not an AnimatedSprite. A building without a damage sprite name therefore has no
// overlay, and users of a sprite must test it first.
AnimatedSprite* CreateSprite(Vantle::AsciiString const& templateName, int layer, _Vector2<float> const& position)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr || templateName.IsEmpty() || manager->GetBuilder(ENTITY_TYPE_SPRITE) == nullptr)
    {
        return nullptr;
    }
    EntitySpawnInfo info;
    info.m_position = position;
    info.m_drawLayer = layer;
    return dynamic_cast<AnimatedSprite*>(manager->Create(ENTITY_TYPE_SPRITE, &info, templateName));
}

// Takes the pointer by reference and clears it, so a second call does nothing and no piece keeps a
// sprite that is on its way out.
void DestroySprite(AnimatedSprite*& sprite)
{
    if (sprite != nullptr)
    {
        sprite->SetToDestroy();
        sprite = nullptr;
    }
}

float FrameWidth(AnimatedSprite const* sprite)
{
    SpriteAnimationProperties const* animation = sprite != nullptr ? sprite->GetCurrentAnimation() : nullptr;
    return animation != nullptr ? static_cast<float>(animation->m_frameWidth) : 0.0f;
}

float FrameHeight(AnimatedSprite const* sprite)
{
    SpriteAnimationProperties const* animation = sprite != nullptr ? sprite->GetCurrentAnimation() : nullptr;
    return animation != nullptr ? static_cast<float>(animation->m_frameHeight) : 0.0f;
}

// The modifier of the continent that the session's city belongs to. A break anywhere in the chain
// gives 1, which leaves the score as it is.
float BuildingsScoreModifier(CityLinks const* links)
{
    WorldManager* world = links != nullptr ? links->m_worldManager : nullptr;
    WorldManager::CityBase* city = world != nullptr ? world->GetSessionCity() : nullptr;
    ContinentProperties const* continent = city != nullptr ? city->GetContinent() : nullptr;
    return continent != nullptr ? continent->m_buildingsScoreModifier : 1.0f;
}

_Vector2<float> Midpoint(_Vector2<float> const& a, _Vector2<float> const& b)
{
    return _Vector2<float>((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}
} // namespace BuildingLocal
} // namespace

Building::BuildingSection::BuildingSection()
    : m_building(nullptr),
      m_removed(true),
      m_timer(0.0f),
      m_life(0.0f),
      m_maxLife(0.0f),
      m_sprite(nullptr),
      m_shadowSprite(nullptr),
      m_damageSprite(nullptr),
      m_killed(false),
      m_index(-1)
{
}

// Forgets the sprites without destroying them. A piece that still has sprites must go through
// Destroy first, or nothing here could reach them again. The piece counts as removed, so the three
// unused slots of a one-piece building never keep it standing.
void Building::BuildingSection::MakeEmpty(Building* building)
{
    m_building = building;
    m_removed = true;
    m_index = -1;
    m_position = _Vector2<float>();
    m_timer = 0.0f;
    m_life = 0.0f;
    m_maxLife = 0.0f;
    m_sprite = nullptr;
    m_shadowSprite = nullptr;
    m_damageSprite = nullptr;
    m_killed = false;
    m_collision = Vantle::ColCircle();
}

void Building::BuildingSection::Build(Building* building, int index, _Vector2<float> const& position,
                                      _Vector2<float> const& scale)
{
    using namespace BuildingLocal;
    MakeEmpty(building);
    BuildingProperties const* properties = building->m_buildingProperties;
    // Set before the properties are checked: a piece without properties has no life or sprites but
    // still stands, so the building is not destroyed at its first Update.
    m_removed = false;
    m_index = index;
    m_position = position;
    m_life = properties != nullptr ? properties->m_life : 0.0f;
    m_maxLife = m_life;
    if (properties == nullptr)
    {
        return;
    }
    bool const four = properties->IsFourSided();
    _Vector2<float> const spriteScale(properties->m_size.x * scale.x, properties->m_size.y * scale.y);
    Vantle::AsciiString const animation(four ? kPieceIdle[index] : kIdle);
    m_sprite = CreateSprite(properties->m_sprite, DRAWLAYER_BUILDINGS, position);
    if (m_sprite != nullptr)
    {
        m_sprite->SetScale(spriteScale);
        // The animation must be playing before the frame is measured below; without a current
        // animation it measures 0 and the pieces would all land on one spot.
        m_sprite->PlayAnimation(animation);
    }
    m_shadowSprite = CreateSprite(properties->m_sprite, DRAWLAYER_SHADOWS, position);
    if (m_shadowSprite != nullptr)
    {
        m_shadowSprite->SetScale(spriteScale);
        m_shadowSprite->SetColour(properties->m_shadowColour);
    }
    m_damageSprite = CreateSprite(properties->m_damageSprite, DRAWLAYER_BUILDINGS_DAMAGE, position);
    if (m_damageSprite != nullptr)
    {
        m_damageSprite->PlayAnimation(Vantle::AsciiString(kDamage01));
        m_damageSprite->SetScale(_Vector2<float>(kOverlayScale * spriteScale.x, kOverlayScale * spriteScale.y));
        m_damageSprite->SetAngle(building->m_angle);
        // UpdateDamageOverlay relies on the overlay starting on Damage01 and invisible to tell
        // which step has been shown.
        m_damageSprite->SetVisible(false);
        // The overlay always shows one frame.
        m_damageSprite->SetPlaybackSpeed(0.0f);
    }
    float const w = FrameWidth(m_sprite) * spriteScale.x;
    float const h = FrameHeight(m_sprite) * spriteScale.y;
    _Vector2<float> centre = position;
    // Take scaled frames of 100 by 80 and a building at (0, 0). A is centred on (50, -40). The
    // others are built from that centre: B at (150, -40), C at (50, -120), D at (150, -120). The
    // single piece of a one-piece building uses the case of A.
    switch (index)
    {
    case kPieceA:
        centre = _Vector2<float>(position.x + w / 2.0f, position.y - h / 2.0f);
        break;
    case kPieceB:
        centre = _Vector2<float>(position.x + w, position.y);
        break;
    case kPieceC:
        centre = _Vector2<float>(position.x, position.y - h);
        break;
    default:
        centre = _Vector2<float>(position.x + w, position.y - h);
        break;
    }
    SetAnimation(animation);
    SetPos(centre);
    if (m_sprite != nullptr)
    {
        m_sprite->SetAngle(building->m_angle);
    }
    if (m_shadowSprite != nullptr)
    {
        m_shadowSprite->SetAngle(building->m_angle);
    }
    m_collision.SetPosition(centre);
    m_collision.SetRadius(m_sprite != nullptr ? FrameWidth(m_sprite) * kOnePieceRadius * spriteScale.x : kEmptyPieceRadius);
}

void Building::BuildingSection::Update(float dt)
{
    if (m_removed)
    {
        return;
    }
    m_timer += dt;
    // Kill resets the timer, so this counts from the kill. With steps of 0.04 the piece goes at
    // the third update, at 0.12.
    if (m_killed && m_timer > BuildingLocal::kCollapseTime)
    {
        Destroy();
        if (m_building->m_buildingProperties != nullptr && m_building->m_buildingProperties->IsFourSided())
        {
            m_building->RemoveBuildingSection(m_index);
        }
    }
}

bool Building::BuildingSection::TestSnakeHeadCollision()
{
    CityLinks* links = m_building->GetCityLinks();
    if (m_removed || m_killed || links == nullptr || !links->TestRobotHeadCollision(m_collision))
    {
        return false;
    }
    // The life is left untouched, which is how Kill tells being run over from life running out.
    Kill();
    return true;
}

// Returns the life actually lost, so 50 damage on a life of 30 returns 30. A negative amount heals
// up to the maximum and returns a negative value: -20 at 90 of 100 gives -10. A removed piece, a
// missing shape or a miss returns 0.
float Building::BuildingSection::TakeDamage(float amount, Vantle::ABCollision2D* shape)
{
    if (m_removed || shape == nullptr || !m_collision.Collide(*shape))
    {
        return 0.0f;
    }
    float const before = m_life;
    m_life -= amount;
    if (m_life < 0.0f)
    {
        // Clamped so that the loss returned is never more than the piece had, and before Kill,
        // which picks the collapse sound when no life is left.
        m_life = 0.0f;
        Kill();
    }
    else if (m_life > m_maxLife)
    {
        m_life = m_maxLife;
    }
    UpdateDamageOverlay();
    return before - m_life;
}

// Shows each damage step once. With a maximum of 100, life below 80 shows Damage01 and life below
// 40 shows Damage02. The heavy step is tested first, so one hit from 100 to 30 goes straight to
// Damage02. Healing does not take an overlay back.
void Building::BuildingSection::UpdateDamageOverlay()
{
    using namespace BuildingLocal;
    if (m_damageSprite == nullptr)
    {
        return;
    }
    bool const four = m_building->m_buildingProperties != nullptr && m_building->m_buildingProperties->IsFourSided();
    SpriteAnimationProperties const* current = m_damageSprite->GetCurrentAnimation();
    bool const onFirstStep = current != nullptr && current->GetID() == kDamage01;
    if (m_life < kHeavyDamage * m_maxLife && onFirstStep)
    {
        m_damageSprite->PlayAnimation(Vantle::AsciiString(kDamage02));
    }
    else if (m_life < kLightDamage * m_maxLife && !m_damageSprite->IsVisible())
    {
        m_damageSprite->PlayAnimation(Vantle::AsciiString(kDamage01));
    }
    else
    {
        return;
    }
    // A four-piece overlay holds one frame per piece.
    m_damageSprite->SetFrameIndex(four ? m_index : 0);
    BuildingProperties const* properties = m_building->m_buildingProperties;
    EntityGameLinks::PlayCue(properties != nullptr ? properties->m_soundDamage : Vantle::AsciiString());
    m_damageSprite->SetVisible(true);
}

void Building::BuildingSection::Kill()
{
    using namespace BuildingLocal;
    // A collapsing piece can still be hit, so this guard keeps the score, the sound and the
    // explosions to one time.
    if (m_killed)
    {
        return;
    }
    BuildingProperties const* properties = m_building->m_buildingProperties;
    if (properties != nullptr)
    {
        EntityGameLinks::PlayCue(m_life > 0.0f ? properties->m_soundRunOver : properties->m_soundCollapse);
    }
    m_killed = true;
    m_timer = 0.0f;
    CityLinks* links = m_building->GetCityLinks();
    if (links != nullptr && m_building->IsScenarioBuilding())
    {
        links->ForceRobotRetarget();
    }
    if (links != nullptr && m_building->IsPowerupBuilding())
    {
        links->SpawnSegmentOnScreen(Vantle::AsciiString(kPowerupSegment), m_position);
    }
    EntityManager* manager = EntityManager::GetInstance();
    if (properties != nullptr && manager != nullptr && manager->GetBuilder(ENTITY_TYPE_EXPLOSION) != nullptr)
    {
        EntitySpawnInfo info;
        info.m_position = m_position;
        info.m_secondary = _Vector2<float>(0.0f, properties->m_explosionScale);
        info.m_angle = links != nullptr ? links->GetRobotHeading() : 0.0f;
        // The building as the source marks the explosion as one a building caused.
        info.m_owner = m_building;
        for (Vantle::AsciiString const* name : {&properties->m_explosion, &properties->m_explosion2})
        {
            if (!name->IsEmpty())
            {
                manager->Create(ENTITY_TYPE_EXPLOSION, &info, *name);
            }
        }
    }
    GameCamera* camera = EntityGameLinks::GetGameCamera();
    if (camera != nullptr)
    {
        camera->GetShake().Start(kShakeMode, kShakeAmplitude, kShakeRate, kShakeStrength);
    }
    int const score = properties != nullptr ? properties->m_scoreValue : 0;
    if (links != nullptr)
    {
        // Adding 0.5 before the cast rounds to the nearest whole score: a value of 25 with
        // modifier 1.5 gives 37.5 and adds 38.
        links->AddScore(static_cast<i32>(BuildingsScoreModifier(links) * static_cast<float>(score) + 0.5f));
        links->ShowScorePopup(score, m_position);
    }
}

// Removes the piece without effects or score, which belong to Kill. The index and position stay,
// as the re-dressing and the building's circle still use them.
void Building::BuildingSection::Destroy()
{
    m_removed = true;
    BuildingLocal::DestroySprite(m_sprite);
    BuildingLocal::DestroySprite(m_shadowSprite);
    BuildingLocal::DestroySprite(m_damageSprite);
}

void Building::BuildingSection::SetAnimation(Vantle::AsciiString const& name)
{
    if (m_sprite != nullptr)
    {
        m_sprite->PlayAnimation(name);
    }
    if (m_shadowSprite != nullptr)
    {
        m_shadowSprite->PlayAnimation(name);
    }
}

// Moves all that belongs to the piece. The roof goes first, because the shadow is cut against it.
// With shadow offsets 6 and 4, a roof at (100, 50) has its shadow at (94, 46).
void Building::BuildingSection::SetPos(_Vector2<float> const& position)
{
    m_position = position;
    if (m_sprite != nullptr)
    {
        m_sprite->SetPos(position);
    }
    if (m_shadowSprite != nullptr)
    {
        BuildingProperties const* properties = m_building->m_buildingProperties;
        float const offsetX = properties != nullptr ? properties->m_shadowOffsetX : 0.0f;
        float const offsetY = properties != nullptr ? properties->m_shadowOffsetY : 0.0f;
        m_shadowSprite->SetPos(_Vector2<float>(position.x - offsetX, position.y - offsetY));
        // The roof, drawn later over the shadow, hides the shadow but for the strip it is cast
        // beside the roof: only that strip is shaded.
        if (m_sprite != nullptr)
        {
            m_shadowSprite->HideUnder(*m_sprite, kRoofSoftRim);
        }
    }
    if (m_damageSprite != nullptr)
    {
        m_damageSprite->SetPos(position);
    }
    m_collision.SetPosition(position);
}

Building::Building()
    : m_mapSectionId(0),
      m_inCollisionList(false),
      m_replacement(MapSection::BUILDINGREPLACEMENT_NONE),
      m_buildingProperties(nullptr)
{
    m_collisionShape = &m_circle;
    for (BuildingSection& piece : m_pieces)
    {
        piece.MakeEmpty(this);
    }
}

Building::~Building()
{
    // m_circle is gone by the time the base destructor runs, so the pointer to it is cleared
    // first.
    m_collisionShape = nullptr;
}

void Building::SetProperty(_GamePropertyPtr<GamePropertyContainer> property)
{
    Entity::SetProperty(property);
    m_buildingProperties =
        static_cast<BuildingProperties*>(GameProperty::TryCastTo(property.Get(), &BuildingProperties::TypeInfo));
}

// Sets the state anew, so a building can be initialised again after use. Without info it stands at
// the origin with angle 0 and scale 1; m_secondary carries the scale. SetProperty must have run
// before, as the number of pieces, their size and their life come from the properties.
void Building::Init(EntitySpawnInfo* info)
{
    using namespace BuildingLocal;
    m_mapSectionId = 0;
    m_collisionType = kCollisionTypeBuilding;
    m_inCollisionList = false;
    m_replacement = MapSection::BUILDINGREPLACEMENT_NONE;
    m_groupProperties = _GamePropertyPtr<BuildingGroup>();
    m_position = info != nullptr ? info->m_position : _Vector2<float>();
    m_angle = WrapAngle(info != nullptr ? info->m_angle : 0.0f);
    _Vector2<float> const scale = info != nullptr ? info->m_secondary : _Vector2<float>(1.0f, 1.0f);
    for (BuildingSection& piece : m_pieces)
    {
        piece.MakeEmpty(this);
    }
    m_pieces[kPieceA].Build(this, kPieceA, m_position, scale);
    if (m_buildingProperties != nullptr && m_buildingProperties->IsFourSided())
    {
        _Vector2<float> const a = m_pieces[kPieceA].GetPosition();
        for (int index = kPieceB; index < kPieceCount; ++index)
        {
            m_pieces[index].Build(this, index, a, scale);
        }
    }
    AnimatedSprite const* sprite = m_pieces[kPieceA].GetSprite();
    m_circle = Vantle::ColCircle();
    if (sprite != nullptr && m_buildingProperties != nullptr)
    {
        bool const four = m_buildingProperties->IsFourSided();
        // With square frames of 100, a piece's circle of radius 50 sits 70.7 from the grid centre
        // and reaches 120.7 from it. The four-piece share gives the building's circle a radius of
        // 120, which covers nearly all of the four.
        float const share = four ? kFourPieceRadius : kOnePieceRadius;
        m_circle.SetRadius(FrameWidth(sprite) * share * m_buildingProperties->m_size.x * scale.x);
        PlaceCollisionCircle();
    }
    SumLife();
    m_maxHealth = m_health;
}

// The midpoint of the diagonal pieces A and D is the centre of the grid: (50, -40) and (150, -120)
// give (100, -80). This holds after either is removed, because Destroy keeps the position.
void Building::PlaceCollisionCircle()
{
    bool const four = m_buildingProperties != nullptr && m_buildingProperties->IsFourSided();
    _Vector2<float> const& a = m_pieces[BuildingLocal::kPieceA].GetPosition();
    m_circle.SetPosition(four ? BuildingLocal::Midpoint(a, m_pieces[BuildingLocal::kPieceD].GetPosition()) : a);
}

// The building's health is derived from its pieces, so it has to be summed again after their life
// changes.
void Building::SumLife()
{
    m_health = 0.0f;
    for (BuildingSection const& piece : m_pieces)
    {
        m_health += piece.GetLife();
    }
}

// Pieces are destroyed directly rather than killed, so clearing a building away gives no score or
// explosion here. It must leave the collision list, which would otherwise keep a pointer to a
// building that is gone.
void Building::Destroy()
{
    for (BuildingSection& piece : m_pieces)
    {
        if (!piece.IsRemoved())
        {
            piece.Destroy();
        }
    }
    LeaveCollisionList();
    CityLinks* links = GetCityLinks();
    if (links != nullptr)
    {
        links->OnBuildingKill(this);
    }
}

// Refused once piece A is killed, because Kill spawns the segment itself.
bool Building::ReleasePowerup()
{
    CityLinks* links = GetCityLinks();
    if (!IsPowerupBuilding() || IsSetToDestroy() || m_pieces[BuildingLocal::kPieceA].IsKilled() || links == nullptr)
    {
        return false;
    }
    links->SpawnSegmentOnScreen(Vantle::AsciiString(BuildingLocal::kPowerupSegment), m_position);
    return true;
}

// The pieces are shifted by the same difference, so the grid keeps its layout. The circle comes
// last, since it is placed from the pieces.
void Building::SetPos(_Vector2<float> const& position)
{
    _Vector2<float> const shift(position.x - m_position.x, position.y - m_position.y);
    for (BuildingSection& piece : m_pieces)
    {
        _Vector2<float> const& at = piece.GetPosition();
        piece.SetPos(_Vector2<float>(at.x + shift.x, at.y + shift.y));
    }
    m_position = position;
    PlaceCollisionCircle();
}

void Building::SetAngle(float degrees)
{
    m_angle = WrapAngle(degrees);
    for (BuildingSection& piece : m_pieces)
    {
        // The overlays keep the angle they were made with.
        if (piece.GetSprite() != nullptr)
        {
            piece.GetSprite()->SetAngle(degrees);
        }
        if (piece.GetShadowSprite() != nullptr)
        {
            piece.GetShadowSprite()->SetAngle(degrees);
        }
    }
}

u32 Building::GetCollisionType()
{
    return BuildingLocal::kCollisionTypeBuilding;
}

// Pieces age before the head test, so one that is run over in this update starts its collapse time
// in the next.
void Building::Update(float dt)
{
    if (IsSetToDestroy())
    {
        return;
    }
    Builder* builder = dynamic_cast<Builder*>(m_builder);
    GameCamera* camera = EntityGameLinks::GetGameCamera();
    if (builder != nullptr && camera != nullptr)
    {
        float const dx = m_position.x - camera->GetPosition().x;
        float const dy = m_position.y - camera->GetPosition().y;
        // Both sides are squared, which spares a square root; a building exactly at the radius
        // counts as near.
        bool const near = dx * dx + dy * dy <= EntityGameLinks::GetCollisionRadiusSquared();
        if (m_inCollisionList && !near)
        {
            LeaveCollisionList();
        }
        else if (!m_inCollisionList && near)
        {
            JoinCollisionList();
        }
    }
    for (BuildingSection& piece : m_pieces)
    {
        piece.Update(dt);
    }
    CityLinks* links = GetCityLinks();
    // The building's circle is a coarse first test that spares testing each piece. A flying robot
    // runs over nothing.
    if (links != nullptr && !links->IsRobotFlying() && links->TestRobotHeadCollision(m_circle))
    {
        for (BuildingSection& piece : m_pieces)
        {
            piece.TestSnakeHeadCollision();
        }
    }
    bool standing = false;
    for (BuildingSection const& piece : m_pieces)
    {
        // A collapsing piece still counts as standing, so the building lasts until its last
        // collapse is over.
        standing = standing || !piece.IsRemoved();
    }
    if (!standing)
    {
        SetToDestroy();
    }
}

// One hit goes to a single piece: the first in the order A to D whose life changes. A shape
// touching fresh pieces A and B damages A alone. Without a source, or with a source that has no
// shape, no piece is hit.
float Building::TakeDamage(float damage, IEntity* source)
{
    DebugProperties const* debug = SnakeWorld::GetInstance().m_debugProperties;
    if (debug != nullptr && debug->m_disableBuildingDamage)
    {
        return 0.0f;
    }
    Vantle::ABCollision2D* shape = source != nullptr ? source->GetCollisionShape() : nullptr;
    float lost = 0.0f;
    for (BuildingSection& piece : m_pieces)
    {
        lost = piece.TakeDamage(damage, shape);
        if (lost != 0.0f)
        {
            break;
        }
    }
    SumLife();
    return lost;
}

void Building::SetGroupProperties(_GamePropertyPtr<BuildingGroup> const& group)
{
    m_groupProperties = group;
}

_Vector2<float> Building::GetSpriteCentre() const
{
    if (m_buildingProperties != nullptr && m_buildingProperties->IsFourSided())
    {
        return m_position;
    }
    AnimatedSprite* sprite = m_pieces[BuildingLocal::kPieceA].GetSprite();
    return sprite != nullptr ? sprite->GetPos() : m_pieces[BuildingLocal::kPieceA].GetPosition();
}

// Frame size before scaling, doubled both ways for the grid of two by two: 64 by 48 gives 128 by
// 96.
_Vector2<float> Building::GetSpriteSize() const
{
    AnimatedSprite const* sprite = m_pieces[BuildingLocal::kPieceA].GetSprite();
    float const factor = m_buildingProperties != nullptr && m_buildingProperties->IsFourSided() ? 2.0f : 1.0f;
    return _Vector2<float>(BuildingLocal::FrameWidth(sprite) * factor, BuildingLocal::FrameHeight(sprite) * factor);
}

void Building::RemoveBuildingSection(int index)
{
    if (index < 0 || index >= kPieceCount)
    {
        return;
    }
    auto dress = [this](int piece, char const* animation) {
        if (piece >= 0 && !m_pieces[piece].IsRemoved())
        {
            m_pieces[piece].SetAnimation(Vantle::AsciiString(animation));
        }
    };
    for (BuildingLocal::Redress const& step : BuildingLocal::kRedress[index])
    {
        if (step.m_condition >= 0 && !m_pieces[step.m_condition].IsRemoved())
        {
            continue;
        }
        if (step.m_orElse)
        {
            // Take A removed with C already gone. B and D are left, and only B changes, because it
            // still stands; D is dressed only when B is gone too.
            if (!m_pieces[step.m_first].IsRemoved())
            {
                dress(step.m_first, step.m_firstAnimation);
            }
            else
            {
                dress(step.m_second, step.m_secondAnimation);
            }
            continue;
        }
        dress(step.m_first, step.m_firstAnimation);
        if (step.m_second >= 0)
        {
            dress(step.m_second, step.m_secondAnimation);
        }
    }
}

// Draws piece A and its overlay once more, inside a HUD slot. These are the same sprites that show
// the building in the world, so scale, position, layer and colour are saved, changed for one draw
// and put back.
void Building::DrawInMiniTarget(Vantle::ComponentVisual* visual)
{
    using namespace BuildingLocal;
    AnimatedSprite* sprite = m_pieces[kPieceA].GetSprite();
    CombatLinks const& links = CombatLinks::Get();
    _Vector2<float> slot;
    float height = 0.0f;
    // The order matters: the link has to be set before it is called, and the call fills in slot
    // and height.
    if (sprite == nullptr || !LinkCheck::IsSet(links.m_miniTargetSlot, "CombatLinks.m_miniTargetSlot") ||
        !links.m_miniTargetSlot(visual, slot, height))
    {
        return;
    }
    // The longer side sets the scale: a slot of height 50 and a sprite of 200 by 100 give 50 / 200
    // * 0.8 = 0.2.
    float const size = std::max(sprite->GetWidth(), sprite->GetHeight());
    // A sprite without size cannot be fitted to the slot.
    if (size <= 0.0f)
    {
        return;
    }
    // The overlay is fitted by the building's own sprite, so its cracks stay where they were.
    float const k = height / size * kMiniTargetShare;
    for (AnimatedSprite* drawn : {sprite, m_pieces[kPieceA].GetDamageSprite()})
    {
        if (drawn == nullptr)
        {
            continue;
        }
        _Vector2<float> const scale = drawn->GetScale();
        _Vector2<float> const position = drawn->GetPos();
        int const layer = drawn->GetDrawLayer();
        Colour const colour = drawn->GetColour();
        drawn->SetScale(scale * k);
        drawn->SetPos(slot);
        drawn->SetDrawLayer(DRAWLAYER_UI);
        // Replaces the alpha byte alone: 0xFF336699 becomes 0xB4336699, as 180 is 0xB4.
        drawn->SetColour(Colour((colour.GetARGB() & 0x00FFFFFFu) | (kMiniTargetAlpha << 24)));
        drawn->DrawNow(0);
        drawn->SetScale(scale);
        drawn->SetPos(position);
        drawn->SetDrawLayer(layer);
        drawn->SetColour(colour);
    }
}

// m_inCollisionList mirrors the list: here it keeps a building from being added twice, and in
// LeaveCollisionList from being removed when it is not in.
void Building::JoinCollisionList()
{
    Builder* builder = dynamic_cast<Builder*>(m_builder);
    if (builder == nullptr || m_inCollisionList)
    {
        return;
    }
    builder->GetCollisionList().Add(this);
    m_inCollisionList = true;
}

CityLinks* Building::GetCityLinks() const
{
    Builder const* builder = dynamic_cast<Builder const*>(m_builder);
    return builder != nullptr ? builder->GetCityLinks() : nullptr;
}

void Building::LeaveCollisionList()
{
    Builder* builder = dynamic_cast<Builder*>(m_builder);
    if (builder == nullptr || !m_inCollisionList)
    {
        return;
    }
    builder->GetCollisionList().Remove(this);
    m_inCollisionList = false;
}

Building::Builder::Builder()
    : TypedEntityBuilder<Building>(ENTITY_TYPE_BUILDING, Vantle::AsciiString("BuildingProperties"), kPoolSize, 0),
      m_cityLinks(nullptr)
{
    // Leaves the builder with exactly one collision list, its own m_collisionList, dropping
    // whatever the list of lists held before.
    m_collisionLists.clear();
    m_collisionLists.push_back(&m_collisionList);
}
