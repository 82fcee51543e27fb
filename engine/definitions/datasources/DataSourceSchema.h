#pragma once

#include "core/base/Types.h"

#include <json/value.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Vantle
{
namespace QuoinUI
{

/// The structure of one or more JSON examples: every type met at a position, the members of
/// objects merged by name, and all array elements merged into one element schema. Copies are deep.
class DataSourceSchema
{
public:
    typedef std::map<std::string, DataSourceSchema> Members;

    DataSourceSchema();
    DataSourceSchema(DataSourceSchema const& other);
    DataSourceSchema& operator=(DataSourceSchema const& other);
    ~DataSourceSchema();

    /// Records the type; an object makes the member map, an array the element schema, if missing.
    void AddType(Json::ValueType type);
    /// Merges the example's structure into this schema.
    void AddFromExample(Json::Value const& example);

    u8 GetFlag() const { return m_flag; }
    std::set<Json::ValueType> const& GetTypes() const { return m_types; }
    /// Null until an object was met.
    Members const* GetMembers() const { return m_members.get(); }
    /// Null until an array was met.
    DataSourceSchema const* GetElements() const { return m_elements.get(); }

private:
    /// Carried by copies; nothing here changes it.
    u8 m_flag;
    std::set<Json::ValueType> m_types;
    std::unique_ptr<Members> m_members;
    std::unique_ptr<DataSourceSchema> m_elements;
};

} // namespace QuoinUI
} // namespace Vantle
