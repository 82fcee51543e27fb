/*
 * Creates the shared standard element names during static initialisation.
 */
#include "renderer/shaders/VertexElement.h"

namespace Vantle
{

// Each pointer holds a reference for the whole run, so users can share the names freely. Static
// initialisers in other source files must not use them, since C++ leaves the order between files
// open.
const SmartPtr<SharedName> VertexElement::StdName_Position(new SharedName("Position"));
const SmartPtr<SharedName> VertexElement::StdName_Normal(new SharedName("Normal"));
const SmartPtr<SharedName> VertexElement::StdName_Tangent(new SharedName("Tangent"));
const SmartPtr<SharedName> VertexElement::StdName_Binormal(new SharedName("Binormal"));
const SmartPtr<SharedName> VertexElement::StdName_TexCoord0(new SharedName("TexCoord0"));
const SmartPtr<SharedName> VertexElement::StdName_BoneIndices(new SharedName("BoneIndices"));
const SmartPtr<SharedName> VertexElement::StdName_BoneWeights(new SharedName("BoneWeights"));
const SmartPtr<SharedName> VertexElement::StdName_Ambient(new SharedName("Ambient"));
const SmartPtr<SharedName> VertexElement::StdName_Diffuse(new SharedName("Diffuse"));

} // namespace Vantle
