/*
 * Checks that built-in keys can be replaced and restored at run time, with Get following the
 * change and GetDefault staying fixed. The replacement is shared static state, so the test resets
 * it at the end.
 */
#include "core/security/BuiltInKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(BuiltInKeys, KeysAreSettingsWithBuiltInDefaults)
{
    using Vantle::Security::BuiltInKeys;
    const auto key = BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_AES_KEY;
    const std::vector<u8> original = BuiltInKeys::Get(key);
    ASSERT_EQ(original.size(), 16u);
    EXPECT_EQ(original, BuiltInKeys::GetDefault(key));
    EXPECT_EQ(BuiltInKeys::Get(BuiltInKeys::BUILTINKEY_REMOTE_CONFIG_AES_IV).size(), 16u);
    EXPECT_EQ(BuiltInKeys::Get(BuiltInKeys::BUILTINKEY_ACCOUNT_AES_KEY).size(), 16u);

    // The length must fit the key: 9 bytes are refused for a 16-byte key, and the old value stays.
    EXPECT_FALSE(BuiltInKeys::Set(key, "too short", 9));
    EXPECT_EQ(BuiltInKeys::Get(key), original);
    EXPECT_FALSE(BuiltInKeys::Set(BuiltInKeys::BUILTINKEY_COUNT, "0123456789abcdef", 16));

    ASSERT_TRUE(BuiltInKeys::Set(key, "0123456789abcdef", 16));
    const std::vector<u8> replaced = BuiltInKeys::Get(key);
    EXPECT_EQ(std::string(replaced.begin(), replaced.end()), "0123456789abcdef");
    EXPECT_EQ(BuiltInKeys::GetDefault(key), original);

    BuiltInKeys::ResetToDefault(key);
    EXPECT_EQ(BuiltInKeys::Get(key), original);
}
