/*
 * Provides a node for grouping references that passes as a reference itself but has no asset to
 * load. Because it both fulfils and demands the same contract, folders can stand where references
 * stand and can contain further folders. Its row colours are fixed in the constructor, as darker
 * versions of the in-use colours.
 */
#include "bundles/BundleFolder.h"

#include "core/math/Colour.h"
#include "gamecore/EntityHeader.h"
#include "gamecore/EntityRegistry.h"

namespace Vantle
{
namespace Bundle
{

static const u32 kFolderCategoryBits = 1;
static char const* const kFolderContract = "BundleAsset";
static const u32 kFolderRowColour = 0xFF39B54Au;
static const u32 kFolderSelectedRowColour = 0xFF7CC576u;
/// Folders show their colours darkened to three quarters.
static const float kFolderShade = 0.75f;

/// Red, green and blue scaled and truncated; alpha kept.
static u32 Shade(u32 argb)
{
    // Example: 0xFF39B54A has the channels 57, 181 and 74; three quarters are 42.75, 135.75 and
    // 55.5, truncated to 42, 135 and 55, which gives 0xFF2A8737.
    u32 result = argb & 0xFF000000u;
    for (u32 shift = 0; shift <= 16; shift += 8)
    {
        u32 const channel = static_cast<u32>(static_cast<float>((argb >> shift) & 0xFFu) * kFolderShade);
        result |= channel << shift;
    }
    return result;
}

UIComponentTypeInfo& BundleFolder::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("BundleFolder"), QuoinUI::GenerateCustomTypeId(),
                                          kFolderCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &BundleFolder::GetContracts, &BundleAssetReference::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

static UIComponentTypeInfo& s_bundleFolderTypeRegistration = BundleFolder::GetTypeInfoStatic();

void BundleFolder::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName(kFolderContract));
    sets.m_second.insert(UIComponentTypeInfo::ContractName(kFolderContract));
}

GameCore::GameCoreEntity* BundleFolder::Builder::Create()
{
    return GameCore::Internal::CreateEntity<BundleFolder>(BundleFolder::GetTypeInfoStatic());
}

BundleFolder::BundleFolder()
{
    // The base constructor has already set its own type record and idle colours; this body runs
    // afterwards and replaces both.
    SetTypeInfo(&GetTypeInfoStatic());
    GameCore::EntityHeader& header = GetEditorHeader();
    header.SetEditorRowColour(Colour(Shade(kFolderRowColour)));
    header.SetEditorSelectedRowColour(Colour(Shade(kFolderSelectedRowColour)));
    SetEditorHeaderDirty();
}

} // namespace Bundle
} // namespace Vantle
