// The UI manager's drawing of its layers: the render state around each draw, the matrices of
// the screen or of a layer's render target, rendering into render targets, and the debug layer.
#include "ui/UserInterfaceManager.h"

#include "core/math/Colour.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/FragmentCounter.h"
#include "renderer/DisplayManager.h"
#include "renderer/GPUDebugging.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture2DRenderTarget.h"
#include "text/fonts/FontInterface.h"
#include "ui/ComponentDrawLayer.h"
#include "ui/UIBackupRenderState.h"
#include "ui/UIPropertyValue.h"
#include "ui/UIRenderTargetContainer.h"
#include "ui/components/Component.h"
#include "definitions/UIComponentTypeInfo.h"
#include "ui/debug/QuoinUIStatistics.h"
#include "ui/focus/DpadFocusManager.h"
#include "ui/heatmaps/HeatMapTextureContainer.h"

#include <string>

namespace Vantle
{

// Draws the interface one numbered layer at a time. DrawLayer saves the current render state, sets
// the state the UI needs, draws either the debug layer or a component layer through one shared
// batch, and puts the state back. For a component layer the draw list is processed first, then the
// matrices of the screen or of the layer's render target are loaded, and only then are the batch's
// layers drawn. DrawToRenderTarget wraps a caller's delegate in the same save and restore, but
// uses a second batch.
static const u16 kBatchAtlasSize = 2048;
static const int kBatchMaxVertices = 20000;
/// The projection's depth scale and offset: 1/1001.
static const float kRenderTargetDepthScale = 1.0f / 1001.0f;
static const u32 kDrawLayerEventColour = 0;
static char const* const kMissingLayerName = "<NULL>";
/// The widget that sends its children into a render-target layer, and the property naming it.
static char const* const kRenderTargetTypeName = "ComponentRenderTarget";
static char const* const kRenderTargetLayerProperty = "renderTargetLayerName";

// The component is a render-target widget or derives from one. The widget lives above the manager,
// so it is recognised by its type record's name.
static bool IsRenderTargetWidget(Component const* component)
{
    AsciiString const name(kRenderTargetTypeName);
    // The walk begins at the component's own type and climbs through its parents, so a derived
    // widget matches at a later step. A chain that ends without the name gives false.
    for (UIComponentTypeInfo* type = component->GetTypeInfo(); type != nullptr; type = type->GetParent())
    {
        if (type->GetTypeName().Equals(name))
            return true;
    }
    return false;
}

// A batch made late takes the debug-layer mode set before it existed.
static VertBatchBase* MakeBatch(std::unique_ptr<VertBatchBase>& batch, bool debugLayerMode)
{
    // The batch is built on the first request and stays in the caller's unique_ptr. The mode
    // argument counts only at that moment: a later call with another mode returns the existing
    // batch unchanged.
    if (!batch)
    {
        batch.reset(new VertBatch_GLES2(kBatchAtlasSize, kBatchAtlasSize, kBatchMaxVertices, 1, 0));
        batch->SetDebugLayerMode(debugLayerMode);
        // A draw layer's batch layers are drawn one after another through the layer's matrices.
        batch->SetLayersDrawnInOrder(true);
    }
    return batch.get();
}

// Every layer drawn through DrawLayer shares this batch, so its content lasts only until the next
// layer uses it. The manager keeps ownership of the returned pointer.
VertBatchBase* UserInterfaceManager::GetLayerBatch()
{
    return MakeBatch(m_layerBatch, m_debugLayerMode);
}

// The areas are stored on the shared batch, which is created here if nothing has been drawn yet.
// PerformDrawLayer takes them off while it draws a render target's layer.
void UserInterfaceManager::SetCoveredAfterLayers(std::vector<VantleRectangleT<float> > const& areas)
{
    GetLayerBatch()->SetCoveredAfterwards(areas);
}

void UserInterfaceManager::Draw(i32 layerNumber)
{
    DrawLayer(this, layerNumber);
}

void UserInterfaceManager::DrawLayer(QuoinUI::IComponentDrawLayerSource* source, i32 layerNumber)
{
    // Counted before the checks below, so the statistics also see requests that end up drawing
    // nothing.
    GetStatistics().OnDraw(layerNumber);
    // The display check matters for what follows: PreDraw and PostDraw use the instance without
    // testing it again.
    if (!ShouldDrawLayer(source, layerNumber) || !IsDrawEnabled() || DisplayManager::GetInstance() == nullptr)
        return;
    // The layer stays null for the debug number, and may be null when the source has no such
    // layer. The tests below tell the two apart by number, so an unknown layer opens and closes
    // its event group but draws nothing.
    ComponentDrawLayer* layer = layerNumber == kDebugLayerNumber ? nullptr : source->GetComponentDrawLayer(layerNumber);
    std::string const groupName = std::string("UserInterfaceManager::DrawLayer(") +
                                  (layer != nullptr ? layer->GetName()._GetPtr() : kMissingLayerName) + ", " +
                                  std::to_string(layerNumber) + ")";
    GPUDebugging::BeginEventGroup(kDrawLayerEventColour, groupName.c_str());
    FragmentCounter& fragments = FragmentCounter::GetInstance();
    // The label is built only while counting is on, which spares a string for each layer
    // otherwise.
    if (fragments.IsEnabled())
    {
        fragments.SetLayer(std::string("ui ") + (layer != nullptr ? layer->GetName()._GetPtr() : kMissingLayerName));
    }
    if (layerNumber == kDebugLayerNumber || (layer != nullptr && !layer->IsEmpty()))
    {
        // PreDraw and PostDraw must run as a pair on this same object. An empty layer skips both,
        // so it costs no state changes.
        UIBackupRenderState state;
        PreDraw(state);
        if (layerNumber == kDebugLayerNumber)
            PerformDrawDebugLayer(GetLayerBatch());
        else
            PerformDrawLayer(layer, GetLayerBatch());
        PostDraw(state);
    }
    GPUDebugging::EndEventGroup();
}

// Saving comes before setting: in the reverse order PostDraw would restore the UI's own values. A
// setting newly changed here needs a field in the state and a line in PostDraw, or it leaks into
// whatever is drawn next.
void UserInterfaceManager::PreDraw(UIBackupRenderState& state)
{
    DisplayManager* display = DisplayManager::GetInstance();
    FontInterface* fonts = FontInterface::GetInstance();
    state.m_fontVerticalSign = fonts->GetVerticalSign();
    state.m_cullMode = display->GetCullMode();
    state.m_wrapS = display->GetTextureWrapS();
    state.m_wrapT = display->GetTextureWrapT();
    state.m_depthTest = display->GetDepthBuffer();
    state.m_depthWrite = display->GetDepthBufferWrite();
    state.m_depthFunc = display->GetDepthFunc();
    state.m_alphaBlend = display->GetAlphaBlend();
    state.m_srcBlend = display->GetSrcBlend();
    state.m_destBlend = display->GetDestBlend();
    state.m_srcBlendAlpha = display->GetSrcBlendAlpha();
    state.m_destBlendAlpha = display->GetDestBlendAlpha();
    // All the stacks are kept because LoadMatrices overwrites the projection, view, world and
    // texture matrices.
    for (int i = 0; i < MatrixManager::MATRIXSTACK_COUNT; ++i)
        state.m_matrices[i] = MatrixManager::GetCurrentMatrix(static_cast<MatrixManager::Stack>(i));
    // Text is laid out y-up; the UI's space grows downwards.
    fonts->SetVerticalSign(-1.0f);
    display->SetCullMode(VANTLECULL_NONE);
    display->SetTextureWrapS(0, TextureSamplerSettings::WRAP_REPEAT);
    display->SetTextureWrapT(0, TextureSamplerSettings::WRAP_REPEAT);
    // Depth testing is off by default, and PerformDrawLayer turns it on for layers that ask for
    // it. The comparison set below then lets a fragment of equal depth pass.
    display->SetDepthBuffer(false);
    display->SetDepthBufferWrite(false);
    display->SetDepthFunc(VANTLECOMPARISON_LESSEQUAL);
    display->SetAlphaBlend(true);
    // Ordinary alpha blending: a source alpha of 0.25 gives 0.25 of the source colour plus 0.75 of
    // what is already there.
    display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA, VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA);
}

// Mirrors PreDraw setting for setting. It also undoes the depth test that PerformDrawLayer may
// have switched on.
void UserInterfaceManager::PostDraw(UIBackupRenderState const& state)
{
    DisplayManager* display = DisplayManager::GetInstance();
    FontInterface::GetInstance()->SetVerticalSign(state.m_fontVerticalSign);
    display->SetCullMode(state.m_cullMode);
    display->SetTextureWrapS(0, state.m_wrapS);
    display->SetTextureWrapT(0, state.m_wrapT);
    display->SetDepthBuffer(state.m_depthTest);
    display->SetDepthBufferWrite(state.m_depthWrite);
    display->SetDepthFunc(state.m_depthFunc);
    display->SetAlphaBlend(state.m_alphaBlend);
    display->SetSrcDestBlend(state.m_srcBlend, state.m_destBlend, state.m_srcBlendAlpha, state.m_destBlendAlpha);
    for (int i = 0; i < MatrixManager::MATRIXSTACK_COUNT; ++i)
        MatrixManager::SetCurrentMatrix(static_cast<MatrixManager::Stack>(i), state.m_matrices[i]);
}

// View and projection are multiplied into the projection slot and the other three stacks become
// identity, so nothing is transformed twice. The view stands on the left because it applies first:
// the translations sit in the matrices' last row. The upload comes last, once all four are set.
void UserInterfaceManager::LoadMatrices(_Matrix44<float> const& view, _Matrix44<float> const& projection)
{
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION, view * projection);
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_VIEW, _Matrix44<float>::Identity);
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD, _Matrix44<float>::Identity);
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_TEXTURE, _Matrix44<float>::Identity);
    MatrixManager::_UploadCurrentMatrices(false);
}

// Expects PreDraw to have run, since it changes only the depth test and the matrices and leaves
// restoring them to PostDraw.
void UserInterfaceManager::PerformDrawLayer(ComponentDrawLayer* layer, VertBatchBase* batch)
{
    if (layer == nullptr || layer->IsEmpty())
        return;
    GetStatistics().OnDrawLayer(layer->GetLayerIndex());
    if (layer->IsDepthTestEnabled())
        DisplayManager::GetInstance()->SetDepthBuffer(true);
    // The flag is up only while the draw list is processed, not while the batch is drawn.
    m_sceneLocked = 1;
    ProcessDrawList(layer, batch, true);
    m_sceneLocked = 0;
    BeginRenderDrawLayer(layer);
    // A layer meant for a render target that is not taking drawing (no bounds yet, or a target
    // that would not begin) keeps its content off the screen.
    bool const flush = !layer->HasRenderTarget() || layer->GetRenderTargetContainer().IsRendering();
    // The shared batch can hold more layers than this one needs, so the count is the smaller of
    // the batch's layers and the used count plus one. With 8 layers in the batch and a used count
    // of 2, layers 0 to 2 are drawn.
    int count = batch->GetNumLayers();
    int const used = layer->GetUsedBatchLayerCount() + 1;
    if (used < count)
        count = used;
    // The areas covered afterwards are the screen's: a render target's layer lies elsewhere.
    std::vector<VantleRectangleT<float> > const covered =
        layer->HasRenderTarget() ? batch->GetCoveredAfterwards() : std::vector<VantleRectangleT<float> >();
    if (!covered.empty())
        batch->SetCoveredAfterwards({});
    // A backdrop that fills the screen is copied there rather than shaded again each frame.
    if (flush && !layer->HasRenderTarget() && count > 0)
        m_backdropCopy.DrawFirstCall(*batch->GetLayer(0));
    for (int i = 0; flush && i < count; ++i)
        batch->GetLayer(i)->Draw(true);
    // The list goes back on the batch so that the next layer drawn to the screen still has it.
    if (!covered.empty())
        batch->SetCoveredAfterwards(covered);
    EndRenderDrawLayer(layer);
}

// Reuses the layer batch, cleared to a single layer, with the screen's matrices. The heat map is
// added before the focus drawing, and both go out in one draw.
void UserInterfaceManager::PerformDrawDebugLayer(VertBatchBase* batch)
{
    m_sceneLocked = 1;
    batch->Clear();
    batch->SetNumLayers(1);
    LoadMatrices(m_view, m_projection);
    VertBatchLayer* layer = batch->GetLayer(0);
    if (m_heatMapOverlay == 1)
    {
        _Vector2<float> const size = GetScreenSize();
        GetHeatMapTextureContainer().Draw(layer, VantleRectangleT<float>(0.0f, 0.0f, size.x, size.y));
    }
    m_dpadFocusManager->Draw(layer);
    layer->Draw(true);
    m_sceneLocked = 0;
}

// ---------------------------------------------------------------------------------------------
// Render targets.

bool UserInterfaceManager::ResolveRenderTargetChildLayer(Component* component, i32& childLayer)
{
    // An ordinary component returns true with childLayer untouched, so the caller must have set it
    // beforehand. False means that the widget names no layer or one that does not exist, and
    // childLayer is again left alone.
    if (!IsRenderTargetWidget(component))
        return true;
    AsciiString const name = QuoinUI::Internal::PropertyValue(component, kRenderTargetLayerProperty, AsciiString());
    if (name.IsEmpty())
        return false;
    ComponentDrawLayer* layer = GetComponentDrawLayer(name);
    if (layer == nullptr)
        return false;
    childLayer = layer->GetLayerIndex();
    return true;
}

// Starts from the screen's matrices, which PrepareRenderTarget replaces only when the container
// has a texture. Without one the screen's are loaded, and the flush test in PerformDrawLayer keeps
// the content from being drawn.
void UserInterfaceManager::BeginRenderDrawLayer(ComponentDrawLayer* layer)
{
    _Matrix44<float> view = m_view;
    _Matrix44<float> projection = m_projection;
    if (layer->HasRenderTarget())
        PrepareRenderTarget(layer->GetRenderTargetContainer(), view, projection);
    LoadMatrices(view, projection);
}

void UserInterfaceManager::EndRenderDrawLayer(ComponentDrawLayer* layer)
{
    if (layer->HasRenderTarget() && layer->GetRenderTargetContainer().HasTexture())
        layer->GetRenderTargetContainer().EndRender();
}

void UserInterfaceManager::PrepareRenderTarget(UIRenderTargetContainer& container, _Matrix44<float>& view,
                                               _Matrix44<float>& projection)
{
    int const width = container.GetRenderTargetWidth();
    int const height = container.GetRenderTargetHeight();
    // The texture is made on first use, and only for a size of at least 1 by 1. One that already
    // exists is kept, whatever the size is now.
    if (width >= 1 && height >= 1 && !container.HasTexture())
    {
        container.SetRenderTarget(
            Texture2DRenderTarget::CreateRenderTargetAbs(static_cast<unsigned int>(width), static_cast<unsigned int>(height)));
    }
    if (!container.HasTexture())
        return;
    VantleRectangleT<int> const& bounds = container.GetRenderTargetBounds();
    // With left 100 and right 300 the x scale is 0.01 and the offset -2, so 100 maps to -1 and 300
    // to 1. With top 50 and bottom 150 the y scale is -0.02 and the offset 2, so 50 maps to 1 and
    // 150 to -1. Depth becomes (z + 1) / 1001.
    float const left = static_cast<float>(bounds.left);
    float const top = static_cast<float>(bounds.top);
    float const right = static_cast<float>(bounds.right);
    float const bottom = static_cast<float>(bounds.bottom);
    view = container.GetRenderTargetModelMatrix() * m_view;
    // x maps left..right to -1..1 and y maps top..bottom to 1..-1.
    projection = _Matrix44<float>(2.0f / (right - left), 0.0f, 0.0f, 0.0f, 0.0f, 2.0f / (top - bottom), 0.0f, 0.0f, 0.0f,
                                  0.0f, kRenderTargetDepthScale, 0.0f, -(left + right) / (right - left),
                                  -(top + bottom) / (top - bottom), kRenderTargetDepthScale, 1.0f);
    // On failure the caller still receives the target's matrices, so it has to ask IsRendering
    // before it draws.
    if (!container.BeginRender())
        return;
    DisplayManager* display = DisplayManager::GetInstance();
    bool const depthWrite = display->GetDepthBufferWrite();
    // PreDraw switched depth writes off, and OpenGL's depth clear obeys that mask. The earlier
    // setting returns right after the clear.
    display->SetDepthBufferWrite(true);
    container.GetRenderTarget()->Clear(Colour(0x00000000u));
    display->SetDepthBufferWrite(depthWrite);
}

void UserInterfaceManager::BeginRenderTargetRender(UIRenderTargetContainer& container)
{
    _Matrix44<float> view = m_view;
    _Matrix44<float> projection = m_projection;
    PrepareRenderTarget(container, view, projection);
    LoadMatrices(view, projection);
}

// Draws one delegate's content into a container outside the numbered layers. Its separate batch
// leaves the content of the layer batch alone.
void UserInterfaceManager::DrawToRenderTarget(UIRenderTargetContainer& container, RenderTargetDrawDelegate const& draw)
{
    if (DisplayManager::GetInstance() == nullptr)
        return;
    UIBackupRenderState state;
    PreDraw(state);
    BeginRenderTargetRender(container);
    // If the target did not start, the delegate is not called, but PostDraw below still runs.
    if (container.IsRendering())
    {
        VertBatchBase* batch = MakeBatch(m_renderTargetBatch, m_debugLayerMode);
        batch->Clear();
        batch->SetNumLayers(1);
        // An empty delegate is allowed: the target has already been cleared, so it simply ends up
        // blank.
        if (draw)
            draw(batch->GetLayer(0));
        // The batch must be drawn before EndRender, while the target is still the one being
        // rendered to.
        batch->GetLayer(0)->Draw(true);
        if (container.HasTexture())
            container.EndRender();
    }
    PostDraw(state);
}

} // namespace Vantle
