/*
 * Runs the armoury's live weapon demo and draws the armoury. StartWeaponDemo builds an armed
 * segment from the current page's item and, unless the weapon heals, SpawnDemoEnemy sends a group
 * at it. UpdateWeaponDemo advances entities and particles and repeats the spawn or the healing.
 * StopWeaponDemo tears the scene down. A non-null m_demoSegment marks a running demo, and the
 * steps test it before they act. Draw renders the scene into the host's world render target first
 * and the UI second.
 */
#include "GameStateWeapons.h"
#include "GameSession.h"

#include "core/base/MissingNames.h"
#include "core/math/Matrix44.h"
#include "game/entities/Enemy.h"
#include "game/entities/EnemyGroup.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/Gun.h"
#include "game/entities/GunProperties.h"
#include "game/entities/IEntityBuilder.h"
#include "game/entities/SpriteAnimationProperties.h"
#include "game/base/GameCamera.h"
#include "game/base/GamePropertyTexture.h"
#include "game/world/WorldPropertyDeclare.h"
#include "game/robot/SnakeSegment.h"
#include "game/store/InventoryItem.h"
#include "game/world/IGameHost.h"
#include "game/world/WaveManager.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture2DRenderTarget.h"
#include "scene/particles/MagicParticleSystem.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

#include <string>

namespace
{
namespace GameStateWeaponsDemoLocal
{
using namespace GameUIComponents;

// Indexed by m_currentColour, so the order has to match the colour enum; StartWeaponDemo checks
// the range before it reads an entry.
const char* const kColourTemplates[GameStateWeapons::kColourCount] = {"red", "orange", "yellow", "green", "blue", "purple"};
const char* const kSpawnEffect = "demoEnemySpawn";
// The camera sits this far along z above the point it looks at on the z = 0 plane, so it looks
// straight down on the scene.
const float kCameraHeight = 500.0f;
/// How far the following camera moves from the segment towards its first drone.
const float kDroneFollowShare = 0.25f;
/// The gun whose camera settings the drawing reads: always the first level.
const int kCameraGunLevel = 1;
/// Every channel 0: the pages show the scene over their own background.
const unsigned int kClearColour = 0x00000000u;
/// The UI layers whose screen effects are drawn over them end before this one.
const int kUserInterfaceEffectLayerEnd = 14;

// Null when there is no entity manager, so callers test the result before walking a list.
IEntityBuilder* Builder(Vantle::AsciiString const& type)
{
    EntityManager* manager = EntityManager::GetInstance();
    return manager != nullptr ? manager->GetBuilder(type) : nullptr;
}

/// Loads (or unloads) the standalone textures of the turret's animations: the menu has not the
/// atlases the play state packs them into.
void SetTurretTexturesLoaded(GunProperties* gun, bool loaded)
{
    // A null gun or an unresolved sprite leaves this null, and the loop then does nothing.
    // Children that are no animation, or that have no texture, are skipped.
    GamePropertyContainer* sprite = gun != nullptr ? GunProperties::Resolve(gun->m_turretSprite) : nullptr;
    for (int index = 0; sprite != nullptr && index < sprite->GetSize(); ++index)
    {
        SpriteAnimationProperties* animation = ChildAtOfClass<SpriteAnimationProperties>(sprite, index);
        if (animation == nullptr || !animation->m_texture)
        {
            continue;
        }
        if (loaded)
        {
            animation->m_texture->LoadStandaloneOverride();
        }
        else
        {
            animation->m_texture->UnloadStandaloneOverride();
        }
    }
}

// A missing builder counts as having no entities.
bool HasEntities(Vantle::AsciiString const& type)
{
    IEntityBuilder* builder = Builder(type);
    return builder != nullptr && builder->GetFirst() != builder->GetLast();
}
} // namespace GameStateWeaponsDemoLocal
} // namespace


GunProperties* GameStateWeapons::FindDemoGun(InventoryItem const* item, int level) const
{
    using namespace GameStateWeaponsDemoLocal;
    if (item == nullptr)
    {
        return nullptr;
    }
    // The gun's name is the item's id with the level appended: an id "Foo" at level 3 looks up
    // "Foo3".
    std::string const name = std::string(item->GetPropertyID()._GetPtr()) + std::to_string(level);
    GunProperties* gun = GunProperties::FindGun(Vantle::AsciiString(name.c_str()));
    if (gun == nullptr)
    {
        // The page works on without its demo.
        Vantle::MissingNames::Report(Vantle::MissingNames::kTemplate, "Guns." + name, Vantle::MissingNames::Where());
    }
    return gun;
}

// Also restarts a running demo: the old segment is replaced, while enemies still alive stay and
// are turned on the new segment by SpawnDemoEnemy.
void GameStateWeapons::StartWeaponDemo()
{
    using namespace GameStateWeaponsDemoLocal;
    EntityManager* manager = EntityManager::GetInstance();
    InventoryItem* item = m_swipie != nullptr ? GetItemBySwipiePage(m_swipie->GetCurrentPage()) : nullptr;
    GunProperties* gun = FindDemoGun(item, m_demoProperties->m_segmentUpgradeLevel);
    // Tested before anything is changed, so a page without a gun, such as the armour page, creates
    // nothing here. The colour check guards the index into kColourTemplates.
    if (gun == nullptr || manager == nullptr || m_currentColour < 0 || m_currentColour >= kColourCount)
    {
        return;
    }
    if (m_demoSegment != nullptr)
    {
        m_demoSegment->SetToDestroy();
    }
    EntitySpawnInfo info;
    info.m_position = m_demoProperties->m_segmentPos;
    info.m_angle = m_demoProperties->m_segmentRotation;
    m_demoSegment = static_cast<SnakeSegment*>(
        manager->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString(kColourTemplates[m_currentColour])));
    // A failed creation leaves the pointer null, which the other methods read as no demo running.
    if (m_demoSegment == nullptr)
    {
        return;
    }
    m_demoSegment->SetAngle(m_demoProperties->m_segmentRotation);
    // Loaded before the gun is given to the segment; StopWeaponDemo unloads the textures again
    // through the segment's gun.
    SetTurretTexturesLoaded(gun, true);
    // The demo state arms the segment with the colour's equipped weapon, so the page's gun is
    // given after it.
    m_demoSegment->ToWeaponDemo();
    m_demoSegment->ChangeGun(gun, true);
    bool const healing = gun->IsHealing();
    // Both kinds of gun need a segment that is not at full health for their effect to show. A
    // vampiric gun still gets enemies to fire at, and its health is lowered only here, whereas a
    // healing gun is reset again and again in UpdateWeaponDemo.
    if (healing || gun->IsVampiric())
    {
        m_demoSegment->SetHealth(static_cast<float>(m_demoProperties->m_healingResetHealth));
        m_demoSegment->SetDamageSprite(0.0f);
    }
    if (!healing)
    {
        SpawnDemoEnemy();
    }
    m_demoCamera.SetViewScale(gun->m_useZoomedOutViewInDemo ? m_demoProperties->m_cameraZoomForDrones
                                                             : m_demoProperties->m_cameraZoom);
}

// Does nothing without a segment, so a second call in a row is harmless.
void GameStateWeapons::StopWeaponDemo()
{
    using namespace GameStateWeaponsDemoLocal;
    if (m_demoSegment == nullptr)
    {
        return;
    }
    // Has to come before the pointer is cleared, since the gun whose textures are unloaded is
    // reached through the segment.
    SetTurretTexturesLoaded(m_demoSegment->GetGunProperties(), false);
    m_demoSegment->SetToDestroy();
    m_demoSegment = nullptr;
    // The group goes with its enemies; one that never had any is deleted here.
    ReleaseDemoGroup();
    if (EntityManager* manager = EntityManager::GetInstance())
    {
        // Destroys whatever the entity manager holds, not just the demo's segment: enemies,
        // projectiles and drones go too.
        manager->DestroyAllEntities();
    }
    if (Vantle::MagicParticleSystem* particles = m_host.GetParticleSystem())
    {
        particles->StopAllEmitters();
    }
    // A looping fire sound ends with its end sound when no gun fired in the frame.
    Gun::AllGunsPreUpdate();
    Gun::AllGunsPostUpdate();
}

// Spawns a new group when no enemy is left or no group exists. Otherwise it only points the living
// group at the current segment and its target waypoint. Either way the spawn timer starts afresh.
void GameStateWeapons::SpawnDemoEnemy()
{
    using namespace GameStateWeaponsDemoLocal;
    if (m_demoSegment == nullptr)
    {
        return;
    }
    if (!HasEntities(ENTITY_TYPE_ENEMY) || m_demoGroup == nullptr)
    {
        ReleaseDemoGroup();
        // The group is given the address of the member so that it can clear it when its last enemy
        // deletes it; the pointer must therefore be tested before each use in a later frame.
        m_demoGroup = new EnemyGroupDemo(&m_demoGroup);
        AddWaypoint(m_demoProperties->m_enemyStartPos);
        _Vector2<float> target = m_demoProperties->m_enemyTargetPos;
        GunProperties* gun = m_demoSegment->GetGunProperties();
        float const nearest = m_demoSegment->GetPos().x + (gun != nullptr ? gun->m_rangeMin : 0.0f);
        // Keeps the enemies' goal at least the gun's minimum range to the right of the segment,
        // where the gun can still hit. With the segment at x = -100 and a minimum range of 150,
        // nearest is 50, so a target at x = 20 moves to 50.
        if (target.x <= nearest)
        {
            target.x = nearest;
        }
        AddWaypoint(target);
        // The group starts from the front waypoint, while the goal set further down is the back
        // one, the target just appended. The order of the two AddWaypoint calls matters for this.
        WaveManager::SpawnGroup(m_demoProperties->m_enemyGroup.Get(), m_demoGroup, m_demoWaypoints.front().get());
        IEntityBuilder* enemies = Builder(ENTITY_TYPE_ENEMY);
        EntityManager* manager = EntityManager::GetInstance();
        // SpawnGroup hands back no list, so the new enemies are found by walking the enemy
        // builder. Each is turned to the demo's angle, weapons included, and gets a spawn effect
        // at its position.
        for (IEntity* entity = enemies != nullptr ? enemies->GetFirst() : nullptr; entity != nullptr && manager != nullptr;
             entity = enemies->GetNext(entity))
        {
            Enemy* enemy = static_cast<Enemy*>(entity);
            enemy->SetAngle(m_demoProperties->m_enemyRotation);
            enemy->SetWeaponsAngle(m_demoProperties->m_enemyRotation);
            EntitySpawnInfo info;
            info.m_position = enemy->GetPos();
            info.m_owner = enemy;
            manager->Create(ENTITY_TYPE_EXPLOSION, &info, Vantle::AsciiString(kSpawnEffect));
        }
    }
    // Reached by a kept group as well, whose previous target may be a segment that StartWeaponDemo
    // has just set to be destroyed.
    m_demoGroup->m_attackTarget = m_demoSegment;
    m_demoGroup->SetNextWaypoint(m_demoWaypoints.back().get());
    m_spawnTimer = m_demoProperties->m_timeBetweenSpawns;
}

// The order within a frame is session, entities, respawn, walls, PostUpdate, particles and finally
// the healing reset.
void GameStateWeapons::UpdateWeaponDemo(float dt)
{
    using namespace GameStateWeaponsDemoLocal;
    Vantle::MagicParticleSystem* particles = m_host.GetParticleSystem();
    if (m_demoSegment == nullptr)
    {
        if (particles != nullptr)
        {
            // Particles go on without a demo, because effects on the UI's layers use the same
            // system.
            particles->Update(dt);
        }
        return;
    }
    if (m_session != nullptr)
    {
        m_session->UpdateWeaponsScreen(dt);
    }
    EntityManager* manager = EntityManager::GetInstance();
    if (manager != nullptr)
    {
        manager->Update(dt);
    }
    GunProperties* gun = m_demoSegment->GetGunProperties();
    bool const healing = gun != nullptr && gun->IsHealing();
    // The timer runs only while no enemy exists, so the pause counts from the loss of the last
    // one. With 1 second between spawns and a dt of 0.25, the fourth such frame brings it to 0 and
    // spawns.
    if (!healing && !HasEntities(ENTITY_TYPE_ENEMY))
    {
        m_spawnTimer -= dt;
        if (m_spawnTimer <= 0.0f)
        {
            SpawnDemoEnemy();
        }
    }
    // Projectiles that leave the visible area are killed, as if the edges of the picture were
    // walls.
    if (gun != nullptr && gun->m_demoWallsKillBullets)
    {
        // The edges move with the zoom: edges at -256 and 256 with a scale of 0.5 become -512 and
        // 512. A scale of 0 is taken as 1 to avoid dividing by zero.
        float const scale = m_demoCamera.GetViewScale() != 0.0f ? m_demoCamera.GetViewScale() : 1.0f;
        float const centreX = (m_demoView[0] + m_demoView[2]) * 0.5f;
        float const centreY = (m_demoView[1] + m_demoView[3]) * 0.5f;
        float const left = centreX + (m_demoView[0] - centreX) / scale;
        float const right = centreX + (m_demoView[2] - centreX) / scale;
        float const top = centreY + (m_demoView[1] - centreY) / scale;
        float const bottom = centreY + (m_demoView[3] - centreY) / scale;
        IEntityBuilder* projectiles = Builder(ENTITY_TYPE_PROJECTILE);
        // The walk continues from the entity just killed, so Kill must leave it in the builder's
        // list.
        for (IEntity* entity = projectiles != nullptr ? projectiles->GetFirst() : nullptr; entity != nullptr;
             entity = projectiles->GetNext(entity))
        {
            _Vector2<float> const& at = entity->GetPos();
            if (at.x < left || at.x > right || at.y < top || at.y > bottom)
            {
                entity->Kill();
            }
        }
    }
    if (manager != nullptr)
    {
        manager->PostUpdate(dt);
    }
    if (particles != nullptr)
    {
        particles->Update(dt);
    }
    // The comparison is exact, so the cycle starts over only once healing has brought the health
    // precisely to its maximum.
    if (healing && m_demoSegment != nullptr && m_demoSegment->GetHealth() == m_demoSegment->GetMaxHealth())
    {
        m_demoSegment->SetHealth(static_cast<float>(m_demoProperties->m_healingResetHealth));
        m_demoSegment->SetDamageSprite(0.0f);
    }
}

void GameStateWeapons::Draw()
{
    DrawDemoScene();
    DrawUserInterface();
}

void GameStateWeapons::DrawDemoScene()
{
    using namespace GameStateWeaponsDemoLocal;
    Vantle::VertBatchBase* batch = m_host.GetVertBatch();
    if (batch != nullptr)
    {
        // Starts the frame with an empty batch; the layers drawn further down then hold only what
        // is added from here on.
        batch->Clear();
    }
    InventoryItem* item = m_swipie != nullptr ? GetItemBySwipiePage(m_swipie->GetCurrentPage()) : nullptr;
    // Looked up only while a demo runs; otherwise the camera keeps its last placement. The follow
    // and drone settings come from this first-level gun even when the segment carries another
    // level.
    GunProperties* cameraGun = m_demoSegment != nullptr ? FindDemoGun(item, kCameraGunLevel) : nullptr;
    if (cameraGun != nullptr)
    {
        _Vector2<float> focus(0.0f, 0.0f);
        if (cameraGun->m_useCameraFollowInDemo)
        {
            focus = m_demoSegment->GetPos();
            IEntityBuilder* drones = Builder(ENTITY_TYPE_DRONE);
            IEntity* drone = drones != nullptr ? drones->GetFirst() : nullptr;
            if (GunProperties::Resolve(cameraGun->m_droneType) != nullptr && drone != nullptr)
            {
                // Only the builder's first drone counts. With the segment at x = 0 and the drone
                // at x = 100, the focus is x = 25, which keeps the segment near the middle.
                focus = focus + (drone->GetPos() - focus) * kDroneFollowShare;
            }
        }
        m_demoCamera.SetPosition(_Vector3<float>(focus.x, focus.y, kCameraHeight));
        m_demoCamera.SetTarget(_Vector3<float>(focus.x, focus.y, 0.0f));
        m_demoCamera.SetUp(_Vector3<float>(0.0f, 1.0f, 0.0f));
    }
    // Without a demo the picture is still cleared: a page beside the one in view, or one whose
    // weapon has no demo, shows nothing rather than the last demo's final frame.
    Vantle::Texture2DRenderTarget* target = m_host.GetWorldRenderTarget();
    if (batch == nullptr || target == nullptr)
    {
        return;
    }
    if (EntityManager* manager = EntityManager::GetInstance())
    {
        // Comes before the target is bound: the batch's layers are filled here and reach the
        // picture in the layer loop.
        manager->Draw();
    }
    m_demoCamera.SetupCamera();
    // A failed BeginRender returns without EndRender, so the two stay paired.
    if (!target->BeginRender(_Vector3<float>(0.0f, 0.0f, 0.0f)))
    {
        return;
    }
    target->Clear(Colour(kClearColour));
    if (Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance())
    {
        display->SetDepthBuffer(false);
        display->SetDepthBufferWrite(false);
        display->SetCullMode(Vantle::VANTLECULL_NONE);
    }
    _Matrix44<float> const viewProjection = *m_demoCamera.GetViewMatrix() * *m_demoCamera.GetProjectionMatrix();
    Vantle::MagicParticleSystem* particles = m_host.GetParticleSystem();
    for (int layer = 0; layer < kWorldLayerCount && layer < batch->GetNumLayers(); ++layer)
    {
        // Set up again for every layer, so that matrices changed while rendering the previous one
        // do not carry over.
        m_demoCamera.SetupCamera();
        if (particles != nullptr)
        {
            particles->Render(static_cast<unsigned int>(layer), viewProjection, batch->GetLayer(layer), nullptr);
        }
        batch->GetLayer(layer)->Draw(true);
    }
    target->EndRender();
}

void GameStateWeapons::DrawUserInterface()
{
    using namespace GameStateWeaponsDemoLocal;
    Vantle::UserInterfaceManager* ui =
        Vantle::UserInterfaceManager::IsInstanceValid() ? Vantle::UserInterfaceManager::GetInstance() : nullptr;
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    if (ui == nullptr || display == nullptr)
    {
        return;
    }
    _Matrix44<float> uiView;
    _Matrix44<float> uiProjection;
    // Fetched once and used for each layer's effects in the loop below.
    ui->GetViewMatrices(uiView, uiProjection);
    // The screens' effects lie along the menu camera's view; without it, along the UI's own.
    _Matrix44<float> viewProjection = uiView * uiProjection;
    if (GameCamera* camera = m_host.GetMenuCamera())
    {
        camera->SetupCameraUI(false);
        viewProjection = *camera->GetViewMatrix() * *camera->GetProjectionMatrix();
    }
    Vantle::MagicParticleSystem* particles = m_host.GetParticleSystem();
    for (u32 i = 0; i < ui->GetDrawLayerCount(); ++i)
    {
        i32 const layer = ui->GetDrawLayerNumberAt(i);
        // Every layer's UI is drawn; the test that follows leaves out only the effects. Effects
        // come after their own layer and before the next, so a higher layer covers them.
        ui->Draw(layer);
        // The effects of the world's layers are the demo's, drawn into the render target.
        if (particles == nullptr || layer < kWorldLayerCount || layer >= kUserInterfaceEffectLayerEnd)
        {
            continue;
        }
        // Set for each layer, since drawing the UI may have left other render states.
        display->SetCullMode(Vantle::VANTLECULL_NONE);
        display->SetDepthBuffer(false);
        display->SetDepthBufferWrite(false);
        display->SetAlphaBlend(true);
        // The stacks get the UI's own matrices, while viewProjection, passed to Render, is the
        // menu camera's when there is one.
        MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_PROJECTION, uiProjection);
        MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_VIEW, uiView);
        MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_WORLD, _Matrix44<float>::Identity);
        MatrixManager::_UploadCurrentMatrices(false);
        particles->Render(static_cast<unsigned int>(layer), viewProjection, nullptr, nullptr);
        // The next UI layer draws from the identity matrices.
        MatrixManager::ResetAllStacks();
        MatrixManager::_UploadCurrentMatrices(false);
    }
}
