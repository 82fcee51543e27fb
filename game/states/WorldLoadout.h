#pragma once

class SnakeWorld;

/// Hands the robot's world what the player has equipped: each colour's weapon, the gadgets in
/// the slots and the armour bought for each colour, so the segments of a new play session carry
/// them.
namespace WorldLoadout
{
void Fill(SnakeWorld& world);
} // namespace WorldLoadout
