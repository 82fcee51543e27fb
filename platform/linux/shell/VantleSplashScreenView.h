#pragma once

#include "core/base/SmartPtr.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/texturedata/TextureSource.h"

#include <string>
#include <vector>

namespace Vantle
{

class Texture;

/// The launch image shown over the GL view while the engine starts. The view controller fades it
/// in and out; the view draws it stretched over the whole view at the opacity it is given. The
/// picture is an engine texture, which the game takes over for its own loading screen.
class VantleSplashScreenView
{
public:
    /// Picks the launch image in the bundle folder from the manifest's "UILaunchImageFile" value
    /// (names match without regard to ASCII case, as every bundle lookup) and reads it through the
    /// texture readers; with no image, or one that cannot be read (GetImageError says why), the
    /// view draws nothing.
    VantleSplashScreenView(const std::string& bundlePath, const std::string& launchImageFile);
    /// Frees its GL objects; the GL context must be current.
    ~VantleSplashScreenView();
    VantleSplashScreenView(const VantleSplashScreenView&) = delete;
    VantleSplashScreenView& operator=(const VantleSplashScreenView&) = delete;

    /// The names tried, in order, without the ".png" type: base + orientation + retina, base +
    /// orientation, base + retina on a tablet; otherwise base + "-568h" + retina (wide screens
    /// only), then base + retina; the base alone last.
    static std::vector<std::string> CandidateNames(const std::string& launchImageFile, bool retina, bool tablet,
                                                   bool landscape, bool wideScreen);
    /// The base name: the manifest value without a trailing ".png" (any case), "Default" when empty.
    static std::string BaseName(const std::string& launchImageFile);

    /// Retina here means a screen scale of exactly 2; a desktop window reports none.
    static bool IsRetina() { return false; }
    /// Only phones of 568-point height count as wide screens.
    static bool IsWideScreen() { return false; }

    /// Whether a launch image was found and read.
    bool HasImage() const { return m_imageWidth > 0; }
    /// The image's size in pixels; 0 without an image.
    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }
    /// The file the image came from; empty when none was found or it could not be read.
    const std::string& GetImagePath() const { return m_imagePath; }
    /// One line naming the launch image and why it cannot be shown (missing, empty, unreadable,
    /// not a picture); empty when it was read.
    const std::string& GetImageError() const { return m_imageError; }

    /// The launch image as an engine texture (8-bit RGBA, scaled to powers of two), made on the
    /// first call; null without an image. The GL context must be current on the render thread.
    const SmartPtr<Texture>& GetTexture();

    /// Draws the image over the current framebuffer of that size at the opacity (0..1): through
    /// the engine's built-in 2D program when the display has it, else through a program of the
    /// view's own.
    void Draw(int viewWidth, int viewHeight, float opacity);
    /// Whether the last Draw went through the engine's built-in 2D program.
    bool DrewWithBuiltInProgram() const { return m_drewWithBuiltInProgram; }

private:
    /// Reads the image at name in the bundle; false with a reason, or with none when it is absent.
    bool ReadImage(const std::string& name, std::string& reason);
    bool CreateGLObjects();
    /// False when the display has no built-in 2D program.
    bool DrawWithBuiltInProgram(float opacity);
    void DrawWithOwnProgram(float opacity);

    /// The bundle folder, read only; outlives the file loader the image lock holds.
    FileSystem_Direct m_bundle;
    /// The image as bytes red, green, blue, alpha, top row first; held locked until the texture
    /// has its own copy.
    TextureSource::AutoLock m_image;
    SmartPtr<Texture> m_texture;
    int m_imageWidth;
    int m_imageHeight;
    std::string m_imagePath;
    std::string m_imageError;
    unsigned int m_program;
    unsigned int m_vertexBuffer;
    int m_opacityUniform;
    bool m_glFailed;
    bool m_drewWithBuiltInProgram;
};

} // namespace Vantle
