#pragma once

#include "game/entities/Entity.h"
#include "game/entities/Gun.h"
#include "game/entities/SpriteEffect.h"
#include "game/entities/TypedEntityBuilder.h"
#include "game/robot/SegmentPowerupBase.h"
#include "game/robot/SnakeSegmentProperties.h"
#include "gamecore/shapes/ColCircle.h"
#include "renderer/texturedata/TextureSource.h"

#include <memory>
#include <vector>

class AnimatedSprite;
class GamePropertyTextureAtlas;
class GunProperties;
class Snake;
class Trail;

/// One link of the robot's chain (head, body segment or tail), or a loose segment waiting to be
/// dragged onto it. Attached segments follow the robot's path, carry a turret and take damage;
/// one whose health runs out raises an alarm (emergency), is ejected, tumbles while exploding
/// (dying) and is destroyed.
class SnakeSegment : public Entity
{
public:
    enum State : int
    {
        STATE_SPAWNED = 0,
        STATE_LOOSE = 1,
        STATE_ATTACHED = 2,
        STATE_EMERGENCY = 3,
        STATE_DYING = 4,
        STATE_INTRO = 5,
        STATE_WEAPON_DEMO = 6,
        STATE_CREDITS = 7,
        STATE_DEAD = 8,
    };

    /// The share of a body frame's width and height, from each edge, that may be soft (the art's
    /// corners are rounded over 11 of 64 texels; linear filtering included): inside it a body is
    /// whole colour and hides its shadow.
    static constexpr float kBodySoftRim = 6.0f / 64.0f;

    /// The segment builder: a pool of 96 segments that never grows, and the builder-wide
    /// tunables read from the segment file's "CommonProperties".
    class Builder : public TypedEntityBuilder<SnakeSegment>
    {
    public:
        static constexpr int kPoolSize = 96;

        Builder();
        void LoadContent() override;
        /// Sets the turrets-may-fire flag for this frame.
        void PreUpdate(float dt) override;
        /// Starts or stops the weapon types' shared loops after the frame's turret updates.
        void PostUpdate(float dt) override;
        /// The robot draws its attached segments itself.
        void Draw() override;

        /// One armour picture laid over a body's place in the segment atlas.
        struct ArmourOverlay
        {
            /// The armour texture file, "Snake/tier" b "Armour0" j ".tex".
            Vantle::AsciiString m_file;
            /// The atlas entry of the tier's body texture.
            Vantle::AsciiString m_entry;
        };

        /// The picture of an armour file as the atlas takes it: shrunk by the render scale when
        /// the game draws at 2 or more (the atlas pages are shrunk alike), else as the file
        /// holds it; empty when the file does not exist.
        static Vantle::SmartPtr<Vantle::TextureSource> LoadArmourPicture(Vantle::AsciiString const& file);

        /// Rebuilds "snakeAtlas" when a rebuild was asked for: the weapon icons of the equipped
        /// weapons, every template's icon and the nuke shadow are packed, then the bought armour
        /// is laid over the bodies. Clears the request; without the atlas nothing else happens.
        void GenerateAtlas();
        void SetAtlasRebuildRequired() { m_atlasRebuildRequired = true; }
        bool IsAtlasRebuildRequired() const { return m_atlasRebuildRequired; }
        /// Points the turret sprites of every weapon of the loadout at their place in the rebuilt atlas.
    void RefreshTurretTextures();
    /// The overlays the bought armour levels ask for, by level, tier and colour.
        std::vector<ArmourOverlay> GetArmourOverlays();

        float m_damageFlashTime;
        float m_dyingTime;
        float m_emergencyTime;
        float m_emergencyWarningTime;
        float m_emergencyWarningBeginSize;
        float m_overlapPlateauPoint;
        float m_overlapScaleAddition;
        float m_shadowDistance;
        Colour m_shadowColour;
        float m_wobbleDistance;
        float m_wobbleFrequencyX;
        float m_wobbleFrequencyY;
        Vantle::AsciiString m_soundCombineStarted;
        bool m_turretsMayFire;

    private:
        /// Adds the textures of the sprite template's animations to the atlas (the first one only
        /// when asked); nothing for a missing template.
        void AddSpriteTextures(GamePropertyTextureAtlas& atlas, char const* templateName, bool firstOnly);

        bool m_atlasRebuildRequired;
    };

    SnakeSegment();
    ~SnakeSegment() override;

    void Update(float dt) override;
    void PreUpdate(float dt) override;
    void PostUpdate(float dt) override;
    void Draw() override;
    void SetProperty(_GamePropertyPtr<GamePropertyContainer> property) override;
    void Init(EntitySpawnInfo* info) override;
    void Destroy() override { Destroy(false); }
    void Destroy(bool keepSprites);
    void SetAngle(float degrees) override;
    bool IsAttackable() override;
    u32 GetCollisionType() override;
    /// Draws the body, turret and icon into the HUD target widget's "@target" slot.
    void DrawInMiniTarget(Vantle::ComponentVisual* visual) override;
    void Kill() override { ToEmergency(); }
    float TakeDamage(float damage, IEntity* source) override;
    /// The damage-sprite level, which the turret appends to its animation names.
    int GetUpgradeLevel() override { return m_damageLevel; }

    /// Turns the segment into another template in place, keeping position, motion and sprites.
    /// False, leaving the segment as it was, when no segment template has that name.
    bool ReInit(Vantle::AsciiString const& name);

    // Chain operations, called by the robot.
    void Insert(Snake* snake, SnakeSegment* prev, SnakeSegment* next, int marker, bool silent);
    void ToIdle();
    /// Unlinks without ejecting.
    void CutSegment();
    /// Unlinks and flies off with the velocity.
    void Eject(_Vector2<float> const& velocity);
    void ForceImmediateExplosion();
    void ForceEarlyEject();
    void HealSegment(unsigned, float amount) { TakeDamage(-amount, this); }
    void ToEmergency();
    void ToDying();
    void ToDead();

    /// Moves an attached segment toward its place on the path.
    void UpdateMovement(float dt, _Vector2<float> const& target, float targetAngle);
    /// An empty hook the robot calls when segments combine.
    void DoCombineEffects() {}

    // Loose, space-scene, weapon-demo and credits segments.
    /// Turns the segment loose: with `launch` it heads off along its velocity at rocket speed;
    /// `fresh` shows the booster and the loose effect.
    void ToUnattached(bool launch, bool fresh);
    /// Marks the segment as flying back to the robot's tail from `start` during a respawn.
    void SetReconstructing(_Vector2<float> const& start);
    bool IsReconstructing() const { return m_reconstructing; }
    void UpdateUnattached(float dt);
    void UpdateRocketMovement(float dt);
    /// Pushes loose segments closer than `minimum` away, and this one away from attached ones.
    void TestFloatingSegmentCollision(float minimum);
    /// Steps loose and space-scene segments through the colours every 1.5 s where allowed.
    void DoColourCycling();
    /// A held loose segment mixes with a loose one it is dragged deep into (two primaries of the
    /// first level), and pushes the others out of its way.
    void CombineUnattached();
    /// Shows the combination effect of the colour (kind 0: none).
    void SetComboIndicator(int kind, SegmentColour::Colour colour);
    void ToIntro(bool fresh);
    void SpawnInIntro(bool silent);
    void IntroSetPos(_Vector2<float> const& point, bool move);
    void UpdateIntro(float dt);
    void ToWeaponDemo();
    /// The segment of the credits robot: its turret fires at the credits' enemies.
    void ToCredits() { m_state = STATE_CREDITS; }
    /// A credits segment's frame: its turret runs once the credits have destroyed names for 2 s.
    void UpdateCredits(float dt);
    void UpdateWeaponDemo(float dt);
    _Vector2<float> const& GetDriftTargetOffset() const { return m_driftTargetOffset; }
    _Vector2<float> const& GetSpawnSide() const { return m_spawnSide; }
    _Vector2<float> const& GetHomePosition() const { return m_homePosition; }
    float GetSpeed() const { return m_speed; }
    Trail* GetTrail() const { return m_trail; }

    // Queries.
    bool IsHead() const;
    bool IsTail() const;
    bool IsAttached() const { return m_snake != nullptr; }
    bool IsGrabbable() const;
    /// The powerup is used up by activation (a bonus).
    bool IsTransient() const { return m_powerup != nullptr && m_powerup->IsTransient(); }
    /// Whether a neighbour's buff may show on this segment: never on head or tail; otherwise the
    /// powerup's answer, true without one.
    bool IsBuffable() const;
    /// True while a shield powerup has strength; `radius` is then its current radius.
    bool IsShielded(float& radius) const;
    /// Attached and carrying a button powerup.
    bool IsPressable() const;
    /// Uses a button powerup; true when it took effect.
    bool Press();
    /// Pays a transient powerup when the play session ends.
    void OnGameEnd();
    /// Pulls an attached segment out of the chain by player action: its powerup is switched off
    /// and deleted and the segment turns loose (or goes back to the space scene).
    void ForceRemoveSegment();
    SnakeSegment* GetNeighbourAtDistance(int n);
    /// Of the session's robot, the attackable body segment closest to the point.
    static SnakeSegment* GetClosestAttackable(_Vector2<float> const& point);
    /// Worth in base segments.
    int GetSegmentCost() const;

    // Combination rules (see the robot's combination pass).
    /// 0 none, 1 same-type merge, 2 colour mix.
    static int TestCombination(SnakeSegment* prev, SnakeSegment* mid, SnakeSegment* next, SnakeSegment* preferred,
                               SnakeSegment*& other, Vantle::AsciiString& name, bool& quick);
    static bool TestColourMatch(SnakeSegment* prev, SnakeSegment* mid, SnakeSegment* next, Vantle::AsciiString& name,
                                bool& quick);
    static bool TestColourMatchDefault(SnakeSegment* a, SnakeSegment* b, SnakeSegment* c);
    static bool TestColourMix(SnakeSegment* a, SnakeSegment* b, Vantle::AsciiString& name);

    // Visuals.
    void SetCombinationFlash();
    void OverrideFlashAmount(float amount);
    void SetFlying(bool flying);
    void SetDamageSprite(float damage);
    void UpdateWobble();
    /// Draws a segment that lies over a later stretch of its own chain larger.
    void ApplyOverlapScale();
    /// The body's colour override: the focus-fire pulse or the flash amount.
    void UpdateFlash();
    void DrawSprites();
    void DrawShadows();
    /// The icon from the template's "spriteIcon", else the colour's equipped weapon's icon: an
    /// existing icon takes the new template, or one is made; none without a template.
    void CreateIconSprite();
    AnimatedSprite* GetIconSprite() const { return m_icon; }
    AnimatedSprite* GetNukeShadowSprite() const { return m_nukeShadow; }

    // Turret.
    /// Chooses the gun by colour and level (or the template's "Gun") and sets it up.
    void InitGun(bool silent);
    /// Carries the gun (null: none) in place of the one it had; the armoury's demo shows a
    /// weapon this way.
    void ChangeGun(GunProperties* gun, bool silent);
    bool FiringAllowed() const;
    void UpdateTurret(float dt);
    /// The name of the gun this segment carries; empty when it carries none.
    Vantle::AsciiString GetGunName() const;

    SnakeSegmentProperties* GetSegmentProperties() const { return m_properties; }
    Snake* GetSnake() const { return m_snake; }
    SnakeSegment* GetPrevSegment() const { return m_prevSegment; }
    SnakeSegment* GetNextSegment() const { return m_nextSegment; }
    void SetPrevSegment(SnakeSegment* segment) { m_prevSegment = segment; }
    void SetNextSegment(SnakeSegment* segment) { m_nextSegment = segment; }
    int GetState() const { return m_state; }
    /// A loose segment bought in space cycles its colours until it is attached.
    void SetBoughtInSpace(bool bought) { m_boughtInSpace = bought; }
    bool IsBoughtInSpace() const { return m_boughtInSpace; }
    /// True once the segment has been part of a robot since it was made.
    bool WasEverAttached() const { return m_everAttached; }
    float GetStateTime() const { return m_stateTime; }
    /// Seconds until a dying segment is lost (its builder's dying time less the time spent dying).
    float GetDyingTimeLeft() const;
    int GetMarker() const { return m_marker; }
    void SetMarker(int marker) { m_marker = marker; }
    float GetRecentDamage() const { return m_recentDamage; }
    float GetFlashAmount() const { return m_flashAmount; }
    float GetCombinationFlashTimer() const { return m_combinationFlashTimer; }
    float GetDrawScale() const { return m_drawScale; }
    _Vector2<float> const& GetPrevPos() const { return m_prevPosition; }
    _Vector2<float> const& GetWobbleOffset() const { return m_wobbleOffset; }
    GunProperties* GetGunProperties() const { return m_gunProperties; }
    Gun& GetGun() { return m_gun; }
    float GetDamageMultiplier() const { return m_damageMultiplier; }
    float GetTurretTimeStep() const { return m_turretTimeStep; }
    float GetTurretRangeScale() const { return m_turretRangeScale; }
    bool IsFlying() const { return m_flying; }
    bool IsHeld() const { return m_held; }
    void SetHeld(bool held) { m_held = held; }
    void SetFireDelay(float seconds) { m_fireDelay = seconds; }
    /// A neighbour's buff for this frame (kind 1 rapid fire, 3 invulnerability, 4 damage).
    void SetBuff(int kind, float amount)
    {
        m_buffKind = kind;
        m_buffAmount = amount;
    }
    AnimatedSprite* GetBodySprite() const { return m_body; }
    AnimatedSprite* GetShadowSprite() const { return m_shadow; }
    SegmentPowerupBase* GetPowerup() const { return m_powerup.get(); }
    SegmentBuff GetBuff() const { return SegmentBuff{m_buffKind, m_buffAmount}; }
    float GetSavedShieldStrength() const { return m_savedShieldStrength; }
    /// The broken-shield spark shown by the segment's sprite effect, and its removal.
    void ShowShockEffect();
    void ClearShockEffect() { m_spriteEffect.ClearEffect(); }
    EntitySpriteEffect const& GetSpriteEffect() const { return m_spriteEffect; }

private:
    Builder* GetSegmentBuilder() const;
    void UpdateAttached(float dt);
    void UpdatePowerup(float dt);
    /// Arrives at the tail once the respawn's flight time is over; true while still flying.
    bool UpdateReconstructing();
    /// Removes a loose segment well past the far side of the view; true when it went.
    bool LeaveView();
    /// Follows with the trail, creating one for a segment never attached; `stamp` times the point.
    void UpdateTrail(float stamp, bool intro);
    void CreateTrail();
    void ReleaseLooseEmitters();
    /// The template's powerup (or a mini shield with that gadget), with a saved shield strength.
    void CreatePowerup();
    /// Tells the play session a powerup segment has joined the chain: the HUD and the scenario
    /// take it up.
    void AnnouncePowerup();
    void UpdateEmergency(float dt);
    void UpdateDying(float dt);
    void RunExplosionTimer(float dt);
    void UpdateVisuals(float dt);
    void UpdateFlashTimers(float dt);
    bool CreateSprites(bool reinitialise);
    void ReleaseSprites();
    float CurrentBodyScale() const;
    void SetOverrideColour(float value);
    /// The icon's visuals: its place, its pulse and its idle flash.
    void UpdateIconVisuals(_Vector2<float> const& place, float angle);
    void DrawIcon();
    /// The flame head's mouth opens as it fires.
    void OpenMouth();

    /// Null when the template is not of that class.
    SnakeSegmentProperties* m_properties;
    Vantle::ColCircle m_circle;
    int m_state;
    float m_stateTime;
    float m_colourCycleTime;
    float m_wobblePhase;
    float m_explosionTimer;
    /// Degrees per second while dying.
    float m_spinSpeed;
    float m_beepInterval;
    float m_beepAccumulator;
    /// Not owning: the robot owns its chain.
    Snake* m_snake;
    SnakeSegment* m_prevSegment;
    SnakeSegment* m_nextSegment;
    /// The side the segment was inserted with (-1 front, +1 back, 0 undecided).
    int m_marker;
    float m_damageFlashTimer;
    float m_combinationFlashTimer;
    float m_flashAmount;
    float m_overrideFlashAmount;
    /// 0 "idle", 1 "damage1", 2 "damage2"; 4 until first set.
    int m_damageLevel;
    float m_recentDamage;
    float m_fireDelay;
    _Vector2<float> m_prevPosition;
    _Vector2<float> m_homePosition;
    _Vector2<float> m_shadowOffset;
    _Vector2<float> m_wobbleOffset;
    float m_drawScale;
    float m_speed;
    int m_buffKind;
    float m_buffAmount;
    float m_savedShieldStrength;
    bool m_held;
    bool m_reconstructing;
    bool m_flying;
    bool m_boughtInSpace;
    bool m_everAttached;
    // Turret state: the gun's own aiming and firing are the gun's.
    /// Not owning: the "Guns" container owns the weapon types.
    GunProperties* m_gunProperties;
    float m_turretTimeStep;
    float m_turretRangeScale;
    float m_damageMultiplier;
    /// The turret; released when the segment changes weapon, starts dying or is destroyed.
    Gun m_gun;
    // Sprites, owned through the sprite builder's pool: set to destroy with the segment.
    AnimatedSprite* m_body;
    AnimatedSprite* m_shadow;
    AnimatedSprite* m_booster;
    AnimatedSprite* m_warning;
    /// Over a loose segment, and over an attached one without a turret.
    AnimatedSprite* m_icon;
    /// Under a button powerup's segment while it is in the chain.
    AnimatedSprite* m_nukeShadow;
    /// Made at insertion, deleted when the segment dies, is destroyed or is pulled out.
    std::unique_ptr<SegmentPowerupBase> m_powerup;
    // Loose and space-scene motion.
    /// Relative to the camera position: where a loose segment steers.
    _Vector2<float> m_driftTargetOffset;
    _Vector2<float> m_flyInStart;
    float m_heading;
    /// The offset from the view centre when the segment was turned loose.
    _Vector2<float> m_spawnSide;
    /// The camera x when the home position was set.
    float m_homeCameraX;
    /// Not owned: a pooled trail entity following the segment; dropped when it is set to destroy.
    Trail* m_trail;
    SegmentPowerupBase::EmitterPtr m_unattachedEmitter;
    SegmentPowerupBase::EmitterPtr m_comboEmitter;
    EntitySpriteEffect m_spriteEffect;
};
