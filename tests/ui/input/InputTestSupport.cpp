/*
 * Turns input events into short strings that tests can compare. RecordingHandler puts itself in
 * the shared handler slot while it lives, and HandleInput() flattens what arrives into Recorded
 * copies through Record(). Take() later renders those copies with Describe() and empties the list,
 * so a second call returns only what came in between.
 */
#include "InputTestSupport.h"

#include "core/text/StringHash.h"

#include <cstring>

namespace InputTest
{

std::string Recorded::Describe() const
{
    std::string kind;
    switch (m_state)
    {
    case Vantle::InputEvent::kStatePressed:
        kind = "pressed";
        break;
    case Vantle::InputEvent::kStateDown:
        kind = "down";
        break;
    case Vantle::InputEvent::kStateReleased:
        kind = "released";
        break;
    case Vantle::InputEvent::kStateUp:
        kind = "up";
        break;
    case Vantle::InputEvent::kStateMove:
        kind = "move";
        break;
    default:
        kind = "state" + std::to_string(m_state);
        break;
    }
    if (m_class == Vantle::InputEvent::kClassPointer)
    {
        return "pointer " + kind;
    }
    // A class that is neither pointer nor axis is described as a button. Pointer events returned
    // above without their key or id, so tests need not know either.
    return std::string(m_class == Vantle::InputEvent::kClassAxis ? "axis " : "button ") + std::to_string(m_key) + " " +
           kind;
}

Recorded Record(Vantle::InputEvent const& event)
{
    // The value, controller and pointer id start at zero because the branches below fill in only
    // the fields the event's class carries.
    Recorded recorded{event.m_class, event.m_state, event.GetKeyType(), 0.0f, 0, 0};
    if (event.IsButton())
    {
        recorded.m_value = event.m_button.m_value;
        recorded.m_controller = event.m_button.m_controller;
    }
    else if (event.IsAxis())
    {
        recorded.m_value = event.m_axis.m_value;
        recorded.m_controller = event.m_axis.m_controller;
    }
    else if (event.IsPointer())
    {
        recorded.m_pointerId = event.m_pointer.m_pointerId;
    }
    return recorded;
}

RecordingHandler::RecordingHandler() : m_previous(Vantle::IInputEventHandler::GetInstance())
{
    Vantle::IInputEventHandler::SetInstance(this);
}

RecordingHandler::~RecordingHandler()
{
    // Handlers must go in the reverse order of their making, or this puts back one that has
    // already gone.
    Vantle::IInputEventHandler::SetInstance(m_previous);
}

void RecordingHandler::BeginHandleInput(bool emulating)
{
    ++m_begins;
    m_lastEmulating = emulating;
}

bool RecordingHandler::HandleInput(Vantle::InputEvent* event)
{
    m_events.push_back(Record(*event));
    // With no predicate set, the event is recorded but not consumed.
    return m_consume && m_consume(*event);
}

bool RecordingHandler::EndHandleInput()
{
    ++m_ends;
    return false;
}

std::vector<std::string> RecordingHandler::Take()
{
    std::vector<std::string> described;
    for (Recorded const& event : m_events)
    {
        described.push_back(event.Describe());
    }
    m_events.clear();
    return described;
}

u32 NameHash(char const* name)
{
    return StringHash(name, static_cast<int>(std::strlen(name)));
}

} // namespace InputTest
