#pragma once

#include "core/base/Delegate.h"
#include "core/base/EventListenerList.h"
#include "core/base/ReferenceCounter.h"
#include "core/text/AsciiString.h"

#include <json/value.h>

#include <map>

namespace Vantle
{
namespace QuoinUI
{

class DataSourcePath;

/// A named JSON document that code fills and components bind to by path, with the named filters
/// and sorters list widgets choose from.
class DataSource : public virtual ReferenceCounter
{
public:
    /// Keeps an element when it answers true for (element, path, operand).
    typedef Delegate<bool(Json::Value const&, DataSourcePath const&, Json::Value const&)> Filter;
    /// Orders two elements: true when a comes first.
    typedef Delegate<bool(Json::Value const&, Json::Value const&)> Sorter;
    typedef EventListenerList<DataSource const&> Listeners;

    /// Names compared without regard to case.
    struct NameOrder
    {
        bool operator()(AsciiString const& left, AsciiString const& right) const { return left.CompareI(right) < 0; }
    };
    typedef std::map<AsciiString, Filter, NameOrder> FilterMap;
    typedef std::map<AsciiString, Sorter, NameOrder> SorterMap;

    /// An empty (null) document.
    DataSource() {}

    Json::Value& GetData() { return m_data; }
    Json::Value const& GetData() const { return m_data; }
    /// Replaces the document, then tells every listener.
    void SetData(Json::Value const& data);
    /// Components bound to the source listen here.
    Listeners& GetListeners() { return m_listeners; }

    /// The built-in filter of that name, else the source's own, else an empty delegate.
    Filter GetFilter(AsciiString const& name) const;
    Sorter GetSorter(AsciiString const& name) const;
    /// The built-in filters, then the source's own; a built-in name keeps the built-in one.
    FilterMap GetAllFilters() const;
    SorterMap GetAllSorters() const;
    /// Registers a filter or sorter of the source's own under a name.
    void AddFilter(AsciiString const& name, Filter const& filter) { m_filters[name] = filter; }
    void AddSorter(AsciiString const& name, Sorter const& sorter) { m_sorters[name] = sorter; }

    /// The comparisons "<", "<=", ">", ">=", "==" and "!=" of the value at the path against the
    /// operand, shared by every source.
    static FilterMap const& GetBuiltInFilters();
    /// "By JSON Value": a is less than b.
    static SorterMap const& GetBuiltInSorters();

private:
    Listeners m_listeners;
    Json::Value m_data;
    FilterMap m_filters;
    SorterMap m_sorters;
};

} // namespace QuoinUI
} // namespace Vantle
