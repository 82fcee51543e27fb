/*
 * Counts a time down and shows it as text. The time lives twice: as whole seconds plus a fraction,
 * which the countdown works on, and as the week to second properties, which the text is built
 * from, so each change of one side must be carried to the other before BuildText runs. The "text"
 * property also has two roles: what is set from outside is kept as the label, then overwritten
 * with the finished display. Two flags, m_building and m_subtracting, keep the timer's own
 * property writes from being taken for outside changes.
 */
#include "ui/widgets/textformat/ComponentTimer.h"

#include "core/text/StringFormat.h"
#include "gamecore/EntityRegistry.h"
#include "text/StringTable.h"
#include "text/TranslatedString.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"

#include <cmath>
#include <string>

namespace Vantle
{

namespace
{
namespace TimerLocal
{
const u32 kTimerCategoryBits = 1;
const int kSecondsPerWeek = 604800;
const int kSecondsPerDay = 86400;
const int kSecondsPerHour = 3600;
const int kSecondsPerMinute = 60;
const int kDefaultDisplayedItemsMax = 6;
/// The fraction of a second shows at most this many digits.
const int kMaxMillisecondDigits = 3;
const int kMillisecondsPerSecond = 1000;
const int kLargestUnpaddedValue = 9;

/// The table's entry for the key, or false when there is no table or no such entry.
bool LookUpDefaultTable(AsciiString const& key, std::string& entry)
{
    // Without a user interface manager there is no table to ask; on every false return the
    // caller's entry is left untouched.
    if (!UserInterfaceManager::IsInstanceValid())
        return false;
    StringTable* table = UserInterfaceManager::GetInstance()->GetDefaultStringTable();
    if (table == nullptr || key.IsEmpty())
        return false;
    TranslatedString translated = table->GetString(key._GetPtr());
    StringTableData::StringEntry const* value = translated.GetValue();
    if (value == nullptr || value->m_text == nullptr)
        return false;
    // Copied by its stored byte length while the translated string is still in scope.
    entry.assign(value->m_text, value->m_byteLength);
    return true;
}

/// The value in decimal, with a leading "0" below 10 when padded.
std::string Padded(int value, bool pad)
{
    // With padding 7 becomes "07" and 10 stays "10"; without it 7 stays "7".
    std::string text = pad && value <= kLargestUnpaddedValue ? "0" : "";
    return text + std::to_string(value);
}
} // namespace TimerLocal
} // namespace

UIComponentTypeInfo& ComponentTimer::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentTimer"), QuoinUI::GenerateCustomTypeId(),
                                          TimerLocal::kTimerCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentText::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_timerTypeRegistration = ComponentTimer::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentTimer::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentTimer>(ComponentTimer::GetTypeInfoStatic());
}

ComponentTimer::ComponentTimer()
    : m_countdownStarted(this, AsciiString("OnCountdownStarted")),
      m_countdownFinished(this, AsciiString("OnCountdownFinished")), m_format(TIMEFORMAT_SHORT),
      m_smallestUnit(TIMEITEM_SECONDS), m_largestUnit(TIMEITEM_WEEKS), m_wholeSeconds(0), m_fraction(0.0f),
      m_building(false), m_subtracting(false)
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_timeFormat, "timeFormat", AsciiString("Short"));
    RegisterProperty(m_maxDisplayItem, "maxDisplayItem", AsciiString("Weeks"));
    RegisterProperty(m_minDisplayItem, "minDisplayItem", AsciiString("Seconds"));
    RegisterProperty(m_alwaysPadSeconds, "alwaysPadSeconds", false);
    RegisterProperty(m_alwaysPadMinutes, "alwaysPadMinutes", false);
    RegisterProperty(m_alwaysPadHours, "alwaysPadHours", false);
    RegisterProperty(m_displayTimeSuffix, "displayTimeSuffix", false);
    RegisterProperty(m_millisecondDigits, "millisecondDigitsToDisplay", 0);
    RegisterProperty(m_displayedItemsMax, "displayedItemsMax", TimerLocal::kDefaultDisplayedItemsMax);
    RegisterProperty(m_weeks, "weeks", 0);
    RegisterProperty(m_days, "days", 0);
    RegisterProperty(m_hours, "hours", 0);
    RegisterProperty(m_minutes, "minutes", 0);
    RegisterProperty(m_seconds, "seconds", 0);
    RegisterProperty(m_selfCountdown, "selfCountdown", true);
    RegisterDerivedEvent(m_countdownStarted);
    RegisterDerivedEvent(m_countdownFinished);
}

GameCore::GameCoreEntity* ComponentTimer::Clone() const
{
    GameCore::GameCoreEntity* created = ComponentText::Clone();
    // The base may return null or an entity of another type, and the cast below is valid only for
    // a timer.
    if (created == nullptr || !created->IsInstanceOf(GetTypeInfoStatic()))
        return created;
    ComponentTimer* copy = static_cast<ComponentTimer*>(created);
    copy->m_format = m_format;
    copy->m_smallestUnit = m_smallestUnit;
    copy->m_largestUnit = m_largestUnit;
    copy->m_wholeSeconds = m_wholeSeconds;
    copy->m_fraction = m_fraction;
    copy->m_label = m_label;
    // The copy gets the label, not the time text this timer currently shows, because
    // OnFinishedLoading reads "text" as the label. The flag makes the copy's OnPropertyChanged
    // leave this write alone.
    copy->m_building = true;
    SetNamedProperty(copy, "text", m_label);
    copy->m_building = false;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Time.

ComponentTimer::TimeItem ComponentTimer::StringToTimeItem(AsciiString const& name)
{
    // The unit comparisons elsewhere rely on the enum rising from seconds to weeks. A name not
    // matched here counts as seconds.
    if (name.Equals(AsciiString("Weeks")))
        return TIMEITEM_WEEKS;
    if (name.Equals(AsciiString("Days")))
        return TIMEITEM_DAYS;
    if (name.Equals(AsciiString("Hours")))
        return TIMEITEM_HOURS;
    if (name.Equals(AsciiString("Minutes")))
        return TIMEITEM_MINUTES;
    return TIMEITEM_SECONDS;
}

// An unknown name leaves the format as it was, which is Short until another one has been
// recognised.
void ComponentTimer::PopulateFormatEnum()
{
    AsciiString const& name = m_timeFormat.first->GetCachedValue();
    if (name.Equals(AsciiString("Short")))
        m_format = TIMEFORMAT_SHORT;
    else if (name.Equals(AsciiString("Medium")))
        m_format = TIMEFORMAT_MEDIUM;
    else if (name.Equals(AsciiString("Long")))
        m_format = TIMEFORMAT_LONG;
}

void ComponentTimer::UpdateFullTimeFromProperties()
{
    using namespace TimerLocal;
    // The largest unit plays no part here: 1 day and 2 hours give 86400 + 7200 = 93600. The sum
    // must fit an int, which 3550 weeks (2147040000) still do. The fraction is not touched.
    m_wholeSeconds = m_weeks.first->GetCachedValue() * kSecondsPerWeek + m_days.first->GetCachedValue() * kSecondsPerDay +
                     m_hours.first->GetCachedValue() * kSecondsPerHour +
                     m_minutes.first->GetCachedValue() * kSecondsPerMinute + m_seconds.first->GetCachedValue();
}

void ComponentTimer::UpdateTimePropertiesFromFullTime()
{
    using namespace TimerLocal;
    // The writes must not read back as a new time: the properties are half written until the end.
    const bool wasSubtracting = m_subtracting;
    m_subtracting = true;
    int rest = m_wholeSeconds;
    // Each unit up to the largest takes its share; the largest keeps everything above it.
    auto take = [&rest, this](PropertyMember<int>& member, TimeItem unit, int length) {
        int value = 0;
        // With hours as the largest unit, 93784 seconds give 0 weeks and 0 days, then 26 hours
        // (93600), 3 minutes (180) and 4 seconds. A unit above the largest is written as 0, so no
        // old value stays behind.
        if (m_largestUnit >= unit)
        {
            value = rest / length;
            rest -= value * length;
        }
        member.first->SetValue(value);
    };
    // The calls must run from the longest unit to the shortest, as each one works on the rest the
    // previous one left.
    take(m_weeks, TIMEITEM_WEEKS, kSecondsPerWeek);
    take(m_days, TIMEITEM_DAYS, kSecondsPerDay);
    take(m_hours, TIMEITEM_HOURS, kSecondsPerHour);
    take(m_minutes, TIMEITEM_MINUTES, kSecondsPerMinute);
    // Seconds take whatever remains, which is the whole time when they are the largest unit: 90
    // then stays 90.
    m_seconds.first->SetValue(rest);
    // Restored rather than cleared, so that a call made while the flag is already up leaves it up.
    m_subtracting = wasSubtracting;
}

void ComponentTimer::SubtractTime(float seconds)
{
    float whole = 0.0f;
    // Taking 1.5 from 10.25 splits into 1 and 0.5: the whole part drops to 9 and the fraction to
    // -0.25, and the borrow below turns that into 8 and 0.75.
    const float fraction = std::modf(seconds, &whole);
    m_wholeSeconds -= static_cast<int>(whole);
    m_fraction -= fraction;
    // One borrow is enough for a non-negative step, since the fraction starts at zero or above and
    // loses less than one.
    if (m_fraction < 0.0f)
    {
        m_wholeSeconds -= 1;
        m_fraction += 1.0f;
    }
    // The last second counts like every other: the countdown ends when the time is used up, not
    // when the whole seconds first reach zero a second early.
    if (m_wholeSeconds < 0 || (m_wholeSeconds == 0 && m_fraction <= 0.0f))
    {
        // A step longer than the time left ends at exactly zero; the excess is not carried into a
        // later countdown.
        m_wholeSeconds = 0;
        m_fraction = 0.0f;
    }
    UpdateTimePropertiesFromFullTime();
}

bool ComponentTimer::SubtractSeconds(float seconds, bool fireFinished)
{
    // A timer that has already run out returns false here, so a finished countdown does not fire
    // its event again on later calls.
    if (m_wholeSeconds <= 0 && !(m_fraction > 0.0f))
        return false;
    SubtractTime(seconds);
    // The text is rebuilt before the event goes out, so a handler already finds the final display.
    BuildText();
    if (m_wholeSeconds > 0 || m_fraction > 0.0f)
        return false;
    if (fireFinished)
    {
        bool handled = false;
        m_countdownFinished.Invoke(handled);
    }
    // True marks the one call that used up the time. It is returned even if a handler has just set
    // a new time, and also when the caller asked for no event.
    return true;
}

void ComponentTimer::Update(float seconds)
{
    // With "selfCountdown" off the clock stands still here, and the time moves only through
    // SubtractSeconds or the time properties.
    if (m_selfCountdown.first->GetCachedValue() && (m_wholeSeconds > 0 || m_fraction > 0.0f))
        SubtractSeconds(seconds, true);
    // The base updates last, after this step's text has been set.
    ComponentText::Update(seconds);
}

void ComponentTimer::InvokeTimeChangedEvents()
{
    bool handled = false;
    // Exactly one of the two events fires per call, so loading with or setting a time of zero
    // reports a finished countdown that never ran.
    if (m_wholeSeconds > 0 || m_fraction > 0.0f)
        m_countdownStarted.Invoke(handled);
    else
        m_countdownFinished.Invoke(handled);
}

// ---------------------------------------------------------------------------------------------
// Text.

std::string ComponentTimer::BuildShortTimeText() const
{
    using namespace TimerLocal;
    const TimeItem smallest = m_smallestUnit;
    const bool suffix = m_displayTimeSuffix.first->GetCachedValue();
    // Counts the units from weeks to seconds, largest first: at 2, a time of 1 hour, 5 minutes and
    // 9 seconds shows "1:05". The fraction is neither counted nor limited by it.
    const int most = m_displayedItemsMax.first->GetCachedValue();
    std::string text;
    int written = 0;
    auto separator = [&]() { return suffix ? std::string(" ") : (written > 0 ? std::string(":") : std::string()); };
    const int weeks = m_weeks.first->GetCachedValue();
    // No test against the smallest unit is needed, as weeks are the largest unit there is.
    if (weeks > 0 && written < most)
    {
        text += std::to_string(weeks) + (suffix ? "W" : "");
        ++written;
    }
    const int days = m_days.first->GetCachedValue();
    if (smallest <= TIMEITEM_DAYS && days > 0 && written < most)
    {
        text += separator() + std::to_string(days) + (suffix ? "D" : "");
        ++written;
    }
    struct PaddedItem
    {
        TimeItem m_unit;
        int m_value;
        bool m_alwaysPad;
        char const* m_suffix;
    } const items[] = {
        {TIMEITEM_HOURS, m_hours.first->GetCachedValue(), m_alwaysPadHours.first->GetCachedValue(), "H"},
        {TIMEITEM_MINUTES, m_minutes.first->GetCachedValue(), m_alwaysPadMinutes.first->GetCachedValue(), "M"},
        {TIMEITEM_SECONDS, m_seconds.first->GetCachedValue(), m_alwaysPadSeconds.first->GetCachedValue(), "S"},
    };
    for (PaddedItem const& item : items)
    {
        // Seconds always show when they are the smallest unit, even at zero.
        const bool shown = item.m_unit == TIMEITEM_SECONDS ? smallest == TIMEITEM_SECONDS
                                                           : smallest <= item.m_unit && item.m_value > 0;
        if (!shown || written >= most)
            continue;
        // The first unit shown is padded only on request, later ones always: 5 minutes and 9
        // seconds give "5:09", or "05:09" with "alwaysPadMinutes".
        text += separator() + Padded(item.m_value, written > 0 || item.m_alwaysPad) + (suffix ? item.m_suffix : "");
        ++written;
    }
    const int digits = m_millisecondDigits.first->GetCachedValue();
    // Zero or fewer digits hide the fraction, and more than three count as three.
    if (digits >= 1)
    {
        const int shownDigits = digits < kMaxMillisecondDigits ? digits : kMaxMillisecondDigits;
        int value = static_cast<int>(m_fraction * kMillisecondsPerSecond);
        // Digits are cut off, not rounded: 0.0625 gives 62, and two digits leave 6. The zero fill
        // below makes that "06", since a bare "6" would read as six tenths.
        for (int i = shownDigits; i < kMaxMillisecondDigits; ++i)
            value /= 10;
        std::string number = std::to_string(value);
        if (static_cast<int>(number.size()) < shownDigits)
            number.insert(0, static_cast<size_t>(shownDigits) - number.size(), '0');
        text += separator() + number + (suffix ? "MS" : "");
    }
    return text;
}

std::string ComponentTimer::BuildMediumText() const
{
    // All four numbers are written even at zero, regardless of the smallest unit, the item limit
    // and the suffix setting: 1 hour, 5 minutes and 9 seconds show as "0:1:5:9" without padding.
    std::string const days = std::to_string(m_days.first->GetCachedValue());
    std::string const hours = TimerLocal::Padded(m_hours.first->GetCachedValue(), m_alwaysPadHours.first->GetCachedValue());
    std::string const minutes =
        TimerLocal::Padded(m_minutes.first->GetCachedValue(), m_alwaysPadMinutes.first->GetCachedValue());
    std::string const seconds =
        TimerLocal::Padded(m_seconds.first->GetCachedValue(), m_alwaysPadSeconds.first->GetCachedValue());
    if (m_label.IsEmpty())
        return days + ":" + hours + ":" + minutes + ":" + seconds;
    std::string entry;
    // Here the label has to be a key of the default table; if it is not found the display is
    // empty, whereas BuildText falls back to the label itself for the other formats.
    if (!TimerLocal::LookUpDefaultTable(m_label, entry))
        return std::string();
    std::string result;
    // The table's entries depend on this argument order: days, hours, minutes, seconds.
    FormatIndexed(result, entry.c_str(), AsciiString(days.c_str()), AsciiString(hours.c_str()),
                  AsciiString(minutes.c_str()), AsciiString(seconds.c_str()));
    return result;
}

void ComponentTimer::BuildText()
{
    std::string displayed;
    if (m_format == TIMEFORMAT_MEDIUM)
        displayed = BuildMediumText();
    else
    {
        // Long shows only its label: it has no time text of its own.
        std::string const time = m_format == TIMEFORMAT_SHORT ? BuildShortTimeText() : std::string();
        if (m_label.IsEmpty())
            displayed = time;
        else
        {
            std::string pattern;
            // A label that is no table key serves as the pattern itself, so plain text works as
            // well as a key.
            if (!TimerLocal::LookUpDefaultTable(m_label, pattern))
                pattern = m_label._GetPtr();
            FormatString(displayed, pattern.c_str(), AsciiString(time.c_str()));
        }
    }
    // Without the flag, OnPropertyChanged would store the finished display as the new label and
    // call BuildText again, without end.
    m_building = true;
    SetNamedProperty(this, "text", AsciiString(displayed.c_str()));
    m_building = false;
}

// ---------------------------------------------------------------------------------------------
// Reactions.

void ComponentTimer::OnFinishedLoading()
{
    ComponentText::OnFinishedLoading();
    // Must be read before BuildText runs, which overwrites "text" with the display.
    m_label = GetNamedProperty<AsciiString>(this, "text");
    // BuildText looks the label up itself, so what it writes to "text" is already translated.
    SetNamedProperty(this, "localiseText", false);
    PopulateFormatEnum();
    // Both units must be known before the time is split below, because the split depends on the
    // largest one.
    m_smallestUnit = StringToTimeItem(m_minDisplayItem.first->GetCachedValue());
    m_largestUnit = StringToTimeItem(m_maxDisplayItem.first->GetCachedValue());
    UpdateFullTimeFromProperties();
    // Writing the sum back evens out the loaded values: with weeks as the largest unit, 90 minutes
    // become 1 hour and 30 minutes.
    UpdateTimePropertiesFromFullTime();
    BuildText();
    // Comes last, so handlers see the split time and the finished text.
    InvokeTimeChangedEvents();
}

bool ComponentTimer::IsTimeProperty(UIPropertyMapEntryGeneric const* entry) const
{
    return entry == m_weeks.first || entry == m_days.first || entry == m_hours.first || entry == m_minutes.first ||
           entry == m_seconds.first;
}

void ComponentTimer::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentText::OnPropertyChanged(entry);
    // Changes before the end of loading are skipped, as OnFinishedLoading reads all the settings
    // in one go. While the time is being split, the properties hold a mix of old and new units
    // that must not be summed.
    if (m_subtracting || !GetFinishedLoading() || entry == nullptr)
        return;
    if (entry == GetPropertyPtr(AsciiString("text")))
    {
        // The write came from BuildText or Clone and is not a new label.
        if (m_building)
            return;
        m_label = GetNamedProperty<AsciiString>(this, "text");
        BuildText();
    }
    else if (entry == m_maxDisplayItem.first)
    {
        m_largestUnit = StringToTimeItem(m_maxDisplayItem.first->GetCachedValue());
        // A new largest unit changes the values themselves, so the time is split again: going from
        // days to hours turns 1 day and 2 hours into 26 hours.
        UpdateTimePropertiesFromFullTime();
        BuildText();
    }
    else if (entry == m_minDisplayItem.first)
    {
        // The smallest unit only decides what is shown; the stored values stay as they are.
        m_smallestUnit = StringToTimeItem(m_minDisplayItem.first->GetCachedValue());
        BuildText();
    }
    else if (entry == m_timeFormat.first)
    {
        PopulateFormatEnum();
        BuildText();
    }
    else if (entry == m_alwaysPadSeconds.first || entry == m_alwaysPadMinutes.first || entry == m_alwaysPadHours.first ||
             entry == m_millisecondDigits.first)
        BuildText();
    else if (IsTimeProperty(entry))
    {
        // The values are shown as they were set, without a new split: 90 minutes stay 90 until the
        // next subtraction spreads them over the units. Each time property reported here fires an
        // event of its own, so setting several in a row can fire several.
        UpdateFullTimeFromProperties();
        BuildText();
        InvokeTimeChangedEvents();
    }
}

} // namespace Vantle
