/*
 * Ties a screen's load record to a trigger: MakeDelegate wraps the pair as a record listener, and
 * the call fires the trigger when the record's name matches, ignoring case.
 */
#include "ui/LoadScreenTriggerEventListener.h"

#include "ui/components/ComponentTrigger.h"

namespace Vantle
{
namespace QuoinUI
{

LoadScreenTriggerEventListener::LoadScreenTriggerEventListener(AsciiString const& screenName, ComponentTrigger* trigger)
    : m_screenName(screenName), m_trigger(trigger)
{
}

void LoadScreenTriggerEventListener::operator()(ScreenXmlData& record) const
{
    if (!record.m_name.EqualsI(m_screenName))
        return;
    // The weak pointer is resolved at each call, because the trigger may go before the screen's
    // event arrives.
    ComponentTrigger* trigger = m_trigger.Get();
    if (trigger != nullptr)
        trigger->Fire();
}

bool LoadScreenTriggerEventListener::operator==(LoadScreenTriggerEventListener const& other) const
{
    // Names differing only in case still make equal listeners.
    return m_screenName.EqualsI(other.m_screenName) && m_trigger.Get() == other.m_trigger.Get();
}

ScreenXmlData::Listener LoadScreenTriggerEventListener::MakeDelegate(AsciiString const& screenName, ComponentTrigger* trigger)
{
    if (trigger == nullptr)
        return ScreenXmlData::Listener();
    return ScreenXmlData::Listener(LoadScreenTriggerEventListener(screenName, trigger));
}

} // namespace QuoinUI
} // namespace Vantle
