// Skeleton files through the skeletal runtime's reader: any bytes are rejected or read, never
// read past or left with dangling references. Posing and animating what was read must be safe too.
#include "platform/linux/skeleton/AnimationState.h"
#include "platform/linux/skeleton/Skeleton.h"
#include "platform/linux/skeleton/SkeletonAtlas.h"
#include "platform/linux/skeleton/SkeletonHost.h"
#include "platform/linux/skeleton/SkeletonJson.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

// Regions the seeds name, on one page.
const char kAtlas[] = "figure.png\nsize: 64,64\nbody\n  xy: 0, 0\n  size: 32, 32\narm\n  xy: 32, 0\n  size: 16, 32\n"
                      "fist\n  xy: 32, 32\n  size: 16, 16\n";

} // namespace

// The runtime leaves this hook to its host. No image is loaded; the fixed size agrees with the
// size line in kAtlas.
void _spAtlasPage_createTexture(spAtlasPage* self, char const*)
{
    self->width = 64;
    self->height = 64;
}

// The create hook allocates nothing, so there is nothing to release.
void _spAtlasPage_disposeTexture(spAtlasPage*)
{
}

// Null means no file could be read; atlas and skeleton both come from memory here.
char* _spUtil_readFile(char const*, int*)
{
    return nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    // The length leaves out the closing NUL. This atlas must outlive the skeleton data, whose
    // attachments refer to its regions, so it is disposed of last.
    spAtlas* atlas = spAtlas_create(kAtlas, sizeof(kAtlas) - 1, "", nullptr);
    // The same bytes as an atlas, too.
    spAtlas_dispose(spAtlas_create(reinterpret_cast<char const*>(data), static_cast<int>(size), "", nullptr));
    spSkeletonJson* json = spSkeletonJson_create(atlas);
    json->scale = 2.0f;
    spSkeletonData* skeletonData =
        spSkeletonJson_readSkeletonData(json, reinterpret_cast<char const*>(data), static_cast<int>(size));
    spSkeletonJson_dispose(json);
    if (skeletonData)
    {
        spSkeleton* skeleton = spSkeleton_create(skeletonData);
        spAnimationStateData* stateData = spAnimationStateData_create(skeletonData);
        spAnimationState* state = spAnimationState_create(stateData);
        for (int i = 0; i < skeletonData->animationsCount; ++i)
        {
            // Each animation replaces the previous one on track 0, looping, and the pose is
            // applied before world transforms are computed from it.
            spAnimationState_setAnimation(state, 0, skeletonData->animations[i], 1);
            spAnimationState_update(state, 0.75f);
            spAnimationState_apply(state, skeleton);
            spSkeleton_updateWorldTransform(skeleton);
            for (int s = 0; s < skeleton->slotsCount; ++s)
            {
                spSlot* slot = skeleton->slots[s];
                if (!slot->attachment)
                    continue;
                // Two floats, x and y, for each vertex; the compute calls get only a pointer, so
                // this size must cover all they write.
                std::vector<float> vertices(static_cast<size_t>(spAttachment_getWorldVertexCount(slot->attachment)) * 2);
                if (slot->attachment->type == SP_ATTACHMENT_REGION)
                    spRegionAttachment_computeWorldVertices(slot->attachment, slot->bone, vertices.data());
                else
                    spMeshAttachment_computeWorldVertices(slot->attachment, slot, vertices.data());
                // Each index must have both its floats inside the buffer. With 4 vertices the size
                // is 8: index 3 reaches 7 and passes, index 4 reaches 9 and traps.
                for (int t = 0; t < slot->attachment->trianglesCount; ++t)
                    if (slot->attachment->triangles[t] * 2u + 1 >= vertices.size())
                        __builtin_trap();
            }
        }
        // Users go before what they use: the state before its state data, the skeleton before the
        // skeleton data.
        spAnimationState_dispose(state);
        spAnimationStateData_dispose(stateData);
        spSkeleton_dispose(skeleton);
        spSkeletonData_dispose(skeletonData);
    }
    spAtlas_dispose(atlas);
    return 0;
}
