#pragma once

#include "services/interfaces/IPurchaseService.h"
#include "services/interfaces/ServiceAggregate.h"

namespace Vantle
{

/// The stores: the first service in registration order, enabled or not, that takes the
/// currency or payment method.
class PurchaseServiceAggregate : public ServiceAggregate<IPurchaseServiceAggregate>
{
public:
    IPurchaseService* FindServiceForCurrency(const char* currency) override;
    IPurchaseService* FindServiceForPaymentMethod(const IPaymentMethod* method) override;
};

} // namespace Vantle
