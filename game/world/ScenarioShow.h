#pragma once

#include "ScenarioProperties.h"

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <string>

class CameoSequenceProperties;
class GamePropertyContainer;

/// One thing the running scenario shows the player: its widget and target markers, the objective
/// counter, the end-of-scenario report, the mission alerts and its dialogues. The scenario posts
/// each as it happens; the play session that owns the scenario hands it to its HUD at once, so
/// the picture changes at the same step of the frame as the scenario's own state.
struct ScenarioShow
{
    enum Kind : int
    {
        /// m_widget: the scenario widget that replaces the current one (none takes it down).
        SHOW_WIDGET_KIND = 0,
        /// The widget appears with its companions (objective counter, boss alert).
        SHOW_WIDGET = 1,
        /// m_text: the objective counter's "done / total".
        SHOW_OBJECTIVE_COUNT = 2,
        /// m_text: the title, m_subtitle, m_amount: the money earned, m_number: the scenario's
        /// number in the city.
        SHOW_REPORT = 3,
        /// The report goes down.
        HIDE_REPORT = 4,
        /// m_image and m_text on the mission bar; m_boss: the boss's look.
        SHOW_MISSION_ALERT = 5,
        /// m_image and m_text on the small mission bar.
        SHOW_MISSION_ALERT_MINI = 6,
        /// The mission bar leaves; m_boss: the boss's look.
        HIDE_MISSION_ALERT = 7,
        /// m_cameo plays in the HUD's dialogue box, or with m_inMissionAlert in the mission bar's
        /// own box, with the speakers of m_definitions.
        SHOW_DIALOGUE = 8,
    };

    Kind m_kind = SHOW_WIDGET_KIND;
    ScenarioHud m_widget = SCENARIO_HUD_NONE;
    std::string m_text;
    std::string m_subtitle;
    std::string m_amount;
    u32 m_number = 0;
    Vantle::AsciiString m_image;
    bool m_boss = false;
    /// Not owned: the scenario's properties hold the dialogue.
    CameoSequenceProperties* m_cameo = nullptr;
    bool m_inMissionAlert = false;
    /// Not owned: the scenario manager's speaker definitions; null for none.
    GamePropertyContainer* m_definitions = nullptr;
};

/// Shows one posted thing; answers whether it was shown (a dialogue needs the HUD's boxes).
typedef Vantle::Delegate<bool(ScenarioShow const&)> ScenarioShowHandler;
