/*
 * Translates colour names into enum values and enum values into packed 32-bit colours, both from
 * one constant table. Parse searches the table by name, ToARGB searches it by type, and each
 * returns a fixed fallback when no row matches. Chained, they turn text into a colour: "red" gives
 * WEBCOLOUR_RED and then 0xFFFF0000. The table is never written, so the two functions share no
 * changing state and can be called in any order.
 */
#include "core/math/WebColour.h"

namespace
{
namespace WebColourLocal
{

// The same value as the White row, so the result of ToARGB alone cannot tell an unknown colour
// from white. The type from Parse can, by comparison with WEBCOLOUR_NONE.
const u32 kUnknownColourARGB = 0xFFFFFFFFu;

// One row of the table. The rows are filled by position, so the order of the fields here has to
// match the order of the values in every row.
struct Entry
{
    Vantle::WebColour::Type type;
    // Points at a string literal, so nobody has to free it. It must not be null, since Parse has
    // it read without a test.
    const char* name;
    // Packed with alpha in the top byte, then red, green and blue: Tomato, 0xFFFF6347, is alpha
    // 255, red 255, green 99, blue 71. Every row has alpha 255, so each named colour is opaque.
    u32 argb;
};

// Shifts only A to Z and returns other characters unchanged, whatever the locale. 'G' is 71 in
// ASCII, and 71 - 65 + 97 = 103 is 'g'.
char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Walks two null-terminated strings in step and stops at the first difference or at the end of the
// shorter one. Neither pointer may be null; Parse tests its text before calling.
bool EqualsIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
    {
        if (ToLowerAscii(*a) != ToLowerAscii(*b))
        {
            return false;
        }
    }
    // At least one string has ended here, so they are equal only if both have. This keeps a name
    // from matching a longer one that begins with it: Gold against GoldenRod compares the
    // terminator with 'e' and fails.
    return *a == *b;
}

// Entries in Type order, so an entry's index is its type.
const Entry* GetTable()
{
    using namespace Vantle;
    // Sized by WEBCOLOUR_NONE, so a new colour needs both an enum value below WEBCOLOUR_NONE and a
    // row here. Too many rows do not compile, but a missing one leaves a zeroed entry with a null
    // name at the end, which Parse would read through once no earlier row matched. Aqua and Cyan
    // share one value, as do Fuchsia and Magenta, yet each name keeps its own type.
    static const Entry s_table[WebColour::WEBCOLOUR_NONE] = {
        {WebColour::WEBCOLOUR_ALICE_BLUE, "AliceBlue", 0xFFF0F8FFU},
        {WebColour::WEBCOLOUR_ANTIQUE_WHITE, "AntiqueWhite", 0xFFFAEBD7U},
        {WebColour::WEBCOLOUR_AQUA, "Aqua", 0xFF00FFFFU},
        {WebColour::WEBCOLOUR_AQUAMARINE, "Aquamarine", 0xFF7FFFD4U},
        {WebColour::WEBCOLOUR_AZURE, "Azure", 0xFFF0FFFFU},
        {WebColour::WEBCOLOUR_BEIGE, "Beige", 0xFFF5F5DCU},
        {WebColour::WEBCOLOUR_BISQUE, "Bisque", 0xFFFFE4C4U},
        {WebColour::WEBCOLOUR_BLACK, "Black", 0xFF000000U},
        {WebColour::WEBCOLOUR_BLANCHED_ALMOND, "BlanchedAlmond", 0xFFFFEBCDU},
        {WebColour::WEBCOLOUR_BLUE, "Blue", 0xFF0000FFU},
        {WebColour::WEBCOLOUR_BLUE_VIOLET, "BlueViolet", 0xFF8A2BE2U},
        {WebColour::WEBCOLOUR_BROWN, "Brown", 0xFFA52A2AU},
        {WebColour::WEBCOLOUR_BURLY_WOOD, "BurlyWood", 0xFFDEB887U},
        {WebColour::WEBCOLOUR_CADET_BLUE, "CadetBlue", 0xFF5F9EA0U},
        {WebColour::WEBCOLOUR_CHARTREUSE, "Chartreuse", 0xFF7FFF00U},
        {WebColour::WEBCOLOUR_CHOCOLATE, "Chocolate", 0xFFD2691EU},
        {WebColour::WEBCOLOUR_CORAL, "Coral", 0xFFFF7F50U},
        {WebColour::WEBCOLOUR_CORNFLOWER_BLUE, "CornflowerBlue", 0xFF6495EDU},
        {WebColour::WEBCOLOUR_CORNSILK, "Cornsilk", 0xFFFFF8DCU},
        {WebColour::WEBCOLOUR_CRIMSON, "Crimson", 0xFFDC143CU},
        {WebColour::WEBCOLOUR_CYAN, "Cyan", 0xFF00FFFFU},
        {WebColour::WEBCOLOUR_DARK_BLUE, "DarkBlue", 0xFF00008BU},
        {WebColour::WEBCOLOUR_DARK_CYAN, "DarkCyan", 0xFF008B8BU},
        {WebColour::WEBCOLOUR_DARK_GOLDEN_ROD, "DarkGoldenRod", 0xFFB8860BU},
        {WebColour::WEBCOLOUR_DARK_GRAY, "DarkGray", 0xFFA9A9A9U},
        {WebColour::WEBCOLOUR_DARK_GREEN, "DarkGreen", 0xFF006400U},
        {WebColour::WEBCOLOUR_DARK_KHAKI, "DarkKhaki", 0xFFBDB76BU},
        {WebColour::WEBCOLOUR_DARK_MAGENTA, "DarkMagenta", 0xFF8B008BU},
        {WebColour::WEBCOLOUR_DARK_OLIVE_GREEN, "DarkOliveGreen", 0xFF556B2FU},
        {WebColour::WEBCOLOUR_DARK_ORANGE, "DarkOrange", 0xFFFF8C00U},
        {WebColour::WEBCOLOUR_DARK_ORCHID, "DarkOrchid", 0xFF9932CCU},
        {WebColour::WEBCOLOUR_DARK_RED, "DarkRed", 0xFF8B0000U},
        {WebColour::WEBCOLOUR_DARK_SALMON, "DarkSalmon", 0xFFE9967AU},
        {WebColour::WEBCOLOUR_DARK_SEA_GREEN, "DarkSeaGreen", 0xFF8FBC8FU},
        {WebColour::WEBCOLOUR_DARK_SLATE_BLUE, "DarkSlateBlue", 0xFF483D8BU},
        {WebColour::WEBCOLOUR_DARK_SLATE_GRAY, "DarkSlateGray", 0xFF2F4F4FU},
        {WebColour::WEBCOLOUR_DARK_TURQUOISE, "DarkTurquoise", 0xFF00CED1U},
        {WebColour::WEBCOLOUR_DARK_VIOLET, "DarkViolet", 0xFF9400D3U},
        {WebColour::WEBCOLOUR_DEEP_PINK, "DeepPink", 0xFFFF1493U},
        {WebColour::WEBCOLOUR_DEEP_SKY_BLUE, "DeepSkyBlue", 0xFF00BFFFU},
        {WebColour::WEBCOLOUR_DIM_GRAY, "DimGray", 0xFF696969U},
        {WebColour::WEBCOLOUR_DODGER_BLUE, "DodgerBlue", 0xFF1E90FFU},
        {WebColour::WEBCOLOUR_FIRE_BRICK, "FireBrick", 0xFFB22222U},
        {WebColour::WEBCOLOUR_FLORAL_WHITE, "FloralWhite", 0xFFFFFAF0U},
        {WebColour::WEBCOLOUR_FOREST_GREEN, "ForestGreen", 0xFF228B22U},
        {WebColour::WEBCOLOUR_FUCHSIA, "Fuchsia", 0xFFFF00FFU},
        {WebColour::WEBCOLOUR_GAINSBORO, "Gainsboro", 0xFFDCDCDCU},
        {WebColour::WEBCOLOUR_GHOST_WHITE, "GhostWhite", 0xFFF8F8FFU},
        {WebColour::WEBCOLOUR_GOLD, "Gold", 0xFFFFD700U},
        {WebColour::WEBCOLOUR_GOLDEN_ROD, "GoldenRod", 0xFFDAA520U},
        {WebColour::WEBCOLOUR_GRAY, "Gray", 0xFF808080U},
        {WebColour::WEBCOLOUR_GREEN, "Green", 0xFF008000U},
        {WebColour::WEBCOLOUR_GREEN_YELLOW, "GreenYellow", 0xFFADFF2FU},
        {WebColour::WEBCOLOUR_HONEY_DEW, "HoneyDew", 0xFFF0FFF0U},
        {WebColour::WEBCOLOUR_HOT_PINK, "HotPink", 0xFFFF69B4U},
        {WebColour::WEBCOLOUR_INDIAN_RED, "IndianRed", 0xFFCD5C5CU},
        {WebColour::WEBCOLOUR_INDIGO, "Indigo", 0xFF4B0082U},
        {WebColour::WEBCOLOUR_IVORY, "Ivory", 0xFFFFFFF0U},
        {WebColour::WEBCOLOUR_KHAKI, "Khaki", 0xFFF0E68CU},
        {WebColour::WEBCOLOUR_LAVENDER, "Lavender", 0xFFE6E6FAU},
        {WebColour::WEBCOLOUR_LAVENDER_BLUSH, "LavenderBlush", 0xFFFFF0F5U},
        {WebColour::WEBCOLOUR_LAWN_GREEN, "LawnGreen", 0xFF7CFC00U},
        {WebColour::WEBCOLOUR_LEMON_CHIFFON, "LemonChiffon", 0xFFFFFACDU},
        {WebColour::WEBCOLOUR_LIGHT_BLUE, "LightBlue", 0xFFADD8E6U},
        {WebColour::WEBCOLOUR_LIGHT_CORAL, "LightCoral", 0xFFF08080U},
        {WebColour::WEBCOLOUR_LIGHT_CYAN, "LightCyan", 0xFFE0FFFFU},
        {WebColour::WEBCOLOUR_LIGHT_GOLDEN_ROD_YELLOW, "LightGoldenRodYellow", 0xFFFAFAD2U},
        {WebColour::WEBCOLOUR_LIGHT_GRAY, "LightGray", 0xFFD3D3D3U},
        {WebColour::WEBCOLOUR_LIGHT_GREEN, "LightGreen", 0xFF90EE90U},
        {WebColour::WEBCOLOUR_LIGHT_PINK, "LightPink", 0xFFFFB6C1U},
        {WebColour::WEBCOLOUR_LIGHT_SALMON, "LightSalmon", 0xFFFFA07AU},
        {WebColour::WEBCOLOUR_LIGHT_SEA_GREEN, "LightSeaGreen", 0xFF20B2AAU},
        {WebColour::WEBCOLOUR_LIGHT_SKY_BLUE, "LightSkyBlue", 0xFF87CEFAU},
        {WebColour::WEBCOLOUR_LIGHT_SLATE_GRAY, "LightSlateGray", 0xFF778899U},
        {WebColour::WEBCOLOUR_LIGHT_STEEL_BLUE, "LightSteelBlue", 0xFFB0C4DEU},
        {WebColour::WEBCOLOUR_LIGHT_YELLOW, "LightYellow", 0xFFFFFFE0U},
        {WebColour::WEBCOLOUR_LIME, "Lime", 0xFF00FF00U},
        {WebColour::WEBCOLOUR_LIME_GREEN, "LimeGreen", 0xFF32CD32U},
        {WebColour::WEBCOLOUR_LINEN, "Linen", 0xFFFAF0E6U},
        {WebColour::WEBCOLOUR_MAGENTA, "Magenta", 0xFFFF00FFU},
        {WebColour::WEBCOLOUR_MAROON, "Maroon", 0xFF800000U},
        {WebColour::WEBCOLOUR_MEDIUM_AQUA_MARINE, "MediumAquaMarine", 0xFF66CDAAU},
        {WebColour::WEBCOLOUR_MEDIUM_BLUE, "MediumBlue", 0xFF0000CDU},
        {WebColour::WEBCOLOUR_MEDIUM_ORCHID, "MediumOrchid", 0xFFBA55D3U},
        {WebColour::WEBCOLOUR_MEDIUM_PURPLE, "MediumPurple", 0xFF9370DBU},
        {WebColour::WEBCOLOUR_MEDIUM_SEA_GREEN, "MediumSeaGreen", 0xFF3CB371U},
        {WebColour::WEBCOLOUR_MEDIUM_SLATE_BLUE, "MediumSlateBlue", 0xFF7B68EEU},
        {WebColour::WEBCOLOUR_MEDIUM_SPRING_GREEN, "MediumSpringGreen", 0xFF00FA9AU},
        {WebColour::WEBCOLOUR_MEDIUM_TURQUOISE, "MediumTurquoise", 0xFF48D1CCU},
        {WebColour::WEBCOLOUR_MEDIUM_VIOLET_RED, "MediumVioletRed", 0xFFC71585U},
        {WebColour::WEBCOLOUR_MIDNIGHT_BLUE, "MidnightBlue", 0xFF191970U},
        {WebColour::WEBCOLOUR_MINT_CREAM, "MintCream", 0xFFF5FFFAU},
        {WebColour::WEBCOLOUR_MISTY_ROSE, "MistyRose", 0xFFFFE4E1U},
        {WebColour::WEBCOLOUR_MOCCASIN, "Moccasin", 0xFFFFE4B5U},
        {WebColour::WEBCOLOUR_NAVAJO_WHITE, "NavajoWhite", 0xFFFFDEADU},
        {WebColour::WEBCOLOUR_NAVY, "Navy", 0xFF000080U},
        {WebColour::WEBCOLOUR_OLD_LACE, "OldLace", 0xFFFDF5E6U},
        {WebColour::WEBCOLOUR_OLIVE, "Olive", 0xFF808000U},
        {WebColour::WEBCOLOUR_OLIVE_DRAB, "OliveDrab", 0xFF6B8E23U},
        {WebColour::WEBCOLOUR_ORANGE, "Orange", 0xFFFFA500U},
        {WebColour::WEBCOLOUR_ORANGE_RED, "OrangeRed", 0xFFFF4500U},
        {WebColour::WEBCOLOUR_ORCHID, "Orchid", 0xFFDA70D6U},
        {WebColour::WEBCOLOUR_PALE_GOLDEN_ROD, "PaleGoldenRod", 0xFFEEE8AAU},
        {WebColour::WEBCOLOUR_PALE_GREEN, "PaleGreen", 0xFF98FB98U},
        {WebColour::WEBCOLOUR_PALE_TURQUOISE, "PaleTurquoise", 0xFFAFEEEEU},
        {WebColour::WEBCOLOUR_PALE_VIOLET_RED, "PaleVioletRed", 0xFFDB7093U},
        {WebColour::WEBCOLOUR_PAPAYA_WHIP, "PapayaWhip", 0xFFFFEFD5U},
        {WebColour::WEBCOLOUR_PEACH_PUFF, "PeachPuff", 0xFFFFDAB9U},
        {WebColour::WEBCOLOUR_PERU, "Peru", 0xFFCD853FU},
        {WebColour::WEBCOLOUR_PINK, "Pink", 0xFFFFC0CBU},
        {WebColour::WEBCOLOUR_PLUM, "Plum", 0xFFDDA0DDU},
        {WebColour::WEBCOLOUR_POWDER_BLUE, "PowderBlue", 0xFFB0E0E6U},
        {WebColour::WEBCOLOUR_PURPLE, "Purple", 0xFF800080U},
        {WebColour::WEBCOLOUR_RED, "Red", 0xFFFF0000U},
        {WebColour::WEBCOLOUR_ROSY_BROWN, "RosyBrown", 0xFFBC8F8FU},
        {WebColour::WEBCOLOUR_ROYAL_BLUE, "RoyalBlue", 0xFF4169E1U},
        {WebColour::WEBCOLOUR_SADDLE_BROWN, "SaddleBrown", 0xFF8B4513U},
        {WebColour::WEBCOLOUR_SALMON, "Salmon", 0xFFFA8072U},
        {WebColour::WEBCOLOUR_SANDY_BROWN, "SandyBrown", 0xFFF4A460U},
        {WebColour::WEBCOLOUR_SEA_GREEN, "SeaGreen", 0xFF2E8B57U},
        {WebColour::WEBCOLOUR_SEA_SHELL, "SeaShell", 0xFFFFF5EEU},
        {WebColour::WEBCOLOUR_SIENNA, "Sienna", 0xFFA0522DU},
        {WebColour::WEBCOLOUR_SILVER, "Silver", 0xFFC0C0C0U},
        {WebColour::WEBCOLOUR_SKY_BLUE, "SkyBlue", 0xFF87CEEBU},
        {WebColour::WEBCOLOUR_SLATE_BLUE, "SlateBlue", 0xFF6A5ACDU},
        {WebColour::WEBCOLOUR_SLATE_GRAY, "SlateGray", 0xFF708090U},
        {WebColour::WEBCOLOUR_SNOW, "Snow", 0xFFFFFAFAU},
        {WebColour::WEBCOLOUR_SPRING_GREEN, "SpringGreen", 0xFF00FF7FU},
        {WebColour::WEBCOLOUR_STEEL_BLUE, "SteelBlue", 0xFF4682B4U},
        {WebColour::WEBCOLOUR_TAN, "Tan", 0xFFD2B48CU},
        {WebColour::WEBCOLOUR_TEAL, "Teal", 0xFF008080U},
        {WebColour::WEBCOLOUR_THISTLE, "Thistle", 0xFFD8BFD8U},
        {WebColour::WEBCOLOUR_TOMATO, "Tomato", 0xFFFF6347U},
        {WebColour::WEBCOLOUR_TURQUOISE, "Turquoise", 0xFF40E0D0U},
        {WebColour::WEBCOLOUR_VIOLET, "Violet", 0xFFEE82EEU},
        {WebColour::WEBCOLOUR_WHEAT, "Wheat", 0xFFF5DEB3U},
        {WebColour::WEBCOLOUR_WHITE, "White", 0xFFFFFFFFU},
        {WebColour::WEBCOLOUR_WHITE_SMOKE, "WhiteSmoke", 0xFFF5F5F5U},
        {WebColour::WEBCOLOUR_YELLOW, "Yellow", 0xFFFFFF00U},
        {WebColour::WEBCOLOUR_YELLOW_GREEN, "YellowGreen", 0xFF9ACD32U},    };
    // The array is static, so the pointer stays valid after the return and is the same on every
    // call.
    return s_table;
}

} // namespace WebColourLocal
} // namespace

namespace Vantle
{
namespace WebColour
{

// Tries the rows from first to last and returns the type of the first whose whole name matches,
// ignoring ASCII case. The text is not trimmed or respelled: "lightgray" matches, while "light
// gray", "LightGrey" and "#D3D3D3" give WEBCOLOUR_NONE. An empty text gives that too, as no row
// has an empty name.
Type Parse(const char* text)
{
    // The comparison reads through text at once, so null has to be turned away first. It gets the
    // same answer as an unknown name.
    if (text == nullptr)
    {
        return WEBCOLOUR_NONE;
    }
    const WebColourLocal::Entry* table = WebColourLocal::GetTable();
    // WEBCOLOUR_NONE is also the length of the array, so the loop visits every row and stops at
    // its end.
    for (int i = 0; i < WEBCOLOUR_NONE; ++i)
    {
        if (WebColourLocal::EqualsIgnoringCase(text, table[i].name))
        {
            return table[i].type;
        }
    }
    return WEBCOLOUR_NONE;
}

// Finds the row by comparing types instead of using the type as an index. A value with no row,
// WEBCOLOUR_NONE included, therefore gets the fallback without reading past the array, and the
// result does not depend on the order of the rows.
u32 ToARGB(Type colour)
{
    const WebColourLocal::Entry* table = WebColourLocal::GetTable();
    for (int i = 0; i < WEBCOLOUR_NONE; ++i)
    {
        if (table[i].type == colour)
        {
            return table[i].argb;
        }
    }
    // An unknown name passed through Parse ends here, so it comes out as opaque white and not as
    // transparent or black.
    return WebColourLocal::kUnknownColourARGB;
}

} // namespace WebColour
} // namespace Vantle
