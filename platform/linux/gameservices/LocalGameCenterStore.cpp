/*
 * Turns achievement percentages, board scores and named integers into JSON text and back, without
 * touching files or keeping state. Each reader empties its map, hands the text to ParseRoot for
 * the size, syntax and section checks, then copies the entries one by one. A single bad entry
 * refuses the whole text: the map is emptied again and the answer is false, so a caller is not
 * left with half a file. The writers build the shape the readers demand, so a key or type changed
 * on one side has to change on the other.
 */
#include "platform/linux/gameservices/LocalGameCenterStore.h"

#include "core/json/JsonParser.h"

#include <json/json.h>

#include <cmath>
#include <memory>

namespace
{
namespace LocalGameCenterStoreLocal
{
const char* const kPlayersKey = "players";
const char* const kBoardsKey = "boards";
const char* const kIntegersKey = "integers";
const char* const kNameKey = "name";
const char* const kScoreKey = "score";
const char* const kTimeKey = "time";
const double kMaxPercent = 100.0;
// Deeper documents are refused: no file the stand-in writes nests beyond four levels.
const int kMaxDepth = 16;

// An absent section comes back from get as null and is refused, while an empty one such as
// {"players": {}} passes and gives an empty map with the answer true.
bool ParseRoot(const char* text, size_t size, const char* key, Json::Value& section)
{
    // A text of exactly 16777216 bytes is still read; one byte more is refused before any parsing.
    if (text == nullptr || size > Vantle::LocalGameCenterStore::kMaxFileBytes)
    {
        return false;
    }
    Json::Value root;
    if (!Vantle::JsonParser::Parse(text, text + size, root, nullptr, kMaxDepth) || !root.isObject())
    {
        return false;
    }
    section = root.get(key, Json::Value());
    return section.isObject();
}

// Json::Value keeps object members sorted by name, so equal maps give equal text.
std::string Write(const Json::Value& root)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    // Names are written byte for byte: escaping would turn every malformed UTF-8 sequence in a
    // damaged file's names into the same replacement character, so distinct entries read back
    // as one and the next save loses the others.
    builder["emitUTF8"] = true;
    return Json::writeString(builder, root);
}
} // namespace LocalGameCenterStoreLocal
} // namespace

namespace Vantle
{

bool LocalGameCenterStore::ParseAchievements(const char* text, size_t size, PlayerAchievements& achievements)
{
    achievements.clear();
    Json::Value players;
    if (!LocalGameCenterStoreLocal::ParseRoot(text, size, LocalGameCenterStoreLocal::kPlayersKey, players))
    {
        return false;
    }
    for (Json::Value::const_iterator player = players.begin(); player != players.end(); ++player)
    {
        if (!player->isObject())
        {
            achievements.clear();
            return false;
        }
        // Created before the entries are read, so a player without achievements stays listed.
        AchievementMap& map = achievements[player.name()];
        for (Json::Value::const_iterator entry = player->begin(); entry != player->end(); ++entry)
        {
            // Strings, booleans and null are not numeric. The finite test has to come before the
            // clamp below, which would turn an infinity into 0 or 100 and hide the damage.
            if (!entry->isNumeric() || !std::isfinite(entry->asDouble()))
            {
                achievements.clear();
                return false;
            }
            // Finite values out of range are corrected, not refused: 130.5 is stored as 100 and -3
            // as 0.
            map[entry.name()] = std::fmin(std::fmax(entry->asDouble(), 0.0), LocalGameCenterStoreLocal::kMaxPercent);
        }
    }
    return true;
}

bool LocalGameCenterStore::ParseBoards(const char* text, size_t size, Boards& boards)
{
    using namespace LocalGameCenterStoreLocal;
    boards.clear();
    Json::Value sections;
    if (!ParseRoot(text, size, kBoardsKey, sections))
    {
        return false;
    }
    for (Json::Value::const_iterator board = sections.begin(); board != sections.end(); ++board)
    {
        if (!board->isObject())
        {
            boards.clear();
            return false;
        }
        BoardScores& scores = boards[board.name()];
        for (Json::Value::const_iterator entry = board->begin(); entry != board->end(); ++entry)
        {
            // Members are read only from objects: indexing anything else is refused by the library.
            if (!entry->isObject())
            {
                boards.clear();
                return false;
            }
            // Indexing a const value adds nothing: an absent member reads as null and then fails
            // the type checks below.
            const Json::Value& score = (*entry)[kScoreKey];
            const Json::Value& time = (*entry)[kTimeKey];
            const Json::Value& name = (*entry)[kNameKey];
            // A score of 12.5 or a negative time refuses the file, though 12.0 counts as an
            // integer. The checks also guard the conversions below, which the library refuses for
            // values out of range.
            if (!score.isInt64() || !time.isUInt64() || !name.isString())
            {
                boards.clear();
                return false;
            }
            LocalGameCenterScore& stored = scores[entry.name()];
            stored.m_displayName = name.asString();
            stored.m_score = score.asInt64();
            stored.m_time = time.asUInt64();
        }
    }
    return true;
}

bool LocalGameCenterStore::ParseIntegers(const char* text, size_t size, Integers& integers)
{
    integers.clear();
    Json::Value section;
    if (!LocalGameCenterStoreLocal::ParseRoot(text, size, LocalGameCenterStoreLocal::kIntegersKey, section))
    {
        return false;
    }
    for (Json::Value::const_iterator entry = section.begin(); entry != section.end(); ++entry)
    {
        // Numbers must fit a signed 32-bit integer: 2147483647 is taken, 2147483648 refuses the
        // text and drops the integers already read.
        if (!entry->isInt())
        {
            integers.clear();
            return false;
        }
        integers[entry.name()] = entry->asInt();
    }
    return true;
}

std::string LocalGameCenterStore::WriteAchievements(const PlayerAchievements& achievements)
{
    Json::Value players(Json::objectValue);
    for (const auto& player : achievements)
    {
        Json::Value& entries = players[player.first];
        // Made an object even when no achievements follow: an untouched member would be written as
        // null, and ParseAchievements would refuse the whole file for it.
        entries = Json::Value(Json::objectValue);
        for (const auto& achievement : player.second)
        {
            entries[achievement.first] = achievement.second;
        }
    }
    Json::Value root(Json::objectValue);
    root[LocalGameCenterStoreLocal::kPlayersKey] = players;
    return LocalGameCenterStoreLocal::Write(root);
}

std::string LocalGameCenterStore::WriteBoards(const Boards& boards)
{
    using namespace LocalGameCenterStoreLocal;
    Json::Value sections(Json::objectValue);
    for (const auto& board : boards)
    {
        Json::Value& entries = sections[board.first];
        // As with players, a board without scores has to be written as {} for ParseBoards to
        // accept it.
        entries = Json::Value(Json::objectValue);
        for (const auto& score : board.second)
        {
            Json::Value entry(Json::objectValue);
            entry[kNameKey] = score.second.m_displayName;
            // Kept as 64-bit integers because a double is not exact above 2^53: 9007199254740993
            // would come back as 9007199254740992. The casts name the library's own types, so the
            // constructor chosen does not depend on how i64 and u64 are defined.
            entry[kScoreKey] = Json::Value(static_cast<Json::Int64>(score.second.m_score));
            entry[kTimeKey] = Json::Value(static_cast<Json::UInt64>(score.second.m_time));
            entries[score.first] = entry;
        }
    }
    Json::Value root(Json::objectValue);
    root[kBoardsKey] = sections;
    return Write(root);
}

std::string LocalGameCenterStore::WriteIntegers(const Integers& integers)
{
    // Starting as an object lets an empty map be written as {}, which ParseIntegers accepts.
    Json::Value section(Json::objectValue);
    for (const auto& entry : integers)
    {
        section[entry.first] = entry.second;
    }
    Json::Value root(Json::objectValue);
    root[LocalGameCenterStoreLocal::kIntegersKey] = section;
    return LocalGameCenterStoreLocal::Write(root);
}

} // namespace Vantle
