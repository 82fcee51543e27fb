#pragma once

#include "definitions/IDStringTable.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

/// Animation names. Made on first use, destroyed at exit.
class AnimationNameTable : public IDStringTable
{
public:
    static AnimationNameTable& GetInstance();

private:
    AnimationNameTable();
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
