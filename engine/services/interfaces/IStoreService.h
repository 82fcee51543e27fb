#pragma once

#include "core/base/Delegate.h"
#include "services/interfaces/IService.h"

#include <string>

namespace Vantle
{

class IStoreItem;

/// "IStoreService": looked up by the game; no provider here registers one.
class IStoreServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IStoreService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }
};

class IStoreService : public IStoreServiceAggregate
{
public:
    virtual void SetItemNameTranslator(const Delegate1<std::string, IStoreItem*>&) {}
};

} // namespace Vantle
