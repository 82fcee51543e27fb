#pragma once

#include "definitions/IDStringTable.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

/// Component and screen ids. Made on first use, destroyed at exit.
class ComponentIdTable : public IDStringTable
{
public:
    static ComponentIdTable& GetInstance();

private:
    ComponentIdTable();
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
