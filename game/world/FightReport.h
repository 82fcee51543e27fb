#pragma once

/// The troubles a fight survives (a section the continent does not have, an entity pool with
/// nothing left): each kind is reported on stderr the first time it happens in a session and
/// then kept quiet, so a frame loop that meets it again does not flood the log.
namespace FightReport
{
enum Kind : int
{
    UNKNOWN_MAP_SECTION = 0,
    BUILDING_POOL_EXHAUSTED = 1,
    WAYPOINT_POOL_EXHAUSTED = 2,
    ENEMY_POOL_EXHAUSTED = 3,
    SECTION_POOL_EXHAUSTED = 4,
    KIND_COUNT = 5,
};

/// Prints "wyrmcrusher: " and `message` (never used as a format) the first time; true then.
bool Report(Kind kind, char const* message);
/// Whether the kind was reported since the last reset.
bool WasReported(Kind kind);
/// A new session reports again.
void Reset();
} // namespace FightReport
