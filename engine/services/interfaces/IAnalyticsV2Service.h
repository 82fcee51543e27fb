/*
 * Declares the operations of an analytics destination, each with an empty body, so a destination
 * overrides the ones it can forward and the others drop their data silently. The aggregate class
 * carries the operations and the service name, while the destination class adds nothing and serves
 * as the type to derive from. Extra data of an event travels beside its fixed arguments as a
 * parameter list.
 */
#pragma once

#include "core/base/Types.h"
#include "services/interfaces/AnalyticsV2EventParamList.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

/// "IAnalyticsV2Service": every operation is handed to every enabled analytics service.
class IAnalyticsV2ServiceAggregate : public IService
{
public:
    typedef AnalyticsV2EventParamList Params;

    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IAnalyticsV2Service");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }

    virtual void SetUserId(const char*) {}
    // Overriding one overload in a derived class hides the other two from calls made through that
    // class. A plain int converts equally well to i64 and double, so callers have to choose the
    // type themselves.
    virtual void SetUserProperty(const char*, const char*) {}
    virtual void SetUserProperty(const char*, i64) {}
    virtual void SetUserProperty(const char*, double) {}
    /// Sends one event with its parameters.
    virtual void Emit(const char*, const Params&) {}
    virtual void EmitAdShown(const char*, const char*, const Params&) {}
    virtual void EmitAdClicked(const char*, const char*, const Params&) {}
    virtual void EmitVirtualCurrencyEarned(const char*, const char*, const char*, double, const Params&) {}
    virtual void EmitVirtualCurrencySpent(const char*, const char*, const char*, double, const Params&) {}
    virtual void EmitIAPBegin(const char*, const char*, const char*, double, const Params&) {}
    virtual void EmitIAPPurchased(bool, const char*, const char*, double, const char*, double, const Params&) {}
    virtual void EmitLevelUp(i64, const Params&) {}
    virtual void EmitScore(i64, i64, const char*, const Params&) {}
    virtual void EmitTutorialBegin(i64, const Params&) {}
    virtual void EmitTutorialComplete(i64, const Params&) {}
    virtual void EmitAchivementUnlocked(const char*, const Params&) {}
    virtual void EmitLevelStarted(const char*, const Params&) {}
    virtual void EmitLevelEnded(const char*, bool, const Params&) {}
};

/// One analytics destination.
class IAnalyticsV2Service : public IAnalyticsV2ServiceAggregate
{
};

} // namespace Vantle
