/*
 * Builds the schema by walking the current data afresh on each GetSchema call.
 */
#include "definitions/datasources/DataSourceReferenceBase.h"

namespace Vantle
{
namespace QuoinUI
{

DataSourceSchema DataSourceReferenceBase::GetSchema() const
{
    DataSourceSchema schema;
    schema.AddFromExample(GetData());
    return schema;
}

} // namespace QuoinUI
} // namespace Vantle
