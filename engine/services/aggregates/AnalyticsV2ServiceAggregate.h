/*
 * Declares the fan-out for analytics calls: each method overrides one of the aggregate interface
 * and is forwarded under the same name and arguments. The class adds no fields, so the list of
 * services it works on comes from ServiceAggregate.
 */
#pragma once

#include "services/interfaces/IAnalyticsV2Service.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The analytics services: every call goes to every enabled service.
class AnalyticsV2ServiceAggregate : public ServiceAggregate<IAnalyticsV2ServiceAggregate>
{
public:
    void SetUserId(const char* id) override;
    // The three overloads differ only in the type of the value. A plain int converts equally well
    // to i64 and to double, so such a call is ambiguous and the caller must cast; a float goes to
    // double by promotion.
    void SetUserProperty(const char* name, const char* value) override;
    void SetUserProperty(const char* name, i64 value) override;
    void SetUserProperty(const char* name, double value) override;
    void Emit(const char* eventName, const Params& params) override;
    void EmitAdShown(const char* first, const char* second, const Params& params) override;
    void EmitAdClicked(const char* first, const char* second, const Params& params) override;
    void EmitVirtualCurrencyEarned(const char* first, const char* second, const char* third, double amount,
                                   const Params& params) override;
    void EmitVirtualCurrencySpent(const char* first, const char* second, const char* third, double amount,
                                  const Params& params) override;
    void EmitIAPBegin(const char* first, const char* second, const char* third, double price,
                      const Params& params) override;
    void EmitIAPPurchased(bool flag, const char* first, const char* second, double value, const char* third,
                          double price, const Params& params) override;
    void EmitLevelUp(i64 level, const Params& params) override;
    void EmitScore(i64 first, i64 second, const char* text, const Params& params) override;
    void EmitTutorialBegin(i64 value, const Params& params) override;
    void EmitTutorialComplete(i64 value, const Params& params) override;
    // The name has to keep the interface's spelling, because override makes the compiler reject a
    // method that overrides nothing.
    void EmitAchivementUnlocked(const char* id, const Params& params) override;
    void EmitLevelStarted(const char* level, const Params& params) override;
    void EmitLevelEnded(const char* level, bool flag, const Params& params) override;
};

} // namespace Vantle
