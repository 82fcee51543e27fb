/*
 * Finds the launch image in the bundle, decodes it to RGBA bytes and draws it as a quad over the
 * view at a given opacity. The constructor walks the candidate names and keeps the decoded picture
 * locked in m_image. The first GetTexture that succeeds moves it into an engine texture, and both
 * drawing paths use that texture. Draw tries the engine's built-in 2D program first and falls back
 * to a program of its own, which is built only when it is first needed.
 */
#include "platform/linux/shell/VantleSplashScreenView.h"

#include "core/io/File.h"
#include "core/io/FileSystem_Direct.h"
#include "core/text/DebugPrint.h"
#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture2D.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureLoader.h"

#include <GLES2/gl2.h>

#include <cctype>

namespace
{
namespace SplashScreenViewLocal
{
const char* const kDefaultBaseName = "Default";
// Lower case, because BaseName lowers the end of a name before comparing it with this. Its four
// characters must agree with typeLength there.
const char* const kImageType = ".png";
const char* const kRetinaSuffix = "@2x";
const char* const kWideScreenSuffix = "-568h";
const char* const kLandscapeSuffix = "-Landscape";
const char* const kPortraitSuffix = "-Portrait";
// Bytes per pixel. ReadImage's size check and GetTexture's block size both rest on it, so it must
// match the format chosen by kRGBAFormatIndex.
const int kChannels = 4;
// Bytes red, green, blue, alpha in memory: the layout GL takes as GL_RGBA, so the texture
// uploads it unconverted.
const unsigned int kRGBAFormatIndex = 3;
const char* const kTextureName = "VantleSplashScreenView.launchImage";

// Derives the texture coordinates from the corner, turning v upside down: the top left corner (-1,
// 1) gives u = -0.5 + 0.5 = 0 and v = 0.5 - 0.5 = 0, the start of the image's first row.
const char* const kVertexShader = "attribute vec2 a_position;\n"
                                  "varying vec2 v_uv;\n"
                                  "void main() {\n"
                                  "  v_uv = vec2(a_position.x * 0.5 + 0.5, 0.5 - a_position.y * 0.5);\n"
                                  "  gl_Position = vec4(a_position, 0.0, 1.0);\n"
                                  "}\n";
// The opacity scales alpha alone and leaves the colour as it is, so the blend function must
// multiply the source by its alpha.
const char* const kFragmentShader = "precision mediump float;\n"
                                    "uniform sampler2D u_image;\n"
                                    "uniform float u_opacity;\n"
                                    "varying vec2 v_uv;\n"
                                    "void main() {\n"
                                    "  vec4 colour = texture2D(u_image, v_uv);\n"
                                    "  gl_FragColor = vec4(colour.rgb, colour.a * u_opacity);\n"
                                    "}\n";
// Two triangles covering the view in clip space.
const float kQuad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
// Shared by kQuad and kCorners, which both run bottom left, bottom right, top left, top right. A
// triangle strip needs this zigzag order to cover the whole rectangle.
const int kQuadVertices = 4;
// The built-in 2D program's vertices: position (x, y, z), texture coordinates (u, v) with the
// image's top row at v = 0, and a colour whose channels run 0 to 255.
const int kPositionFloats = 3;
const int kUVFloats = 2;
const int kColourFloats = 4;
// 3 + 2 + 4 = 9 floats, so one vertex takes 36 bytes.
const int kVertexFloats = kPositionFloats + kUVFloats + kColourFloats;
const float kFullChannel = 255.0f;
const float kCorners[kQuadVertices][kPositionFloats + kUVFloats] = {
    {-1.0f, -1.0f, 0.0f, 0.0f, 1.0f},
    {1.0f, -1.0f, 0.0f, 1.0f, 1.0f},
    {-1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    {1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
};

// ReadImage decodes to this format and GetTexture declares it, so the two must go on sharing it.
Vantle::TextureInfo::PixelFormat Rgba8Format()
{
    return Vantle::GuaranteedPixelFormat_OpenGLES2::formats[kRGBAFormatIndex];
}

// Returns 0 on failure, a name GL never gives to a shader. The failed shader is already deleted
// then, so the caller has nothing to free.
unsigned int CompileShader(unsigned int type, const char* source)
{
    const unsigned int shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE)
    {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace SplashScreenViewLocal
} // namespace

namespace Vantle
{

// Tries the candidates in order and tells an absent file from a broken one by whether ReadImage
// filled in the reason. No failure is thrown: the size stays 0, so HasImage answers false, and
// m_imageError holds the text.
VantleSplashScreenView::VantleSplashScreenView(const std::string& bundlePath, const std::string& launchImageFile)
    : m_bundle(), m_image(), m_texture(), m_imageWidth(0), m_imageHeight(0), m_program(0), m_vertexBuffer(0),
      m_opacityUniform(-1), m_glFailed(false), m_drewWithBuiltInProgram(false)
{
    // ReadImage looks its names up in m_bundle, so the folder has to be set up before the loop.
    m_bundle.Initialise(bundlePath.c_str(), true);
    const std::vector<std::string> names =
        CandidateNames(launchImageFile, IsRetina(), false, true, IsWideScreen());
    for (const std::string& name : names)
    {
        std::string reason;
        const std::string file = name + SplashScreenViewLocal::kImageType;
        if (ReadImage(file, reason))
        {
            m_imagePath = bundlePath + "/" + file;
            return;
        }
        // The first candidate present decides: a broken one is not replaced by the next.
        if (!reason.empty())
        {
            m_imageError = "launch image " + bundlePath + "/" + file + ": " + reason + " (shown without it)";
            return;
        }
    }
    // Every candidate is absent: name the one the manifest asks for.
    m_imageError = "launch image " + bundlePath + "/" + names.back() + SplashScreenViewLocal::kImageType +
                   ": missing (shown without it)";
}

// On success the decoded bytes stay locked in m_image for GetTexture. The size is stored only at
// the very end, so no failing path can leave HasImage true.
bool VantleSplashScreenView::ReadImage(const std::string& name, std::string& reason)
{
    using namespace SplashScreenViewLocal;
    const SmartPtr<TextureLoader> loader = TextureLoader::CreateLoader(name.c_str(), &m_bundle);
    // No loader counts as an absent file. The reason stays empty, which sends the constructor on
    // to the next name.
    if (!loader)
    {
        return false;
    }
    // Tested before decoding, so that a file of no length gets its own reason instead of being
    // reported as not a picture.
    if (m_bundle.FileSize(name.c_str()) == 0)
    {
        reason = "empty";
        return false;
    }
    // The converter stands between the file's loader and the lock, so GetData hands out RGBA bytes
    // whatever format the file itself uses.
    m_image.Set(SmartPtr<TextureSource>(new TextureConverter(SmartPtr<TextureSource>(loader), Rgba8Format())));
    const TextureSource::Data* data = m_image.GetData();
    unsigned size = 0;
    const u8* pixels = data != nullptr ? data->GetLayer(0, 0, size) : nullptr;
    const unsigned width = data != nullptr ? data->info.GetLevelWidth(0) : 0;
    const unsigned height = data != nullptr ? data->info.GetLevelHeight(0) : 0;
    // The product is taken in 64 bits because 32 would wrap: 65536 x 65536 x 4 would come out as
    // 0, and a block of any size would pass.
    if (pixels == nullptr || static_cast<u64>(size) < static_cast<u64>(width) * height * kChannels)
    {
        // Drops the failed source, then loads the raw file once more, only to find out whether the
        // bytes or the picture format were the trouble.
        m_image.Set(SmartPtr<TextureSource>());
        File file(name.c_str(), FileOpenMode::FILEOPENMODE_READ);
        reason = file.Load(&m_bundle) ? "not a picture (no picture reader takes it)" : "unreadable";
        return false;
    }
    m_imageWidth = static_cast<int>(width);
    m_imageHeight = static_cast<int>(height);
    return true;
}

VantleSplashScreenView::~VantleSplashScreenView()
{
    // The vertex buffer is generated only after the program has linked, so a non-zero m_program
    // stands for both objects.
    if (m_program != 0)
    {
        glDeleteProgram(m_program);
        glDeleteBuffers(1, &m_vertexBuffer);
    }
}

// Does its work once; later calls return m_texture at once. The result refers to a member, so a
// caller that needs the texture after the view has gone must copy the SmartPtr.
const SmartPtr<Texture>& VantleSplashScreenView::GetTexture()
{
    if (m_texture || !HasImage())
    {
        return m_texture;
    }
    const TextureSource::Data* data = m_image.GetData();
    unsigned size = 0;
    const u8* pixels = data != nullptr ? data->GetLayer(0, 0, size) : nullptr;
    if (pixels == nullptr)
    {
        return m_texture;
    }
    TextureInfo::DataInfo info;
    info.pixelFormat = SplashScreenViewLocal::Rgba8Format();
    info.width = static_cast<u16>(m_imageWidth);
    info.height = static_cast<u16>(m_imageHeight);
    info.originalWidth = static_cast<u32>(m_imageWidth);
    info.originalHeight = static_cast<u32>(m_imageHeight);
    // The byte count follows from the picture's size: 640 x 960 pixels x 4 bytes = 2457600.
    // ReadImage has already checked that the decoded block is at least this long.
    const SmartPtr<TextureSource> source(new MemoryBlockTextureSource(
        info, pixels, static_cast<unsigned>(m_imageWidth) * static_cast<unsigned>(m_imageHeight) * SplashScreenViewLocal::kChannels,
        AsciiString(SplashScreenViewLocal::kTextureName)));
    // The source holds its own copy: the file and the decoded pixels go.
    m_image.Set(SmartPtr<TextureSource>());
    // The picture is scaled to powers of two, not padded, so texture coordinates 0 to 1 still span
    // all of it.
    m_texture = SmartPtr<Texture>(Texture2D::Load(source, 0, Texture::POW2_SCALE, true).Get());
    if (m_texture)
    {
        // Stretched over the view, edge texels must not blend with the opposite edge.
        m_texture->m_wrapS = TextureSamplerSettings::WRAP_CLAMP_TO_EDGE;
        m_texture->m_wrapT = TextureSamplerSettings::WRAP_CLAMP_TO_EDGE;
        // The wrap modes are written straight into the fields, so the change has to be flagged by
        // hand.
        m_texture->m_samplerStateDirty = 1;
    }
    return m_texture;
}

// Only one trailing type is cut, and the rest keeps its case: "Launch.PNG" gives "Launch", while
// "Launch.jpg" stays whole.
std::string VantleSplashScreenView::BaseName(const std::string& launchImageFile)
{
    std::string base = launchImageFile.empty() ? SplashScreenViewLocal::kDefaultBaseName : launchImageFile;
    const size_t typeLength = 4;
    // Without this test a name shorter than four characters would make the subtraction below wrap
    // round to a huge offset.
    if (base.size() >= typeLength)
    {
        std::string type = base.substr(base.size() - typeLength);
        for (char& c : type)
        {
            // tolower is undefined for negative values, which a plain char holds for bytes above
            // 127, as in UTF-8 names.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (type == SplashScreenViewLocal::kImageType)
        {
            base.resize(base.size() - typeLength);
        }
    }
    return base;
}

// The most specific name comes first, because the constructor stops at the first file present. A
// wide retina phone with "Default.png" gives "Default-568h@2x", "Default@2x", "Default". The
// landscape flag counts only for tablets and the wide screen flag only for phones.
std::vector<std::string> VantleSplashScreenView::CandidateNames(const std::string& launchImageFile, bool retina,
                                                                bool tablet, bool landscape, bool wideScreen)
{
    using namespace SplashScreenViewLocal;
    const std::string base = BaseName(launchImageFile);
    const std::string retinaSuffix = retina ? kRetinaSuffix : "";
    std::vector<std::string> names;
    if (tablet)
    {
        const std::string orientation = landscape ? kLandscapeSuffix : kPortraitSuffix;
        names.push_back(base + orientation + retinaSuffix);
        names.push_back(base + orientation);
        names.push_back(base + retinaSuffix);
    }
    else
    {
        if (wideScreen)
        {
            names.push_back(base + kWideScreenSuffix + retinaSuffix);
        }
        // Without the retina suffix this equals the base name added below, so the list holds that
        // name twice. The cost is one more lookup of an absent file.
        names.push_back(base + retinaSuffix);
    }
    names.push_back(base);
    return names;
}

// All or nothing: on failure m_program is 0 and no buffer exists.
bool VantleSplashScreenView::CreateGLObjects()
{
    using namespace SplashScreenViewLocal;
    const unsigned int vertexShader = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    const unsigned int fragmentShader = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertexShader == 0 || fragmentShader == 0)
    {
        // glDeleteShader ignores 0, so both can be passed whichever of them failed.
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertexShader);
    glAttachShader(m_program, fragmentShader);
    // A binding takes effect only at the next link, so it must come before glLinkProgram.
    // DrawWithOwnProgram relies on slot 0.
    glBindAttribLocation(m_program, 0, "a_position");
    glLinkProgram(m_program);
    // Attached shaders are only marked here, and GL frees them together with the program.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        glDeleteProgram(m_program);
        m_program = 0;
        return false;
    }
    m_opacityUniform = glGetUniformLocation(m_program, "u_opacity");

    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    // A buffer left bound would make GL read later client memory pointers, such as those of
    // DrawWithBuiltInProgram, as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

// The flag is cleared first, so a call that draws nothing reports false. GetTexture comes last in
// the test: a fully transparent frame makes no texture, and past this point both drawing paths can
// use m_texture unchecked.
void VantleSplashScreenView::Draw(int viewWidth, int viewHeight, float opacity)
{
    m_drewWithBuiltInProgram = false;
    if (!HasImage() || opacity <= 0.0f || !GetTexture())
    {
        return;
    }
    glViewport(0, 0, viewWidth, viewHeight);
    // The quad must cover the view whatever the depth buffer holds and whichever way its triangles
    // wind. Neither setting is turned back on afterwards.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    m_drewWithBuiltInProgram = DrawWithBuiltInProgram(opacity);
    if (!m_drewWithBuiltInProgram)
    {
        DrawWithOwnProgram(opacity);
    }
}

// Each return of false comes before the matrices, the blending or the bound program are changed,
// so DrawWithOwnProgram can take over from there.
bool VantleSplashScreenView::DrawWithBuiltInProgram(float opacity)
{
    using namespace SplashScreenViewLocal;
    GLES2ShaderManager* shaders = GLES2ShaderManager::GetInstance();
    const GLES2Program* program = shaders->GetProgram(PROGRAM_INDEX_SIMPLE2D);
    if (program == nullptr || program->GetGLProgram() == GLES2Program::kNoGLObject)
    {
        return false;
    }
    const int position = program->GetFixedLocation(GLES2Program::FIXED_POSITION);
    const int uv = program->GetFixedLocation(GLES2Program::FIXED_UV);
    const int colour = program->GetFixedLocation(GLES2Program::FIXED_VERTEXCOLOUR);
    if (position < 0 || uv < 0 || colour < 0)
    {
        return false;
    }
    // The corners are already in clip space: every current matrix is the identity.
    MatrixManager::ResetAllStacks();
    MatrixManager::_UploadCurrentMatrices(false);
    float vertices[kQuadVertices][kVertexFloats];
    for (int corner = 0; corner < kQuadVertices; ++corner)
    {
        for (int value = 0; value < kPositionFloats + kUVFloats; ++value)
        {
            vertices[corner][value] = kCorners[corner][value];
        }
        // The fade travels in the vertex colour's alpha: opacity 0.5 gives 127.5 out of 255, while
        // red, green and blue stay full and leave the picture's colours alone.
        float* vertexColour = &vertices[corner][kPositionFloats + kUVFloats];
        vertexColour[0] = kFullChannel;
        vertexColour[1] = kFullChannel;
        vertexColour[2] = kFullChannel;
        vertexColour[3] = kFullChannel * opacity;
    }
    DisplayManager* display = DisplayManager::GetInstance();
    display->SetAlphaBlend(true);
    display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA);
    shaders->BindProgram(PROGRAM_INDEX_SIMPLE2D);
    glActiveTexture(GL_TEXTURE0);
    m_texture->Set(nullptr);
    // With no buffer bound the pointers below are plain memory addresses. glDrawArrays reads the
    // vertices before it returns, so an array on the stack lives long enough.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // 36 bytes from one vertex to the next, with the position at byte 0, the texture coordinates
    // at 12 and the colour at 20.
    const GLsizei stride = static_cast<GLsizei>(sizeof(vertices[0]));
    glVertexAttribPointer(static_cast<GLuint>(position), kPositionFloats, GL_FLOAT, GL_FALSE, stride, &vertices[0][0]);
    glVertexAttribPointer(static_cast<GLuint>(uv), kUVFloats, GL_FLOAT, GL_FALSE, stride, &vertices[0][kPositionFloats]);
    glVertexAttribPointer(static_cast<GLuint>(colour), kColourFloats, GL_FLOAT, GL_FALSE, stride,
                          &vertices[0][kPositionFloats + kUVFloats]);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, kQuadVertices);
    m_texture->UnSet(false);
    display->SetAlphaBlend(false);
    return true;
}

void VantleSplashScreenView::DrawWithOwnProgram(float opacity)
{
    // A failed build is remembered, so it is neither tried again nor printed again on later
    // frames.
    if (m_glFailed)
    {
        return;
    }
    if (m_program == 0 && !CreateGLObjects())
    {
        m_glFailed = true;
        DebugPrint("The splash screen shaders could not be built\n");
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_program);
    glUniform1f(m_opacityUniform, opacity);
    // u_image is never set: a sampler starts at 0 after linking, so the texture has to be bound on
    // unit 0.
    glActiveTexture(GL_TEXTURE0);
    m_texture->Set(nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glEnableVertexAttribArray(0);
    // With the view's buffer bound, the null pointer means offset 0 in it, and stride 0 means the
    // pairs of floats are tightly packed.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, SplashScreenViewLocal::kQuadVertices);
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    m_texture->UnSet(false);
}

} // namespace Vantle
