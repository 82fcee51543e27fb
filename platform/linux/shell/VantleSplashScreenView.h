#pragma once

#include "platform/linux/shell/PngImage.h"

#include <string>
#include <vector>

namespace Vantle
{

/// The launch image shown over the GL view while the engine starts. The view controller fades it
/// in and out; the view draws it stretched over the whole view at the opacity it is given.
class VantleSplashScreenView
{
public:
    /// Picks the launch image in the bundle folder from the manifest's "UILaunchImageFile" value
    /// and reads it; with no image the view draws nothing.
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
    bool HasImage() const { return m_image.GetWidth() > 0; }
    const PngImage& GetImage() const { return m_image; }
    /// The file the image came from; empty when none was found.
    const std::string& GetImagePath() const { return m_imagePath; }

    /// Draws the image over the current framebuffer of that size at the opacity (0..1).
    void Draw(int viewWidth, int viewHeight, float opacity);

private:
    bool CreateGLObjects();

    PngImage m_image;
    std::string m_imagePath;
    unsigned int m_program;
    unsigned int m_texture;
    unsigned int m_vertexBuffer;
    int m_opacityUniform;
    bool m_glFailed;
};

} // namespace Vantle
