/*
 * Finds a store for a currency or a payment method by searching the listed services through
 * FirstTrue, with match carrying the result out of the lambda.
 */
#include "services/aggregates/PurchaseServiceAggregate.h"

namespace Vantle
{

IPurchaseService* PurchaseServiceAggregate::FindServiceForCurrency(const char* currency)
{
    IPurchaseService* match = nullptr;
    FirstTrue(
        [&](IPurchaseServiceAggregate& listed)
        {
            // A listed service that is not an IPurchaseService is passed over and the search goes
            // on. If the second and third of three stores support the currency, the second is
            // returned and the third is not asked; null means none did.
            IPurchaseService* service = dynamic_cast<IPurchaseService*>(&listed);
            if (service != nullptr && service->SupportsCurrency(currency))
            {
                match = service;
            }
            return match != nullptr;
        });
    return match;
}

IPurchaseService* PurchaseServiceAggregate::FindServiceForPaymentMethod(const IPaymentMethod* method)
{
    IPurchaseService* match = nullptr;
    FirstTrue(
        [&](IPurchaseServiceAggregate& listed)
        {
            IPurchaseService* service = dynamic_cast<IPurchaseService*>(&listed);
            if (service != nullptr && service->SupportsPaymentMethod(method))
            {
                match = service;
            }
            return match != nullptr;
        });
    return match;
}

} // namespace Vantle
