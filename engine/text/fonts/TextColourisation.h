#pragma once

#include "core/math/Colour.h"
#include "core/text/AsciiString.h"
#include "text/fonts/BakedStringTTF.h"

#include <map>
#include <utility>
#include <vector>

namespace Vantle
{

class FontCacheObjectTTF;

/// Inline markup of displayed text. Tags in angle brackets colour a run ("255,0,0"), change
/// its size ("+20", "-10", "18"), switch to the bold, italic or underlined file of the current
/// font ("b", "bi", "u"), to another bundle font ("fonts/other.ttf"), or to a named style; a
/// tag beginning with "/" ends the innermost run. Parsing removes the tags and records the style
/// of every remaining character.
class BakedStringTTF::TextColourisation
{
public:
    enum ColourisationMode
    {
        COLOURISATIONMODE_OFF = 0,
        COLOURISATIONMODE_COLOURISE = 1,
        COLOURISATIONMODE_STRIPTAGSONLY = 2,
    };

    /// The style of a run.
    struct FontStyle
    {
        Colour m_colour;
        bool m_colourSet = false;
        /// Size change in percent; 0 for none.
        int m_sizeChange = 0;
        /// Null: the string's font. Fonts belong to the font interface.
        FontCacheObjectTTF* m_font = nullptr;
        /// A font file to load on first use; empty for none.
        AsciiString m_pendingFontName;
        bool m_pointSizeSet = false;
        int m_pointSize = 0;

        /// Loads the pending font into the display group of the string's font and makes it the
        /// style's font.
        void LoadPendingFont(FontCacheObjectTTF* stringFont);
    };

    typedef std::vector<std::pair<AsciiString, FontStyle>> NamedStyleList;

    /// The named styles are not owned (the UI manager keeps them); null for none.
    explicit TextColourisation(NamedStyleList* namedStyles = nullptr);

    void SetNamedStyles(NamedStyleList* namedStyles) { m_namedStyles = namedStyles; }

    /// Removes the tags from the text and records the style of every remaining character.
    void ParseAndUpdateText(AsciiString& text, FontCacheObjectTTF* stringFont);

    /// Whether the character has a colour of its own, and that colour.
    bool GetColourOverrideForCharacter(int index, Colour& colour) const;
    /// Whether the character has an absolute point size, and that size.
    bool GetPointSizeForCharacter(int index, int& size) const;
    /// The style in force for the character, or null for the default style.
    FontStyle const* GetStyleForCharacter(int index) const;
    /// The style an ad hoc tag stands for, made on first use and kept.
    FontStyle const& GetOrCreateAdhocFontStyle(AsciiString const& tagName, FontCacheObjectTTF* stringFont);

    /// "Colourise" is 1, "StripTagsOnly" 2, anything else 0 (case counts).
    static ColourisationMode StringToEnum(AsciiString const& text);
    /// Whether markup may open the font: an alias, or a relative path inside the bundle's font
    /// folder that does not climb out of it.
    static bool IsBundleFontName(AsciiString const& name);

private:
    void ApplyTag(AsciiString const& tag, std::vector<FontStyle>& stack, FontCacheObjectTTF* stringFont);

    std::map<int, FontStyle> m_characterStyles;
    NamedStyleList* m_namedStyles;
    std::map<AsciiString, FontStyle> m_adhocStyles;
};

} // namespace Vantle
