#pragma once

#include "core/base/ReferenceCounter.h"

#include <string>

namespace Vantle
{

/// A name shared by reference between effect property definitions and vertex layouts.
class SharedName : public virtual ReferenceCounter
{
public:
    explicit SharedName(const std::string& name) : m_name(name) {}

    const std::string& Get() const { return m_name; }

private:
    std::string m_name;
};

} // namespace Vantle
