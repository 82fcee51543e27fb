#pragma once

#include "core/base/Types.h"

#include <map>
#include <string>
#include <vector>

namespace Vantle
{
namespace Locale
{
namespace IETF
{
// A BCP 47 language tag such as en-GB, zh-Hant-TW or sr-Latn-RS-x-app: parsed, brought to
// canonical form, completed with its likely subtags and matched against other tags by how
// many subtags must be cut off its end. A plain value. Main thread only.
class LanguageTag
{
public:
    static const u32 kCannotReach = 0xFFFFFFFF;

    // A variant, extension or private-use subtag: up to 8 characters and a NUL.
    struct Subtag
    {
        char m_text[9] = {};
    };
    typedef Subtag Variant;
    typedef Subtag Extension;

    // One row of the built-in grandfathered tables.
    struct GrandfatherLookup
    {
        char const* m_tag;
        // When set, a tag parsed from this row points at it.
        bool m_keepLink;
        char m_language[4];
        char m_extlang[4];
        char m_variant[9];
    };

    LanguageTag();

    void Clear();
    // True when the whole text is a tag, which is then canonical. On false the fields hold
    // what was parsed before the failure.
    bool Parse(char const* text);
    // Applies the subtag registry's preferred values and sorts the subtag lists.
    void Canonicalize();
    // Fills an absent language, script or region from the likely-subtags table.
    void GuessMissingSubtags();
    // How many subtags must be cut off this tag to arrive at the candidate, or kCannotReach.
    u32 CountRemovalsRequired(LanguageTag const& candidate) const;
    bool CanFulfil(LanguageTag const& candidate) const;
    // The number of subtags present (singletons not counted).
    u32 GetSpecificityRanking() const;
    // The candidate in [first, last) that this tag, completed, reaches with the fewest
    // removals, the more specific winning ties and then the earlier; null when none is reached.
    LanguageTag const* SelectBestTag(LanguageTag const* first, LanguageTag const* last) const;

    // The text last given to Parse.
    std::string const& GetText() const { return m_text; }

    std::string m_text;
    // A row of the built-in tables, or null; points at static data.
    GrandfatherLookup const* m_grandfathered;
    char m_language[9];
    char m_extlang[4];
    char m_script[5];
    char m_region[4];
    std::vector<Variant> m_variants;
    // Keyed by the lower-case singleton.
    std::map<char, std::vector<Extension>> m_extensions;
    std::vector<Subtag> m_privateUse;

private:
    bool ParseGrandfathered(char const* text, GrandfatherLookup const* rows, size_t count);
    bool ParsePrivateUseOnly(char const* text);
    bool ParseGeneral(char const* text);
};
} // namespace IETF
} // namespace Locale
} // namespace Vantle
