#pragma once

#include "scene/BinModelFile.h"

namespace Vantle
{

/// A UV sphere of the radius as a static model file named "CodeGenSphere" with one
/// non-indexed mesh: (rings - 1) x segments quads. Rings and segments below 2 give null.
/// The caller holds the result in a SmartPtr.
BinModelFile* CreateSphereModelFile(float radius, unsigned rings, unsigned segments);

} // namespace Vantle
