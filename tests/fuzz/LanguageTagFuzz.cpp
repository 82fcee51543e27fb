// Language tags from data (a device setting, a header's language list): parsed, completed and
// matched against a few tags in both directions.
#include "text/LanguageTag.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using Vantle::Locale::IETF::LanguageTag;
    std::string const text(reinterpret_cast<char const*>(data), size);
    LanguageTag tag;
    tag.Parse(text.c_str());
    LanguageTag completed = tag;
    completed.GuessMissingSubtags();
    LanguageTag others[3];
    others[0].Parse("en");
    others[1].Parse("en-Latn-US-x-a");
    others[2].Parse("zh-a-bbb-ccc");
    for (LanguageTag const& other : others)
    {
        tag.CountRemovalsRequired(other);
        other.CountRemovalsRequired(tag);
        completed.CountRemovalsRequired(other);
    }
    tag.SelectBestTag(others, others + 3);
    tag.GetSpecificityRanking();
    return 0;
}
