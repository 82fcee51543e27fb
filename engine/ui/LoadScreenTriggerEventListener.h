#pragma once

#include "core/text/AsciiString.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/ScreenXmlData.h"

namespace Vantle
{

class ComponentTrigger;

namespace QuoinUI
{

/// Fires a trigger when a screen has loaded or finished its in-transition. Two listeners of the
/// same screen and trigger are equal, so a screen record registers a trigger once.
class LoadScreenTriggerEventListener
{
public:
    LoadScreenTriggerEventListener(AsciiString const& screenName, ComponentTrigger* trigger);

    /// Fires the trigger unless it has been destroyed meanwhile.
    void operator()(ScreenXmlData& record) const;
    bool operator==(LoadScreenTriggerEventListener const& other) const;

    /// The record listener, or an empty one without a trigger.
    static ScreenXmlData::Listener MakeDelegate(AsciiString const& screenName, ComponentTrigger* trigger);

private:
    AsciiString m_screenName;
    GameCore::GameCoreEntityWeakPtr<ComponentTrigger> m_trigger;
};

} // namespace QuoinUI
} // namespace Vantle
