/*
 * Shows one reference picture under the live entities so that sprites can be compared with it.
 * Enter loads the picture, stops the background states and points the game camera at the origin;
 * Update runs the entities; Exit lets go of the picture. Each Draw empties the batch, draws the
 * picture directly, lets the entities draw, then draws the batch's layers, so the picture stays at
 * the bottom.
 */
#include "GameStateSpriteEdit.h"

#include "core/base/MissingNames.h"
#include "core/math/Colour.h"
#include "game/base/GameCamera.h"
#include "game/base/GameStateMachine.h"
#include "game/entities/EntityManager.h"
#include "game/world/IGameHost.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/Texture.h"
#include "renderer/TextureManager.h"
#include "renderer/mesh/Mesh.h"

char const* const GameStateSpriteEdit::kTestTexture = "testScreen.tex";

namespace
{
namespace SpriteEditLocal
{
const float kCameraHeight = 1000.0f;
/// Layer 11, the topmost, is left out.
const int kDrawnLayerCount = 11;
/// The kind of lookup a missing reference picture is reported under.
char const* const kMissingTexture = "texture";
} // namespace SpriteEditLocal
} // namespace

GameStateSpriteEdit::GameStateSpriteEdit(IGameHost& host, char const* picture)
    : State(GAME_STATE_SPRITE_EDIT), m_host(host), m_picture(picture)
{
}

void GameStateSpriteEdit::Enter()
{
    using namespace SpriteEditLocal;
    if (Vantle::TextureManager* textures = Vantle::TextureManager::GetInstance())
    {
        m_testTexture = textures->Load(m_picture);
    }
    // Without its picture the editor shows the entities over nothing to measure them by.
    if (!m_testTexture)
    {
        // Reached both when the load gives nothing and when there is no texture manager; the state
        // still runs, and Draw leaves the picture out.
        Vantle::MissingNames::Report(SpriteEditLocal::kMissingTexture, m_picture._GetPtr(), Vantle::MissingNames::Where());
    }
    if (StateMachine* machine = m_host.GetStateMachine())
    {
        machine->StopAllBackgroundStates();
    }
    if (GameCamera* camera = m_host.GetGameCamera())
    {
        // The up vector keeps its last value.
        camera->SetPosition(_Vector3<float>(0.0f, 0.0f, kCameraHeight));
        camera->SetTarget(_Vector3<float>(0.0f, 0.0f, 0.0f));
        camera->SetupCameraGame();
    }
}

void GameStateSpriteEdit::Exit()
{
    // Assigning an empty pointer gives up this state's reference now, not when the state object is
    // destroyed.
    m_testTexture = Vantle::SmartPtr<Vantle::Texture>();
}

void GameStateSpriteEdit::Update(float dt)
{
    if (EntityManager* manager = EntityManager::GetInstance())
    {
        manager->Update(dt);
        manager->PostUpdate(dt);
    }
}

void GameStateSpriteEdit::Draw()
{
    GameCamera* camera = m_host.GetGameCamera();
    Vantle::VertBatchBase* batch = m_host.GetVertBatch();
    if (camera != nullptr)
    {
        camera->SetupCameraGame();
    }
    if (batch != nullptr)
    {
        // Must come before the entities draw, or layers would still hold the previous frame.
        batch->Clear();
    }
    if (m_testTexture)
    {
        float const width = static_cast<float>(m_testTexture->GetInfo().width);
        // A 512 by 256 picture is centred on (256, 128) and scaled by (512, 256), so it spans 0 to
        // 512 and 0 to 256.
        float const height = static_cast<float>(m_testTexture->GetInfo().height);
        // The picture covers the world from (0, 0) to its size in pixels.
        Vantle::Mesh::DrawQuad(Colour::White, m_testTexture, _Vector3<float>(width * 0.5f, height * 0.5f, 0.0f),
                               _Vector3<float>(width, height, 1.0f), 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, nullptr);
    }
    if (EntityManager* manager = EntityManager::GetInstance())
    {
        manager->Draw();
    }
    // Both limits count: a batch of 16 layers draws 0 to 10, a batch of 8 draws 0 to 7.
    for (int layer = 0; batch != nullptr && layer < SpriteEditLocal::kDrawnLayerCount && layer < batch->GetNumLayers(); ++layer)
    {
        batch->GetLayer(layer)->Draw(true);
    }
}
