#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <map>
#include <vector>

class TiXmlElement;

/// The player's own part of the save file: hints shown, first-time analytics sent, the loadout
/// by hash, the best survival score per capital and a few counters.
class PlayerSaveData
{
public:
    enum FIRST_ANALYTIC_TYPE : int
    {
        FIRST_CUTSCENE_START = 0,
        FIRST_TUTORIAL_INTRO_BUTTON,
        FIRST_TUTORIAL_GOAL_BUTTON,
        FIRST_CORE_ATTACH,
        FIRST_CORE_TIER_UPGRADE,
        FIRST_CORE_COLOUR_COMBINE,
        FIRST_SPACE_SCREEN_COMPLETE,
        FIRST_SPACE_SCREEN_CASH_HINT,
        FIRST_PRISM_HINT_IN_GAME,
        FIRST_ARMOURY_HINT,
        FIRST_CAPITAL_HINT,
        FIRST_SURVIVAL_CHALLENGE_HINT,
        FIRST_GADGET_SCREEN_HINT,
        FIRST_GADGET_SELECTION,
        FIRST_WORLD_STATUS_HINT,
        FIRST_VISIT_ARMOURY,
        FIRST_SURVIVAL_LEVEL_START,
        FIRST_DROP_DOWN_MENU,
        FIRST_WORLD_NAVIGATION,
        FIRST_PLUS_PRISM_BUTTON,
        FIRST_GAME_END_PRESENETED,
        FIRST_GAME_END_RECONSTRUCT,
        FIRST_PAUSE_SCREEN,
        FIRST_PRISM_SPEND,
        FIRST_CASH_SPEND,
        FIRST_ANALYTIC_COUNT,
    };
    /// What a first prism spend bought: each has its own first-time event.
    enum PRISM_SPEND_VARIANT : int
    {
        PRISM_SPEND_WEAPON_UNLOCK = 1,
        PRISM_SPEND_GADGET_SWAP,
        PRISM_SPEND_RECONSTRUCT,
        PRISM_SPEND_CASH,
        PRISM_SPEND_ARMOUR_UPGRADE,
    };

    static constexpr int kWeaponColourCount = 6;
    static constexpr int kGadgetSlotCount = 7;
    /// The save element's version of the player data.
    static constexpr int kSaveVersion = 1;

    PlayerSaveData();

    /// Every field to its initial value.
    void Init();

    /// Appends "player_save_file" to the save document's root.
    void ToCloud(TiXmlElement* root) const;
    /// Reads "player_save_file" from the root; missing parts keep or reset fields as the save
    /// format says. High scores are read only for the given capitals' leaderboard ids, in their
    /// order; the ids whose score was read are appended to `scoresRead` when it is given.
    void FromCloud(TiXmlElement const* root, std::vector<Vantle::AsciiString> const& leaderboardIds,
                   std::vector<Vantle::AsciiString>* scoresRead = nullptr);
    /// Whether every value of the player's element under `root` is whole and in range (a high
    /// score's id excepted, which is a name): a save with one damaged value is refused whole.
    static bool IsValid(TiXmlElement const* root);

    void SetHintDisplayed(char const* hintName);
    bool IsHintDisplayed(char const* hintName) const;
    bool IsHintDisplayed(u32 hash) const;

    bool IsAnalyticSent(int kind) const;
    void SetAnalyticSent(int kind);
    /// Sends a first-time event once per player: `send` runs only while `kind` is unsent, and
    /// the kind is marked sent after it.
    template <typename Send>
    void SendFirstAnalytic(int kind, Send const& send)
    {
        if (IsAnalyticSent(kind))
        {
            return;
        }
        send();
        SetAnalyticSent(kind);
    }
    /// Sends the kind's first-time event to the analytics, named by the table (a prism spend's by
    /// its variant), once per player; a kind or variant without a name sends and marks nothing.
    void SendFirstEvent(int kind, int variant = 0);
    /// The kind named exactly by the "FIRST_" name; FIRST_ANALYTIC_COUNT for any other text.
    static int GetAnalyticFromString(char const* name);
    /// The event name of the kind; for FIRST_PRISM_SPEND that of the PRISM_SPEND_VARIANT, or
    /// the kind's own for variant 0. Null for a kind or variant out of range.
    static char const* GetAnalyticName(int kind, int variant = 0);

    /// 0 when there is none.
    u64 GetHighScore(Vantle::AsciiString const& leaderboardId) const;
    /// Stores the score when it is the first for the id or beats the stored one; true only when
    /// an existing entry was raised.
    bool SubmitHighScore(Vantle::AsciiString const& leaderboardId, u64 score);

    /// Colours and slots out of range are ignored (reads give 0).
    void SetWeaponEquipped(int colour, char const* weaponId);
    u32 GetWeaponEquipped(int colour) const;
    void SetGadgetEquipped(int slot, char const* gadgetId);
    u32 GetGadgetEquipped(int slot) const;
    void ClearGadgets();

    void AddCampaignColourTime(int colour, float seconds);
    float GetCampaignColourUsage(int colour) const;
    void ResetCampaignTotals();
    void IncrementTipCount() { ++m_tipCount; }

    u32 m_loanRotationIndex;
    u32 m_loanRotationDuration;
    /// Carried by the save file only.
    u32 m_bd;
    i32 m_tipCount;
    float m_campaignColourTime[kWeaponColourCount];
    std::vector<u32> m_hintsDisplayed;
    u32 m_analyticsSent;
    u32 m_gadgetsEquipped[kGadgetSlotCount];
    u32 m_weaponsEquipped[kWeaponColourCount];
    std::map<Vantle::AsciiString, u64> m_highScores;
    u32 m_gamesFinished;
    /// False when the loaded save is older than version 1.
    bool m_loanRotationSeen;
};
