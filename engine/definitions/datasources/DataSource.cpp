/*
 * Holds a JSON document, announces its replacement to listeners, and looks up the filters and
 * sorters that lists apply to its elements. The built-in ones live in static maps shared by all
 * sources, and each source adds its own maps, which are consulted second. A filter resolves a path
 * inside one element and compares the result with an operand; a sorter compares two whole
 * elements.
 */
#include "definitions/datasources/DataSource.h"

#include "definitions/datasources/DataSourcePath.h"

namespace Vantle
{
namespace QuoinUI
{

namespace
{

// A path that leads nowhere resolves to null. JsonCpp compares values of different types by their
// type order, with null lowest, so an element lacking the member passes "<" against the number 5.
bool Less(Json::Value const& element, DataSourcePath const& path, Json::Value const& operand)
{
    return path.Resolve(element) < operand;
}

bool LessOrEqual(Json::Value const& element, DataSourcePath const& path, Json::Value const& operand)
{
    return path.Resolve(element) <= operand;
}

bool Greater(Json::Value const& element, DataSourcePath const& path, Json::Value const& operand)
{
    return path.Resolve(element) > operand;
}

bool GreaterOrEqual(Json::Value const& element, DataSourcePath const& path, Json::Value const& operand)
{
    return path.Resolve(element) >= operand;
}

bool Equal(Json::Value const& element, DataSourcePath const& path, Json::Value const& operand)
{
    return path.Resolve(element) == operand;
}

bool NotEqual(Json::Value const& element, DataSourcePath const& path, Json::Value const& operand)
{
    return path.Resolve(element) != operand;
}

bool ByJsonValue(Json::Value const& a, Json::Value const& b)
{
    return a < b;
}

} // namespace

void DataSource::SetData(Json::Value const& data)
{
    // The new document is stored before dispatch, so listeners already see it. Edits made through
    // the non-const GetData reach no listener.
    m_data = data;
    m_listeners.Dispatch(*this);
}

DataSource::FilterMap const& DataSource::GetBuiltInFilters()
{
    // A function static: made once, safely, on first use.
    static const FilterMap s_filters = {
        {AsciiString("<"), Filter(&Less)},         {AsciiString("<="), Filter(&LessOrEqual)},
        {AsciiString(">"), Filter(&Greater)},      {AsciiString(">="), Filter(&GreaterOrEqual)},
        {AsciiString("=="), Filter(&Equal)},       {AsciiString("!="), Filter(&NotEqual)},
    };
    return s_filters;
}

DataSource::SorterMap const& DataSource::GetBuiltInSorters()
{
    static const SorterMap s_sorters = {{AsciiString("By JSON Value"), Sorter(&ByJsonValue)}};
    return s_sorters;
}

DataSource::Filter DataSource::GetFilter(AsciiString const& name) const
{
    // Built-ins are searched first, so a source's own filter added as "==" is stored but not
    // returned here. Callers must be ready for an empty delegate when neither map has the name.
    FilterMap::const_iterator builtIn = GetBuiltInFilters().find(name);
    if (builtIn != GetBuiltInFilters().end())
        return builtIn->second;
    FilterMap::const_iterator own = m_filters.find(name);
    return own != m_filters.end() ? own->second : Filter();
}

DataSource::Sorter DataSource::GetSorter(AsciiString const& name) const
{
    SorterMap::const_iterator builtIn = GetBuiltInSorters().find(name);
    if (builtIn != GetBuiltInSorters().end())
        return builtIn->second;
    SorterMap::const_iterator own = m_sorters.find(name);
    return own != m_sorters.end() ? own->second : Sorter();
}

DataSource::FilterMap DataSource::GetAllFilters() const
{
    FilterMap all = GetBuiltInFilters();
    // Inserting a range into a map skips keys already present, which gives built-in names the same
    // precedence as in GetFilter.
    all.insert(m_filters.begin(), m_filters.end());
    return all;
}

DataSource::SorterMap DataSource::GetAllSorters() const
{
    SorterMap all = GetBuiltInSorters();
    all.insert(m_sorters.begin(), m_sorters.end());
    return all;
}

} // namespace QuoinUI
} // namespace Vantle
