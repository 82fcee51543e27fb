/*
 * Draws a window as nine cells cut from an image, so that corners keep their scaled size while
 * edges and middle stretch. A meta file name yields two sets of rectangles, one for positions and
 * one for UVs, and property changes that affect the layout mark the geometry dirty.
 * UpdateVertexBuffers then either rebuilds the clipped cells or only recolours them, and refills
 * the queue that Draw submits. The middle may take its own texture. With the nine-patch switched
 * off, vertex building and drawing fall back to the inherited texture path.
 */
#include "ui/widgets/window/ComponentWindow.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "gamecore/EntityRegistry.h"
#include "renderer/2D/VertBatchLayer.h"
#include "uimath/UIConvexHull.h"

#include <algorithm>

namespace Vantle
{

static const u32 kWindowCategoryBits = 1;
static const u8 kOpaqueAlpha = 255;

// The properties a style may set, besides those of the texture widget.
static char const* const kStyledProperties[] = {"componentscale", "smetafile", "mainbody", "drawninepatch",
                                                "scaleIfTooSmall"};

// The order the cells are built in; edges are queued over the middle and corners over the edges.
static const ComponentSegmentation::Cell kBuildOrder[] = {
    ComponentSegmentation::SEGMENT_MIDDLE,     ComponentSegmentation::SEGMENT_LEFT,
    ComponentSegmentation::SEGMENT_TOP,        ComponentSegmentation::SEGMENT_RIGHT,
    ComponentSegmentation::SEGMENT_BOTTOM,     ComponentSegmentation::SEGMENT_TOPLEFT,
    ComponentSegmentation::SEGMENT_TOPRIGHT,   ComponentSegmentation::SEGMENT_BOTTOMLEFT,
    ComponentSegmentation::SEGMENT_BOTTOMRIGHT};

// Cell buffers are kept in segmentation order without the whole rectangle.
static unsigned int BufferIndex(ComponentSegmentation::Cell cell)
{
    // Must not be given SEGMENT_WHOLE: it has no buffer, and the unsigned subtraction would wrap
    // around.
    return static_cast<unsigned int>(cell) - 1;
}

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentWindow::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentWindow"), QuoinUI::GenerateCustomTypeId(),
                                          kWindowCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentTexture::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentWindowTypeRegistration = ComponentWindow::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentWindow::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentWindow>(ComponentWindow::GetTypeInfoStatic());
}

// The dirty flag starts set, so the first vertex update builds the cells instead of recolouring
// empty buffers.
ComponentWindow::ComponentWindow() : m_segmentationDirty(true)
{
    RegisterProperty(m_componentScale, "componentscale", 1.0f);
    RegisterProperty(m_metaFile, "smetafile", AsciiString());
    RegisterProperty(m_mainBodyName, "mainbody", AsciiString());
    RegisterProperty(m_drawNinePatch, "drawninepatch", true);
    RegisterProperty(m_opaqueMidSection, "opaquemidsection", true);
    RegisterProperty(m_scaleIfTooSmall, "scaleIfTooSmall", false);
    m_mainBody.SetParentComponent(this);
    GetTextureHandler().SetPlaceholderTextureType(UIPLACEHOLDERTEXTURE_DEFAULT_BOX);
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentWindow::~ComponentWindow()
{
    m_mainBody.UnloadTexture();
}

// ---------------------------------------------------------------------------------------------
// Loading and properties.

void ComponentWindow::OnFinishedLoading()
{
    ComponentTexture::OnFinishedLoading();
    LoadSegmentation();
    // The name has to be in place before the load, which works from the handler's current name.
    m_mainBody.SetTextureName(m_mainBodyName.first->GetCachedValue());
    m_mainBody.LoadTexture();
    m_segmentationDirty = true;
}

void ComponentWindow::InitAsync()
{
    ComponentTexture::InitAsync();
    LoadSegmentation();
}

void ComponentWindow::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentTexture::OnPropertyChanged(entry);
    // Changes made during loading are skipped here because OnFinishedLoading reads the final
    // values itself.
    if (entry == nullptr || !GetFinishedLoading())
        return;
    if (entry == m_metaFile.first)
        LoadSegmentation();
    // Only the name is passed on; Update loads the texture once the handler reports itself dirty.
    if (entry == m_mainBodyName.first)
        m_mainBody.SetTextureName(m_mainBodyName.first->GetCachedValue());
    if (entry == m_metaFile.first || entry == m_mainBodyName.first || entry == m_componentScale.first ||
        entry == m_scaleIfTooSmall.first || entry == m_opaqueMidSection.first ||
        entry == GetPropertyPtr(AsciiString("texture")))
        m_segmentationDirty = true;
    if (entry == m_drawNinePatch.first)
    {
        // The cells may be out of date after a spell as a plain texture, so they are rebuilt, and
        // the clipping is redone for the mode now in use.
        m_segmentationDirty = true;
        SetClippingChanged(true);
    }
}

void ComponentWindow::OnPropertyEdited(UIPropertyMapEntryGeneric* entry)
{
    ComponentTexture::OnPropertyEdited(entry);
    if (entry != nullptr && entry == m_metaFile.first)
        ReloadSegmentation();
}

GameCore::GameCoreEntity* ComponentWindow::Clone() const
{
    GameCore::GameCoreEntity* created = ComponentTexture::Clone();
    // The inherited clone may be null or of another type; the cast below is valid only past this
    // check.
    if (created == nullptr || !created->IsInstanceOf(GetTypeInfoStatic()))
        return created;
    ComponentWindow* copy = static_cast<ComponentWindow*>(created);
    copy->m_position = m_position;
    copy->m_uv = m_uv;
    copy->m_mainBody = m_mainBody;
    // The copied handler must be pointed at its new owner, or it could go on referring to the
    // window it was copied from.
    copy->m_mainBody.SetParentComponent(copy);
    return copy;
}

void ComponentWindow::Update(float seconds)
{
    ComponentTexture::Update(seconds);
    if (m_mainBody.IsTextureDirty())
        m_mainBody.LoadTexture();
}

bool ComponentWindow::IsPropertyIncludedInStyle(AsciiString const& propertyName) const
{
    if (ComponentTexture::IsPropertyIncludedInStyle(propertyName))
        return true;
    for (char const* styled : kStyledProperties)
    {
        if (propertyName.Equals(AsciiString(styled)))
            return true;
    }
    return false;
}

void ComponentWindow::LoadSegmentation()
{
    // Both sets are reset first, so an empty name, or a lookup that fills nothing in, leaves
    // default rectangles and not those of the previous name.
    m_position = ComponentSegmentation();
    m_uv = ComponentSegmentation();
    AsciiString const& name = m_metaFile.first->GetCachedValue();
    if (!name.IsEmpty())
        ComponentWindowUtil::GetSegmentation(name, m_position, m_uv);
}

void ComponentWindow::ReloadSegmentation()
{
    // The held pair is dropped before loading; otherwise the lookup by the same name could return
    // the old rectangles again.
    ComponentWindowUtil::EraseSegmentationPair(m_metaFile.first->GetCachedValue());
    LoadSegmentation();
    m_segmentationDirty = true;
}

// ---------------------------------------------------------------------------------------------
// Geometry.

void ComponentWindow::UpdateClipping()
{
    // Unlike UpdateVertexBuffers, this rebuilds the cells whatever the dirty flag says, since
    // their vertices are cut to the clip bounds.
    ComponentTexture::UpdateClipping();
    UpdateSegmentationClipping();
}

float ComponentWindow::ReadFloat(char const* name) const
{
    UIPropertyMapEntryGeneric* entry = const_cast<ComponentWindow*>(this)->GetPropertyPtr(AsciiString(name));
    // The type is checked before the cast, so a missing property or one that is not a float reads
    // as 0.
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<float>())
        return 0.0f;
    return static_cast<UIPropertyMapEntry<float>*>(entry)->GetCachedValue();
}

// The scale on one axis: k, or the side over the image's side when the window is too small for
// the scaled image, but never below -k.
static float AxisScale(float k, bool scaleIfTooSmall, float side, float imageSide)
{
    // With k = 2 and an image side of 100, a side of 250 keeps 2, while a side of 150 is below 200
    // and gives 1.5. A zero image side returns k and avoids the division. The negated comparison
    // also sends a NaN side to k.
    if (!scaleIfTooSmall || !(side < k * imageSide) || imageSide == 0.0f)
        return k;
    return std::max(side / imageSide, -k);
}

void ComponentWindow::UpdateSegmentationClipping()
{
    QuoinUI::Clipping::UIConvexHull const& clip = GetScreenSpaceClippingBounds();
    // Leaves before touching the cells, the queue or the dirty flag, so a rebuild that was pending
    // stays pending for a later call.
    if (!IsEnabled() || !m_drawNinePatch.first->GetCachedValue() || !IsVisible() || !IsOnScreen() ||
        !clip.IsValid() || GetTextureHandler().GetGameTextureContainer() == nullptr)
        return;
    VantleRectangleT<int> const& w = m_position.m_rects[ComponentSegmentation::SEGMENT_WHOLE];
    float const wl = static_cast<float>(w.left);
    float const wt = static_cast<float>(w.top);
    float const wr = static_cast<float>(w.right);
    float const wb = static_cast<float>(w.bottom);
    float const width = ReadFloat("width");
    float const height = ReadFloat("height");
    float const k = m_componentScale.first->GetCachedValue();
    bool const shrink = m_scaleIfTooSmall.first->GetCachedValue();
    // The axes are scaled independently: a window too narrow but tall enough shrinks its cells in
    // width only, so corners may lose their proportions.
    float const sx = AxisScale(k, shrink, width, wr - wl);
    float const sy = AxisScale(k, shrink, height, wb - wt);
    _Vector3<float> const origin = GetOriginFromPosition();

    VantleRectangleT<float> local[ComponentSegmentation::SEGMENT_COUNT];
    for (unsigned int cell = ComponentSegmentation::SEGMENT_TOPLEFT; cell < ComponentSegmentation::SEGMENT_COUNT; ++cell)
    {
        VantleRectangleT<int> const& c = m_position.m_rects[cell];
        float const cellWidth = static_cast<float>(c.right - c.left) * sx;
        float const cellHeight = static_cast<float>(c.bottom - c.top) * sy;
        float const xl = (static_cast<float>(c.left) - wl) * sx;
        float const xr = (static_cast<float>(c.right) - wl) * sx;
        float const yt = (static_cast<float>(c.top) - wt) * sy;
        float const yb = (static_cast<float>(c.bottom) - wt) * sy;
        // Keeps the cell's scaled distance from the image's right side as its distance from the
        // window's right side. For an image 100 wide at scale 1 in a window 300 wide, a middle
        // cell from 20 to 80 ends at 300 - (100 - 80) = 280, and so spans 20 to 280.
        float const anchoredRight = width - (wr - static_cast<float>(c.right)) * sx;
        float const anchoredBottom = height - (wb - static_cast<float>(c.bottom)) * sy;
        // Cells are numbered row by row after the whole rectangle: cell 6 gives column 2 and row
        // 1, the right cell of the middle row.
        unsigned int const column = (cell - 1) % 3;
        unsigned int const row = (cell - 1) / 3;
        VantleRectangleT<float> r;
        // Left column keeps its place, the middle stretches to the right one (never inverting),
        // the right column hangs from the window's right side; likewise for rows.
        r.left = column == 2 ? anchoredRight - cellWidth : xl;
        // In a window only 30 wide, that same middle cell would end at 10, left of its start at
        // 20; the maximum collapses it to zero width instead.
        r.right = column == 0 ? xr : (column == 1 ? std::max(anchoredRight, xl) : anchoredRight);
        r.top = row == 2 ? anchoredBottom - cellHeight : yt;
        r.bottom = row == 0 ? yb : (row == 1 ? std::max(anchoredBottom, yt) : anchoredBottom);
        // Turns coordinates measured from the window's left top corner into ones relative to its
        // origin, as the absolute transform is applied to them below.
        local[cell] = VantleRectangleT<float>(r.left - origin.x, r.top - origin.y, r.right - origin.x,
                                              r.bottom - origin.y);
    }

    VantleRectangleT<float> const bounds = GetUVBounds();
    _Vector2<float> const uvOrigin(bounds.left, bounds.top);
    _Vector2<float> const uvSize(bounds.right - bounds.left, bounds.bottom - bounds.top);
    VantleRectangleT<int> const& uvWhole = m_uv.m_rects[ComponentSegmentation::SEGMENT_WHOLE];
    VantleRectangleT<float> uv[ComponentSegmentation::SEGMENT_COUNT];
    // Starts at 0, unlike the position loop, because the whole rectangle's UVs may be needed for
    // the middle cell.
    for (unsigned int cell = 0; cell < ComponentSegmentation::SEGMENT_COUNT; ++cell)
        uv[cell] = ComponentWindowUtil::GetAdjustedUVRect(uvWhole, m_uv.m_rects[cell], uvOrigin, uvSize);
    // A separate body texture is mapped with the whole rectangle's UVs, not with the slice that
    // the middle occupies in the main image.
    if (m_mainBody.IsLoaded())
        uv[ComponentSegmentation::SEGMENT_MIDDLE] = uv[ComponentSegmentation::SEGMENT_WHOLE];

    Colour const colour = GetAbsoluteColour();
    // The colour goes into the vertices here, in the same 0 to 255 floats that UpdateVertexBuffers
    // writes, so a rebuild needs no recolouring pass.
    _Vector4<float> const channels(static_cast<float>(colour.GetRed()), static_cast<float>(colour.GetGreen()),
                                   static_cast<float>(colour.GetBlue()), static_cast<float>(colour.GetAlpha()));
    UIComponentTransform const transform = GetAbsoluteTransform();
    for (ComponentSegmentation::Cell cell : kBuildOrder)
        ComponentWindowUtil::CalculateClippedVertexBuffer(local[cell], uv[cell], transform, clip,
                                                          m_cells[BufferIndex(cell)], channels);
    // Cleared only once the nine cells are built, and before queueing, which reads the finished
    // buffers.
    m_segmentationDirty = false;
    QueueDrawVertexBuffers();
}

void ComponentWindow::UpdateVertexBuffers()
{
    if (!m_drawNinePatch.first->GetCachedValue())
    {
        // Drops the queued cells, so none linger from the time the nine-patch was on.
        m_drawQueue.Clear();
        ComponentTexture::UpdateVertexBuffers();
        return;
    }
    if (m_segmentationDirty)
    {
        // This call also colours and queues the cells, so nothing is left to do after it.
        UpdateSegmentationClipping();
        return;
    }
    Colour const colour = GetAbsoluteColour();
    for (VertBatchBuffer& cell : m_cells)
    {
        VertBatchVertex* vertices = cell.GetWritableVertices();
        // Recolours in place: positions and UVs stay valid while the geometry is not dirty, and a
        // cell without vertices is passed over.
        for (u32 i = 0; i < cell.GetCount(); ++i)
        {
            vertices[i].r = static_cast<float>(colour.GetRed());
            vertices[i].g = static_cast<float>(colour.GetGreen());
            vertices[i].b = static_cast<float>(colour.GetBlue());
            vertices[i].a = static_cast<float>(colour.GetAlpha());
        }
    }
    // Queued again even though only colours changed, because the middle's blend mode depends on
    // alpha: going from 255 to 254 must turn blending back on.
    QueueDrawVertexBuffers();
}

void ComponentWindow::QueueDrawVertexBuffers()
{
    // Both are emptied before the check below, so a window without valid clip bounds or a main
    // texture ends with nothing queued.
    ClearVertices();
    m_drawQueue.Clear();
    ComponentTextureHandler& main = GetTextureHandler();
    GameTextureContainer const* mainTexture = main.GetGameTextureContainer();
    if (!GetScreenSpaceClippingBounds().IsValid() || mainTexture == nullptr)
        return;
    GameTextureContainer const* bodyTexture = m_mainBody.IsLoaded() ? m_mainBody.GetGameTextureContainer() : nullptr;
    VertBatchBuffer const& middle = m_cells[BufferIndex(ComponentSegmentation::SEGMENT_MIDDLE)];
    // The middle is drawn unblended only when this cannot be told apart by colour or mode: alpha
    // must be exactly 255 and the main texture must use plain alpha blending. That main mode
    // decides even when a body texture is drawn, whose own blend mode is then ignored. An image
    // with transparent texels in its middle needs "opaquemidsection" off, as they would be written
    // without mixing.
    if (m_opaqueMidSection.first->GetCachedValue() && GetAbsoluteColour().GetAlpha() == kOpaqueAlpha &&
        main.m_blendMode == VERTBATCHBLENDMODE_ALPHA)
        m_drawQueue.QueueDrawTriFan(middle, bodyTexture != nullptr ? bodyTexture : mainTexture,
                                    VERTBATCHBLENDMODE_NONE);
    else if (bodyTexture != nullptr)
        m_drawQueue.QueueDrawTriFan(middle, bodyTexture, m_mainBody.m_blendMode);
    else
        m_drawQueue.QueueDrawTriFan(middle, mainTexture, main.m_blendMode);
    // The middle is already queued, so it is skipped here; the eight others use the main texture
    // even when the middle has its own.
    for (ComponentSegmentation::Cell cell : kBuildOrder)
    {
        if (cell != ComponentSegmentation::SEGMENT_MIDDLE)
            m_drawQueue.QueueDrawTriFan(m_cells[BufferIndex(cell)], mainTexture, main.m_blendMode);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void ComponentWindow::Draw(VertBatchLayer* layer)
{
    if (!m_drawNinePatch.first->GetCachedValue())
    {
        ComponentTexture::Draw(layer);
        return;
    }
    // A fully transparent window submits nothing, though its queue is kept for when its alpha
    // rises again.
    if (layer == nullptr || !IsOnScreen() || GetAbsoluteColour().GetAlpha() == 0 || m_drawQueue.IsEmpty())
        return;
    m_drawQueue.Draw(layer, GetColourBoostEffect());
}

} // namespace Vantle
