#include "CombatHit.h"

#include "Entity.h"
#include "Impulse.h"

#include <cmath>

namespace CombatHit
{

void Stun(IEntity* other, float seconds)
{
    Entity* entity = dynamic_cast<Entity*>(other);
    if (entity != nullptr && entity->GetMaxHealth() > 0.0f && entity->GetHealth() <= 0.0f)
    {
        if (!entity->IsSetToDestroy())
        {
            entity->Kill();
        }
        return;
    }
    other->Stun(seconds);
}

void Push(IEntity* other, _Vector2<float> const& direction, float strength, float period)
{
    float const length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    Impulse impulse;
    if (length > 0.0f)
    {
        impulse.m_force = _Vector2<float>(direction.x / length * strength, direction.y / length * strength);
    }
    impulse.m_holdTime = period;
    impulse.m_duration = period;
    other->ApplyImpulse(impulse);
}

} // namespace CombatHit
