/*
 * Turns the texture name and sampling properties of a bundle entity into a request to the bundle
 * manager for a shared texture. The constructor enters the properties in the entity's map and
 * keeps pointers to the entries. OnPropertyChanged then keeps two derived values, the normalized
 * name and the numeric rescale method, in step with them, while the other three settings are read
 * from their entries on demand. FetchAssetFromBundleManager passes all five on and stores the
 * asset it gets back.
 */
#include "bundles/BundleTextureReference.h"

#include "bundles/BundleManager.h"
#include "bundles/BundlePropertyHeader.h"
#include "bundles/BundleTexture.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/metadata/MetaDataProperty.h"

namespace Vantle
{
namespace Bundle
{

using GameCore::MetaData::MetaDataProperty;

static const u32 kTextureReferenceCategoryBits = 1;
static char const* const kTextureReferenceContract = "BundleAsset";
static char const* const kTextureCategory = "Texture";
static char const* const kTexturePickerEditor = "TexPicker";
static char const* const kRenamePrefix = "BundleTexture";
static char const* const kPadText = "Pad";
static char const* const kScaleText = "Scale";
static const u32 kRescalePad = 0;
static const u32 kRescaleScale = 1;

// One shared descriptor, built on the first call. Being local to the function, it does not depend
// on the order in which source files initialise their globals.
static MetaDataProperty<AsciiString> const& GetTextureNameProperty()
{
    using namespace GameCore::PropertyAnnotations;
    static MetaDataProperty<AsciiString> const s_property(
        "TextureName", AsciiString(), MakePropertyHeader(Category(kTextureCategory), EditorParam(kTexturePickerEditor)));
    return s_property;
}

static MetaDataProperty<bool> const& GetMipMapsProperty()
{
    using namespace GameCore::PropertyAnnotations;
    static MetaDataProperty<bool> const s_property("MipMaps", true, MakePropertyHeader(Category(kTextureCategory)));
    return s_property;
}

static MetaDataProperty<bool> const& GetTextureWrapProperty()
{
    using namespace GameCore::PropertyAnnotations;
    static MetaDataProperty<bool> const s_property("TextureWrap", true, MakePropertyHeader(Category(kTextureCategory)));
    return s_property;
}

static MetaDataProperty<bool> const& GetFilterProperty()
{
    using namespace GameCore::PropertyAnnotations;
    static MetaDataProperty<bool> const s_property("Filter", true, MakePropertyHeader(Category(kTextureCategory)));
    return s_property;
}

static MetaDataProperty<AsciiString> const& GetUpscaleMethodProperty()
{
    using namespace GameCore::PropertyAnnotations;
    static MetaDataProperty<AsciiString> const s_property(
        "UpscaleMethod", AsciiString(kScaleText),
        MakePropertyHeader(DropDowns(DropDowns::Entry(kScaleText), DropDowns::Entry(kPadText))));
    return s_property;
}

UIComponentTypeInfo& BundleTextureReference::GetTypeInfoStatic()
{
    // The base class's record is an argument here, so it exists before this one is built.
    static UIComponentTypeInfo s_typeInfo(AsciiString("BundleTextureReference"), QuoinUI::GenerateCustomTypeId(),
                                          kTextureReferenceCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &BundleTextureReference::GetContracts,
                                          &BundleAssetReference::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Forces the type record to be built during static initialisation instead of at the first
// instance.
static UIComponentTypeInfo& s_bundleTextureReferenceTypeRegistration = BundleTextureReference::GetTypeInfoStatic();

void BundleTextureReference::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName(kTextureReferenceContract));
}

GameCore::GameCoreEntity* BundleTextureReference::Builder::Create()
{
    return GameCore::Internal::CreateEntity<BundleTextureReference>(BundleTextureReference::GetTypeInfoStatic());
}

// Any rescale method other than 0 counts as SCALE. With wrap false, method 0, mip maps on and
// filtering on, the suffix is " (MIPS,PAD,CLAMP,FILTER)", an order that differs from that of the
// parameters.
AsciiString BundleTextureReference::CreateUniqueIDString(AsciiString const& name, bool wrap, u32 rescaleMethod,
                                                         bool mipMaps, bool filter)
{
    AsciiString id = CreateName(name);
    id.Append(" (");
    id.Append(mipMaps ? "MIPS," : "NOMIPS,");
    id.Append(rescaleMethod != kRescalePad ? "SCALE," : "PAD,");
    id.Append(wrap ? "WRAP," : "CLAMP,");
    id.Append(filter ? "FILTER" : "NOFILTER");
    id.Append(")");
    return id;
}

// The rescale method starts at 1 to agree with the "Scale" default of the property before any
// change arrives.
BundleTextureReference::BundleTextureReference()
    : m_textureNameEntry(nullptr), m_mipMapsEntry(nullptr), m_wrapEntry(nullptr), m_filterEntry(nullptr),
      m_upscaleMethodEntry(nullptr), m_rescaleMethod(kRescaleScale)
{
    SetTypeInfo(&GetTypeInfoStatic());
    UIPropertyMap& map = GetPropertyMap();
    m_textureNameEntry = EnterProperty(GetTextureNameProperty(), map);
    m_mipMapsEntry = EnterProperty(GetMipMapsProperty(), map);
    m_wrapEntry = EnterProperty(GetTextureWrapProperty(), map);
    m_filterEntry = EnterProperty(GetFilterProperty(), map);
    m_upscaleMethodEntry = EnterProperty(GetUpscaleMethodProperty(), map);
    if (m_textureNameEntry != nullptr)
        m_textureName = BundleManager::NormalizePath(m_textureNameEntry->GetValue());
}

// Without an entry the answer is true, the same as the property's default; GetWrap and GetFilter
// follow the same rule.
bool BundleTextureReference::GetMipMaps() const
{
    return m_mipMapsEntry == nullptr || m_mipMapsEntry->GetValue();
}

bool BundleTextureReference::GetWrap() const
{
    return m_wrapEntry == nullptr || m_wrapEntry->GetValue();
}

bool BundleTextureReference::GetFilter() const
{
    return m_filterEntry == nullptr || m_filterEntry->GetValue();
}

void BundleTextureReference::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    BundleAssetReference::OnPropertyChanged(entry);
    // A null entry would compare equal to a property pointer that is itself null, and the branch
    // would then dereference it.
    if (entry == nullptr)
        return;
    if (entry == m_textureNameEntry)
    {
        // Renaming gets the text as entered; asset requests use the normalized form.
        RenameFromName(kRenamePrefix, m_textureNameEntry->GetValue());
        m_textureName = BundleManager::NormalizePath(m_textureNameEntry->GetValue());
    }
    else if (entry == m_upscaleMethodEntry)
    {
        m_rescaleMethod = m_upscaleMethodEntry->GetValue().Equals(AsciiString(kPadText)) ? kRescalePad : kRescaleScale;
    }
}

// Needs all five entries to exist. A rescale method of 2 is stored as "Scale", which
// OnPropertyChanged maps to 1.
void BundleTextureReference::SetupNiceValues(AsciiString const& name, bool wrap, u32 rescaleMethod, bool mipMaps,
                                             bool filter)
{
    m_wrapEntry->SetValue(wrap);
    m_upscaleMethodEntry->SetValue(AsciiString(rescaleMethod != kRescalePad ? kScaleText : kPadText));
    m_mipMapsEntry->SetValue(mipMaps);
    m_filterEntry->SetValue(filter);
    SetId(CreateUniqueIDString(name, wrap, rescaleMethod, mipMaps, filter));
    SetEditorHeaderDirty();
    // Written last so that a change of name is handled with the settings and the id already final.
    m_textureNameEntry->SetValue(name);
}

void BundleTextureReference::FetchAssetFromBundleManager()
{
    if (GetAsset())
        return;
    BundleTexturePtr const handle = BundleManager::GetInstance()->LoadTextureInternal(
        m_textureName, GetWrap(), m_rescaleMethod, GetMipMaps(), GetFilter(), false, BundleManager::EntityWeakPtr(this));
    // The handle is weak, so this strong pointer keeps the texture alive while a base-class
    // pointer is made from it.
    SmartPtr<BundleTexture> const texture = handle.Lock();
    SetAsset(SmartPtr<BundleAsset>(texture.Get()));
}

} // namespace Bundle
} // namespace Vantle
