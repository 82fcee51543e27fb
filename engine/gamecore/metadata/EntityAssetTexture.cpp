/*
 * Describes texture files for an asset exporter: which extensions they have, which compression
 * names the editor offers and which sizes are preset from the image. The property definitions are
 * built once and entered into the map of each new entity, which keeps the entry pointers for later
 * use. Image sizes come from a reader delegate shared by all texture entities, which is to be
 * installed through SetTextureSizeReader before CreateDefaultProperties is called. That method
 * passes the base class's path to the reader and copies the answer into the size entries.
 */
#include "gamecore/metadata/EntityAssetTexture.h"

#include "gamecore/EntityRegistry.h"
#include "gamecore/annotations/PropertyAnnotations.h"
#include "gamecore/metadata/MetaDataProperty.h"

#include <cstring>
#include <vector>

namespace Vantle
{
namespace GameCore
{
namespace MetaData
{

static const u32 kTextureCategoryBits = 1;
static char const* const kTextureReadOnlyCategory = "ReadOnly";
static char const* const kSizeCategory = "Export Settings - Size";
static char const* const kGeneralCategory = "Export Settings - General";
static char const* const kAtlasCategory = "Texture Atlas Settings";
static char const* const kFormatCategory = "Export Settings - Format";
static char const* const kTextureExtensions[] = {".tga", ".jpg", ".png", ".tex"};



// The rows hold only literals and numbers, so the table is ready before any static initialiser
// runs and CompressionHeader can read it at any time. Adding a row means raising
// kCompressionMethodCount too, as the array size is fixed by it.
const EntityAssetTexture::CompressionMethod EntityAssetTexture::compressionMethods[kCompressionMethodCount] = {
    {"AsIs", nullptr, {nullptr, nullptr, nullptr}, 0x0FF,
     "Leaves the file with the current compression format during export (although the channel details for 'Raw' "
     "textures may change depending on what the graphics API supports)"},
    {"Raw", nullptr, {nullptr, nullptr, nullptr}, 0x000, "The texture will be uncompressed"},
    {"ETC1", "ETC", {nullptr, nullptr, nullptr}, 0x103,
     "Erricson Texture Compression, only v1 is supported at the moment. Supported by most Android devices. Can be "
     "decoded at runtime."},
    {"ETC1_A8", "ETC_A8", {nullptr, nullptr, nullptr}, 0x006,
     "ETC1 with a separate 8-bit alpha channel. If the alpha channel is all at '100%', then it will be excluded "
     "entirely and simply stored as 'ETC1'. If the alpha channel is included, it will be decoded on load."},
    {"ATC_RGB", "ATITC_RGB", {nullptr, nullptr, nullptr}, 0x005,
     "ATI Texture compression, also known as DXT1   and S3 Texture Compression, supported on all windows PCs and "
     "nVidia powered android devices (can be decoded at runtime)"},
    {"ATC_RGBA_EXPLICIT", "ATITC_RGBA_EXPLICIT", {nullptr, nullptr, nullptr}, 0x105,
     "ATI Texture compression, also known as DXT2/3 and S3 Texture Compression, supported on all windows PCs and "
     "nVidia powered android devices (can be decoded at runtime)"},
    {"ATC_RGBA_INTERPOLATED", "ATITC_RGBA_INTERPOLATED", {nullptr, nullptr, nullptr}, 0x205,
     "ATI Texture compression, also known as DXT4/5 and S3 Texture Compression, supported on all windows PCs and "
     "nVidia powered android devices (can be decoded at runtime)"},
};

namespace
{

using namespace PropertyAnnotations;

// One shared set of definitions for the whole class. Entities do not copy it; they enter each
// definition into their own map and keep the resulting entries.
struct TextureProperties
{
    TextureProperties()
        : m_sourceWidth("SourceWidth", 0u, ReadOnlyHeader()), m_sourceHeight("SourceHeight", 0u, ReadOnlyHeader()),
          m_width("Width", 0u, CategoryHeader(kSizeCategory)), m_height("Height", 0u, CategoryHeader(kSizeCategory)),
          m_mipMaps("MipMaps", true, CategoryHeader(kGeneralCategory)),
          m_wrapping("Wrapping", false, CategoryHeader(kGeneralCategory)),
          m_textureAtlas("TextureAtlas", AsciiString(), CategoryHeader(kAtlasCategory)),
          m_compression("Compression", AsciiString(), CompressionHeader())
    {
    }

    static UIPropertyEditorHeader ReadOnlyHeader()
    {
        // Stands in for each header slot that has nothing to say. The category goes in the first
        // slot, and the second takes Editable here but the drop-down in CompressionHeader.
        Abstract::AbstractAnnotation none;
        return UIPropertyEditorHeader(Category(kTextureReadOnlyCategory), Editable(false), none, none, none, none, none, none,
                                      none, none);
    }

    static UIPropertyEditorHeader CategoryHeader(char const* category)
    {
        Abstract::AbstractAnnotation none;
        return UIPropertyEditorHeader(Category(category), none, none, none, none, none, none, none, none, none);
    }

    static UIPropertyEditorHeader CompressionHeader()
    {
        Abstract::AbstractAnnotation none;
        std::vector<DropDowns::Entry> names;
        // Entries follow the order of the table, from "AsIs" to "ATC_RGBA_INTERPOLATED", so moving
        // a row also moves its entry.
        for (EntityAssetTexture::CompressionMethod const& method : EntityAssetTexture::compressionMethods)
            names.emplace_back(method.m_name);
        return UIPropertyEditorHeader(Category(kFormatCategory), DropDowns(names), none, none, none, none, none, none,
                                      none, none);
    }

    MetaDataProperty<unsigned int> m_sourceWidth;
    MetaDataProperty<unsigned int> m_sourceHeight;
    MetaDataProperty<unsigned int> m_width;
    MetaDataProperty<unsigned int> m_height;
    MetaDataProperty<bool> m_mipMaps;
    MetaDataProperty<bool> m_wrapping;
    MetaDataProperty<AsciiString> m_textureAtlas;
    MetaDataProperty<AsciiString> m_compression;
};

TextureProperties const& GetTextureProperties()
{
    // Built on the first call, so an entity created during static initialisation still finds
    // complete definitions.
    static TextureProperties const s_properties;
    return s_properties;
}

EntityAssetTexture::TextureSizeReader& TextureSizeReaderSlot()
{
    // Being local to a function, the slot is constructed before its first use, even when a static
    // initialiser in another source file installs the reader.
    static EntityAssetTexture::TextureSizeReader s_reader;
    return s_reader;
}

// Compares whole texts and folds only the letters A to Z by hand, so the result does not depend on
// the locale and all other bytes must match exactly. Both pointers must be non-null and the texts
// zero-terminated.
bool EqualsAsciiNoCase(char const* left, char const* right)
{
    for (;; ++left, ++right)
    {
        char a = *left;
        char b = *right;
        // Shifts a capital by the distance between the two alphabets: 'T' is 19 after 'A', so it
        // becomes 't', 19 after 'a'.
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        // The mismatch test has to come before the end test. For ".jp" against ".jpg" the fourth
        // step compares the terminator with 'g' and stops, so neither text is read past its end.
        if (a != b)
            return false;
        // Both characters are equal here, so one terminator means that both texts end together.
        if (a == '\0')
            return true;
    }
}

/// Sets the entry through its value setter, so listeners hear of a change.
void SetSize(UIPropertyMapEntry<unsigned int>* entry, u32 value)
{
    // An entry is null if the map gave none at construction; the other sizes are still set.
    if (entry != nullptr)
        entry->SetValue(value);
}

} // namespace

UIComponentTypeInfo& EntityAssetTexture::GetTypeInfoStatic()
{
    // Names the base record as parent, which builds it first if needed, and reuses the base's
    // contract function, so textures carry the same "EntityAsset" contract.
    static UIComponentTypeInfo s_typeInfo(AsciiString("EntityAssetTexture"), QuoinUI::GenerateCustomTypeId(),
                                          kTextureCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &EntityAssetBase::GetContracts, &EntityAssetBase::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

static UIComponentTypeInfo& s_entityAssetTextureTypeRegistration = EntityAssetTexture::GetTypeInfoStatic();

void EntityAssetTexture::SetTextureSizeReader(TextureSizeReader const& reader)
{
    TextureSizeReaderSlot() = reader;
}

GameCoreEntity* EntityAssetTexture::Builder::Create()
{
    return Internal::CreateEntity<EntityAssetTexture>(EntityAssetTexture::GetTypeInfoStatic(), AsciiString());
}

EntityAssetTexture::EntityAssetTexture(AsciiString const& path) : EntityAssetBase(path)
{
    // Replaces the record that the base constructor has just set; without this the entity would
    // report itself as "EntityAssetBase".
    SetTypeInfo(&GetTypeInfoStatic());
    TextureProperties const& properties = GetTextureProperties();
    UIPropertyMap& map = GetPropertyMap();
    // Each call enters the default, backs it up for a reset and attaches the editor header. The
    // map owns the entries, so the pointers kept here must not be deleted or outlive it.
    m_sourceWidth = properties.m_sourceWidth.EnterInto(map);
    m_sourceHeight = properties.m_sourceHeight.EnterInto(map);
    m_width = properties.m_width.EnterInto(map);
    m_height = properties.m_height.EnterInto(map);
    m_mipMaps = properties.m_mipMaps.EnterInto(map);
    m_wrapping = properties.m_wrapping.EnterInto(map);
    m_textureAtlas = properties.m_textureAtlas.EnterInto(map);
    m_compression = properties.m_compression.EnterInto(map);
}

EntityAssetTexture::~EntityAssetTexture() = default;

bool EntityAssetTexture::HandlesExtension(char const* extension) const
{
    if (extension == nullptr)
        return false;
    for (char const* known : kTextureExtensions)
    {
        // The whole text must match, dot included: ".PNG" is accepted, while "png" and ".png2" are
        // not.
        if (EqualsAsciiNoCase(extension, known))
            return true;
    }
    return false;
}

void EntityAssetTexture::CreateDefaultProperties()
{
    UIPropertyMapEntry<AsciiString>* assetPath = GetAssetPathEntry();
    if (assetPath == nullptr)
        return;
    u32 width = 0;
    u32 height = 0;
    // Leaves before any entry is touched, so a failed read keeps the earlier sizes instead of
    // writing zeros.
    if (!TextureSizeReaderSlot()(assetPath->GetValue(), width, height))
        return;
    // The source and export sizes start out equal: a 256 by 128 image sets both widths to 256 and
    // both heights to 128. Calling this again overwrites a "Width" or "Height" that was edited in
    // the meantime.
    SetSize(m_sourceWidth, width);
    SetSize(m_width, width);
    SetSize(m_sourceHeight, height);
    SetSize(m_height, height);
}

} // namespace MetaData
} // namespace GameCore
} // namespace Vantle
