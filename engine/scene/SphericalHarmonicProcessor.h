#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <memory>

namespace Vantle
{

/// Turns angular-map light probes (the upper hemisphere and optionally the lower one) into nine
/// spherical-harmonics coefficients per colour channel for diffuse irradiance. About 12 MB for its
/// image store: make it on the heap for one computation and delete it.
class SphericalHarmonicProcessor
{
public:
    static const i32 kMaxSize = 1024;
    static const int kCoefficientCount = 9;
    /// Nine coefficients x RGB, channel fastest: L00, L1m1, L10, L11, L2m2, L2m1, L20, L21, L22.
    static const int kResultCount = kCoefficientCount * 3;

    SphericalHarmonicProcessor();

    /// Loads the upper-hemisphere image at path and its lower-hemisphere companion ("down.tex"
    /// after the path's stem; the upper image stands in when there is none) and returns the
    /// coefficients. A missing upper image gives all zeros.
    std::unique_ptr<float[]> InputTexture(AsciiString const& path);
    /// Stores one 8-bit RGB image and adds its contribution; images over 1024 pixels in either
    /// direction add nothing.
    void InputRGB(u8 const* pixels, int width, int height, bool upperHemisphere);
    /// Adds the contribution of the stored image.
    void Prefilter(int width, int height, bool upperHemisphere);
    void UpdateCoeffs(float const rgb[3], float weight, float x, float y, float z);
    /// Fills each channel's irradiance matrix from the coefficients.
    void ToMatrix();
    /// The coefficients times scale x 0.5.
    std::unique_ptr<float[]> GetNewMap();

    void SetScale(float scale) { m_scale = scale; }
    float GetScale() const { return m_scale; }
    float const* GetCoefficients() const { return m_coefficients; }
    /// Element (row, column) of the channel's matrix.
    float GetMatrixElement(int channel, int row, int column) const { return m_matrices[(row * 4 + column) * 3 + channel]; }

private:
    i32 m_maxWidth;
    i32 m_maxHeight;
    /// RGB floats 0-1 by column: row r, column c at (c x 1024 + r) x 3.
    std::unique_ptr<float[]> m_image;
    float m_coefficients[kResultCount];
    float m_matrices[16 * 3];
    float m_scale;
};

} // namespace Vantle
