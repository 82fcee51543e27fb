#pragma once

class GunProperties;

/// Where one projectile of a salvo goes: its place in the fan, its spread angle, its sine-wave
/// phase and its sideways shift. Shared by the gun's firing and the weapon screens' previews.
struct GunSalvo
{
    /// Salvo position in [0, 1].
    float m_position;
    /// Spread angle added to the turret angle, in [0, 360).
    float m_angle;
    float m_phase;
    float m_side;

    /// The shot fired with `shotsLeft` shots of the salvo still to come, projectile `multiple` of
    /// that shot. A salvo of one shot has no fan; with several projectiles per shot they spread
    /// from position 0 by the multiply step (the fan's formula would divide 0 by 0 there).
    static GunSalvo ForShot(GunProperties const& properties, int shotsLeft, int multiple);
    /// The number of muzzle effect slots: "fireEffectSpriteLimit" when it lies in 1 to the salvo
    /// size, else the salvo size + 1; never negative, whatever the data says.
    static int MuzzleSlotCount(GunProperties const& properties);
};
