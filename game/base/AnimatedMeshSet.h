#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <vector>

namespace Vantle
{
class AnimDataFile;
class GameSkinModel;
class SkinModelFile;
} // namespace Vantle

/// A skinned model and its animations, named in a small XML description: root "animSet" with
/// the model's path in "model", one "anim" child per animation with its path in "file" and an
/// optional "loop" ("false" plays it once).
class AnimatedMeshSet
{
public:
    AnimatedMeshSet();
    ~AnimatedMeshSet();

    /// True when the description loaded; a missing model leaves no animations.
    bool Load(Vantle::AsciiString const& path);
    /// A new drawable instance of the model; null without a model.
    Vantle::SmartPtr<Vantle::GameSkinModel> GetModelInstance();

    Vantle::SmartPtr<Vantle::SkinModelFile> const& GetModel() const { return m_model; }
    std::vector<Vantle::SmartPtr<Vantle::AnimDataFile>> const& GetAnimations() const { return m_animations; }
    u32 GetNameHash() const { return m_nameHash; }

private:
    Vantle::SmartPtr<Vantle::SkinModelFile> m_model;
    std::vector<Vantle::SmartPtr<Vantle::AnimDataFile>> m_animations;
    u32 m_nameHash;
};
