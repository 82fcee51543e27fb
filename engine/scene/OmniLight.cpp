/*
 * Starts a light white, at intensity 1, unculled and with zero radius.
 */
#include "scene/OmniLight.h"

namespace Vantle
{
namespace Renderer
{

OmniLight::OmniLight() : radius(0.0f), colour{1.0f, 1.0f, 1.0f}, intensity(1.0f), culled(false), priority(0) {}

OmniLight::~OmniLight() = default;

} // namespace Renderer
} // namespace Vantle
