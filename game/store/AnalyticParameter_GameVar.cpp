/*
 * Turns a configured variable name into text that describes the game at the moment of asking. A
 * creator is registered during static initialisation; Init then maps the name to a GameVarKind,
 * and GetValue switches on that kind to read and format the matching field. No game value is kept
 * in the parameter: IsValid, GetValue and the two helpers each fetch the state from GameAnalytics
 * again, and each copes with there being none.
 */
#include "AnalyticParameter_GameVar.h"

#include "GameAnalytics.h"
#include "GameAnalyticsState.h"
#include "Inventory.h"

#include "core/device/DeviceProperties.h"
#include "services/analytics/AnalyticParameterFactory.h"

#include <tinyxml.h>

#include <algorithm>

namespace
{
namespace AnalyticParameter_GameVarLocal
{
// By GameVarKind, from 0.
char const* const kNames[GAMEVAR_COUNT] = {
    "WEAPON_ROTATION", "TOTAL_GAMES_PLAYED", "CASH_BALANCE", "PRISM_BALANCE", "ELAPSED_TIME", "CURRENT_SCREEN",
    "CASH_COLLECTED", "LAST_WAVE", "IAP_STATUS", "PROGRESS_KEY", "PRESTIGE_NUMBER_CAPPED", "PRESTIGE_NUMBER",
    "NEXT_PRESTIGE_NUMBER", "CONTINENT_NUMBER", "CITY_NUMBER", "CITY_VALUE", "LAST_FAILED_LEVEL",
    "CONTINENT_RESTARTS", "CAPITAL_DAMAGE_LEFT", "RECONSTRUCT_COST", "FRIEND_COUNT", "MUSIC_STATUS", "SFX_STATUS",
    "VO_STATUS", "HEADPHONE_STATUS", "DEVICE_VOLUME"};
// Prestige levels above this are reported as this in the capped forms.
const int kPrestigeCap = 3;
const char* const kReconstructionItem = "Reconstruction";

// Must stay above s_registration: objects in one source file are constructed from top to bottom,
// and the registration hands out this object's address.
AnalyticParameterCreator_GameVar const s_creator;

struct Registration
{
    Registration() { Vantle::AnalyticParameterFactory::GetInstance()->Register(&s_creator); }
};
Registration const s_registration;

// An empty prefix gives the plain signed number, which GetValue uses for its unlabelled counts;
// "City_" and 3 give "City_3".
Vantle::AsciiString Prefixed(char const* prefix, int number)
{
    Vantle::AsciiString text(prefix);
    text.Append(number);
    return text;
}

Vantle::AsciiString Unsigned(unsigned int number)
{
    Vantle::AsciiString text;
    text.Append(number);
    return text;
}

Vantle::AsciiString Flag(bool value, char const* yes, char const* no)
{
    return Vantle::AsciiString(value ? yes : no);
}
} // namespace AnalyticParameter_GameVarLocal
} // namespace

void AnalyticParameter_GameVar::Init(TiXmlElement const* element)
{
    if (element == nullptr)
    {
        return;
    }
    m_key = Vantle::AsciiString(element->Attribute("key"));
    // The position in kNames is used directly as the enum value: "CASH_BALANCE" stands at index 2,
    // which is GAMEVAR_CASH_BALANCE. A new variable therefore needs its name and its enum entry at
    // the same place.
    m_variable = static_cast<GameVarKind>(
        GameAnalytics::FindName(element->Attribute("value"), AnalyticParameter_GameVarLocal::kNames, GAMEVAR_COUNT));
}

Vantle::IAnalyticParameter* AnalyticParameter_GameVar::Copy() const
{
    AnalyticParameter_GameVar* copy = new AnalyticParameter_GameVar();
    copy->m_key = m_key;
    copy->m_variable = m_variable;
    return copy;
}

void AnalyticParameter_GameVar::Merge(Vantle::IAnalyticParameter const* other)
{
    // The cast gives null for a null pointer and for any other kind of parameter, so both leave
    // this one unchanged.
    AnalyticParameter_GameVar const* same = dynamic_cast<AnalyticParameter_GameVar const*>(other);
    if (same != nullptr && same->m_key.Equals(m_key))
    {
        m_variable = same->m_variable;
    }
}

bool AnalyticParameter_GameVar::IsValid() const
{
    if (m_key.IsEmpty())
    {
        return false;
    }
    GameAnalyticsState const* state = GameAnalytics::GetState();
    switch (m_variable)
    {
    // Refused only when a state exists and says the city is not a capital. With no state at all it
    // stays valid, and GetValue then reports empty text.
    case GAMEVAR_CAPITAL_DAMAGE_LEFT:
        return state == nullptr || state->m_capitalCity != GameAnalyticsState::CAPITALCITY_NOT_CAPITAL;
    // Needs a real screen name, because GetValue builds its text straight from that pointer.
    case GAMEVAR_CURRENT_SCREEN:
        return state != nullptr && state->GetCurrentStateName() != nullptr;
    default:
        return true;
    }
}

float AnalyticParameter_GameVar::GetCapitalDamageRemaining() const
{
    GameAnalyticsState const* state = GameAnalytics::GetState();
    // A score progress of 0.25 leaves 0.75. The result is not clamped, so it lies between 0 and 1
    // only while the progress does.
    return state != nullptr && state->m_hasCurrentCapital ? 1.0f - state->m_capitalScoreProgress : 0.0f;
}

int AnalyticParameter_GameVar::GetReconstructCost() const
{
    GameAnalyticsState const* state = GameAnalytics::GetState();
    // Each step passes null on to the next, so a missing state, inventory or store item ends in a
    // cost of 0.
    Inventory const* inventory = state != nullptr ? state->m_inventory : nullptr;
    InventoryItem const* item =
        inventory != nullptr ? inventory->GetItem(Vantle::AsciiString(AnalyticParameter_GameVarLocal::kReconstructionItem)) : nullptr;
    return item != nullptr ? item->GetCost() : 0;
}

Vantle::AsciiString AnalyticParameter_GameVar::GetValue(Vantle::Event const&) const
{
    using namespace AnalyticParameter_GameVarLocal;
    GameAnalyticsState const* state = GameAnalytics::GetState();
    // Everything below dereferences the state, so this return has to come first.
    if (state == nullptr || m_variable == GAMEVAR_NONE)
    {
        return Vantle::AsciiString();
    }
    GameAnalyticsState::Progress const progress = state->GetProgress();
    // Shared by the capped name and the packed city value: a prestige of 5 becomes 3, while 2
    // stays 2.
    int const cappedPrestige = std::min(progress.m_prestige, kPrestigeCap);
    Inventory const* inventory = state->m_inventory;
    Vantle::AsciiString text;
    switch (m_variable)
    {
    case GAMEVAR_WEAPON_ROTATION:
        return state->GetLoanWeaponIdString();
    case GAMEVAR_TOTAL_GAMES_PLAYED:
        return Unsigned(state->m_gamesPlayed);
    case GAMEVAR_CASH_BALANCE:
        // The low 32 bits: the receiving reports keep 32-bit numbers.
        return Unsigned(inventory != nullptr ? static_cast<unsigned int>(inventory->GetCurrentMoney()) : 0u);
    case GAMEVAR_PRISM_BALANCE:
        return Unsigned(inventory != nullptr ? static_cast<unsigned int>(inventory->GetCurrentPremium()) : 0u);
    case GAMEVAR_ELAPSED_TIME:
        text.Append(state->m_playingSeconds);
        return text;
    case GAMEVAR_CURRENT_SCREEN:
        return Vantle::AsciiString(state->GetCurrentStateName());
    case GAMEVAR_CASH_COLLECTED:
        return Unsigned(state->m_sessionScore);
    case GAMEVAR_LAST_WAVE:
        return state->m_currentScenarioId;
    case GAMEVAR_PROGRESS_KEY:
        // Packs three numbers into one, with the threat level in the lowest byte, the capital
        // progression in the next and the prestige above. Levels 2, 1 and 3 give 2 + 256 + 196608
        // = 196866. The fields stay apart only while the lower two are between 0 and 255.
        return Unsigned(static_cast<unsigned int>(progress.m_threatLevel) |
                        static_cast<unsigned int>(progress.m_capitalProgression) << 8 |
                        static_cast<unsigned int>(progress.m_prestige) << 16);
    case GAMEVAR_PRESTIGE_NUMBER_CAPPED:
        return Prefixed("Prestige_", cappedPrestige);
    case GAMEVAR_PRESTIGE_NUMBER:
        return Prefixed("Prestige_", progress.m_prestige);
    case GAMEVAR_NEXT_PRESTIGE_NUMBER:
        return Prefixed("Prestige_", progress.m_prestige + 1);
    case GAMEVAR_CONTINENT_NUMBER:
        // The stored progression counts from 0 and the reported name from 1, so progression 0 is
        // "Continent_1". The city and the last failed level are raised by one in the same way.
        return Prefixed("Continent_", progress.m_capitalProgression + 1);
    case GAMEVAR_CITY_NUMBER:
        return Prefixed("City_", progress.m_threatLevel + 1);
    case GAMEVAR_CITY_VALUE:
        // A tighter packing than the progress key: two bits of threat level, four of capital
        // progression, then the capped prestige. Prestige 5, progression 2 and threat level 1 give
        // 192 + 8 + 1 = 201. The masks drop higher bits, so progression 16 reads as 0.
        return Prefixed("", cappedPrestige << 6 | (progress.m_capitalProgression & 15) << 2 | (progress.m_threatLevel & 3));
    case GAMEVAR_LAST_FAILED_LEVEL:
        return Prefixed("", progress.m_lastFailed + 1);
    case GAMEVAR_CONTINENT_RESTARTS:
        return Prefixed("", progress.m_restarts);
    case GAMEVAR_CAPITAL_DAMAGE_LEFT:
        text.Append(GetCapitalDamageRemaining());
        return text;
    case GAMEVAR_RECONSTRUCT_COST:
        return Prefixed("", GetReconstructCost());
    case GAMEVAR_MUSIC_STATUS:
        return Flag(state->m_musicEnabled, "true", "false");
    case GAMEVAR_SFX_STATUS:
        return Flag(state->m_sfxEnabled, "true", "false");
    case GAMEVAR_VO_STATUS:
        return Flag(state->m_voEnabled, "true", "false");
    // The two device answers are in upper case, unlike the lower-case sound settings above, so a
    // consumer that compares text must tell them apart. Without a device object the answer is
    // "FALSE".
    case GAMEVAR_HEADPHONE_STATUS:
    {
        Vantle::DeviceProperties const* device = Vantle::DeviceProperties::m_instance;
        return Flag(device != nullptr && device->AreHeadphonesConnected(), "TRUE", "FALSE");
    }
    case GAMEVAR_DEVICE_VOLUME:
    {
        Vantle::DeviceProperties const* device = Vantle::DeviceProperties::m_instance;
        return Flag(device != nullptr && device->GetCurrentOutputVolume() > 0.0f, "TRUE", "FALSE");
    }
    default:
        // The purchase status and the friend count are not known to this game.
        return Vantle::AsciiString();
    }
}
