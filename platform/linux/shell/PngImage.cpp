/*
 * Moves an RGBA picture between memory and PNG files through libpng's simplified API. Load decodes
 * into a local buffer and hands it to Assign only on success, so a failed load keeps the previous
 * picture. Save writes a neighbouring temporary file and renames it, so a failed write leaves the
 * target as it was.
 */
#include "platform/linux/shell/PngImage.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace
{
namespace PngImageLocal
{
const int kChannels = 4;
const char* const kTemporarySuffix = "tmp";
} // namespace PngImageLocal
} // namespace

namespace Vantle
{

bool PngImage::Load(const std::string& path, std::string& error)
{
    png_image image;
    // libpng requires a zeroed structure with its version set before the first call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
    {
        error = "cannot read PNG " + path + ": " + image.message;
        return false;
    }
    // Must follow the begin call, which fills in the file's own format, and precede
    // PNG_IMAGE_SIZE, which depends on it: 10 x 5 RGBA pixels take 200 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<u8> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0)
    {
        error = "cannot decode PNG " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    Assign(static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels));
    return true;
}

bool PngImage::Save(const std::string& path, std::string& error) const
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    // The suffix keeps the file in the target's folder, since rename cannot cross file systems.
    const std::string temporary = path + PngImageLocal::kTemporarySuffix;
    if (png_image_write_to_file(&image, temporary.c_str(), 0, m_pixels.data(), m_width * PngImageLocal::kChannels,
                                nullptr) == 0)
    {
        error = "cannot write PNG " + path + ": " + image.message;
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        // errno is read before std::remove, which may change it.
        error = "cannot write PNG " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void PngImage::Assign(int width, int height, std::vector<u8> pixels)
{
    // The size is not checked here: the caller must supply width * height * 4 bytes, because
    // GetPixel and Save rely on it.
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
}

} // namespace Vantle
