#pragma once

#include "core/base/Types.h"
#include "game/base/GamePropertyEnums.h"

namespace Vantle
{
class ComponentScreen;
class IVantleParticleSystem;
class VertBatchBase;
class VertBatchLayer;
} // namespace Vantle

class GameCamera;

/// One frame of a state that shows the world under its screen: the world's batch layers with the
/// UI's layers drawn between them. The UI layers under the screen's (the menus' backdrops) lie
/// under the whole world; the screen's own lies over the world's layers and under the layers drawn
/// over the world, so what the world draws over the UI lies over it; every UI layer over the
/// screen's (popups, the dashboard, notices) the game draws over the whole frame. Main thread only.
class InterleavedLayers
{
public:
    /// The batch layer the UI layers under the screen's are drawn just under.
    static const int kUnderWorld = 0;
    /// The batch layer the screen's UI layer is drawn just under: the first drawn over the world.
    static const int kUnderTopLayers = DRAWLAYER_UI;
    /// For a UI layer over the screen's: the game draws it after the state.
    static const int kOverFrame = -1;

    /// The batch layer the UI layer is drawn just under, with the screen's layer (the UI's
    /// default screen layer for a null screen) among the world's; kOverFrame for a layer over it.
    static int BatchLayerOver(i32 userInterfaceLayer, Vantle::ComponentScreen const* screen);
    /// Whether the state showing that screen draws the UI layer between the world's layers.
    static bool DrawsUserInterfaceLayer(i32 userInterfaceLayer, Vantle::ComponentScreen const* screen)
    {
        return BatchLayerOver(userInterfaceLayer, screen) != kOverFrame;
    }

    /// None of the four is owned; each may be null.
    InterleavedLayers(Vantle::ComponentScreen const* screen, Vantle::VertBatchBase* batch, GameCamera* camera,
                      Vantle::IVantleParticleSystem* particles);

    /// Draws the UI layers that lie just under that batch layer, in the UI's order; the camera is
    /// set up again for the world after them.
    void DrawUserInterfaceUnder(int batchLayer) const;
    /// The batch layer with that layer's particles added through the camera as it is set up now,
    /// so they sit between the entities below and above them, ready to draw; null when the batch
    /// has no such layer.
    Vantle::VertBatchLayer* FillBatchLayer(int batchLayer) const;

private:
    /// Not owned: see the constructor.
    Vantle::ComponentScreen const* m_screen;
    Vantle::VertBatchBase* m_batch;
    GameCamera* m_camera;
    Vantle::IVantleParticleSystem* m_particles;
};
