/*
 * Turns the XML of a UI project into a QuoinUIProjectConfiguration. LoadFromFile parses the
 * document and passes its first element to LoadFromXml, which picks a Read function for each child
 * section by name; these write straight into the caller's record, over the defaults its
 * constructor set. Project info, SKU layout and layer sections can fail, and the first failure
 * ends the loop, while the other readers skip entries they can't use. After the loop, layers still
 * without a colour take one from a cycle shared by the whole process. Set copies a finished record
 * into another one.
 */
#include "ui/project/QuoinUIProjectConfiguration.h"

#include "core/io/File.h"
#include "core/streams/XmlDocumentLoader.h"
#include "core/text/StringFunctions.h"
#include "definitions/textforms/Serialization.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>

namespace Vantle
{

static char const* const kDefaultRootPath = "UI";
static char const* const kDefaultPrimarySku = "~base";
static const i32 kDefaultWorkspaceWidth = 480;
static const i32 kDefaultWorkspaceHeight = 320;
static char const* const kDefaultTexturePath = "textures/quoinui/qudefault.tex";
static char const* const kDefaultBoxTexturePath = "textures/quoinui/qudefaultbox.tex";
static char const* const kDefaultStringTableRoot = "stringtables";
static char const* const kDefaultLanguageSuffix = "English";
static char const* const kDefaultDeviceLanguage = "en";
static char const* const kDefaultDebuggerSettings = "xml/ComponentDebuggerSettings.xml";

// Layers the file leaves uncoloured take the next of these; the counter runs for the whole
// process, so a second load continues the cycle.
static const u32 kLayerColours[] = {
    0xFFDC2E2E, 0xFFDC9886, 0xFFDC9B2E, 0xFFDCB92E, 0xFFDCDB86, 0xFFBBDC2E, 0xFF86D0DC, 0xFF77DC2E, 0xFFDC86D7,
    0xFF2EDC46, 0xFFDC2EB2, 0xFF2ED3DC, 0xFF9F2EDC, 0xFF2E8DDC, 0xFF2E53DC, 0xFF2EB5DC, 0xFF4E2EDC, 0xFF792EDC,
    0xFF2EDC9E, 0xFFD42EDC, 0xFFDC2E87, 0xFF53DC2E, 0xFFDC2E63, 0xFFDC86A0, 0xFF90DC2E, 0xFF9D86DC, 0xFF86A7DC,
    0xFF86DCB7, 0xFFD9DC2E, 0xFF8BDC86, 0xFFB3DC86, 0xFFDCB486, 0xFFDC782E, 0xFFDC2E2E,
};
static const u32 kLayerColourCount = sizeof(kLayerColours) / sizeof(kLayerColours[0]);
static u32 s_layerColourCounter = 0;

namespace
{

// Ignores case, so sections and fields may be written in any capitalisation, here and through
// ChildNamed.
bool NameIs(TiXmlElement const* element, char const* name)
{
    return OS_stricmp(element->Value(), name) == 0;
}

// Accepts null, so the result of ChildNamed can be passed in unchecked: a missing element and one
// without text both give an empty string. GetText only sees text that is the element's first
// child, so an element that starts with a nested element counts as empty too.
AsciiString TextOf(TiXmlElement const* element)
{
    char const* text = element != nullptr ? element->GetText() : nullptr;
    return AsciiString(text != nullptr ? text : "");
}

// True for an empty string as well, since the loop then never runs. It is stricter than IsEmpty: a
// value of two spaces is blank but not empty.
bool IsBlank(AsciiString const& text)
{
    for (unsigned int i = 0; i < text.GetLength(); ++i)
    {
        char c = text._GetPtr()[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

// Looks at direct children only and returns the first match, so later duplicates of a field are
// ignored. The parent must not be null.
TiXmlElement const* ChildNamed(TiXmlElement const* parent, char const* name)
{
    for (TiXmlElement const* child = parent->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (NameIs(child, name))
            return child;
    }
    return nullptr;
}

/// An attribute whose name matches ignoring case; null when absent.
char const* AttributeOf(TiXmlElement const* element, char const* name)
{
    for (TiXmlAttribute const* attribute = element->FirstAttribute(); attribute != nullptr; attribute = attribute->Next())
    {
        if (OS_stricmp(attribute->Name(), name) == 0)
            return attribute->Value();
    }
    return nullptr;
}

/// Set by an element with no text, an empty text or "true" in any case.
u32 ReadFlag(TiXmlElement const* element)
{
    // An empty element such as <default/> therefore switches its flag on, while a text of "1"
    // gives 0, because "true" is the only word accepted.
    char const* text = element->GetText();
    if (text == nullptr || text[0] == '\0' || OS_stricmp(text, "true") == 0)
        return 1;
    return 0;
}

// Unlike ReadFlag, a missing or empty text counts as false here, so an attribute has to say "true"
// outright.
bool IsTrueText(char const* text)
{
    return text != nullptr && OS_stricmp(text, "true") == 0;
}

// Needs a non-empty name and root path, and checks both before writing anything, so a malformed
// section leaves the record as it was. The workspace sizes are optional.
int ReadProjectInfo(TiXmlElement const* element, QuoinUIProjectConfiguration& configuration)
{
    if (element->FirstChildElement() == nullptr)
        return QuoinUIProjectConfiguration::kLoadMalformed;
    TiXmlElement const* name = ChildNamed(element, "name");
    TiXmlElement const* rootPath = ChildNamed(element, "rootPath");
    if (name == nullptr || rootPath == nullptr || TextOf(name).IsEmpty() || TextOf(rootPath).IsEmpty())
        return QuoinUIProjectConfiguration::kLoadMalformed;
    if (TiXmlElement const* width = ChildNamed(element, "workspaceWidth"))
    {
        // Only a positive number replaces the size already in the record, so 0 or a negative
        // number leaves a fresh record at its default width of 480.
        int value = Deserialize<int>(TextOf(width)._GetPtr());
        if (value > 0)
            configuration.m_workspaceWidth = value;
    }
    if (TiXmlElement const* height = ChildNamed(element, "workspaceHeight"))
    {
        int value = Deserialize<int>(TextOf(height)._GetPtr());
        if (value > 0)
            configuration.m_workspaceHeight = value;
    }
    configuration.m_projectName = TextOf(name);
    configuration.m_rootPath = TextOf(rootPath);
    return QuoinUIProjectConfiguration::kLoadOk;
}

// Name and both viewport sizes must be present and not blank. The fallback is optional.
int ReadSkuDefinition(TiXmlElement const* element, QuoinUIProjectConfiguration& configuration)
{
    if (element->FirstChildElement() == nullptr)
        return QuoinUIProjectConfiguration::kLoadMalformed;
    TiXmlElement const* name = ChildNamed(element, "name");
    TiXmlElement const* fallback = ChildNamed(element, "fallback");
    TiXmlElement const* width = ChildNamed(element, "viewportWidth");
    TiXmlElement const* height = ChildNamed(element, "viewportHeight");
    if (name == nullptr || IsBlank(TextOf(name)) || width == nullptr || IsBlank(TextOf(width)) || height == nullptr ||
        IsBlank(TextOf(height)))
        return QuoinUIProjectConfiguration::kLoadMalformed;
    // Only a missing fallback element gives the default SKU name. An element that is there but
    // empty gives an empty fallback name.
    AsciiString fallbackName = fallback != nullptr ? TextOf(fallback) : AsciiString(SkuDefinition::kDefaultSkuName);
    QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> key(TextOf(name));
    // The map's unique_ptr owns the definition. A second definition with the same key destroys the
    // first, so pointers to the earlier object must not be kept across a load.
    configuration.m_skuDefinitions[key].reset(new SkuDefinition(TextOf(name), fallbackName,
                                                                Deserialize<int>(TextOf(width)._GetPtr()),
                                                                Deserialize<int>(TextOf(height)._GetPtr())));
    return QuoinUIProjectConfiguration::kLoadOk;
}

// Stops at the first bad child, and definitions stored before it stay in the record. The primary
// SKU's name is not compared with the definitions, so the two may come in either order; when
// several are given, the last one wins.
int ReadSkuLayout(TiXmlElement const* element, QuoinUIProjectConfiguration& configuration)
{
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        int result = QuoinUIProjectConfiguration::kLoadOk;
        if (NameIs(child, "skuDefinition"))
            result = ReadSkuDefinition(child, configuration);
        else if (NameIs(child, "primarySku"))
        {
            if (TextOf(child).IsEmpty())
                return QuoinUIProjectConfiguration::kLoadPrimarySkuEmpty;
            configuration.m_primarySkuName = TextOf(child);
        }
        if (result != QuoinUIProjectConfiguration::kLoadOk)
            return result;
    }
    return QuoinUIProjectConfiguration::kLoadOk;
}

// Serves both the screen layers and the overlay layers. The overlay call passes null for the
// default number, so a default mark in that section does not touch m_defaultLayerNumber.
int ReadLayers(TiXmlElement const* element, QuoinUIProjectConfiguration::LayerMap& layers, i32* defaultLayerNumber)
{
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (!NameIs(child, "layer"))
            continue;
        // A fresh layer for each element, so a field that is left out takes the class default and
        // not the value of the layer before it.
        LayerDefinition layer;
        for (TiXmlElement const* field = child->FirstChildElement(); field != nullptr; field = field->NextSiblingElement())
        {
            if (NameIs(field, "name"))
                layer.m_name = TextOf(field);
            else if (NameIs(field, "number"))
                layer.m_number = Deserialize<int>(TextOf(field)._GetPtr());
            else if (NameIs(field, "default"))
                layer.m_default = ReadFlag(field);
            else if (NameIs(field, "rendertarget"))
                layer.m_renderTarget = ReadFlag(field);
            else if (NameIs(field, "depthTest"))
                layer.m_depthTest = ReadFlag(field);
            else if (NameIs(field, "colour"))
                layer.m_colour = Deserialize<Colour>(TextOf(field)._GetPtr());
        }
        // Can only be checked once all fields are read, because they may come in any order. Layers
        // stored before the nameless one stay in the map.
        if (layer.m_name.IsEmpty())
            return QuoinUIProjectConfiguration::kLoadMalformed;
        // A later layer with the same key replaces the earlier one whole; their fields are not
        // merged.
        layers[QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault>(layer.m_name)] = layer;
        // A layer marked default without a number still has -1 and is passed over. With two marked
        // layers numbered 3 and 7, in that order, the result is 7.
        if (defaultLayerNumber != nullptr && layer.m_default != 0 && layer.m_number >= 0)
            *defaultLayerNumber = layer.m_number;
    }
    return QuoinUIProjectConfiguration::kLoadOk;
}

// A font needs a path attribute; without one the entry is skipped. Paths are kept in file order
// and a repeated path is listed again, while a repeated alias, or a repeated path in the fallback
// map, takes the later value.
void ReadFonts(TiXmlElement const* element, QuoinUIProjectConfiguration& configuration)
{
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (!NameIs(child, "font"))
            continue;
        char const* path = AttributeOf(child, "path");
        if (path == nullptr)
            continue;
        configuration.m_fontPaths.push_back(AsciiString(path));
        // The last font marked default wins. If none is marked, the path already in the record
        // stays.
        if (IsTrueText(AttributeOf(child, "default")))
            configuration.m_defaultFontPath = AsciiString(path);
        if (char const* alias = AttributeOf(child, "alias"))
            configuration.m_fontAliases[AsciiString(alias)] = AsciiString(path);
        if (char const* fallback = AttributeOf(child, "fallback"))
            configuration.m_fontFallbacks[AsciiString(path)] = AsciiString(fallback);
    }
}

// Collects the single values in locals and stores only those that are not empty, so a section that
// omits a value or leaves it empty keeps what the record had. Table names go straight into the
// list, in file order.
void ReadStringTables(TiXmlElement const* element, QuoinUIProjectConfiguration& configuration)
{
    AsciiString suffix;
    AsciiString rootPath;
    AsciiString defaultTable;
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (NameIs(child, "defaultsuffix"))
            suffix = TextOf(child);
        else if (NameIs(child, "rootpath"))
            rootPath = TextOf(child);
        else if (NameIs(child, "stringtable"))
        {
            AsciiString table = TextOf(child);
            // An empty table is neither listed nor able to become the default, even when marked
            // so.
            if (table.IsEmpty())
                continue;
            configuration.m_stringTables.push_back(table);
            if (IsTrueText(AttributeOf(child, "default")))
                defaultTable = table;
        }
    }
    if (!suffix.IsEmpty())
        configuration.m_defaultLanguageSuffix = suffix;
    if (!rootPath.IsEmpty())
        configuration.m_stringTableRootPath = rootPath;
    if (!defaultTable.IsEmpty())
        configuration.m_defaultStringTable = defaultTable;
}

// Builds the list of device language and suffix pairs with one pair for each language, and moves
// the default device language when a mapping asks for it.
void ReadLanguageMappings(TiXmlElement const* element, QuoinUIProjectConfiguration& configuration)
{
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (!NameIs(child, "mapping"))
            continue;
        TiXmlElement const* language = ChildNamed(child, "deviceLanguage");
        TiXmlElement const* suffix = ChildNamed(child, "languageSuffix");
        TiXmlElement const* isDefault = ChildNamed(child, "default");
        AsciiString languageText = TextOf(language);
        AsciiString suffixText = TextOf(suffix);
        // Missing and empty children look the same here, because TextOf turns a null element into
        // an empty string. A pair needs both halves.
        if (languageText.IsEmpty() || suffixText.IsEmpty())
            continue;
        bool found = false;
        // A language that is already listed gets its suffix replaced in place. Mapping "en" to
        // "English" and later to "British" leaves one "en" pair, at its first position, with
        // "British".
        for (auto& mapping : configuration.m_languageMappings)
        {
            if (mapping.first.Equals(languageText))
            {
                mapping.second = suffixText;
                found = true;
                break;
            }
        }
        if (!found)
            configuration.m_languageMappings.emplace_back(languageText, suffixText);
        // Has to contain "true"; an empty default element does not count here, unlike the default
        // flag of a layer. It applies to a new pair and an updated one alike.
        if (isDefault != nullptr && IsTrueText(isDefault->GetText()))
            configuration.m_defaultDeviceLanguage = languageText;
    }
}

// Entries with the same name are merged: each attribute that is present overwrites its own part of
// the style, and the parts a later entry leaves out keep their earlier values.
void ReadColourMappings(TiXmlElement const* element, QuoinUIProjectConfiguration& configuration)
{
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (!NameIs(child, "mapping"))
            continue;
        char const* name = AttributeOf(child, "name");
        if (name == nullptr || name[0] == '\0')
            continue;
        // Trimming and lower-casing make " Title " and "title" the same style. Code that looks a
        // style up by name has to normalise it in the same way.
        AsciiString key = AsciiString(name).Trim().ToLowercase();
        QuoinUIProjectConfiguration::ColourMapping* mapping = nullptr;
        for (auto& entry : configuration.m_colourMappings)
        {
            if (entry.first.Equals(key))
                mapping = &entry.second;
        }
        if (mapping == nullptr)
        {
            configuration.m_colourMappings.emplace_back(key, QuoinUIProjectConfiguration::ColourMapping());
            // Taken after the append, because growing the list may move its entries. The pointer
            // is used only within this pass of the loop.
            mapping = &configuration.m_colourMappings.back().second;
        }
        char const* colour = AttributeOf(child, "value");
        // "value" takes precedence, and "colour" is read only when "value" is missing or empty.
        // With neither attribute, the colour and its set mark stay untouched.
        if (colour == nullptr || colour[0] == '\0')
            colour = AttributeOf(child, "colour");
        if (colour != nullptr)
        {
            mapping->m_colour = Deserialize<Colour>(colour);
            mapping->m_colourSet = true;
        }
        // Stores the name as written, without looking it up among the fonts, so this section may
        // come before the fonts section.
        if (char const* font = AttributeOf(child, "font"))
            mapping->m_pendingFontName = AsciiString(font);
        if (char const* size = AttributeOf(child, "size"))
        {
            // A leading sign makes the size relative: "+4" and "-2" go to m_sizeChange, while "12"
            // goes to m_pointSize. The sign is looked for in the trimmed text, so leading spaces
            // don't hide it. A lone "+" is shorter than two characters and takes the point size
            // path.
            AsciiString trimmed = AsciiString(size).Trim();
            int value = Deserialize<int>(size);
            // The empty case is handled apart so that the first character is never read from an
            // empty string.
            char first = trimmed.IsEmpty() ? '\0' : trimmed._GetPtr()[0];
            if (trimmed.GetLength() >= 2 && (first == '+' || first == '-'))
                mapping->m_sizeChange = value;
            else
            {
                mapping->m_pointSize = value;
                mapping->m_pointSizeSet = true;
            }
        }
    }
}

// An override needs a component type, a property name and a value, none of them empty. Entries are
// appended in file order without merging, so two overrides of the same property both stay in the
// list.
void ReadPropertyOverrides(TiXmlElement const* element, QuoinUIProjectConfiguration& configuration)
{
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (!NameIs(child, "propertyOverride"))
            continue;
        char const* component = AttributeOf(child, "component");
        char const* name = AttributeOf(child, "name");
        char const* value = AttributeOf(child, "value");
        if (component == nullptr || name == nullptr || value == nullptr || component[0] == '\0' || name[0] == '\0' ||
            value[0] == '\0')
            continue;
        QuoinUIProjectConfiguration::PropertyOverride entry;
        entry.m_componentType = component;
        entry.m_propertyName = name;
        entry.m_value = AsciiString(value);
        configuration.m_propertyOverrides.push_back(entry);
    }
}

void ReadProfiler(TiXmlElement const* element, QuoinUIProjectConfiguration& configuration)
{
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        // An empty override is ignored and keeps the number already in the record, which is -1
        // after construction.
        if (NameIs(child, "layerOverride") && !TextOf(child).IsEmpty())
            configuration.m_profilerLayerOverride = Deserialize<int>(TextOf(child)._GetPtr());
        else if (NameIs(child, "useProfilerScreen"))
            configuration.m_useProfilerScreen = ReadFlag(child);
    }
}

// The section's presence alone enables heat maps, even when it lists none.
void ReadHeatMaps(TiXmlElement const* element, QuoinUIProjectConfiguration& configuration)
{
    configuration.m_heatMapsEnabled = 1;
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (NameIs(child, "saveFilePath"))
        {
            // Stored even when empty, so an empty element clears a path set earlier.
            configuration.m_heatMapSavePath = TextOf(child);
            continue;
        }
        if (!NameIs(child, "heatMap"))
            continue;
        char const* name = AttributeOf(child, "name");
        if (name == nullptr || IsBlank(AsciiString(name)))
            continue;
        // Width and height stay 0 when their attributes are missing. Only a missing or blank name
        // drops the entry.
        QuoinUIProjectConfiguration::HeatMapDefinition heatMap;
        heatMap.m_name = AsciiString(name);
        if (char const* width = AttributeOf(child, "width"))
            heatMap.m_width = Deserialize<unsigned int>(width);
        if (char const* height = AttributeOf(child, "height"))
            heatMap.m_height = Deserialize<unsigned int>(height);
        char const* isDefault = AttributeOf(child, "isDefault");
        // The order of the tests matters: the attribute is parsed only once it is known to be
        // present and not blank, and otherwise the map is not the default.
        heatMap.m_isDefault = isDefault != nullptr && !IsBlank(AsciiString(isDefault)) && Deserialize<bool>(isDefault);
        configuration.m_heatMaps.push_back(heatMap);
    }
}

// Walks the map in its own order, which need not be the order of the file, so that order decides
// which layer gets which colour.
void ColourUncolouredLayers(QuoinUIProjectConfiguration::LayerMap& layers)
{
    for (auto& entry : layers)
    {
        // The unset value is opaque black, so a layer whose colour was read as exactly that also
        // takes a colour from the cycle.
        if (entry.second.m_colour.GetARGB() != LayerDefinition::kUnsetColour)
            continue;
        // The modulo wraps the index: with 34 entries, counter 33 gives the last and 34 the first
        // again. Those two entries are equal, so both layers get the same colour.
        entry.second.m_colour = Colour(kLayerColours[s_layerColourCounter % kLayerColourCount]);
        ++s_layerColourCounter;
    }
}

} // namespace

// These values stand for whatever the project file leaves out; strings not listed here start
// empty. The two layer numbers use -1 for none. The default texture settings and
// m_allowAsyncScreenLoading are not written by any section reader, so they keep their values
// through a load.
QuoinUIProjectConfiguration::QuoinUIProjectConfiguration()
    : m_rootPath(kDefaultRootPath), m_primarySkuName(kDefaultPrimarySku), m_workspaceWidth(kDefaultWorkspaceWidth),
      m_workspaceHeight(kDefaultWorkspaceHeight), m_loadDefaultTextures(1), m_defaultTexturePath(kDefaultTexturePath),
      m_defaultBoxTexturePath(kDefaultBoxTexturePath), m_defaultLayerNumber(-1),
      m_stringTableRootPath(kDefaultStringTableRoot), m_defaultLanguageSuffix(kDefaultLanguageSuffix),
      m_defaultDeviceLanguage(kDefaultDeviceLanguage), m_debuggerSettingsFile(kDefaultDebuggerSettings),
      m_profilerLayerOverride(-1), m_useProfilerScreen(0), m_allowAsyncScreenLoading(1), m_heatMapsEnabled(0)
{
}

QuoinUIProjectConfiguration::~QuoinUIProjectConfiguration()
{
}

int QuoinUIProjectConfiguration::LoadFromFile(char const* path, QuoinUIProjectConfiguration& configuration)
{
    // A null path is reported like a missing file, and it has to be tested first so that Exists is
    // not called with null.
    if (path == nullptr || !File::Exists(path))
        return kLoadFileMissing;
    // Owns every element the readers walk through, so it has to live until LoadFromXml returns.
    TiXmlDocument document;
    if (!XmlDocumentLoader::LoadFile(document, path))
        return kLoadMalformed;
    // A document without any element gives null here, which LoadFromXml reports as malformed.
    return LoadFromXml(document.FirstChildElement(), configuration);
}

// The root's own name is not checked, and unknown sections are skipped. The record is not reset
// first, so loading into one already filled adds to lists such as the font paths and overwrites
// single values; start from a new record for a clean load.
int QuoinUIProjectConfiguration::LoadFromXml(TiXmlElement const* root, QuoinUIProjectConfiguration& configuration)
{
    if (root == nullptr)
        return kLoadMalformed;
    int result = kLoadOk;
    // The test of the result ends the loop before the section after a failed one is read.
    for (TiXmlElement const* child = root->FirstChildElement(); child != nullptr && result == kLoadOk;
         child = child->NextSiblingElement())
    {
        // Sections run in file order, and one that appears twice is read twice into the same
        // fields. No reader needs another to have run before it.
        if (NameIs(child, "projectinfo"))
            result = ReadProjectInfo(child, configuration);
        else if (NameIs(child, "skulayout"))
            result = ReadSkuLayout(child, configuration);
        else if (NameIs(child, "layers"))
            result = ReadLayers(child, configuration.m_layers, &configuration.m_defaultLayerNumber);
        else if (NameIs(child, "socialOverlayLayers"))
            result = ReadLayers(child, configuration.m_socialOverlayLayers, nullptr);
        else if (NameIs(child, "fonts"))
            ReadFonts(child, configuration);
        else if (NameIs(child, "stringtables"))
            ReadStringTables(child, configuration);
        else if (NameIs(child, "languagemappings"))
            ReadLanguageMappings(child, configuration);
        else if (NameIs(child, "colourmappings"))
            ReadColourMappings(child, configuration);
        else if (NameIs(child, "debuggerConfigFile"))
            configuration.m_debuggerSettingsFile = TextOf(child);
        else if (NameIs(child, "propertyOverrides"))
            ReadPropertyOverrides(child, configuration);
        else if (NameIs(child, "uiprofiler"))
            ReadProfiler(child, configuration);
        else if (NameIs(child, "heatmaps"))
            ReadHeatMaps(child, configuration);
    }
    // Runs after a failure too, so the layers read up to that point still get colours. The overlay
    // layers are not passed in and keep the unset colour when the file gives none.
    ColourUncolouredLayers(configuration.m_layers);
    return result;
}

void QuoinUIProjectConfiguration::Set(QuoinUIProjectConfiguration const& other)
{
    // Needed because the SKU map is cleared below: copying a record onto itself would destroy the
    // definitions before they could be copied.
    if (&other == this)
        return;
    m_projectName = other.m_projectName;
    m_rootPath = other.m_rootPath;
    m_primarySkuName = other.m_primarySkuName;
    m_skuDefinitions.Clear();
    // The map holds unique_ptrs, which can't be copied, so each definition is cloned and the two
    // records never share one. An entry without a definition stays null.
    for (auto const& entry : other.m_skuDefinitions)
        m_skuDefinitions[entry.first].reset(entry.second ? new SkuDefinition(*entry.second) : nullptr);
    // The remaining members are plain assignments. Copying the class is deleted, so a new member
    // needs its own line here or Set will leave the old value in place.
    m_workspaceWidth = other.m_workspaceWidth;
    m_workspaceHeight = other.m_workspaceHeight;
    m_loadDefaultTextures = other.m_loadDefaultTextures;
    m_defaultTexturePath = other.m_defaultTexturePath;
    m_defaultBoxTexturePath = other.m_defaultBoxTexturePath;
    m_layers = other.m_layers;
    m_defaultLayerNumber = other.m_defaultLayerNumber;
    m_socialOverlayLayers = other.m_socialOverlayLayers;
    m_defaultFontPath = other.m_defaultFontPath;
    m_fontPaths = other.m_fontPaths;
    m_fontAliases = other.m_fontAliases;
    m_fontFallbacks = other.m_fontFallbacks;
    m_stringTableRootPath = other.m_stringTableRootPath;
    m_defaultStringTable = other.m_defaultStringTable;
    m_stringTables = other.m_stringTables;
    m_defaultLanguageSuffix = other.m_defaultLanguageSuffix;
    m_languageMappings = other.m_languageMappings;
    m_defaultDeviceLanguage = other.m_defaultDeviceLanguage;
    m_colourMappings = other.m_colourMappings;
    m_debuggerSettingsFile = other.m_debuggerSettingsFile;
    m_propertyOverrides = other.m_propertyOverrides;
    m_profilerLayerOverride = other.m_profilerLayerOverride;
    m_useProfilerScreen = other.m_useProfilerScreen;
    m_allowAsyncScreenLoading = other.m_allowAsyncScreenLoading;
    m_heatMapsEnabled = other.m_heatMapsEnabled;
    m_heatMapSavePath = other.m_heatMapSavePath;
    m_heatMaps = other.m_heatMaps;
}

} // namespace Vantle
