#pragma once

#include "core/base/Types.h"

#include <map>
#include <string>

namespace Vantle
{

/// One player's best score on a board, with the time it was made.
struct LocalGameCenterScore
{
    std::string m_displayName;
    i64 m_score = 0;
    /// Seconds since 1970.
    u64 m_time = 0;
};

/// What the local game-services stand-in keeps in the save folder: achievement percentages per
/// player, the best score of each player per board, and stored integer settings. Each kind is
/// one JSON file; a file that cannot be read, or is damaged, reads as empty and is replaced by
/// the next write. Values of the wrong type are passed over one by one.
class LocalGameCenterStore
{
public:
    /// Identifier to percentage (0 to 100).
    typedef std::map<std::string, double> AchievementMap;
    /// Player id to achievements.
    typedef std::map<std::string, AchievementMap> PlayerAchievements;
    /// Player id to best score.
    typedef std::map<std::string, LocalGameCenterScore> BoardScores;
    /// Category to scores.
    typedef std::map<std::string, BoardScores> Boards;
    typedef std::map<std::string, i32> Integers;

    /// Files larger than this read as damaged.
    static constexpr u32 kMaxFileBytes = 16u * 1024u * 1024u;

    /// Each reader fills its map from the file text (size bytes, not terminated) and answers
    /// whether the text was a well-formed file; the map is empty when it was not.
    static bool ParseAchievements(const char* text, size_t size, PlayerAchievements& achievements);
    static bool ParseBoards(const char* text, size_t size, Boards& boards);
    static bool ParseIntegers(const char* text, size_t size, Integers& integers);

    static std::string WriteAchievements(const PlayerAchievements& achievements);
    static std::string WriteBoards(const Boards& boards);
    static std::string WriteIntegers(const Integers& integers);
};

} // namespace Vantle
