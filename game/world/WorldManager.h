#pragma once

#include "core/base/Types.h"
#include "core/math/RandomSelectorRegrowth.h"
#include "core/text/AsciiString.h"
#include "game/world/Leaderboard.h"
#include "properties/GamePropertyContainer.h"

#include <memory>
#include <vector>

class Snake;

class CapitalProperties;
class ContinentProperties;
class DebugProperties;
class GadgetControl;
class GameSave;
class MissionProperties;
class NonCapitalProperties;
class PlayerSaveData;
class ScenarioManager;
class TiXmlElement;
class WorldProperties;

namespace Vantle
{
class Component;
}

/// The game's sound switches, kept in the progress part of the save file.
struct SoundSettings
{
    bool m_music = true;
    bool m_sfx = true;
    bool m_vo = true;
};

/// The campaign: the world's continents and their capitals, the city of the next attack, the
/// saved progress, the mission selector and the scenario manager.
class WorldManager
{
public:
    /// Threat levels above this in a save are damage, not progress.
    static constexpr i32 kMaxSavedThreatLevel = 100000;

    /// One robot segment carried from one attack to the next.
    struct SegmentRecord
    {
        Vantle::AsciiString m_id;
        i32 m_value = 0;
    };

    /// The progress the save file keeps. Each change first copies the old value of a counter
    /// into its previous-value field, so the world map can animate it.
    struct ProgressInfo
    {
        ProgressInfo() { Reset(); }
        /// Every counter to its start; the intro flag stays.
        void Reset();
        /// Empties the carried robot unless `frozen`.
        void ResetSnake(bool frozen);
        i32 GetPrestigeLevel() const { return m_prestigeLevel; }

        i32 m_introSeen = 0;
        /// Set when the world map acknowledged a change the next save should keep.
        bool m_changed = false;
        i32 m_threatLevel;
        i32 m_previousThreatLevel;
        i32 m_capitalProgression;
        i32 m_previousCapitalProgression;
        i32 m_prestigeLevel;
        i32 m_previousPrestigeLevel;
        i32 m_segmentsBought;
        i32 m_powerupsBought;
        i32 m_restartCount;
        i32 m_lastFailedThreatLevel;
        std::vector<SegmentRecord> m_savedSegments;
    };

    /// A city the player can attack.
    class CityBase
    {
    public:
        virtual ~CityBase() = default;
        virtual bool IsCapital() const = 0;
        virtual ContinentProperties* GetContinent() const = 0;
        /// String-table key of the display name.
        Vantle::AsciiString const& GetName() const { return m_name; }

        /// Time elapsed within the current wall-clock second.
        static float s_secondTimer;
        /// The last wall-clock second seen, from the epoch.
        static i64 s_epochTimePrev;

    protected:
        Vantle::AsciiString m_name;
    };

    /// A continent's capital; the world manager owns one per continent.
    class CityCapital : public CityBase
    {
    public:
        CityCapital(CapitalProperties* properties, ContinentProperties* continent);
        bool IsCapital() const override { return true; }
        ContinentProperties* GetContinent() const override { return m_continent; }
        CapitalProperties* GetProperties() const { return m_properties; }
        /// The capital's target score; 0 without properties.
        u64 GetRequiredDamageMoney() const;
        /// The globe node of the capital's marker; empty without properties.
        Vantle::AsciiString GetAttachPoint() const;
        /// "0" without properties.
        Vantle::AsciiString GetLeaderboardId() const;
        /// The capital's survival-challenge leaderboard.
        Leaderboard& GetLeaderboard() { return m_leaderboard; }
        Leaderboard const& GetLeaderboard() const { return m_leaderboard; }

    private:
        /// Owned by the world properties, which outlive the cities.
        CapitalProperties* m_properties;
        ContinentProperties* m_continent;
        Leaderboard m_leaderboard;
    };

    /// A mission city: a location of a continent and the mission played there.
    class CityNonCapital : public CityBase
    {
    public:
        CityNonCapital(NonCapitalProperties* location, MissionProperties* mission, ContinentProperties* continent);
        bool IsCapital() const override { return false; }
        ContinentProperties* GetContinent() const override { return m_continent; }
        NonCapitalProperties* GetLocation() const { return m_location; }
        MissionProperties* GetMission() const { return m_mission; }

    private:
        /// Owned by the world properties, which outlive the cities.
        NonCapitalProperties* m_location;
        MissionProperties* m_mission;
        ContinentProperties* m_continent;
    };

    /// Set by the constructor, cleared by the destructor.
    static WorldManager* instance;
    /// The game's one manager; null while none exists. Never makes one: the game owns the world
    /// and hands it out.
    static WorldManager* GetInstance();

    WorldManager();
    ~WorldManager();
    WorldManager(WorldManager const&) = delete;
    WorldManager& operator=(WorldManager const&) = delete;

    /// Loads "Properties/WorldProperties.xml", creates the scenario manager (its tunables in
    /// `baseProperties`, the game's root property tree) and builds the capitals. False when
    /// the world breaks the data limits (no continent, or a continent without locations or
    /// missions); the manager then holds no capital and every campaign call does nothing.
    bool StaticInit(GamePropertyContainer* baseProperties);
    /// As StaticInit with an already loaded world; the scenario manager is left to the caller.
    bool InitWithWorld(_GamePropertyPtr<WorldProperties> const& world);

    /// Non-owning links, set by the game: the save written on progression, the debug switches
    /// and the player data read by the survival challenge, and the loadout in play, whose
    /// gadgets a prestige takes away.
    void SetGameSave(GameSave* gameSave) { m_gameSave = gameSave; }
    void SetLoadout(GadgetControl* loadout) { m_loadout = loadout; }
    void SetDebugProperties(DebugProperties const* debug) { m_debug = debug; }
    DebugProperties const* GetDebugProperties() const { return m_debug; }

    /// A new campaign: capital 0 with a first mission city.
    void SetUpStartingWorld();
    void SetCapitalToCurrentProgress();
    /// Refills `selector` with the missions of `continent`.
    static void ResetMissionRandomizer(RandomSelectorRegrowth& selector, ContinentProperties* continent);
    /// A new mission city on the current capital's continent; null without one.
    CityNonCapital* CreateNonCapital();
    void CreateCurrentMission();
    /// Takes ownership of a mission city; capitals stay owned by the manager.
    void SetCurrentCity(CityBase* city);
    void SelectNextCity();
    /// Moves the campaign by the attack's result; true for a campaign win.
    bool RegisterAttack(u32 score, i32 result);
    void DoPrestige();
    bool IsPrestigeAvailable() const;
    /// The segments' difficulty factor: 1 / (f * prestige + 1), or 1 in a survival challenge.
    float GetPrestigeDifficultyAdjust() const;
    /// Hands the next attack's mission to the scenario manager.
    void InitMission();
    /// Resets the campaign colour totals when an attack starts at threat level 0.
    void OnSessionStart();
    void Update(float frameTime);
    /// Unlocks the capitals destroyed and sets the progress of the next one.
    void UpdateAchievements() const;
    void DebugJumpToCapital(i32 index);
    /// Fires the medal trigger of "@triggerMedal" and shows the prestige level in "@medalCount";
    /// either child may be missing.
    void SetUpPretigeMedalUI(Vantle::Component* component) const;
    /// The name of the medal trigger for a prestige level: its decimal form, capped at 10.
    static Vantle::AsciiString PrestigeMedalTrigger(i32 prestigeLevel);

    int GetNumCapitals() const { return static_cast<int>(m_capitals.size()); }
    CapitalProperties* GetCapitalProps(int index) const;
    /// Null for an index out of range.
    CityCapital* GetCapital(i32 index) const;
    CityCapital* GetCapitalByLeaderboardId(Vantle::AsciiString const& id) const;
    int GetCapitalIndexByLeaderboardId(Vantle::AsciiString const& id) const;
    /// The capitals' leaderboard ids, in continent order.
    std::vector<Vantle::AsciiString> GetLeaderboardIds() const;
    void MapSetSelectedCapital(CityCapital* capital, bool select);
    /// The continent of the selected capital, else of the current capital.
    ContinentProperties* GetCurrentContinent() const;
    /// The survival challenge's best score: the saved high score of the selected capital.
    /// False without a selected capital.
    bool LeaderboardGetCurrentHighScore(u64& score) const;
    /// The player's row of the selected capital's board, its score raised to the saved high
    /// score; a row of rank 0 when the board holds none. False without a selected capital.
    bool LeaderboardGetCurrentHighScore(LeaderboardRecord& record) const;
    /// The other player's row to beat next on the selected capital's board; false without a
    /// selected capital or such a row.
    bool LeaderboardGetNextFriendHighScore(u64 score, LeaderboardRecord& record) const;
    /// Every capital's board downloads afresh at its next request.
    void ClearLeaderboardRefreshFlags();
    /// Saves through the game's save, when there is one.
    void Save() const;

    /// Appends "player_progress" to the save document's root.
    void ToCloud(TiXmlElement* root, SoundSettings const& sound) const;
    /// Whether the progress in the save document can be restored: every number readable and
    /// every index in range. A document without progress is valid.
    bool IsProgressValid(TiXmlElement const* root) const;
    /// Restores the progress (call IsProgressValid first) and re-selects the city; the sound
    /// switches the document holds go to `sound`.
    void FromCloud(TiXmlElement const* root, SoundSettings& sound);

    WorldProperties* GetWorldProperties() const { return m_worldProperties.Get(); }
    ScenarioManager* GetScenarioManager() const { return m_scenarioManager.get(); }
    /// Takes ownership of the scenario manager (made by StaticInit in the game).
    void SetScenarioManager(std::unique_ptr<ScenarioManager> manager);
    PlayerSaveData* GetPlayerSaveData() const;

    ProgressInfo& GetProgress() { return m_progress; }
    /// Keeps the robot's segments, head to tail, as the robot the next attack starts with.
    void KeepRobot(Snake& snake);
    ProgressInfo const& GetProgress() const { return m_progress; }
    CityCapital* GetCurrentCapital() const { return m_currentCapital; }
    CityCapital* GetPreviousCapital() const { return m_previousCapital; }
    CityBase* GetCurrentCity() const { return m_currentCity; }
    CityBase* GetPreviousCity() const { return m_previousCity; }
    CityCapital* GetSelectedCapital() const { return m_selectedCapital; }
    /// The city of the next attack: the selected capital, else the current city.
    CityBase* GetSessionCity() const;
    RandomSelectorRegrowth& GetMissionSelector() { return m_missionSelector; }

private:
    bool IsProgressionDisabled() const;
    bool IsSnakeFrozen() const;
    /// The mission-city row of an attack that was not won.
    void ApplyLostAttack();
    void DeleteMissionCities();

    _GamePropertyPtr<WorldProperties> m_worldProperties;
    std::unique_ptr<ScenarioManager> m_scenarioManager;
    ProgressInfo m_progress;
    std::vector<std::unique_ptr<CityCapital>> m_capitals;
    // The city links below are owned by m_capitals (capitals) or by this manager (mission cities).
    CityCapital* m_currentCapital;
    CityCapital* m_previousCapital;
    CityBase* m_currentCity;
    CityBase* m_previousCity;
    CityCapital* m_selectedCapital;
    RandomSelectorRegrowth m_missionSelector;
    GameSave* m_gameSave;
    DebugProperties const* m_debug;
    GadgetControl* m_loadout;
};
