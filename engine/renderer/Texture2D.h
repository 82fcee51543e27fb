#pragma once

#include "renderer/Texture.h"

namespace Vantle
{

/// A two-dimensional texture.
class Texture2D : public Texture
{
public:
    Texture2D() = default;
    ~Texture2D() override = default;
};

} // namespace Vantle
