/*
 * Places UI layers among the world's batch layers by comparing their numbers with the screen's
 * layer, then draws the UI or fills the world one batch layer at a time. The UI under a batch
 * layer has to be drawn before that layer, and FillBatchLayer hands its layer back undrawn, so the
 * order is DrawUserInterfaceUnder, FillBatchLayer, then the caller's draw.
 */
#include "InterleavedLayers.h"

#include "game/base/GameCamera.h"
#include "core/math/Matrix44.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/FragmentCounter.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"

#include <string>

namespace
{
namespace InterleavedLayersLocal
{
Vantle::UserInterfaceManager* UI()
{
    return Vantle::UserInterfaceManager::IsInstanceValid() ? Vantle::UserInterfaceManager::GetInstance() : nullptr;
}
} // namespace InterleavedLayersLocal
} // namespace

int InterleavedLayers::BatchLayerOver(i32 userInterfaceLayer, Vantle::ComponentScreen const* screen)
{
    Vantle::UserInterfaceManager* ui = InterleavedLayersLocal::UI();
    if (ui == nullptr)
    {
        return kOverFrame;
    }
    i32 const screenLayer = screen != nullptr ? screen->GetDrawLayer() : ui->GetDefaultScreenDrawLayer();
    // With the screen on layer 10, layer 9 goes under the world, 10 under the top layers and 11
    // over the frame.
    if (userInterfaceLayer < screenLayer)
    {
        return kUnderWorld;
    }
    return userInterfaceLayer == screenLayer ? kUnderTopLayers : kOverFrame;
}

InterleavedLayers::InterleavedLayers(Vantle::ComponentScreen const* screen, Vantle::VertBatchBase* batch,
                                     GameCamera* camera, Vantle::IVantleParticleSystem* particles)
    : m_screen(screen), m_batch(batch), m_camera(camera), m_particles(particles)
{
}

void InterleavedLayers::DrawUserInterfaceUnder(int batchLayer) const
{
    Vantle::UserInterfaceManager* ui = InterleavedLayersLocal::UI();
    if (ui == nullptr)
    {
        return;
    }
    bool drawn = false;
    for (u32 index = 0; index < ui->GetDrawLayerCount(); ++index)
    {
        i32 const layer = ui->GetDrawLayerNumberAt(index);
        if (BatchLayerOver(layer, m_screen) == batchLayer)
        {
            ui->Draw(layer);
            drawn = true;
        }
    }
    // The camera is set up again only if a UI layer was drawn; FillBatchLayer reads its matrices
    // afterwards.
    if (drawn && m_camera != nullptr)
    {
        m_camera->SetupCameraGame();
    }
}

Vantle::VertBatchLayer* InterleavedLayers::FillBatchLayer(int batchLayer) const
{
    if (m_batch == nullptr || batchLayer < 0 || batchLayer >= m_batch->GetNumLayers())
    {
        return nullptr;
    }
    Vantle::VertBatchLayer* layer = m_batch->GetLayer(batchLayer);
    Vantle::FragmentCounter& fragments = Vantle::FragmentCounter::GetInstance();
    // Tested first so that the label string is built only while fragments are counted.
    if (fragments.IsEnabled())
    {
        fragments.SetLayer("world " + std::to_string(batchLayer));
    }
    if (m_particles != nullptr)
    {
        // The matrices are read at this call, so the camera has to be set up for the world before
        // it. Without a camera the identity applies no transform.
        _Matrix44<float> const camera =
            m_camera != nullptr ? *m_camera->GetProjectionMatrix() * *m_camera->GetViewMatrix() : _Matrix44<float>::Identity;
        m_particles->Render(static_cast<unsigned int>(batchLayer), camera, layer, nullptr);
    }
    return layer;
}
