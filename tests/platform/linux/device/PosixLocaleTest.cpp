/*
 * Checks how POSIX locale names are split into language, script and region, and which environment
 * variable supplies the name. The parsing tests work on fixed names and leave the environment
 * alone. The environment tests change process-wide variables, so their fixture records the old
 * values first and restores them afterwards.
 */
#include "platform/linux/device/PosixLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace PosixLocaleTestLocal
{
using Vantle::PosixLocale;

struct LocaleCase
{
    char const* name;
    char const* languageTag;
    char const* identifier;
    char const* region;
};

// Encodings after a dot and modifiers after an at sign are dropped, and so is a variant such as
// VALENCIA. Case is normalised: zh_hans_cn gives Hans and CN. A name without a valid language
// reads as plain English and loses its region too, so _GB gives en and not en-GB.
const LocaleCase kLocaleCases[] = {
    {"en_GB.UTF-8", "en-GB", "en_GB", "GB"},
    {"pt_BR", "pt-BR", "pt_BR", "BR"},
    {"de_DE@euro", "de-DE", "de_DE", "DE"},
    {"sr_RS.UTF-8@latin", "sr-RS", "sr_RS", "RS"},
    {"fr", "fr", "fr", ""},
    {"zh_Hant_TW", "zh-Hant-TW", "zh_Hant_TW", "TW"},
    {"zh_hans_cn.GB18030", "zh-Hans-CN", "zh_Hans_CN", "CN"},
    {"es_419", "es-419", "es_419", "419"},
    {"EN_us", "en-US", "en_US", "US"},
    {"en-GB", "en-GB", "en_GB", "GB"},
    {"ast_ES", "ast-ES", "ast_ES", "ES"},
    {"ca_ES_VALENCIA", "ca-ES", "ca_ES", "ES"},
    {"C", "en", "en", ""},
    {"C.UTF-8", "en", "en", ""},
    {"POSIX", "en", "en", ""},
    {"", "en", "en", ""},
    {"1234", "en", "en", ""},
    {"_GB", "en", "en", ""},
    {".UTF-8", "en", "en", ""},
};

TEST(PosixLocale, ReadsLanguageScriptAndRegion)
{
    for (LocaleCase const& c : kLocaleCases)
    {
        PosixLocale const locale(c.name);
        EXPECT_EQ(locale.LanguageTag(), c.languageTag) << c.name;
        EXPECT_EQ(locale.Identifier(), c.identifier) << c.name;
        EXPECT_EQ(locale.GetRegion(), c.region) << c.name;
    }
}

TEST(PosixLocale, NullReadsAsEnglish)
{
    PosixLocale const locale(nullptr);
    EXPECT_EQ(locale.LanguageTag(), "en");
    EXPECT_EQ(locale.GetRegion(), "");
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironmentTest : public ::testing::Test
{
protected:
    // Listed from highest to lowest precedence; the saved values and the arguments of Set use the
    // same order.
    static constexpr char const* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
        {
            char const* value = std::getenv(kVariables[i]);
            // Kept apart from the text so that a variable that was set but empty is not restored
            // as unset.
            m_had[i] = value != nullptr;
            m_saved[i] = value != nullptr ? value : "";
        }
    }

    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
        {
            if (m_had[i])
                setenv(kVariables[i], m_saved[i].c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }

    // A null argument unsets the variable, while an empty string sets it to nothing; the cases
    // below need both.
    void Set(char const* all, char const* messages, char const* lang)
    {
        char const* const values[] = {all, messages, lang};
        for (int i = 0; i < 3; ++i)
        {
            if (values[i] != nullptr)
                setenv(kVariables[i], values[i], 1);
            else
                unsetenv(kVariables[i]);
        }
    }

    bool m_had[3] = {};
    std::string m_saved[3];
};

TEST_F(LocaleEnvironmentTest, MostSpecificNonEmptyVariableWins)
{
    struct EnvironmentCase
    {
        char const* all;
        char const* messages;
        char const* lang;
        char const* expected;
    };
    // An empty variable is passed over like an unset one. With none usable the name is empty;
    // turning that into English is left to the parser.
    EnvironmentCase const cases[] = {
        {"fr_FR.UTF-8", "de_DE", "en_GB", "fr_FR.UTF-8"},
        {nullptr, "de_DE", "en_GB", "de_DE"},
        {"", "", "en_GB", "en_GB"},
        {nullptr, nullptr, "pt_BR", "pt_BR"},
        {nullptr, nullptr, nullptr, ""},
        {"", "", "", ""},
    };
    for (EnvironmentCase const& c : cases)
    {
        Set(c.all, c.messages, c.lang);
        EXPECT_EQ(PosixLocale::CurrentName(), c.expected);
    }
}
}  // namespace PosixLocaleTestLocal
