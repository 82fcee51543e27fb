/*
 * Projects light probe images onto spherical harmonics by summing every pixel inside the image's
 * disc, weighted by the solid angle it covers. A loaded image is converted to 8-bit RGB, copied
 * into the float store and integrated at once, so the store can be reused for the next image. The
 * coefficients only ever accumulate, so a second probe put through the same object adds to the
 * first. Reading the result also rebuilds the matrices from those sums.
 */
#include "scene/SphericalHarmonicProcessor.h"

#include "core/base/SmartPtr.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureInfo.h"
#include "renderer/texturedata/TextureLoader.h"
#include "renderer/texturedata/TextureSource.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
namespace SphericalHarmonicLocal
{
const float kPi = 3.14159265358979f;

// Used as indices into m_coefficients, so the order must match the basis array in UpdateCoeffs.
enum Coefficient
{
    L00 = 0,
    L1m1,
    L10,
    L11,
    L2m2,
    L2m1,
    L20,
    L21,
    L22
};

Vantle::TextureInfo::PixelFormat RGB8()
{
    namespace TextureInfo = Vantle::TextureInfo;
    return TextureInfo::PixelFormat(TextureInfo::Compression(), TextureInfo::NumberFormat(0, 0),
                                    TextureInfo::ChannelDescription(TextureInfo::ChannelDescription::CHANNEL_R, 8),
                                    TextureInfo::ChannelDescription(TextureInfo::ChannelDescription::CHANNEL_G, 8),
                                    TextureInfo::ChannelDescription(TextureInfo::ChannelDescription::CHANNEL_B, 8));
}

/// The path without its extension, followed by "down.tex".
std::string LowerHemisphereName(std::string const& path)
{
    // A dot inside a folder name is not an extension: "maps.v2/probe" gives
    // "maps.v2/probedown.tex", while "env/sky.tex" gives "env/skydown.tex".
    std::size_t const separator = path.find_last_of("/\\");
    std::size_t const dot = path.find_last_of('.');
    bool const hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    return (hasExtension ? path.substr(0, dot) : path) + "down.tex";
}
} // namespace SphericalHarmonicLocal
} // namespace

namespace Vantle
{

// The coefficients must start at zero because UpdateCoeffs adds to them.
SphericalHarmonicProcessor::SphericalHarmonicProcessor()
    : m_maxWidth(kMaxSize), m_maxHeight(kMaxSize), m_image(new float[std::size_t(kMaxSize) * kMaxSize * 3]()),
      m_coefficients{}, m_matrices{}, m_scale(1.0f)
{
}

std::unique_ptr<float[]> SphericalHarmonicProcessor::InputTexture(AsciiString const& path)
{
    SmartPtr<TextureLoader> const upper = TextureLoader::CreateLoader(path, nullptr);
    std::string const lowerName = SphericalHarmonicLocal::LowerHemisphereName(path._GetPtr());
    SmartPtr<TextureLoader> lower = TextureLoader::CreateLoader(AsciiString(lowerName.c_str()), nullptr);
    if (!lower)
    {
        lower = upper;
    }
    if (upper)
    {
        TextureInfo::PixelFormat const rgb = SphericalHarmonicLocal::RGB8();
        SmartPtr<TextureLoader> const passes[2] = {upper, lower};
        for (int pass = 0; pass < 2; ++pass)
        {
            // The lock lasts for the whole pass, since data and possibly bytes point into what it
            // holds.
            TextureSource::AutoLock lock(SmartPtr<TextureSource>(passes[pass].Get()));
            TextureSource::Data const* data = lock.GetData();
            if (data == nullptr)
            {
                continue;
            }
            TextureSource::Data const* converted = TextureConverter::TryConvert(data, rgb);
            // Without a converted copy the source data is used, and the format check below still
            // accepts it if it is already 8-bit RGB.
            TextureSource::Data const* pixels = converted != nullptr ? converted : data;
            unsigned size = 0;
            u8 const* bytes = pixels->GetLayer(0, 0, size);
            u64 const needed = u64(pixels->info.width) * pixels->info.height * 3;
            // Data that did not become 8-bit RGB, or are shorter than their size says, would be
            // read as garbage or past their end.
            if (bytes != nullptr && pixels->info.pixelFormat == rgb && size >= needed)
            {
                InputRGB(bytes, int(pixels->info.width), int(pixels->info.height), pass == 0);
            }
            // Released only after InputRGB has copied the pixels, because bytes may point into the
            // converted data.
            TextureConverter::TryConvertCleanup(converted);
        }
    }
    return GetNewMap();
}

void SphericalHarmonicProcessor::InputRGB(u8 const* pixels, int width, int height, bool upperHemisphere)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || width > m_maxWidth || height > m_maxHeight)
    {
        return;
    }
    for (int r = 0; r < height; ++r)
    {
        for (int c = 0; c < width; ++c)
        {
            u8 const* source = pixels + (std::size_t(r) * width + c) * 3;
            // The source is tightly packed by row, the store runs by column with a fixed stride of
            // 1024. In a 256 pixel wide image, row 2, column 3 is read from 1545 and written to
            // 9222.
            float* target = &m_image[(std::size_t(c) * kMaxSize + r) * 3];
            target[0] = source[0] / 255.0f;
            target[1] = source[1] / 255.0f;
            target[2] = source[2] / 255.0f;
        }
    }
    Prefilter(width, height, upperHemisphere);
}

void SphericalHarmonicProcessor::Prefilter(int width, int height, bool upperHemisphere)
{
    using SphericalHarmonicLocal::kPi;
    // A size of zero leaves the loops below without a pixel to visit, so nothing is added.
    width = std::clamp(width, 0, int(m_maxWidth));
    height = std::clamp(height, 0, int(m_maxHeight));
    // A non-square image maps each axis onto the disc by its own half size; the weight takes
    // the pixel's solid angle from both.
    float const halfWidth = width * 0.5f;
    float const halfHeight = height * 0.5f;
    // Together with sinc this is the pixel's solid angle; over the whole disc the weights sum to
    // about 4 pi.
    float const pixelAngle = (2.0f * kPi / float(width)) * (2.0f * kPi / float(height));
    for (int r = 0; r < height; ++r)
    {
        for (int c = 0; c < width; ++c)
        {
            // Column 0 maps to -1 and row 0 to +1; at width 256, column 192 gives u = 0.5. Corners
            // beyond radius 1 lie outside the map and are skipped.
            float const u = (float(c) - halfWidth) / halfWidth;
            float const v = (halfHeight - float(r)) / halfHeight;
            float const radius = std::sqrt(u * u + v * v);
            if (radius > 1.0f)
            {
                continue;
            }
            // The angle from the z axis grows linearly from 0 at the centre to pi at the rim, so
            // radius 0.5 gives z = 0. The second kind of image differs only in the sign of z.
            float const theta = kPi * radius;
            float const phi = std::atan2(v, u);
            float const x = std::sin(theta) * std::cos(phi);
            float const y = std::sin(theta) * std::sin(phi);
            float const z = upperHemisphere ? std::cos(theta) : -std::cos(theta);
            // At the exact centre the quotient would be 0 / 0, and the NaN would spread into all
            // the sums; 1 is its limit.
            float const sinc = std::fabs(theta) < 0.0001f ? 1.0f : std::sin(theta) / theta;
            UpdateCoeffs(&m_image[(std::size_t(c) * kMaxSize + r) * 3], pixelAngle * sinc, x, y, z);
        }
    }
}

// Expects x, y, z to be a unit vector. Direction (0, 0, 1) touches only L00, L10 and L20, with
// basis values 0.282095, 0.488603 and 0.630784.
void SphericalHarmonicProcessor::UpdateCoeffs(float const rgb[3], float weight, float x, float y, float z)
{
    using namespace SphericalHarmonicLocal;
    float const basis[kCoefficientCount] = {
        0.282095f,          0.488603f * y,     0.488603f * z,     0.488603f * x,
        1.092548f * x * y,  1.092548f * y * z, 0.315392f * (3.0f * z * z - 1.0f),
        1.092548f * x * z,  0.546274f * (x * x - y * y)};
    for (int channel = 0; channel < 3; ++channel)
    {
        float const amount = rgb[channel] * weight;
        for (int i = 0; i < kCoefficientCount; ++i)
        {
            m_coefficients[i * 3 + channel] += amount * basis[i];
        }
    }
}

void SphericalHarmonicProcessor::ToMatrix()
{
    using namespace SphericalHarmonicLocal;
    float const c1 = 0.429043f;
    float const c2 = 0.511664f;
    float const c3 = 0.743125f;
    float const c4 = 0.886227f;
    float const c5 = 0.247708f;
    for (int channel = 0; channel < 3; ++channel)
    {
        auto L = [&](int which) { return m_coefficients[which * 3 + channel]; };
        // The matrix M is symmetric and yields irradiance as n * M * n for a unit normal n
        // extended by 1. For (0, 0, 1, 1) that is 0.886227 L00 + 1.023328 L10 + 0.495417 L20.
        float const matrix[16] = {c1 * L(L22),  c1 * L(L2m2),  c1 * L(L21),  c2 * L(L11),
                                  c1 * L(L2m2), -c1 * L(L22),  c1 * L(L2m1), c2 * L(L1m1),
                                  c1 * L(L21),  c1 * L(L2m1),  c3 * L(L20),  c2 * L(L10),
                                  c2 * L(L11),  c2 * L(L1m1),  c2 * L(L10),  c4 * L(L00) - c5 * L(L20)};
        for (int i = 0; i < 16; ++i)
        {
            m_matrices[i * 3 + channel] = matrix[i];
        }
    }
}

std::unique_ptr<float[]> SphericalHarmonicProcessor::GetNewMap()
{
    // The matrices take the raw sums, so neither the scale nor the factor 0.5 below reaches them.
    ToMatrix();
    std::unique_ptr<float[]> result(new float[kResultCount]);
    for (int i = 0; i < kResultCount; ++i)
    {
        // Halving turns the sum of two images into their mean. The stored coefficients stay
        // unchanged, so a repeated call gives the same values.
        result[i] = m_coefficients[i] * m_scale * 0.5f;
    }
    return result;
}

} // namespace Vantle
