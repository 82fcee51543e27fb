#pragma once

// A posed instance of skeleton data: bones with local and world transforms, and slots showing
// attachments in draw order.

#include "platform/linux/skeleton/SkeletonData.h"

struct spBone
{
    spBoneData const* data = nullptr;
    spBone* parent = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1; // the local pose
    // World transform: a point (px, py) in the bone's space is at
    // (a·px + b·py + worldX, c·px + d·py + worldY) in skeleton space.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

struct spSlot
{
    spSlotData const* data = nullptr;
    spBone* bone = nullptr;
    float r = 1, g = 1, b = 1, a = 1;
    spAttachment* attachment = nullptr; // owned by the skeleton data; null when none is shown
};

struct spSkeleton
{
    spSkeletonData* data = nullptr; // not owned
    int bonesCount = 0;
    spBone** bones = nullptr;
    int slotsCount = 0;
    spSlot** slots = nullptr;
    spSlot** drawOrder = nullptr; // the slots, back to front
    int flipX = 0;
    int flipY = 0;
    float x = 0, y = 0; // the root's position in the world
    float time = 0;
};

spSkeleton* spSkeleton_create(spSkeletonData* data);
void spSkeleton_dispose(spSkeleton* self);
void spSkeleton_setToSetupPose(spSkeleton* self);
void spSkeleton_setBonesToSetupPose(spSkeleton* self);
void spSkeleton_setSlotsToSetupPose(spSkeleton* self);
void spSkeleton_update(spSkeleton* self, float deltaTime);
// Bones are stored parents first, so one pass computes every world transform.
void spSkeleton_updateWorldTransform(spSkeleton const* self);

// The world positions (x, y pairs) of the attachment's vertices on the slot's bone: four for a
// region, one per mesh vertex. worldVertices must hold two floats per vertex.
void spRegionAttachment_computeWorldVertices(spRegionAttachment const* self, spBone const* bone, float* worldVertices);
void spMeshAttachment_computeWorldVertices(spMeshAttachment const* self, spSlot const* slot, float* worldVertices);
void spWeightedMeshAttachment_computeWorldVertices(spWeightedMeshAttachment const* self, spSlot const* slot,
                                                   float* worldVertices);
// How many vertices spXxx_computeWorldVertices writes for the attachment.
int spAttachment_getWorldVertexCount(spAttachment const* self);
