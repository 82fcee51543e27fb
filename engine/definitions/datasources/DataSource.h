#pragma once

#include "core/base/ReferenceCounter.h"

#include <json/value.h>

namespace Vantle
{
namespace QuoinUI
{

/// A named JSON document that code fills and components bind to by path.
class DataSource : public virtual ReferenceCounter
{
public:
    /// An empty (null) document.
    DataSource() {}

    Json::Value& GetData() { return m_data; }
    Json::Value const& GetData() const { return m_data; }

private:
    Json::Value m_data;
};

} // namespace QuoinUI
} // namespace Vantle
