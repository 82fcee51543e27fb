// The three locale data files from data: the input is offered to each reader, and whichever
// accepts it answers lookups and canonicalises language tags.
#include "text/LanguageTag.h"
#include "text/LikelyLocaleSubtags.h"
#include "text/SubTagRegistry.h"
#include "text/UN_M49LookupTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace Vantle::Locale;
    // These are process-wide singletons, so whatever one input loads stays until the Unload calls
    // at the end.
    LikelyLocaleSubtags& likely = LikelyLocaleSubtags::GetInstance();
    UN_M49::LookupTable& regions = UN_M49::LookupTable::GetInstance();
    IETF::RFC5646::SubTagRegistry& registry = IETF::RFC5646::SubTagRegistry::GetInstance();
    u32 const length = static_cast<u32>(size);
    likely.LoadBlob(data, length);
    regions.LoadBlob(data, length);
    registry.LoadInternal(data, length);

    char const* tags[] = {"en", "zh-TW", "und-Cyrl", "es-419", "es-MX", "i-klingon", "zh-nan-Hant-DD-1996-a-bbb-x-p"};
    IETF::LanguageTag parsed[sizeof(tags) / sizeof(tags[0])];
    for (size_t i = 0; i < sizeof(tags) / sizeof(tags[0]); ++i)
    {
        parsed[i].Parse(tags[i]);
        // Completing a copy leaves parsed[i] as written for the comparisons in later rounds.
        IETF::LanguageTag completed = parsed[i];
        completed.GuessMissingSubtags();
        // Tags after index i are still default-constructed at this point, so early rounds also
        // compare against empty tags: in the first round, six of the seven.
        for (IETF::LanguageTag const& other : parsed)
        {
            completed.CountRemovalsRequired(other);
        }
    }
    char const* codes[] = {"US", "MX", "419", "001", "zz", "1"};
    for (char const* a : codes)
    {
        // Both orders of each pair are tried, and each code against itself, 36 calls in all.
        for (char const* b : codes)
        {
            regions.RegionCodesMatch(a, b);
        }
    }
    // Without unloading, data from this input would carry over and a crash might not reproduce
    // from its input alone.
    likely.Unload();
    regions.Unload();
    registry.Unload();
    return 0;
}
