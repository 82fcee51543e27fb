#pragma once

#include "ScenarioProperties.h"

#include "core/text/AsciiString.h"
#include "core/base/Types.h"

#include <string>
#include <vector>

class Entity;

namespace Vantle
{
class Component;
} // namespace Vantle

/// What the running scenario shows the player through the in-play HUD, which sits above the
/// world: its widget and target markers, the objective counter, the end-of-scenario report and
/// the mission alerts. The play session that owns both the HUD and the scenario hands the HUD to
/// the scenario while the fight runs.
class IScenarioHud
{
public:
    virtual ~IScenarioHud() = default;

    /// The HUD's root, under which the dialogue box "@cameo" and its line "@tickerText" lie.
    virtual Vantle::Component* GetRoot() const = 0;
    /// Replaces the scenario widget by the one of that kind.
    virtual void SetScenarioHud(ScenarioHud kind) = 0;
    /// Shows the widget and its companions (objective counter, boss alert).
    virtual void ShowScenarioHud() = 0;
    /// The widget's targets; null without a widget.
    virtual std::vector<Entity*>* GetTargets() = 0;
    /// The objective counter's "done / total" text.
    virtual void UpdateObjectiveCounter(std::string const& count) = 0;
    virtual void ShowReportScenario(std::string const& title, std::string const& subtitle, std::string const& damage,
                                    u32 number) = 0;
    virtual bool IsReportShown() const = 0;
    virtual void HideReports() = 0;
    virtual void ShowMissionAlert(Vantle::AsciiString const& image, std::string const& text, bool boss) = 0;
    virtual void HideMissionAlert(bool boss) = 0;
    virtual bool IsMissionAlertShown() const = 0;
    virtual void ShowMissionAlertMini(Vantle::AsciiString const& image, std::string const& text) = 0;
    /// The dialogue box of the mission alert; null when the alert has none.
    virtual Vantle::Component* GetMissionALertCameo() = 0;
};
