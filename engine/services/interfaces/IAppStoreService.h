#pragma once

#include "services/interfaces/IService.h"

namespace Vantle
{

class IApplication;

/// The operations of "IAppStoreService" that the aggregate answers with the first true answer.
class IAppStoreServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IAppStoreService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }

    virtual bool IsAppInstalled(const IApplication*) { return false; }
    virtual bool OpenInstalledApp(const IApplication*) { return false; }
};

/// One application store.
class IAppStoreService : public IAppStoreServiceAggregate
{
public:
    virtual const char* GetStoreName() const { return nullptr; }
    /// Shows the store's page of the application; true once requested.
    virtual bool ShowStorePage(const IApplication*) { return false; }
};

} // namespace Vantle
