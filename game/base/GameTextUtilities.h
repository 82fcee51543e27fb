#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <map>
#include <string>
#include <vector>

class GameProperty;

namespace Vantle
{
class IVantleParticleSystem;
class StringTable;
} // namespace Vantle

/// The editor's choice source of a text property: fills the list with the choices.
typedef Vantle::Delegate<void(std::vector<Vantle::AsciiString>&, GameProperty*)> GamePickerDelegate;

/// The amount in decimal with a "," before every group of three digits from the right, after
/// "$" or, without `dollar`, the game font's cash sign U+E000 (UTF-8).
std::string CreateMoneyString(u64 amount, bool dollar);
/// A count of prisms (a price or a pack) as every screen shows it: the prism's diamond U+25C6,
/// a space and the amount grouped as money is ("\u25C6 1,250").
std::string CreatePrismString(u64 amount);
/// Minutes, seconds and hundredths: "1:15:50" for 75.5 seconds.
void CreateTimerString(float seconds, Vantle::AsciiString& text);
/// Degrees, minutes and seconds of `value` as a share of `range` (a whole turn), then the
/// hemisphere letter: "112d30'0\"N". A range that is not above 0 gives a zero angle.
void CreateLocationString(float value, float range, bool latitude, Vantle::AsciiString& text);
/// Swaps count / 2 random pairs of entries (a pair may be one entry), drawing twice from the
/// game's random generator per swap. Fewer than two entries: nothing, and no draw.
void ShuffleIndices(u32* indices, u32 count);
/// The application icon's badge: this platform shows none, so nothing happens.
void SetBadgeNumber(u32 number);

/// The string table whose ids the string-table picker offers; null offers none. Not owned.
void SetPickerStringTable(Vantle::StringTable* table);

/// The choice source of string-table ids: every entry's id in table order.
class StringTablePickerDelegate
{
public:
    void GetStringVals(std::vector<Vantle::AsciiString>& values, GameProperty* property);
    bool operator==(StringTablePickerDelegate const&) const { return true; }
};

/// The choice source of a particle system's emitter names, in index order.
class ParticleSystemEmitterPickerDelegate
{
public:
    explicit ParticleSystemEmitterPickerDelegate(Vantle::IVantleParticleSystem* system) : m_system(system) {}
    void GetStringVals(std::vector<Vantle::AsciiString>& values, GameProperty* property);
    bool operator==(ParticleSystemEmitterPickerDelegate const& other) const { return m_system == other.m_system; }

private:
    /// Not owned: the game keeps its particle system for the life of the editor's pickers.
    Vantle::IVantleParticleSystem* m_system;
};

GamePickerDelegate MakeStringTablePickerDelegate();
GamePickerDelegate MakeParticleSystemEmitterPickerDelegate(Vantle::IVantleParticleSystem* system);

/// Totals and counts of named per-frame values, kept only while enabled.
class ProfileHelper
{
public:
    struct Record
    {
        Vantle::AsciiString m_name;
        float m_total = 0.0f;
        i32 m_count = 0;
    };

    void RecordFrameTime(Vantle::AsciiString const& name, float value);
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    std::map<u32, Record> const& GetRecords() const { return m_records; }

private:
    /// By the name's hash: two names of one hash share a record.
    std::map<u32, Record> m_records;
    bool m_enabled = false;
};

/// The statistics store: this system keeps no statistics, so every operation does nothing.
class Stats
{
public:
    typedef int AggregationType;

    Stats() : m_storeName("wyrmcrusherStats") {}
    void AdjustStat(char const* name, float value, AggregationType aggregation, bool flag);
    /// Always false, leaving `value` as it was.
    bool GetStat(u32 id, float& value, bool flag);
    void SubmitSessionStats(char const* name);
    Vantle::AsciiString const& GetStoreName() const { return m_storeName; }

private:
    Vantle::AsciiString m_storeName;
};
