/*
 * Describes the shape of JSON data by collecting the types seen at each place. Object members get
 * a nested schema per name, while all elements of an array share one, so [1, "a"] records both an
 * integer and a string type for its elements.
 */
#include "definitions/datasources/DataSourceSchema.h"

namespace Vantle
{
namespace QuoinUI
{

DataSourceSchema::DataSourceSchema() : m_flag(0) {}

DataSourceSchema::DataSourceSchema(DataSourceSchema const& other)
    : m_flag(other.m_flag),
      m_types(other.m_types),
      m_members(other.m_members ? new Members(*other.m_members) : nullptr),
      m_elements(other.m_elements ? new DataSourceSchema(*other.m_elements) : nullptr)
{
}

DataSourceSchema& DataSourceSchema::operator=(DataSourceSchema const& other)
{
    if (&other != this)
    {
        // Copying before changing anything lets a schema be assigned from one nested inside
        // itself, and leaves it intact if the copy throws.
        DataSourceSchema copy(other);
        m_flag = copy.m_flag;
        m_types.swap(copy.m_types);
        m_members.swap(copy.m_members);
        m_elements.swap(copy.m_elements);
    }
    return *this;
}

DataSourceSchema::~DataSourceSchema() {}

void DataSourceSchema::AddType(Json::ValueType type)
{
    m_types.insert(type);
    if (type == Json::objectValue && !m_members)
    {
        m_members.reset(new Members());
    }
    if (type == Json::arrayValue && !m_elements)
    {
        m_elements.reset(new DataSourceSchema());
    }
}

void DataSourceSchema::AddFromExample(Json::Value const& example)
{
    // This must come first, because it creates the member map or element schema that the loops
    // below dereference.
    AddType(example.type());
    if (example.isObject())
    {
        for (Json::Value::const_iterator it = example.begin(); it != example.end(); ++it)
        {
            (*m_members)[it.name()].AddFromExample(*it);
        }
        return;
    }
    if (example.isArray())
    {
        for (Json::Value const& element : example)
        {
            m_elements->AddFromExample(element);
        }
    }
}

} // namespace QuoinUI
} // namespace Vantle
