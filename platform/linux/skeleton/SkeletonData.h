#pragma once

// The shared, read-only records of a skeleton file: bones, slots, attachments and animations.
// Instances (spSkeleton) and animation states refer to them; FORMAT.md describes the file.

#include <string>
#include <vector>

struct spAtlasRegion;

enum spAttachmentType
{
    SP_ATTACHMENT_REGION = 0,
    SP_ATTACHMENT_BOUNDING_BOX = 1,
    SP_ATTACHMENT_MESH = 2,
    SP_ATTACHMENT_WEIGHTED_MESH = 3,
};

struct spBoneData
{
    std::string name;
    int parentIndex = -1; // always an earlier bone, or -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct spAttachment
{
    std::string name;
    spAttachmentType type = SP_ATTACHMENT_REGION;
    float r = 1, g = 1, b = 1, a = 1;
    spAtlasRegion* region = nullptr; // the atlas region drawn; owned by the atlas
    // Triangles by vertex index; a region is the quad 0, 1, 2, 2, 3, 0.
    std::vector<unsigned short> triangles;
    int trianglesCount = 0;
    // Texture coordinates of each vertex, in the atlas page (u, v pairs).
    std::vector<float> uvs;
    // Region: placement of the quad's centre on its bone.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // Mesh: vertex positions in the bone's space (x, y pairs).
    std::vector<float> vertices;
};
typedef spAttachment spRegionAttachment;
typedef spAttachment spMeshAttachment;
typedef spAttachment spWeightedMeshAttachment;

struct spSlotData
{
    std::string name;
    int boneIndex = 0;
    float r = 1, g = 1, b = 1, a = 1;
    std::string attachmentName; // shown in the setup pose; empty for none
};

enum spTimelineType
{
    SP_TIMELINE_ROTATE,
    SP_TIMELINE_TRANSLATE,
    SP_TIMELINE_SCALE,
    SP_TIMELINE_ATTACHMENT,
};

// One key of a timeline: its time and up to two values (angle; x and y).
struct spTimelineKey
{
    float time = 0;
    float value1 = 0, value2 = 0;
    int attachment = -1; // attachment timelines: the index in the slot's skin entries, -1 for none
};

struct spTimeline
{
    spTimelineType type = SP_TIMELINE_ROTATE;
    int index = 0; // the bone (or, for attachments, the slot) it drives
    std::vector<spTimelineKey> keys; // by ascending time
};

struct spAnimation
{
    std::string name;
    float duration = 0;
    int loop = 0;
    std::vector<spTimeline> timelines;
};

// The attachments a slot can show, by name.
struct spSkinEntry
{
    int slotIndex = 0;
    spAttachment* attachment = nullptr; // owned by the skeleton data
};

struct spSkeletonData
{
    std::vector<spBoneData> bones;
    std::vector<spSlotData> slots;
    std::vector<spSkinEntry> skin;
    std::vector<spAttachment*> attachments; // owned
    int animationsCount = 0;
    spAnimation** animations = nullptr; // owned; the pointers stay valid as long as the data
};

spAnimation* spSkeletonData_findAnimation(spSkeletonData const* self, char const* name);
int spSkeletonData_findBoneIndex(spSkeletonData const* self, char const* name);
int spSkeletonData_findSlotIndex(spSkeletonData const* self, char const* name);
// The slot's attachment of that name, or null.
spAttachment* spSkeletonData_findAttachment(spSkeletonData const* self, int slotIndex, char const* name);
void spSkeletonData_dispose(spSkeletonData* self);
