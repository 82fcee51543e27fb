#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "definitions/ComponentTypeNameTable.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/PropertyNameTable.h"
#include "definitions/UIIDStringValueMapCaseInsensitive.h"
#include "definitions/properties/SkuDefinition.h"
#include "text/fonts/TextColourisation.h"
#include "ui/project/LayerDefinition.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class TiXmlElement;

namespace Vantle
{

/// The record of a UI project file: the project's folder and design size, its SKUs, draw layers,
/// fonts, string tables and language mappings, named colour styles, per-type property overrides
/// and the touch heat maps to record.
class QuoinUIProjectConfiguration
{
public:
    typedef QuoinUI::UIIDStringValueMapCaseInsensitive<std::unique_ptr<SkuDefinition>> SkuMap;
    typedef QuoinUI::UIIDStringValueMapCaseInsensitive<LayerDefinition> LayerMap;
    typedef BakedStringTTF::TextColourisation::FontStyle ColourMapping;

    /// Orders font names as the engine's ordered string maps do.
    struct NameOrder
    {
        bool operator()(AsciiString const& left, AsciiString const& right) const { return left.Compare(right) < 0; }
    };

    struct PropertyOverride
    {
        QuoinUI::Internal::IDString<QuoinUI::Internal::ComponentTypeNameTable> m_componentType;
        QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable> m_propertyName;
        AsciiString m_value;
    };

    struct HeatMapDefinition
    {
        u32 m_width = 0;
        u32 m_height = 0;
        AsciiString m_name;
        bool m_isDefault = false;
    };

    /// Results of loading.
    static const int kLoadOk = 0;
    static const int kLoadFileMissing = 1;
    static const int kLoadMalformed = -1;
    static const int kLoadPrimarySkuEmpty = 2;

    QuoinUIProjectConfiguration();
    ~QuoinUIProjectConfiguration();
    QuoinUIProjectConfiguration(QuoinUIProjectConfiguration const&) = delete;
    QuoinUIProjectConfiguration& operator=(QuoinUIProjectConfiguration const&) = delete;

    /// 1 when the file does not exist (the record is untouched), -1 when it is not XML, else the
    /// result of `LoadFromXml` on its first element.
    static int LoadFromFile(char const* path, QuoinUIProjectConfiguration& configuration);
    /// 0, or the code of the first section that failed; what was read before a failure stays.
    static int LoadFromXml(TiXmlElement const* root, QuoinUIProjectConfiguration& configuration);
    /// Makes this record a copy of the other; SKU definitions are copied into new objects.
    void Set(QuoinUIProjectConfiguration const& other);

    AsciiString m_projectName;
    AsciiString m_rootPath;
    AsciiString m_primarySkuName;
    SkuMap m_skuDefinitions;
    i32 m_workspaceWidth;
    i32 m_workspaceHeight;
    u32 m_loadDefaultTextures;
    AsciiString m_defaultTexturePath;
    AsciiString m_defaultBoxTexturePath;
    LayerMap m_layers;
    /// The layer marked default; -1 when none.
    i32 m_defaultLayerNumber;
    /// Layers drawn in the overlay frame.
    LayerMap m_socialOverlayLayers;
    AsciiString m_defaultFontPath;
    std::vector<AsciiString> m_fontPaths;
    /// Alias -> font path.
    std::map<AsciiString, AsciiString, NameOrder> m_fontAliases;
    /// Font path -> fallback font.
    std::map<AsciiString, AsciiString, NameOrder> m_fontFallbacks;
    AsciiString m_stringTableRootPath;
    AsciiString m_defaultStringTable;
    std::vector<AsciiString> m_stringTables;
    AsciiString m_defaultLanguageSuffix;
    /// (device language, language suffix).
    std::vector<std::pair<AsciiString, AsciiString>> m_languageMappings;
    AsciiString m_defaultDeviceLanguage;
    /// Keyed by the trimmed, lower-cased name; the named styles of inline text markup.
    BakedStringTTF::TextColourisation::NamedStyleList m_colourMappings;
    AsciiString m_debuggerSettingsFile;
    std::vector<PropertyOverride> m_propertyOverrides;
    i32 m_profilerLayerOverride;
    u32 m_useProfilerScreen;
    u32 m_allowAsyncScreenLoading;
    u32 m_heatMapsEnabled;
    AsciiString m_heatMapSavePath;
    std::vector<HeatMapDefinition> m_heatMaps;
};

} // namespace Vantle
