#pragma once

#include "definitions/IDStringTable.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

/// Component property names. Made on first use, destroyed at exit.
class PropertyNameTable : public IDStringTable
{
public:
    static PropertyNameTable& GetInstance();

private:
    PropertyNameTable();
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
