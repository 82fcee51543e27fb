/*
 * Drives the in-fight HUD from a tree of named screen components. Init looks the widgets up under
 * a root and keeps references, and the other methods fetch a widget from its reference and mostly
 * skip their work when it is null. Update runs once a frame and pulls the score, capital progress,
 * robot health, wave and leaderboard state, while Show pushes scenario requests to the matching
 * method. Scenario widgets need a fixed order: SetScenarioHud builds the widget and records its
 * kind, then ShowScenarioHud shows it, and targets are only accepted while one exists.
 */
#include "GameHud.h"

#include "ComponentScore.h"
#include "FocusFireReticle.h"
#include "GameUIComponents.h"
#include "HudParts.h"
#include "ScenarioHudHealthBar.h"
#include "ScenarioHudTargetIcons.h"

#include "game/base/GameStateMachine.h"
#include "game/base/GameTextUtilities.h"
#include "game/entities/Entity.h"
#include "game/robot/Snake.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"
#include "game/store/ComponentTextAnimated.h"
#include "game/store/GadgetControl.h"
#include "game/store/Inventory.h"
#include "game/world/CameoSequenceProperties.h"
#include "game/world/ContinentProperties.h"
#include "game/world/GameParts.h"
#include "game/world/IGameHost.h"
#include "game/world/Leaderboard.h"
#include "game/world/MissionProperties.h"
#include "game/world/Scenario.h"
#include "game/world/ScenarioManager.h"
#include "game/world/Scoring.h"
#include "game/world/WorldManager.h"
#include "text/TranslatedString.h"
#include "text/StringTable.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/text/ComponentText.h"

#include <algorithm>

namespace
{
namespace GameHudLocal
{
const char* const kStringTableName = "Wyrmcrusher";
const char* const kBestKey = "MENU_BEST";
/// The roll closes this share of the gap to the session score each frame (at least 1).
const float kRollShare = 0.25f;
/// The bonus-money gadget's second popup shows this fraction of the amount.
const int kBonusDivisor = 10;
const char* const kWaveFormat = "WAVE ";

const char* const kIdle = "idle";
const char* const kBounce = "bounce";
const char* const kPlay = "play";
const char* const kPlayBonus = "playBonus";
const char* const kLife = "life";
/// The dialogue boxes: the HUD's own and the one inside the mission alert.
const char* const kCameoBox = "@cameo";
/// The line a dialogue speaks in.
const char* const kTickerText = "@tickerText";

// The test for capital play. It gates the best-score label, the leaderboard chase and the boss
// alert.
bool IsCapitalSelected(IGameHost& game)
{
    WorldManager* world = game.GetWorldManager();
    return world != nullptr && world->GetSelectedCapital() != nullptr;
}

bool IsInGameState(IGameHost& game)
{
    // Checks each link in turn, so a missing machine or a machine without a running state counts
    // as not being in the game.
    StateMachine* machine = game.GetStateMachine();
    StateMachine::State* state = machine != nullptr ? machine->GetCurrentState() : nullptr;
    return state != nullptr && state->GetName() == GAME_STATE_GAME;
}

unsigned long long PremiumBalance(IGameHost& game)
{
    Inventory* inventory = game.GetInventory();
    return inventory != nullptr ? inventory->GetCurrentPremium() : 0ull;
}

/// The key's text in the game's string table; empty when the table or the key is missing.
std::string LookUpString(char const* key)
{
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return std::string();
    }
    Vantle::StringTable* table = Vantle::UserInterfaceManager::GetInstance()->GetStringTable(kStringTableName);
    if (table == nullptr)
    {
        return std::string();
    }
    // A missing key gives a null entry, and an entry may hold null text. Both must be tested
    // because building a std::string from a null pointer is undefined.
    Vantle::StringTableData::StringEntry const* entry = Vantle::TranslatedString(table, key).GetValue();
    return entry != nullptr && entry->m_text != nullptr ? std::string(entry->m_text) : std::string();
}

// The mission of the current city, or null when there is no world, no city, or the city is a
// capital.
MissionProperties* CurrentMission(IGameHost& game)
{
    WorldManager* world = game.GetWorldManager();
    WorldManager::CityBase* city = world != nullptr ? world->GetCurrentCity() : nullptr;
    if (city == nullptr || city->IsCapital())
    {
        return nullptr;
    }
    // This unchecked cast relies on the IsCapital test above; without that test a capital would be
    // read as the wrong type.
    return static_cast<WorldManager::CityNonCapital*>(city)->GetMission();
}

// Builds the names of numbered widgets, so "scorePopup" and 2 give "scorePopup2".
std::string Numbered(char const* prefix, int number)
{
    return std::string(prefix) + std::to_string(number);
}
} // namespace GameHudLocal
} // namespace

// The wave starts at -1, which no wave count matches, so the first update with a wave label writes
// it even for wave 0.
GameHud::GameHud(IGameHost& game, GameParts const& parts)
    : m_game(game), m_parts(parts), m_displayedScore(0), m_nextScorePopup(0), m_nextPremiumToken(0), m_premiumTokensInFlight(false),
      m_chasingFriends(false), m_friendTargetScore(0), m_reportShown(false), m_missionAlertShown(false),
      m_scenarioHudType(SCENARIO_HUD_NONE), m_shownWave(-1)
{
}

// Switches the capital bar off and puts the ticker in its hidden pose while the references are
// still held, then drops the helper objects that were built on the same root.
GameHud::~GameHud()
{
    Vantle::Component* capitalBar = m_capitalBar.Get();
    if (capitalBar != nullptr)
    {
        capitalBar->SetIsEnabled(false);
    }
    ClearReports();
    m_popupArranger.Clear();
    m_focusFireReticle.reset();
    m_scenarioHud.reset();
}

// Drops the counter and its three parts together, so that no part is left bound to a counter from
// an earlier root.
void GameHud::ReleaseObjectiveCounter()
{
    m_objectiveCounter.Clear();
    m_objectiveText.Clear();
    m_objectiveCount.Clear();
    m_objectiveImage.Clear();
}

// Binds the HUD to a new root and starts its score, popup, token and wave tracking afresh. It may
// be called again for another root, so old references and the old scenario widget go first. With a
// null root it stops after clearing, and widgets can then not be found until the next call.
void GameHud::Init(Vantle::Component* root)
{
    using namespace GameHudLocal;
    ReleaseObjectiveCounter();
    m_root = root;
    m_premiumAmount.Clear();
    m_tickerText.Clear();
    m_score.Clear();

    m_displayedScore = 0;
    m_nextScorePopup = 0;
    m_chasingFriends = false;
    m_friendTargetScore = 0;
    m_reportShown = m_missionAlertShown = false;
    m_alertBar.Clear();
    m_missionBar.Clear();
    m_missionMiniBar.Clear();
    m_nextPremiumToken = 0;
    m_premiumTokensInFlight = false;
    m_currentSequence = Vantle::AsciiString();
    m_popupArranger.Clear();
    // The scenario widget was built on the previous root, so it has to go before the new one is
    // bound. SetScenarioHud must be called again to get another.
    m_scenarioHud.reset();
    for (ComponentRef& popup : m_scorePopups)
    {
        popup.Clear();
    }
    m_shownWave = -1;
    if (root == nullptr)
    {
        m_missionComplete.Clear();
        m_alertBar.Clear();
        m_capitalBar.Clear();
        return;
    }

    m_spawnIndicator = HudParts::FindVisual(root, "@spawnIndicator");
    HudParts::SetEnabled(m_spawnIndicator.Get(), false);
    Vantle::Component* popups = HudParts::Find(root, "popups");
    for (int index = 0; index < kScorePopupCount; ++index)
    {
        Vantle::Component* popup = HudParts::FindVisual(popups, Numbered("scorePopup", index).c_str());
        // The slot is stored even when the popup was not found, which keeps slot numbers equal to
        // the numbers in the names. ShowPopup skips an empty slot.
        m_scorePopups[index] = popup;
        if (popup != nullptr)
        {
            popup->SetIsEnabled(false);
            m_popupArranger.AddToList(popup);
        }
    }
    m_score = HudParts::FindScore(root, "@score");
    HudParts::SetText(m_score.Get(), CreateMoneyString(0, true));
    // Has to follow the assignment of m_root, under which it searches, and the reset of
    // m_chasingFriends, which it may set to true.
    BindTargetScore();

    m_ticker = HudParts::Find(root, "gameTicker");
    if (m_ticker)
    {
        m_tickerText = HudParts::FindText(m_ticker.Get(), "@tickerText");
        HudParts::SetText(m_tickerText.Get(), std::string());
    }
    m_alertBar = HudParts::Find(root, "alertBar");
    if (Vantle::Component* alertBar = m_alertBar.Get())
    {
        alertBar->SetIsEnabled(false);
        // Removes listeners left on the bar by an earlier binding, so they do not run when a new
        // alert ends.
        alertBar->GetOnAnimationFinishedEvent().RemoveAllListeners();
    }
    m_missionBar = HudParts::Find(root, "missionBar");
    HudParts::SetEnabled(m_missionBar.Get(), false);
    m_missionMiniBar = HudParts::Find(root, "missionMiniBar");
    HudParts::SetEnabled(m_missionMiniBar.Get(), false);
    m_capitalBar = HudParts::FindVisual(root, "capitalBar");
    HudParts::SetEnabled(m_capitalBar.Get(), false);
    m_missionComplete = HudParts::Find(root, "missionComplete");
    if (Vantle::Component* complete = m_missionComplete.Get())
    {
        complete->InvokeTrigger(Vantle::AsciiString("triggerOffscreen"));
        complete->SetIsEnabled(false);
    }
    m_focusFireReticle = std::make_unique<FocusFireReticle>(root, m_game);

    m_premiumHolder = HudParts::FindVisual(root, "@premiumHolder");
    Vantle::Component* amount = HudParts::Find(m_premiumHolder.Get(), "@premiumAmount");
    // The reference is kept only for an animated text. AddPremiumToken relies on this when it
    // casts the component without a check.
    if (amount != nullptr && amount->IsInstanceOf(ComponentTextAnimated::GetTypeInfoStatic()))
    {
        m_premiumAmount = amount;
        auto* counter = static_cast<ComponentTextAnimated*>(amount);
        // Start and target are both the current balance, so the counter has no difference to run
        // through until a token is collected.
        counter->SetStartValue(PremiumBalance(m_game));
        counter->SetTargetValue(PremiumBalance(m_game));
    }
    m_gameSequences = HudParts::FindVisual(root, "@gameSequences");
    for (int index = 0; index < kPremiumTokenCount; ++index)
    {
        m_premiumTokens[index] = HudParts::FindVisual(root, Numbered("@premium", index).c_str());
        HudParts::SetEnabled(m_premiumTokens[index].Get(), false);
    }
    ReleaseObjectiveCounter();
    m_objectiveCounter = HudParts::FindVisual(root, "@objectiveCounter");
    if (Vantle::Component* counter = m_objectiveCounter.Get())
    {
        m_objectiveText = HudParts::FindText(counter, "@objective");
        m_objectiveCount = HudParts::FindText(counter, "@count");
        m_objectiveImage = HudParts::FindTexture(counter, "@objectiveImage");
    }
    m_robotHealth = HudParts::Find(root, "@robotHealth");
    m_wave = HudParts::FindText(root, "@wave");
}

// Shows the player's own best score as the first target, but only in the game state, with a
// capital selected and a best above zero. Otherwise it hides the holder and moves the chase
// straight on to friends' scores.
void GameHud::BindTargetScore()
{
    using namespace GameHudLocal;
    m_targetScore.Clear();
    Vantle::Component* holder = HudParts::Find(m_root.Get(), "@targetScoreHolder");
    if (holder == nullptr)
    {
        return;
    }
    u32 const best = m_parts.GetScoring().m_survivalBestScore;
    if (IsInGameState(m_game) && IsCapitalSelected(m_game) && best != 0)
    {
        Vantle::ComponentText* target = HudParts::FindText(holder, "@targetScore");
        m_targetScore = target;
        if (target != nullptr)
        {
            std::string const title = LookUpString(kBestKey);
            // The label is the translated title, a space and the money text. Without a title the
            // whole override is empty, so a bare number is not shown.
            HudParts::SetTextOverride(target, title.empty() ? std::string()
                                                            : title + " " + CreateMoneyString(best, false));
        }
        holder->SetIsEnabled(true);
        HudParts::Play(holder, "showTargetScore");
        return;
    }
    holder->SetIsEnabled(false);
    // There is no best score on show to beat, so LeaderboardScoreUpdate skips its first stage.
    m_chasingFriends = true;
}

// Lets go of the screen: references are cleared, and the reticle and scenario widget, which were
// built on this root, are destroyed. The recorded scenario kind is reset too, so a later
// ShowScenarioHud does not act on the old one.
void GameHud::Destroy()
{
    ReleaseObjectiveCounter();
    m_root.Clear();
    m_premiumAmount.Clear();
    m_tickerText.Clear();
    m_score.Clear();
    for (ComponentRef& token : m_premiumTokens)
    {
        token.Clear();
    }
    m_popupArranger.Clear();
    m_focusFireReticle.reset();
    m_scenarioHud.reset();
    m_scenarioHudType = SCENARIO_HUD_NONE;
    HideObjectiveCounter();
}

void GameHud::Update(float dt)
{
    m_popupArranger.Update(dt);
    RollScore();
    if (m_scenarioHud)
    {
        m_scenarioHud->Update(dt);
    }
    if (m_focusFireReticle)
    {
        m_focusFireReticle->Update(dt);
    }
    UpdateCapitalBar();
    if (Vantle::Component* sequences = m_gameSequences.Get())
    {
        // Forgets the sequence name once its animation has ended, which leaves no sequence current
        // until PlaySequence sets another.
        if (!m_currentSequence.IsEmpty() && !sequences->IsAnimationPlaying(m_currentSequence, false))
        {
            m_currentSequence = Vantle::AsciiString();
        }
    }
    UpdatePremiumTokens();
    LeaderboardScoreUpdate(dt);
    UpdateRobotAndWave();
}

// Moves the shown score a quarter of the way to the session score each frame. From 0 towards 100
// it shows 25, then 43 (25 + 18.75, truncated), then 57. It stops changing the text and bouncing
// once both are equal.
void GameHud::RollScore()
{
    using namespace GameHudLocal;
    Vantle::Component* score = m_score.Get();
    int const target = static_cast<int>(m_parts.GetScoring().m_score);
    if (score == nullptr || m_displayedScore == target)
    {
        return;
    }
    float step = static_cast<float>(target - m_displayedScore) * kRollShare;
    // Near the target a quarter of the gap is less than one and would be truncated away, leaving
    // the score short. With 97 shown and 100 wanted the share is 0.75, so the step becomes 1 and
    // the score goes 98, 99, 100.
    if (step < 1.0f)
    {
        step = 1.0f;
    }
    m_displayedScore = static_cast<int>(static_cast<float>(m_displayedScore) + step);
    HudParts::SetText(score, CreateMoneyString(static_cast<u64>(std::max(m_displayedScore, 0)), true));
    HudParts::Play(score, kBounce);
}

void GameHud::UpdateCapitalBar()
{
    using namespace GameHudLocal;
    Vantle::Component* bar = m_capitalBar.Get();
    if (bar == nullptr || !HudParts::IsEnabled(bar))
    {
        return;
    }
    float const progress = m_parts.GetScoring().GetCapitalScoreProgress();
    // The bar runs against the progress: at 0.25 progress the "life" animation is set to 0.75, and
    // at full progress or beyond to 0.
    bar->AnimationJumpTo(Vantle::AsciiString(kLife), std::clamp(1.0f - progress, 0.0f, 1.0f), true);
}

// Waits for the last token in flight and then plays "premiumWait" on the holder once. A token
// counts as in flight for as long as its component is enabled.
void GameHud::UpdatePremiumTokens()
{
    if (!m_premiumTokensInFlight)
    {
        return;
    }
    for (ComponentRef const& token : m_premiumTokens)
    {
        if (HudParts::IsEnabled(token.Get()))
        {
            return;
        }
    }
    HudParts::Play(m_premiumHolder.Get(), "premiumWait");
    // Clearing the flag keeps the holder's animation from being started again every frame;
    // AddPremiumToken sets it for the next batch.
    m_premiumTokensInFlight = false;
}

// Sets the health bar to the robot's summed armour and writes the wave label when the number
// changes. Without a robot the segment loop does not run and the bar is empty.
void GameHud::UpdateRobotAndWave()
{
    using namespace GameHudLocal;
    if (Vantle::Component* health = m_robotHealth.Get())
    {
        float total = 0.0f;
        float maximum = 0.0f;
        Snake* robot = SnakeWorld::GetInstance().m_snake;
        for (SnakeSegment* segment = robot != nullptr ? robot->GetHead() : nullptr; segment != nullptr;
             segment = segment->GetNextSegment())
        {
            // Health below zero counts as zero, so one broken segment does not take away from the
            // others. Segments at 50, -10 and 100 of 100 each give 150 of 300, a share of 0.5.
            total += std::max(segment->GetHealth(), 0.0f);
            maximum += segment->GetMaxHealth();
        }
        // A robot without armour to count shows an empty bar rather than a share of nothing.
        float const share = maximum > 0.0f ? std::clamp(total / maximum, 0.0f, 1.0f) : 0.0f;
        health->AnimationJumpTo(Vantle::AsciiString(kLife), share, true);
    }
    if (Vantle::Component* wave = m_wave.Get())
    {
        // The waves count on through the fight: a city runs several scenarios, each of a few
        // phases, and the label follows every phase begun since the landing.
        ScenarioManager const* manager = m_scenario != nullptr ? m_scenario->GetManager() : nullptr;
        int const number = manager != nullptr ? manager->GetWavesBegun() : 0;
        // The text is rebuilt only when the number differs from the one shown. Wave 0, which also
        // stands for having no scenario or manager, gives an empty label.
        if (number != m_shownWave)
        {
            m_shownWave = number;
            HudParts::SetText(wave, number > 0 ? kWaveFormat + std::to_string(number) : std::string());
        }
    }
}

void GameHud::Draw()
{
    if (m_scenarioHud)
    {
        m_scenarioHud->Draw();
    }
}

void GameHud::ShowGameHUD()
{
    HudParts::Play(m_root.Get(), GameHudLocal::kIdle);
}

// Fills one popup slot, places it over a world point and starts the named animation. The index is
// used unchecked and must be below kScorePopupCount; an empty slot shows nothing.
void GameHud::ShowPopup(int index, _Vector2<float> const& position, int amount, char const* animation)
{
    Vantle::Component* popup = m_scorePopups[index].Get();
    if (popup == nullptr)
    {
        return;
    }
    // A negative amount is raised to 0 before the cast, since as an unsigned number it would turn
    // into a huge sum.
    HudParts::SetText(HudParts::FindScore(popup, "scorePopupText"),
                      CreateMoneyString(static_cast<u64>(std::max(amount, 0)), true));
    // A point that does not project to a finite place on screen shows no popup.
    if (!HudParts::SetPosition(popup, HudParts::WorldToUI(m_game.GetGameCamera(), _Vector3<float>(position.x, position.y, 0.0f))))
    {
        popup->SetIsEnabled(false);
        return;
    }
    popup->SetIsEnabled(true);
    // The slot may still be playing from an earlier hit because slots are reused in a ring. Its
    // animations are stopped so the new one starts cleanly.
    popup->StopAllAnimations(true);
    HudParts::Play(popup, animation);
}

void GameHud::ShowScorePopup(_Vector2<float> const& position, int amount)
{
    using namespace GameHudLocal;
    ShowPopup(m_nextScorePopup, position, amount, kPlay);
    // Steps to the next slot and returns to 0 after the last, so a quick run of hits reuses the
    // oldest popups first.
    m_nextScorePopup = (m_nextScorePopup + 1) % kScorePopupCount;
    GadgetControl* gadgets = m_game.GetGadgetControl();
    if (gadgets != nullptr && gadgets->IsGadgetEquipped(GadgetType::GADGET_BONUS_MONEY_AT_END))
    {
        // The bonus takes a slot of its own, so both amounts can be seen at once. The division
        // drops the remainder: 250 shows 25, and 9 shows 0.
        ShowPopup(m_nextScorePopup, position, amount / kBonusDivisor, kPlayBonus);
        m_nextScorePopup = (m_nextScorePopup + 1) % kScorePopupCount;
    }
}

// Sends one collect token off from a world point and lets the premium counter run from the
// previous total to the new one. Note the argument order: the new total comes first. The counter
// is updated even when the token's slot is empty.
void GameHud::AddPremiumToken(_Vector2<float> const& position, int newTotal, int previousTotal, bool capital)
{
    if (Vantle::Component* token = m_premiumTokens[m_nextPremiumToken].Get())
    {
        token->SetIsEnabled(true);
        if (!HudParts::SetPosition(token, HudParts::WorldToUI(m_game.GetGameCamera(), _Vector3<float>(position.x, position.y, 0.0f))))
        {
            // A point that cannot be placed on screen leaves the token disabled. The counter below
            // still runs, and UpdatePremiumTokens does not wait for this token.
            token->SetIsEnabled(false);
        }
        HudParts::Play(token, capital ? "collectCapital" : "collect");
        m_nextPremiumToken = (m_nextPremiumToken + 1) % kPremiumTokenCount;
        m_premiumTokensInFlight = true;
    }
    if (Vantle::Component* amount = m_premiumAmount.Get())
    {
        auto* counter = static_cast<ComponentTextAnimated*>(amount);
        // Both totals are raised to at least 0, because a negative one would become a huge
        // unsigned value.
        counter->SetStartValue(static_cast<unsigned long long>(std::max(previousTotal, 0)));
        counter->SetTargetValue(static_cast<unsigned long long>(std::max(newTotal, 0)));
    }
}

// Brings the capital bar in or sends it out. Asking to show a bar that is already enabled does
// nothing, so callers may repeat the request without restarting "in" or looking up the texts
// again.
void GameHud::EnableCapitalBar(bool show)
{
    Vantle::Component* bar = m_capitalBar.Get();
    if (bar == nullptr)
    {
        return;
    }
    bool const enabled = HudParts::IsEnabled(bar);
    if (show && !enabled)
    {
        // Resets the bar before it is enabled, so the "in" animation does not begin from the pose
        // an earlier use left behind.
        bar->ResetComponent();
        bar->SetIsEnabled(true);
        HudParts::Play(bar, "in");
        WorldManager* world = m_game.GetWorldManager();
        WorldManager::CityCapital* capital = world != nullptr ? world->GetCurrentCapital() : nullptr;
        if (capital != nullptr)
        {
            // The data names the city by its key in the string table: the text translates it.
            Vantle::ComponentText* name = HudParts::FindText(bar, "@text");
            CapitalProperties* properties = capital->GetProperties();
            if (name != nullptr && properties != nullptr)
            {
                name->SetDataNameValue(properties->m_name);
            }
            HudParts::SetTextOverride(HudParts::FindText(bar, "@amount"),
                                      CreateMoneyString(capital->GetRequiredDamageMoney(), false));
        }
    }
    else if (!show && enabled)
    {
        HudParts::Play(bar, "out");
    }
}

// Runs the score chase in capital play. The first stage waits for the player's own best to be
// passed. The second shows the next friend ahead, waits for that score to be passed, and then
// looks for another friend.
void GameHud::LeaderboardScoreUpdate(float)
{
    if (!GameHudLocal::IsCapitalSelected(m_game))
    {
        return;
    }
    u32 const score = m_parts.GetScoring().m_score;
    u32 const best = m_parts.GetScoring().m_survivalBestScore;
    Vantle::Component* root = m_root.Get();
    if (!m_chasingFriends)
    {
        // The best must be exceeded, not equalled: with a best of 1000, a score of 1000 changes
        // nothing and 1001 starts the friends' stage.
        if (score > best)
        {
            m_chasingFriends = true;
            HudParts::Play(root, "highScore");
            HudParts::Play(root, "beatTargetScore");
        }
        return;
    }
    LeaderboardRecord record;
    WorldManager* world = m_game.GetWorldManager();
    bool const ahead = world != nullptr && world->LeaderboardGetNextFriendHighScore(score, record) && record.m_score > score;
    // Holds the chase while either target animation plays, so the label is not given a new
    // friend's text halfway through.
    if (HudParts::IsPlaying(root, "beatTargetScore") || HudParts::IsPlaying(root, "showTargetScore"))
    {
        return;
    }
    // A friend target of 0 means that no friend is being chased. A new one is taken only then, so
    // the label stays on one friend until that score is passed.
    if (ahead && m_friendTargetScore == 0)
    {
        // The cast relies on BindTargetScore, which fills this reference only with a text
        // component.
        if (auto* target = static_cast<Vantle::ComponentText*>(m_targetScore.Get()))
        {
            target->SetIsEnabled(true);
            HudParts::SetTextOverride(target, std::to_string(record.m_rank) + " - " + record.m_name._GetPtr() + " - " +
                                                  CreateMoneyString(record.m_score, false));
        }
        m_friendTargetScore = record.m_score;
        HudParts::Play(root, "showTargetScore");
    }
    else if (m_friendTargetScore != 0 && score > m_friendTargetScore)
    {
        HudParts::Play(root, "beatTargetScore");
        // Frees the place for the next friend, who is looked up again on a later frame once
        // "beatTargetScore" has ended.
        m_friendTargetScore = 0;
    }
}

// Plays a named alert on the bar. The bar is enabled first and switched off again when the
// animation reports no length, so an alert that cannot play does not leave a still bar on screen.
void GameHud::ShowAlertBar(char const* name, bool required)
{
    Vantle::Component* bar = m_alertBar.Get();
    if (bar == nullptr)
    {
        return;
    }
    bar->SetIsEnabled(true);
    bar->StopAllAnimations(true);
    float const length = required ? HudParts::Play(bar, name) : HudParts::PlayIfPresent(bar, name);
    if (!(length > 0.0f))
    {
        bar->SetIsEnabled(false);
    }
}

// The common setup of the large and the small mission bar: it enables the bar, stops what it was
// playing and fills in picture and text. The bar must not be null; both callers check it and then
// start their own entry animation.
void GameHud::ShowMissionBar(Vantle::Component* bar, Vantle::AsciiString const& image, std::string const& text)
{
    bar->SetIsEnabled(true);
    bar->StopAllAnimations(true);
    if (Vantle::Component* texture = HudParts::FindTexture(bar, "@missionTex"))
    {
        texture->SetIsEnabled(true);
        HudParts::SetTextureName(texture, image);
    }
    HudParts::SetText(HudParts::FindText(bar, "@text"), text);
}

void GameHud::ShowMissionAlertMini(Vantle::AsciiString const& image, std::string const& text)
{
    if (Vantle::Component* bar = m_missionMiniBar.Get())
    {
        ShowMissionBar(bar, image, text);
        HudParts::Play(bar, "minibarIn");
    }
}

void GameHud::ShowMissionAlert(Vantle::AsciiString const& image, std::string const& text, bool boss)
{
    if (Vantle::Component* bar = m_missionBar.Get())
    {
        ShowMissionBar(bar, image, text);
        HudParts::Play(bar, boss ? "bossAlertIn" : "missionAlertIn");
        m_missionAlertShown = true;
    }
    // The small bar is sent away even when the large one is missing, so the two do not stay up
    // together.
    HudParts::Play(m_missionMiniBar.Get(), "minibarShrinkOut");
}

void GameHud::HideMissionAlert(bool boss)
{
    if (Vantle::Component* bar = m_missionBar.Get())
    {
        bar->StopAllAnimations(true);
        HudParts::Play(bar, boss ? "bossAlertOut" : "missionAlertOut");
    }
    m_missionAlertShown = false;
}

// The dialogue box inside the mission alert, or null when the bar or the box is missing;
// ShowDialogue then falls back to the HUD's own box.
Vantle::Component* GameHud::GetMissionALertCameo()
{
    return HudParts::Find(m_missionBar.Get(), GameHudLocal::kCameoBox);
}

// Starts a cameo in the given box, or in the HUD's own box when none is given, and hands it the
// ticker line to speak in. The cameo is used unchecked, so callers must pass a real one, as Show
// makes sure. Returns false only when the HUD has no root.
bool GameHud::ShowDialogue(CameoSequenceProperties* cameo, Vantle::Component* box, GamePropertyContainer* definitions)
{
    using namespace GameHudLocal;
    Vantle::Component* root = m_root.Get();
    if (root == nullptr)
    {
        return false;
    }
    if (box == nullptr)
    {
        box = root->GetComponent(Vantle::AsciiString(kCameoBox));
    }
    // The component is found by name alone, so its type is tested before the cast. The cameo gets
    // a null line when the name is missing or is not a text.
    Vantle::Component* text = root->GetComponent(Vantle::AsciiString(kTickerText));
    Vantle::ComponentText* line = text != nullptr && text->IsInstanceOf(Vantle::ComponentText::GetTypeInfoStatic())
                                      ? static_cast<Vantle::ComponentText*>(text)
                                      : nullptr;
    cameo->ShowCameo(box, line, definitions);
    return true;
}

// Turns a scenario's request into the matching HUD call. Only a dialogue can return false, for a
// missing cameo or root. The other kinds return true even when their widget was not there to show
// anything.
bool GameHud::Show(ScenarioShow const& show)
{
    switch (show.m_kind)
    {
    case ScenarioShow::SHOW_WIDGET_KIND:
        // This request has to come before SHOW_WIDGET, which acts on the kind recorded here.
        SetScenarioHud(show.m_widget);
        break;
    case ScenarioShow::SHOW_WIDGET:
        ShowScenarioHud();
        break;
    case ScenarioShow::SHOW_OBJECTIVE_COUNT:
        UpdateObjectiveCounter(show.m_text);
        break;
    case ScenarioShow::SHOW_REPORT:
        ShowReportScenario(show.m_text, show.m_subtitle, show.m_amount, show.m_number);
        break;
    case ScenarioShow::HIDE_REPORT:
        HideReports();
        break;
    case ScenarioShow::SHOW_MISSION_ALERT:
        ShowMissionAlert(show.m_image, show.m_text, show.m_boss);
        break;
    case ScenarioShow::SHOW_MISSION_ALERT_MINI:
        ShowMissionAlertMini(show.m_image, show.m_text);
        break;
    case ScenarioShow::HIDE_MISSION_ALERT:
        HideMissionAlert(show.m_boss);
        break;
    case ScenarioShow::SHOW_DIALOGUE:
        return show.m_cameo != nullptr &&
               ShowDialogue(show.m_cameo, show.m_inMissionAlert ? GetMissionALertCameo() : nullptr, show.m_definitions);
    }
    return true;
}

void GameHud::ShowMissionComplete(std::string const& first, std::string const& second)
{
    if (Vantle::Component* complete = m_missionComplete.Get())
    {
        complete->SetIsEnabled(true);
        // The mission's outro texts are string-table keys.
        GameUIComponents::SetText(HudParts::FindText(complete, "text1"), first);
        GameUIComponents::SetText(HudParts::FindText(complete, "text2"), second);
    }
    // Played on the whole HUD, and also when the mission-complete panel is missing.
    HudParts::Play(m_root.Get(), "hide");
}

void GameHud::SetUpReport(std::string const& title, std::string const& subtitle)
{
    Vantle::Component* ticker = m_ticker.Get();
    if (ticker == nullptr)
    {
        return;
    }
    HudParts::SetText(HudParts::FindText(ticker, "@scenarioText"), title);
    HudParts::SetText(HudParts::FindText(ticker, "@subtitle"), subtitle);
}

void GameHud::ShowReportScenario(std::string const& title, std::string const& subtitle, std::string const& damage,
                                 u32 number)
{
    Vantle::Component* ticker = m_ticker.Get();
    // A report already up is not overwritten: a second one is dropped until HideReports or
    // ClearReports resets the flag.
    if (ticker != nullptr && !m_reportShown)
    {
        SetUpReport(title, subtitle);
        HudParts::SetTextOverride(HudParts::FindText(ticker, "@damageAmount"), damage);
        HudParts::SetText(HudParts::FindText(ticker, "@number"), std::to_string(number));
        HudParts::Play(ticker, "upInfo");
        HudParts::Play(ticker, "upDamage");
    }
    m_reportShown = true;
}

// Sends the ticker down only when a report is up, so repeated calls do not replay the animation.
void GameHud::HideReports()
{
    if (m_reportShown)
    {
        HudParts::Play(m_ticker.Get(), "down");
    }
    m_reportShown = false;
}

// Unlike HideReports, this puts the ticker in its "hidden" animation whether or not a report was
// up.
void GameHud::ClearReports()
{
    HudParts::Play(m_ticker.Get(), "hidden");
    m_reportShown = false;
}

// Takes the text and picture from the current city's mission. In a capital, or without a mission,
// the counter stays as it is.
void GameHud::ShowObjectiveCounter()
{
    if (MissionProperties* mission = GameHudLocal::CurrentMission(m_game))
    {
        ShowObjectiveCounter(mission->m_objective._GetPtr(), mission->m_missionImage);
    }
}

void GameHud::ShowObjectiveCounter(std::string const& text, Vantle::AsciiString const& image)
{
    Vantle::Component* counter = m_objectiveCounter.Get();
    if (counter == nullptr)
    {
        return;
    }
    counter->SetIsEnabled(true);
    HudParts::SetText(m_objectiveText.Get(), text);
    HudParts::SetTextureName(m_objectiveImage.Get(), image);
}

void GameHud::UpdateObjectiveCounter(std::string const& count)
{
    Vantle::Component* counter = m_objectiveCounter.Get();
    // A count is accepted only while the counter is enabled, so one that arrives before
    // ShowObjectiveCounter is dropped, not kept for later.
    if (counter == nullptr || !HudParts::IsEnabled(counter) || !m_objectiveCount)
    {
        return;
    }
    HudParts::SetText(m_objectiveCount.Get(), count);
    HudParts::Play(counter, "count");
}

void GameHud::HideObjectiveCounter()
{
    HudParts::SetEnabled(m_objectiveCounter.Get(), false);
}

// Replaces the scenario widget with the one for the given kind. The old widget is destroyed first
// and the objective counter hidden, so nothing of the previous scenario stays up. The new widget
// is not shown until ShowScenarioHud.
void GameHud::SetScenarioHud(ScenarioHud kind)
{
    m_scenarioHud.reset();
    // Recorded apart from the widget because some kinds build none.
    // SCENARIO_HUD_OBJECTIVE_COUNT_NO_INDICATORS falls to the default below, yet ShowScenarioHud
    // still shows the counter for it.
    m_scenarioHudType = kind;
    HideObjectiveCounter();
    Vantle::Component* root = m_root.Get();
    switch (kind)
    {
    case SCENARIO_HUD_BOSS:
    case SCENARIO_HUD_MULTI_ENEMY_HEALTH_BAR:
        m_scenarioHud = std::make_unique<ScenarioHudHealthBar>(root, m_game);
        break;
    case SCENARIO_HUD_BUILDING_TARGET:
        m_scenarioHud = std::make_unique<ScenarioHudBuildingTarget>(root, m_game);
        break;
    case SCENARIO_HUD_OBJECTIVE_COUNT:
        m_scenarioHud = std::make_unique<ScenarioHudTargetIcons>(root, m_game);
        break;
    case SCENARIO_HUD_POWERUP_TARGET:
        m_scenarioHud = std::make_unique<ScenarioHudPowerupTarget>(root, m_game);
        break;
    default:
        break;
    }
}

void GameHud::ShowScenarioHud()
{
    // Chooses by the recorded kind, not by the widget, so a kind without a widget can still bring
    // up its counter. The widget itself is shown afterwards, if there is one.
    switch (m_scenarioHudType)
    {
    case SCENARIO_HUD_OBJECTIVE_COUNT:
    case SCENARIO_HUD_OBJECTIVE_COUNT_NO_INDICATORS:
    case SCENARIO_HUD_BUILDING_TARGET:
        ShowObjectiveCounter();
        break;
    case SCENARIO_HUD_BOSS:
        // The boss alert belongs to capitals only; a boss elsewhere still gets its health bar from
        // the widget below.
        if (GameHudLocal::IsCapitalSelected(m_game))
        {
            ShowAlertBar("boss");
        }
        break;
    default:
        break;
    }
    if (m_scenarioHud)
    {
        m_scenarioHud->Show();
    }
}

void GameHud::AddTarget(Entity* entity)
{
    if (m_scenarioHud)
    {
        m_scenarioHud->AddTarget(entity);
    }
}

// Null when no scenario widget exists, so callers must check. Fetch it again after SetScenarioHud,
// Init or Destroy, which destroy the widget.
std::vector<Entity*>* GameHud::GetTargets()
{
    return m_scenarioHud ? &m_scenarioHud->GetTargets() : nullptr;
}

void GameHud::PlaySequence(char const* name)
{
    if (Vantle::Component* sequences = m_gameSequences.Get())
    {
        HudParts::Play(sequences, name);
        // The name is remembered because the sequence queries ask about this one animation, not
        // about whatever else the component may be playing.
        m_currentSequence = Vantle::AsciiString(name);
    }
}

// Asks the component directly as well as checking the name, so the answer is right even before
// Update has cleared the name of a finished sequence.
bool GameHud::IsSequencePlaying()
{
    Vantle::Component* sequences = m_gameSequences.Get();
    return sequences != nullptr && !m_currentSequence.IsEmpty() && sequences->IsAnimationPlaying(m_currentSequence, false);
}

// The running sequence carries its time factor in the x of the component's "scale" property.
// Without a sequence the result is 1, which leaves a time multiplied by it unchanged.
float GameHud::GetSequenceTimeBend()
{
    if (!IsSequencePlaying())
    {
        return 1.0f;
    }
    return Vantle::GetNamedProperty<_Vector3<float>>(m_gameSequences.Get(), "scale").x;
}

// Reads the y of the same "scale" property as a second value of the sequence. The result without a
// sequence is 0 here, not 1.
float GameHud::GetSequenceValueY()
{
    if (!IsSequencePlaying())
    {
        return 0.0f;
    }
    return Vantle::GetNamedProperty<_Vector3<float>>(m_gameSequences.Get(), "scale").y;
}
