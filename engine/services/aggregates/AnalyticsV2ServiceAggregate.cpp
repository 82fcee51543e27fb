/*
 * Passes analytics events and user properties on to the enabled services. Each method wraps its
 * arguments in a lambda that ForEachEnabled runs for each enabled service; nothing is queued or
 * stored here, so a service enabled later misses the earlier calls. The lambdas capture by
 * reference and so rely on being run before the method returns.
 */
#include "services/aggregates/AnalyticsV2ServiceAggregate.h"

namespace Vantle
{

// The type ForEachEnabled gives each lambda. It is the aggregate interface, so a forwarder can
// call only what that interface declares.
typedef IAnalyticsV2ServiceAggregate Analytics;

void AnalyticsV2ServiceAggregate::SetUserId(const char* id)
{
    ForEachEnabled([&](Analytics& service) { service.SetUserId(id); });
}

void AnalyticsV2ServiceAggregate::SetUserProperty(const char* name, const char* value)
{
    ForEachEnabled([&](Analytics& service) { service.SetUserProperty(name, value); });
}

// The captured value keeps its i64 type, so the inner call picks the same overload on the service;
// a cast to double here would switch overloads and lose exactness above 2^53.
void AnalyticsV2ServiceAggregate::SetUserProperty(const char* name, i64 value)
{
    ForEachEnabled([&](Analytics& service) { service.SetUserProperty(name, value); });
}

void AnalyticsV2ServiceAggregate::SetUserProperty(const char* name, double value)
{
    ForEachEnabled([&](Analytics& service) { service.SetUserProperty(name, value); });
}

// The services are all given the same Params object; no copy is made for each one here.
void AnalyticsV2ServiceAggregate::Emit(const char* eventName, const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.Emit(eventName, params); });
}

void AnalyticsV2ServiceAggregate::EmitAdShown(const char* first, const char* second, const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.EmitAdShown(first, second, params); });
}

void AnalyticsV2ServiceAggregate::EmitAdClicked(const char* first, const char* second, const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.EmitAdClicked(first, second, params); });
}

// Three strings stand side by side, so the compiler cannot catch two swapped ones; the forwarding
// call has to keep the declared order.
void AnalyticsV2ServiceAggregate::EmitVirtualCurrencyEarned(const char* first, const char* second, const char* third,
                                                            double amount, const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.EmitVirtualCurrencyEarned(first, second, third, amount, params); });
}

void AnalyticsV2ServiceAggregate::EmitVirtualCurrencySpent(const char* first, const char* second, const char* third,
                                                           double amount, const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.EmitVirtualCurrencySpent(first, second, third, amount, params); });
}

void AnalyticsV2ServiceAggregate::EmitIAPBegin(const char* first, const char* second, const char* third, double price,
                                               const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.EmitIAPBegin(first, second, third, price, params); });
}

// The two doubles are set apart: value follows second, and price follows third. Swapping them
// still compiles, as does swapping the strings.
void AnalyticsV2ServiceAggregate::EmitIAPPurchased(bool flag, const char* first, const char* second, double value,
                                                   const char* third, double price, const Params& params)
{
    ForEachEnabled([&](Analytics& service)
                   { service.EmitIAPPurchased(flag, first, second, value, third, price, params); });
}

void AnalyticsV2ServiceAggregate::EmitLevelUp(i64 level, const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.EmitLevelUp(level, params); });
}

// first and second are both i64, so only their position tells them apart.
void AnalyticsV2ServiceAggregate::EmitScore(i64 first, i64 second, const char* text, const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.EmitScore(first, second, text, params); });
}

void AnalyticsV2ServiceAggregate::EmitTutorialBegin(i64 value, const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.EmitTutorialBegin(value, params); });
}

void AnalyticsV2ServiceAggregate::EmitTutorialComplete(i64 value, const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.EmitTutorialComplete(value, params); });
}

void AnalyticsV2ServiceAggregate::EmitAchivementUnlocked(const char* id, const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.EmitAchivementUnlocked(id, params); });
}

// level is text here, whereas EmitLevelUp takes a number.
void AnalyticsV2ServiceAggregate::EmitLevelStarted(const char* level, const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.EmitLevelStarted(level, params); });
}

void AnalyticsV2ServiceAggregate::EmitLevelEnded(const char* level, bool flag, const Params& params)
{
    ForEachEnabled([&](Analytics& service) { service.EmitLevelEnded(level, flag, params); });
}

} // namespace Vantle
