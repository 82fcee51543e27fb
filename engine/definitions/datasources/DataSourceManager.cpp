/*
 * Creates data sources by name on demand; GetSource returns a reference to the map's own pointer,
 * so copy it to keep a source beyond Destroy.
 */
#include "definitions/datasources/DataSourceManager.h"

namespace Vantle
{
namespace QuoinUI
{

DataSourceManager& DataSourceManager::GetInstance()
{
    static DataSourceManager s_instance;
    return s_instance;
}

SmartPtr<DataSource>& DataSourceManager::GetSource(AsciiString const& name)
{
    SmartPtr<DataSource>& source = m_sources[name];
    if (!source)
    {
        source = new DataSource();
    }
    return source;
}

void DataSourceManager::Destroy()
{
    m_sources.clear();
}

} // namespace QuoinUI
} // namespace Vantle
