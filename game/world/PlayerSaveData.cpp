/*
 * Keeps a player's lasting progress in memory and moves it to and from an XML tree. Hints, weapons
 * and gadgets are stored as hashes of their names, and sent analytics as one bit per kind. ToCloud
 * and FromCloud mirror each other and must agree on every element and attribute name. FromCloud
 * adds to the present state without calling Init first, and it skips or zeroes what it cannot
 * read, so a caller that wants to refuse a damaged tree asks IsValid beforehand. The campaign
 * colour times take no part in saving.
 */
#include "PlayerSaveData.h"

#include "SaveValues.h"

#include "core/text/StringHash.h"
#include "game/store/GameAnalytics.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
namespace PlayerSaveDataLocal
{
// These strings are the saved format. ToCloud writes them and FromCloud looks for the same ones,
// so changing one makes existing saves lose that value.
const char* const kElement = "player_save_file";
const char* const kVersion = "vn";
const char* const kVersionAttribute = "save";
const char* const kHints = "ht";
const char* const kAnalytics = "an";
const char* const kAnalyticsAttribute = "analytics";
const char* const kTips = "tp";
const char* const kTipsAttribute = "tips";
const char* const kHighScores = "lb";
// Scores are child elements: a leaderboard id such as "0" is no valid XML name.
const char* const kScore = "score";
const char* const kScoreId = "id";
const char* const kScoreValue = "value";
const char* const kWeapons = "we";
const char* const kGadgets = "gd";
const char* const kGadgetPrefix = "gdt";
const char* const kLoanIndex = "ii";
// The same text as kScoreId without a clash: this names a child of the save element and that
// child's attribute, the other an attribute of a single score.
const char* const kLoanDuration = "id";
const char* const kBd = "bd";
const char* const kGamesFinished = "tg";
// The position is the colour index used throughout the class, and the name is the attribute a
// weapon is saved under. Swapping two names would hand saved weapons to the wrong colours.
const char* const kColourNames[PlayerSaveData::kWeaponColourCount] = {"red", "orange", "yellow", "green", "blue", "purple"};

struct AnalyticRow
{
    char const* m_name;
    char const* m_event;
};
// Indexed by kind, so the rows must keep the order of the enumeration. A missing row would still
// compile but leave null names, which GetAnalyticFromString would pass to strcmp.
const AnalyticRow kAnalyticRows[PlayerSaveData::FIRST_ANALYTIC_COUNT] = {
    {"FIRST_CUTSCENE_START", "firstCutsceneStart"},
    {"FIRST_TUTORIAL_INTRO_BUTTON", "firstTutorialIntroButton"},
    {"FIRST_TUTORIAL_GOAL_BUTTON", "firstTutorialGoalButton"},
    {"FIRST_CORE_ATTACH", "firstCoreAttach"},
    {"FIRST_CORE_TIER_UPGRADE", "firstCoreTierUpgrade"},
    {"FIRST_CORE_COLOUR_COMBINE", "firstCoreColourCombine"},
    {"FIRST_SPACE_SCREEN_COMPLETE", "firstSpaceScreenComplete"},
    {"FIRST_SPACE_SCREEN_CASH_HINT", "firstSpaceScreenCashHint"},
    {"FIRST_PRISM_HINT_IN_GAME", "firstPrismHintInGame"},
    {"FIRST_ARMOURY_HINT", "firstArmouryHintMainScreen"},
    {"FIRST_CAPITAL_HINT", "firstCapitalHintInGame"},
    {"FIRST_SURVIVAL_CHALLENGE_HINT", "firstSurvivalChallengeHint"},
    {"FIRST_GADGET_SCREEN_HINT", "firstGadgetScreenHint"},
    {"FIRST_GADGET_SELECTION", "firstGadgetSelected"},
    {"FIRST_WORLD_STATUS_HINT", "firstWorldStatusHint"},
    {"FIRST_VISIT_ARMOURY", "firstVisitArmoury"},
    {"FIRST_SURVIVAL_LEVEL_START", "firstSurvivalLevelStart"},
    {"FIRST_DROP_DOWN_MENU", "firstDropDownMenu"},
    {"FIRST_WORLD_NAVIGATION", "firstWorldNavigation"},
    {"FIRST_PLUS_PRISM_BUTTON", "firstPlusPrismsButton"},
    {"FIRST_GAME_END_PRESENETED", "firstGameEndPresented"},
    {"FIRST_GAME_END_RECONSTRUCT", "firstGameEndReconstruct"},
    {"FIRST_PAUSE_SCREEN", "firstPauseScreen"},
    {"FIRST_PRISM_SPEND", "firstPrismSpend"},
    {"FIRST_CASH_SPEND", "firstCashSpend"},
};
// Indexed by variant - 1.
const char* const kPrismSpendEvents[] = {"firstPrismSpendWeaponUnlock", "firstPrismSpendGadgetSwap",
                                         "firstPrismSpendReconstruct", "firstPrismSpendCash",
                                         "firstPrismSpendArmourUpgrade"};
// Kept by hand and must equal the length of the array above, since GetAnalyticName checks its
// index against this number.
const int kPrismSpendVariantCount = 5;

u32 HashOf(char const* text)
{
    // A null name gives 0, the value Init puts in an empty weapon or gadget slot, so equipping
    // null empties the slot.
    return text != nullptr ? StringHash(text, static_cast<int>(std::strlen(text))) : 0u;
}

/// Reads a hash or counter written as a signed 32-bit number; 0 when missing or damaged.
u32 ReadWord(TiXmlElement const* element, char const* name)
{
    i32 value = 0;
    // The cast undoes the one made in ToCloud: a hash of 4294967295 is written as -1 and comes
    // back as 4294967295.
    return SaveValues::ReadI32(element, name, value) ? static_cast<u32>(value) : 0u;
}
} // namespace PlayerSaveDataLocal
} // namespace

PlayerSaveData::PlayerSaveData()
{
    Init();
}

void PlayerSaveData::Init()
{
    m_loanRotationIndex = 0;
    m_loanRotationDuration = 0;
    m_bd = 0;
    m_tipCount = 0;
    std::fill(std::begin(m_campaignColourTime), std::end(m_campaignColourTime), 0.0f);
    m_hintsDisplayed.clear();
    m_analyticsSent = 0;
    std::fill(std::begin(m_gadgetsEquipped), std::end(m_gadgetsEquipped), 0u);
    std::fill(std::begin(m_weaponsEquipped), std::end(m_weaponsEquipped), 0u);
    m_highScores.clear();
    m_gamesFinished = 0;
    // A new profile counts as having seen the loan rotation. In this code only FromCloud clears
    // the flag, for a save of an older version.
    m_loanRotationSeen = true;
}

void PlayerSaveData::ToCloud(TiXmlElement* root) const
{
    using namespace PlayerSaveDataLocal;
    using SaveValues::AddChild;
    using SaveValues::WriteI32;
    if (root == nullptr)
    {
        return;
    }
    TiXmlElement* element = AddChild(root, kElement);
    WriteI32(AddChild(element, kVersion), kVersionAttribute, kSaveVersion);
    TiXmlElement* hints = AddChild(element, kHints);
    for (size_t index = 0; index < m_hintsDisplayed.size(); ++index)
    {
        // The hints become numbered attributes ht0, ht1, ht2 and so on, with no count beside them.
        // The numbers must run without a gap, because reading stops at the first one missing.
        WriteI32(hints, (std::string(kHints) + std::to_string(index)).c_str(), static_cast<i32>(m_hintsDisplayed[index]));
    }
    WriteI32(AddChild(element, kAnalytics), kAnalyticsAttribute, static_cast<i32>(m_analyticsSent));
    WriteI32(AddChild(element, kTips), kTipsAttribute, m_tipCount);
    TiXmlElement* scores = AddChild(element, kHighScores);
    for (auto const& entry : m_highScores)
    {
        TiXmlElement* score = AddChild(scores, kScore);
        score->SetAttribute(kScoreId, entry.first._GetPtr());
        // Scores are 64-bit and do not fit the signed 32-bit form of the other values, which is
        // why IsValid checks them separately.
        SaveValues::WriteU64(score, kScoreValue, entry.second);
    }
    TiXmlElement* weapons = AddChild(element, kWeapons);
    for (int colour = 0; colour < kWeaponColourCount; ++colour)
    {
        WriteI32(weapons, kColourNames[colour], static_cast<i32>(m_weaponsEquipped[colour]));
    }
    TiXmlElement* gadgets = AddChild(element, kGadgets);
    for (int slot = 0; slot < kGadgetSlotCount; ++slot)
    {
        WriteI32(gadgets, (std::string(kGadgetPrefix) + std::to_string(slot)).c_str(), static_cast<i32>(m_gadgetsEquipped[slot]));
    }
    // Each of these four counters has an element and an attribute of the same name, so FromCloud
    // can find both with one string.
    WriteI32(AddChild(element, kLoanIndex), kLoanIndex, static_cast<i32>(m_loanRotationIndex));
    WriteI32(AddChild(element, kLoanDuration), kLoanDuration, static_cast<i32>(m_loanRotationDuration));
    WriteI32(AddChild(element, kBd), kBd, static_cast<i32>(m_bd));
    WriteI32(AddChild(element, kGamesFinished), kGamesFinished, static_cast<i32>(m_gamesFinished));
}

void PlayerSaveData::FromCloud(TiXmlElement const* root, std::vector<Vantle::AsciiString> const& leaderboardIds,
                               std::vector<Vantle::AsciiString>* scoresRead)
{
    using namespace PlayerSaveDataLocal;
    TiXmlElement const* element = root != nullptr ? root->FirstChildElement(kElement) : nullptr;
    // Without a save element the object keeps the state it had.
    if (element == nullptr)
    {
        return;
    }
    i32 version = 0;
    // A version that is missing or unreadable is treated like an old one. The rest of the save is
    // read the same way in either case.
    if (!SaveValues::ReadI32(element->FirstChildElement(kVersion), kVersionAttribute, version) || version < kSaveVersion)
    {
        m_loanRotationSeen = false;
    }
    if (TiXmlElement const* hints = element->FirstChildElement(kHints))
    {
        for (size_t index = 0;; ++index)
        {
            i32 hash = 0;
            if (!SaveValues::ReadI32(hints, (std::string(kHints) + std::to_string(index)).c_str(), hash))
            {
                break;
            }
            // Hints are merged with those already known, and the test keeps each hash in the list
            // once.
            if (!IsHintDisplayed(static_cast<u32>(hash)))
            {
                m_hintsDisplayed.push_back(static_cast<u32>(hash));
            }
        }
    }
    // Analytics and tips are replaced, not merged, and become 0 when their element is missing. The
    // groups further down are left alone in that case.
    m_analyticsSent = ReadWord(element->FirstChildElement(kAnalytics), kAnalyticsAttribute);
    m_tipCount = static_cast<i32>(ReadWord(element->FirstChildElement(kTips), kTipsAttribute));
    if (TiXmlElement const* scores = element->FirstChildElement(kHighScores))
    {
        // Going through the known leaderboards first means that a saved score with any other id is
        // ignored.
        for (Vantle::AsciiString const& id : leaderboardIds)
        {
            for (TiXmlElement const* score = scores->FirstChildElement(kScore); score != nullptr;
                 score = score->NextSiblingElement(kScore))
            {
                char const* scoreId = score->Attribute(kScoreId);
                u64 value = 0;
                // An entry whose value cannot be read does not end the search, so a later one with
                // the same id can still supply the score.
                if (scoreId != nullptr && std::strcmp(scoreId, id._GetPtr()) == 0 && SaveValues::ReadU64(score, kScoreValue, value))
                {
                    // The saved value is stored as it is, without the comparison SubmitHighScore
                    // makes.
                    m_highScores[id] = value;
                    if (scoresRead != nullptr)
                    {
                        // The list is only added to, so ids the caller already had in it stay.
                        scoresRead->push_back(id);
                    }
                    break;
                }
            }
        }
    }
    if (TiXmlElement const* gadgets = element->FirstChildElement(kGadgets))
    {
        for (int slot = 0; slot < kGadgetSlotCount; ++slot)
        {
            // Once the group exists every slot is overwritten, and a slot whose attribute is
            // missing becomes 0. The weapons below follow the same rule.
            m_gadgetsEquipped[slot] = ReadWord(gadgets, (std::string(kGadgetPrefix) + std::to_string(slot)).c_str());
        }
    }
    if (TiXmlElement const* weapons = element->FirstChildElement(kWeapons))
    {
        for (int colour = 0; colour < kWeaponColourCount; ++colour)
        {
            m_weaponsEquipped[colour] = ReadWord(weapons, kColourNames[colour]);
        }
    }
    struct Counter
    {
        char const* m_name;
        u32* m_field;
    };
    // Pairs each name with the member it fills, so another counter of this form needs one row here
    // and one line in ToCloud.
    Counter const counters[] = {{kLoanIndex, &m_loanRotationIndex},
                                {kLoanDuration, &m_loanRotationDuration},
                                {kBd, &m_bd},
                                {kGamesFinished, &m_gamesFinished}};
    for (Counter const& counter : counters)
    {
        if (TiXmlElement const* child = element->FirstChildElement(counter.m_name))
        {
            *counter.m_field = ReadWord(child, counter.m_name);
        }
    }
}

// Checks form only and changes nothing. A null root, a tree without a save element or a save
// lacking some groups passes, because only values that are present can fail.
bool PlayerSaveData::IsValid(TiXmlElement const* root)
{
    using namespace PlayerSaveDataLocal;
    TiXmlElement const* element = root != nullptr ? root->FirstChildElement(kElement) : nullptr;
    for (TiXmlElement const* group = element != nullptr ? element->FirstChildElement() : nullptr; group != nullptr;
         group = group->NextSiblingElement())
    {
        bool const isScores = std::strcmp(group->Value(), kHighScores) == 0;
        for (TiXmlAttribute const* attribute = group->FirstAttribute(); attribute != nullptr; attribute = attribute->Next())
        {
            i32 value = 0;
            // Holds for all groups, since ToCloud writes each attribute directly on a group as a
            // signed 32-bit number.
            if (!SaveValues::ReadI32(group, attribute->Name(), value))
            {
                return false;
            }
        }
        // Only the high score group has its children checked; for other groups the loop starts at
        // null and does not run.
        for (TiXmlElement const* score = isScores ? group->FirstChildElement() : nullptr; score != nullptr;
             score = score->NextSiblingElement())
        {
            u64 value = 0;
            if (std::strcmp(score->Value(), kScore) != 0 || score->Attribute(kScoreId) == nullptr ||
                !SaveValues::ReadU64(score, kScoreValue, value))
            {
                return false;
            }
        }
    }
    return true;
}

void PlayerSaveData::SetHintDisplayed(char const* hintName)
{
    u32 const hash = PlayerSaveDataLocal::HashOf(hintName);
    // Showing a hint again adds nothing, so the saved list grows only with new hints.
    if (!IsHintDisplayed(hash))
    {
        m_hintsDisplayed.push_back(hash);
    }
}

bool PlayerSaveData::IsHintDisplayed(char const* hintName) const
{
    return IsHintDisplayed(PlayerSaveDataLocal::HashOf(hintName));
}

bool PlayerSaveData::IsHintDisplayed(u32 hash) const
{
    return std::find(m_hintsDisplayed.begin(), m_hintsDisplayed.end(), hash) != m_hintsDisplayed.end();
}

bool PlayerSaveData::IsAnalyticSent(int kind) const
{
    // The range test comes before the shift because shifting by a negative number or by 32 and
    // more is undefined. The kinds must therefore fit in 32 bits.
    return kind >= 0 && kind < FIRST_ANALYTIC_COUNT && (m_analyticsSent & (1u << kind)) != 0;
}

void PlayerSaveData::SetAnalyticSent(int kind)
{
    if (kind >= 0 && kind < FIRST_ANALYTIC_COUNT)
    {
        // Kind 3, for example, sets the bit with value 8. The bits are saved, so giving a kind
        // another number would change what existing saves say was sent.
        m_analyticsSent |= 1u << kind;
    }
}

void PlayerSaveData::SendFirstEvent(int kind, int variant)
{
    // The name is settled first, so an unknown kind or variant ends here and never reaches
    // SendFirstAnalytic.
    char const* name = GetAnalyticName(kind, variant);
    if (name == nullptr)
    {
        return;
    }
    // Only the kind is passed on, while the variant lives in the name alone. The lambda can
    // capture the bare pointer because the names are string literals, which last as long as the
    // program.
    SendFirstAnalytic(kind, [name] { GameAnalytics::EventRecord(name).Send(); });
}

int PlayerSaveData::GetAnalyticFromString(char const* name)
{
    for (int kind = 0; name != nullptr && kind < FIRST_ANALYTIC_COUNT; ++kind)
    {
        // Compares with the row's upper-case name, not with the event name that is sent. The match
        // is exact, including case.
        if (std::strcmp(name, PlayerSaveDataLocal::kAnalyticRows[kind].m_name) == 0)
        {
            return kind;
        }
    }
    // The count stands for "not found". It lies outside the valid range, so IsAnalyticSent,
    // SetAnalyticSent and GetAnalyticName all turn it down.
    return FIRST_ANALYTIC_COUNT;
}

char const* PlayerSaveData::GetAnalyticName(int kind, int variant)
{
    using namespace PlayerSaveDataLocal;
    if (kind < 0 || kind >= FIRST_ANALYTIC_COUNT)
    {
        return nullptr;
    }
    // Only a prism spend has variants: what it bought, or 0 for a purchase of any other kind.
    if (kind != FIRST_PRISM_SPEND || variant == 0)
    {
        return kAnalyticRows[kind].m_event;
    }
    // For a prism spend, variant 3 gives "firstPrismSpendReconstruct", the entry at index 2, while
    // 6 or -1 gives null.
    return variant >= 1 && variant <= kPrismSpendVariantCount ? kPrismSpendEvents[variant - 1] : nullptr;
}

u64 PlayerSaveData::GetHighScore(Vantle::AsciiString const& leaderboardId) const
{
    auto const found = m_highScores.find(leaderboardId);
    // A board without a score and a board with a score of 0 both read as 0.
    return found != m_highScores.end() ? found->second : 0u;
}

// Returns true only when an earlier score is beaten. Submitting 500, 500 and 700 to a new board
// gives false, false and true, and leaves 700 stored.
bool PlayerSaveData::SubmitHighScore(Vantle::AsciiString const& leaderboardId, u64 score)
{
    auto const found = m_highScores.find(leaderboardId);
    if (found == m_highScores.end())
    {
        m_highScores[leaderboardId] = score;
        return false;
    }
    if (score <= found->second)
    {
        return false;
    }
    found->second = score;
    return true;
}

void PlayerSaveData::SetWeaponEquipped(int colour, char const* weaponId)
{
    if (colour >= 0 && colour < kWeaponColourCount)
    {
        // Only the hash is kept, so the weapon's name cannot be read back. Callers compare the
        // hash from GetWeaponEquipped with that of a name they know.
        m_weaponsEquipped[colour] = PlayerSaveDataLocal::HashOf(weaponId);
    }
}

u32 PlayerSaveData::GetWeaponEquipped(int colour) const
{
    // A colour out of range gives 0, just like a colour with nothing equipped.
    return colour >= 0 && colour < kWeaponColourCount ? m_weaponsEquipped[colour] : 0u;
}

void PlayerSaveData::SetGadgetEquipped(int slot, char const* gadgetId)
{
    if (slot >= 0 && slot < kGadgetSlotCount)
    {
        m_gadgetsEquipped[slot] = PlayerSaveDataLocal::HashOf(gadgetId);
    }
}

u32 PlayerSaveData::GetGadgetEquipped(int slot) const
{
    return slot >= 0 && slot < kGadgetSlotCount ? m_gadgetsEquipped[slot] : 0u;
}

void PlayerSaveData::ClearGadgets()
{
    // Empties the gadget slots only; the equipped weapons stay.
    std::fill(std::begin(m_gadgetsEquipped), std::end(m_gadgetsEquipped), 0u);
}

void PlayerSaveData::AddCampaignColourTime(int colour, float seconds)
{
    if (colour >= 0 && colour < kWeaponColourCount)
    {
        // Time adds up over calls until ResetCampaignTotals or Init sets it back to 0.
        m_campaignColourTime[colour] += seconds;
    }
}

float PlayerSaveData::GetCampaignColourUsage(int colour) const
{
    // The result is the plain sum of seconds, not a share of the total over all colours.
    return colour >= 0 && colour < kWeaponColourCount ? m_campaignColourTime[colour] : 0.0f;
}

void PlayerSaveData::ResetCampaignTotals()
{
    // Scores, equipment and the games finished count are kept, unlike with Init.
    std::fill(std::begin(m_campaignColourTime), std::end(m_campaignColourTime), 0.0f);
}
