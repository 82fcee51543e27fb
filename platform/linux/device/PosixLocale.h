#pragma once

#include <string>

namespace Vantle
{

// A POSIX locale name ("language[_territory][.codeset][@modifier]") read as a
// language, an optional script and an optional region. "C", "POSIX" and names
// that do not start with a language read as plain English, the language a
// device without a preference shows.
class PosixLocale
{
public:
    // The locale name that governs messages: the first non-empty of LC_ALL,
    // LC_MESSAGES and LANG; empty when none is set.
    static std::string CurrentName();

    // Null counts as empty.
    explicit PosixLocale(char const* name);

    // Lowercase, such as "pt".
    std::string const& GetLanguage() const { return m_language; }
    // Titlecase, such as "Hant"; empty when the name has none.
    std::string const& GetScript() const { return m_script; }
    // Uppercase letters or three digits, such as "BR"; empty when the name has none.
    std::string const& GetRegion() const { return m_region; }

    // The language tag, parts joined by '-': "pt-BR", "zh-Hant-TW".
    std::string LanguageTag() const;
    // The locale identifier, parts joined by '_': "pt_BR", "zh_Hant_TW".
    std::string Identifier() const;

private:
    std::string Join(char separator) const;

    std::string m_language;
    std::string m_script;
    std::string m_region;
};

}  // namespace Vantle
