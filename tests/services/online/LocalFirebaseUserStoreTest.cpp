/*
 * Writes two accounts to text, damages one value at a time and checks that the parser then refuses
 * the whole text. The untouched text is parsed first, so a later refusal can only come from the
 * damage.
 */
#include "platform/linux/firebase/store/LocalFirebaseUserStore.h"

#include <gtest/gtest.h>

#include <string>

using Vantle::LocalFirebaseUserRecord;
using Vantle::LocalFirebaseUserStore;

namespace
{
namespace LocalFirebaseUserStoreTestLocal
{
LocalFirebaseUserStore::Records TwoAccounts()
{
    LocalFirebaseUserRecord first;
    first.m_uid = "u1";
    first.m_email = "one@example.com";
    first.m_verified = true;
    LocalFirebaseUserRecord second;
    second.m_uid = "u2";
    second.m_email = "two@example.com";
    second.m_anonymous = false;
    return {first, second};
}

// Changes the first match only, and returns an empty string when there is none, so a caller can
// tell a pattern that no longer matches from a text that was really damaged.
std::string Replaced(std::string text, std::string const& from, std::string const& to)
{
    size_t const at = text.find(from);
    return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
}
} // namespace LocalFirebaseUserStoreTestLocal
} // namespace

TEST(LocalFirebaseUserStoreTest, OneDamagedValueRefusesTheWholeFile)
{
    using namespace LocalFirebaseUserStoreTestLocal;
    std::string const written = LocalFirebaseUserStore::Write(TwoAccounts());
    LocalFirebaseUserStore::Records read;
    ASSERT_TRUE(LocalFirebaseUserStore::Parse(written.data(), written.size(), read));
    ASSERT_EQ(2u, read.size());

    // The second account damaged, the first whole: no account may be taken in part, nor dropped.
    std::string const damaged[] = {Replaced(written, "\"u2\"", "2"),
                                   Replaced(written, "\"two@example.com\"", "[]"),
                                   Replaced(written, "\"verified\" : true", "\"verified\" : \"yes\"")};
    for (std::string const& text : damaged)
    {
        // An empty text could be refused as well, and the case would then pass without testing its
        // damage.
        ASSERT_FALSE(text.empty());
        // Starts filled, so the check below proves that a refusal clears the output.
        LocalFirebaseUserStore::Records records = TwoAccounts();
        EXPECT_FALSE(LocalFirebaseUserStore::Parse(text.data(), text.size(), records)) << text;
        EXPECT_TRUE(records.empty()) << text;
    }
}
