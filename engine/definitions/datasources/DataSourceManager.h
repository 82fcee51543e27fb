#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "definitions/datasources/DataSource.h"

#include <map>

namespace Vantle
{
namespace QuoinUI
{

/// The named global data sources (names compared exactly). Main thread only.
class DataSourceManager
{
public:
    static DataSourceManager& GetInstance();

    /// The source stored under the name, made empty on first request.
    SmartPtr<DataSource>& GetSource(AsciiString const& name);
    /// Drops every source; components still holding one keep it alive.
    void Destroy();

private:
    DataSourceManager() {}

    /// Length, then hash, then bytes.
    struct NameCompare
    {
        bool operator()(AsciiString const& left, AsciiString const& right) const { return left.Compare(right) < 0; }
    };

    std::map<AsciiString, SmartPtr<DataSource>, NameCompare> m_sources;
};

} // namespace QuoinUI
} // namespace Vantle
