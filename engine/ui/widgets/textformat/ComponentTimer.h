#pragma once

#include "definitions/EntityBuilderGeneric.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/widgets/text/ComponentText.h"

#include <string>

namespace Vantle
{

/// A text that shows a duration, given as weeks, days, hours, minutes and seconds, in the Short,
/// Medium or Long format, optionally inside a label pattern. By default it counts itself down by
/// the frame time and fires "OnCountdownFinished" when no time remains.
class ComponentTimer : public ComponentText
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    /// The units; a larger unit has a larger value.
    enum TimeItem : int
    {
        TIMEITEM_SECONDS = 0,
        TIMEITEM_MINUTES = 1,
        TIMEITEM_HOURS = 2,
        TIMEITEM_DAYS = 3,
        TIMEITEM_WEEKS = 4,
    };

    enum TimeFormat : int
    {
        TIMEFORMAT_SHORT = 0,
        TIMEFORMAT_MEDIUM = 1,
        TIMEFORMAT_LONG = 2,
    };

    ComponentTimer();

    /// The copy takes over the format, both units, the remaining time and the label.
    GameCore::GameCoreEntity* Clone() const override;
    /// Takes the label from "text", reads the format and units and normalises the time.
    void OnFinishedLoading() override;
    /// Rebuilds the text for changes of the label, the settings and the time; a written time
    /// also fires the started or finished event.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Counts down by the frame time while "selfCountdown" is set and time remains.
    void Update(float seconds) override;

    /// One countdown step; true once the countdown has finished, with this step or earlier.
    /// Fires "OnCountdownFinished" when the step finishes it and `fireFinished` is set.
    bool SubtractSeconds(float seconds, bool fireFinished);
    /// Takes the seconds off the remaining time and writes the time properties; the countdown
    /// ends at zero, never below.
    void SubtractTime(float seconds);
    /// Writes the time text into "text", inside the label when there is one.
    void BuildText();
    /// "OnCountdownStarted" while time remains, else "OnCountdownFinished".
    void InvokeTimeChangedEvents();
    /// The whole seconds from the five time properties.
    void UpdateFullTimeFromProperties();
    /// The five time properties from the whole seconds; the largest unit takes all above it.
    void UpdateTimePropertiesFromFullTime();
    /// "Weeks", "Days", "Hours", "Minutes" (with case); anything else is seconds.
    static TimeItem StringToTimeItem(AsciiString const& name);
    /// The format from "timeFormat"; an unknown name leaves it as it was.
    void PopulateFormatEnum();
    /// The Short format's time text of the current properties.
    std::string BuildShortTimeText() const;

    int GetWholeSeconds() const { return m_wholeSeconds; }
    float GetFraction() const { return m_fraction; }
    AsciiString const& GetLabel() const { return m_label; }
    UIEvent<bool&>& GetCountdownStartedEvent() { return m_countdownStarted; }
    UIEvent<bool&>& GetCountdownFinishedEvent() { return m_countdownFinished; }

private:
    /// The Medium format's text: days, hours, minutes and seconds alone or in the label's entry.
    std::string BuildMediumText() const;
    bool IsTimeProperty(UIPropertyMapEntryGeneric const* entry) const;

    PropertyMember<AsciiString> m_timeFormat;
    PropertyMember<AsciiString> m_maxDisplayItem;
    PropertyMember<AsciiString> m_minDisplayItem;
    PropertyMember<bool> m_alwaysPadSeconds;
    PropertyMember<bool> m_alwaysPadMinutes;
    PropertyMember<bool> m_alwaysPadHours;
    PropertyMember<bool> m_displayTimeSuffix;
    PropertyMember<int> m_millisecondDigits;
    PropertyMember<int> m_displayedItemsMax;
    PropertyMember<int> m_weeks;
    PropertyMember<int> m_days;
    PropertyMember<int> m_hours;
    PropertyMember<int> m_minutes;
    PropertyMember<int> m_seconds;
    PropertyMember<bool> m_selfCountdown;
    UIEvent<bool&> m_countdownStarted;
    UIEvent<bool&> m_countdownFinished;

    TimeFormat m_format;
    TimeItem m_smallestUnit;
    TimeItem m_largestUnit;
    int m_wholeSeconds;
    /// From 0 up to, not including, 1.
    float m_fraction;
    AsciiString m_label;
    /// Set while the timer writes its own "text".
    bool m_building;
    /// Set while the timer itself writes the time properties (a countdown step, normalising).
    bool m_subtracting;
};

class ComponentTimer::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentTimer") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentTimer::GetTypeInfoStatic(); }
};

} // namespace Vantle
