#pragma once

#include "MapSection.h"

#include "core/base/Types.h"
#include "game/entities/Entity.h"
#include "game/entities/EntityColList.h"
#include "game/entities/TypedEntityBuilder.h"
#include "gamecore/shapes/ColCircle.h"
#include "properties/GamePropertyTemplate.h"

class AnimatedSprite;
class BuildingGroup;
class BuildingProperties;
class CityLinks;

/// A destructible structure of a map section, of one piece or of four in a two-by-two grid. Each
/// piece has its own life, sprites and collision circle; when every piece is gone the building
/// removes itself and the running scenario hears of it.
class Building : public Entity
{
public:
    class Builder;
    typedef MapSection::BuildingReplacement BuildingReplacement;

    static constexpr int kPieceCount = 4;
    /// The share of a roof frame's width and height, from each edge, that may be soft (the art's
    /// one-texel edge and rounded corners, linear filtering included): inside it a roof is whole
    /// colour and hides its shadow.
    static constexpr float kRoofSoftRim = 3.0f / 64.0f;

    /// One piece: A (0) upper left, B (1) upper right, C (2) lower left, D (3) lower right.
    class BuildingSection
    {
    public:
        BuildingSection();
        /// An empty piece: removed from the start, index -1, no sprites, life 0.
        void MakeEmpty(Building* building);
        /// Builds piece `index` of `building` from `position` (the building's upper-left corner
        /// for A, A's centre for the others) and the spawn scale.
        void Build(Building* building, int index, _Vector2<float> const& position, _Vector2<float> const& scale);

        void Update(float dt);
        /// Kills the piece when the robot's head touches it; true when it did.
        bool TestSnakeHeadCollision();
        /// The life lost when the shape touches the piece; 0 otherwise.
        float TakeDamage(float amount, Vantle::ABCollision2D* shape);
        /// Sound, explosions, camera shake, score and the special building's event; once only.
        void Kill();
        /// Marks the piece removed and destroys its sprites.
        void Destroy();
        /// Plays the animation on the sprite and the shadow.
        void SetAnimation(Vantle::AsciiString const& name);
        void SetPos(_Vector2<float> const& position);

        bool IsRemoved() const { return m_removed; }
        bool IsKilled() const { return m_killed; }
        int GetIndex() const { return m_index; }
        float GetLife() const { return m_life; }
        float GetMaxLife() const { return m_maxLife; }
        float GetTimer() const { return m_timer; }
        _Vector2<float> const& GetPosition() const { return m_position; }
        AnimatedSprite* GetSprite() const { return m_sprite; }
        AnimatedSprite* GetShadowSprite() const { return m_shadowSprite; }
        AnimatedSprite* GetDamageSprite() const { return m_damageSprite; }
        Vantle::ColCircle& GetCollision() { return m_collision; }

    private:
        /// The frame size of the sprite's current animation scaled by "Size" and the spawn scale.
        _Vector2<float> ScaledFrameSize(_Vector2<float> const& scale) const;
        void UpdateDamageOverlay();

        /// Not owned: the building holds its pieces.
        Building* m_building;
        bool m_removed;
        _Vector2<float> m_position;
        float m_timer;
        float m_life;
        float m_maxLife;
        /// Not owned: entities of the sprite builder, set to destroy with the piece.
        AnimatedSprite* m_sprite;
        AnimatedSprite* m_shadowSprite;
        AnimatedSprite* m_damageSprite;
        bool m_killed;
        int m_index;
        Vantle::ColCircle m_collision;
    };

    Building();
    ~Building() override;

    void Update(float dt) override;
    /// The pieces' sprites are entities that draw themselves.
    void Draw() override {}
    /// Keeps the template when it is a `BuildingProperties`.
    void SetProperty(_GamePropertyPtr<GamePropertyContainer> property) override;
    void Init(EntitySpawnInfo* info) override;
    /// Destroys the pieces, leaves the collision list and tells the running scenario.
    void Destroy() override;
    void SetPos(_Vector2<float> const& position) override;
    void SetAngle(float degrees) override;
    bool IsAttackable() override { return true; }
    void CollisionResponse(IEntity*, _Vector2<float> const*) override {}
    u32 GetCollisionType() override;
    void DrawInMiniTarget(Vantle::ComponentVisual* visual) override;
    /// Offered to the pieces in order; the first whose life changes takes it all.
    float TakeDamage(float damage, IEntity* source) override;

    void SetGroupProperties(_GamePropertyPtr<BuildingGroup> const& group);
    BuildingGroup* GetGroupProperties() const { return m_groupProperties.Get(); }
    void SetMapSectionId(u32 id) { m_mapSectionId = id; }
    u32 GetMapSectionId() const { return m_mapSectionId; }
    void SetReplacement(BuildingReplacement replacement) { m_replacement = replacement; }
    BuildingReplacement GetReplacement() const { return m_replacement; }
    bool IsScenarioBuilding() const { return m_replacement == MapSection::BUILDINGREPLACEMENT_MISSION; }
    bool IsPowerupBuilding() const { return m_replacement == MapSection::BUILDINGREPLACEMENT_POWERUP; }
    bool IsInCollisionList() const { return m_inCollisionList; }
    /// A powerup building not yet broken open hands its powerup out where it stands; answers
    /// whether it did. Used when the building is swept away rather than destroyed by the robot.
    bool ReleasePowerup();
    /// Where the HUD points: the spawn position for four pieces, else piece A's sprite.
    _Vector2<float> GetSpriteCentre() const;
    /// Piece A's frame size, doubled for four pieces (unscaled).
    _Vector2<float> GetSpriteSize() const;
    /// Shows which neighbours are gone on the pieces left of a four-piece building.
    void RemoveBuildingSection(int index);

    BuildingProperties* GetBuildingProperties() const { return m_buildingProperties; }
    BuildingSection& GetPiece(int index) { return m_pieces[index]; }
    Vantle::ColCircle& GetCollisionCircle() { return m_circle; }
    /// The links of the fight this building stands in, as its builder was handed them; null outside a fight.
    CityLinks* GetCityLinks() const;

private:
    void PlaceCollisionCircle();
    void SumLife();
    void JoinCollisionList();
    void LeaveCollisionList();

    BuildingSection m_pieces[kPieceCount];
    _GamePropertyPtr<BuildingGroup> m_groupProperties;
    u32 m_mapSectionId;
    bool m_inCollisionList;
    BuildingReplacement m_replacement;
    /// Not owning: the entity base holds the template.
    BuildingProperties* m_buildingProperties;
    Vantle::ColCircle m_circle;
};

/// The buildings' pool and the collision list of the buildings near the camera.
class Building::Builder : public TypedEntityBuilder<Building>
{
public:
    static constexpr int kPoolSize = 196;

    Builder();

    /// The buildings near the camera: further than the game setting "CollisionRadiusSquared"
    /// allows, a building takes no part in collisions.
    EntityColList& GetCollisionList() { return m_collisionList; }
    /// The play session hands over its links to the city while it runs and takes them back when it
    /// ends: without links, buildings still stand and fall, and what they would tell goes nowhere.
    void SetCityLinks(CityLinks* links) { m_cityLinks = links; }
    CityLinks* GetCityLinks() const { return m_cityLinks; }

private:
    EntityColList m_collisionList;
    /// Not owned: the session (or a test) that handed its links over outlives the handing.
    CityLinks* m_cityLinks;
};
