/*
 * Turns a weapon's salvo settings into the fan position, angle, phase and sideways shift of one
 * projectile, and sizes the muzzle slots. The other three values all scale from the position, and
 * nothing is kept between calls.
 */
#include "GunSalvo.h"

#include "GunProperties.h"

#include "core/base/WrappingElement.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace GunSalvoLocal
{
typedef WrappingElement<float, 360> Angle;
/// From this spread up the fan starts at the turret instead of being centred on it.
const float kCentredFanLimit = 180.0f;
} // namespace GunSalvoLocal
} // namespace

GunSalvo GunSalvo::ForShot(GunProperties const& properties, int shotsLeft, int multiple)
{
    using namespace GunSalvoLocal;
    GunSalvo shot = {0.0f, 0.0f, 0.0f, 0.0f};
    int const count = properties.m_numProjectilesInSalvo;
    if (static_cast<long long>(count) * properties.m_salvoMultiply < 2)
    {
        return shot;
    }
    float position = properties.m_salvoMultiplyPhaseOffset * static_cast<float>(multiple);
    if (count >= 2)
    {
        // With 5 shots, shotsLeft 5 gives 0/4 = 0 and shotsLeft 1 gives 4/4 = 1.
        position += static_cast<float>(count - shotsLeft) / static_cast<float>(count - 1);
    }
    // Exactly 1 is not wrapped, so the last shot keeps the far edge of the fan.
    if (position > 1.0f)
    {
        position -= 1.0f;
    }
    if (properties.m_salvoTickTock)
    {
        // Folds the sweep: positions 0, 0.5 and 1 become 1, 0 and 1.
        position = std::fabs(2.0f * position - 1.0f);
    }
    float const spread = properties.m_salvoAngleVariation;
    shot.m_position = position;
    shot.m_angle = Angle::Wrap(position * spread);
    // A spread of 60 runs from 330 at position 0 to 30 at position 1.
    if (spread < kCentredFanLimit)
    {
        shot.m_angle = Angle::Wrap(shot.m_angle - spread / 2.0f);
    }
    shot.m_phase = position * properties.m_salvoPhaseOffset;
    float const offset = properties.m_salvoPerpendicularOffset;
    shot.m_side = position * offset - offset / 2.0f;
    return shot;
}

int GunSalvo::MuzzleSlotCount(GunProperties const& properties)
{
    int const count = properties.m_numProjectilesInSalvo;
    int const limit = properties.m_fireEffectSpriteLimit;
    if (limit >= 1 && limit <= count)
    {
        return limit;
    }
    return std::max(count, 0) + 1;
}
