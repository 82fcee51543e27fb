/*
 * Splits a locale name into language, script and region, normalises their letter case and joins
 * them again with the separator the caller needs. All parsing happens in the constructor. English
 * stands until a valid language is found, so a rejected name yields "en" with no script or region.
 */
#include "platform/linux/device/PosixLocale.h"

#include <cstdlib>
#include <cstring>

namespace
{
namespace PosixLocaleLocal
{
const char kDefaultLanguage[] = "en";
// Most specific first, as the C library reads them for messages.
const char* const kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
// Language, script, region and one more part that is read past.
const size_t kMaxParts = 4;
const size_t kScriptLength = 4;
const size_t kLetterRegionLength = 2;
const size_t kNumericRegionLength = 3;
const size_t kMinLanguageLength = 2;
const size_t kMaxLanguageLength = 3;

// Plain ASCII ranges are used because the C library's tests depend on the process locale.
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char ToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char ToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool AllOf(std::string const& text, bool (*test)(char))
{
    for (char c : text)
    {
        if (!test(c))
            return false;
    }
    // Empty text passes the loop untested, so it is refused here.
    return !text.empty();
}
}  // namespace PosixLocaleLocal
}  // namespace

namespace Vantle
{

std::string PosixLocale::CurrentName()
{
    for (char const* variable : PosixLocaleLocal::kLocaleVariables)
    {
        char const* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return std::string();
}

PosixLocale::PosixLocale(char const* name)
    : m_language(PosixLocaleLocal::kDefaultLanguage)
{
    using namespace PosixLocaleLocal;
    if (name == nullptr)
        return;
    // The codeset and modifier say nothing about language or region.
    std::string const base(name, std::strcspn(name, ".@"));

    std::string parts[kMaxParts];
    size_t count = 0;
    size_t start = 0;
    // With <=, an empty name still yields one empty part, which the language check then refuses.
    // For "zh_Hant_TW" start goes 0, 3, 8 and then 11, past the size of 10, which ends the loop
    // with three parts.
    while (start <= base.size() && count < kMaxParts)
    {
        size_t end = base.find_first_of("_-", start);
        if (end == std::string::npos)
            end = base.size();
        parts[count++] = base.substr(start, end - start);
        start = end + 1;
    }

    std::string const& language = parts[0];
    // "C" is too short and "POSIX" too long, so both return here with the default language kept.
    if (language.size() < kMinLanguageLength || language.size() > kMaxLanguageLength || !AllOf(language, IsLetter))
        return;
    m_language.clear();
    for (char c : language)
        m_language += ToLower(c);

    for (size_t i = 1; i < count; ++i)
    {
        std::string const& part = parts[i];
        // A script counts only before the region, so "sr_RS_Latn" keeps RS and drops Latn. Parts
        // that fit no branch are ignored.
        if (part.size() == kScriptLength && AllOf(part, IsLetter) && m_script.empty() && m_region.empty())
        {
            m_script = ToUpper(part[0]);
            for (size_t c = 1; c < part.size(); ++c)
                m_script += ToLower(part[c]);
        }
        else if (part.size() == kLetterRegionLength && AllOf(part, IsLetter) && m_region.empty())
        {
            m_region = {ToUpper(part[0]), ToUpper(part[1])};
        }
        else if (part.size() == kNumericRegionLength && AllOf(part, IsDigit) && m_region.empty())
        {
            // Numeric regions are kept as written: "es_419" gives region 419.
            m_region = part;
        }
    }
}

std::string PosixLocale::LanguageTag() const
{
    return Join('-');
}

std::string PosixLocale::Identifier() const
{
    return Join('_');
}

std::string PosixLocale::Join(char separator) const
{
    std::string text = m_language;
    // A missing part brings no separator, so "pt" with region "BR" gives "pt-BR" and a bare "en"
    // stays "en".
    if (!m_script.empty())
        text += separator + m_script;
    if (!m_region.empty())
        text += separator + m_region;
    return text;
}

}  // namespace Vantle
