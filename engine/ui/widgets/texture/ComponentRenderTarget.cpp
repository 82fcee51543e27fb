/*
 * Gives a named draw layer the rectangle and matrix it needs to render into a texture of the
 * widget's size. Update does the work: it rounds the client bounds to pixels, looks the layer up
 * by name, recalculates the widget's transform and hands over its inverse. No pointer to the layer
 * is kept between updates, so a layer that appears later, or a changed layer name, is picked up by
 * the next update. The load and property hooks keep clipsChildren true, whatever the data sets.
 */
#include "ui/widgets/texture/ComponentRenderTarget.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"
#include "ui/ComponentDrawLayer.h"
#include "ui/UserInterfaceManager.h"
#include "uimath/Clipping.h"
#include "uimath/QuoinUIUtil.h"
#include "uimath/UIComponentTransform.h"

namespace Vantle
{

static const u32 kRenderTargetCategoryBits = 1;
static char const* const kClipsChildrenProperty = "clipsChildren";

// The record is built on the first call, from wherever it comes. Its arguments call the parent's
// own function, so the parent record exists first.
UIComponentTypeInfo& ComponentRenderTarget::GetTypeInfoStatic()
{
    // It counts as drawing, as every built-in visual that shows a picture does; its own draw adds
    // nothing, the layer it feeds does.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentRenderTarget"), QuoinUI::GenerateCustomTypeId(),
                                          kRenderTargetCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentRenderTargetTypeRegistration = ComponentRenderTarget::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentRenderTarget::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentRenderTarget>(ComponentRenderTarget::GetTypeInfoStatic());
}

ComponentRenderTarget::ComponentRenderTarget()
{
    RegisterProperty(m_renderTargetLayerName, "renderTargetLayerName", AsciiString());
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentRenderTarget::~ComponentRenderTarget() = default;

// Forces clipsChildren to true. The value is written only while it is false: should the write come
// back through OnPropertyChanged, that pass finds true and stops.
void ComponentRenderTarget::ClipChildren()
{
    UIPropertyMapEntryGeneric* entry = GetPropertyPtr(AsciiString(kClipsChildrenProperty));
    if (entry == nullptr || entry->GetType() != UIPropertyType::UIPT_bool)
        return;
    UIPropertyMapEntry<bool>* clips = static_cast<UIPropertyMapEntry<bool>*>(entry);
    if (!clips->GetValue())
        clips->SetValue(true);
}

void ComponentRenderTarget::OnFinishedLoading()
{
    ComponentVisual::OnFinishedLoading();
    // OnPropertyChanged ignores changes until loading has finished, so a false read from the data
    // is overruled here.
    ClipChildren();
}

void ComponentRenderTarget::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    if (entry != nullptr && GetFinishedLoading() && entry == GetPropertyPtr(AsciiString(kClipsChildrenProperty)))
        ClipChildren();
}

void ComponentRenderTarget::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    if (!IsVisible() || !UserInterfaceManager::IsInstanceValid())
        return;
    VantleRectangleT<float> const client = GetClientBounds();
    int const width = static_cast<int>(QuoinUIUtil::RoundToNearestPixel(client.right - client.left));
    int const height = static_cast<int>(QuoinUIUtil::RoundToNearestPixel(client.bottom - client.top));
    AsciiString const& layerName = GetRenderTargetLayerName();
    // A side that rounds to 0, such as a width of 0.3, or a missing name leaves the layer's last
    // bounds and matrix untouched.
    if (width < 1 || height < 1 || layerName.IsEmpty())
        return;
    ComponentDrawLayer* layer = UserInterfaceManager::GetInstance()->GetComponentDrawLayer(layerName);
    if (layer == nullptr)
        return;
    layer->SetRenderTargetBounds(VantleRectangleT<int>(static_cast<int>(QuoinUIUtil::RoundToNearestPixel(client.left)),
                                                       static_cast<int>(QuoinUIUtil::RoundToNearestPixel(client.top)),
                                                       static_cast<int>(QuoinUIUtil::RoundToNearestPixel(client.right)),
                                                       static_cast<int>(QuoinUIUtil::RoundToNearestPixel(client.bottom))));
    // The stored transform is the last post-update's; this frame's placement is worked out now, so
    // that a new or moved widget's picture is right in the frame that draws it.
    CalculateAbsoluteTransform();
    // Must follow the recalculation. For an unscaled, unrotated widget at x = 300 the inverse
    // takes screen x 310 to 10, in the same widget space as the bounds.
    layer->SetRenderTargetModelMatrix(GetAbsoluteTransformInverse().ToMtx44());
}

void ComponentRenderTarget::GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const
{
    // The two vectors are a start and an extent: v begins at 1 and ends at 1 - 1 = 0.
    QuoinUI::Clipping::SetConvexHullFromRectangle(GetClientBounds(), _Vector2<float>(0.0f, 1.0f),
                                                  _Vector2<float>(1.0f, -1.0f), hull);
}

} // namespace Vantle
