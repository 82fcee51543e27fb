#pragma once

#include "definitions/datasources/IDataSourceReference.h"

namespace Vantle
{
namespace QuoinUI
{

/// The modify counter and schema every data reference shares; the source and data stay abstract.
class DataSourceReferenceBase : public virtual IDataSourceReference
{
public:
    DataSourceReferenceBase() : m_modifyCount(1) {}

    /// A schema built from the current data.
    DataSourceSchema GetSchema() const override;
    u32 GetModifyCount() const override { return m_modifyCount; }
    /// A dependant that remembers the count it last saw detects the change by inequality.
    void IncrementModifyCount() { ++m_modifyCount; }

private:
    u32 m_modifyCount;
};

} // namespace QuoinUI
} // namespace Vantle
