#pragma once

#include "definitions/IDStringTable.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

/// UI event command and callback names. Made on first use, destroyed at exit.
class EventCommandNameTable : public IDStringTable
{
public:
    static EventCommandNameTable& GetInstance();

private:
    EventCommandNameTable();
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
