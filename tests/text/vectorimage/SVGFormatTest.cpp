/*
 * Feeds SVG text to the texture loading code and checks the decoded pixels or the refusal. One
 * test goes through the general reader table, the other calls the SVG reader directly, where a
 * null result means the data was not accepted.
 */
#include "renderer/texturedata/TextureFileFormat.h"
#include "text/vectorimage/SVGFormat.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace SVGFormatTestLocal
{
namespace TFF = Vantle::TextureFileFormat;
using DataPtr = std::unique_ptr<Vantle::TextureSource::Data>;

DataPtr ReadThroughTable(std::string const& file)
{
    return DataPtr(TFF::ReadWithFirstReader(file.data(), unsigned(file.size())));
}

TEST(SVGFormatTest, TextureLoaderReadsSvgAtOnePixelPerUnit)
{
    DataPtr data = ReadThroughTable("<?xml version='1.0'?>\n<svg><rect width='10.7' height='5.2' fill='red'/></svg>");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->info.width, 10);
    EXPECT_EQ(data->info.height, 5);
    unsigned size = 0;
    // Width 10.7 and height 5.2 are cut to whole pixels, and each pixel takes 4 bytes. Red sits at
    // index 2 and alpha at index 3.
    u8 const* pixels = data->GetLayer(0, 0, size);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(size, 10u * 5 * 4);
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(pixels[3], 255);
}

TEST(SVGFormatTest, FilesThatAreNotAnSvgImageAreNotClaimed)
{
    const char* files[] = {
        "<html><svg/></html>",
        "<SVG viewBox='0 0 4 4'/>",
        "<svg",
        "",
        "plain text",
        // Empty, negative, infinite and oversized images.
        "<svg/>",
        "<svg viewBox='0 0 -5 5'/>",
        "<svg viewBox='0 0 1e39 5'/>",
        "<svg viewBox='0 0 nan 5'/>",
        "<svg viewBox='0 0 60000 60000'/>",
    };
    for (char const* file : files)
    {
        // The length excludes the terminating zero, so the empty case passes a size of 0. The 1e39
        // case exceeds the range of a float.
        const std::string bytes(file);
        EXPECT_EQ(DataPtr(TFF::SVGFormat::Read(bytes.data(), unsigned(bytes.size()))), nullptr) << file;
    }
}

} // namespace SVGFormatTestLocal
