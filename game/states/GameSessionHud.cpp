/*
 * Joins a fight to the play screen by binding the HUD, feeding it each frame and passing on what
 * the scenario, the robot and the focus input want shown. InitHUD has to run before StartHUD,
 * because StartHUD looks up the reticle in the HUD bound there. Data also flows back: marked
 * targets go to the scenario, and the HUD's sequence value goes to SnakeWorld for the robot's
 * segments. The reconstruction offer works on the play screen itself and sets the item's price as
 * well as its label.
 */
#include "GameSession.h"

#include "core/base/MissingNames.h"
#include "game/base/GameTextUtilities.h"
#include "game/entities/Entity.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/robot/SnakeWorld.h"
#include "game/ui/FocusFireReticle.h"
#include "game/ui/GameUIComponents.h"
#include "game/ui/HudParts.h"
#include "game/world/GameSave.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/PlayerSaveData.h"
#include "game/world/MissionProperties.h"
#include "game/world/WorldManager.h"
#include "ui/UserInterfaceManager.h"

#include <string>

namespace
{
namespace GameSessionHudLocal
{
const char* const kReconstructPrompt = "@reconstructPrompt";
const char* const kReconstructCost = "@premiumAmount";
const char* const kReconstructionItem = "Reconstruction";
/// The hint the offer's success marks: until then the player's reconstruction is free.
const char* const kReconstructHint = "reconstruct";
const char* const kFreeLabel = "FREE";
/// Each paid reconstruction in a session doubles the price of the next.
const int kMostCostDoublings = 30;
} // namespace GameSessionHudLocal
} // namespace

// The old binding is destroyed before the new one is made, so the HUD can be bound again for
// another session. The focus input is told that no reticle shows until StartHUD finds one.
void GameSession::InitHUD(Vantle::Component* screen, Vantle::Component* hud)
{
    m_playScreen = screen;
    m_focusInput.SetReticleShown(false);
    m_hud.Destroy();
    m_hud.Init(hud);
}

bool GameSession::ShowForScenario(ScenarioShow const& show)
{
    bool const shown = m_hud.Show(show);
    if (show.m_kind == ScenarioShow::SHOW_WIDGET_KIND)
    {
        m_scenario.SetMarkedTargets(m_hud.GetTargets());
    }
    return shown;
}

void GameSession::ShowFocusOnReticle()
{
    // The steps are taken even when the HUD has no reticle, so they cannot pile up and replay
    // later on a reticle bound afterwards.
    std::vector<FocusReticleStep> const steps = m_focusInput.TakeReticleSteps();
    FocusFireReticle* reticle = m_hud.GetFocusFireReticle();
    for (FocusReticleStep const& step : steps)
    {
        if (reticle != nullptr)
        {
            reticle->UpdatePosition(step.m_point, step.m_state, step.m_stateTime, step.m_pressed, step.m_newPress);
        }
    }
}

void GameSession::StartHUD()
{
    // Without a reticle in the layout the focus input keeps the "not shown" state that InitHUD
    // gave it.
    if (FocusFireReticle* reticle = m_hud.GetFocusFireReticle())
    {
        reticle->SetFocusInput(&m_focusInput);
        m_focusInput.SetReticleShown(true);
    }
    m_hud.ShowGameHUD();
    // The capital bar counts towards a capital's target, except when a capital is replayed for
    // its leaderboard.
    WorldManager* world = GetWorldManager();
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
    WorldManager* world = GetWorldManager();
    WorldManager::CityBase* city = world != nullptr ? world->GetCurrentCity() : nullptr;
    // The cast relies on the IsCapital test before it; a capital has no mission here and so shows
    // no closing texts.
    MissionProperties* mission =
        city != nullptr && !city->IsCapital() ? static_cast<WorldManager::CityNonCapital*>(city)->GetMission() : nullptr;
    if (mission != nullptr)
    {
        m_hud.ShowMissionComplete(mission->m_objectiveOutro1._GetPtr(), mission->m_objectiveOutro2._GetPtr());
    }
}

void GameSession::ShowReconstructionOffer()
{
    using namespace GameSessionHudLocal;
    Vantle::Component* screen = m_playScreen.Get();
    Vantle::Component* prompt =
        screen != nullptr && Vantle::UserInterfaceManager::IsInstanceValid()
            ? Vantle::UserInterfaceManager::GetInstance()->FindComponent(screen, Vantle::AsciiString(kReconstructPrompt))
            : nullptr;
    // A missing prompt is reported only when there is a screen to search. With no screen the offer
    // still goes on to set the price below.
    if (screen != nullptr && prompt == nullptr)
    {
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, kReconstructPrompt, Vantle::MissingNames::Where());
    }
    if (prompt != nullptr)
    {
        prompt->SetIsEnabled(true);
    }
    PlayerSaveData* player = &m_parts.GetGameSave().GetPlayerSaveData();
    Inventory* inventory = m_game.GetInventory();
    InventoryItem* item = inventory != nullptr ? inventory->GetItem(Vantle::AsciiString(kReconstructionItem)) : nullptr;
    // "RetryPay" gives the reconstruction without paying while the hint is unmarked: the offer
    // says so rather than showing a price nobody pays.
    Vantle::Component* amount = prompt != nullptr ? HudParts::Find(prompt, kReconstructCost) : nullptr;
    if (player != nullptr && !player->IsHintDisplayed(kReconstructHint))
    {
        m_freeReconstructionOffered = true;
        GameUIComponents::SetPlainText(amount, kFreeLabel);
    }
    else if (item != nullptr)
    {
        // The free reconstruction is taken off the count, so the first paid one costs the plain
        // price. With a free offer made and m_respawnCount at 3, paid is 2 and an original cost of
        // 5 becomes 5 << 2 = 20. A paid of -1 shifts by 0.
        int const paid = m_respawnCount - (m_freeReconstructionOffered ? 1 : 0);
        int const doublings = paid < kMostCostDoublings ? paid : kMostCostDoublings;
        // Doubling starts from the original cost, not from the price set by an earlier offer, or
        // the doublings would compound. A 32-bit cost shifted by at most 30 fits in 64 bits, and
        // the next line caps the result to the int range.
        long long const cost = static_cast<long long>(item->GetOriginalCost()) << (doublings > 0 ? doublings : 0);
        int const price = cost > 0x7FFFFFFFLL ? 0x7FFFFFFF : static_cast<int>(cost);
        // The item itself takes the new price, so the label and the inventory agree on the amount.
        inventory->ChangeItemCost(item, price);
        // Shown on the prompt when its price line is a text.
        GameUIComponents::SetPlainText(amount, CreatePrismString(static_cast<u64>(price)));
    }
    if (player != nullptr)
    {
        player->SendFirstEvent(PlayerSaveData::FIRST_GAME_END_PRESENETED);
    }
}
