/*
 * Turns the stored combat statistics of the equipped weapons into JSON rates. A static
 * registration hands the creator to the analytics factory at start-up, and GetValue reads the
 * loadout and the statistics anew on each call, keeping no results between calls.
 */
#include "AnalyticParameter_DamageStats.h"

#include "GadgetControl.h"
#include "GameAnalyticsState.h"

#include "core/text/StringHash.h"
#include "game/base/GamePropertyEnums.h"
#include "game/base/GameTextUtilities.h"
#include "services/analytics/AnalyticParameterFactory.h"

#include <json/value.h>
#include <json/writer.h>
#include <tinyxml.h>

#include <string>

namespace
{
namespace AnalyticParameter_DamageStatsLocal
{
const int kGunLevels = 3;
const char* const kAliveStat = "ALIVE";
// Damage and hits, in the order they are read: explosion, projectile, their totals, then hits.
const char* const kStats[] = {"DAMAGE_EXPLOSION", "DAMAGE_PROJECTILE", "TOTAL_DAMAGE_EXPLOSION",
                              "TOTAL_DAMAGE_PROJECTILE", "HITS_EXPLOSION", "HITS_PROJECTILE"};
// Must match the length of kStats, and GetValue picks its sums by position, so reordering the
// names changes the rates.
const int kStatCount = 6;

AnalyticParameterCreator_DamageStats const s_creator;

struct Registration
{
    Registration() { Vantle::AnalyticParameterFactory::GetInstance()->Register(&s_creator); }
};
// Defined after s_creator because statics in one source file are initialised in order; the creator
// exists before its address is registered.
Registration const s_registration;

/// The statistic "name TAB stat", addressed by its hash; false when the store does not know it.
bool ReadStat(Stats& stats, std::string const& name, char const* stat, float& value)
{
    // For weapon id "Gun" at level 2 and stat "ALIVE" the hashed text is "Gun2", a tab, then
    // "ALIVE".
    std::string const key = name + "\t" + stat;
    return stats.GetStat(StringHash(key.c_str(), static_cast<int>(key.size())), value, false);
}
} // namespace AnalyticParameter_DamageStatsLocal
} // namespace

void AnalyticParameter_DamageStats::Init(TiXmlElement const* element)
{
    if (element != nullptr)
    {
        m_key = Vantle::AsciiString(element->Attribute("key"));
    }
}

Vantle::IAnalyticParameter* AnalyticParameter_DamageStats::Copy() const
{
    AnalyticParameter_DamageStats* copy = new AnalyticParameter_DamageStats();
    copy->m_key = m_key;
    return copy;
}

Vantle::AsciiString AnalyticParameter_DamageStats::GetValue(Vantle::Event const&) const
{
    using namespace AnalyticParameter_DamageStatsLocal;
    GameAnalyticsState const* state = GameAnalytics::GetState();
    GadgetControl const* loadout = state != nullptr ? state->m_loadout : nullptr;
    Stats stats;
    // Stays null until the first entry is added, which turns it into an object; with no entries
    // the result is the text "null".
    Json::Value report(Json::nullValue);
    for (int colour = SegmentColour::red; loadout != nullptr && colour <= SegmentColour::purple; ++colour)
    {
        Vantle::AsciiString const& weapon = loadout->GetWeaponEquipped(static_cast<SegmentColour::Colour>(colour));
        for (int level = 1; level <= kGunLevels && !weapon.IsEmpty(); ++level)
        {
            std::string const name = std::string(weapon._GetPtr()) + std::to_string(level);
            float alive = 0.0f;
            // Skips guns with no ALIVE figure or one of zero or less, which also keeps the
            // divisions below from dividing by zero.
            if (!ReadStat(stats, name, kAliveStat, alive) || alive <= 0.0f)
            {
                continue;
            }
            // Starts at zero because the read results below are not checked; a read that writes
            // nothing then adds nothing to its sum.
            float values[kStatCount] = {};
            for (int stat = 0; stat < kStatCount; ++stat)
            {
                ReadStat(stats, name, kStats[stat], values[stat]);
            }
            Json::Value& entry = report[name];
            // With totals of 300 and 100, damage of 150 and 50, and an ALIVE of 20, attempted_dps
            // is 400 / 20 = 20 and actual_dps is 200 / 20 = 10.
            entry["attempted_dps"] = (values[2] + values[3]) / alive;
            entry["actual_dps"] = (values[0] + values[1]) / alive;
            entry["hits_per_sec"] = (values[4] + values[5]) / alive;
        }
    }
    Json::FastWriter writer;
    writer.omitEndingLineFeed();
    return Vantle::AsciiString(writer.write(report).c_str());
}
