#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"
#include "definitions/datasources/DataSourceSchema.h"

#include <json/value.h>

namespace Vantle
{
namespace QuoinUI
{

class DataSource;

/// How a component exposes the data it references to its dependants.
class IDataSourceReference : public virtual ReferenceCounter
{
public:
    ~IDataSourceReference() override {}

    virtual DataSource* GetDataSource() = 0;
    virtual Json::Value const& GetData() const = 0;
    /// The structure of the referenced data.
    virtual DataSourceSchema GetSchema() const = 0;
    /// Grows by one with every change of the referenced data.
    virtual u32 GetModifyCount() const = 0;
};

} // namespace QuoinUI
} // namespace Vantle
