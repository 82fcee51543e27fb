#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "renderer/Texture2D.h"
#include "renderer/Texture2DRenderTarget.h"

namespace Vantle
{
namespace Renderer
{

/// What the world scene that owns a scenegraph lends the materials drawing through it: texture
/// loading, the shared textures and the scene-wide lighting values. The world scene sits above
/// the materials, so they reach it through this interface on the scenegraph.
class ISceneResources
{
public:
    virtual ~ISceneResources() = default;

    /// A 2D texture for a material's texture name, or empty when none loads.
    virtual SmartPtr<Texture2D> LoadTexture(AsciiString const& path) = 0;
    /// Stands in for a material texture that is missing; may be empty.
    virtual SmartPtr<Texture2D> const& GetDefaultTexture() const = 0;
    /// The specular reflection map; empty when the scene has none.
    virtual SmartPtr<Texture2D> const& GetReflectionMap() const = 0;
    /// Multiplies the ambient light of every material.
    virtual float GetAmbientScale() const = 0;
    /// Nine RGB irradiance coefficients, channel fastest (L00, L1m1, L10, L11, L2m2, L2m1, L20,
    /// L21, L22); null while the scene has none.
    virtual float const* GetSHCoefficients() const = 0;
    /// The target of the depth-map pass; null (the default) when the scene renders none.
    virtual Texture2DRenderTarget* GetDepthMapTarget() const { return nullptr; }
};

} // namespace Renderer
} // namespace Vantle
