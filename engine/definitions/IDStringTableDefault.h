#pragma once

#include "definitions/IDStringTable.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

/// Layer and SKU names, contract names, event names and callback parameters. Made on first use, destroyed at exit.
class IDStringTableDefault : public IDStringTable
{
public:
    static IDStringTableDefault& GetInstance();

private:
    IDStringTableDefault();
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
