#pragma once

#include "PopupArranger.h"

#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "game/world/ScenarioProperties.h"
#include "game/world/ScenarioShow.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/components/Component.h"

#include <memory>
#include <string>
#include <vector>

class ComponentScore;
class GameParts;
class IGameHost;
class ComponentTextAnimated;
class Entity;
class FocusFireReticle;
class Scenario;
class ScenarioHudTargetIcons;

/// The controller of the in-play heads-up display. The display itself is the "gameHUD"
/// component of the play screen with its children and animations; the HUD finds the parts it
/// drives by name, keeps weak references to them, fills in texts, numbers and positions and
/// starts named animations. It draws nothing itself. A part the screen lacks is skipped.
class GameHud
{
public:
    static constexpr int kScorePopupCount = 8;
    static constexpr int kPremiumTokenCount = 3;

    /// `game` is the game the play session runs in and `parts` what it owns (the score); both
    /// outlive the HUD.
    GameHud(IGameHost& game, GameParts const& parts);
    ~GameHud();
    GameHud(GameHud const&) = delete;
    GameHud& operator=(GameHud const&) = delete;

    /// Binds every part below the root (null binds nothing).
    void Init(Vantle::Component* root);
    /// Lets go of the root, the popups, the reticle and the scenario widget.
    void Destroy();
    /// The per-frame work, with the unscaled frame time.
    void Update(float dt);
    void Draw();

    void ShowGameHUD();
    /// A score popup (two with the bonus-money gadget) at the world point.
    void ShowScorePopup(_Vector2<float> const& position, int amount);
    void AddPremiumToken(_Vector2<float> const& position, int newTotal, int previousTotal, bool capital);
    void EnableCapitalBar(bool show);
    /// Plays the named animation on the alert bar; without it the bar stays hidden. A name the
    /// screen must have (the boss, a fallen capital) reports its absence; a segment's name does
    /// not, since only the powerups announce themselves there.
    void ShowAlertBar(char const* name, bool required = true);
    /// Shows what the running scenario posted; false for a dialogue without a HUD to hold it.
    bool Show(ScenarioShow const& show);
    void ShowMissionAlert(Vantle::AsciiString const& image, std::string const& text, bool boss);
    void HideMissionAlert(bool boss);
    void ShowMissionAlertMini(Vantle::AsciiString const& image, std::string const& text);
    /// The dialogue box of the mission alert; null when the alert has none.
    Vantle::Component* GetMissionALertCameo();
    /// Plays the dialogue in the box given, else in "@cameo", with its lines in "@tickerText";
    /// false without a root to find them under.
    bool ShowDialogue(CameoSequenceProperties* cameo, Vantle::Component* box, GamePropertyContainer* definitions);
    void ShowMissionComplete(std::string const& first, std::string const& second);
    void ShowReportScenario(std::string const& title, std::string const& subtitle, std::string const& damage, u32 number);
    void SetUpReport(std::string const& title, std::string const& subtitle);
    void HideReports();
    void ClearReports();
    /// With the current mission's objective text and image; nothing without a mission.
    void ShowObjectiveCounter();
    void ShowObjectiveCounter(std::string const& text, Vantle::AsciiString const& image);
    void UpdateObjectiveCounter(std::string const& count);
    void HideObjectiveCounter();
    /// Replaces the scenario widget by the one of that kind.
    void SetScenarioHud(ScenarioHud kind);
    /// Shows the widget and its companions (objective counter, boss alert).
    void ShowScenarioHud();
    void AddTarget(Entity* entity);
    /// The widget's targets; null without a widget.
    std::vector<Entity*>* GetTargets();
    void PlaySequence(char const* name);
    /// The x of the sequence component's scale while a sequence plays, else 1.
    float GetSequenceTimeBend();
    /// The y of the sequence component's scale while a sequence plays, else 0.
    float GetSequenceValueY();
    /// Picks the next friend's score to chase once the player's best score is passed.
    void LeaderboardScoreUpdate(float dt);

    /// The reticle the focus input drives; null while unbound.
    FocusFireReticle* GetFocusFireReticle() const { return m_focusFireReticle.get(); }
    /// The scenario whose waves begun the wave label counts; null shows none. Not owned: the
    /// play session owns both and hands it while the fight is linked to the game.
    void SetScenario(Scenario const* scenario) { m_scenario = scenario; }
    ScenarioHudTargetIcons* GetScenarioWidget() const { return m_scenarioHud.get(); }
    ScenarioHud GetScenarioHudType() const { return m_scenarioHudType; }
    int GetDisplayedScore() const { return m_displayedScore; }
    int GetNextScorePopup() const { return m_nextScorePopup; }
    bool IsReportShown() const { return m_reportShown; }
    bool IsMissionAlertShown() const { return m_missionAlertShown; }
    bool IsChasingFriends() const { return m_chasingFriends; }
    Vantle::Component* GetRoot() const { return m_root.Get(); }

private:
    typedef Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::Component> ComponentRef;

    void ReleaseObjectiveCounter();
    void BindTargetScore();
    void ShowPopup(int index, _Vector2<float> const& position, int amount, char const* animation);
    void RollScore();
    void UpdateCapitalBar();
    void UpdatePremiumTokens();
    /// The robot's armour and the wave in play, where the screen shows them.
    void UpdateRobotAndWave();
    bool IsSequencePlaying();
    static void ShowMissionBar(Vantle::Component* bar, Vantle::AsciiString const& image, std::string const& text);

    IGameHost& m_game;
    GameParts const& m_parts;
    ComponentRef m_root;
    ComponentRef m_spawnIndicator;
    ComponentRef m_scorePopups[kScorePopupCount];
    ComponentRef m_score;
    ComponentRef m_targetScore;
    ComponentRef m_ticker;
    ComponentRef m_tickerText;
    ComponentRef m_alertBar;
    ComponentRef m_missionBar;
    ComponentRef m_missionMiniBar;
    ComponentRef m_capitalBar;
    ComponentRef m_missionComplete;
    ComponentRef m_premiumHolder;
    ComponentRef m_premiumAmount;
    ComponentRef m_gameSequences;
    ComponentRef m_premiumTokens[kPremiumTokenCount];
    ComponentRef m_objectiveCounter;
    ComponentRef m_objectiveText;
    ComponentRef m_objectiveCount;
    ComponentRef m_objectiveImage;
    ComponentRef m_robotHealth;
    ComponentRef m_wave;

    int m_displayedScore;
    int m_nextScorePopup;
    int m_nextPremiumToken;
    bool m_premiumTokensInFlight;
    bool m_chasingFriends;
    u32 m_friendTargetScore;
    bool m_reportShown;
    bool m_missionAlertShown;
    Vantle::AsciiString m_currentSequence;
    ScenarioHud m_scenarioHudType;
    std::unique_ptr<ScenarioHudTargetIcons> m_scenarioHud;
    PopupArranger m_popupArranger;
    std::unique_ptr<FocusFireReticle> m_focusFireReticle;
    /// The wave last written, so the text is rebuilt only when it changes; -1 for none.
    int m_shownWave;
    Scenario const* m_scenario = nullptr;
};
