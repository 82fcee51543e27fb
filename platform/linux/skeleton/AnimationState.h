#pragma once

// Playing animations on a skeleton: one track, with a cross-fade from the animation it replaces
// when the state data gives that pair a mix duration.

#include <string>
#include <vector>

struct spAnimation;
struct spSkeleton;
struct spSkeletonData;

struct spAnimationStateData
{
    spSkeletonData* skeletonData = nullptr; // not owned
    float defaultMix = 0;
    struct Mix
    {
        spAnimation const* from;
        spAnimation const* to;
        float duration;
    };
    std::vector<Mix> mixes;
};

struct spTrackEntry
{
    spAnimation* animation = nullptr;
    int loop = 0;
    float time = 0;
    float mixTime = 0;
    float mixDuration = 0;
    spTrackEntry* previous = nullptr; // owned; faded out while mixTime < mixDuration
};

struct spAnimationState
{
    spAnimationStateData* data = nullptr; // not owned
    spTrackEntry* current = nullptr; // owned; track 0
    void* rendererObject = nullptr; // the host's, not owned
};

spAnimationStateData* spAnimationStateData_create(spSkeletonData* skeletonData);
void spAnimationStateData_setMix(spAnimationStateData* self, spAnimation const* from, spAnimation const* to,
                                 float duration);
float spAnimationStateData_getMix(spAnimationStateData const* self, spAnimation const* from, spAnimation const* to);
void spAnimationStateData_dispose(spAnimationStateData* self);

spAnimationState* spAnimationState_create(spAnimationStateData* data);
void spAnimationState_dispose(spAnimationState* self);
void spAnimationState_update(spAnimationState* self, float delta);
void spAnimationState_apply(spAnimationState* self, spSkeleton* skeleton);
// Only track 0 exists; other tracks are refused with null.
spTrackEntry* spAnimationState_setAnimation(spAnimationState* self, int trackIndex, spAnimation* animation, int loop);

// Poses the skeleton at time t of the animation, blended into the current pose by alpha
// (0 keeps the pose, 1 replaces it). Attachments switch only at alpha 0.5 and above.
void spAnimation_apply(spAnimation const* self, spSkeleton* skeleton, float time, int loop, float alpha);
