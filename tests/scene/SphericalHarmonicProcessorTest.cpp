/*
 * Checks the projection of square RGB images onto spherical harmonics. InputRGB adds one image,
 * covering the upper or lower half of the sphere, to running sums held as three channels per
 * coefficient. GetCoefficients exposes those sums and GetNewMap returns them scaled. Because the
 * sums accumulate, each independent measurement uses its own processor.
 */
#include "scene/SphericalHarmonicProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using Vantle::SphericalHarmonicProcessor;

const float kPi = 3.14159265358979f;

// A black square image with at most one lit pixel. A negative row leaves it all black; otherwise
// row and column must be below the size, as they are not checked.
std::vector<u8> Image(int size, int litRow, int litColumn)
{
    std::vector<u8> pixels(std::size_t(size) * size * 3, 0);
    if (litRow >= 0)
    {
        u8* pixel = &pixels[(std::size_t(litRow) * size + litColumn) * 3];
        // The bytes 255, 51 and 0 become 1, 0.2 and 0, so a mix-up between channels shows in the
        // sums.
        pixel[0] = 255;
        pixel[1] = 51;
        pixel[2] = 0;
    }
    return pixels;
}

TEST(SphericalHarmonicProcessorTest, BlackOrMissingOrOversizedImagesGiveZeros)
{
    auto processor = std::make_unique<SphericalHarmonicProcessor>();
    std::vector<u8> const black = Image(16, -1, -1);
    processor->InputRGB(black.data(), 16, 16, true);
    // White pixels, so an accepted image would leave non-zero sums. The same buffer serves both
    // shapes, as 1025 x 4 and 4 x 1025 need equally many bytes.
    std::vector<u8> const wide(std::size_t(1025) * 4 * 3, 255);
    processor->InputRGB(wide.data(), 1025, 4, true);
    processor->InputRGB(wide.data(), 4, 1025, true);
    std::unique_ptr<float[]> const result = processor->GetNewMap();
    for (int i = 0; i < SphericalHarmonicProcessor::kResultCount; ++i)
    {
        EXPECT_EQ(0.0f, result[i]) << i;
    }

    auto fromFile = std::make_unique<SphericalHarmonicProcessor>();
    // A file that cannot be found still gives a full array of zeros, not a null pointer.
    std::unique_ptr<float[]> const missing = fromFile->InputTexture("Lightmaps/noSuchMap.tex");
    for (int i = 0; i < SphericalHarmonicProcessor::kResultCount; ++i)
    {
        EXPECT_EQ(0.0f, missing[i]) << i;
    }
}

TEST(SphericalHarmonicProcessorTest, CentrePixelIsWeightedByItsPixelAngleAndTheResultByHalfTheScale)
{
    auto processor = std::make_unique<SphericalHarmonicProcessor>();
    processor->SetScale(0.4f);
    std::vector<u8> const centre = Image(4, 2, 2);
    processor->InputRGB(centre.data(), 4, 4, true);
    // Pixel (2, 2) of a 4 x 4 image lies at the centre of the disc, where the weight is just the
    // square of 2 pi / 4, about 2.47.
    float const weight = (2.0f * kPi / 4.0f) * (2.0f * kPi / 4.0f);
    float const* sums = processor->GetCoefficients();
    // Straight up: only L00, L10 (z = 1) and L20 see the pixel.
    EXPECT_FLOAT_EQ(0.282095f * weight, sums[0]);
    EXPECT_FLOAT_EQ(0.2f * 0.282095f * weight, sums[1]);
    EXPECT_FLOAT_EQ(0.488603f * weight, sums[2 * 3]);
    // The L20 term grows with 3z² - 1, which is 2 at z = 1.
    EXPECT_FLOAT_EQ(0.315392f * 2.0f * weight, sums[6 * 3]);
    EXPECT_EQ(0.0f, sums[3 * 3]);
    EXPECT_EQ(0.0f, sums[2]);

    std::unique_ptr<float[]> const result = processor->GetNewMap();
    for (int i = 0; i < SphericalHarmonicProcessor::kResultCount; ++i)
    {
        // A scale of 0.4 gives a factor of 0.2. It applies to the returned map only; the sums stay
        // unscaled.
        EXPECT_FLOAT_EQ(0.2f * sums[i], result[i]) << i;
    }
    // The constant term of the irradiance matrix.
    EXPECT_FLOAT_EQ(0.886227f * sums[0] - 0.247708f * sums[6 * 3], processor->GetMatrixElement(0, 3, 3));
    EXPECT_FLOAT_EQ(0.511664f * sums[2 * 3], processor->GetMatrixElement(0, 2, 3));
}

struct DiscCase
{
    int row, column;
    bool counted;
};

// Positions run from -1 in steps of 0.5, so index 2 is the centre. Pixel (2, 0) lies at distance
// 1, on the rim, and counts; (0, 3) lies at (-1, 0.5), distance about 1.12, and does not.
TEST(SphericalHarmonicProcessorTest, PixelsOnTheRimCountAndCornersDoNot)
{
    DiscCase const cases[] = {{0, 0, false}, {0, 3, false}, {3, 0, false}, {2, 0, true}, {0, 2, true}, {1, 1, true}};
    for (DiscCase const& c : cases)
    {
        auto processor = std::make_unique<SphericalHarmonicProcessor>();
        std::vector<u8> const image = Image(4, c.row, c.column);
        processor->InputRGB(image.data(), 4, 4, true);
        EXPECT_EQ(c.counted, processor->GetCoefficients()[0] != 0.0f) << c.row << "," << c.column;
    }
}

TEST(SphericalHarmonicProcessorTest, SameImageBelowCancelsTheOddTermsInZAndDoublesTheRest)
{
    std::vector<u8> image(std::size_t(8) * 8 * 3);
    for (std::size_t i = 0; i < image.size(); ++i)
    {
        // An uneven pattern, so that the terms do not cancel through symmetry within one image.
        image[i] = u8((i * 37) % 251);
    }
    auto once = std::make_unique<SphericalHarmonicProcessor>();
    once->InputRGB(image.data(), 8, 8, true);
    auto both = std::make_unique<SphericalHarmonicProcessor>();
    both->InputRGB(image.data(), 8, 8, true);
    both->InputRGB(image.data(), 8, 8, false);
    for (int i = 0; i < SphericalHarmonicProcessor::kResultCount; ++i)
    {
        int const coefficient = i / 3;
        // Coefficients 2, 5 and 7 hold z to an odd power, so the mirrored lower half subtracts
        // what the upper half added.
        bool const oddInZ = coefficient == 2 || coefficient == 5 || coefficient == 7;
        float const expected = oddInZ ? 0.0f : 2.0f * once->GetCoefficients()[i];
        EXPECT_NEAR(expected, both->GetCoefficients()[i], 1e-4f) << i;
    }
}

} // namespace
