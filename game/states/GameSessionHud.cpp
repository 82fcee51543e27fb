#include "GameSession.h"

#include "game/entities/Entity.h"
#include "game/robot/SnakeWorld.h"
#include "game/ui/FocusFireReticle.h"
#include "game/world/IGameHost.h"
#include "game/world/MissionProperties.h"
#include "game/world/WorldManager.h"

namespace
{
namespace GameSessionHudLocal
{
WorldManager* World()
{
    IGameHost* host = IGameHost::Get();
    return host != nullptr ? host->GetWorldManager() : nullptr;
}
} // namespace GameSessionHudLocal
} // namespace

void GameSession::InitHUD(Vantle::Component* root)
{
    m_focusInput.SetHudElement(nullptr);
    m_hud.Destroy();
    m_hud.Init(root);
}

void GameSession::StartHUD()
{
    if (FocusFireReticle* reticle = m_hud.GetFocusFireReticle())
    {
        reticle->SetFocusInput(&m_focusInput);
        m_focusInput.SetHudElement(reticle);
    }
    m_hud.ShowGameHUD();
    // The capital bar counts towards a capital's target, except when a capital is replayed for
    // its leaderboard.
    WorldManager* world = GameSessionHudLocal::World();
    WorldManager::CityBase* city = world != nullptr ? world->GetSessionCity() : nullptr;
    bool const capital = city != nullptr && city->IsCapital() && world->GetSelectedCapital() == nullptr;
    m_hud.EnableCapitalBar(capital);
}

void GameSession::UpdateHUD(float dt)
{
    m_hud.Update(dt);
    // The attached segments flash with the sequence the HUD plays.
    SnakeWorld::GetInstance().m_hudSequenceValue = m_hud.GetSequenceValueY();
}

void GameSession::OnHudRequest(SnakeRequest const& request)
{
    switch (request.m_kind)
    {
    case SnakeRequest::REQUEST_HUD_SEQUENCE:
        m_hud.PlaySequence(request.m_name._GetPtr());
        break;
    case SnakeRequest::REQUEST_HUD_TRIGGER:
        if (Vantle::Component* root = m_hud.GetRoot())
        {
            root->InvokeTrigger(request.m_name);
        }
        break;
    case SnakeRequest::REQUEST_HUD_TARGET:
        m_hud.AddTarget(dynamic_cast<Entity*>(request.m_entity));
        break;
    default:
        break;
    }
}

void GameSession::VictorySequenceShowComplete()
{
    if (m_state != SESSIONSTATE_MISSION_VICTORY)
    {
        return;
    }
    WorldManager* world = GameSessionHudLocal::World();
    WorldManager::CityBase* city = world != nullptr ? world->GetCurrentCity() : nullptr;
    MissionProperties* mission =
        city != nullptr && !city->IsCapital() ? static_cast<WorldManager::CityNonCapital*>(city)->GetMission() : nullptr;
    if (mission != nullptr)
    {
        m_hud.ShowMissionComplete(mission->m_objectiveOutro1._GetPtr(), mission->m_objectiveOutro2._GetPtr());
    }
}
