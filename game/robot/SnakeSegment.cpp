/*
 * Runs one link of the snake through its life: loose, attached, alarmed, tumbling and dead,
 * together with the pooled builder that packs segment pictures into a shared texture atlas. Insert
 * links a segment between its neighbours and gives it a gun and, where the template or a gadget
 * calls for one, a powerup; ToEmergency, ToDying and ToDead then take it out again. Update
 * dispatches on the state, and the state's own step sets position, wobble and draw scale before
 * UpdateVisuals copies them to the sprites. Flashes from damage, combining and dying share one
 * brightness value, which UpdateFlash sends to the body's effect. The static TestCombination
 * family decides which neighbours may merge, and ReInit turns a segment into the resulting
 * template.
 */
#include "SnakeSegment.h"

#include "core/base/ConsoleLog.h"
#include "core/base/MissingNames.h"
#include "core/math/Math.h"
#include "core/math/Random.h"
#include "game/base/DebugEnums.h"
#include "game/base/GamePropertyDeclare.h"
#include "game/base/GameStateMachine.h"
#include "game/base/GamePropertyTexture.h"
#include "game/base/GamePropertyTextureAtlas.h"
#include "game/base/GameTextureLoading.h"
#include "game/entities/AnimatedSprite.h"
#include "game/entities/CombatLinks.h"
#include "game/entities/EntityBuilderSetup.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Gun.h"
#include "game/entities/GunProperties.h"
#include "game/entities/Projectile.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/entities/SpriteProperties.h"
#include "game/robot/SegmentPowerupProperties.h"
#include "game/robot/SegmentPowerupShield.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeWorld.h"
#include "game/store/GadgetProperties.h"
#include "properties/GamePropertyManager.h"
#include "renderer/atlas/DynamicTextureAtlas.h"
#include "renderer/shaders/EffectProperty.h"
#include "renderer/shaders/EffectPropertyList.h"
#include "renderer/atlas/TextureAtlasRec.h"
#include "renderer/texturecache/DownScaleTextureLoader.h"
#include "renderer/texturedata/TextureLoader.h"
#include "scene/particles/IVantleParticleEmitter.h"

#include <algorithm>
#include <string>
#include <cmath>
#include <cstdio>

namespace
{
namespace SnakeSegmentLocal
{
/// A colour's alpha when it covers whatever lies below.
constexpr int kWholeAlpha = 255;
/// The camera's swing when a segment is thrown off the chain, and its shake where one dies.
constexpr float kEjectNudgeDuration = 10.0f;
constexpr float kEjectNudgeAmplitude = 20.0f;
constexpr float kEjectNudgeSwings = 3.0f;
constexpr int kDeathShakeMode = 0;
constexpr float kDeathShakeAmplitude = 20.0f;
constexpr float kDeathShakeRate = 10.0f;
constexpr float kDeathShakeDuration = 0.5f;
/// Seconds a segment has been attached before its colour counts as in use.
constexpr float kColourTimeDelay = 2.0f;
/// The rates below are given per frame at this frame rate and applied per elapsed time.
constexpr float kReferenceFrameRate = 60.0f;
// Applied through PerFrameToElapsed, this leaves about 5 per cent of the recent damage after one
// second, since 0.95 to the power 60 is roughly 0.046.
constexpr float kRecentDamageDecayPerFrame = 0.95f;
// The share of the remaining gap closed in one reference frame. UpdateMovement decays the gap that
// is left, so a step of 1/60 s closes 0.2 of it and a step of 1/30 s closes 1 - 0.8 * 0.8 = 0.36.
constexpr float kMovementFollowPerFrame = 0.2f;
constexpr float kDyingDecayPerFrame = 0.995f;
constexpr float kDyingSpeedLimit = 200.0f;
/// The tumbling drift along the heading, one unit per reference frame.
constexpr float kDyingDriftSpeed = 60.0f;
constexpr float kDyingSinkDepth = 32.0f;
constexpr float kDyingSpinMin = 60.0f;
constexpr float kDyingSpinRange = 180.0f;
// The waits between death beeps form a shrinking series: 0.4 s, then 0.4 / 1.2 = 0.333 s, then
// 0.278 s and so on. Its sum approaches 0.4 / (1 - 1 / 1.2) = 2.4 s, so the beeps crowd together
// just before the default dying time of 2.5 s runs out. Changing one of these values without the
// others moves that crescendo away from the explosion.
constexpr float kBeepIntervalStart = 0.4f;
constexpr float kBeepIntervalDivisor = 1.2f;
constexpr float kDyingFlashScale = 3.0f;
constexpr float kCampaignTimeDelay = 2.0f;
// The buff values are compared with m_buffKind, which holds a single kind at a time, so a segment
// cannot be under two buffs in the same frame.
constexpr int kBuffDamage = 4;
constexpr int kBuffInvulnerable = 3;
constexpr int kBuffRapidFire = 1;
// At the start of the flight the shadow offset is 1 + 40 = 41 times its normal length, and it
// shrinks linearly to 1 at the landing point.
constexpr float kFlyingShadowStretch = 40.0f;
constexpr float kHealthLow = 0.3f;
constexpr float kHealthHigh = 0.7f;
constexpr float kReflectTurn = 90.0f;
constexpr int kBodyColourCount = 6;
constexpr int kArmourTiers = 3;
/// The overlap test starts this many links toward the tail.
constexpr int kOverlapSkip = 6;
constexpr float kPi = 3.14159265f;
constexpr float kFocusFlashRate = 8.0f;
constexpr float kFocusFlashBase = 1.5f;
constexpr float kFocusFlashScale = 3.0f;
/// The slow motion held while a new powerup joins the chain.
constexpr float kPowerupSlowFactor = 0.05f;
constexpr float kPowerupSlowDuration = 2.0f;
/// The icon and the nuke shadow lie across the segment.
constexpr float kIconAngle = -45.0f;
/// The icon's colour pulse: one full turn of the sine per second.
constexpr float kIconPulseDegreesPerSecond = 360.0f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
/// How long a segment dies before it is lost, unless its builder says otherwise.
constexpr float kDefaultDyingTime = 2.5f;
char const* const kIconIdle = "idle";
char const* const kIconFlashSlow = "flashSlow";
char const* const kIconFlashFast = "flashFast";
/// The icon is drawn over the other sprites of its layer.
constexpr int kIconDrawKey = 1;
Vantle::AsciiString const kAtlasName("snakeAtlas");
/// The kinds of miss the armour overlays report: a picture file, and an atlas place that is
/// missing or does not take the picture.
char const* const kMissingTexture = "texture";
char const* const kMissingAtlasEntry = "atlas entry";
char const* const kIconSuffix = "Icon";
char const* const kNukeShadow = "powerupNukeShadow";
char const* const kColourMixNames[kBodyColourCount] = {"red", "orange", "yellow", "green", "blue", "purple"};

/// The colour's name for the warning crosshair's animations; "powerup" for the powerup kinds.
char const* WarningColourName(SnakeSegmentProperties const* properties)
{
    // Indexed by the numeric value of m_baseColour, so the order of the names must follow the
    // order of SegmentColour. Null properties count as index 0, and a value outside the table
    // falls back to "red" rather than reading past the end.
    static char const* const kNames[] = {"red", "orange", "yellow", "green", "blue", "purple", "head", "tail",
                                         "powerup", "powerup", "powerup", "RESOURCE"};
    int const colour = properties != nullptr ? static_cast<int>(properties->m_baseColour) : 0;
    return colour >= 0 && colour < static_cast<int>(sizeof(kNames) / sizeof(kNames[0])) ? kNames[colour] : "red";
}

/// The mixing table: two primaries in either order give the secondary.
struct MixRow
{
    SegmentColour::Colour m_a;
    SegmentColour::Colour m_b;
    SegmentColour::Colour m_result;
};
// Each pair is listed in one order because TestColourMix tries both. The result is also used as an
// index into kColourMixNames, so a new row needs a result that has a name there.
constexpr MixRow kMixTable[] = {{SegmentColour::red, SegmentColour::blue, SegmentColour::purple},
                                {SegmentColour::red, SegmentColour::yellow, SegmentColour::orange},
                                {SegmentColour::yellow, SegmentColour::blue, SegmentColour::green}};

// Turns a factor meant for one reference frame into the factor for dt seconds by raising it to the
// number of reference frames in dt. For example 0.95 over 1/30 s becomes 0.95 squared, 0.9025, the
// same as two steps of 1/60 s. A dt of zero gives 1, which changes nothing.
float PerFrameToElapsed(float perFrame, float dt)
{
    return std::pow(perFrame, kReferenceFrameRate * dt);
}

// Brings an angle difference into -180 to 180 so that a turn goes the short way round: 340 becomes
// -20 and -340 becomes 20. Both ends of the range are left as they are.
float WrapSigned(float degrees)
{
    while (degrees > 180.0f)
    {
        degrees -= 360.0f;
    }
    while (degrees < -180.0f)
    {
        degrees += 360.0f;
    }
    return degrees;
}

// Spawns a sprite entity from a named template. It answers null without an entity manager or with
// an empty name, so callers test the result before using it. The cast relies on the builder
// registered for ENTITY_TYPE_SPRITE producing AnimatedSprite objects.
AnimatedSprite* CreateSprite(Vantle::AsciiString const& templateName, _Vector2<float> const& position, int layer)
{
    EntityManager* manager = EntityManager::GetInstance();
    if (manager == nullptr || templateName.IsEmpty())
    {
        return nullptr;
    }
    EntitySpawnInfo info;
    info.m_position = position;
    info.m_drawLayer = layer;
    IEntity* entity = manager->Create(ENTITY_TYPE_SPRITE, &info, templateName);
    return static_cast<AnimatedSprite*>(entity);
}

/// The turret scale of a fired muzzle flash over the body scale.
constexpr float kFireEffectBodyScale = 1.2f;
char const* const kRapidFireCue = "powerupRapidFire";
/// The flame head's body animations: the mouth opens as it breathes fire and closes once the
/// flame is ready again.
char const* const kMouthOpen = "open";
char const* const kMouthClose = "close";

/// A gun that serves neighbouring segments serves those of the segment carrying it.
IEntity* ServedSegment(IEntity* owner)
{
    return owner != nullptr && owner->GetType() == ENTITY_TYPE_SEGMENT ? owner : nullptr;
}

// Walks the links from a segment, toward the tail for a positive distance and toward the head for
// a negative one; zero gives the segment itself. Running off the end gives null. Unlike
// SnakeSegment::GetNeighbourAtDistance, this walk may answer with the head or the tail.
IEntity* NeighbourAtDistance(IEntity* segment, int distance)
{
    if (segment == nullptr || segment->GetType() != ENTITY_TYPE_SEGMENT)
    {
        return nullptr;
    }
    auto* walk = static_cast<SnakeSegment*>(segment);
    for (; walk != nullptr && distance > 0; --distance)
    {
        walk = walk->GetNextSegment();
    }
    for (; walk != nullptr && distance < 0; ++distance)
    {
        walk = walk->GetPrevSegment();
    }
    return walk;
}

/// Beams stop at a segment's shield, whose radius the shield powerup keeps.
float ShieldRadius(IEntity* segment)
{
    float radius = 0.0f;
    if (segment == nullptr || segment->GetType() != ENTITY_TYPE_SEGMENT ||
        !static_cast<SnakeSegment*>(segment)->IsShielded(radius))
    {
        return 0.0f;
    }
    return radius;
}

// Tells which animation is current, not whether it is still moving: a finished animation that is
// still the current one also matches. UpdateTurret therefore asks the sprite's own IsPlaying as
// well before it closes the mouth.
bool IsPlaying(AnimatedSprite const* sprite, char const* name)
{
    SpriteAnimationProperties const* animation = sprite != nullptr ? sprite->GetCurrentAnimation() : nullptr;
    return animation != nullptr && animation->GetID() == Vantle::AsciiString(name);
}

/// A weapon comes in three levels, its guns named by the weapon and the level from 1.
constexpr int kWeaponLevels = 3;

/// Calls `visit` with every animation texture of the sprite template, in order, until it
/// answers false; nothing for a template that is not a sprite.
template <typename TVisit>
void ForEachAnimationTexture(GamePropertyContainer* sprite, TVisit visit)
{
    if (sprite == nullptr || !sprite->GetInheritsFrom(&SpriteProperties::TypeInfo))
    {
        return;
    }
    // Children of another type and animations without a texture are passed over without ending the
    // walk, so a visitor that stops at once receives the first texture present, which need not
    // belong to the first child.
    for (int index = 0; index < sprite->GetSize(); ++index)
    {
        GameProperty* child = sprite->GetChild(index).Get();
        if (child == nullptr || !child->GetInheritsFrom(&SpriteAnimationProperties::TypeInfo))
        {
            continue;
        }
        SpriteAnimationProperties* animation = static_cast<SpriteAnimationProperties*>(child);
        if (animation->m_texture && !visit(animation->m_texture.Get()))
        {
            return;
        }
    }
}

/// The turret sprite template of the weapon's gun at that level; null without one.
GamePropertyContainer* TurretSpriteOf(Vantle::AsciiString const& weapon, int level)
{
    char name[128];
    // The level is appended to the weapon's name, so level 2 looks for the name followed by "2".
    // GetGunName builds the same names from the upgrade level plus one, and the two must agree or
    // the atlas would be filled with other turrets than the ones shown.
    std::snprintf(name, sizeof(name), "%s%d", weapon._GetPtr(), level);
    GunProperties* gun = GunProperties::FindGun(Vantle::AsciiString(name));
    return gun != nullptr ? GunProperties::Resolve(gun->m_turretSprite) : nullptr;
}

EntityBuilderSetup::Entry s_setupEntry(BUILDER_ORDER_SNAKE_SEGMENT, "SnakeSegment",
                                       &MakeEntityBuilder<SnakeSegment::Builder>);

// CreateSprites uses this to tell a run without visuals, which is acceptable, from a failure to
// create a sprite, which ends the segment.
bool HasSpriteBuilder()
{
    EntityManager* manager = EntityManager::GetInstance();
    return manager != nullptr && manager->GetBuilder(ENTITY_TYPE_SPRITE) != nullptr;
}

// Takes the pointer by reference so that the owner's member is cleared together with the request
// to destroy the sprite. A second call on the same member then does nothing, which lets several
// exits from a state release the same sprite.
void DestroySprite(AnimatedSprite*& sprite)
{
    if (sprite != nullptr)
    {
        sprite->SetToDestroy();
        sprite = nullptr;
    }
}
} // namespace SnakeSegmentLocal
} // namespace

// ---------------------------------------------------------------------------------------------
// Builder

SnakeSegment::Builder::Builder()
    : TypedEntityBuilder<SnakeSegment>(ENTITY_TYPE_SEGMENT, Vantle::AsciiString("SnakeSegmentProperties"), kPoolSize, 0),
      m_damageFlashTime(0.25f), m_dyingTime(SnakeSegmentLocal::kDefaultDyingTime), m_emergencyTime(2.0f), m_emergencyWarningTime(1.0f),
      m_emergencyWarningBeginSize(4.0f), m_overlapPlateauPoint(0.5f), m_overlapScaleAddition(0.2f),
      m_shadowDistance(9.0f), m_shadowColour(Colour::Black), m_wobbleDistance(2.0f), m_wobbleFrequencyX(20.0f),
      m_wobbleFrequencyY(15.0f), m_turretsMayFire(false), m_atlasRebuildRequired(true)
{
    using namespace SnakeSegmentLocal;
    // The current link is read, changed and written back, so hooks that were set elsewhere
    // survive. Replacing it with a fresh structure would drop them.
    Gun::DroneLink link = Gun::GetDroneLink();
    link.m_servedSegment = &ServedSegment;
    link.m_neighbourAtDistance = &NeighbourAtDistance;
    link.m_shieldRadius = &ShieldRadius;
    Gun::SetDroneLink(link);
}

// The base class loads first because the common properties are asked for afterwards. Without them
// the method stops and the values given by the constructor stay in force. The strings are the
// names the values are declared under, so their mixed spelling has to be kept for data that uses
// them.
void SnakeSegment::Builder::LoadContent()
{
    BaseEntityBuilder::LoadContent();
    GamePropertyContainer* common = GetCommonProperties();
    if (common == nullptr)
    {
        return;
    }
    DeclareLinkedProperty(common, m_damageFlashTime, "DamageFlashTime", 0.25f);
    DeclareLinkedProperty(common, m_dyingTime, "DyingTime", SnakeSegmentLocal::kDefaultDyingTime);
    DeclareLinkedProperty(common, m_emergencyTime, "Emergency Time", 2.0f);
    DeclareLinkedProperty(common, m_emergencyWarningTime, "Emergency Warning Time", 1.0f);
    DeclareLinkedProperty(common, m_emergencyWarningBeginSize, "Emergency Warning Begin Size", 4.0f);
    DeclareLinkedProperty(common, m_overlapPlateauPoint, "Overlap Plateau Point", 0.5f);
    DeclareLinkedProperty(common, m_overlapScaleAddition, "Overlap Scale Addition", 0.2f);
    DeclareLinkedProperty(common, m_shadowDistance, "shadowDistance", 9.0f);
    // The top byte is the alpha: 0x60 is 96 of 255, a shadow that lets the ground show through.
    // CreateSprites repeats the value for a segment that has no builder.
    DeclareLinkedProperty(common, m_shadowColour, "shadowColour", Colour(0x60000000u));
    DeclareLinkedProperty(common, m_wobbleDistance, "wobble Distance", 2.0f);
    DeclareLinkedProperty(common, m_wobbleFrequencyX, "wobble Frequency X", 20.0f);
    DeclareLinkedProperty(common, m_wobbleFrequencyY, "wobble Frequency Y", 15.0f);
    DeclareLinkedProperty(common, m_soundCombineStarted, "soundCombineStarted", Vantle::AsciiString());
}

// Lets the guns do their shared work, then decides once whether turrets may fire at all.
// FiringAllowed reads the stored answer for each segment. Turrets hold their fire outside the
// running game and while a focus-firing snake uses the ion cannon.
void SnakeSegment::Builder::PreUpdate(float)
{
    Gun::AllGunsPreUpdate();
    SnakeWorld const& world = SnakeWorld::GetInstance();
    bool const ionCannonFocus = world.IsGadgetEquipped(GadgetType::GADGET_ION_CANNON) && world.m_snake != nullptr &&
                                world.m_snake->IsFocusFiring();
    m_turretsMayFire = world.IsGameState(GAME_STATE_GAME) && !ionCannonFocus;
}

void SnakeSegment::Builder::PostUpdate(float)
{
    Gun::AllGunsPostUpdate();
}

// Visits the whole list of segments, but SnakeSegment::Draw returns at once for states the robot
// draws itself, so attached segments are not drawn twice.
void SnakeSegment::Builder::Draw()
{
    for (IEntity* entity = GetFirst(); entity != nullptr; entity = entity->GetNext())
    {
        entity->Draw();
    }
}

// Pairs an armour picture with the atlas entry it is to be laid over. Each of the six colours has
// one bought level, so a colour matches at most one pass of the outer loop and contributes up to
// three pairs, one for each tier. Templates, bodies or idle textures that cannot be found are
// skipped without a report.
std::vector<SnakeSegment::Builder::ArmourOverlay> SnakeSegment::Builder::GetArmourOverlays()
{
    using namespace SnakeSegmentLocal;
    std::vector<ArmourOverlay> overlays;
    EntityManager* manager = EntityManager::GetInstance();
    IEntityBuilder* sprites = manager != nullptr ? manager->GetBuilder(ENTITY_TYPE_SPRITE) : nullptr;
    SnakeWorld const& world = SnakeWorld::GetInstance();
    // Starts at 1 because a colour at level 0 has no armour to show and keeps its plain body.
    for (int level = 1; level < GadgetProperties::kArmourLevelCount; ++level)
    {
        for (int tier = 1; tier <= kArmourTiers; ++tier)
        {
            for (int colour = 0; colour < kBodyColourCount; ++colour)
            {
                if (world.GetColourLevel(static_cast<SegmentColour::Colour>(colour)) != level)
                {
                    continue;
                }
                char file[48];
                std::snprintf(file, sizeof(file), "Snake/tier%dArmour0%d.tex", tier, level);
                char name[32];
                // Tier 1 uses the bare colour name and higher tiers add their number: "red",
                // "red2", "red3". For tier 1 the format has one placeholder, and the surplus
                // argument is ignored. The picture's name is put together from tier and level, so
                // tier 2 at level 3 asks for "Snake/tier2Armour03.tex".
                std::snprintf(name, sizeof(name), tier == 1 ? "%s" : "%s%d", kColourMixNames[colour], tier);
                GamePropertyContainer* segment = GetPropertyTemplate(Vantle::AsciiString(name));
                if (segment == nullptr || !segment->GetInheritsFrom(&SnakeSegmentProperties::TypeInfo) || sprites == nullptr)
                {
                    continue;
                }
                GamePropertyContainer* body = sprites->GetPropertyTemplate(
                    static_cast<SnakeSegmentProperties*>(segment)->m_visual.m_defaultBody);
                SpriteProperties* sprite = body != nullptr && body->GetInheritsFrom(&SpriteProperties::TypeInfo)
                                               ? static_cast<SpriteProperties*>(body)
                                               : nullptr;
                SpriteAnimationProperties* idle = sprite != nullptr ? sprite->FindAnimation(Vantle::AsciiString("idle")) : nullptr;
                if (idle == nullptr || !idle->m_texture)
                {
                    continue;
                }
                // The file name of the body's idle texture serves as the key with which
                // GenerateAtlas later finds the body's rectangle in the atlas.
                overlays.push_back(ArmourOverlay{Vantle::AsciiString(file), idle->m_texture->GetTextureFileName()});
            }
        }
    }
    return overlays;
}

Vantle::SmartPtr<Vantle::TextureSource> SnakeSegment::Builder::LoadArmourPicture(Vantle::AsciiString const& file)
{
    // The atlas pages of a device drawing at a reduced render scale are shrunk by that factor, so
    // the armour pictures are shrunk alike to match the bodies' places.
    float const renderScale = GameTextureLoading::GetRenderScale();
    // Scales below 2 mean no shrinking, and larger ones lose their fraction, so 2.5 shrinks by 2.
    unsigned const downscale = renderScale >= 2.0f ? static_cast<unsigned>(renderScale) : 1u;
    return Vantle::DownScaleTextureLoader::CreateLoader(file, downscale > 1u, downscale);
}

// Rebuilds the atlas in a fixed order: back to the saved content, then icons and turrets for the
// current loadout, then armour laid over the bodies, and last a refresh of the turret textures.
// The work is done only while m_atlasRebuildRequired is set, so a change of loadout or armour
// shows after the flag has been raised again.
void SnakeSegment::Builder::GenerateAtlas()
{
    using namespace SnakeSegmentLocal;
    if (!m_atlasRebuildRequired)
    {
        return;
    }
    // Cleared before the atlas is looked up, so a missing atlas is not searched for again on each
    // call; a new attempt needs the flag to be set anew.
    m_atlasRebuildRequired = false;
    GamePropertyContainer* atlases = GameTextureLoading::GetAtlasContainer();
    GameProperty* found = atlases != nullptr ? atlases->GetChild(kAtlasName._GetPtr()).Get() : nullptr;
    GamePropertyTextureAtlas* atlas = dynamic_cast<GamePropertyTextureAtlas*>(found);
    if (atlas == nullptr)
    {
        return;
    }
    // Armour is blended onto the body pictures, so each build has to begin from the saved ones.
    // Otherwise a second build would blend new armour over the old, and icons of weapons no longer
    // equipped would stay.
    atlas->RevertToSaved();
    SnakeWorld const& world = SnakeWorld::GetInstance();
    for (int colour = 0; colour < kBodyColourCount; ++colour)
    {
        Vantle::AsciiString const weapon = world.GetWeaponEquipped(static_cast<SegmentColour::Colour>(colour));
        if (weapon.IsEmpty())
        {
            continue;
        }
        AddSpriteTextures(*atlas, (std::string(weapon._GetPtr()) + kIconSuffix).c_str(), false);
        for (int level = 1; level <= kWeaponLevels; ++level)
        {
            // Answering true keeps the walk going, so the textures of all the turret's animations
            // are queued and not just the first. The reference to the local pointer is good
            // because the visitor runs within this call.
            ForEachAnimationTexture(TurretSpriteOf(weapon, level), [&atlas](GamePropertyTexture* texture) {
                atlas->AddTextureDeferred(texture);
                return true;
            });
        }
    }
    for (int index = 0; index < GetPropertyTemplateCount(); ++index)
    {
        GamePropertyContainer* segment = GetPropertyTemplate(index);
        if (segment != nullptr && segment->GetInheritsFrom(&SnakeSegmentProperties::TypeInfo))
        {
            AddSpriteTextures(*atlas, static_cast<SnakeSegmentProperties*>(segment)->m_visual.m_spriteIcon._GetPtr(), false);
        }
    }
    AddSpriteTextures(*atlas, kNukeShadow, true);
    // Up to here textures have been queued with AddTextureDeferred. They are put in place before
    // the packed atlas is fetched and searched for the body rectangles.
    atlas->InstantiateDeferredTextures();
    Vantle::DynamicTextureAtlas* packed = atlas->GetAtlas();
    for (ArmourOverlay const& overlay : GetArmourOverlays())
    {
        Vantle::SmartPtr<Vantle::TextureSource> armour = LoadArmourPicture(overlay.m_file);
        if (!armour)
        {
            Vantle::MissingNames::Report(kMissingTexture, overlay.m_file._GetPtr(), Vantle::MissingNames::Where());
            continue;
        }
        // The dynamic atlas is searched through requests; the body's place comes from the saved file.
        Vantle::SmartPtr<Vantle::TextureAtlasRecRequest> const placed =
            packed != nullptr ? packed->FindAtlasRec(overlay.m_entry._GetPtr()) : Vantle::SmartPtr<Vantle::TextureAtlasRecRequest>();
        Vantle::TextureAtlasRec* rec = placed ? placed->GetRect() : nullptr;
        if (rec == nullptr)
        {
            Vantle::MissingNames::Report(kMissingAtlasEntry, std::string(kAtlasName._GetPtr()) + " " + overlay.m_entry._GetPtr(),
                                         Vantle::MissingNames::Where());
            continue;
        }
        if (!rec->CompositeTextureOnExistingRect(armour, Vantle::TextureInfo::TB_Blended))
        {
            // The picture must match its body's place in size and the atlas's 16-bit format.
            Vantle::MissingNames::Report(kMissingAtlasEntry,
                                         std::string(overlay.m_file._GetPtr()) + " laid over " + overlay.m_entry._GetPtr(),
                                         Vantle::MissingNames::Where());
        }
    }
    atlas->InstantiateDeferredTextures();
    // Comes last, once the atlas has its final layout, so that turret textures look up the places
    // they have now and not those of the build before.
    RefreshTurretTextures();
}

void SnakeSegment::Builder::RefreshTurretTextures()
{
    using namespace SnakeSegmentLocal;
    // Every weapon of the loadout, not only the equipped ones: a turret of any weapon may show
    // before the atlas is built again, and must find its new place in it.
    GadgetProperties const* loadout = SnakeWorld::GetInstance().m_gadgetProperties;
    GamePropertyContainer* weapons = loadout != nullptr ? loadout->m_weapons.Get() : nullptr;
    for (int index = 0; weapons != nullptr && index < weapons->GetSize(); ++index)
    {
        GameProperty* weapon = weapons->GetChild(index).Get();
        if (weapon == nullptr)
        {
            continue;
        }
        for (int level = 1; level <= kWeaponLevels; ++level)
        {
            ForEachAnimationTexture(TurretSpriteOf(weapon->GetID(), level), [](GamePropertyTexture* texture) {
                texture->RefreshTexture();
                return true;
            });
        }
    }
}

// Queues the textures of one sprite template. A null or empty name, a missing sprite builder and
// an unknown template all end with nothing queued. With firstOnly the visitor answers false after
// the first texture, which stops the walk; GenerateAtlas uses that for the nuke shadow.
void SnakeSegment::Builder::AddSpriteTextures(GamePropertyTextureAtlas& atlas, char const* templateName, bool firstOnly)
{
    EntityManager* manager = EntityManager::GetInstance();
    IEntityBuilder* sprites = manager != nullptr ? manager->GetBuilder(ENTITY_TYPE_SPRITE) : nullptr;
    GamePropertyContainer* found =
        sprites != nullptr && templateName != nullptr && templateName[0] != 0
            ? sprites->GetPropertyTemplate(Vantle::AsciiString(templateName))
            : nullptr;
    SnakeSegmentLocal::ForEachAnimationTexture(found, [&atlas, firstOnly](GamePropertyTexture* texture) {
        atlas.AddTextureDeferred(texture);
        return !firstOnly;
    });
}

// ---------------------------------------------------------------------------------------------
// Life

SnakeSegment::SnakeSegment()
    : m_properties(nullptr), m_circle(_Vector2<float>(), 1.0f), m_state(STATE_SPAWNED), m_stateTime(0.0f),
      m_colourCycleTime(0.0f), m_wobblePhase(0.0f), m_explosionTimer(0.0f), m_spinSpeed(0.0f), m_beepInterval(0.0f),
      m_beepAccumulator(0.0f), m_snake(nullptr), m_prevSegment(nullptr), m_nextSegment(nullptr), m_marker(0),
      m_damageFlashTimer(0.0f), m_combinationFlashTimer(0.0f), m_flashAmount(0.0f), m_overrideFlashAmount(0.0f),
      m_damageLevel(4), m_recentDamage(0.0f), m_fireDelay(0.0f), m_drawScale(1.0f), m_speed(0.0f), m_buffKind(0),
      m_buffAmount(0.0f), m_savedShieldStrength(-1.0f), m_held(false), m_reconstructing(false), m_flying(false),
      m_boughtInSpace(false), m_everAttached(false), m_gunProperties(nullptr), m_turretTimeStep(0.0f),
      m_turretRangeScale(1.0f), m_damageMultiplier(1.0f), m_body(nullptr), m_shadow(nullptr), m_booster(nullptr),
      m_warning(nullptr), m_icon(nullptr), m_nukeShadow(nullptr), m_heading(0.0f), m_homeCameraX(0.0f), m_trail(nullptr)
{
}

SnakeSegment::~SnakeSegment() = default;

// The cast is unchecked and relies on segments being made by their own builder. A null builder
// stays null, and callers test for it and fall back to defaults.
SnakeSegment::Builder* SnakeSegment::GetSegmentBuilder() const
{
    return static_cast<Builder*>(m_builder);
}

// Keeps a typed copy of the property pointer next to the base class's own. A container of another
// type leaves m_properties null, which the other methods take as "no template". It has to run
// before Init, which reads health, collision size and sprites from the template.
void SnakeSegment::SetProperty(_GamePropertyPtr<GamePropertyContainer> property)
{
    Entity::SetProperty(property);
    GamePropertyContainer* container = property.Get();
    m_properties = container != nullptr && container->GetInheritsFrom(&SnakeSegmentProperties::TypeInfo)
                       ? static_cast<SnakeSegmentProperties*>(container)
                       : nullptr;
}

// Brings a pooled object back to a known start. Whatever a former life may have left must be reset
// here, as the constructor does not run again when the object is reused. It ends unlinked in
// STATE_SPAWNED, a state without a step in Update, until another method moves it on.
void SnakeSegment::Init(EntitySpawnInfo* info)
{
    using namespace SnakeSegmentLocal;
    // The draw layer of the spawn information doubles as a signal: ReInit sets it to 1 to say that
    // the existing sprites should be kept. The sprites' real layers are set in CreateSprites.
    bool const reinitialise = info != nullptr && info->m_drawLayer == 1;
    m_reconstructing = m_everAttached = m_flying = m_boughtInSpace = m_held = false;
    m_overrideFlashAmount = m_flashAmount = 0.0f;
    m_snake = nullptr;
    m_state = STATE_SPAWNED;
    m_stateTime = m_colourCycleTime = 0.0f;
    m_wobbleOffset = _Vector2<float>();
    m_drawScale = 1.0f;
    m_turretTimeStep = 0.0f;
    m_turretRangeScale = 1.0f;
    m_damageMultiplier = 1.0f;
    // A negative value means that no shield strength has been recorded. Zero cannot serve for
    // that, since it is the real strength of a shield that has been used up.
    m_savedShieldStrength = -1.0f;
    m_recentDamage = 0.0f;
    // Matches none of the levels 0 to 2 that SetDamageSprite works out, so the first call after
    // Init counts as a change and plays the right animation.
    m_damageLevel = 4;
    m_damageFlashTimer = m_combinationFlashTimer = 0.0f;
    m_buffKind = 0;
    m_buffAmount = 0.0f;
    m_fireDelay = 0.0f;
    m_powerup.reset();
    m_spriteEffect.SetOwner(this);
    ReleaseLooseEmitters();
    m_trail = nullptr;
    m_heading = 0.0f;
    m_driftTargetOffset = m_spawnSide = m_flyInStart = _Vector2<float>();
    // A random start in the wobble's cycle keeps segments that float side by side from swaying in
    // step.
    m_wobblePhase = Math::g_random.NextUnit();

    m_position = info != nullptr ? info->m_position : _Vector2<float>();
    m_prevPosition = m_homePosition = m_position;
    float const radius = m_properties != nullptr ? m_properties->m_collisionExtents.y : 1.0f;
    m_circle.SetPosition(m_homePosition);
    m_circle.SetRadius(radius);
    m_collisionShape = &m_circle;
    m_collisionType = Collision::CF_PLAYER;
    m_collisionTarget = Collision::CF_PROJECTILE | Collision::CF_EXPLOSION;
    Builder* builder = GetSegmentBuilder();
    // The light falls from the upper left.
    _Vector2<float> const lightDirection(0.70710677f, -0.70710677f);
    m_shadowOffset = lightDirection * (builder != nullptr ? builder->m_shadowDistance : 0.0f);
    m_velocity = info != nullptr ? info->m_velocity : _Vector2<float>();
    m_speed = m_velocity.Length();

    // A segment that could not get its three base sprites is given up at once and receives neither
    // health nor links. A run without a sprite builder does not come this way, because
    // CreateSprites answers true for it.
    if (!CreateSprites(reinitialise))
    {
        SetToDestroy();
        return;
    }
    m_gunProperties = nullptr;
    m_gun.Destroy();

    // Bought armour: level 0 doubles the template's health; the highest level keeps the factor
    // and bonus of the last priced level rather than dropping to none.
    float const base = m_properties != nullptr ? m_properties->m_health : 0.0f;
    SnakeWorld const& world = SnakeWorld::GetInstance();
    // The clamp keeps the level inside the bonus arrays, whatever the world reports for the
    // colour.
    int const level = std::clamp(
        m_properties != nullptr ? world.GetColourLevel(m_properties->m_baseColour) : 0, 0,
        GadgetProperties::kArmourLevelCount - 1);
    GadgetProperties const* gadgets = world.m_gadgetProperties;
    float const factor = gadgets != nullptr ? gadgets->m_healthBonusFactor[level] : (level == 0 ? 1.0f : 0.0f);
    float const bonus = gadgets != nullptr ? static_cast<float>(gadgets->m_healthBonusConstant[level]) : 0.0f;
    // With a template health of 100, a factor of 1, no bonus and a prestige adjustment of 1 this
    // gives 100 + 100 + 0 = 200. Without gadget data level 0 still gets the factor 1, while higher
    // levels fall back to the plain template health.
    m_maxHealth = (base + factor * base + bonus) * world.m_prestigeAdjustment;
    m_health = m_maxHealth;

    m_beepAccumulator = 0.0f;
    m_marker = 0;
    m_prevSegment = m_nextSegment = nullptr;
}

// Builds the body, shadow and booster sprites or, for a segment being turned into another
// template, gives the existing body and shadow a new look. It returns false when one of the three
// is missing. True does not promise sprites, since a headless run has none, so code elsewhere
// tests the pointers before use.
bool SnakeSegment::CreateSprites(bool reinitialise)
{
    using namespace SnakeSegmentLocal;
    // Without a sprite builder (logic run headless) the segment lives without visuals.
    if (!HasSpriteBuilder())
    {
        return true;
    }
    Vantle::AsciiString const body = m_properties != nullptr ? m_properties->m_visual.m_defaultBody : Vantle::AsciiString();
    // Fresh sprites are made for a new segment and also for a reinitialised one that has lost its
    // body. ReleaseSprites goes first so that sprites still held are not left behind when the
    // pointers are overwritten.
    if (!reinitialise || m_body == nullptr)
    {
        ReleaseSprites();
        m_body = CreateSprite(body, m_position, DRAWLAYER_WYRMCRUSHER_SEGMENTS);
        m_shadow = CreateSprite(body, m_position, DRAWLAYER_SHADOWS);
        m_booster = CreateSprite(Vantle::AsciiString("segmentBooster"), m_position, DRAWLAYER_FLOATING_SEGMENTS);
    }
    else if (m_body != nullptr && m_shadow != nullptr)
    {
        _GamePropertyPtr<GamePropertyContainer> sprite;
        IEntityBuilder* builder = EntityManager::GetInstance()->GetBuilder(ENTITY_TYPE_SPRITE);
        sprite = builder->GetPropertyTemplate(body);
        m_body->SetProperty(sprite);
        m_shadow->SetProperty(sprite);
    }
    if (m_body == nullptr || m_shadow == nullptr || m_booster == nullptr)
    {
        return false;
    }
    Builder* builder = GetSegmentBuilder();
    m_body->SetDrawLayer(DRAWLAYER_WYRMCRUSHER_SEGMENTS);
    m_body->PlayAnimation(Vantle::AsciiString("unattached"));
    // The flash brightness is written to a parameter of the body's effect, so the effect has to be
    // active on the body. The shadow and the booster do not flash and go without it.
    m_body->SetEffectActive(true);
    m_shadow->SetDrawLayer(DRAWLAYER_SHADOWS);
    m_shadow->PlayAnimation(Vantle::AsciiString("unattached"));
    m_shadow->SetColour(builder != nullptr ? builder->m_shadowColour : Colour(0x60000000u));
    m_shadow->SetEffectActive(false);
    m_booster->SetDrawLayer(DRAWLAYER_FLOATING_SEGMENTS);
    m_booster->PlayAnimation(Vantle::AsciiString("idle"));
    m_booster->SetScale(1.0f);
    m_booster->SetEffectActive(false);
    // The segment draws these sprites itself through DrawNow, in an order it chooses. With
    // automatic drawing left on they would also be drawn on their own.
    for (AnimatedSprite* sprite : {m_body, m_shadow, m_booster})
    {
        sprite->SetAutoDraw(false);
    }
    return true;
}

// Covers the sprites the segment holds directly. The turret belongs to m_gun and goes with
// m_gun.Destroy.
void SnakeSegment::ReleaseSprites()
{
    using namespace SnakeSegmentLocal;
    DestroySprite(m_body);
    DestroySprite(m_shadow);
    DestroySprite(m_booster);
    DestroySprite(m_warning);
    DestroySprite(m_icon);
    DestroySprite(m_nukeShadow);
}

// Turns the segment into another template on the spot, as a merge needs. The template is checked
// before anything is torn down, so a false answer leaves the segment as it was. On success Init
// has cleared the snake and both neighbour links of this segment, while the neighbours' own links
// are not touched here, so the caller has to insert it again.
bool SnakeSegment::ReInit(Vantle::AsciiString const& name)
{
    IEntityBuilder* builder = m_builder;
    GamePropertyContainer* container = builder != nullptr ? builder->GetPropertyTemplate(name) : nullptr;
    if (container == nullptr || !container->GetInheritsFrom(&SnakeSegmentProperties::TypeInfo))
    {
        // A missing template (a "nextUpgrade" naming nothing) is reported, never followed.
        Vantle::ConsoleLog::WriteDebugLine(std::string("SnakeSegment: no segment template named \"") + name._GetPtr() + "\"");
        return false;
    }
    EntitySpawnInfo info;
    info.m_position = m_position;
    info.m_angle = m_angle;
    info.m_velocity = m_velocity;
    // Tells Init, and through it CreateSprites, to keep the sprites that Destroy(true) has just
    // spared.
    info.m_drawLayer = 1;
    float const angle = m_angle;
    Destroy(true);
    SetProperty(_GamePropertyPtr<GamePropertyContainer>(container));
    Init(&info);
    m_angle = angle;
    return true;
}

// Releases what the segment owns: gun, powerup, emitters and, unless they are to be kept, the
// sprites and the overlaid effect. ReInit passes true so that body, shadow and booster carry over
// into the new template.
void SnakeSegment::Destroy(bool keepSprites)
{
    if (!keepSprites)
    {
        ReleaseSprites();
        m_spriteEffect.ClearEffect();
    }
    m_gunProperties = nullptr;
    m_gun.Destroy();
    m_powerup.reset();
    ReleaseLooseEmitters();
    m_trail = nullptr;
}

void SnakeSegment::SetAngle(float degrees)
{
    Entity::SetAngle(degrees);
}

// ---------------------------------------------------------------------------------------------
// Frame

void SnakeSegment::PreUpdate(float dt)
{
    using namespace SnakeSegmentLocal;
    if (m_powerup != nullptr)
    {
        m_powerup->PreUpdate(dt);
    }
    m_recentDamage *= PerFrameToElapsed(kRecentDamageDecayPerFrame, dt);
    // Runs on below zero without a stop; FiringAllowed asks only whether it is zero or less.
    m_fireDelay -= dt;
}

// The order matters. UpdateFlash shows the brightness left by the previous frame, so a flash
// raised by a state's step appears one frame later. The state's step then settles position, wobble
// and draw scale, the powerup follows, and the visuals come after them because they read those
// results. A segment marked for destruction does nothing more.
void SnakeSegment::Update(float dt)
{
    if (m_setToDestroy)
    {
        return;
    }
    m_stateTime += dt;
    m_colourCycleTime += dt;
    UpdateFlash();
    UpdateFlashTimers(dt);
    switch (m_state)
    {
    case STATE_ATTACHED:
        UpdateAttached(dt);
        break;
    case STATE_EMERGENCY:
        UpdateEmergency(dt);
        break;
    case STATE_DYING:
        UpdateDying(dt);
        break;
    case STATE_LOOSE:
        UpdateUnattached(dt);
        break;
    case STATE_INTRO:
        UpdateIntro(dt);
        break;
    case STATE_WEAPON_DEMO:
        UpdateWeaponDemo(dt);
        break;
    case STATE_CREDITS:
        UpdateCredits(dt);
        break;
    default:
        break;
    }
    UpdatePowerup(dt);
    UpdateVisuals(dt);
    m_spriteEffect.Update(CurrentBodyScale() * m_drawScale);
}

void SnakeSegment::UpdatePowerup(float dt)
{
    // A powerup rests while its snake is dead, but goes on for a segment that has no snake.
    if (m_powerup == nullptr || (m_snake != nullptr && m_snake->GetState() == SNAKESTATE_DEAD))
    {
        return;
    }
    m_powerup->Update(dt);
    // The update may have exploded the segment, which keeps its powerup until it is destroyed.
    if (m_powerup != nullptr && m_powerup->GetPowerupType() == SegmentPowerup::SEGMENTPOWERUP_SHIELD)
    {
        // Noted after each update so that a shield segment cut from the chain and inserted again
        // gets its strength back in CreatePowerup.
        m_savedShieldStrength = static_cast<SegmentPowerupShield*>(m_powerup.get())->GetStrength();
    }
}

// Two timers share one brightness. When the damage timer ends it sets the brightness to zero, but
// a combination under way writes its own value back further down in the same call. The combination
// flash climbs as its time runs out: with a delay of 1 s and an amount of 2, a quarter of a second
// before the end it is 2 * (1 - 0.25) = 1.5.
void SnakeSegment::UpdateFlashTimers(float dt)
{
    if (m_damageFlashTimer > 0.0f)
    {
        m_damageFlashTimer -= dt;
        if (m_damageFlashTimer <= 0.0f)
        {
            m_flashAmount = 0.0f;
        }
    }
    if (m_combinationFlashTimer <= 0.0f)
    {
        return;
    }
    m_combinationFlashTimer -= dt;
    if (m_combinationFlashTimer <= 0.0f)
    {
        m_flashAmount = 0.0f;
        return;
    }
    SnakeProperties const* snake = m_snake != nullptr ? m_snake->GetSnakeProperties() : nullptr;
    if (snake == nullptr || snake->m_transformDelay <= 0.0f)
    {
        return;
    }
    float const rise = snake->m_transformFlashAmount * (1.0f - m_combinationFlashTimer / snake->m_transformDelay);
    // The rising value replaces the brightness only when it is higher, so a stronger damage flash
    // is not dimmed by a combination that has just begun.
    if (rise == 0.0f || rise > m_flashAmount)
    {
        m_flashAmount = rise;
    }
}

void SnakeSegment::PostUpdate(float dt)
{
    m_gun.PostUpdate(dt);
    m_circle.SetPosition(m_position);
    // Buffs last for one frame and have to be given again by their source. They are cleared before
    // the powerup's PostUpdate, so what that call sets on this segment is still there for the next
    // Update.
    m_buffKind = 0;
    m_buffAmount = 0.0f;
    if (m_powerup != nullptr)
    {
        m_powerup->PostUpdate(dt);
    }
}

void SnakeSegment::UpdateAttached(float dt)
{
    using namespace SnakeSegmentLocal;
    if (m_stateTime > kColourTimeDelay && m_properties != nullptr && m_properties->IsBodyColour())
    {
        // Merged tiers weigh three times their parts, so the usage graph follows firepower.
        SnakeRequest request;
        request.m_kind = SnakeRequest::REQUEST_COLOUR_TIME;
        request.m_values[0] = static_cast<float>(m_properties->m_baseColour);
        request.m_values[1] = std::pow(3.0f, static_cast<float>(m_properties->m_upgradeLevel)) * dt;
        SnakeWorld::GetInstance().Request(request);
    }
    // A buff amount of 0.1 costs 0.1 * 60 / 30 = 0.2 in a frame of 1/30 s and half of that in one
    // of 1/60 s. The segment passes itself as the source, and since it does not count as a
    // projectile, the reflective armour does not answer.
    if (m_buffKind == kBuffDamage)
    {
        // The buff names damage per reference frame; scaled so every frame rate loses the same.
        TakeDamage(m_buffAmount * kReferenceFrameRate * dt, this);
    }
    if (m_flying && m_snake != nullptr)
    {
        Builder* builder = GetSegmentBuilder();
        _Vector2<float> const lightOffset =
            _Vector2<float>(0.70710677f, -0.70710677f) * (builder != nullptr ? builder->m_shadowDistance : 0.0f);
        float const x = m_snake->GetLandingPos().x - m_position.x;
        if (x <= 0.0f)
        {
            SetFlying(false);
            m_drawScale = 1.0f;
            m_shadowOffset = lightOffset;
        }
        else
        {
            // Measures how much of the entry flight is left, taking the snake to come in along
            // rising x. With entry at 0 and landing at 400, a segment at 100 has 300 / 400 = 0.75
            // to go, so it is drawn at 1.75 times its size with the shadow offset 31 times as
            // long. Both reach their normal values at the landing point, and an empty span counts
            // as landed.
            float const span = m_snake->GetLandingPos().x - m_snake->GetEntryPosition().x;
            float const f = span > 0.0f ? std::clamp(x / span, 0.0f, 1.0f) : 0.0f;
            m_drawScale = 1.0f + f;
            m_shadowOffset = lightOffset * (1.0f + kFlyingShadowStretch * f);
        }
    }
    if (!m_flying)
    {
        // ApplyOverlapScale writes m_drawScale too, so it has to wait until the flight no longer
        // sets it.
        ApplyOverlapScale();
        UpdateWobble();
    }
    UpdateTurret(dt);
}

// The countdown between the alarm and the loss of the segment. It ends in one of three ways: a
// combination calls it off, a pressable powerup is set off in place of the ejection, or the
// segment starts dying. While the snake has its victory or the powerup is busy, the countdown
// stays open past its time.
void SnakeSegment::UpdateEmergency(float dt)
{
    UpdateWobble();
    // A running combination flash means the segment has been picked for a merge, which rescues it:
    // the crosshair goes and ToIdle puts it back among the attached segments.
    if (m_combinationFlashTimer > 0.0f)
    {
        using namespace SnakeSegmentLocal;
        DestroySprite(m_warning);
        m_state = STATE_SPAWNED;
        ToIdle();
        return;
    }
    // A time step of zero keeps the turret on the moving body, while no target is sought and the
    // gun's time stands still.
    UpdateTurret(0.0f);
    Builder* builder = GetSegmentBuilder();
    if (m_warning != nullptr && builder != nullptr && builder->m_emergencyWarningTime > 0.0f)
    {
        // The crosshair shrinks onto the segment and fades in over the warning time.
        float const t = std::max((builder->m_emergencyWarningTime - m_stateTime) / builder->m_emergencyWarningTime, 0.0f);
        m_warning->SetPos(m_position);
        // With a warning time of 1 s and a begin size of 4, halfway through t is 0.5, the scale 2
        // and the alpha 127. From 0.75 s on the scale is held at 1 while the crosshair goes on
        // growing more solid, until the alpha reaches 255.
        m_warning->SetScale(std::max(t * builder->m_emergencyWarningBeginSize, 1.0f));
        u32 const alpha = static_cast<u32>((1.0f - t) * 255.0f);
        m_warning->SetColour(Colour((alpha << 24) | 0x00FFFFFFu));
    }
    RunExplosionTimer(dt);
    float const emergencyTime = builder != nullptr ? builder->m_emergencyTime : 2.0f;
    bool const busy = m_powerup != nullptr && m_powerup->IsBusy();
    if (m_stateTime >= emergencyTime && (m_snake == nullptr || !m_snake->HasVictory()) && !busy)
    {
        using namespace SnakeSegmentLocal;
        DestroySprite(m_warning);
        // A button powerup goes off instead: the segment stays in the alarm until its nuke
        // explodes it.
        if (m_powerup != nullptr && m_powerup->IsPressable())
        {
            // The powerup is asked directly, because the segment's own IsPressable and Press
            // require STATE_ATTACHED and would refuse during the alarm. The icon turns to its fast
            // flash only when the activation was accepted.
            if (m_powerup->Activate() && m_icon != nullptr)
            {
                m_icon->PlayAnimation(Vantle::AsciiString(kIconFlashFast));
            }
            return;
        }
        ToDying();
    }
}

// Scatters small explosions over the segment during the alarm and while it tumbles. Each goes off
// a quarter of the segment's length from the centre, in a random direction. The timer starts at
// zero for a dying segment, so its first blast comes at once, and a long frame still gives just
// one.
void SnakeSegment::RunExplosionTimer(float dt)
{
    m_explosionTimer -= dt;
    if (m_explosionTimer > 0.0f)
    {
        return;
    }
    float const angle = Math::g_random.NextUnit() * 2.0f * 3.14159265f;
    float const length = m_properties != nullptr ? m_properties->m_length : 0.0f;
    _Vector2<float> const offset(std::cos(angle) * length * 0.25f, std::sin(angle) * length * 0.25f);
    SnakeWorld::CreateExplosion(Vantle::AsciiString("segmentExplosionSmall"), m_position + offset, this,
                                &EXPLOSION_TAG_SEGMENT_DEATH);
    float const interval = m_properties != nullptr ? m_properties->m_dyingExplosionInterval : 0.2f;
    // Shortens the wait by a random share of up to half, so an interval of 0.2 s gives waits
    // between 0.1 and 0.2 s and the blasts do not fall into a rhythm.
    m_explosionTimer = interval * (1.0f - 0.5f * Math::g_random.NextUnit());
}

void SnakeSegment::UpdateDying(float dt)
{
    using namespace SnakeSegmentLocal;
    // Spin, slow-down and drift are given per reference frame; applied by elapsed time they end
    // in the same place at any frame rate.
    float const decay = PerFrameToElapsed(kDyingDecayPerFrame, dt);
    SetAngle(m_angle + m_spinSpeed * dt);
    m_spinSpeed *= decay;
    m_velocity = m_velocity * decay;
    float const speed = m_velocity.Length();
    if (speed > kDyingSpeedLimit)
    {
        // Scales the velocity down to the limit and keeps its direction: a speed of 400 is
        // multiplied by 200 / 400 = 0.5.
        m_velocity = m_velocity * (kDyingSpeedLimit / speed);
    }
    float const radians = m_angle * 3.14159265f / 180.0f;
    // Two motions are added: the decaying throw and a steady drift along the current heading.
    // Since the heading is spinning, the drift bends the path into a curl and goes on after the
    // throw has faded.
    m_position = m_position + m_velocity * dt +
                 _Vector2<float>(std::cos(radians), std::sin(radians)) * (kDyingDriftSpeed * dt);
    RunExplosionTimer(dt);
    m_beepAccumulator += dt;
    if (m_beepAccumulator > m_beepInterval)
    {
        // The wait is shortened at the moment a beep is due, so the flash computed below already
        // runs against the new, shorter interval.
        m_beepInterval /= kBeepIntervalDivisor;
        m_beepAccumulator = 0.0f;
        bool const nukes = SnakeWorld::GetInstance().IsGadgetEquipped(GadgetType::GADGET_SEGMENT_NUKES);
        SnakeWorld::GetInstance().PlayCue(nukes ? "segmentDeathBeepNuke" : "segmentDeathBeep");
    }
    // The flash climbs from 0 to 3 between two beeps; halfway it is 1.5. At a beep the accumulator
    // is 0, so the flash is exactly 0, and the test for zero below is what lets it fall back.
    // Without that test the brightness could only rise.
    float const flash = m_beepInterval > 0.0f ? kDyingFlashScale * m_beepAccumulator / m_beepInterval : 0.0f;
    if (flash == 0.0f || flash > m_flashAmount)
    {
        m_flashAmount = flash;
    }
    if (GetDyingTimeLeft() < 0.0f)
    {
        ToDead();
    }
}

// Counts from m_stateTime, so the answer has its meaning only after ToDying has restarted that
// clock. In another state it would measure from whenever that clock was last set.
float SnakeSegment::GetDyingTimeLeft() const
{
    Builder const* builder = GetSegmentBuilder();
    return (builder != nullptr ? builder->m_dyingTime : SnakeSegmentLocal::kDefaultDyingTime) - m_stateTime;
}

// ---------------------------------------------------------------------------------------------
// Chain

void SnakeSegment::Insert(Snake* snake, SnakeSegment* prev, SnakeSegment* next, int marker, bool silent)
{
    m_homePosition = m_position;
    // The snake has to be known before the gun, the powerup and ToIdle are dealt with, because
    // IsHead and IsTail compare this segment with the snake's ends and those steps depend on the
    // answer.
    m_snake = snake;
    m_prevSegment = prev;
    m_nextSegment = next;
    // The links run both ways, so each neighbour has to point back here. A null neighbour means
    // this segment stands at that end of the chain.
    if (prev != nullptr)
    {
        prev->m_nextSegment = this;
    }
    if (next != nullptr)
    {
        next->m_prevSegment = this;
    }
    m_marker = marker;
    if (m_body != nullptr && m_shadow != nullptr)
    {
        // Zero damage chooses the look that fits the present health, without a flash or an
        // explosion. It also takes a whole segment out of its "unattached" animation.
        SetDamageSprite(0.0f);
        m_body->SetDrawLayer(DRAWLAYER_WYRMCRUSHER_SEGMENTS);
        m_body->SetVisible(true);
    }
    if (m_booster != nullptr)
    {
        m_booster->SetVisible(false);
    }
    InitGun(true);
    // A turret shows what the segment carries; without one the icon stays, in the chain's layer.
    bool const turret = m_gun.GetTurretSprite() != nullptr;
    // Three cases: a turret replaces an existing icon, an icon without a turret moves into the
    // chain's layer, and a segment with neither gets an icon now. The segment thereby shows what
    // it carries through one of the two.
    if (m_icon != nullptr && turret)
    {
        SnakeSegmentLocal::DestroySprite(m_icon);
    }
    else if (m_icon != nullptr)
    {
        m_icon->SetDrawLayer(DRAWLAYER_WYRMCRUSHER_SEGMENTS);
    }
    else if (!turret)
    {
        CreateIconSprite();
        if (m_icon != nullptr)
        {
            m_icon->SetDrawLayer(DRAWLAYER_WYRMCRUSHER_SEGMENTS);
        }
    }
    if (!silent)
    {
        AnnouncePowerup();
    }
    CreatePowerup();
    // Only powerups the player can set off get the extra shadow. The test on the pointer keeps a
    // segment that is inserted again from making a second one.
    if (m_powerup != nullptr && m_powerup->IsPressable() && m_nukeShadow == nullptr)
    {
        m_nukeShadow = SnakeSegmentLocal::CreateSprite(Vantle::AsciiString(SnakeSegmentLocal::kNukeShadow), m_position,
                                                       DRAWLAYER_EFFECTS);
        if (m_nukeShadow != nullptr)
        {
            m_nukeShadow->PlayAnimation(Vantle::AsciiString(SnakeSegmentLocal::kIconIdle));
            m_nukeShadow->SetAngle(SnakeSegmentLocal::kIconAngle);
            m_nukeShadow->SetAutoDraw(false);
        }
    }
    // Set after AnnouncePowerup, which reports whether this is the first time the segment joins a
    // chain. ToIdle, which clears the reconstructing mark that silences the announcement, also has
    // to come after it.
    m_everAttached = true;
    ToIdle();
}

void SnakeSegment::AnnouncePowerup()
{
    if (m_properties == nullptr || m_properties->m_powerupEffect == SegmentPowerup::SEGMENTPOWERUP_NONE || m_reconstructing)
    {
        return;
    }
    SnakeRequest request;
    request.m_kind = SnakeRequest::REQUEST_POWERUP_GAINED;
    request.m_name = m_properties->GetID();
    // The first value is 1 for a segment that has not been in a chain since Init and 0 for one put
    // back, so the receiver can tell a new powerup from a returning one.
    request.m_values[0] = m_everAttached ? 0.0f : 1.0f;
    request.m_values[1] = static_cast<float>(m_properties->m_powerupEffect);
    SnakeWorld::GetInstance().Request(request);
    // Play all but stops for a moment while the player takes in the new powerup.
    SnakeWorld::GetInstance().RequestTimeModifier(SnakeSegmentLocal::kPowerupSlowFactor,
                                                  SnakeSegmentLocal::kPowerupSlowDuration, 0.0f);
}

void SnakeSegment::CreatePowerup()
{
    if (m_properties == nullptr)
    {
        return;
    }
    m_powerup.reset(SegmentPowerupBase::CreatePowerup(this, m_properties->m_powerupEffect, m_properties->m_upgradeLevel));
    // With the gadget equipped, a body segment whose template brings no powerup gets a small
    // shield in its place. Head and tail are left out.
    if (m_powerup == nullptr && SnakeWorld::GetInstance().IsGadgetEquipped(GadgetType::GADGET_MINI_SHIELDS) &&
        !IsHead() && !IsTail())
    {
        m_powerup.reset(SegmentPowerupBase::CreatePowerup(this, SegmentPowerup::SEGMENTPOWERUP_MINI_SHIELD,
                                                          m_properties->m_upgradeLevel));
    }
    if (m_powerup == nullptr || m_savedShieldStrength < 0.0f ||
        m_powerup->GetPowerupType() != SegmentPowerup::SEGMENTPOWERUP_SHIELD)
    {
        return;
    }
    // A shield put back into the chain keeps the strength it had.
    SegmentPowerupShield* shield = static_cast<SegmentPowerupShield*>(m_powerup.get());
    shield->SetStrength(m_savedShieldStrength);
    // A strength of exactly 0 belongs to a shield that had been used up, so it is put back into
    // its overloaded condition instead of standing there as an empty shield.
    if (m_savedShieldStrength == 0.0f)
    {
        shield->ShieldOverload(false);
    }
}

// Settles the segment as an ordinary attached link. The change of look happens only on entering
// the state, while the icon's slow flash and the dropping of trail and floating emitter are done
// on each call, so calling it on an attached segment is allowed.
void SnakeSegment::ToIdle()
{
    if (m_state != STATE_ATTACHED)
    {
        m_state = STATE_ATTACHED;
        m_spriteEffect.ClearEffect();
        for (AnimatedSprite* sprite : {m_body, m_shadow})
        {
            if (sprite == nullptr)
            {
                continue;
            }
            sprite->SetVisible(true);
            // Head and tail are put into "idle" here. The other segments keep the animation
            // SetDamageSprite chose for their health, which "idle" would wipe out.
            if (IsHead() || IsTail())
            {
                sprite->PlayAnimation(Vantle::AsciiString("idle"));
            }
        }
    }
    if (m_icon != nullptr)
    {
        m_icon->PlayAnimation(Vantle::AsciiString(SnakeSegmentLocal::kIconFlashSlow));
    }
    m_reconstructing = false;
    m_trail = nullptr;
    SegmentPowerupBase::ReleaseEmitter(m_unattachedEmitter);
}

// Closes the gap by joining the two neighbours to each other, then forgets the snake. Either
// neighbour may be null at an end of the chain. The snake's own record of the chain is not touched
// here; paths that have to tell the snake call its CutSegment instead. A combination in progress
// ends with the links it depended on.
void SnakeSegment::CutSegment()
{
    if (m_prevSegment != nullptr)
    {
        m_prevSegment->m_nextSegment = m_nextSegment;
    }
    if (m_nextSegment != nullptr)
    {
        m_nextSegment->m_prevSegment = m_prevSegment;
    }
    m_snake = nullptr;
    m_prevSegment = m_nextSegment = nullptr;
    m_combinationFlashTimer = 0.0f;
    m_flashAmount = 0.0f;
}

void SnakeSegment::Eject(_Vector2<float> const& velocity)
{
    using namespace SnakeSegmentLocal;
    CutSegment();
    m_velocity = velocity;
    // The camera swings with the segment thrown off the chain.
    float const speed = velocity.Length();
    SnakeRequest nudge;
    nudge.m_kind = SnakeRequest::REQUEST_CAMERA_NUDGE;
    // The swing takes only a direction. A segment thrown with no speed gets a zero vector, which
    // avoids dividing by zero.
    nudge.m_position = speed > 0.0f ? velocity * (1.0f / speed) : _Vector2<float>();
    nudge.m_values[0] = kEjectNudgeDuration;
    nudge.m_values[1] = kEjectNudgeAmplitude;
    nudge.m_values[2] = kEjectNudgeSwings;
    SnakeWorld::GetInstance().Request(nudge);
    SnakeWorld::GetInstance().PlayCue("segmentEject");
}

void SnakeSegment::ForceImmediateExplosion()
{
    if (m_snake != nullptr && m_state == STATE_ATTACHED && !IsHead() && !IsTail())
    {
        m_snake->CutSegment(this, false);
    }
    ToDead();
}

// Skips the rest of the alarm. The crosshair is removed here because ToDying does not release it.
void SnakeSegment::ForceEarlyEject()
{
    SnakeSegmentLocal::DestroySprite(m_warning);
    ToDying();
}

void SnakeSegment::ToEmergency()
{
    // A repeated call must not restart the countdown, sound the alarm again or replace the pointer
    // to a crosshair that is still showing.
    if (m_state == STATE_EMERGENCY)
    {
        return;
    }
    m_state = STATE_EMERGENCY;
    m_stateTime = m_colourCycleTime = 0.0f;
    SnakeWorld::GetInstance().PlayCue("segmentEjectAlarm");
    Builder* builder = GetSegmentBuilder();
    m_warning = SnakeSegmentLocal::CreateSprite(Vantle::AsciiString("crosshair"), m_position, DRAWLAYER_EFFECTS);
    if (m_warning != nullptr)
    {
        char animation[32];
        std::snprintf(animation, sizeof(animation), "%sWarning", SnakeSegmentLocal::WarningColourName(m_properties));
        m_warning->PlayAnimation(Vantle::AsciiString(animation));
        m_warning->SetAngle(-45.0f);
        m_warning->SetAutoDraw(false);
        // Starts at alpha 0 and full begin size, which is what UpdateEmergency computes at the
        // start of the warning time, so the first step does not make the crosshair jump.
        m_warning->SetColour(Colour(0x00FFFFFFu));
        m_warning->SetScale(builder != nullptr ? builder->m_emergencyWarningBeginSize : 4.0f);
    }
}

// Turns the segment into wreckage that collides with nothing, spins and blinks until its time is
// up. The guard keeps a second call from restarting the clock. The snake is told while m_snake is
// still set, since being cut from the chain clears it, and nothing after that call uses it. Gun
// and powerup are given up here, so a dying segment neither fires nor protects.
void SnakeSegment::ToDying()
{
    using namespace SnakeSegmentLocal;
    if (m_state == STATE_DYING)
    {
        return;
    }
    m_wobbleOffset = _Vector2<float>();
    m_state = STATE_DYING;
    m_collisionTarget = 0;
    m_explosionTimer = 0.0f;
    m_stateTime = m_colourCycleTime = 0.0f;
    if (m_snake != nullptr)
    {
        m_snake->CutSegment(this, true);
    }
    // Gives a spin between 60 and 240 degrees per second in one direction, which UpdateDying then
    // lets fade.
    m_spinSpeed = kDyingSpinMin + kDyingSpinRange * Math::g_random.NextUnit();
    m_beepInterval = kBeepIntervalStart;
    m_beepAccumulator = 0.0f;
    if (m_body != nullptr)
    {
        m_body->SetDrawLayer(DRAWLAYER_FLOATING_SEGMENTS);
    }
    m_gunProperties = nullptr;
    m_gun.Destroy();
    m_powerup.reset();
}

// Sets off the final explosion and marks the segment for destruction. The powerup is left in place
// on purpose: its own Update may have led here, as UpdatePowerup notes, and must be able to return
// to an object that still exists.
void SnakeSegment::ToDead()
{
    SnakeWorld& world = SnakeWorld::GetInstance();
    if (world.IsGadgetEquipped(GadgetType::GADGET_SEGMENT_NUKES) && m_properties != nullptr)
    {
        char name[32];
        // Upgrade levels count from 0 and the explosion names from 1, so a segment of level 0 uses
        // "gadgetSegmentNuke1".
        std::snprintf(name, sizeof(name), "gadgetSegmentNuke%d", static_cast<int>(m_properties->m_upgradeLevel) + 1);
        SnakeWorld::CreateExplosion(Vantle::AsciiString(name), m_position, this, &EXPLOSION_TAG_SEGMENT_DEATH);
    }
    if (m_properties != nullptr)
    {
        SnakeWorld::CreateExplosion(m_properties->m_deathExplosion, m_position, this, &EXPLOSION_TAG_SEGMENT_DEATH);
    }
    world.RequestCameraShake(SnakeSegmentLocal::kDeathShakeMode, SnakeSegmentLocal::kDeathShakeAmplitude,
                             SnakeSegmentLocal::kDeathShakeRate, SnakeSegmentLocal::kDeathShakeDuration);
    m_state = STATE_DEAD;
    SetToDestroy();
}

// Pulls the segment toward its place in the chain by a share of the remaining gap, so it slows as
// it arrives and ends in the same place at any frame rate.
void SnakeSegment::UpdateMovement(float dt, _Vector2<float> const& target, float targetAngle)
{
    using namespace SnakeSegmentLocal;
    m_prevPosition = m_position;
    // The follow rate is given per reference frame; a zero step places the segment at once.
    float const f = dt == 0.0f ? 1.0f : 1.0f - PerFrameToElapsed(1.0f - kMovementFollowPerFrame, dt);
    _Vector2<float> const move = (target - m_position) * f;
    m_position = m_position + move;
    // Here the velocity is the distance moved in this step, not a speed per second. UpdateDying
    // multiplies the same member by dt, so it needs the real speed that Eject writes into it.
    m_velocity = move;
    if (m_snake != nullptr && !m_snake->FinishedLanding())
    {
        SetAngle(targetAngle);
        return;
    }
    // The angle closes by the same share as the position and goes the short way. From 350 toward
    // 10 the difference of -340 wraps to 20, and a share of 0.2 adds 4 degrees. While the snake is
    // still landing the angle is set outright instead.
    SetAngle(m_angle + f * WrapSigned(targetAngle - m_angle));
}

// ---------------------------------------------------------------------------------------------
// Damage

float SnakeSegment::TakeDamage(float damage, IEntity* source)
{
    using namespace SnakeSegmentLocal;
    // A template health of zero marks a segment that cannot be hurt. The full amount is returned
    // although no health is lost, so the result does not always tell how much health was taken.
    if (m_properties == nullptr || m_properties->m_health == 0.0f)
    {
        return damage;
    }
    if (m_snake != nullptr && m_snake->HasVictory())
    {
        return damage;
    }
    SnakeWorld const& world = SnakeWorld::GetInstance();
    SegmentPowerupProperties const* powerups = SegmentPowerupProperties::GetInstance();
    if (world.IsGadgetEquipped(GadgetType::GADGET_MORE_ARMOR) && powerups != nullptr)
    {
        damage *= powerups->m_moreArmorFactor;
    }
    // Reflection needs real damage, a source that collides as a projectile, the gadget and a lucky
    // draw. The draw stands last, so a random number is used up only when the other conditions
    // hold.
    if (damage > 0.0f && source != nullptr && (source->GetCollisionType() & Collision::CF_PROJECTILE) != 0 &&
        world.IsGadgetEquipped(GadgetType::GADGET_REFLECTIVE_ARMOUR) && powerups != nullptr &&
        Math::g_random.NextUnit() <= powerups->m_reflectiveArmourChance)
    {
        SnakeWorld::GetInstance().PlayCue("gadgetReflect");
        if (source->GetType() == ENTITY_TYPE_PROJECTILE)
        {
            Projectile* projectile = static_cast<Projectile*>(source);
            // The projectile is turned to 90 degrees past the segment's own angle, wrapped to a
            // full circle, and from then on collides with enemies. A source that collides as a
            // projectile but is of another entity type does no damage either, yet keeps its
            // course.
            projectile->BounceOff(WrappingElement<float, 360>(Entity::WrapAngle(m_angle + kReflectTurn)));
            projectile->SetCollisionTarget(Collision::CF_ENEMY, false);
        }
        SnakeWorld::CreateExplosion(Vantle::AsciiString("gadgetReflect"), source->GetPos(), source);
        return 0.0f;
    }
    // The powerup gets the first chance to stop the hit. A result of exactly zero means it took
    // everything: the segment keeps its health and reports the whole amount as dealt.
    if (m_powerup != nullptr && m_powerup->TakeDamage(damage, source) == 0.0f)
    {
        return damage;
    }
    // Placed before the test for healing, so an invulnerable segment is not healed either.
    if (m_buffKind == kBuffInvulnerable)
    {
        return 0.0f;
    }
    // Negative damage is healing. It is refused during the alarm, so a segment about to be lost
    // cannot be repaired out of it. Otherwise it grows with the prestige adjustment, as the
    // maximum health does. Real damage is scaled by the world's factor and by the one ChangeGun
    // took from the gun.
    if (damage < 0.0f)
    {
        if (m_state == STATE_EMERGENCY)
        {
            return 0.0f;
        }
        damage *= world.m_prestigeAdjustment;
    }
    else
    {
        damage *= world.m_damageFactor * m_damageMultiplier;
    }
    // The loss is measured from the health before and after the base class has acted, so the
    // result and the recent damage reflect what really changed. Healing makes the value negative
    // and lowers the recent damage.
    float const before = m_health;
    Entity::TakeDamage(damage, source);
    float const lost = before - m_health;
    SetDamageSprite(damage);
    m_recentDamage += lost;
    return lost;
}

// ---------------------------------------------------------------------------------------------
// Queries

bool SnakeSegment::IsHead() const
{
    return m_snake != nullptr && m_snake->GetHead() == this;
}

bool SnakeSegment::IsTail() const
{
    return m_snake != nullptr && m_snake->GetTail() == this;
}

bool SnakeSegment::IsBuffable() const
{
    if (IsHead() || IsTail())
    {
        return false;
    }
    return m_powerup == nullptr || m_powerup->IsBuffable();
}

// The radius is written only when the answer is true, so a caller that reads it regardless has to
// give it a value first, as ShieldRadius does.
bool SnakeSegment::IsShielded(float& radius) const
{
    if (m_powerup == nullptr || m_powerup->GetPowerupType() != SegmentPowerup::SEGMENTPOWERUP_SHIELD)
    {
        return false;
    }
    SegmentPowerupShield const* shield = static_cast<SegmentPowerupShield const*>(m_powerup.get());
    if (shield->GetStrength() <= 0.0f)
    {
        return false;
    }
    radius = shield->GetCurrentRadius();
    return true;
}

// Requires STATE_ATTACHED, so the player cannot set off a segment that is loose, dying or already
// in its alarm.
bool SnakeSegment::IsPressable() const
{
    return m_state == STATE_ATTACHED && m_powerup != nullptr && m_powerup->IsPressable();
}

bool SnakeSegment::Press()
{
    if (!IsPressable() || !m_powerup->Activate())
    {
        return false;
    }
    if (m_icon != nullptr)
    {
        m_icon->PlayAnimation(Vantle::AsciiString(SnakeSegmentLocal::kIconFlashFast));
    }
    return true;
}

void SnakeSegment::OnGameEnd()
{
    if (m_powerup != nullptr && m_powerup->IsTransient())
    {
        m_powerup->Activate();
    }
}

// Takes an attached segment out of the chain without harming it. The snake is told first, and then
// the powerup is deactivated before it is released. During play the segment floats free; outside
// play it goes to its intro state.
void SnakeSegment::ForceRemoveSegment()
{
    if (m_snake == nullptr || m_state != STATE_ATTACHED)
    {
        return;
    }
    m_snake->CutSegment(this, true);
    SnakeSegmentLocal::DestroySprite(m_nukeShadow);
    if (m_powerup != nullptr)
    {
        m_powerup->Deactivate();
        m_powerup.reset();
    }
    if (SnakeWorld::GetInstance().IsGameState(GAME_STATE_GAME))
    {
        ToUnattached(true, false);
    }
    else
    {
        ToIntro(false);
    }
}

void SnakeSegment::ShowShockEffect()
{
    m_spriteEffect.SetSprite(Vantle::AsciiString("shock1"), DRAWLAYER_WYRMCRUSHER_SEGMENTS, _Vector2<float>(), 2.0f,
                             1.0f, true);
}

bool SnakeSegment::IsGrabbable() const
{
    return !m_held && !IsAttached() && (m_state == STATE_LOOSE || m_state == STATE_DYING || m_state == STATE_INTRO);
}

bool SnakeSegment::IsAttackable()
{
    return m_state == STATE_ATTACHED && !IsHead() && !IsTail();
}

// A segment can be hit only while it is attached or shown in the weapon demo, and not while it is
// held. During the alarm it reports no collision type, so GetClosestAttackable passes it over as
// well.
u32 SnakeSegment::GetCollisionType()
{
    bool const playing = m_state == STATE_ATTACHED || m_state == STATE_WEAPON_DEMO;
    return playing && !m_held ? static_cast<u32>(Collision::CF_PLAYER) : static_cast<u32>(Collision::CF_NONE);
}

// Counts links toward the tail for a positive n and toward the head for a negative one. The end it
// is walking toward does not count as a neighbour: from the first segment behind the head, -1
// gives null. Running off the chain also gives null, and 0 gives the segment itself.
SnakeSegment* SnakeSegment::GetNeighbourAtDistance(int n)
{
    SnakeSegment* segment = this;
    for (int step = 0; step < std::abs(n) && segment != nullptr; ++step)
    {
        segment = n > 0 ? segment->m_nextSegment : segment->m_prevSegment;
    }
    if (segment == nullptr || (n > 0 && segment->IsTail()) || (n < 0 && segment->IsHead()))
    {
        return nullptr;
    }
    return segment;
}

// Looks through the body segments between head and tail and compares squared distances, which give
// the same order without the square root. The strict comparison keeps the one nearer the head when
// two are equally close. It gives null while the snake is respawning or when nothing can be
// attacked.
SnakeSegment* SnakeSegment::GetClosestAttackable(_Vector2<float> const& point)
{
    Snake* snake = SnakeWorld::GetInstance().m_snake;
    if (snake == nullptr || snake->GetState() == SNAKESTATE_RESPAWNING || snake->GetHead() == nullptr)
    {
        return nullptr;
    }
    SnakeSegment* best = nullptr;
    float bestDistance = 0.0f;
    for (SnakeSegment* segment = snake->GetHead()->m_nextSegment; segment != nullptr && segment != snake->GetTail();
         segment = segment->m_nextSegment)
    {
        if (segment->GetCollisionType() != Collision::CF_PLAYER || !segment->IsAttackable())
        {
            continue;
        }
        float const distance = (segment->m_position - point).LengthSquared();
        if (best == nullptr || distance < bestDistance)
        {
            best = segment;
            bestDistance = distance;
        }
    }
    return best;
}

// Values a segment by the primary segments it took to make it. Three equal segments make the next
// level, so a primary is worth 1, 3 or 9. A secondary colour is mixed from two primaries and is
// worth 2, 6 or 18. Powerup kinds count a flat 3, and anything else counts nothing.
int SnakeSegment::GetSegmentCost() const
{
    if (m_properties == nullptr)
    {
        return 0;
    }
    int const level = std::clamp(static_cast<int>(m_properties->m_upgradeLevel), 0, 2);
    int const power = level == 0 ? 1 : (level == 1 ? 3 : 9);
    switch (m_properties->m_baseColour)
    {
    case SegmentColour::red:
    case SegmentColour::yellow:
    case SegmentColour::blue:
        return power;
    case SegmentColour::orange:
    case SegmentColour::green:
    case SegmentColour::purple:
        return 2 * power;
    case SegmentColour::powerupNuke:
    case SegmentColour::powerupRapidFire:
    case SegmentColour::powerupShield:
        return 3;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Combination rules

int SnakeSegment::TestCombination(SnakeSegment* prev, SnakeSegment* mid, SnakeSegment* next, SnakeSegment* preferred,
                                  SnakeSegment*& other, Vantle::AsciiString& name, bool& quick)
{
    // A match of equal segments goes before a mix of two colours. The result is 1 for a match,
    // where `other` stays untouched, 2 for a mix with `other` set to the partner, and 0 when
    // nothing fits and the name must not be used.
    if (TestColourMatch(prev, mid, next, name, quick))
    {
        return 1;
    }
    quick = false;
    // The preferred neighbour is tried first, and without a preference the one toward the tail.
    // The neighbour not yet tried follows, so the preference settles the order but does not rule
    // out the other side.
    SnakeSegment* first = preferred != nullptr ? preferred : next;
    if (TestColourMix(mid, first, name))
    {
        other = first;
        return 2;
    }
    SnakeSegment* second = preferred == prev ? next : prev;
    if (TestColourMix(mid, second, name))
    {
        other = second;
        return 2;
    }
    return 0;
}

bool SnakeSegment::TestColourMatch(SnakeSegment* prev, SnakeSegment* mid, SnakeSegment* next,
                                   Vantle::AsciiString& name, bool& quick)
{
    // Both neighbours must exist, even for the quick rule that compares only one of them. An empty
    // next upgrade marks the top of a line, beyond which nothing merges.
    if (prev == nullptr || next == nullptr || mid == nullptr || mid->m_properties == nullptr ||
        mid->m_properties->m_nextUpgrade.IsEmpty())
    {
        return false;
    }
    int const level = mid->m_properties->m_upgradeLevel;
    bool matched = false;
    // Levels above 1 need three equal segments whichever gadgets are equipped. The quick rule
    // exists for levels 0 and 1, each with its own gadget, or one gadget that covers both.
    if (level > 1)
    {
        quick = false;
        matched = TestColourMatchDefault(mid, prev, next);
    }
    else
    {
        SnakeWorld const& world = SnakeWorld::GetInstance();
        bool const quickTiers = world.IsGadgetEquipped(level == 0 ? GadgetType::GADGET_QUICK_TIERS_LEVEL_1
                                                                  : GadgetType::GADGET_QUICK_TIERS_LEVEL_2) ||
                                world.IsGadgetEquipped(GadgetType::GADGET_QUICK_TIERS_ALL_LEVELS);
        if (quickTiers)
        {
            quick = true;
            // The quick rule merges two segments instead of three: the middle one and the one
            // toward the head must have the same level and template name. The caller learns of it
            // through `quick`, so it knows that the third segment is not used up.
            matched = prev->m_properties != nullptr && prev->m_properties->m_upgradeLevel == level &&
                      prev->m_properties->GetName() == mid->m_properties->GetName();
        }
        else
        {
            quick = false;
            matched = TestColourMatchDefault(mid, prev, next);
        }
    }
    if (matched)
    {
        name = mid->m_properties->m_nextUpgrade;
    }
    return matched;
}

// Three segments match when level and template name agree across them. The first one is compared
// with the other two, which is enough since equality carries over. A missing segment or template
// means no match.
bool SnakeSegment::TestColourMatchDefault(SnakeSegment* a, SnakeSegment* b, SnakeSegment* c)
{
    if (a == nullptr || b == nullptr || c == nullptr || a->m_properties == nullptr || b->m_properties == nullptr ||
        c->m_properties == nullptr)
    {
        return false;
    }
    SnakeSegmentProperties const& pa = *a->m_properties;
    SnakeSegmentProperties const& pb = *b->m_properties;
    SnakeSegmentProperties const& pc = *c->m_properties;
    return pa.m_upgradeLevel == pb.m_upgradeLevel && pa.m_upgradeLevel == pc.m_upgradeLevel &&
           pa.GetName() == pb.GetName() && pa.GetName() == pc.GetName();
}

// Mixing works for two segments of level 0 whose colours form a row of the table, in either order:
// red with blue names "purple". The name is written only on success, so TestCombination can go on
// to the other side with the same variable after a miss.
bool SnakeSegment::TestColourMix(SnakeSegment* a, SnakeSegment* b, Vantle::AsciiString& name)
{
    using namespace SnakeSegmentLocal;
    if (a == nullptr || b == nullptr || a->m_properties == nullptr || b->m_properties == nullptr ||
        a->m_properties->m_upgradeLevel != 0 || b->m_properties->m_upgradeLevel != a->m_properties->m_upgradeLevel)
    {
        return false;
    }
    SegmentColour::Colour const ca = a->m_properties->m_baseColour;
    SegmentColour::Colour const cb = b->m_properties->m_baseColour;
    for (MixRow const& row : kMixTable)
    {
        if ((ca == row.m_a && cb == row.m_b) || (ca == row.m_b && cb == row.m_a))
        {
            name = Vantle::AsciiString(kColourMixNames[row.m_result]);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Visuals

void SnakeSegment::SetCombinationFlash()
{
    // The flash lasts as long as the snake's transform delay. Without a snake it is zero, which
    // also means no combination is running, since UpdateEmergency reads a positive timer as the
    // sign of one.
    SnakeProperties const* snake = m_snake != nullptr ? m_snake->GetSnakeProperties() : nullptr;
    m_combinationFlashTimer = snake != nullptr ? snake->m_transformDelay : 0.0f;
    Builder* builder = GetSegmentBuilder();
    if (builder != nullptr && !builder->m_soundCombineStarted.IsEmpty())
    {
        SnakeWorld::GetInstance().PlayCue(builder->m_soundCombineStarted._GetPtr());
    }
}

// The amount is stored for the turret, which UpdateFlash lights from this value alone. The body
// shares its brightness with other flashes, so there the amount only raises it, except that zero
// switches it off.
void SnakeSegment::OverrideFlashAmount(float amount)
{
    m_overrideFlashAmount = amount;
    if (amount == 0.0f || amount > m_flashAmount)
    {
        m_flashAmount = amount;
    }
}

void SnakeSegment::SetFlying(bool flying)
{
    if (flying == m_flying)
    {
        return;
    }
    m_flying = flying;
    int const layer = flying ? DRAWLAYER_FLOATING_SEGMENTS : DRAWLAYER_WYRMCRUSHER_SEGMENTS;
    for (AnimatedSprite* sprite : {m_body, m_icon, m_gun.GetTurretSprite()})
    {
        if (sprite != nullptr)
        {
            sprite->SetDrawLayer(layer);
        }
    }
}

// Chooses one of three looks from the share of health left. Out of 100, a health of 70 or more
// shows "idle", 30 up to just under 70 shows "damage1", and less than 30 shows "damage2". A call
// with zero or negative damage updates the look but causes no flash and no explosion, as insertion
// and healing need.
void SnakeSegment::SetDamageSprite(float damage)
{
    if (m_maxHealth == 0.0f || m_body == nullptr)
    {
        return;
    }
    float const fraction = m_health / m_maxHealth;
    int level = 0;
    if (fraction < SnakeSegmentLocal::kHealthLow)
    {
        level = 2;
    }
    else if (fraction < SnakeSegmentLocal::kHealthHigh)
    {
        level = 1;
    }
    // A whole segment also goes back to "idle" from a loose segment's look.
    bool const changed = level != m_damageLevel || (level == 0 && !SnakeSegmentLocal::IsPlaying(m_body, "idle"));
    m_damageLevel = level;
    if (changed && m_body != nullptr)
    {
        char const* const names[] = {"idle", "damage1", "damage2"};
        m_body->PlayAnimation(Vantle::AsciiString(names[level]));
        if (m_shadow != nullptr)
        {
            m_shadow->PlayAnimation(Vantle::AsciiString(names[level]));
        }
        // The turret plays its idle under the new level's name.
        m_gun.SetTurretAnim(Vantle::AsciiString(Gun::kIdleAnimation), true);
    }
    // The burst marks a hit that changed the look to a damaged one. Further hits within the same
    // stage only flash.
    if (changed && level > 0 && damage > 0.0f)
    {
        SnakeWorld::CreateExplosion(Vantle::AsciiString("segmentStateChange"), m_position, this,
                                    &EXPLOSION_TAG_SEGMENT_DAMAGE);
    }
    if (damage > 0.0f)
    {
        Builder* builder = GetSegmentBuilder();
        m_damageFlashTimer = builder != nullptr ? builder->m_damageFlashTime : 0.25f;
        m_flashAmount = std::max(m_flashAmount, 1.0f);
    }
}

// Sways the sprites around the real position without moving the segment itself. The sideways and
// the lengthwise part run at different rates, so the path does not repeat as a plain circle: with
// the defaults it is 2 * sin(20t) across and 2 * cos(15t) along the heading. When the conditions
// fail the last offset stays, which is why ToDying clears it.
void SnakeSegment::UpdateWobble()
{
    SnakeWorld const& world = SnakeWorld::GetInstance();
    bool const moving = m_state == STATE_LOOSE || (m_snake != nullptr && m_snake->GetState() == SNAKESTATE_IDLE);
    Builder* builder = GetSegmentBuilder();
    if (!world.IsGameState(GAME_STATE_GAME) || !moving || builder == nullptr)
    {
        return;
    }
    float const t = m_stateTime + m_wobblePhase;
    float const distance = builder->m_wobbleDistance;
    float const heading = m_angle * 3.14159265f / 180.0f;
    float const across = heading + 3.14159265f * 0.5f;
    m_wobbleOffset = _Vector2<float>(std::cos(across), std::sin(across)) *
                         (distance * std::sin(t * builder->m_wobbleFrequencyX)) +
                     _Vector2<float>(std::cos(heading), std::sin(heading)) *
                         (distance * std::cos(t * builder->m_wobbleFrequencyY));
}

// Enlarges a segment where a later part of the snake crosses it. The search begins six links
// toward the tail, so that close neighbours do not count as a crossing. Only the segment nearer
// the head grows, since it looks toward the tail alone. Without a crossing the scale goes back to
// 1.
void SnakeSegment::ApplyOverlapScale()
{
    Builder* builder = GetSegmentBuilder();
    if (m_body == nullptr || builder == nullptr || m_properties == nullptr)
    {
        return;
    }
    SnakeSegment* later = this;
    for (int step = 0; step < SnakeSegmentLocal::kOverlapSkip && later != nullptr; ++step)
    {
        later = later->m_nextSegment;
    }
    float const radius = m_body->GetWidth() * 0.5f;
    float deepest = -1.0f;
    for (; later != nullptr; later = later->m_nextSegment)
    {
        if (later->m_body == nullptr)
        {
            continue;
        }
        _Vector2<float> const offset = later->m_position - m_position;
        float const reach = radius + later->m_body->GetWidth() * 0.5f;
        float const distance = offset.Length();
        if (distance >= reach)
        {
            continue;
        }
        // Two centres in exactly the same place have no direction, so the x axis is taken and the
        // division by zero avoided. The overlap is then the full reach.
        _Vector2<float> const direction = distance > 0.0f ? offset * (1.0f / distance) : _Vector2<float>(1.0f, 0.0f);
        _Vector2<float> const penetration = direction * (reach - distance);
        // Depth is the larger of the two axis parts, not the length: a diagonal overlap of 10
        // counts as about 7.1.
        deepest = std::max(deepest, std::max(std::fabs(penetration.x), std::fabs(penetration.y)));
    }
    if (deepest < 0.0f)
    {
        m_drawScale = 1.0f;
        return;
    }
    float const plateau = builder->m_overlapPlateauPoint;
    float const addition = builder->m_overlapScaleAddition;
    float const collisionRadius = m_properties->m_collisionExtents.y;
    float const overlap = std::min(collisionRadius > 0.0f ? deepest / (2.0f * collisionRadius) : plateau, plateau);
    // With a collision radius of 20, a plateau of 0.5 and an addition of 0.2, a depth of 10 gives
    // an overlap of 10 / 40 = 0.25 and a scale of 1 + 0.25 * 0.2 / 0.5 = 1.1. From a depth of 20
    // on the scale stays at 1.2.
    m_drawScale = plateau > 0.0f ? std::min(1.0f + overlap * addition / plateau, 1.0f + addition) : 1.0f;
}

void SnakeSegment::SetOverrideColour(float value)
{
    Vantle::EffectPropertyList* properties = m_body != nullptr ? m_body->GetCurrentEffect()->GetProperties() : nullptr;
    Vantle::EffectProperty* property = properties != nullptr ? properties->GetProperty("OverrideColour") : nullptr;
    if (property != nullptr)
    {
        property->Value<float>() = value;
    }
}

void SnakeSegment::UpdateFlash()
{
    using namespace SnakeSegmentLocal;
    SnakeWorld const& world = SnakeWorld::GetInstance();
    if (m_snake != nullptr && m_snake->IsFocusFiring() && !IsHead() && !IsTail() && !world.m_focusCharging)
    {
        // Since the sine turns by 8 * pi per second, it pulses four times a second between 0.5 and
        // 2.5, and the body receives three times that, 1.5 to 7.5. Taking the time from the
        // world's session clock keeps the segments pulsing together. This pulse hides the damage
        // flash while it lasts.
        float const pulse = std::sin(kFocusFlashRate * kPi * world.m_sessionTime) + kFocusFlashBase;
        SetOverrideColour(kFocusFlashScale * pulse);
        m_gun.SetTurretFlash(pulse);
        return;
    }
    SetOverrideColour(m_flashAmount);
    m_gun.SetTurretFlash(std::max(m_overrideFlashAmount, 0.0f));
}

float SnakeSegment::CurrentBodyScale() const
{
    if (m_properties == nullptr)
    {
        return 1.0f;
    }
    return m_state == STATE_LOOSE ? m_properties->m_visual.m_spriteBodyScaleUnattached
                                  : m_properties->m_visual.m_spriteBodyScale;
}

// Copies the segment's state to its sprites. The wobble, the sinking and the draw scale are
// applied here alone, so m_position stays what collisions and chain movement work with.
void SnakeSegment::UpdateVisuals(float)
{
    using namespace SnakeSegmentLocal;
    float const scale = CurrentBodyScale() * m_drawScale;
    _Vector2<float> place = m_position + m_wobbleOffset;
    // A dying segment's sprites sink over its first second, unless a finger holds it up.
    if (m_state == STATE_DYING && !m_held)
    {
        // Sinks in proportion to time and stops after one second: 16 units at half a second, 32
        // from then on.
        place.y += kDyingSinkDepth * std::min(m_stateTime, 1.0f);
    }
    // The sprites are turned a quarter circle from the heading. A heading of 300 gives 210, which
    // is brought back to -150.
    float angle = m_angle - 90.0f;
    if (angle > 180.0f)
    {
        angle -= 360.0f;
    }
    if (m_body != nullptr)
    {
        m_body->SetScale(scale);
        m_body->SetPos(place);
        m_body->SetAngle(angle);
    }
    if (m_shadow != nullptr)
    {
        m_shadow->SetScale(scale);
        m_shadow->SetPos(place - m_shadowOffset);
        m_shadow->SetAngle(angle);
    }
    // The turret grows with the body when crowding draws it larger.
    m_gun.SetOwnerScale(m_drawScale);
    if (m_booster != nullptr && m_booster->IsVisible())
    {
        float const radians = m_angle * 3.14159265f / 180.0f;
        m_booster->SetAngle(angle);
        // Sets the booster 70 units behind the segment, against its heading.
        m_booster->SetPos(place - _Vector2<float>(std::cos(radians), std::sin(radians)) * 70.0f);
    }
    if (m_warning != nullptr)
    {
        m_warning->SetPos(m_position);
    }
    UpdateIconVisuals(place, angle);
    if (m_nukeShadow != nullptr)
    {
        float const iconScale = m_properties != nullptr ? m_properties->m_visual.m_iconScale : 1.0f;
        m_nukeShadow->SetPos(place);
        m_nukeShadow->SetScale(iconScale * m_drawScale);
    }
    // The combination indicator goes where the segment goes, on the ground.
    SegmentPowerupBase::PlaceEmitter(m_comboEmitter, m_position);
}

void SnakeSegment::UpdateIconVisuals(_Vector2<float> const& place, float angle)
{
    using namespace SnakeSegmentLocal;
    if (m_icon == nullptr)
    {
        return;
    }
    float const iconScale = m_properties != nullptr ? m_properties->m_visual.m_iconScale : 1.0f;
    float const boost = m_properties != nullptr ? m_properties->m_visual.m_iconColourBoost : 1.0f;
    m_icon->SetAngle(angle);
    m_icon->SetPos(place);
    m_icon->SetScale(iconScale * m_drawScale);
    // A nuke in the chain keeps its icon still: its shadow marks it.
    float pulse = 0.0f;
    if (!(IsAttached() && m_nukeShadow != nullptr))
    {
        float const time = SnakeWorld::GetInstance().m_gameTime;
        // The sine is lifted to run from 0 to 2 before the boost, so the icon brightens and
        // returns to its normal colour but does not go below it. The game clock drives it, which
        // keeps separate icons in step.
        pulse = (std::sin(kIconPulseDegreesPerSecond * time * kDegreesToRadians) + 1.0f) * boost;
    }
    Vantle::EffectPropertyList* properties = m_icon->GetCurrentEffect()->GetProperties();
    Vantle::EffectProperty* property = properties != nullptr ? properties->GetProperty("OverrideColour") : nullptr;
    if (property != nullptr)
    {
        property->Value<float>() = pulse;
    }
    // An animation that has run out, such as the fast flash after a press, is followed by the slow
    // one, so the icon does not freeze on its last frame.
    if (!m_icon->IsPlaying())
    {
        m_icon->PlayAnimation(Vantle::AsciiString(kIconFlashSlow));
    }
}

// Looks for the icon the template names and, failing that, for the icon of the weapon equipped for
// its colour, named by the weapon and "Icon". If neither template exists, the segment keeps
// whatever icon it had. An existing icon sprite is given the new template instead of being
// replaced.
void SnakeSegment::CreateIconSprite()
{
    using namespace SnakeSegmentLocal;
    EntityManager* manager = EntityManager::GetInstance();
    IEntityBuilder* sprites = manager != nullptr ? manager->GetBuilder(ENTITY_TYPE_SPRITE) : nullptr;
    if (sprites == nullptr || m_properties == nullptr)
    {
        return;
    }
    Vantle::AsciiString name = m_properties->m_visual.m_spriteIcon;
    GamePropertyContainer* found = name.IsEmpty() ? nullptr : sprites->GetPropertyTemplate(name);
    if (found == nullptr)
    {
        Vantle::AsciiString const weapon = SnakeWorld::GetInstance().GetWeaponEquipped(m_properties->m_baseColour);
        name = weapon.IsEmpty() ? Vantle::AsciiString() : Vantle::AsciiString((std::string(weapon._GetPtr()) + kIconSuffix).c_str());
        found = name.IsEmpty() ? nullptr : sprites->GetPropertyTemplate(name);
    }
    if (found == nullptr)
    {
        return;
    }
    if (m_icon != nullptr)
    {
        m_icon->SetProperty(_GamePropertyPtr<GamePropertyContainer>(found));
    }
    else
    {
        m_icon = CreateSprite(name, m_position, DRAWLAYER_FLOATING_SEGMENTS);
        if (m_icon == nullptr)
        {
            return;
        }
    }
    m_icon->SetAngle(kIconAngle);
    m_icon->PlayAnimation(Vantle::AsciiString(kIconIdle));
    m_icon->SetDrawLayer(DRAWLAYER_FLOATING_SEGMENTS);
    m_icon->SetScale(m_properties->m_visual.m_iconScale);
    m_icon->SetEffectActive(true);
    m_icon->SetAutoDraw(false);
}

// Draws the segment's own sprites a second time in a slot of the interface. Each one is scaled,
// moved and put on the interface layer, drawn at once and then restored, so the picture in the
// world is not disturbed. A slot height of 50 and a larger body side of 100 give a factor of 0.5.
void SnakeSegment::DrawInMiniTarget(Vantle::ComponentVisual* visual)
{
    using namespace SnakeSegmentLocal;
    CombatLinks const& links = CombatLinks::Get();
    _Vector2<float> slot;
    float height = 0.0f;
    if (m_body == nullptr || !links.m_miniTargetSlot || !links.m_miniTargetSlot(visual, slot, height))
    {
        return;
    }
    float const size = std::max(m_body->GetWidth(), m_body->GetHeight());
    // A body without size cannot be fitted to the slot.
    if (size <= 0.0f)
    {
        return;
    }
    float const k = height / size;
    _Vector2<float> const bodyAt = m_body->GetPos();
    AnimatedSprite* const sprites[] = {m_body, m_gun.GetTurretSprite(), m_icon};
    for (AnimatedSprite* sprite : sprites)
    {
        if (sprite == nullptr)
        {
            continue;
        }
        _Vector2<float> const scale = sprite->GetScale();
        _Vector2<float> const position = sprite->GetPos();
        int const layer = sprite->GetDrawLayer();
        sprite->SetScale(scale * k);
        // The turret and the icon keep their place on the body.
        sprite->SetPos(slot + (position - bodyAt));
        sprite->SetDrawLayer(DRAWLAYER_UI);
        sprite->DrawNow(sprite == m_icon ? kIconDrawKey : 0);
        sprite->SetScale(scale);
        sprite->SetPos(position);
        sprite->SetDrawLayer(layer);
    }
}

void SnakeSegment::DrawIcon()
{
    if (m_icon != nullptr && m_icon->IsVisible())
    {
        m_icon->DrawNow(SnakeSegmentLocal::kIconDrawKey);
    }
}

void SnakeSegment::Draw()
{
    if (m_state != STATE_LOOSE && m_state != STATE_INTRO && m_state != STATE_WEAPON_DEMO)
    {
        // The robot draws its attached segments.
        return;
    }
    for (AnimatedSprite* sprite : {m_body, m_booster})
    {
        if (sprite != nullptr && sprite->IsVisible())
        {
            sprite->DrawNow(0);
        }
    }
    DrawIcon();
    if (m_state != STATE_LOOSE)
    {
        m_gun.DrawNow();
    }
}

void SnakeSegment::DrawShadows()
{
    using namespace SnakeSegmentLocal;
    if (m_shadow == nullptr || !m_shadow->IsVisible())
    {
        return;
    }
    // The body, drawn after the shadows at the shadow's angle, hides the shadow but for the edge
    // cast beside it, unless it is hidden or see-through itself.
    if (m_body != nullptr && m_body->IsVisible() && m_body->GetColour().GetAlpha() == kWholeAlpha)
    {
        m_shadow->HideUnder(*m_body, kBodySoftRim);
    }
    else
    {
        // Takes away a hidden area left from an earlier frame. Without this the shadow of a body
        // that has become invisible or see-through would still have a hole in it.
        m_shadow->SetHiddenArea(Vantle::VantleRectangleT<float>());
    }
    m_shadow->DrawNow(0);
}

// The calls give the drawing order of an attached segment: body, then turret, then crosshair and
// nuke shadow, then the powerup and the booster. The gun answers false when it has no turret to
// draw, and the icon is shown in its place.
void SnakeSegment::DrawSprites()
{
    if (m_body != nullptr && m_body->IsVisible())
    {
        m_body->DrawNow(0);
    }
    if (!m_gun.DrawNow())
    {
        DrawIcon();
    }
    for (AnimatedSprite* sprite : {m_warning, m_nukeShadow})
    {
        if (sprite != nullptr && sprite->IsVisible())
        {
            sprite->DrawNow(0);
        }
    }
    if (m_powerup != nullptr)
    {
        m_powerup->Draw();
    }
    if (m_booster != nullptr && m_booster->IsVisible())
    {
        m_booster->DrawNow(0);
    }
}

// ---------------------------------------------------------------------------------------------
// Turret

Vantle::AsciiString SnakeSegment::GetGunName() const
{
    if (m_properties == nullptr)
    {
        return Vantle::AsciiString();
    }
    // Kinds other than the body colours name their gun in the template. For a body colour the gun
    // depends on the weapon the player has equipped, and an upgrade level of 0 gives the gun whose
    // name ends in 1.
    if (!m_properties->IsBodyColour())
    {
        return m_properties->m_gun;
    }
    Vantle::AsciiString const weapon = SnakeWorld::GetInstance().GetWeaponEquipped(m_properties->m_baseColour);
    if (weapon.IsEmpty())
    {
        return weapon;
    }
    char name[128];
    std::snprintf(name, sizeof(name), "%s%d", weapon._GetPtr(), static_cast<int>(m_properties->m_upgradeLevel) + 1);
    return Vantle::AsciiString(name);
}

void SnakeSegment::InitGun(bool silent)
{
    ChangeGun(GunProperties::FindGun(GetGunName()), silent);
}

void SnakeSegment::ChangeGun(GunProperties* gun, bool silent)
{
    // A new weapon hands the old turret, beam and drones back first.
    m_gun.Destroy();
    m_gunProperties = gun;
    m_gun.Init(this, DRAWLAYER_WYRMCRUSHER_SEGMENTS);
    m_gun.SetProps(_GamePropertyPtr<GunProperties>(m_gunProperties));
    // Some guns change how much harm their segment takes; TakeDamage multiplies by this value.
    // Without a gun it goes back to 1, so the factor of the former weapon does not linger.
    m_damageMultiplier = m_gunProperties != nullptr ? m_gunProperties->m_segmentHealthMod : 1.0f;
    if (m_gunProperties == nullptr)
    {
        return;
    }
    float const offset = m_properties != nullptr ? m_properties->m_visual.m_turretOffset : 0.0f;
    float const scale = m_properties != nullptr ? m_properties->m_visual.m_spriteTurretScale : 1.0f;
    m_gun.InitTurret(false, _Vector2<float>(0.0f, offset), true, scale, DRAWLAYER_WYRMCRUSHER_SEGMENTS);
    m_gun.SetTurretAnim(Vantle::AsciiString(Gun::kIdleAnimation), true);
    if (!silent && !m_gunProperties->m_soundInsertSpecial.IsEmpty())
    {
        SnakeWorld::GetInstance().PlayCue(m_gunProperties->m_soundInsertSpecial._GetPtr());
    }
}

// The weapon demo and the credits skip the usual conditions. Elsewhere the builder's shared
// permission, the segment's own delay, the snake's state and the world's focus charge must all
// agree. A world without a snake does not block firing.
bool SnakeSegment::FiringAllowed() const
{
    SnakeWorld const& world = SnakeWorld::GetInstance();
    if (m_state == STATE_WEAPON_DEMO || world.IsGameState(GAME_STATE_CREDITS))
    {
        return true;
    }
    Builder* builder = GetSegmentBuilder();
    Snake const* snake = world.m_snake;
    return builder != nullptr && builder->m_turretsMayFire && m_fireDelay <= 0.0f &&
           (snake == nullptr || (snake->GetState() != SNAKESTATE_RESPAWNING && snake->FinishedLanding())) &&
           !world.m_focusCharging;
}

void SnakeSegment::UpdateCredits(float dt)
{
    // The turrets wait until the credits have been destroying names for a moment, so the robot
    // does not open fire the instant a name is paired.
    constexpr float kCreditsHoldFire = 2.0f;
    UpdateTurret(SnakeWorld::GetInstance().m_creditsDestroyingTime > kCreditsHoldFire ? dt : 0.0f);
}

// Advances the gun by a scaled time step and handles what follows a shot. The step carries the
// rate bonuses: the gun simply lives through more time per frame and so cools down faster. The
// original dt is still needed to recognise a caller that wants no targeting, as the alarm and the
// credits do by passing zero.
void SnakeSegment::UpdateTurret(float dt)
{
    using namespace SnakeSegmentLocal;
    if (m_gunProperties == nullptr)
    {
        return;
    }
    SnakeWorld const& world = SnakeWorld::GetInstance();
    if (IsHead() && m_snake != nullptr)
    {
        // The roaring head holds a shot ready, so it fires the moment a roar starts.
        if (world.IsGadgetEquipped(GadgetType::GADGET_PERCUSSIVE_ROAR) && !m_snake->IsRoaring())
        {
            // Returns without updating the gun, so between roars the head neither aims nor fires.
            m_gun.ResetCooldown();
            return;
        }
        SnakeState const state = m_snake->GetState();
        if (state == SNAKESTATE_RESPAWNING || state == SNAKESTATE_SELF_DESTRUCTING ||
            state == SNAKESTATE_SELF_DESTRUCT_FINISHED)
        {
            return;
        }
    }
    SegmentPowerupProperties const* powerups = SegmentPowerupProperties::GetInstance();
    // The bonuses multiply: 1/60 s with a rapid-fire amount of 2 and a gadget factor of 1.5
    // becomes 0.05 s of gun time.
    float step = dt;
    if (m_buffKind == kBuffRapidFire)
    {
        step *= m_buffAmount;
    }
    if (world.IsGadgetEquipped(GadgetType::GADGET_MORE_RATE_OF_FIRE) && powerups != nullptr)
    {
        step *= powerups->m_moreRateOfFireFactor;
    }
    bool const focusFiring = m_snake != nullptr && m_snake->IsFocusFiring();
    // Set back to 1 on each call, so the longer range of focus fire ends with it.
    m_turretRangeScale = 1.0f;
    if (focusFiring && powerups != nullptr)
    {
        step *= powerups->m_focusFire.m_focusRateMultiplier;
        m_turretRangeScale = powerups->m_focusFire.m_focusRangeMultiplier;
    }
    m_gun.SetRangeScale(m_turretRangeScale);
    _Vector2<float> const* focusTarget = focusFiring ? &m_snake->GetFocusTarget() : nullptr;
    // Guns that target segments do not look for an enemy here. Acquisition uses the scaled step
    // and comes before that step may be set to zero for scenes where turrets stand still.
    if (dt != 0.0f && !world.DisablesSnakeWeapons() && m_gunProperties->m_targeting != GunTargeting::TARGETING_SEGMENTS)
    {
        Entity* second = nullptr;
        m_gun.AcquireTarget(step, nullptr, second);
    }
    bool const allowed = FiringAllowed();
    // The title screen and the space scene show turrets standing still.
    if (world.IsGameState(GAME_STATE_INTRO) || world.IsGameState(GAME_STATE_MAIN) ||
        (m_snake != nullptr && m_snake->GetState() == SNAKESTATE_SELF_DESTRUCTING))
    {
        step = 0.0f;
    }
    m_turretTimeStep = step;
    Gun::Angle const heading(m_angle);
    // The wobble is added to the position so that the turret stays on the body as it is drawn. The
    // update runs even when firing is not allowed, because the turret still has to follow the
    // segment.
    bool const fired = m_gun.Update(step, m_position + m_wobbleOffset, heading, heading, focusTarget, allowed);
    bool const flameMouth = IsHead() && world.IsGadgetEquipped(GadgetType::GADGET_FLAME_HEAD);
    if (!fired)
    {
        // The mouth closes only after the opening animation has finished and the gun is ready
        // again, so it stays open for the whole of the flame.
        if (flameMouth && IsPlaying(m_body, kMouthOpen) && !m_body->IsPlaying() && m_gun.ReadyToFire())
        {
            m_body->PlayAnimation(Vantle::AsciiString(kMouthClose));
        }
        return;
    }
    if (GunProperties::Resolve(m_gunProperties->m_fireEffectSprite) != nullptr)
    {
        m_gun.SetSpriteEffectsScale(CurrentBodyScale() * kFireEffectBodyScale * m_gunProperties->m_fireEffectScale);
    }
    if (flameMouth)
    {
        OpenMouth();
    }
    if (m_buffKind == kBuffRapidFire)
    {
        SnakeWorld::GetInstance().PlayCue(kRapidFireCue);
    }
}

void SnakeSegment::OpenMouth()
{
    using namespace SnakeSegmentLocal;
    if (m_body == nullptr || IsPlaying(m_body, kMouthOpen))
    {
        return;
    }
    // A mouth caught closing opens again from as far as it had closed.
    int start = 0;
    if (IsPlaying(m_body, kMouthClose))
    {
        // The frames still to be closed are where opening has to begin: a closing animation of 10
        // frames caught at frame 3 has the mouth 7 frames open, so opening starts at 7. A mouth
        // that is not closing starts from 0.
        start = m_body->GetCurrentAnimation()->m_frameCount - m_body->GetFrameIndex();
    }
    SpriteAnimationProperties const* open = m_body->PlayAnimation(Vantle::AsciiString(kMouthOpen));
    if (open != nullptr)
    {
        // The two animations may differ in length, so the start is limited to the last frame of
        // the opening one. Caught at frame 0 of 10, the start would be 10, which becomes 9 for an
        // opening of 10 frames.
        m_body->SetFrameIndex(std::clamp(start, 0, std::max(open->m_frameCount - 1, 0)));
    }
}
