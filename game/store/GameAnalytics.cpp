#include "GameAnalytics.h"

#include "GameAnalyticsState.h"

#include "game/base/StateMachine.h"

#include "core/runtime/Event.h"
#include "services/LocalAnalyticsService.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IAnalyticsV2Service.h"

#include <cctype>
#include <cstring>
#include <climits>

namespace
{
namespace GameAnalyticsLocal
{
// Besides the service layer's secret names: a purchase's receipt and transaction ids identify a
// payment and stay with the store.
const char* const kPaymentFragments[] = {"receipt", "transaction"};

bool IsWithheld(std::string const& key)
{
    if (Vantle::LocalAnalyticsService::IsSecretName(key.c_str()))
    {
        return true;
    }
    std::string lowered(key);
    for (char& c : lowered)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (char const* fragment : kPaymentFragments)
    {
        if (lowered.find(fragment) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}
GameAnalyticsState const* s_state = nullptr;
} // namespace GameAnalyticsLocal
} // namespace

char const* GameAnalyticsState::GetCurrentStateName() const
{
    StateMachine::State const* state = m_stateMachine != nullptr ? m_stateMachine->GetCurrentState() : nullptr;
    return state != nullptr ? state->GetName()._GetPtr() : nullptr;
}

bool GameAnalyticsState::GetSegments(std::vector<Segment>& segments) const
{
    segments = m_segments;
    return !segments.empty();
}

namespace GameAnalytics
{

EventRecord& EventRecord::Set(char const* key, char const* text)
{
    Value value;
    value.m_key = key != nullptr ? key : "";
    value.m_text = text != nullptr ? text : "";
    value.m_isText = true;
    m_values.push_back(value);
    return *this;
}

EventRecord& EventRecord::Set(char const* key, long long integer)
{
    Value value;
    value.m_key = key != nullptr ? key : "";
    value.m_integer = integer;
    m_values.push_back(value);
    return *this;
}

void EventRecord::Send() const
{
    Vantle::Event event(m_name.c_str());
    Vantle::AnalyticsV2EventParamList params;
    for (Value const& value : m_values)
    {
        // A secret is dropped before it reaches either road, not merely masked on one of them.
        if (GameAnalyticsLocal::IsWithheld(value.m_key))
        {
            continue;
        }
        if (value.m_isText)
        {
            event.SetValue(value.m_key.c_str(), value.m_text.c_str());
            params.Add(value.m_key.c_str(), value.m_text.c_str());
            continue;
        }
        // Game events hold integers of the engine's int; the analytics parameter keeps all 64 bits.
        long long const clamped = value.m_integer > INT_MAX ? INT_MAX : value.m_integer < INT_MIN ? INT_MIN : value.m_integer;
        event.SetValue(value.m_key.c_str(), static_cast<int>(clamped));
        params.Add(value.m_key.c_str(), static_cast<i64>(value.m_integer));
    }
    event.Trigger();
    Vantle::IAnalyticsV2ServiceAggregate* analytics =
        Vantle::ServiceManager::GetInstance()->GetServiceAggregate<Vantle::IAnalyticsV2ServiceAggregate>();
    if (analytics != nullptr)
    {
        analytics->Emit(m_name.c_str(), params);
    }
}

void SetState(GameAnalyticsState const* state)
{
    GameAnalyticsLocal::s_state = state;
}

GameAnalyticsState const* GetState()
{
    GameAnalyticsState const* state = GameAnalyticsLocal::s_state;
    // A value is read at the moment it is asked for, never as it stood at the last frame.
    if (state != nullptr && state->m_refresh)
    {
        state->m_refresh();
    }
    return state;
}

int FindName(char const* text, char const* const* names, int count)
{
    for (int index = 0; text != nullptr && index < count; ++index)
    {
        if (std::strcmp(text, names[index]) == 0)
        {
            return index;
        }
    }
    return -1;
}

void TriggerEvent(Vantle::AsciiString const& name)
{
    EventRecord(name._GetPtr()).Send();
}

} // namespace GameAnalytics
