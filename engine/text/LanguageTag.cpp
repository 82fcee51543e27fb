/*
 * Parses language tags into subtags and counts how many must be dropped from the end of one tag to
 * reach another. Parse tries the tables of fixed tags, then a private-use-only form, then the
 * general grammar, and canonicalises the result, which leaves the subtag lists sorted.
 * CountRemovalsRequired depends on that sorting. SelectBestTag completes a copy of the tag with
 * likely values and takes the candidate that needs the fewest removals. The shared lookup tables
 * are loaded through LoadDefault before each use.
 */
#include "text/LanguageTag.h"

#include "text/LikelyLocaleSubtags.h"
#include "text/LocaleText.h"
#include "text/SubTagRegistry.h"
#include "text/UN_M49LookupTable.h"

#include <algorithm>
#include <cstring>

namespace Vantle
{
namespace Locale
{
namespace IETF
{
namespace
{
// A row holds the whole tag, whether a parsed tag keeps a pointer to the row, and the language,
// extlang and variant to store. Tags compare rows by address, so the rows must stay in place while
// tags exist.
const LanguageTag::GrandfatherLookup kIrregular[] = {
    {"en-GB-oed", true, "en", "gb", ""}, {"i-ami", true, "ami", "", ""},   {"i-bnn", true, "bnn", "", ""},
    {"i-default", false, "", "", ""},    {"i-enochian", true, "", "", ""}, {"i-hak", true, "hak", "", ""},
    {"i-klingon", true, "tlh", "", ""},  {"i-lux", true, "lb", "", ""},    {"i-mingo", true, "", "", ""},
    {"i-navajo", true, "nv", "", ""},    {"i-pwn", true, "pwn", "", ""},   {"i-tao", true, "tao", "", ""},
    {"i-tay", true, "tay", "", ""},      {"i-tsu", true, "tsu", "", ""},   {"sgn-BE-FR", true, "sfb", "", ""},
    {"sgn-BE-NL", true, "vgt", "", ""},  {"sgn-CH-DE", true, "sgg", "", ""},
};
const LanguageTag::GrandfatherLookup kRegular[] = {
    {"art-lojban", true, "jbo", "", ""}, {"cel-gaulish", true, "cel", "", "gaulish"},
    {"no-bok", true, "nb", "", ""},      {"no-nyn", true, "nn", "", ""},
    {"zh-guoyu", true, "cmn", "", ""},   {"zh-hakka", true, "hak", "", ""},
    {"zh-min", true, "zh", "min", ""},   {"zh-min-nan", true, "nan", "", ""},
    {"zh-xiang", true, "hsn", "", ""},
};
const size_t kLongestSubtag = 8;
const size_t kMinimumLanguage = 2;
const size_t kLongestShortLanguage = 3;
const size_t kExtlangLength = 3;
const size_t kScriptLength = 4;
const size_t kMinimumVariant = 5;
const size_t kDigitVariantLength = 4;
const size_t kMinimumExtensionSubtag = 2;
const char kPrivateUseSingleton = 'x';

bool IsLetter(char c)
{
    // Explicit ASCII ranges keep the result independent of the C locale and refuse bytes outside
    // ASCII.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAlphanumeric(char c)
{
    return IsLetter(c) || IsDigit(c);
}

bool All(std::string const& token, bool (*test)(char))
{
    return std::all_of(token.begin(), token.end(), test);
}

bool IsLetters(std::string const& token, size_t minimum, size_t maximum)
{
    return token.size() >= minimum && token.size() <= maximum && All(token, IsLetter);
}

bool IsAlphanumerics(std::string const& token, size_t minimum, size_t maximum)
{
    return token.size() >= minimum && token.size() <= maximum && All(token, IsAlphanumeric);
}

bool IsVariant(std::string const& token)
{
    // A four-character variant must begin with a digit, because four letters make a script: "1996"
    // is a variant, "Latn" is not.
    return IsAlphanumerics(token, kMinimumVariant, kLongestSubtag) ||
           (token.size() == kDigitVariantLength && IsDigit(token[0]) && All(token, IsAlphanumeric));
}

bool IsSingleton(std::string const& token)
{
    // The letter x is left out because it opens the private-use part, which follows other rules.
    return token.size() == 1 && IsAlphanumeric(token[0]) && LowerAscii(token[0]) != kPrivateUseSingleton;
}

// Splits on "-"; an empty piece (a leading, doubled or trailing "-") stays as an empty token.
std::vector<std::string> Split(char const* text)
{
    // Starts with one empty token, so even an empty text gives callers a tokens[0] to read.
    std::vector<std::string> tokens(1);
    for (char const* c = text; *c != 0; ++c)
    {
        if (*c == '-')
        {
            tokens.emplace_back();
        }
        else
        {
            tokens.back().push_back(*c);
        }
    }
    return tokens;
}

LanguageTag::Subtag MakeSubtag(std::string const& token)
{
    LanguageTag::Subtag subtag;
    CopySubtag(subtag.m_text, sizeof(subtag.m_text), token.c_str());
    return subtag;
}

bool SubtagLess(LanguageTag::Subtag const& a, LanguageTag::Subtag const& b)
{
    return CompareNoCase(a.m_text, b.m_text) < 0;
}

// One removal, allowed only while nothing after it in the tag was kept.
bool Remove(u32 count, bool kept, u32& removals)
{
    // A count of zero passes even after something was kept, so a list with nothing left over costs
    // nothing.
    if (kept && count > 0)
    {
        return false;
    }
    removals += count;
    return true;
}

bool CompareSortedLists(std::vector<LanguageTag::Subtag> const& mine, std::vector<LanguageTag::Subtag> const& theirs,
                        u32& removals, bool& kept)
{
    // Walks both sorted lists from their ends, since only trailing subtags may go. With mine [a,
    // b] and theirs [a], b is removed and a matches, for one removal. With theirs [b], b matches
    // first and a can no longer be removed, so the result is false.
    size_t i = mine.size();
    size_t j = theirs.size();
    while (i > 0 && j > 0)
    {
        int const order = CompareNoCase(theirs[j - 1].m_text, mine[i - 1].m_text);
        // Their subtag sorts after everything left in mine, so mine does not have it.
        if (order > 0)
        {
            return false;
        }
        if (order < 0)
        {
            if (!Remove(1, kept, removals))
            {
                return false;
            }
            --i;
            continue;
        }
        kept = true;
        --i;
        --j;
    }
    // Any of theirs left over is missing from mine; what is left of mine stands before the kept
    // subtags and may go only if none was kept.
    return j == 0 && Remove(u32(i), kept, removals);
}
} // namespace

LanguageTag::LanguageTag() : m_grandfathered(nullptr), m_language{}, m_extlang{}, m_script{}, m_region{} {}

void LanguageTag::Clear()
{
    m_text.clear();
    m_grandfathered = nullptr;
    m_language[0] = 0;
    m_extlang[0] = 0;
    m_script[0] = 0;
    m_region[0] = 0;
    m_variants.clear();
    m_extensions.clear();
    m_privateUse.clear();
}

bool LanguageTag::Parse(char const* text)
{
    Clear();
    if (text == nullptr)
    {
        return false;
    }
    // Keeps the caller's own spelling, even when a preferred value is parsed in its place.
    m_text = text;
    RFC5646::SubTagRegistry& registry = RFC5646::SubTagRegistry::GetInstance();
    registry.LoadDefault();
    // The preferred value lives in the registry's block, which stays loaded for the process.
    char const* source = registry.SwapRedundant(text);
    // The tables come first because the general grammar would read some of their tags differently:
    // "art-lojban" would become a language with a variant. It would refuse others, such as
    // "i-klingon", whose first subtag is too short for a language.
    bool const parsed = ParseGrandfathered(source, kIrregular, sizeof(kIrregular) / sizeof(kIrregular[0])) ||
                        ParseGrandfathered(source, kRegular, sizeof(kRegular) / sizeof(kRegular[0])) ||
                        ParsePrivateUseOnly(source) || ParseGeneral(source);
    if (!parsed)
    {
        return false;
    }
    Canonicalize();
    return true;
}

bool LanguageTag::ParseGrandfathered(char const* text, GrandfatherLookup const* rows, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        GrandfatherLookup const& row = rows[i];
        if (!EqualNoCase(text, row.m_tag))
        {
            continue;
        }
        // For "cel-gaulish" this stores the language cel and, below, the variant gaulish.
        CopySubtag(m_language, sizeof(m_language), row.m_language);
        CopySubtag(m_extlang, sizeof(m_extlang), row.m_extlang);
        if (row.m_variant[0] != 0)
        {
            m_variants.push_back(MakeSubtag(row.m_variant));
        }
        // A row without the link, such as "i-default", leaves no trace of the table in the tag.
        if (row.m_keepLink)
        {
            m_grandfathered = &row;
        }
        return true;
    }
    return false;
}

bool LanguageTag::ParsePrivateUseOnly(char const* text)
{
    std::vector<std::string> const tokens = Split(text);
    if (tokens.size() < 2 || tokens[0].size() != 1 || LowerAscii(tokens[0][0]) != kPrivateUseSingleton)
    {
        return false;
    }
    for (size_t i = 1; i < tokens.size(); ++i)
    {
        if (!IsAlphanumerics(tokens[i], 1, kLongestSubtag))
        {
            // Subtags taken before the bad one are dropped, so the next parser starts with an
            // empty list.
            m_privateUse.clear();
            return false;
        }
        m_privateUse.push_back(MakeSubtag(tokens[i]));
    }
    return true;
}

bool LanguageTag::ParseGeneral(char const* text)
{
    std::vector<std::string> const tokens = Split(text);
    size_t next = 0;
    // Gives null at the end of the tokens, so each test below checks for the end before it looks
    // at a subtag.
    auto peek = [&]() -> std::string const* { return next < tokens.size() ? &tokens[next] : nullptr; };
    // Each optional part is told apart by its length and characters, so one pass in fixed order is
    // enough. In "de-CH-1996", CH is too short for an extlang or script and becomes the region,
    // and 1996 then becomes a variant.
    if (!IsLetters(tokens[0], kMinimumLanguage, kLongestSubtag))
    {
        return false;
    }
    CopySubtag(m_language, sizeof(m_language), tokens[next++].c_str());
    // Only a language of two or three letters can have an extlang, and at most one is read.
    if (tokens[0].size() <= kLongestShortLanguage && peek() && IsLetters(*peek(), kExtlangLength, kExtlangLength))
    {
        CopySubtag(m_extlang, sizeof(m_extlang), tokens[next++].c_str());
    }
    if (peek() && IsLetters(*peek(), kScriptLength, kScriptLength))
    {
        CopySubtag(m_script, sizeof(m_script), tokens[next++].c_str());
    }
    // A region is two letters or three digits, so "419" is taken here while three letters are not.
    if (peek() && (IsLetters(*peek(), 2, 2) || (peek()->size() == 3 && All(*peek(), IsDigit))))
    {
        CopySubtag(m_region, sizeof(m_region), tokens[next++].c_str());
    }
    while (peek() && IsVariant(*peek()))
    {
        m_variants.push_back(MakeSubtag(tokens[next++]));
    }
    // A singleton needs at least one subtag after it; for "en-a" the loop does not start, the
    // token stays unread and the parse fails.
    while (peek() && IsSingleton(*peek()) && next + 1 < tokens.size() &&
           IsAlphanumerics(tokens[next + 1], kMinimumExtensionSubtag, kLongestSubtag))
    {
        // Lower case makes "A" and "a" the same key, both for the duplicate test and when two tags
        // are compared.
        char const singleton = LowerAscii(tokens[next++][0]);
        // A singleton may appear once in a tag.
        if (m_extensions.count(singleton) != 0)
        {
            return false;
        }
        std::vector<Extension>& list = m_extensions[singleton];
        // The minimum of two characters ends the list at the next singleton or x. In
        // "en-a-bbb-x-a" the extension a holds bbb, and the last a is private use, where one
        // character is enough.
        while (peek() && IsAlphanumerics(*peek(), kMinimumExtensionSubtag, kLongestSubtag))
        {
            list.push_back(MakeSubtag(tokens[next++]));
        }
    }
    if (peek() && peek()->size() == 1 && LowerAscii((*peek())[0]) == kPrivateUseSingleton)
    {
        ++next;
        // An x with nothing after it is an error.
        if (!peek())
        {
            return false;
        }
        while (peek() && IsAlphanumerics(*peek(), 1, kLongestSubtag))
        {
            m_privateUse.push_back(MakeSubtag(tokens[next++]));
        }
    }
    // A subtag that fits nowhere stops the pass and is caught here: "en--US" gives three tokens,
    // the empty one matches no part, and next stays at 1.
    return next == tokens.size();
}

void LanguageTag::Canonicalize()
{
    RFC5646::SubTagRegistry& registry = RFC5646::SubTagRegistry::GetInstance();
    registry.LoadDefault();
    // Runs before the sorting, since it works on this tag's subtags and the lists must be in order
    // afterwards.
    registry.Canonicalize(*this);
    // CompareSortedLists walks these lists by the same case-blind order, so they must be sorted
    // before two tags are compared.
    std::stable_sort(m_variants.begin(), m_variants.end(), SubtagLess);
    std::stable_sort(m_privateUse.begin(), m_privateUse.end(), SubtagLess);
    for (auto& extension : m_extensions)
    {
        std::stable_sort(extension.second.begin(), extension.second.end(), SubtagLess);
    }
}

void LanguageTag::GuessMissingSubtags()
{
    LikelyLocaleSubtags& likely = LikelyLocaleSubtags::GetInstance();
    likely.LoadDefault();
    // The lookup takes the addresses of these pointers and redirects those whose value it
    // replaces.
    char const* language = m_language;
    char const* script = m_script;
    char const* region = m_region;
    likely.GuessLikelyValues(&language, &script, &region);
    // Copies first: a guessed value never points into this tag, but an unchanged one does.
    std::string const newLanguage = language != nullptr ? language : "";
    std::string const newScript = script != nullptr ? script : "";
    std::string const newRegion = region != nullptr ? region : "";
    // A pointer still aimed at the member means the value was not replaced, so the member is left
    // alone.
    if (language != m_language)
    {
        CopySubtag(m_language, sizeof(m_language), newLanguage.c_str());
    }
    if (script != m_script)
    {
        CopySubtag(m_script, sizeof(m_script), newScript.c_str());
    }
    if (region != m_region)
    {
        CopySubtag(m_region, sizeof(m_region), newRegion.c_str());
    }
}

u32 LanguageTag::CountRemovalsRequired(LanguageTag const& candidate) const
{
    if (m_grandfathered != nullptr && candidate.m_grandfathered != nullptr &&
        (m_grandfathered == candidate.m_grandfathered || EqualNoCase(m_language, candidate.m_language)))
    {
        return 0;
    }
    // Removal never adds or changes a subtag, so a candidate with another language, or with a part
    // or more entries than this tag has, is out of reach.
    if (!EqualNoCase(m_language, candidate.m_language) || (candidate.m_extlang[0] != 0 && m_extlang[0] == 0) ||
        (candidate.m_script[0] != 0 && m_script[0] == 0) || (candidate.m_region[0] != 0 && m_region[0] == 0) ||
        candidate.m_variants.size() > m_variants.size() || candidate.m_extensions.size() > m_extensions.size() ||
        candidate.m_privateUse.size() > m_privateUse.size())
    {
        return kCannotReach;
    }
    // The parts are compared in reverse of their order in a tag, from private use back to extlang,
    // because kept forbids removing anything before a kept part. So en-Latn-US reaches en-Latn
    // with one removal and en with two, but not en-US, whose kept region follows the script to be
    // removed.
    u32 removals = 0;
    bool kept = false;
    if (!CompareSortedLists(m_privateUse, candidate.m_privateUse, removals, kept))
    {
        return kCannotReach;
    }
    // Goes from the highest singleton to the lowest, so both maps advance in step. With extensions
    // a and u here and only a in the candidate, the subtags of u are removed first and a is then
    // compared.
    auto mine = m_extensions.rbegin();
    auto theirs = candidate.m_extensions.rbegin();
    while (mine != m_extensions.rend() || theirs != candidate.m_extensions.rend())
    {
        // The candidate has a singleton that this tag lacks.
        if (mine == m_extensions.rend() || (theirs != candidate.m_extensions.rend() && theirs->first > mine->first))
        {
            return kCannotReach;
        }
        if (theirs == candidate.m_extensions.rend() || mine->first > theirs->first)
        {
            // The extension goes as a whole and costs one removal for each of its subtags.
            if (!Remove(u32(mine->second.size()), kept, removals))
            {
                return kCannotReach;
            }
            ++mine;
            continue;
        }
        if (!CompareSortedLists(mine->second, theirs->second, removals, kept))
        {
            return kCannotReach;
        }
        ++mine;
        ++theirs;
    }
    if (!CompareSortedLists(m_variants, candidate.m_variants, removals, kept))
    {
        return kCannotReach;
    }
    // The region table decides whether two codes match, not a text comparison, so it must be
    // loaded first.
    if (candidate.m_region[0] != 0)
    {
        UN_M49::LookupTable& regions = UN_M49::LookupTable::GetInstance();
        regions.LoadDefault();
        if (!regions.RegionCodesMatch(m_region, candidate.m_region))
        {
            return kCannotReach;
        }
        kept = true;
    }
    else if (m_region[0] != 0 && !Remove(1, kept, removals))
    {
        return kCannotReach;
    }
    if (candidate.m_script[0] != 0)
    {
        if (!EqualNoCase(m_script, candidate.m_script))
        {
            return kCannotReach;
        }
        kept = true;
    }
    else if (m_script[0] != 0 && !Remove(1, kept, removals))
    {
        return kCannotReach;
    }
    // A kept extlang need not set the flag, as only the language stands before it and that was
    // compared at the start.
    if (candidate.m_extlang[0] != 0)
    {
        if (!EqualNoCase(m_extlang, candidate.m_extlang))
        {
            return kCannotReach;
        }
    }
    else if (m_extlang[0] != 0 && !Remove(1, kept, removals))
    {
        return kCannotReach;
    }
    return removals;
}

bool LanguageTag::CanFulfil(LanguageTag const& candidate) const
{
    return CountRemovalsRequired(candidate) != kCannotReach;
}

u32 LanguageTag::GetSpecificityRanking() const
{
    // Counts the filled parts and list entries, so a tag with only a language, script and region
    // ranks 3.
    u32 ranking = u32(m_language[0] != 0) + u32(m_extlang[0] != 0) + u32(m_script[0] != 0) + u32(m_region[0] != 0);
    ranking += u32(m_variants.size() + m_privateUse.size());
    for (auto const& extension : m_extensions)
    {
        ranking += u32(extension.second.size());
    }
    return ranking;
}

LanguageTag const* LanguageTag::SelectBestTag(LanguageTag const* first, LanguageTag const* last) const
{
    // Works on a copy, so this tag keeps its gaps while the candidates are measured against the
    // completed form.
    LanguageTag completed(*this);
    completed.GuessMissingSubtags();
    LanguageTag const* best = nullptr;
    u32 bestRemovals = kCannotReach;
    u32 bestSpecificity = 0;
    for (LanguageTag const* candidate = first; candidate != last; ++candidate)
    {
        u32 const removals = completed.CountRemovalsRequired(*candidate);
        if (removals == kCannotReach)
        {
            continue;
        }
        u32 const specificity = candidate->GetSpecificityRanking();
        // Fewer removals win, then the higher specificity; on a full tie the earlier candidate
        // stays, so the order of the range matters. If none can be reached, the result is null.
        if (best == nullptr || removals < bestRemovals ||
            (removals == bestRemovals && specificity > bestSpecificity))
        {
            best = candidate;
            bestRemovals = removals;
            bestSpecificity = specificity;
        }
    }
    return best;
}
} // namespace IETF
} // namespace Locale
} // namespace Vantle
