#include "scene/particles/ParticleImageDisc.h"

#include "tools/particletool/ParticleEffectSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ParticleImageDiscTestLocal
{

using namespace Vantle;

/// A cleared atlas of RGBA bytes holding one image the particle tool draws at (4, 4).
std::vector<u8> AtlasWith(std::string const& shape, int size, float softness, int atlasSize)
{
    std::vector<u8> bytes(size_t(atlasSize) * size_t(atlasSize) * 4, 0);
    std::vector<unsigned char> bgra;
    std::string error;
    EXPECT_TRUE(ParticleEffectSource::DrawImage(shape, size, softness, bgra, error)) << error;
    for (int row = 0; row < size; ++row)
    {
        for (int column = 0; column < size; ++column)
        {
            for (int k = 0; k < 4; ++k)
            {
                bytes[(size_t(4 + row) * size_t(atlasSize) + size_t(4 + column)) * 4 + size_t(k)] =
                    bgra[(size_t(row) * size_t(size) + size_t(column)) * 4 + size_t(k)];
            }
        }
    }
    return bytes;
}

TEST(ParticleImageDiscTest, TheToolsGlowsAreFoundAndOtherShapesAreNot)
{
    struct Case
    {
        char const* m_shape;
        int m_size;
        float m_softness;
        bool m_disc;
    };
    Case const cases[] = {
        // A disc with a flat middle is not a glow: a sampler rounds the edge of its flat part.
        {"disc", 64, 1.0f, true}, {"disc", 32, 1.0f, true}, {"disc", 32, 0.4f, false}, {"disc", 16, 0.9f, false},
        {"ring", 64, 0.6f, false}, {"spark", 32, 0.5f, false}, {"square", 16, 0.3f, false},
    };
    for (Case const& test : cases)
    {
        int const atlasSize = 80;
        std::vector<u8> const bytes = AtlasWith(test.m_shape, test.m_size, test.m_softness, atlasSize);
        ParticleImageDisc const disc =
            ParticleImageDisc::Find(bytes.data(), atlasSize, atlasSize, 4, 4, test.m_size, test.m_size);
        ASSERT_EQ(disc.IsDisc(), test.m_disc) << test.m_shape << " " << test.m_size;
        if (!test.m_disc)
        {
            continue;
        }
        // The flat middle: the circle through the four middle texels, at the alpha they hold.
        float const middleTexels = std::sqrt(2.0f) / float(test.m_size);
        EXPECT_FLOAT_EQ(disc.m_innerRadius, middleTexels);
        EXPECT_FLOAT_EQ(disc.m_innerAlpha, 1.0f - middleTexels);
    }
}

TEST(ParticleImageDiscTest, ATintedOrDamagedDiscIsNotOne)
{
    // The triangles carry the particle's colour alone: a tinted image, or one texel off the
    // falloff, would be drawn wrong by them.
    int const atlasSize = 80;
    std::vector<u8> tinted = AtlasWith("disc", 32, 1.0f, atlasSize);
    tinted[(size_t(20) * atlasSize + 20) * 4 + 1] = 200;
    EXPECT_FALSE(ParticleImageDisc::Find(tinted.data(), atlasSize, atlasSize, 4, 4, 32, 32).IsDisc());
    std::vector<u8> damaged = AtlasWith("disc", 32, 1.0f, atlasSize);
    damaged[(size_t(20) * atlasSize + 20) * 4 + 3] = u8(damaged[(size_t(20) * atlasSize + 20) * 4 + 3] - 20);
    EXPECT_FALSE(ParticleImageDisc::Find(damaged.data(), atlasSize, atlasSize, 4, 4, 32, 32).IsDisc());
    // Not square, or reaching out of the atlas.
    std::vector<u8> const whole = AtlasWith("disc", 32, 1.0f, atlasSize);
    EXPECT_FALSE(ParticleImageDisc::Find(whole.data(), atlasSize, atlasSize, 4, 4, 32, 30).IsDisc());
    EXPECT_FALSE(ParticleImageDisc::Find(whole.data(), atlasSize, atlasSize, 60, 60, 32, 32).IsDisc());
}

} // namespace ParticleImageDiscTestLocal
