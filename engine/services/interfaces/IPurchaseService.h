#pragma once

#include "core/base/Delegate.h"
#include "services/interfaces/IService.h"

namespace Vantle
{

class IPaymentMethod;
class IPurchaseRequest;
class IPurchaseService;
class IStoreItem;

/// The operations of "IPurchaseService" that the aggregate answers from its services.
class IPurchaseServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IPurchaseService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }

    /// The service that sells in the currency; a plain service answers null.
    virtual IPurchaseService* FindServiceForCurrency(const char*) { return nullptr; }
    /// The service that takes the payment method; a plain service answers null.
    virtual IPurchaseService* FindServiceForPaymentMethod(const IPaymentMethod*) { return nullptr; }
};

/// One store's purchases.
class IPurchaseService : public IPurchaseServiceAggregate
{
public:
    /// (item, price text).
    typedef Delegate2<void, IStoreItem*, const char*> PriceDelegate;

    virtual bool SupportsCurrency(const char*) const { return false; }
    virtual bool SupportsPaymentMethod(const IPaymentMethod*) const { return false; }
    virtual const char* GetStoreName() const { return nullptr; }
    virtual const char* GetStoreVersion() const { return nullptr; }
    virtual void RequestProductPrice(IStoreItem*, const PriceDelegate&) {}
    virtual void PurchaseItem(IPurchaseRequest*) {}
    virtual void FinishTransaction(const char*) {}
    /// Restores earlier purchases; the completion reports success.
    virtual bool RestoreTransactions(const Delegate1<void, bool>&) { return false; }
};

} // namespace Vantle
