#pragma once

namespace Vantle
{

/// The one entry to every platform and online service.
class ServiceManager
{
public:
    /// The one instance, made on first use.
    static ServiceManager* GetInstance();

    /// Updates the services for the frame.
    void Update(float frameTime);
};

} // namespace Vantle
