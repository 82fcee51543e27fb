#pragma once

namespace Vantle
{

/// The caller's description of another application.
class IApplication
{
public:
    virtual ~IApplication() = default;

    /// The URL scheme without its colon; null or empty when it has none.
    virtual const char* GetUrlScheme() const = 0;
    /// The item identifier in the store; null or empty when it has none.
    virtual const char* GetAppStoreId() const = 0;
};

} // namespace Vantle
