/*
 * Decides which string a text component shows and what must be redone when something changes. The
 * string comes from an override or from the text property, is looked up in a string table when
 * localised, and is then formatted as a number if asked. Reactions to property, language and
 * colour changes do not rebuild anything themselves: they set flags, one for a new string, one for
 * a full rebuild and one for clipping. Alignment words are parsed into bit flags that are kept for
 * the build.
 */
#include "ui/widgets/text/ComponentText.h"

#include "core/base/MissingNames.h"
#include "core/text/StringFormat.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/textforms/Serialization.h"
#include "gamecore/EntityRegistry.h"
#include "text/StringTable.h"
#include "text/TranslatedString.h"
#include "text/layout/BakedStringBox.h"
#include "text/layout/FancyBakedString.h"
#include "renderer/shaders/DrawEffectContainer.h"
#include "ui/UIColourBoost.h"
#include "ui/UserInterfaceManager.h"
#include "ui/project/QuoinUIProjectConfiguration.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/text/ComponentTextInternals.h"

#include <cstring>
#include <strings.h>

namespace Vantle
{

static const u32 kTextCategoryBits = 1;
// Both horizontal bits (3) and both vertical bits (12): centred on both axes.
static const FontAlignment::Type kCentredFlags = FontAlignment::Type(15);
// Left (1) and top (4).
static const FontAlignment::Type kTopLeftFlags = FontAlignment::Type(5);
// The masks split an alignment value into its two axes, so that auto-sizing can replace one and
// keep the other.
static const u32 kVerticalMask = 12;
static const u32 kHorizontalMask = 3;
static const u32 kAlignLeft = 1;
static const u32 kAlignTop = 4;
static const int kDefaultMaxArcDegrees = 153;
static const int kDigitGroup = 3;

// Shown in place of a text whose key is in neither the chosen table nor the default one.
static char const* const kStringNotFound = "STRING NOT FOUND";
// Shown when the key is missing from the chosen table but present in the default one, which points
// to a wrong table setting and not to a missing string.
static char const* const kWrongTable = "!! WRONG TABLE !!";
static char const* const kValueTypeStandard = "Standard";
static char const* const kValueTypeInteger = "Integer";
static char const* const kValueTypeDecimal = "Decimal";
static char const* const kAlignmentSource = "textAlignment";
// The words the alignment parser reads, in the order an editor lists them.
static char const* const kAlignmentWords[] = {"TopLeft",    "TopCenter",    "TopRight",    "CenterLeft",  "CenterCenter",
                                              "CenterRight", "BottomLeft", "BottomCenter", "BottomRight", "TextBox"};

// Markers stored in place of a table name and compared without regard to case.
// GetResolvedStringTableName turns them into a real name.
AsciiString const ComponentText::s_tableNameUseParent("< use parent screen >");
AsciiString const ComponentText::s_tableNameUseDefault("< use default >");

// The properties styles do not carry; every other property of this class they do.
static char const* const kUnstyledProperties[] = {"text",      "localiseText", "snapTextToPixel", "stringtable",
                                                  "valueType", "decimalPlaces", "loadTextAsync", "colourBoost"};

// An alignment word and the bits it stands for.
struct AlignmentWord
{
    char const* m_word;
    u32 m_bits;
};

// Centre is both edge bits together, 4 and 8, and is accepted in either spelling.
static const AlignmentWord kVerticalWords[] = {{"top", 4}, {"bottom", 8}, {"center", 12}, {"centre", 12}};
// The text box bit lies outside both axis masks, so auto-sizing on either axis removes it.
static const AlignmentWord kHorizontalWords[] = {{"left", 1}, {"right", 2}, {"center", 3}, {"centre", 3}, {"textbox", 0x20}};

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentText::GetTypeInfoStatic()
{
    // Built on the first call, so code running during static initialisation can ask for the type
    // whatever the order of the source files.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentText"), QuoinUI::GenerateCustomTypeId(), kTextCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentTextTypeRegistration = ComponentText::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentText::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentText>(ComponentText::GetTypeInfoStatic());
}

// ---------------------------------------------------------------------------------------------
// Construction.

ComponentText::ComponentText()
    : m_alignmentFlags(kCentredFlags), m_boxState(BOXSTATE_NONE), m_textBox(nullptr), m_builtPointSize(0.0f),
      m_builtWidth(0), m_builtHeight(0), m_builtAlignment(FontAlignment::Type(1)), m_builtMaxLines(0),
      m_builtLineSpacing(0), m_fancyString(nullptr), m_textClipHull(4), m_shadowClipHull(4), m_visibleAfterClipping(0),
      m_rebuildPending(1), m_textDirty(0), m_lastTransformChangeTag(-1), m_clippingDirty(1),
      m_colourisationMode(BakedStringTTF::TextColourisation::COLOURISATIONMODE_OFF), m_createdAtInitialisation(0)
{
    RegisterProperties();
    SetAlwaysCalculateConvexHull(true);
    SetTypeInfo(&GetTypeInfoStatic());
}

// Gives each property its name and default. The names are also what IsPropertyIncludedInStyle
// compares, so a property renamed here must be renamed in kUnstyledProperties as well.
void ComponentText::RegisterProperties()
{
    Colour const white(Colour::White);
    RegisterOwn(m_text, "text", AsciiString());
    RegisterOwn(m_radius, "radius", 0.0f);
    RegisterOwn(m_fontName, "fontName", AsciiString());
    RegisterOwn(m_fontSize, "fontSize", 1.0f);
    RegisterOwn(m_maxLines, "maxLines", 1);
    RegisterOwn(m_insideColour, "insideColour", white);
    RegisterOwn(m_outsideColour, "outsideColour", white);
    RegisterOwn(m_verticalSpacing, "verticalSpacing", 1);
    RegisterOwn(m_horizontalSpacing, "horizontalSpacing", 1);
    RegisterOwn(m_dropShadowStyle, "dropShadowStyle", 0);
    RegisterOwn(m_strokeSize, "strokeSize", 1.0f);
    RegisterOwn(m_strokeColour, "strokeColour", white);
    RegisterOwn(m_softShadowSize, "softShadowSize", 1.0f);
    RegisterOwn(m_softShadowColour, "softShadowColour", white);
    RegisterOwn(m_softShadowOffset, "softShadowOffset", _Vector3<float>(0.0f, 0.0f, 0.0f));
    RegisterOwn(m_innerGlowSize, "innerGlowSize", 0.0f);
    RegisterOwn(m_innerGlowColour, "innerGlowColour", white);
    RegisterOwn(m_bevelEnabled, "bevelEnabled", false);
    RegisterOwn(m_bevelSize, "bevelSize", 0.0f);
    RegisterOwn(m_bevelDepth, "bevelDepth", 0.0f);
    RegisterOwn(m_bevelAzimuth, "bevelAzimuth", 0.0f);
    RegisterOwn(m_bevelZenith, "bevelZenith", 0.0f);
    RegisterOwn(m_bevelColourA, "bevelColourA", white);
    RegisterOwn(m_bevelColourB, "bevelColourB", white);
    RegisterOwn(m_alignment, "alignment", AsciiString());
    RegisterOwn(m_localiseText, "localiseText", false);
    RegisterOwn(m_useGradient, "useGradient", false);
    RegisterOwn(m_clip, "clip", AsciiString());
    RegisterOwn(m_confineToHeight, "confineToHeight", false);
    RegisterOwn(m_confineToWidth, "confineToWidth", true);
    RegisterOwn(m_maxArcDegrees, "MaxArcDegrees", kDefaultMaxArcDegrees);
    RegisterOwn(m_useMetallicGradient, "useMetallicGradient", false);
    RegisterOwn(m_metallicColourA, "metallicColourA", white);
    RegisterOwn(m_metallicColourB, "metallicColourB", white);
    RegisterOwn(m_metallicColourC, "metallicColourC", white);
    RegisterOwn(m_metallicColourD, "metallicColourD", white);
    RegisterOwn(m_marginsTop, "marginsTop", 0);
    RegisterOwn(m_marginsBottom, "marginsBottom", 0);
    RegisterOwn(m_marginsLeft, "marginsLeft", 0);
    RegisterOwn(m_marginsRight, "marginsRight", 0);
    RegisterOwn(m_alignToFontMeshBounds, "alignToFontMeshBounds", false);
    RegisterOwn(m_colourisation, "colourisation", AsciiString());
    RegisterOwn(m_autoSizeWidthToText, "autoSizeWidthToText", false);
    RegisterOwn(m_autoSizeHeightToText, "autoSizeHeightToText", false);
    RegisterOwn(m_maxAutoSizeWidth, "maxAutoSizeWidth", 0);
    RegisterOwn(m_snapTextToPixel, "snapTextToPixel", false);
    RegisterOwn(m_useRenderTarget, "useRenderTarget", false);
    // By default a text takes the table of the screen it is on.
    RegisterOwn(m_stringTable, "stringtable", s_tableNameUseParent);
    RegisterOwn(m_secondStrokeSize, "secondStrokeSize", 0.0f);
    RegisterOwn(m_secondStrokeColour, "secondStrokeColour", white);
    RegisterOwn(m_secondStrokeOffset, "secondStrokeOffset", _Vector2<float>(0.0f, 0.0f));
    RegisterOwn(m_valueType, "valueType", AsciiString());
    // A negative count keeps the decimals as they come; 0 drops them.
    RegisterOwn(m_decimalPlaces, "decimalPlaces", -1);
    RegisterOwn(m_loadTextAsync, "loadTextAsync", false);
    RegisterOwn(m_colourBoost, "colourBoost", _Vector4<float>(0.0f, 0.0f, 0.0f, 0.0f));
}

ComponentText::~ComponentText()
{
    // The working data of both builds is cleared before the box and the string are deleted, and
    // released after them.
    if (m_boxBuild)
        m_boxBuild->Clear();
    if (m_fancyBuild)
        m_fancyBuild->Clear();
    // The component owns the box and the fancy string through raw pointers, so this is where they
    // are freed.
    delete m_textBox;
    m_textBox = nullptr;
    delete m_fancyString;
    m_fancyString = nullptr;
    m_colourBoostEffect.reset();
    m_stringOverride = StringSourcePtr();
    m_boxBuild = SmartPtr<ComponentTextInternals::InvokeTargets::BakedBox::WorkingData>();
    m_fancyBuild = SmartPtr<ComponentTextInternals::InvokeTargets::FancyString::WorkingData>();
}

GameCore::GameCoreEntity* ComponentText::Clone() const
{
    GameCore::GameCoreEntity* created = ComponentVisual::Clone();
    // A null result, or one that is not a text, is handed back as it is; the cast below needs this
    // check.
    if (created == nullptr || !created->IsInstanceOf(GetTypeInfoStatic()))
        return created;
    ComponentText* copy = static_cast<ComponentText*>(created);
    // Copies the alignment and the values of the last build, but not the box or the fancy string:
    // those have a single owner, and sharing them would delete them twice.
    copy->m_alignmentFlags = m_alignmentFlags;
    copy->m_builtFontName = m_builtFontName;
    copy->m_builtPointSize = m_builtPointSize;
    copy->m_builtWidth = m_builtWidth;
    copy->m_builtHeight = m_builtHeight;
    copy->m_builtAlignment = m_builtAlignment;
    copy->m_builtMaxLines = m_builtMaxLines;
    copy->m_builtLineSpacing = m_builtLineSpacing;
    return copy;
}

void ComponentText::SetDataNameValue(AsciiString const& text)
{
    m_text.first->SetValue(text);
}

// The base class decides first and its yes is final. After that, a property of this class is
// included unless it is listed as unstyled, and an unknown name is not.
bool ComponentText::IsPropertyIncludedInStyle(AsciiString const& propertyName) const
{
    if (ComponentVisual::IsPropertyIncludedInStyle(propertyName))
        return true;
    for (UIPropertyMapEntryGeneric const* entry : m_ownEntries)
    {
        if (!entry->GetName().GetValue().Equals(propertyName))
            continue;
        for (char const* unstyled : kUnstyledProperties)
        {
            if (propertyName.Equals(AsciiString(unstyled)))
                return false;
        }
        return true;
    }
    return false;
}

// Adds the alignment words when they are asked for, and reports whether this class or the base
// offered entries.
bool ComponentText::GetDropDownSourceEntries(Component* component, AsciiString const& source,
                                             std::vector<AsciiString>& names)
{
    bool offered = false;
    if (source.EqualsI(AsciiString(kAlignmentSource)))
    {
        for (char const* word : kAlignmentWords)
            names.emplace_back(word);
        offered = true;
    }
    // The base call stands first so that it runs even when this class has already offered its
    // words; the other way round it would be skipped.
    return ComponentVisual::GetDropDownSourceEntries(component, source, names) || offered;
}

// ---------------------------------------------------------------------------------------------
// Strings.

static UserInterfaceManager* GetManagerIfValid()
{
    return UserInterfaceManager::IsInstanceValid() ? UserInterfaceManager::GetInstance() : nullptr;
}

// Empty when there is no manager, which callers treat as having no default table.
static AsciiString GetDefaultStringTableName()
{
    UserInterfaceManager* manager = GetManagerIfValid();
    return manager != nullptr ? manager->GetProjectConfiguration().m_defaultStringTable : AsciiString();
}

static StringTable* GetDefaultStringTable()
{
    UserInterfaceManager* manager = GetManagerIfValid();
    AsciiString const name = GetDefaultStringTableName();
    if (manager == nullptr || name.IsEmpty())
        return nullptr;
    return manager->GetStringTable(name._GetPtr());
}

// Puts a string source in place of the text property; an empty pointer brings the property back.
// Setting the same source again does nothing, even if its text has changed since.
void ComponentText::SetStringOverride(StringSourcePtr const& source)
{
    if (source.Get() == m_stringOverride.Get())
        return;
    m_stringOverride = source;
    // A new string alone does not ask for the full rebuild.
    m_textDirty = 1;
}

std::string ComponentText::GetDisplayedString()
{
    return GetString();
}

// Builds the string to show. An override skips the translation, but the number formatting applies
// to it as well.
std::string ComponentText::GetString()
{
    std::string result = m_stringOverride ? m_stringOverride->GetText()
                                          : TranslateString(m_text.first->GetCachedValue(),
                                                            m_localiseText.first->GetCachedValue());
    AsciiString const& valueType = m_valueType.first->GetCachedValue();
    // An empty type and "Standard" both mean no conversion. The same string is passed as input and
    // output, which the conversion allows for.
    if (!valueType.IsEmpty() && !valueType.Equals(AsciiString(kValueTypeStandard)))
        ConvertStringToDesiredType(result, valueType, m_decimalPlaces.first->GetCachedValue(), result);
    return result;
}

// Returns the key itself when the text is not localised, the key is empty or no table is found. A
// key that the table does not hold is reported and replaced by one of the two fixed messages, so
// the mistake shows on screen.
std::string ComponentText::TranslateString(AsciiString const& key, bool localise) const
{
    // Building a std::string from a null pointer is undefined, so a key without characters becomes
    // an empty string.
    std::string const keyText = key._GetPtr() != nullptr ? key._GetPtr() : "";
    StringTable* table = localise && !key.IsEmpty() ? GetStringTable() : nullptr;
    if (table == nullptr)
        return keyText;
    TranslatedString entry = table->GetString(key._GetPtr());
    StringTableData::StringEntry const* value = entry.GetValue();
    // The stored length is used, so the text need not end at its first null byte.
    if (value != nullptr && value->m_text != nullptr)
        return std::string(value->m_text, value->m_byteLength);
    StringTable* defaultTable = GetDefaultStringTable();
    // Looks in the default table just to tell a wrong table from a missing string, so it is
    // skipped when that is the table already searched.
    if (defaultTable != nullptr && defaultTable != table)
    {
        TranslatedString other = defaultTable->GetString(key._GetPtr());
        if (other.GetValue() != nullptr)
        {
            MissingNames::Report(MissingNames::kString, keyText,
                                 "the text \"" + DescribeIdPath() + "\" (in another table)");
            return kWrongTable;
        }
    }
    MissingNames::Report(MissingNames::kString, keyText, "the text \"" + DescribeIdPath() + "\"");
    return kStringNotFound;
}

// Null when there is no manager or no name can be resolved; TranslateString then shows the key as
// it is.
StringTable* ComponentText::GetStringTable() const
{
    UserInterfaceManager* manager = GetManagerIfValid();
    if (manager == nullptr)
        return nullptr;
    AsciiString const& name = m_stringTable.first->GetCachedValue();
    if (name.EqualsI(s_tableNameUseDefault))
        return GetDefaultStringTable();
    AsciiString const resolved = GetResolvedStringTableName(this, name);
    if (resolved.IsEmpty())
        return nullptr;
    return manager->GetStringTable(resolved._GetPtr());
}

// A text that is not localised uses no table, so its name is empty whatever the property says.
AsciiString ComponentText::GetResolvedStringTableName() const
{
    if (!m_localiseText.first->GetCachedValue())
        return AsciiString();
    return GetResolvedStringTableName(this, m_stringTable.first->GetCachedValue());
}

// An explicit name is returned as it is and the default marker becomes the project's default
// table. An empty name or the parent marker takes the name set on the parent screen.
AsciiString ComponentText::GetResolvedStringTableName(Component const* component, AsciiString const& name)
{
    if (!name.IsEmpty() && !name.EqualsI(s_tableNameUseParent))
        return name.EqualsI(s_tableNameUseDefault) ? GetDefaultStringTableName() : name;
    Component* screen = component != nullptr ? const_cast<Component*>(component)->GetParentScreen() : nullptr;
    // Without a parent screen the name comes back unchanged: empty, or the parent marker itself.
    if (screen == nullptr)
        return name;
    UIPropertyMapEntryGeneric* entry = screen->GetPropertyPtr(AsciiString("stringtable"));
    AsciiString screenName;
    // A missing property, or one that is not a string, leaves the name empty, and so does the
    // result.
    if (entry != nullptr && entry->GetType() == UIPropertyType::UIPT_string)
        screenName = static_cast<UIPropertyMapEntry<AsciiString>*>(entry)->GetCachedValue();
    // The search stops at the screen, so its own parent marker means the default table as well.
    if (screenName.EqualsI(s_tableNameUseParent) || screenName.EqualsI(s_tableNameUseDefault))
        return GetDefaultStringTableName();
    return screenName;
}

// Writes the digits of the integer part in groups of three, then the decimals as asked.
static void GroupNumberText(std::string const& text, int decimalPlaces, std::string& out)
{
    size_t position = 0;
    std::string grouped;
    // A plus sign is dropped and a minus sign kept. Both are stepped over, or they would count as
    // digits in the grouping.
    if (!text.empty() && text[0] == '+')
        position = 1;
    else if (!text.empty() && text[0] == '-')
    {
        grouped.push_back('-');
        position = 1;
    }
    size_t const point = text.find('.', position);
    std::string const integerPart = text.substr(position, point == std::string::npos ? std::string::npos : point - position);
    // Text such as ".5" has nothing before the point and gets a leading zero.
    if (integerPart.empty())
        grouped.push_back('0');
    else
    {
        // The first group takes what is left over from groups of three: "1234567" has 7 digits, so
        // "1" comes first, then ",234" and ",567". With 6 digits nothing is left over and the
        // first group is a full one, which avoids a leading comma.
        size_t first = integerPart.size() % kDigitGroup;
        if (first == 0)
            first = kDigitGroup;
        grouped.append(integerPart, 0, first);
        for (size_t i = first; i < integerPart.size(); i += kDigitGroup)
        {
            grouped.push_back(',');
            grouped.append(integerPart, i, kDigitGroup);
        }
    }
    std::string const fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    // Decimals are cut or padded, not rounded: "2.789" with two places gives "2.78", and "2.5"
    // with three gives "2.500". A negative count copies the point and the decimals unchanged, and
    // 0 leaves both out.
    if (decimalPlaces > 0)
    {
        grouped.push_back('.');
        for (int i = 0; i < decimalPlaces; ++i)
            grouped.push_back(static_cast<size_t>(i) < fraction.size() ? fraction[static_cast<size_t>(i)] : '0');
    }
    else if (decimalPlaces < 0 && point != std::string::npos)
        grouped.append(text, point, std::string::npos);
    out = grouped;
}

// Parses the text as the wanted type, prints it again and groups its digits, so "1234567" as
// "Integer" becomes "1,234,567". Any other type name leaves the text as it is.
void ComponentText::ConvertStringToDesiredType(std::string const& text, AsciiString const& valueType, int decimalPlaces,
                                               std::string& result)
{
    if (valueType.Equals(AsciiString(kValueTypeInteger)))
    {
        std::string printed;
        StringFormat(printed, "{0}", Deserialize<int>(text.c_str()));
        GroupNumberText(printed, 0, result);
        return;
    }
    if (valueType.Equals(AsciiString(kValueTypeDecimal)))
    {
        // Printed into a string of its own, since the text and the result may be the same object.
        // The value passes through a float, so digits beyond a float's precision are lost.
        std::string printed;
        StringFormat(printed, "{0}", Deserialize<float>(text.c_str()));
        GroupNumberText(printed, decimalPlaces, result);
        return;
    }
    // With the same object on both sides the text is already in place.
    if (&result != &text)
        result = text;
}

// ---------------------------------------------------------------------------------------------
// Alignment.

// The bits of the first word the text begins with at the position (case ignored), and its length.
static u32 MatchAlignmentWord(char const* text, AlignmentWord const* words, size_t count, size_t& length)
{
    // The first word in table order that begins the text wins. No match gives no bits and length
    // 0, so the caller goes on reading at the same place.
    for (size_t i = 0; i < count; ++i)
    {
        size_t const wordLength = std::strlen(words[i].m_word);
        if (strncasecmp(text, words[i].m_word, wordLength) == 0)
        {
            length = wordLength;
            return words[i].m_bits;
        }
    }
    length = 0;
    return 0;
}

// Turns the alignment word into bits, with auto-sizing overriding the axis it controls, and asks
// for a rebuild even if the flags come out the same.
void ComponentText::UpdateAlignment()
{
    m_alignmentFlags = kCentredFlags;
    bool const autoWidth = m_autoSizeWidthToText.first->GetCachedValue();
    bool const autoHeight = m_autoSizeHeightToText.first->GetCachedValue();
    // A box that fits its text on both axes leaves no room to align in, so the word is not read at
    // all.
    if (autoWidth && autoHeight)
        m_alignmentFlags = kTopLeftFlags;
    else
    {
        AsciiString const& alignment = m_alignment.first->GetCachedValue();
        char const* text = alignment._GetPtr() != nullptr ? alignment._GetPtr() : "";
        size_t length = 0;
        // The vertical word is read first and the horizontal one right after it. "TopLeft" matches
        // "top" (4) over three characters, then "left" (1), which gives 5. "TextBox" matches no
        // vertical word, so the second search starts at its beginning and finds 0x20.
        u32 value = MatchAlignmentWord(text, kVerticalWords, std::size(kVerticalWords), length);
        size_t horizontalLength = 0;
        value |= MatchAlignmentWord(text + length, kHorizontalWords, std::size(kHorizontalWords), horizontalLength);
        // An auto-sized width keeps the vertical part and forces left.
        if (autoWidth)
            value = (value & kVerticalMask) | kAlignLeft;
        // An auto-sized height keeps the horizontal part and forces top: "BottomRight" is 10, its
        // horizontal part is 2, and the result is 6.
        if (autoHeight)
            m_alignmentFlags = FontAlignment::Type((value & kHorizontalMask) | kAlignTop);
        else if (value != 0)
            m_alignmentFlags = FontAlignment::Type(value);
    }
    m_rebuildPending = 1;
}

// ---------------------------------------------------------------------------------------------
// Reactions.

bool ComponentText::IsOneOf(UIPropertyMapEntryGeneric const* entry,
                            std::initializer_list<UIPropertyMapEntryGeneric const*> entries) const
{
    // Compares addresses, not names, so a null candidate from a failed property lookup does not
    // match a real entry.
    for (UIPropertyMapEntryGeneric const* candidate : entries)
    {
        if (candidate == entry)
            return true;
    }
    return false;
}

// Sorts a change by what it costs: clipping, a new string or a full rebuild. The order of the
// tests matters, as several of them return early.
void ComponentText::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    if (entry == nullptr)
        return;
    // The colourisation mode, the alignment and the layout requests come before the loading check,
    // because their results must also be right for values set while loading.
    if (entry == m_colourisation.first)
        m_colourisationMode = BakedStringTTF::TextColourisation::StringToEnum(m_colourisation.first->GetCachedValue());
    if (IsOneOf(entry, {m_alignment.first, m_autoSizeWidthToText.first, m_autoSizeHeightToText.first}))
        UpdateAlignment();
    if (IsOneOf(entry, {m_autoSizeWidthToText.first, m_autoSizeHeightToText.first, m_maxAutoSizeWidth.first}))
    {
        InvalidateLayout();
        InvalidateParentLayout();
    }
    // Finer tracking is not needed while loading: OnFinishedLoading asks for a full rebuild and
    // applies the colour boost.
    if (!GetFinishedLoading())
        return;
    if (entry == m_localiseText.first || entry == m_stringTable.first)
        SetEditorHeaderDirty();
    // The boost is no part of the block, so a pending rebuild must not swallow its change.
    if (entry == m_colourBoost.first)
    {
        SetColourBoostToEffect();
        return;
    }
    // A pending rebuild already covers the changes sorted below. An alignment change also ends
    // here, since UpdateAlignment has just set the flag.
    if (m_rebuildPending != 0)
        return;
    if (entry == GetEnabledEntry())
        m_clippingDirty = 1;
    else if (entry == m_useRenderTarget.first)
    {
        // Switching the render target needs both the clipping and the block done again.
        m_clippingDirty = 1;
        m_rebuildPending = 1;
    }
    else if (IsOneOf(entry, {m_text.first, m_localiseText.first, m_stringTable.first, m_valueType.first,
                             m_decimalPlaces.first}))
        m_textDirty = 1;
    else if (IsOneOf(entry, {GetPropertyPtr(AsciiString("width")), GetPropertyPtr(AsciiString("height")),
                             m_fontSize.first, m_marginsTop.first, m_marginsBottom.first, m_marginsLeft.first,
                             m_marginsRight.first, m_dropShadowStyle.first, m_softShadowOffset.first, m_strokeSize.first,
                             m_strokeColour.first, m_softShadowSize.first, m_softShadowColour.first,
                             m_innerGlowSize.first, m_innerGlowColour.first, m_horizontalSpacing.first, m_fontName.first,
                             m_useGradient.first, m_insideColour.first, m_outsideColour.first,
                             m_useMetallicGradient.first, m_metallicColourA.first, m_metallicColourB.first,
                             m_metallicColourC.first, m_metallicColourD.first, m_maxLines.first, m_bevelEnabled.first,
                             m_bevelSize.first, m_bevelDepth.first, m_bevelAzimuth.first, m_bevelZenith.first,
                             m_bevelColourA.first, m_bevelColourB.first, m_radius.first, m_maxArcDegrees.first,
                             m_confineToHeight.first, m_confineToWidth.first, m_clip.first, m_verticalSpacing.first,
                             m_colourisation.first, m_alignToFontMeshBounds.first, m_autoSizeWidthToText.first,
                             m_autoSizeHeightToText.first, m_maxAutoSizeWidth.first, m_secondStrokeSize.first,
                             m_secondStrokeColour.first, m_secondStrokeOffset.first, m_loadTextAsync.first}))
        m_rebuildPending = 1;
}

void ComponentText::OnFinishedLoading()
{
    ComponentVisual::OnFinishedLoading();
    m_rebuildPending = 1;
    // OnPropertyChanged returns before reaching the boost while loading, so a value set in that
    // time takes effect here.
    SetColourBoostToEffect();
}

void ComponentText::SetColourBoostToEffect()
{
    // The namespace is needed: the member function of the same name hides the free one, which does
    // the work on the effect.
    QuoinUI::SetColourBoostToEffect(m_colourBoost.first->GetCachedValue(), m_colourBoostEffect);
}

void ComponentText::DisplayLanguageChanged()
{
    // A literal text does not depend on the language. A localised key does, and an override may,
    // so for these the string is fetched again.
    if ((m_localiseText.first->GetCachedValue() && !m_text.first->GetCachedValue().IsEmpty()) || m_stringOverride)
        m_textDirty = 1;
}

void ComponentText::AllowedFontSizesChanged()
{
    m_textDirty = 1;
}

void ComponentText::FinalLoad(u32 flags, TextComponentList& textComponents)
{
    // The component adds itself before the base call, so it stands in the list ahead of anything
    // that call may add.
    textComponents.push_back(this);
    ComponentVisual::FinalLoad(flags, textComponents);
}

void ComponentText::InitAsync()
{
    ComponentVisual::InitAsync();
    // Creates the text box within this call, after the base class has done its own part, instead
    // of leaving it to the rebuild flag.
    PerformCreateTextBoxNow();
}

void ComponentText::OnReset()
{
    ComponentVisual::OnReset();
    m_rebuildPending = 1;
}

void ComponentText::OnAbsoluteColourChanged()
{
    // With colourisation off, a change of the absolute colour needs no rebuild. The mode tested is
    // the one OnPropertyChanged keeps in step with the property.
    if (m_colourisationMode != BakedStringTTF::TextColourisation::COLOURISATIONMODE_OFF)
        m_rebuildPending = 1;
}

} // namespace Vantle
