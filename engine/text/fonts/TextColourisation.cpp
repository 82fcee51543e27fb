/*
 * Strips tags in angle brackets from UTF-8 text and records the style of the characters they
 * enclose. ParseAndUpdateText walks the text once and hands each complete tag to ApplyTag, which
 * pushes a style on a stack or pops one. A tag is tried as a closing tag, a colour, a named style
 * and finally an ad hoc font or size, the last kind being cached by name. The getters then answer
 * by character index in the stripped text, and a character without an entry has no override.
 */
#include "text/fonts/TextColourisation.h"

#include "core/io/PathFunctions.h"
#include "core/text/Utf8.h"
#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/FontCacheObjectTTF.h"
#include "text/fonts/FontInterface.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Vantle
{

static const char kBundleFontFolder[] = "fonts/";
static const char kFontExtension[] = ".ttf";
static const int kColourChannels = 3;
static const int kChannelRange = 256;

// An optionally signed decimal integer after leading blanks, up to the first other character;
// 0 when there is none. Saturates at the int range.
static int ReadDecimal(char const* text, char const* end)
{
    while (text < end && (*text == ' ' || *text == '\t'))
    {
        ++text;
    }
    bool negative = false;
    if (text < end && (*text == '+' || *text == '-'))
    {
        negative = *text == '-';
        ++text;
    }
    long long value = 0;
    while (text < end && *text >= '0' && *text <= '9')
    {
        value = value * 10 + (*text - '0');
        // Holding the value at one above INT_MAX keeps the next multiplication far inside long
        // long, however many digits follow.
        if (value > INT_MAX)
        {
            value = INT_MAX + 1LL;
        }
        ++text;
    }
    if (negative)
    {
        return value > INT_MAX ? INT_MIN : int(-value);
    }
    return value > INT_MAX ? INT_MAX : int(value);
}

// The font's own display group decides which interface loads further fonts; without a group the
// global instance does.
static FontInterface* InterfaceOf(FontCacheObjectTTF* font)
{
    if (font != nullptr && font->GetDisplayGroup() != nullptr)
    {
        return font->GetDisplayGroup()->GetInterface();
    }
    return FontInterface::GetInstance();
}

static AsciiString GroupNameOf(FontCacheObjectTTF* font)
{
    if (font != nullptr && font->GetDisplayGroup() != nullptr)
    {
        return font->GetDisplayGroup()->GetName();
    }
    return AsciiString();
}

// The font markup names, when markup may open it; null otherwise or when it does not load.
static FontCacheObjectTTF* LoadMarkupFont(AsciiString const& name, FontCacheObjectTTF* stringFont)
{
    FontInterface* const fonts = InterfaceOf(stringFont);
    // Text may name only a registered alias or a file in the bundle's font folder; other names are
    // refused before a load is tried.
    if (!fonts->HasFontAlias(name) && !BakedStringTTF::TextColourisation::IsBundleFontName(name))
    {
        return nullptr;
    }
    return fonts->LoadFontCacheObject(name, GroupNameOf(stringFont));
}

void BakedStringTTF::TextColourisation::FontStyle::LoadPendingFont(FontCacheObjectTTF* stringFont)
{
    if (m_pendingFontName.IsEmpty())
    {
        return;
    }
    m_font = InterfaceOf(stringFont)->LoadFontCacheObject(m_pendingFontName, GroupNameOf(stringFont));
    // The name is cleared even if the load gave null, so a pending font is tried once and not on
    // every use of the style.
    m_pendingFontName = AsciiString();
}

BakedStringTTF::TextColourisation::TextColourisation(NamedStyleList* namedStyles) : m_namedStyles(namedStyles)
{
}

BakedStringTTF::TextColourisation::ColourisationMode BakedStringTTF::TextColourisation::StringToEnum(
    AsciiString const& text)
{
    if (text == AsciiString("Colourise"))
    {
        return COLOURISATIONMODE_COLOURISE;
    }
    if (text == AsciiString("StripTagsOnly"))
    {
        return COLOURISATIONMODE_STRIPTAGSONLY;
    }
    // Any other text, an empty one included, turns the mode off.
    return COLOURISATIONMODE_OFF;
}

bool BakedStringTTF::TextColourisation::IsBundleFontName(AsciiString const& name)
{
    // Rooted paths and names with a colon, such as a drive letter, are refused before the path is
    // normalised.
    AsciiString const trimmed = name.Trim();
    if (trimmed.IsEmpty() || trimmed._GetPtr()[0] == '/' || trimmed._GetPtr()[0] == '\\' ||
        trimmed.IndexOf(':') >= 0)
    {
        return false;
    }
    AsciiString const normalised = PathNormalize(trimmed.ToLowercase());
    u32 const folderLength = u32(std::strlen(kBundleFontFolder));
    // The folder name alone is not enough; something must follow it.
    if (!normalised.BeginsWith(kBundleFontFolder, folderLength) || normalised.GetLength() == folderLength)
    {
        return false;
    }
    // Normalising keeps a ".." it cannot fold; any left would climb out of the folder.
    AsciiString const rest = normalised.Substring(folderLength, normalised.GetLength());
    return rest.Substring(0, 3) != AsciiString("../") && rest != AsciiString("..") &&
           std::strstr(rest._GetPtr(), "/../") == nullptr;
}

void BakedStringTTF::TextColourisation::ParseAndUpdateText(AsciiString& text, FontCacheObjectTTF* stringFont)
{
    if (text.IsEmpty())
    {
        return;
    }
    m_characterStyles.clear();
    // The bottom entry is the unstyled default. ApplyTag does not pop it, so stack.back() is valid
    // throughout.
    std::vector<FontStyle> stack(1);
    int depth = 0;
    int index = 0;
    AsciiString output;
    char const* const begin = text._GetPtr();
    char const* cursor = begin;
    char const* tagStart = nullptr;
    for (;;)
    {
        char const* const start = cursor;
        u32 const code = utf8::decode_next_unicode_character(&cursor);
        if (code == 0)
        {
            break;
        }
        if (code == '<')
        {
            // Only the outermost bracket marks the tag's start, so <a<b>c> reaches ApplyTag as the
            // single tag a<b>c.
            if (depth == 0)
            {
                tagStart = cursor;
            }
            ++depth;
            continue;
        }
        // Outside a tag a closing bracket is ordinary text and falls through to the output.
        if (code == '>' && depth > 0)
        {
            --depth;
            // An empty tag is dropped here, which lets ApplyTag read the first character without a
            // check.
            if (depth == 0 && start > tagStart)
            {
                ApplyTag(AsciiString(tagStart, u32(start - tagStart)), stack, stringFont);
            }
            continue;
        }
        if (depth > 0)
        {
            continue;
        }
        output.Append(start, u32(cursor - start));
        // Only characters inside a tag get an entry: "a<255,0,0>b</>c" becomes "abc" with a style
        // for index 1 alone. The index counts code points, not bytes.
        if (stack.size() > 1)
        {
            m_characterStyles[index] = stack.back();
        }
        ++index;
    }
    // The text is replaced last because the cursor and tag pointers point into its old buffer.
    text = output;
}

void BakedStringTTF::TextColourisation::ApplyTag(AsciiString const& tag, std::vector<FontStyle>& stack,
                                                 FontCacheObjectTTF* stringFont)
{
    char const* const begin = tag._GetPtr();
    char const* const end = begin + tag.GetLength();
    // The name after the slash is not compared, so a closing tag ends the innermost open style
    // whatever it is called. Surplus closing tags do nothing.
    if (begin[0] == '/')
    {
        if (stack.size() > 1)
        {
            stack.pop_back();
        }
        return;
    }
    if (tag.IndexOf(',') >= 0)
    {
        int channels[kColourChannels] = {0, 0, 0};
        char const* part = begin;
        // Missing channels stay 0 and parts after the third are ignored, so "10,20" gives 10, 20,
        // 0.
        for (int channel = 0; channel < kColourChannels && part <= end; ++channel)
        {
            char const* comma = part;
            while (comma < end && *comma != ',')
            {
                ++comma;
            }
            // Values wrap into 0 to 255: "300,-1,0" gives 44, 255, 0. The remainder of a negative
            // number is negative in C++, hence the correction on the next line.
            int const value = ReadDecimal(part, comma) % kChannelRange;
            channels[channel] = value < 0 ? value + kChannelRange : value;
            part = comma + 1;
        }
        FontStyle style = stack.back();
        style.m_colour = Colour(0xFF000000u | (u32(channels[0]) << 16) | (u32(channels[1]) << 8) | u32(channels[2]));
        style.m_colourSet = true;
        stack.push_back(style);
        return;
    }
    AsciiString const name = tag.ToLowercase().Trim();
    if (m_namedStyles != nullptr)
    {
        for (auto& named : *m_namedStyles)
        {
            // The tag was lower-cased and trimmed, so a name in the list matches only if it is
            // stored in that form.
            if (named.first == name)
            {
                named.second.LoadPendingFont(stringFont);
                // A named style replaces the enclosing one outright, whereas the colour and ad hoc
                // tags start from a copy of it.
                stack.push_back(named.second);
                return;
            }
        }
    }
    FontStyle const& adhoc = GetOrCreateAdhocFontStyle(name, stringFont);
    FontStyle style = stack.back();
    if (adhoc.m_font != nullptr)
    {
        style.m_font = adhoc.m_font;
    }
    // Nested size tags add up; a run of huge ones saturates instead of overflowing.
    long long const sizeChange = (long long)style.m_sizeChange + adhoc.m_sizeChange;
    style.m_sizeChange = int(std::clamp<long long>(sizeChange, INT_MIN, INT_MAX));
    if (adhoc.m_pointSizeSet)
    {
        style.m_pointSize = adhoc.m_pointSize;
        style.m_pointSizeSet = true;
    }
    // A style is pushed even when the tag changed nothing, so that its closing tag removes this
    // entry and not the enclosing one.
    stack.push_back(style);
}

BakedStringTTF::TextColourisation::FontStyle const& BakedStringTTF::TextColourisation::GetOrCreateAdhocFontStyle(
    AsciiString const& tagName, FontCacheObjectTTF* stringFont)
{
    auto const cached = m_adhocStyles.find(tagName);
    // Styles whose font did not load are cached as well, which spares a repeated attempt for the
    // same tag.
    if (cached != m_adhocStyles.end())
    {
        return cached->second;
    }
    FontStyle style;
    char const* const text = tagName._GetPtr();
    u32 const length = tagName.GetLength();
    // A font name is not searched for style letters or a size.
    if (tagName.EndsWith("ttf", 3))
    {
        style.m_font = LoadMarkupFont(tagName, stringFont);
        return m_adhocStyles.emplace(tagName, style).first->second;
    }
    // The letters count anywhere in the tag and in any order, while the suffix is always built as
    // b, i, u: with the string font "fonts/sans.ttf", the tag "ib" asks for "fonts/sans_bi.ttf".
    bool const bold = tagName.IndexOf('b') >= 0;
    bool const italic = tagName.IndexOf('i') >= 0;
    bool const underlined = tagName.IndexOf('u') >= 0;
    if ((bold || italic || underlined) && stringFont != nullptr)
    {
        AsciiString const fontFile = stringFont->GetFileName().ToLowercase();
        int const dot = fontFile.LastIndexOf('.');
        AsciiString variant = dot >= 0 ? fontFile.Substring(0, u32(dot)) : fontFile;
        variant.Append("_");
        variant.Append(bold ? "b" : "");
        variant.Append(italic ? "i" : "");
        variant.Append(underlined ? "u" : "");
        variant.Append(kFontExtension);
        style.m_font = LoadMarkupFont(variant, stringFont);
    }
    int const number = ReadDecimal(text, text + length);
    // A sign makes the number relative: "+4" adds 4 to the size change, while "24" sets the point
    // size. The number is read from the front, so "24b" sets size and bold but "b24" only bold.
    if (length >= 2 && (text[0] == '+' || text[0] == '-'))
    {
        style.m_sizeChange = number;
    }
    else if (number != 0)
    {
        style.m_pointSize = number;
        style.m_pointSizeSet = true;
    }
    return m_adhocStyles.emplace(tagName, style).first->second;
}

// On false the caller's colour is left untouched, so it can be preset with a default.
bool BakedStringTTF::TextColourisation::GetColourOverrideForCharacter(int index, Colour& colour) const
{
    FontStyle const* const style = GetStyleForCharacter(index);
    if (style == nullptr || !style->m_colourSet)
    {
        return false;
    }
    colour = style->m_colour;
    return true;
}

bool BakedStringTTF::TextColourisation::GetPointSizeForCharacter(int index, int& size) const
{
    FontStyle const* const style = GetStyleForCharacter(index);
    // A relative size change alone does not count here; only a tag or style that set a point size
    // does.
    if (style == nullptr || !style->m_pointSizeSet)
    {
        return false;
    }
    size = style->m_pointSize;
    return true;
}

// The pointer leads into the style map and is invalid once ParseAndUpdateText clears it for
// another text.
BakedStringTTF::TextColourisation::FontStyle const* BakedStringTTF::TextColourisation::GetStyleForCharacter(
    int index) const
{
    auto const found = m_characterStyles.find(index);
    return found == m_characterStyles.end() ? nullptr : &found->second;
}

} // namespace Vantle
