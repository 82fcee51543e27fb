/*
 * Finds the records of a loaded skeleton by name and frees them all at the end. The lookups scan
 * in order and return the first match, so an index is the record's position in its vector.
 */
#include "platform/linux/skeleton/SkeletonData.h"

#include <cstdlib>
#include <cstring>

spAnimation* spSkeletonData_findAnimation(spSkeletonData const* self, char const* name)
{
    if (!self || !name)
        return nullptr;
    for (int i = 0; i < self->animationsCount; ++i)
        if (self->animations[i]->name == name)
            return self->animations[i];
    return nullptr;
}

int spSkeletonData_findBoneIndex(spSkeletonData const* self, char const* name)
{
    // self and name must not be null here; only the animation lookup tests for that.
    for (size_t i = 0; i < self->bones.size(); ++i)
        if (self->bones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int spSkeletonData_findSlotIndex(spSkeletonData const* self, char const* name)
{
    for (size_t i = 0; i < self->slots.size(); ++i)
        if (self->slots[i].name == name)
            return static_cast<int>(i);
    return -1;
}

spAttachment* spSkeletonData_findAttachment(spSkeletonData const* self, int slotIndex, char const* name)
{
    for (spSkinEntry const& entry : self->skin)
        if (entry.slotIndex == slotIndex && entry.attachment->name == name)
            return entry.attachment;
    return nullptr;
}

void spSkeletonData_dispose(spSkeletonData* self)
{
    if (!self)
        return;
    // Skin entries hold the same pointers, so attachments are freed through this list alone.
    for (spAttachment* attachment : self->attachments)
        delete attachment;
    for (int i = 0; i < self->animationsCount; ++i)
        delete self->animations[i];
    // The array comes from calloc, so it goes back through free; null is fine when no animations
    // were read.
    std::free(self->animations);
    delete self;
}
