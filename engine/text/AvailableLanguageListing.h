#pragma once

#include "core/base/ReferenceCounter.h"
#include "text/LanguageTag.h"

#include <vector>

namespace Vantle
{
// The languages an application allows; string tables keep it by SmartPtr and never change it.
class AvailableLanguageListing : public ReferenceCounter
{
public:
    explicit AvailableLanguageListing(std::vector<Locale::IETF::LanguageTag> tags);

    // The position of the first listed tag that can fulfil tag, or -1.
    int FindIdx(Locale::IETF::LanguageTag const& tag) const;
    // The given tags, in their order, that some listed tag can fulfil.
    std::vector<Locale::IETF::LanguageTag> Filter(std::vector<Locale::IETF::LanguageTag> const& tags) const;

    std::vector<Locale::IETF::LanguageTag> const& GetTags() const { return m_tags; }

private:
    std::vector<Locale::IETF::LanguageTag> m_tags;
};
} // namespace Vantle
