#pragma once

#include "core/base/ReferenceCounter.h"

namespace Vantle
{

/// Base of every texture; held through SmartPtr.
class Texture : public ReferenceCounter
{
public:
    Texture() = default;
    ~Texture() override = default;
};

} // namespace Vantle
