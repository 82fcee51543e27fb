/*
 * Turns a pose's local bones into world matrices and then into the matrices used for skinning. The
 * order is BuildRenderBones, which builds the world pose first, then GenerateSubset for each
 * palette. Two flags keep finished matrices from being built again, so code that changes local
 * bones must call MarkRenderBonesStale. The skeleton is reached through the binding's model;
 * without one, each bone's local matrix serves as its world matrix.
 */
#include "scene/skinned/AnimationPose.h"

#include "core/text/StringHash.h"
#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/SkinModelFile.h"

namespace Vantle
{

void* AnimationPose::operator new(std::size_t bytes)
{
    return AnimationPosePools::Poses().Allocate(bytes);
}

void AnimationPose::operator delete(void* memory)
{
    AnimationPosePools::Poses().Free(memory);
}

// The three matrix arrays draw on one shared pool, while local bones and material map nodes each
// have their own.
AnimationPose::AnimationPose(AnimationBinding* binding)
    : m_binding(binding),
      m_localBones(AnimationPoolAllocator<AnimDataBone>(AnimationPosePools::LocalBones())),
      m_worldBones(AnimationPoolAllocator<_Matrix44<float>>(AnimationPosePools::Matrices())),
      m_renderBones(AnimationPoolAllocator<_Matrix44<float>>(AnimationPosePools::Matrices())),
      m_subset(AnimationPoolAllocator<_Matrix44<float>>(AnimationPosePools::Matrices())),
      m_animatedMaterials(AnimationNameLess(), AnimationPoolAllocator<MaterialEntry>(AnimationPosePools::MaterialNodes())),
      m_worldBuilt(false),
      m_renderBuilt(false)
{
}

AnimationPose::~AnimationPose() = default;

void AnimationPose::DeleteSelf()
{
    // The class's own operator delete runs here and hands the memory back to the pose pool.
    delete this;
}

void AnimationPose::BuildWorldspacePose()
{
    if (m_worldBuilt)
    {
        return;
    }
    m_worldBones.resize(m_localBones.size());
    if (!m_worldBones.empty())
    {
        // The root is fixed at the identity; its local bone is not read.
        m_worldBones[0] = _Matrix44<float>::Identity;
    }
    for (std::size_t i = 1; i < m_localBones.size(); ++i)
    {
        AnimDataBone const& bone = m_localBones[i];
        float const x = bone.rotation.x;
        float const y = bone.rotation.y;
        float const z = bone.rotation.z;
        float const w = bone.rotation.w;
        _Vector3<float> const& s = bone.scale;
        _Vector3<float> const& p = bone.position;
        // Scale multiplies whole rows of the rotation, and the position fills the last row. For a
        // quaternion with z = w = 0.7071 the first row is (0, -1, 0) times s.x.
        m_worldBones[i] = _Matrix44<float>(
            (1 - 2 * y * y - 2 * z * z) * s.x, (2 * x * y - 2 * z * w) * s.x, (2 * x * z + 2 * y * w) * s.x, 0,
            (2 * x * y + 2 * z * w) * s.y, (1 - 2 * x * x - 2 * z * z) * s.y, (2 * y * z - 2 * x * w) * s.y, 0,
            (2 * x * z - 2 * y * w) * s.z, (2 * y * z + 2 * x * w) * s.z, (1 - 2 * x * x - 2 * y * y) * s.z, 0,
            p.x, p.y, p.z, 1);
    }
    // Parents come first in the bone order, so each parent's world matrix is final when used.
    if (m_binding != nullptr && m_binding->m_model != nullptr)
    {
        std::vector<SkinModelFile::SkinModelBone> const& bones = m_binding->m_model->GetBones();
        std::vector<u32> const& order = m_binding->m_model->GetBoneOrder();
        // The first entry of the order is skipped as the root. The matrices are updated in place,
        // so each bone must be visited once and after its parent.
        for (std::size_t k = 1; k < order.size(); ++k)
        {
            u32 const child = order[k];
            if (child >= m_worldBones.size())
            {
                continue;
            }
            int const parent = bones[child].parentIndex;
            if (parent >= 0 && std::size_t(parent) < m_worldBones.size())
            {
                // The child's local matrix stands on the left, so it applies before the parent's.
                // Without rotation or scale, a child at x = 2 under a parent at x = 10 ends at 12.
                m_worldBones[child] = m_worldBones[child] * m_worldBones[std::size_t(parent)];
            }
        }
    }
    m_worldBuilt = true;
}

void AnimationPose::BuildRenderBones()
{
    BuildWorldspacePose();
    if (m_renderBuilt)
    {
        return;
    }
    m_renderBones.resize(m_worldBones.size());
    std::vector<SkinModelFile::SkinModelBone> const* bones = nullptr;
    if (m_binding != nullptr && m_binding->m_model != nullptr)
    {
        bones = &m_binding->m_model->GetBones();
    }
    for (std::size_t i = 0; i < m_worldBones.size(); ++i)
    {
        if (bones != nullptr && i < bones->size())
        {
            // The bone's second matrix applies before the world matrix; bones the model does not
            // have use the world matrix alone.
            m_renderBones[i] = (*bones)[i].secondMatrix * m_worldBones[i];
        }
        else
        {
            m_renderBones[i] = m_worldBones[i];
        }
    }
    m_renderBuilt = true;
}

void AnimationPose::GenerateSubset(std::vector<u32> const& palette)
{
    // Each call overwrites the previous subset, so its matrices must be used before the next
    // palette is generated.
    m_subset.resize(palette.size());
    for (std::size_t k = 0; k < palette.size(); ++k)
    {
        // A palette entry past the render bones (a pose of another skeleton) stays the identity.
        m_subset[k] = palette[k] < m_renderBones.size() ? m_renderBones[palette[k]] : _Matrix44<float>::Identity;
    }
}

_Matrix44<float> const* AnimationPose::GetWorldBoneByName(AsciiString const& name) const
{
    if (!m_worldBuilt || m_binding == nullptr || m_binding->m_model == nullptr)
    {
        return nullptr;
    }
    int const index = m_binding->m_model->GetBoneIndexByNameHash(StringHash(name._GetPtr(), int(name.GetLength())));
    if (index < 0 || std::size_t(index) >= m_worldBones.size())
    {
        return nullptr;
    }
    // Points into the pose's own array, so it is valid only while the pose lives and its world
    // bones are not resized.
    return &m_worldBones[std::size_t(index)];
}

SmartPtr<RendererMaterial> AnimationPose::GetAnimatedMaterial(AsciiString const& name) const
{
    MaterialMap::const_iterator const found = m_animatedMaterials.find(name);
    return found == m_animatedMaterials.end() ? SmartPtr<RendererMaterial>() : found->second;
}

void AnimationPose::MarkRenderBonesStale()
{
    // Both flags must fall together: render bones depend on world bones, and BuildWorldspacePose
    // returns early while its flag is set. The old matrices stay in the arrays until the next
    // build.
    m_worldBuilt = false;
    m_renderBuilt = false;
}

} // namespace Vantle
