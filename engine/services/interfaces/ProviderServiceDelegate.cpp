/*
 * Starts the shared callback map empty and releases it on destruction.
 */
#include "services/interfaces/ProviderServiceDelegate.h"

namespace Vantle
{

ProviderServiceDelegate::ProviderServiceDelegate() : m_delegates() {}

ProviderServiceDelegate::~ProviderServiceDelegate() = default;

} // namespace Vantle
