/*
 * Checks how an extension string is split into names and looked up, first with strings made here
 * and then with the driver's own list on a headless context. Names are separated by spaces and
 * tabs, and a lookup needs the whole name with the same case.
 */
#include "HeadlessGLContext.h"

#include "renderer/ExtensionSupportTester.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
namespace ExtensionSupportTesterTestLocal
{
using Vantle::OpenGL::ExtensionSupportTester;

struct ExtensionCase
{
    const char* extensions;
    const char* name;
    bool supported;
    // The number of names in the string, whatever name is asked for.
    unsigned int count;
};

const ExtensionCase kCases[] = {
    {"GL_OES_depth24 GL_OES_rgb8_rgba8 GL_EXT_blend_minmax", "GL_OES_rgb8_rgba8", true, 3},
    {"GL_OES_depth24 GL_OES_rgb8_rgba8 GL_EXT_blend_minmax", "GL_EXT_blend_minmax", true, 3},
    {"GL_OES_depth24 GL_OES_rgb8_rgba8 GL_EXT_blend_minmax", "GL_OES_depth32", false, 3},
    // Only a name that matches with its case counts.
    {"GL_OES_depth24 gl_oes_get_program_binary GL_EXT_blend_minmax", "GL_OES_get_program_binary", false, 3},
    {"GL_OES_depth24 GL_OES_get_program_binary", "gl_oes_get_program_binary", false, 2},
    // A listed name that begins with the asked one is another extension.
    {"GL_OES_texture_npot", "GL_OES_texture", false, 1},
    {"GL_OES_texture", "GL_OES_texture_npot", false, 1},
    {"   GL_A  \t\tGL_B\t GL_C   ", "GL_B", true, 3},
    {"GL_A GL_B ", "GL_B", true, 2},
    {"\tGL_A", "GL_A", true, 1},
    {"GL_A GL_B ", "", false, 2},
    {"", "GL_A", false, 0},
    {" \t  ", "GL_A", false, 0},
    {nullptr, "GL_A", false, 0},
};

TEST(ExtensionSupportTesterTest, ExtensionStringsSplitIntoExactlyMatchedNames)
{
    for (const ExtensionCase& extensionCase : kCases)
    {
        // A std::string cannot be built from a null pointer, so the null case gets a label.
        SCOPED_TRACE(std::string(extensionCase.extensions != nullptr ? extensionCase.extensions : "(null)") + " / " +
                     extensionCase.name);
        const ExtensionSupportTester tester(extensionCase.extensions);
        // Null, empty and blank strings give a count of 0, and runs of separators add no empty
        // names.
        EXPECT_EQ(tester.GetExtensionCount(), extensionCase.count);
        EXPECT_EQ(tester.IsExtensionSupported(Vantle::AsciiString(extensionCase.name)), extensionCase.supported);
    }
}

TEST(ExtensionSupportTesterTest, EveryNameOfALongListIsFoundWhateverItsPlace)
{
    std::string extensions;
    for (int index = 0; index < 200; ++index)
    {
        // 37 and 200 share no factor, so each number from 0 to 199 comes up once in scrambled
        // order: 0, 37, 74, 111 and so on. Every third name is in lower case, which mixes the
        // cases in a list where order might matter.
        extensions += (index % 3 == 0 ? "gl_ext_" : "GL_EXT_") + std::to_string((index * 37) % 200) + " ";
    }
    const ExtensionSupportTester tester(extensions.c_str());
    EXPECT_EQ(tester.GetExtensionCount(), 200u);
    std::istringstream words(extensions);
    std::string word;
    while (words >> word)
    {
        EXPECT_TRUE(tester.IsExtensionSupported(Vantle::AsciiString(word.c_str()))) << word;
    }
    // One past the highest number in the list.
    EXPECT_FALSE(tester.IsExtensionSupported(Vantle::AsciiString("GL_EXT_200")));
}

class ExtensionSupportTesterGLTest : public VantleRendererTest::HeadlessGLTest
{
};

TEST_F(ExtensionSupportTesterGLTest, DriverExtensionsAreAllReported)
{
    const char* const driverExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(driverExtensions, nullptr);
    const ExtensionSupportTester& tester = ExtensionSupportTester::GetInstance();

    // The stream splits on white space independently of the tester, so the two counts check each
    // other.
    std::istringstream words(driverExtensions);
    std::string word;
    unsigned int count = 0;
    while (words >> word)
    {
        ++count;
        EXPECT_TRUE(tester.IsExtensionSupported(Vantle::AsciiString(word.c_str()))) << word;
    }
    EXPECT_GT(count, 0u);
    EXPECT_EQ(tester.GetExtensionCount(), count);
    EXPECT_FALSE(tester.IsExtensionSupported(Vantle::AsciiString("GL_VANTLE_not_an_extension")));
}

} // namespace ExtensionSupportTesterTestLocal
} // namespace
