#pragma once

#include "definitions/IDStringTable.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

/// Type names of component types and builders; case is ignored. Made on first use, destroyed at exit.
class ComponentTypeNameTable : public IDStringTable
{
public:
    static ComponentTypeNameTable& GetInstance();

private:
    ComponentTypeNameTable();
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
