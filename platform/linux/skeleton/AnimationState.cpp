/*
 * Plays animations on one track and turns their keyed timelines into a skeleton's local pose. The
 * state owns its current entry, and that entry may own one older entry which is still fading out.
 * Update moves the clocks and ends the fade; apply poses the older animation first and blends the
 * newer one over it. Whether a change of animation fades or cuts comes from the mix durations in
 * the state data. Bones get only local values here, so spSkeleton_updateWorldTransform has to run
 * after apply before anything is drawn.
 */
#include "platform/linux/skeleton/AnimationState.h"

#include "platform/linux/skeleton/Skeleton.h"
#include "platform/linux/skeleton/SkeletonData.h"

#include <cmath>

namespace
{

// Below this an attachment key of a fading animation does not show yet.
const float kAttachmentAlphaThreshold = 0.5f;

// The last key at or before time, or -1 when time is before the first key.
int KeyBefore(spTimeline const& timeline, float time)
{
    // Relies on keys sorted by rising time, because the scan stops at the first later key. With
    // keys at 0, 0.5 and 1, time 0.7 gives index 1; of two keys at the same time the later one
    // wins.
    int found = -1;
    for (size_t i = 0; i < timeline.keys.size(); ++i)
    {
        if (timeline.keys[i].time > time)
            break;
        found = static_cast<int>(i);
    }
    return found;
}

// The two values at time, linear between keys and held past the ends.
void Sample(spTimeline const& timeline, float time, float* value1, float* value2)
{
    // The timeline must hold at least one key: a time before the first key falls back to key 0,
    // which is read without a size check.
    int before = KeyBefore(timeline, time);
    if (before < 0)
        before = 0;
    spTimelineKey const& key = timeline.keys[before];
    *value1 = key.value1;
    *value2 = key.value2;
    // The outputs already hold this key's values, which stand when there is no next key or time is
    // not past this one.
    if (static_cast<size_t>(before) + 1 >= timeline.keys.size() || time <= key.time)
        return;
    spTimelineKey const& next = timeline.keys[before + 1];
    float span = next.time - key.time;
    // Keys at times 1 and 3 with values 10 and 20, sampled at 1.5, give percent 0.25 and the value
    // 12.5.
    float percent = span > 0 ? (time - key.time) / span : 1.0f;
    *value1 = key.value1 + (next.value1 - key.value1) * percent;
    *value2 = key.value2 + (next.value2 - key.value2) * percent;
}

// The shortest way round from one angle to another, in (-180, 180].
float AngleDifference(float from, float to)
{
    // fmod leaves a result strictly between -360 and 360, so one correction by a full turn is
    // enough. From 170 to -170 the raw difference is -340, which becomes 20.
    float difference = std::fmod(to - from, 360.0f);
    if (difference > 180.0f)
        difference -= 360.0f;
    else if (difference <= -180.0f)
        difference += 360.0f;
    return difference;
}

void FreeEntry(spTrackEntry* entry)
{
    while (entry)
    {
        // The link is read before its entry is deleted. A null entry is accepted and frees
        // nothing.
        spTrackEntry* previous = entry->previous;
        delete entry;
        entry = previous;
    }
}

} // namespace

spAnimationStateData* spAnimationStateData_create(spSkeletonData* skeletonData)
{
    spAnimationStateData* self = new spAnimationStateData();
    self->skeletonData = skeletonData;
    return self;
}

void spAnimationStateData_setMix(spAnimationStateData* self, spAnimation const* from, spAnimation const* to,
                                 float duration)
{
    // An existing pair is overwritten, so each ordered pair is stored once. The order counts: a
    // mix from A to B says nothing about B to A.
    for (spAnimationStateData::Mix& mix : self->mixes)
    {
        if (mix.from == from && mix.to == to)
        {
            mix.duration = duration;
            return;
        }
    }
    self->mixes.push_back({ from, to, duration });
}

float spAnimationStateData_getMix(spAnimationStateData const* self, spAnimation const* from, spAnimation const* to)
{
    for (spAnimationStateData::Mix const& mix : self->mixes)
        if (mix.from == from && mix.to == to)
            return mix.duration;
    // Pairs that were not set use the default, which starts at 0 and so means a cut.
    return self->defaultMix;
}

void spAnimationStateData_dispose(spAnimationStateData* self)
{
    delete self;
}

spAnimationState* spAnimationState_create(spAnimationStateData* data)
{
    spAnimationState* self = new spAnimationState();
    self->data = data;
    return self;
}

void spAnimationState_dispose(spAnimationState* self)
{
    if (!self)
        return;
    // Frees a fading entry along with the current one; the state data is left to its owner.
    FreeEntry(self->current);
    delete self;
}

void spAnimationState_update(spAnimationState* self, float delta)
{
    spTrackEntry* entry = self->current;
    if (!entry)
        return;
    // Time grows without wrapping, even for loops; spAnimation_apply does the wrapping.
    entry->time += delta;
    if (entry->previous)
    {
        entry->previous->time += delta;
        entry->mixTime += delta;
        // With a mix of 0.25 and steps of 0.125, the first update leaves the fade half done and
        // the second ends it. From then on apply poses the current animation alone.
        if (entry->mixTime >= entry->mixDuration)
        {
            FreeEntry(entry->previous);
            entry->previous = nullptr;
        }
    }
}

void spAnimationState_apply(spAnimationState* self, spSkeleton* skeleton)
{
    spTrackEntry* entry = self->current;
    if (!entry || !entry->animation)
        return;
    if (!entry->previous)
    {
        spAnimation_apply(entry->animation, skeleton, entry->time, entry->loop, 1.0f);
        return;
    }
    spTrackEntry const* previous = entry->previous;
    // The old animation goes on at full strength first, so the new one blends away from it; in the
    // other order it would overwrite the blend. Bones that neither animation keys keep the pose
    // they had.
    spAnimation_apply(previous->animation, skeleton, previous->time, previous->loop, 1.0f);
    float alpha = entry->mixDuration > 0 ? entry->mixTime / entry->mixDuration : 1.0f;
    spAnimation_apply(entry->animation, skeleton, entry->time, entry->loop, alpha > 1.0f ? 1.0f : alpha);
}

spTrackEntry* spAnimationState_setAnimation(spAnimationState* self, int trackIndex, spAnimation* animation, int loop)
{
    // A refused call leaves the current animation playing.
    if (trackIndex != 0 || !animation)
        return nullptr;
    spTrackEntry* entry = new spTrackEntry();
    entry->animation = animation;
    entry->loop = loop;
    spTrackEntry* current = self->current;
    // The mix is looked up while the entry being left still exists. The first animation has
    // nothing to fade from and starts at once.
    float mix = current ? spAnimationStateData_getMix(self->data, current->animation, animation) : 0;
    if (current && mix > 0)
    {
        // Only the animation being left fades out; an older fade is cut short.
        FreeEntry(current->previous);
        // The link must be cleared after the free, or the current entry would lead to a deleted
        // one when it is freed in turn.
        current->previous = nullptr;
        entry->previous = current;
        entry->mixDuration = mix;
    }
    else
    {
        FreeEntry(current);
    }
    // The state owns the returned entry. The pointer ends with it: on a later change of animation,
    // when its fade out is over, or with the state.
    self->current = entry;
    return entry;
}

void spAnimation_apply(spAnimation const* self, spSkeleton* skeleton, float time, int loop, float alpha)
{
    // A loop of duration 2 at time 5 is posed at 1. Without looping, times past the end hold the
    // last keys' values.
    if (loop && self->duration > 0)
        time = std::fmod(time, self->duration);
    for (spTimeline const& timeline : self->timelines)
    {
        // The reader checked the index against the data this skeleton was made from.
        if (timeline.type == SP_TIMELINE_ATTACHMENT)
        {
            if (timeline.index >= skeleton->slotsCount || alpha < kAttachmentAlphaThreshold)
                continue;
            int key = KeyBefore(timeline, time);
            // Before the first key the slot keeps the attachment it has.
            if (key < 0)
                continue;
            // The key holds an index into the skin; a negative one hides the slot's attachment.
            int attachment = timeline.keys[key].attachment;
            skeleton->slots[timeline.index]->attachment =
                attachment >= 0 ? skeleton->data->skin[attachment].attachment : nullptr;
            continue;
        }
        if (timeline.index >= skeleton->bonesCount)
            continue;
        spBone* bone = skeleton->bones[timeline.index];
        float value1 = 0;
        float value2 = 0;
        Sample(timeline, time, &value1, &value2);
        switch (timeline.type)
        {
        case SP_TIMELINE_ROTATE:
        {
            // Rotation keys are offsets from the setup angle. From 350 towards a target of 370
            // with alpha 0.5, the bone turns by 10 to 360.
            float target = bone->data->rotation + value1;
            bone->rotation += AngleDifference(bone->rotation, target) * alpha;
            break;
        }
        case SP_TIMELINE_TRANSLATE:
            // Translation keys are offsets too: setup x 5 and key 3 make the target 8, so a bone
            // at 4 with alpha 0.5 moves to 6.
            bone->x += (bone->data->x + value1 - bone->x) * alpha;
            bone->y += (bone->data->y + value2 - bone->y) * alpha;
            break;
        case SP_TIMELINE_SCALE:
            // Scale keys are factors of the setup scale, so a key of 1 means the setup size and
            // not an added amount.
            bone->scaleX += (bone->data->scaleX * value1 - bone->scaleX) * alpha;
            bone->scaleY += (bone->data->scaleY * value2 - bone->scaleY) * alpha;
            break;
        case SP_TIMELINE_ATTACHMENT:
            break;
        }
    }
}
