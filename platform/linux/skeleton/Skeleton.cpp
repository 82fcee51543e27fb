/*
 * Builds a posed skeleton from shared skeleton data and works out where its bones and attachments
 * lie in the world. Creation makes one bone and one slot for each entry of the data and puts them
 * in the setup pose. Callers or animations then change the local values,
 * spSkeleton_updateWorldTransform turns these into world transforms, and the vertex functions
 * place attachment corners with them. The order matters: vertices computed before the transforms
 * are updated still show the previous pose.
 */
#include "platform/linux/skeleton/Skeleton.h"

#include <cmath>

namespace
{

const float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

} // namespace

spSkeleton* spSkeleton_create(spSkeletonData* data)
{
    if (!data)
        return nullptr;
    spSkeleton* self = new spSkeleton();
    self->data = data;
    self->bonesCount = static_cast<int>(data->bones.size());
    self->bones = new spBone*[self->bonesCount];
    for (int i = 0; i < self->bonesCount; ++i)
    {
        spBone* bone = new spBone();
        // Bones and slots point into the data's own arrays, so the data must outlive the skeleton
        // and those arrays must not be resized meanwhile.
        bone->data = &data->bones[i];
        // A parent must have a lower index than its child, since its bone has to exist already. A
        // negative index marks a root.
        bone->parent = bone->data->parentIndex >= 0 ? self->bones[bone->data->parentIndex] : nullptr;
        self->bones[i] = bone;
    }
    self->slotsCount = static_cast<int>(data->slots.size());
    self->slots = new spSlot*[self->slotsCount];
    self->drawOrder = new spSlot*[self->slotsCount];
    for (int i = 0; i < self->slotsCount; ++i)
    {
        spSlot* slot = new spSlot();
        slot->data = &data->slots[i];
        // Every slot needs a valid bone index; unlike a bone's parent, it has no value for none.
        slot->bone = self->bones[slot->data->boneIndex];
        self->slots[i] = slot;
        self->drawOrder[i] = slot;
    }
    // Comes last because it walks the finished bone and slot arrays and looks up the attachments.
    spSkeleton_setToSetupPose(self);
    return self;
}

void spSkeleton_dispose(spSkeleton* self)
{
    if (!self)
        return;
    for (int i = 0; i < self->bonesCount; ++i)
        delete self->bones[i];
    // The draw order holds the same slot pointers, so slots are deleted through this array alone
    // and only the draw order's array is freed below.
    for (int i = 0; i < self->slotsCount; ++i)
        delete self->slots[i];
    delete[] self->bones;
    delete[] self->slots;
    delete[] self->drawOrder;
    delete self;
}

void spSkeleton_setToSetupPose(spSkeleton* self)
{
    spSkeleton_setBonesToSetupPose(self);
    spSkeleton_setSlotsToSetupPose(self);
}

void spSkeleton_setBonesToSetupPose(spSkeleton* self)
{
    for (int i = 0; i < self->bonesCount; ++i)
    {
        spBone* bone = self->bones[i];
        bone->x = bone->data->x;
        bone->y = bone->data->y;
        bone->rotation = bone->data->rotation;
        bone->scaleX = bone->data->scaleX;
        bone->scaleY = bone->data->scaleY;
    }
}

void spSkeleton_setSlotsToSetupPose(spSkeleton* self)
{
    for (int i = 0; i < self->slotsCount; ++i)
    {
        spSlot* slot = self->slots[i];
        // The draw order goes back to the data's slot order along with colours and attachments.
        self->drawOrder[i] = slot;
        slot->r = slot->data->r;
        slot->g = slot->data->g;
        slot->b = slot->data->b;
        slot->a = slot->data->a;
        // An empty name means the slot shows nothing in the setup pose; otherwise the attachment
        // is looked up by slot index and name.
        slot->attachment = slot->data->attachmentName.empty()
                               ? nullptr
                               : spSkeletonData_findAttachment(self->data, i, slot->data->attachmentName.c_str());
    }
}

void spSkeleton_update(spSkeleton* self, float deltaTime)
{
    // Only the skeleton's own clock moves. The pose stays as it is, and animations run on the time
    // of their track entries.
    self->time += deltaTime;
}

void spSkeleton_updateWorldTransform(spSkeleton const* self)
{
    for (int i = 0; i < self->bonesCount; ++i)
    {
        spBone* bone = self->bones[i];
        float radians = bone->rotation * kDegreesToRadians;
        float cosine = std::cos(radians);
        float sine = std::sin(radians);
        // The local matrix scales first and then rotates. A rotation of 90 degrees with scaleX 2
        // gives la near 0 and lc near 2: the bone's x axis points along y at double length.
        float la = cosine * bone->scaleX;
        float lb = -sine * bone->scaleY;
        float lc = sine * bone->scaleX;
        float ld = cosine * bone->scaleY;
        if (bone->parent)
        {
            spBone const* parent = bone->parent;
            // The child's position is given in its parent's space. Under a parent at (10, 0)
            // turned by 90 degrees, a child at (5, 0) lands at (10, 5).
            bone->worldX = parent->a * bone->x + parent->b * bone->y + parent->worldX;
            bone->worldY = parent->c * bone->x + parent->d * bone->y + parent->worldY;
            // Parent matrix times local matrix, so children inherit rotation, scale and any flip
            // of the root.
            bone->a = parent->a * la + parent->b * lc;
            bone->b = parent->a * lb + parent->b * ld;
            bone->c = parent->c * la + parent->d * lc;
            bone->d = parent->c * lb + parent->d * ld;
            continue;
        }
        // A root takes the skeleton's position and flips.
        float flipX = self->flipX ? -1.0f : 1.0f;
        float flipY = self->flipY ? -1.0f : 1.0f;
        // The position is added after the flip and is not mirrored itself: with flipX set and the
        // skeleton at x 100, a root at 3 lands at 97.
        bone->worldX = flipX * bone->x + self->x;
        bone->worldY = flipY * bone->y + self->y;
        bone->a = flipX * la;
        bone->b = flipX * lb;
        bone->c = flipY * lc;
        bone->d = flipY * ld;
    }
}

void spRegionAttachment_computeWorldVertices(spRegionAttachment const* self, spBone const* bone, float* worldVertices)
{
    // Corners are measured from the centre, so a 10 by 4 region at scale 1 reaches 5 to each side
    // and 2 up and down.
    float halfWidth = self->width * self->scaleX * 0.5f;
    float halfHeight = self->height * self->scaleY * 0.5f;
    float radians = self->rotation * kDegreesToRadians;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    // Bottom-left, top-left, top-right, bottom-right, around the centre (x, y) on the bone.
    float const corners[8] = { -halfWidth, -halfHeight, -halfWidth, halfHeight, halfWidth, halfHeight, halfWidth, -halfHeight };
    for (int i = 0; i < 4; ++i)
    {
        // Each corner is turned by the region's own rotation and moved by its offset, both in bone
        // space, before the bone's transform takes it to the world.
        float px = corners[i * 2] * cosine - corners[i * 2 + 1] * sine + self->x;
        float py = corners[i * 2] * sine + corners[i * 2 + 1] * cosine + self->y;
        worldVertices[i * 2] = bone->a * px + bone->b * py + bone->worldX;
        worldVertices[i * 2 + 1] = bone->c * px + bone->d * py + bone->worldY;
    }
}

void spMeshAttachment_computeWorldVertices(spMeshAttachment const* self, spSlot const* slot, float* worldVertices)
{
    spBone const* bone = slot->bone;
    // Vertices are x, y pairs in the space of the slot's bone; an odd value at the end would be
    // ignored.
    for (size_t i = 0; i + 1 < self->vertices.size(); i += 2)
    {
        float px = self->vertices[i];
        float py = self->vertices[i + 1];
        worldVertices[i] = bone->a * px + bone->b * py + bone->worldX;
        worldVertices[i + 1] = bone->c * px + bone->d * py + bone->worldY;
    }
}

void spWeightedMeshAttachment_computeWorldVertices(spWeightedMeshAttachment const* self, spSlot const* slot,
                                                   float* worldVertices)
{
    // The reader makes no weighted meshes; should one exist it poses rigidly on its slot's bone.
    spMeshAttachment_computeWorldVertices(self, slot, worldVertices);
}

int spAttachment_getWorldVertexCount(spAttachment const* self)
{
    // A region's four corners are computed and not stored, so its vertex list is not consulted.
    // For meshes 12 stored floats make 6 vertices.
    if (self->type == SP_ATTACHMENT_REGION)
        return 4;
    return static_cast<int>(self->vertices.size() / 2);
}
