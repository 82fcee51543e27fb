#include "Enemy.h"

#include "EnemyGroup.h"
#include "EnemyProperties.h"
#include "EntityBuilderSetup.h"
#include "EntityGameLinks.h"
#include "EntitySpawnInfo.h"
#include "EntityTypes.h"

#include "audio/cues/SoundCue.h"
#include "audio/cues/SoundCueInstance.h"
#include "audio/cues/SoundProperties.h"
#include "core/math/Random.h"
#include "game/base/DebugEnums.h"
#include "game/base/GameCamera.h"
#include "game/base/GameStateMachine.h"

int Enemy::s_enemyCount = 0;

namespace
{
namespace EnemyLocal
{
EntityBuilderSetup::Entry s_setupEntry(BUILDER_ORDER_ENEMY, "Enemy", &MakeEntityBuilder<Enemy::Builder>);

const u32 kContactTargets = Collision::CF_PLAYER | Collision::CF_BUILDING;
/// Outside play the view circle leaves every enemy where it is.
const float kOutsidePlayRadius = 10000.0f;
/// The view circle's radius as a share of the camera's view width.
const float kViewWidthShare = 0.8f;
} // namespace EnemyLocal
} // namespace

Enemy::Enemy() : m_properties(nullptr), m_state(STATE_DEAD), m_group(nullptr), m_inCollisionList(false)
{
    m_collisionShape = &m_circle;
}

Enemy::~Enemy()
{
    m_collisionShape = nullptr;
}

void Enemy::SetProperty(_GamePropertyPtr<GamePropertyContainer> property)
{
    Entity::SetProperty(property);
    m_properties = static_cast<EnemyProperties*>(GameProperty::TryCastTo(property.Get(), &EnemyProperties::TypeInfo));
}

void Enemy::Init(EntitySpawnInfo* info)
{
    ++s_enemyCount;
    m_position = info != nullptr ? info->m_position : _Vector2<float>();
    m_circle.SetPosition(m_position);
    m_circle.SetRadius(m_properties != nullptr ? m_properties->m_collisionRadius : 0.0f);
    m_collisionType = Collision::CF_ENEMY;
    m_collisionTarget = 0;
    m_velocity = _Vector2<float>();
    m_inCollisionList = false;
    m_group = nullptr;
    m_formationOffset = _Vector2<float>();
    m_health = m_properties != nullptr ? m_properties->m_health : 0.0f;
    m_maxHealth = m_health;
    m_state = STATE_MOVING;
}

void Enemy::Destroy()
{
    --s_enemyCount;
    LeaveCollisionList();
    if (m_group != nullptr && m_group->UnlinkEnemy(this))
    {
        delete m_group;
    }
    m_group = nullptr;
    m_state = STATE_DEAD;
}

bool Enemy::IsAttackable()
{
    return m_state != STATE_DYING && m_state != STATE_DEAD;
}

void Enemy::SetPos(_Vector2<float> const& position)
{
    m_position = position;
    m_circle.SetPosition(position);
}

void Enemy::SetGroup(EnemyGroup* group)
{
    m_group = group;
    if (group != nullptr && group->GetLeader() != nullptr)
    {
        _Vector2<float> const& leader = group->GetLeader()->GetPos();
        m_formationOffset = _Vector2<float>(m_position.x - leader.x, m_position.y - leader.y);
    }
}

void Enemy::JoinCollisionList(bool contact)
{
    LeaveCollisionList();
    Builder* builder = dynamic_cast<Builder*>(m_builder);
    if (builder == nullptr)
    {
        return;
    }
    m_collisionTarget = contact ? EnemyLocal::kContactTargets : 0;
    (contact ? builder->GetContactList() : builder->GetQuietList()).Add(this);
    m_inCollisionList = true;
}

void Enemy::LeaveCollisionList()
{
    Builder* builder = dynamic_cast<Builder*>(m_builder);
    if (!m_inCollisionList || builder == nullptr)
    {
        return;
    }
    (m_collisionTarget == EnemyLocal::kContactTargets ? builder->GetContactList() : builder->GetQuietList())
        .Remove(this);
    m_inCollisionList = false;
}

Enemy::Builder::Builder()
    : TypedEntityBuilder<Enemy>(ENTITY_TYPE_ENEMY, Vantle::AsciiString("EnemyProperties"), kPoolSize, 0),
      m_targetingCursor(nullptr)
{
    m_collisionLists.clear();
    m_collisionLists.push_back(&m_contactList);
    m_collisionLists.push_back(&m_quietList);
    m_targetingCursor = GetFirst();
}

void Enemy::Builder::LoadContent()
{
    TypedEntityBuilder<Enemy>::LoadContent();
    m_loopingTemplates.clear();
    int const count = GetPropertyTemplateCount();
    for (int index = 0; index < count; ++index)
    {
        GameProperty* typed = GameProperty::TryCastTo(GetPropertyTemplate(index), &EnemyProperties::TypeInfo);
        EnemyProperties* enemy = static_cast<EnemyProperties*>(typed);
        if (enemy != nullptr && !enemy->m_soundLooping.IsEmpty())
        {
            m_loopingTemplates.push_back(enemy);
        }
    }
}

void Enemy::Builder::PreUpdate(float)
{
    using namespace EnemyLocal;
    for (EnemyProperties* enemy : m_loopingTemplates)
    {
        enemy->m_loopingSoundRequested = false;
    }
    m_targetingCursor = GetFirst();
    int const count = GetCount();
    if (count >= 1)
    {
        u32 const skip = Math::g_random.NextBelow(static_cast<u32>(count));
        for (u32 step = 0; step < skip && m_targetingCursor != nullptr; ++step)
        {
            m_targetingCursor = GetNext(m_targetingCursor);
        }
    }
    GameCamera* camera = EntityGameLinks::GetGameCamera();
    if (EntityGameLinks::GetCurrentStateName() == GAME_STATE_GAME && camera != nullptr)
    {
        _Vector3<float> const& at = camera->GetPosition();
        m_viewCircle.SetPosition(_Vector2<float>(at.x, at.y));
        camera->CalcBounds();
        m_viewCircle.SetRadius(kViewWidthShare * (camera->GetBounds().m_maxX - camera->GetBounds().m_minX));
    }
    else
    {
        m_viewCircle.SetPosition(_Vector2<float>());
        m_viewCircle.SetRadius(kOutsidePlayRadius);
    }
}

void Enemy::Builder::PostUpdate(float)
{
    SoundProperties* sounds = SoundProperties::GetGameSoundProperties();
    for (EnemyProperties* enemy : m_loopingTemplates)
    {
        if (enemy->m_loopingSoundRequested)
        {
            if (enemy->m_loopingSoundInstance != nullptr && enemy->m_loopingSoundInstance->IsPlaying())
            {
                continue;
            }
            SoundCue* cue = sounds != nullptr ? sounds->GetCue(enemy->m_soundLooping) : nullptr;
            if (cue != nullptr)
            {
                enemy->m_loopingSoundInstance = cue->IsPlaying() ? cue->GetPlayingInstance() : cue->Play(-1);
            }
            continue;
        }
        if (enemy->m_loopingSoundInstance != nullptr && enemy->m_loopingSoundInstance->IsPlaying())
        {
            enemy->m_loopingSoundInstance->Stop(0.0f);
        }
        enemy->m_loopingSoundInstance = nullptr;
    }
}

IEntity* Enemy::Builder::TargetingGetNextEnemy()
{
    if (m_targetingCursor == nullptr)
    {
        IEntity* first = GetFirst();
        m_targetingCursor = first != nullptr ? GetNext(first) : nullptr;
        return first;
    }
    IEntity* current = m_targetingCursor;
    if (!current->IsActive())
    {
        // The enemy under the cursor has left the list since the frame began: its links no
        // longer lead through the enemies, so the walk starts again at the first.
        m_targetingCursor = nullptr;
        return TargetingGetNextEnemy();
    }
    m_targetingCursor = GetNext(current);
    return current;
}

Entity* Enemy::Builder::GetTargetEnemy(_Vector2<float> const& point, float minimum, float maximum, Entity*& nearest)
{
    nearest = nullptr;
    IEntity* const first = TargetingGetNextEnemy();
    if (first == nullptr)
    {
        return nullptr;
    }
    float const minimumSquared = minimum * minimum;
    float const maximumSquared = maximum * maximum;
    float best = 0.0f;
    IEntity* candidate = first;
    // Each enemy is looked at once at most, even if the list changed under the cursor.
    int remaining = GetCount();
    do
    {
        Enemy* enemy = static_cast<Enemy*>(candidate);
        if (enemy->IsAttackable() && enemy->IsInCollisionList())
        {
            _Vector2<float> const& at = enemy->GetPos();
            float const distance = (at.x - point.x) * (at.x - point.x) + (at.y - point.y) * (at.y - point.y);
            if (distance >= minimumSquared && distance <= maximumSquared)
            {
                return enemy;
            }
            if (nearest == nullptr || distance < best)
            {
                nearest = enemy;
                best = distance;
            }
        }
        candidate = TargetingGetNextEnemy();
    } while (candidate != nullptr && candidate != first && --remaining > 0);
    return nullptr;
}
