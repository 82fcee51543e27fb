#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Matrix44.h"
#include "core/text/AsciiString.h"
#include "scene/AnimDataBone.h"
#include "scene/RendererMaterial.h"
#include "scene/skinned/AnimationPosePools.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace Vantle
{

class AnimationBinding;

/// Orders names by their text (never by a cached hash, which is not safe across threads).
struct AnimationNameLess
{
    bool operator()(AsciiString const& left, AsciiString const& right) const
    {
        return std::strcmp(left._GetPtr(), right._GetPtr()) < 0;
    }
};

/// One posture of a skeleton: local bones, and on demand world-space and render (skinning)
/// matrices. A pose and its arrays come from the shared pose pools.
class AnimationPose : public virtual ReferenceCounter
{
public:
    template <typename T>
    using PoolVector = std::vector<T, AnimationPoolAllocator<T>>;
    typedef std::pair<AsciiString const, SmartPtr<RendererMaterial>> MaterialEntry;
    typedef std::map<AsciiString, SmartPtr<RendererMaterial>, AnimationNameLess, AnimationPoolAllocator<MaterialEntry>>
        MaterialMap;

    /// Memory from the pose pool.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* memory);

    /// A pose of the binding's skeleton with no local bones yet. The binding outlives its poses
    /// only as long as its model file: whoever keeps a pose keeps the model too.
    explicit AnimationPose(AnimationBinding* binding);
    ~AnimationPose() override;

    /// World matrices from the local bones, parents first; once (until marked stale).
    void BuildWorldspacePose();
    /// Inverse bind matrix times world matrix for every bone; builds the world pose first.
    void BuildRenderBones();
    /// The render bones of one palette, in palette order; the render bones must be built.
    void GenerateSubset(std::vector<u32> const& palette);
    /// Null while the world pose is not built or for a name the skeleton lacks.
    _Matrix44<float> const* GetWorldBoneByName(AsciiString const& name) const;
    /// This pose's blended material of that name, or null.
    SmartPtr<RendererMaterial> GetAnimatedMaterial(AsciiString const& name) const;
    /// After local bones change: the next BuildRenderBones builds the world and render bones again.
    void MarkRenderBonesStale();

    /// Not owned: the binding whose skeleton the pose follows.
    AnimationBinding* m_binding;
    /// One per model bone.
    PoolVector<AnimDataBone> m_localBones;
    PoolVector<_Matrix44<float>> m_worldBones;
    PoolVector<_Matrix44<float>> m_renderBones;
    PoolVector<_Matrix44<float>> m_subset;
    MaterialMap m_animatedMaterials;
    bool m_worldBuilt;
    bool m_renderBuilt;

protected:
    /// Returns the pose to its pool.
    void DeleteSelf() override;
};

} // namespace Vantle
