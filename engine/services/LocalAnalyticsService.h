#pragma once

#include "core/base/Types.h"
#include "services/interfaces/IAnalyticsV2Service.h"

#include <deque>
#include <string>

namespace Json
{
class Value;
}

namespace Vantle
{

class ServiceManager;

/// Records analytics events as JSON lines in a local file of bounded size, in the file system
/// the service manager names for service data (the save folder); nothing leaves the device.
/// Calls only queue their record: the file is written at the next update. Values of
/// parameters and user properties whose names suggest a secret are never written.
class LocalAnalyticsService : public IAnalyticsV2Service
{
public:
    static const char* const kFileName;
    /// The file never grows beyond this; the oldest records go first.
    static constexpr u32 kMaxFileBytes = 65536;
    /// Records waiting for the next update; beyond it the oldest waiting record is dropped.
    static constexpr u32 kMaxPendingRecords = 256;
    static const char* const kRedacted;

    /// The manager is not owned: it owns the provider that owns this service.
    explicit LocalAnalyticsService(ServiceManager* manager);
    ~LocalAnalyticsService() override;

    AsciiString GetProviderName() const override;
    /// Writes the records queued since the last update.
    void Update() override;

    void SetUserId(const char* id) override;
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
    void EmitAchivementUnlocked(const char* id, const Params& params) override;
    void EmitLevelStarted(const char* level, const Params& params) override;
    void EmitLevelEnded(const char* level, bool flag, const Params& params) override;

    /// True when a value under that name must not be recorded (passwords, tokens, keys...).
    static bool IsSecretName(const char* name);
    /// Records waiting for the next update.
    size_t GetPendingCount() const { return m_pending.size(); }

private:
    /// Queues one record: the kind, its own fields and the event parameters.
    void Record(const char* kind, const Json::Value& fields, const Params* params);
    /// The file's lines plus the pending ones, the oldest dropped until they fit.
    bool Flush();

    ServiceManager* m_manager;
    std::deque<std::string> m_pending;
};

} // namespace Vantle
