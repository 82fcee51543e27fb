/*
 * Checks the JSON text form of three kinds of saved data: leaderboard scores, achievement
 * percentages for each player, and named integers. Maps are written to text in memory and parsed
 * back, or damaged text is handed straight to the parsers. The rule behind the failure tests is
 * all or nothing: a parser returns true with the whole section, or returns false and leaves no
 * entries behind.
 */
#include "platform/linux/gameservices/LocalGameCenterStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using Vantle::LocalGameCenterStore;

TEST(LocalGameCenterStoreTest, BoardsRoundTripWithSixtyFourBitScores)
{
    LocalGameCenterStore::Boards boards;
    // The largest signed 64-bit value. A double carries only 53 bits of precision and would turn
    // it into 9223372036854775808, so this fails if scores pass through floating point.
    boards["grp.a"]["G:1"] = Vantle::LocalGameCenterScore{"One", 9223372036854775807LL, 1765700000};
    // The lowest value is built by subtraction because 9223372036854775808 does not fit a signed
    // 64-bit literal, even with a minus sign in front.
    boards["grp.a"]["G:2"] = Vantle::LocalGameCenterScore{"Two", -9223372036854775807LL - 1, 1};
    // Indexing alone creates a board with no scores. It must survive the round trip, hence the
    // size of 2 below.
    boards["grp.empty"];
    const std::string text = LocalGameCenterStore::WriteBoards(boards);
    LocalGameCenterStore::Boards read;
    ASSERT_TRUE(LocalGameCenterStore::ParseBoards(text.data(), text.size(), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read["grp.a"]["G:1"].m_score, 9223372036854775807LL);
    EXPECT_EQ(read["grp.a"]["G:2"].m_score, -9223372036854775807LL - 1);
    EXPECT_EQ(read["grp.a"]["G:1"].m_displayName, "One");
    EXPECT_EQ(read["grp.a"]["G:1"].m_time, 1765700000u);
}

TEST(LocalGameCenterStoreTest, DamagedFilesReadAsEmpty)
{
    // Covers empty and cut-off text, a wrong type at the top or in a section, and bytes that are
    // not UTF-8. Each text goes to both parsers, so the one holding only "players" also tests
    // boards with their section absent, and the reverse.
    const char* const texts[] = {"", "{", "[]", "{\"boards\": []}", "{\"boards\": {\"b\": {\"p\": {\"score\": 1",
                                 "\xff\xfe", "{\"players\": 3}"};
    for (const char* text : texts)
    {
        LocalGameCenterStore::Boards boards;
        // An entry left from earlier shows that a failed parse clears the map and does not just
        // leave it untouched.
        boards["stale"];
        EXPECT_FALSE(LocalGameCenterStore::ParseBoards(text, std::strlen(text), boards)) << text;
        EXPECT_TRUE(boards.empty()) << text;
        LocalGameCenterStore::PlayerAchievements achievements;
        EXPECT_FALSE(LocalGameCenterStore::ParseAchievements(text, std::strlen(text), achievements)) << text;
    }
}

TEST(LocalGameCenterStoreTest, NestingPastTheJsonLibrarysLimitReadsAsDamaged)
{
    // Past its stack limit the JSON library throws instead of failing: each section must still fail.
    const std::string texts[] = {"{\"boards\": " + std::string(5000, '[') + std::string(5000, ']') + "}",
                                 "{\"players\": " + std::string(5000, '['),
                                 "{\"integers\": {\"a\": " + std::string(100, '{')};
    // The first text closes its 5000 brackets and the other two are cut off. Every parser gets all
    // three, including those nested under another parser's section.
    for (const std::string& text : texts)
    {
        LocalGameCenterStore::Boards boards;
        EXPECT_FALSE(LocalGameCenterStore::ParseBoards(text.data(), text.size(), boards));
        LocalGameCenterStore::PlayerAchievements achievements;
        EXPECT_FALSE(LocalGameCenterStore::ParseAchievements(text.data(), text.size(), achievements));
        LocalGameCenterStore::Integers integers;
        EXPECT_FALSE(LocalGameCenterStore::ParseIntegers(text.data(), text.size(), integers));
        EXPECT_TRUE(integers.empty());
    }
}

TEST(LocalGameCenterStoreTest, OneEntryOfTheWrongTypeRefusesTheWholeFile)
{
    // A good entry beside each damaged one: none of the file may be taken in part.
    const std::string good = "\"s\": {\"name\": \"S\", \"score\": 6, \"time\": 7}";
    // In turn: a number in place of a score entry, a number as name, a fractional score, and an
    // array as a second board. In the last case even the complete board "b" must be dropped.
    const std::string boardTexts[] = {"{\"boards\": {\"b\": {" + good + ", \"p\": 5}}}",
                                      "{\"boards\": {\"b\": {" + good + ", \"q\": {\"name\": 1, \"score\": 2, \"time\": 3}}}}",
                                      "{\"boards\": {\"b\": {" + good + ", \"r\": {\"name\": \"R\", \"score\": 4.5, \"time\": 3}}}}",
                                      "{\"boards\": {\"b\": {" + good + "}, \"c\": []}}"};
    for (const std::string& text : boardTexts)
    {
        LocalGameCenterStore::Boards boards;
        EXPECT_FALSE(LocalGameCenterStore::ParseBoards(text.data(), text.size(), boards)) << text;
        EXPECT_TRUE(boards.empty()) << text;
    }
    // First a text in place of a percentage, then a number in place of a player's whole map.
    const std::string achievementTexts[] = {"{\"players\": {\"G:1\": {\"a\": 55.5, \"d\": \"x\"}}}",
                                            "{\"players\": {\"G:1\": {\"a\": 55.5}, \"G:2\": 4}}"};
    for (const std::string& text : achievementTexts)
    {
        LocalGameCenterStore::PlayerAchievements achievements;
        EXPECT_FALSE(LocalGameCenterStore::ParseAchievements(text.data(), text.size(), achievements)) << text;
        EXPECT_TRUE(achievements.empty()) << text;
    }
    // The text "3a" begins with a digit but must not be read as 3, and the valid cancel count
    // beside it is refused too.
    const std::string integerText = "{\"integers\": {\"GameCenterCancelCount\": 3, \"other\": \"3a\"}}";
    LocalGameCenterStore::Integers integers;
    EXPECT_FALSE(LocalGameCenterStore::ParseIntegers(integerText.data(), integerText.size(), integers));
    EXPECT_TRUE(integers.empty());
}

TEST(LocalGameCenterStoreTest, PercentagesAreKeptWithinZeroToOneHundred)
{
    // A value out of range is not damage: the parse succeeds, 250 becomes 100 and -3 becomes 0,
    // while 55.5 keeps its fraction.
    const std::string text = "{\"players\": {\"G:1\": {\"a\": 55.5, \"b\": 250, \"c\": -3}}}";
    LocalGameCenterStore::PlayerAchievements achievements;
    ASSERT_TRUE(LocalGameCenterStore::ParseAchievements(text.data(), text.size(), achievements));
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_DOUBLE_EQ(achievements["G:1"]["a"], 55.5);
    EXPECT_DOUBLE_EQ(achievements["G:1"]["b"], 100.0);
    EXPECT_DOUBLE_EQ(achievements["G:1"]["c"], 0.0);
    // Writes the values already brought into range, so reading them again must change nothing.
    // Exact equality holds because 55.5, 100 and 0 are exact in binary.
    const std::string written = LocalGameCenterStore::WriteAchievements(achievements);
    LocalGameCenterStore::PlayerAchievements read;
    ASSERT_TRUE(LocalGameCenterStore::ParseAchievements(written.data(), written.size(), read));
    EXPECT_EQ(read, achievements);
}

TEST(LocalGameCenterStoreTest, IntegersRoundTrip)
{
    // The negative value checks that the sign survives as well.
    LocalGameCenterStore::Integers integers{{"GameCenterCancelCount", 3}, {"other", -7}};
    const std::string text = LocalGameCenterStore::WriteIntegers(integers);
    LocalGameCenterStore::Integers read;
    ASSERT_TRUE(LocalGameCenterStore::ParseIntegers(text.data(), text.size(), read));
    EXPECT_EQ(read, integers);
}

TEST(LocalGameCenterStoreTest, NamesThatAreNotUtf8SurviveASaveAsDistinctEntries)
{
    // Two names differing only in their malformed bytes, plus a well-formed non-ASCII one.
    LocalGameCenterStore::Integers integers{{"a\xff\xfe", 1}, {"a\xff\xff", 2}, {"Zo\xc3\xab", 3}};
    // The bytes ff and fe never occur in UTF-8. If writing replaced each with the same substitute
    // character, the first two names would become one key and a value would be lost.
    const std::string text = LocalGameCenterStore::WriteIntegers(integers);
    LocalGameCenterStore::Integers read;
    ASSERT_TRUE(LocalGameCenterStore::ParseIntegers(text.data(), text.size(), read));
    EXPECT_EQ(read, integers);

    LocalGameCenterStore::Boards boards;
    // Puts malformed bytes in the board name, the player key and the display name, which here ends
    // in c3, a lead byte with nothing after it.
    boards["b\xff"]["p\xfe"].m_displayName = "n\xff\xc3";
    const std::string boardText = LocalGameCenterStore::WriteBoards(boards);
    LocalGameCenterStore::Boards boardsRead;
    ASSERT_TRUE(LocalGameCenterStore::ParseBoards(boardText.data(), boardText.size(), boardsRead));
    // Checked before indexing, because operator[] would add a missing board and hide the loss of
    // its name.
    ASSERT_EQ(boardsRead.size(), 1u);
    EXPECT_EQ(boardsRead["b\xff"]["p\xfe"].m_displayName, "n\xff\xc3");
}

} // namespace
