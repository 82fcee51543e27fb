#pragma once

#include "renderer/Texture.h"

namespace VertBatchTestSupport
{

// A texture that never touches GL: batches and layers only compare texture identities.
class FakeTexture : public Vantle::Texture
{
public:
    FakeTexture() : Vantle::Texture(0) {}
    void Set(unsigned int*) override {}
    void UnSet(bool) override {}
    u32 GetHash() const override { return 0; }
    unsigned int GetGLTextureName() override { return 0; }
};

} // namespace VertBatchTestSupport
