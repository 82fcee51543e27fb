#pragma once

namespace Vantle
{

class SkinModelBatchBase;

/// What a crowd needs of the 3D world scene that owns it: the scene makes the shader material of
/// every new batch. The world scene stands above the crowds, so they reach it through this.
class ISkinModelCrowdScene
{
public:
    virtual ~ISkinModelCrowdScene() = default;

    /// Makes a crowd material copied from the batch's material, gives it the batch, stores it as
    /// the batch's crowd material and loads it.
    virtual void CreateAppropriateMaterial(SkinModelBatchBase& batch, bool deferPrograms) = 0;
};

} // namespace Vantle
