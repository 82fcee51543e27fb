/*
 * Turns amounts, times and angles into display text, shuffles index arrays, lists choices for the
 * editor's pickers and totals named frame values. Money and prism strings share one grouping
 * helper; timer and location strings truncate a float, then scale what is left for the next
 * smaller unit. The string table picker reads a pointer this file keeps, so SetPickerStringTable
 * has to run before the picker has choices to offer. The badge and statistics functions do no
 * work.
 */
#include "GameTextUtilities.h"

#include "core/math/Random.h"
#include "scene/particles/IVantleParticleSystem.h"
#include "text/StringTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
namespace GameTextUtilitiesLocal
{
const char* const kDollarSign = "$";
/// U+E000 in UTF-8: the game font draws its cash sign there.
const char* const kCashSign = "\xEE\x80\x80";
/// U+25C6, the prism's diamond, then a space: a prism price reads like a cash one, sign first.
const char* const kPrismSign = "\xE2\x97\x86 ";
const char kGroupSeparator = ',';
const size_t kGroupDigits = 3;
/// Room for the 20 digits of the largest 64-bit amount and the terminator.
const size_t kMoneyDigitsCapacity = 22;
/// Room for two fields of up to 11 characters, the minutes' sign and digits, and separators.
const size_t kTimerCapacity = 40;
const float kSecondsPerMinute = 60.0f;
const float kHundredthsPerSecond = 100.0f;
const float kDegreesPerTurn = 360.0f;
const float kSubdivisionsPerUnit = 60.0f;
/// Room for an int in decimal with its sign.
const size_t kNumberCapacity = 12;

// Read at each listing, not when a picker delegate is made, so a new table takes effect at once
// and a table must be replaced or cleared here before it is destroyed.
Vantle::StringTable* s_pickerStringTable = nullptr;

/// Truncation toward zero that stays defined for values no int holds: they take the nearest
/// int, and NaN gives 0.
int TruncateToInt(float value)
{
    // Only NaN differs from itself. It would fail both range tests below and reach the cast, which
    // is undefined for it.
    if (!(value == value))
    {
        return 0;
    }
    // As a float the largest int, 2147483647, rounds up to 2147483648, which no int holds; the
    // comparison therefore has to include equality.
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
    {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<float>(std::numeric_limits<int>::min()))
    {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

void AppendNumber(std::string& text, int number)
{
    char digits[kNumberCapacity];
    // The longest int, "-2147483648", takes 11 characters and the terminator, which fills the
    // buffer exactly.
    std::snprintf(digits, sizeof(digits), "%d", number);
    text += digits;
}

/// The amount after the sign, a "," before every group of three digits from the right.
std::string SignedAmount(u64 amount, const char* sign)
{
    char digits[kMoneyDigitsCapacity];
    std::snprintf(digits, sizeof(digits), "%llu", static_cast<unsigned long long>(amount));
    std::string const text(digits);
    // The head takes the one to three digits before the first separator. Taking 1 from the size
    // first keeps a full group in the head, so no text starts with a comma: 7 digits give 7 - (6 /
    // 3) * 3 = 1, as in "1,234,567", and 6 digits give 6 - (5 / 3) * 3 = 3, as in "123,456".
    size_t const headLength = text.size() - ((text.size() - 1) / kGroupDigits) * kGroupDigits;
    std::string result(sign);
    result.append(text, 0, headLength);
    // What follows the head is a multiple of three digits long, so each pass appends a whole
    // group; up to three digits skip the loop.
    for (size_t position = headLength; position < text.size(); position += kGroupDigits)
    {
        result += kGroupSeparator;
        result.append(text, position, kGroupDigits);
    }
    return result;
}
} // namespace GameTextUtilitiesLocal
} // namespace

std::string CreateMoneyString(u64 amount, bool dollar)
{
    using namespace GameTextUtilitiesLocal;
    return SignedAmount(amount, dollar ? kDollarSign : kCashSign);
}

std::string CreatePrismString(u64 amount)
{
    return GameTextUtilitiesLocal::SignedAmount(amount, GameTextUtilitiesLocal::kPrismSign);
}

void CreateTimerString(float seconds, Vantle::AsciiString& text)
{
    // Minutes are the largest unit and do not roll over into hours: 3600 seconds give "60:00:00".
    int const minutes = GameTextUtilitiesLocal::TruncateToInt(seconds / GameTextUtilitiesLocal::kSecondsPerMinute);
    float const rest = seconds - static_cast<float>(minutes) * GameTextUtilitiesLocal::kSecondsPerMinute;
    int const wholeSeconds = GameTextUtilitiesLocal::TruncateToInt(rest);
    // Truncated, not rounded, so the field cannot reach 100 and need a carry: 59.999 seconds show
    // as "0:59:99".
    int const hundredths = GameTextUtilitiesLocal::TruncateToInt((rest - static_cast<float>(wholeSeconds)) *
                                                                 GameTextUtilitiesLocal::kHundredthsPerSecond);
    char buffer[GameTextUtilitiesLocal::kTimerCapacity];
    // Seconds and hundredths are padded to two digits, so 65.25 seconds read "1:05:25".
    std::snprintf(buffer, sizeof(buffer), "%i:%02i:%02i", minutes, wholeSeconds, hundredths);
    text = Vantle::AsciiString(buffer);
}

void CreateLocationString(float value, float range, bool latitude, Vantle::AsciiString& text)
{
    // A range of 0 would divide by zero; it has no turn to measure against, so the angle is 0.
    float const turn = range > 0.0f ? std::fabs(value) / range * GameTextUtilitiesLocal::kDegreesPerTurn : 0.0f;
    // Each unit is the whole part of what the larger one left, times 60. A value of 1 in a range
    // of 64 is 5.625 degrees: 5, then 0.625 * 60 = 37.5 gives 37 minutes, then 0.5 * 60 gives 30
    // seconds.
    int const degrees = GameTextUtilitiesLocal::TruncateToInt(turn);
    float const minutesPart = (turn - static_cast<float>(degrees)) * GameTextUtilitiesLocal::kSubdivisionsPerUnit;
    int const minutes = GameTextUtilitiesLocal::TruncateToInt(minutesPart);
    int const seconds = GameTextUtilitiesLocal::TruncateToInt((minutesPart - static_cast<float>(minutes)) *
                                                              GameTextUtilitiesLocal::kSubdivisionsPerUnit);
    std::string result;
    GameTextUtilitiesLocal::AppendNumber(result, degrees);
    result += 'd';
    GameTextUtilitiesLocal::AppendNumber(result, minutes);
    result += '\'';
    GameTextUtilitiesLocal::AppendNumber(result, seconds);
    result += '"';
    if (latitude)
    {
        // The sign dropped by fabs comes back as the letter. Zero is not above 0, so it reads S
        // here and W for a longitude.
        result += value > 0.0f ? 'N' : 'S';
    }
    else
    {
        result += value > 0.0f ? 'E' : 'W';
    }
    text = Vantle::AsciiString(result.c_str());
}

void ShuffleIndices(u32* indices, u32 count)
{
    if (indices == nullptr || count < 2)
    {
        return;
    }
    for (u32 swap = 0; swap < count / 2; ++swap)
    {
        // The high half of the 64-bit product scales a 32-bit draw to 0 .. count - 1 without a
        // division: a draw of 2147483648 with a count of 10 gives 5. Without the widening to u64
        // the product would lose that half. Separate statements fix the order of the two draws, so
        // one generator state gives one shuffle.
        u32 const first = static_cast<u32>((static_cast<u64>(Math::g_random.NextU32()) * count) >> 32);
        u32 const second = static_cast<u32>((static_cast<u64>(Math::g_random.NextU32()) * count) >> 32);
        u32 const kept = indices[first];
        indices[first] = indices[second];
        indices[second] = kept;
    }
}

void SetBadgeNumber(u32)
{
}

void SetPickerStringTable(Vantle::StringTable* table)
{
    GameTextUtilitiesLocal::s_pickerStringTable = table;
}

void StringTablePickerDelegate::GetStringVals(std::vector<Vantle::AsciiString>& values, GameProperty*)
{
    // Cleared before the table is checked, so a missing table leaves an empty list and not the
    // caller's earlier choices.
    values.clear();
    Vantle::StringTable const* table = GameTextUtilitiesLocal::s_pickerStringTable;
    if (table == nullptr)
    {
        return;
    }
    for (Vantle::StringTable::StringInfo const& entry : table->GetHeaderData().m_entries)
    {
        // The key carries its own byte length, so just that many bytes are copied and std::string
        // adds the terminator. A null key becomes an empty choice, which keeps the list's
        // positions in step with the table's entries.
        values.push_back(Vantle::AsciiString(std::string(entry.m_key.m_text != nullptr ? entry.m_key.m_text : "",
                                                         entry.m_key.m_text != nullptr ? entry.m_key.m_byteLength : 0)
                                                 .c_str()));
    }
}

void ParticleSystemEmitterPickerDelegate::GetStringVals(std::vector<Vantle::AsciiString>& values, GameProperty*)
{
    values.clear();
    if (m_system == nullptr)
    {
        return;
    }
    for (unsigned int index = 0; index < m_system->GetNumEmitterTemplates(); ++index)
    {
        values.push_back(m_system->GetEmitterTemplateName(index));
    }
}

GamePickerDelegate MakeStringTablePickerDelegate()
{
    return Vantle::MakeDelegateOnCopy(StringTablePickerDelegate(), &StringTablePickerDelegate::GetStringVals);
}

GamePickerDelegate MakeParticleSystemEmitterPickerDelegate(Vantle::IVantleParticleSystem* system)
{
    // The system is fixed when the delegate is made, unlike the string table, which is looked up
    // at each call.
    return Vantle::MakeDelegateOnCopy(ParticleSystemEmitterPickerDelegate(system),
                                      &ParticleSystemEmitterPickerDelegate::GetStringVals);
}

void ProfileHelper::RecordFrameTime(Vantle::AsciiString const& name, float value)
{
    // Disabling stops the recording but keeps the records gathered so far.
    if (!m_enabled)
    {
        return;
    }
    auto found = m_records.find(name.Hash());
    if (found != m_records.end())
    {
        // Values of 2 and then 3 leave a total of 5 and a count of 2, from which a reader can take
        // the mean. A different name with the same hash also lands here, and the record keeps the
        // first name.
        found->second.m_total += value;
        ++found->second.m_count;
        return;
    }
    Record& record = m_records[name.Hash()];
    record.m_name = name;
    record.m_total = value;
    record.m_count = 1;
}

void Stats::AdjustStat(char const*, float, AggregationType, bool)
{
}

bool Stats::GetStat(u32, float&, bool)
{
    return false;
}

void Stats::SubmitSessionStats(char const*)
{
}
