#pragma once

#include "core/math/RandomSelectorRegrowth.h"
#include "game/entities/Entity.h"
#include "game/entities/Path.h"
#include "game/entities/TypedEntityBuilder.h"
#include "game/robot/SegmentPowerupBase.h"
#include "game/robot/SnakeProperties.h"
#include "properties/GamePropertyBaseType.h"
#include "gamecore/shapes/ColCircle.h"

#include <vector>

class SnakeSegment;

enum SnakeState : int
{
    SNAKESTATE_SPAWNING = 0,
    SNAKESTATE_RESPAWNING = 1,
    SNAKESTATE_SELF_DESTRUCTING = 2,
    SNAKESTATE_IDLE = 3,
    SNAKESTATE_DYING = 4,
    SNAKESTATE_DEAD = 5,
    SNAKESTATE_SELF_DESTRUCT_FINISHED = 6,
};

/// The robot's roars: each plays its voice cue and a head animation.
enum SnakeRoarType : int
{
    SNAKEROAR_LAND = 0,
    SNAKEROAR_ROAR = 1,
    SNAKEROAR_FLINCH = 2,
    SNAKEROAR_SELF_DESTRUCT = 3,
};

enum SnakeMovementMode : int
{
    SNAKEMOVE_FLYING_IN = 0,
    SNAKEMOVE_LANDING = 1,
    SNAKEMOVE_TARGET = 2,
    SNAKEMOVE_WANDER = 3,
    SNAKEMOVE_MAP_TARGET = 4,
    SNAKEMOVE_CREDITS = 5,
};

/// The saved form of one segment.
struct SegmentRecord
{
    Vantle::AsciiString m_name;
    int m_health = 0;
};

/// The player's robot: a chain of segments from a head to a tail laid along the path its head
/// leaves behind. It walks by itself toward wander points and targets, takes segments the player
/// drops between two links, merges three equal neighbours into the next upgrade and mixes two
/// primary colours into a secondary one, and leads the game camera.
class Snake : public Entity
{
public:
    /// The robot's builder: a pool of exactly one.
    class Builder : public TypedEntityBuilder<Snake>
    {
    public:
        Builder();
        /// Also adds "p_baseScale" to the default template.
        void LoadContent() override;

        /// The default template's "p_baseScale"; not owning: the template owns it.
        GamePropertyBaseType<float>* m_baseScale;
    };

    /// A place between two links where a held segment may go in.
    struct SnakeInsertionPoint
    {
        SnakeSegment* m_front = nullptr;
        SnakeSegment* m_back = nullptr;
        int m_side = 0;

        /// Whether a held segment at `position` (at `previous` a frame ago) is at this place.
        bool TestCollision(_Vector2<float> const& position, _Vector2<float> const& previous, float radius);
        bool GetInsertionPosition(_Vector2<float>& out) const;
    };

    static constexpr float kBaseLength = 28.0f;
    static constexpr float kPathSegmentLength = 30.0f;

    Snake();
    ~Snake() override;

    void Update(float dt) override;
    void PostUpdate(float dt) override;
    void Draw() override;
    void PostDraw() override {}
    void SetProperty(_GamePropertyPtr<GamePropertyContainer> property) override;
    void Init(EntitySpawnInfo* info) override;
    void Destroy() override;

    // Run start and movement.
    void StartRampaging();
    void StartCreditsState();
    void PregeneratePath(float heading);
    void CalcTargetPos();
    void FlyingMovement(float dt);
    void LandingMovement(float dt);
    void GroundMovement(float dt);
    void UpdateSnakeCompression();
    void UpdateCamera(float dt);
    void SetMapTarget(_Vector2<float> const& point);
    bool IsGoingToTarget() const { return m_movementMode == SNAKEMOVE_MAP_TARGET; }
    void ForceRetarget();
    /// Seconds the robot still rests before it chooses its next target.
    float GetTargetRest() const { return m_targetRestTimer; }
    bool FinishedLanding() const { return m_movementMode > SNAKEMOVE_LANDING; }
    bool IsFlying() const { return m_movementMode == SNAKEMOVE_FLYING_IN; }
    /// Sets the point of a focus fire or a focus move; a move never aims into the cone straight
    /// behind the head.
    void SetFocusTarget(_Vector2<float> const& point);
    _Vector2<float> const& GetFocusTarget() const { return m_focusTarget; }
    bool CanFocusMove() const;
    bool CanFocusFire() const;
    bool IsFocusFiring() const { return m_focusFiring; }
    void ClearFocusFireTarget() { m_focusFiring = false; }
    bool IsFocusMoving() const { return m_focusMoving; }
    /// Slows the robot: a melee grip adds to its drag every frame.
    void AddDrag(float amount) { m_drag += amount; }
    /// The robot's head pushes ground units, bomb trucks, boss mechs and, while focus moving,
    /// turrets, and damages them.
    void CollisionResponse(IEntity* other, _Vector2<float> const* separation) override;

    // Chain.
    void CalcLength();
    void UpdateSegments(float dt);
    void ForceKill();
    void RecordSegments(std::vector<SegmentRecord>& records);
    bool TestSnakeCollision(_Vector2<float> const& position, float radius, _Vector2<float>& push);
    SnakeSegment* GetSegmentUnderHeaviestFire();
    SnakeSegment* GetSegmentLowestHealth();
    void ExplodeTail();

    // Insertion, cutting and combining.
    bool TestInsertSegment(SnakeSegment* held);
    bool GetInsertionPoint(SnakeSegment* held, SnakeInsertionPoint& point);
    bool InsertSegment(SnakeSegment* segment, bool silent);
    bool InsertFirstSegment(SnakeSegment* segment, bool silent);
    bool InsertSegmentAtTail(SnakeSegment* segment, bool silent);
    SnakeSegment* PickAttachedSegment(_Vector2<float> const& point, float grabRadius);
    void CutSegment(SnakeSegment* segment, bool eject);
    void UpdateCombinations();
    void UpdateCombinationEffects();
    void CombineSegmentsSameColour(SnakeSegment* mid, Vantle::AsciiString const& name, bool quick);
    void CombineSegmentsMix(SnakeSegment* mid, SnakeSegment* other, Vantle::AsciiString const& name);
    void DoComboExplosion(SnakeSegment* segment);
    /// The combination effect of the segment's new colour (kind 1 merge, 2 mix).
    void ShowCombination(SnakeSegment* segment, int kind);
    static constexpr int kCombinationMerge = 1;
    static constexpr int kCombinationMix = 2;
    int CalculateTotalSegmentsCostInBaseSegments() const;

    // Roar, self-destruct and respawn.
    /// Plays the roar's cue and head animation; other than the self-destruct roar, only once the
    /// minimum interval has passed, the head is not roaring and the state is "game".
    void DoRoar(SnakeRoarType type);
    bool IsRoaring() const;
    /// A stage of the HUD's victory sequence.
    void SelfDestructSequence(Vantle::AsciiString const& stage);
    void ToSelfDestructing();
    void UpdateSelfDestruct(float dt);
    void SelfDestructReclaimSegment();
    void SetSegmentFlashBySequence();
    /// Rebuilds the robot from the world's respawn records after a paid reconstruction.
    void RespawnSnake();
    void ToRespawning();
    void UpdateRespawing(float dt);
    /// A tail at the robot's position ("tailMagnet" with the magnet-tail gadget).
    SnakeSegment* CreateTail();
    void SetLastInserted(SnakeSegment* segment) { m_lastInserted = segment; }
    SnakeSegment* GetLastInserted() const { return m_lastInserted; }
    int GetRespawnedCount() const { return m_respawnedCount; }
    /// Records the respawn gave up after every retry failed.
    int GetRespawnAbandoned() const { return m_respawnAbandoned; }
    int GetReclaimedCost() const { return m_reclaimedCost; }
    int GetPrismRewardCount() const { return m_prismRewardCount; }
    bool IsCollapsing() const { return m_collapsing; }
    bool IsSequenceFlash() const { return m_sequenceFlash; }
    /// Calls `SnakeSegment::OnGameEnd` on every segment between head and tail.
    void OnGameEnd();

    SnakeProperties* GetSnakeProperties() const { return m_properties; }
    SnakeState GetState() const { return m_state; }
    float GetStateTime() const { return m_stateTime; }
    SnakeMovementMode GetMovementMode() const { return m_movementMode; }
    SnakeSegment* GetHead() const { return m_head; }
    SnakeSegment* GetTail() const { return m_tail; }
    int GetSegmentCount() const { return m_segmentCount; }
    int GetPlayableCount() const { return m_playableCount; }
    /// Whether attached segments may be picked up and moved: two playable segments at least,
    /// and the rearrange gadget equipped or the intro state allowing it.
    bool CanRearrange() const;
    int GetSegmentCost() const { return m_segmentCost; }
    float GetLength() const { return m_length; }
    /// Spreads the segments along the path by this factor (1 normal).
    void SetSpacingScale(float scale) { m_spacingScale = scale; }
    float GetSpacingScale() const { return m_spacingScale; }
    float GetCombinationTimer() const { return m_combinationTimer; }
    _Vector2<float> const& GetTargetPos() const { return m_targetPosition; }
    _Vector2<float> const& GetLandingPos() const { return m_landingPosition; }
    _Vector2<float> const& GetEntryPosition() const { return m_entryPosition; }
    _Vector2<float> const& GetAveragePos() const { return m_averagePosition; }
    bool HasVictory() const { return m_victory; }
    void SetVictory(bool victory) { m_victory = victory; }
    Path const& GetPath() const { return m_path; }
    std::vector<SnakeSegment*> const& GetEjectedSegments() const { return m_ejectedSegments; }
    void SetCameraTarget2(IEntity* target) { m_cameraTarget2 = target; }
    IEntity* GetCameraTarget2() const { return m_cameraTarget2; }
    /// Whether a target at the point lies in the middle share of the section bounds [min, max]:
    /// the robot only walks to targets there, so nothing it must destroy may stand outside.
    static bool InCentralBox(_Vector2<float> const& point, _Vector2<float> const& min, _Vector2<float> const& max);

private:
    void InitSegments();
    SnakeSegment* CreateSegment(Vantle::AsciiString const& templateName);
    void UpdateSpawning(float dt);
    void UpdateIdle(float dt);
    void UpdateDying(float dt);
    void ToDying();
    void ToDead();
    /// The head's sprite effect value "OverrideColour", when its effect has one.
    void SetHeadOverrideColour(float value);
    /// The charged leap of the head toward the focus target; `fraction` is the share of the
    /// fire time gone.
    void FocusMoveJump(float fraction);
    /// The focus move's effect on the walk's time step: slowed while charging, stopped and then
    /// released after the landing.
    float FocusMoveTimeStep(float te);
    /// The walk toward the target position with the sideways wave, the turning limit and the
    /// drag of melee grips.
    void Walk(float dt, bool focusMove);
    /// The landing's rubble: a big explosion beside the head every fifteenth of a second.
    void LandingRubble();
    /// The ambience of walking between sections: on while travelling, faded out on arrival.
    void UpdateTravelAmbience(bool arrived);
    /// The position of the tail, or the robot's position without one.
    _Vector2<float> GetTailPos() const;
    /// Where the self-destruct's effects gather: ahead of the head.
    _Vector2<float> GetFocusPoint() const;
    /// Spawns the records whose time has come; false when the spawner failed this frame.
    void SpawnRespawnRecords(std::vector<SegmentRecord> const& records);
    void FinishRespawnArrival();
    /// One chance, by the lost segment's tier, that the robot flinches.
    void RoarAtLoss(SnakeSegment* segment);
    /// One chance, by the new segment's tier, that the robot roars at a merge or a mix.
    void RoarAtCombination(SnakeSegment* segment, bool mixed);
    void RunCombinationTimer(float dt);
    void TrimPath();
    void ChooseWanderPoint(_Vector2<float> const& min, _Vector2<float> const& max);
    bool ArrivedAtTarget() const;
    /// Asks the world for a target when the robot has none; a new one restarts the target time.
    void FindTarget();
    /// Reaching a building or a turret makes the robot rest before it chases buildings again.
    static bool RestsAtTarget(IEntity* target);
    /// Inside the middle share of the current section's visual bounds.
    static bool InCentralBox(_Vector2<float> const& point);
    /// False, reporting it, when no segment template has the name.
    static bool CanBecome(SnakeSegment* mid, Vantle::AsciiString const& name);
    /// Re-makes the segment as the named type where it stands and plays its creation cue.
    void BecomeInPlace(SnakeSegment* mid, Vantle::AsciiString const& name);
    /// Applies (or, without `apply`, flashes) the first combination found.
    bool ScanCombinations(bool apply);

    /// Null when the template is not of that class.
    SnakeProperties* m_properties;
    SnakeState m_state;
    float m_stateTime;
    float m_previousStateTime;
    float m_landingEffectTimer;
    float m_waveTime;
    _Vector2<float> m_dyingCameraPosition;
    _Vector2<float> m_landingPosition;
    _Vector2<float> m_entryPosition;
    /// Not owning: one of the properties' zoom structs.
    SnakeProperties::ZoomProps* m_zoomRules;
    float m_health;
    _Vector2<float> m_targetPosition;
    RandomSelectorRegrowth m_wanderSelector;
    SnakeMovementMode m_movementMode;
    float m_desiredHeading;
    float m_length;
    _Vector2<float> m_averagePosition;
    int m_segmentCount;
    int m_playableCount;
    int m_segmentCost;
    float m_combinationTimer;
    /// Not owning: segments live in the segment builder's pool; the robot destroys its ends.
    SnakeSegment* m_head;
    SnakeSegment* m_tail;
    std::vector<SnakeSegment*> m_ejectedSegments;
    _Vector2<float> m_focusTarget;
    /// The head's position when the focus-move jump started.
    _Vector2<float> m_strikeStart;
    /// Not owning.
    IEntity* m_target;
    float m_targetRestTimer;
    Path m_path;
    float m_dyingExplosionTimer;
    float m_drag;
    bool m_focusFiring;
    bool m_focusMoving;
    bool m_victory;
    float m_landingPathLength;
    float m_spacingScale;
    float m_compression;
    float m_lastRoarTime;
    /// Not owning.
    IEntity* m_cameraTarget2;
    float m_targetTime;
    Vantle::ColCircle m_circle;
    /// The effect at the tail: the landing's trail, then the walk's trail.
    SegmentPowerupBase::EmitterPtr m_trailEffect;
    /// The effect under the robot: clouds while flying in, rubble while landing.
    SegmentPowerupBase::EmitterPtr m_groundEffect;
    /// The robot's one-off head effect (strike, charge-up, final explosion) and the respawn effect.
    SegmentPowerupBase::EmitterPtr m_headEffect;
    SegmentPowerupBase::EmitterPtr m_respawnEffect;
    /// Not owning: the segment a respawn joined last, which the camera leads toward.
    SnakeSegment* m_lastInserted;
    int m_respawnedCount;
    /// Failed spawns of the record at m_respawnedCount; bounded, then the record is abandoned.
    int m_spawnAttempts;
    int m_respawnAbandoned;
    int m_reclaimedCost;
    int m_selfDestructCount;
    float m_reclaimTimer;
    int m_prismRewardCount;
    _Vector2<float> m_prismRewardPosition;
    float m_prismTimer;
    bool m_reclaiming;
    bool m_collapsing;
    bool m_sequenceFlash;
};
