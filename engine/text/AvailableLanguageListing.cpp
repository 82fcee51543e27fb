/*
 * Decides which languages are allowed by asking the listed tags in order whether they can fulfil a
 * given one; a listed en-US fulfils en by dropping its region, but a listed en does not fulfil
 * en-US.
 */
#include "text/AvailableLanguageListing.h"

#include <utility>

namespace Vantle
{
AvailableLanguageListing::AvailableLanguageListing(std::vector<Locale::IETF::LanguageTag> tags)
    : m_tags(std::move(tags))
{
}

int AvailableLanguageListing::FindIdx(Locale::IETF::LanguageTag const& tag) const
{
    for (size_t i = 0; i < m_tags.size(); ++i)
    {
        if (m_tags[i].CanFulfil(tag))
        {
            return int(i);
        }
    }
    return -1;
}

std::vector<Locale::IETF::LanguageTag> AvailableLanguageListing::Filter(
    std::vector<Locale::IETF::LanguageTag> const& tags) const
{
    std::vector<Locale::IETF::LanguageTag> kept;
    for (Locale::IETF::LanguageTag const& tag : tags)
    {
        if (FindIdx(tag) >= 0)
        {
            kept.push_back(tag);
        }
    }
    return kept;
}
} // namespace Vantle
