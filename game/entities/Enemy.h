#pragma once

#include "game/entities/Entity.h"
#include "game/entities/EntityColList.h"
#include "game/entities/TypedEntityBuilder.h"
#include "gamecore/shapes/ColCircle.h"

#include <vector>

class EnemyGroup;
class EnemyProperties;
class IEntityList;

/// A hostile unit of a city. This holds what the enemy builder, the guns' targeting and the
/// enemy groups read: the typed template, the state, the group and whether the enemy is on one of
/// its builder's collision lists. The movement, attack and death of the behaviours build on it.
class Enemy : public Entity
{
public:
    class Builder;

    /// The enemy states.
    enum State : int
    {
        STATE_MOVING = 0,
        STATE_IDLE = 1,
        STATE_HIDDEN = 2,
        STATE_MELEEING = 3,
        STATE_JUMPING = 4,
        STATE_DYING = 5,
        STATE_DEAD = 6,
        STATE_BOSS_WAIT = 7,
    };

    /// The number of enemies alive.
    static int s_enemyCount;

    Enemy();
    ~Enemy() override;

    void SetProperty(_GamePropertyPtr<GamePropertyContainer> property) override;
    /// Starts moving at the spawn position with the template's health; no group yet.
    void Init(EntitySpawnInfo* info) override;
    /// Leaves its collision list and its group.
    void Destroy() override;
    /// True unless dying or dead.
    bool IsAttackable() override;
    void SetPos(_Vector2<float> const& position) override;

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    EnemyProperties* GetEnemyProperties() const { return m_properties; }
    /// Joins the group (null leaves none) and keeps this enemy's place relative to its leader.
    void SetGroup(EnemyGroup* group);
    EnemyGroup* GetGroup() const { return m_group; }
    _Vector2<float> const& GetFormationOffset() const { return m_formationOffset; }
    /// Puts the enemy on the builder's contact list (it reacts to the robot and buildings) or,
    /// with false, on its quiet list (it reacts to nothing).
    void JoinCollisionList(bool contact);
    void LeaveCollisionList();
    bool IsInCollisionList() const { return m_inCollisionList; }

private:
    /// Not owning: the entity base holds the template.
    EnemyProperties* m_properties;
    int m_state;
    /// Not owning: the member that leaves last deletes the group.
    EnemyGroup* m_group;
    _Vector2<float> m_formationOffset;
    bool m_inCollisionList;
    Vantle::ColCircle m_circle;
};

/// The enemies' pool (256 made at once, no growth, no recycling), their contact and quiet
/// collision lists, the circle about the camera beyond which enemies remove themselves, one loop
/// per enemy template while any of its units is on screen, and the rotating search for a target
/// that the robot's guns share.
class Enemy::Builder : public TypedEntityBuilder<Enemy>
{
public:
    static constexpr int kPoolSize = 256;

    Builder();

    /// Loads the templates, then lists those with a looping sound.
    void LoadContent() override;
    /// Clears the loop requests, starts the targeting rotation at a random enemy and places the
    /// view circle.
    void PreUpdate(float dt) override;
    /// Starts the loops requested this frame and stops the others.
    void PostUpdate(float dt) override;

    /// The next enemy of the rotation, starting over at the first after the last; null without
    /// enemies.
    IEntity* TargetingGetNextEnemy();
    /// The first attackable enemy on a collision list whose distance from the point lies in
    /// [minimum, maximum], going on from where the last search stopped; `nearest` is the closest
    /// such enemy outside the band met on the way. Null when the band holds none.
    Entity* GetTargetEnemy(_Vector2<float> const& point, float minimum, float maximum, Entity*& nearest);

    EntityColList& GetContactList() { return m_contactList; }
    EntityColList& GetQuietList() { return m_quietList; }
    Vantle::ColCircle const& GetViewCircle() const { return m_viewCircle; }
    std::vector<EnemyProperties*> const& GetLoopingTemplates() const { return m_loopingTemplates; }

private:
    EntityColList m_contactList;
    EntityColList m_quietList;
    Vantle::ColCircle m_viewCircle;
    /// Not owning: children of the template container.
    std::vector<EnemyProperties*> m_loopingTemplates;
    /// Not owning: the next enemy handed out, or null at the end of the active list.
    IEntity* m_targetingCursor;
};
