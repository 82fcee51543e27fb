#pragma once

#include "core/base/Types.h"

#include <string>
#include <vector>

namespace Vantle
{

/// An 8-bit RGBA picture, rows top to bottom, read from and written to PNG files with libpng.
class PngImage
{
public:
    /// Reads any PNG, converted to 8-bit RGBA; false with a reason on a missing or bad file.
    bool Load(const std::string& path, std::string& error);
    /// Writes the picture to the target's name with "tmp" appended, then renames it over the
    /// target; false with a reason on failure.
    bool Save(const std::string& path, std::string& error) const;

    /// Takes over width x height RGBA pixels, rows top to bottom.
    void Assign(int width, int height, std::vector<u8> pixels);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::vector<u8>& GetPixels() const { return m_pixels; }
    /// The four channels of one pixel (x, y from the top-left corner).
    const u8* GetPixel(int x, int y) const { return &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4]; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<u8> m_pixels;
};

} // namespace Vantle
