/*
 * Turns skeleton JSON into one spSkeletonData, or into null and a reason in the error string. The
 * text is parsed into a JSON tree, then a Reader walks it in the order bones, slots, skin,
 * animations, because each part looks up names in the parts stored before it. Records are added to
 * the data as they are read, so a failure at any depth returns false up the chain and the entry
 * function disposes of the half-filled data. Attachments point at regions of the atlas, which
 * therefore has to outlive the data.
 */
#include "platform/linux/skeleton/SkeletonJson.h"

#include "core/json/JsonParser.h"
#include "platform/linux/skeleton/SkeletonAtlas.h"
#include "platform/linux/skeleton/SkeletonData.h"
#include "platform/linux/skeleton/SkeletonHost.h"

#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{

// Indices are 16-bit in the draw path; bigger skeletons are not ours.
const unsigned kMaxCount = 65535;

// A missing key, a value that is not a number and a non-finite number all give the fallback, so a
// wrong type here does not fail the file. The object must be a JSON object or null, since jsoncpp
// throws on a keyed lookup in anything else.
float Number(Json::Value const& object, char const* key, float fallback)
{
    Json::Value const& value = object[key];
    if (!value.isNumeric())
        return fallback;
    double number = value.asDouble();
    return std::isfinite(number) ? static_cast<float>(number) : fallback;
}

// Accepts both cases and returns -1 for any other character, so 'f' and 'F' give 15 and 'g' gives
// -1.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "rrggbbaa" into four floats 0..1; false when malformed.
bool ReadColor(Json::Value const& object, float* r, float* g, float* b, float* a)
{
    // No colour is not an error: the caller's values stay as they are, which is opaque white for a
    // new slot or attachment.
    if (!object.isMember("color"))
        return true;
    Json::Value const& value = object["color"];
    if (!value.isString() || value.asString().size() != 8)
        return false;
    std::string text = value.asString();
    float* channels[4] = { r, g, b, a };
    for (int i = 0; i < 4; ++i)
    {
        // Two digits make one channel: "ff8000ff" gives red 255 / 255 = 1, green (8 * 16 + 0) /
        // 255 = about 0.5, blue 0 and alpha 1.
        int high = HexDigit(text[i * 2]);
        int low = HexDigit(text[i * 2 + 1]);
        if (high < 0 || low < 0)
            return false;
        *channels[i] = (high * 16 + low) / 255.0f;
    }
    return true;
}

// Fills the data from the tree for one read. Steps report a failure by storing a reason through
// Fail and returning false; ReadFloats only returns false, and ReadMesh supplies the reason. The
// class owns neither pointer, so after a failure the creator of the data has to dispose of it.
class Reader
{
public:
    Reader(spSkeletonJson* json, spSkeletonData* data) : m_json(json), m_data(data) {}

    bool Read(Json::Value const& root)
    {
        // Checked first because a keyed lookup on an array or a number throws in jsoncpp. A
        // missing section reads as null, which ReadBones refuses and the other sections take as
        // empty.
        if (!root.isObject())
            return Fail("the file is not a JSON object");
        // The && chain stops at the first failure, so no section is read against an incomplete
        // earlier one.
        return ReadBones(root["bones"]) && ReadSlots(root["slots"]) && ReadSkin(root["skins"])
               && ReadAnimations(root["animations"]);
    }

private:
    bool Fail(char const* why)
    {
        m_json->error = why;
        return false;
    }

    bool ReadBones(Json::Value const& bones)
    {
        if (!bones.isArray() || bones.size() == 0 || bones.size() > kMaxCount)
            return Fail("bones must be a non-empty array");
        float scale = m_json->scale;
        for (Json::Value const& bone : bones)
        {
            if (!bone.isObject() || !bone["name"].isString())
                return Fail("a bone has no name");
            spBoneData record;
            record.name = bone["name"].asString();
            // The record is not in the list yet, so a hit is an earlier bone. Names must be unique
            // because parents, slots and timelines refer to bones by name.
            if (spSkeletonData_findBoneIndex(m_data, record.name.c_str()) >= 0)
                return Fail("two bones have the same name");
            // Without a parent key the index stays -1, which marks a root; several roots are
            // accepted.
            if (bone.isMember("parent"))
            {
                if (!bone["parent"].isString())
                    return Fail("a bone's parent is not a name");
                // Only bones already read count: a parent must come before its children.
                record.parentIndex = spSkeletonData_findBoneIndex(m_data, bone["parent"].asCString());
                // A bone that names itself as parent fails too, since it joins the list only at
                // the end of the loop.
                if (record.parentIndex < 0)
                    return Fail("a bone's parent is missing or comes after it");
            }
            // Only distances take the file-wide scale: with a scale of 0.5 an x of 40 is stored as
            // 20, while rotation and the scale factors stay as written.
            record.x = Number(bone, "x", 0) * scale;
            record.y = Number(bone, "y", 0) * scale;
            record.rotation = Number(bone, "rotation", 0);
            record.scaleX = Number(bone, "scaleX", 1);
            record.scaleY = Number(bone, "scaleY", 1);
            record.length = Number(bone, "length", 0) * scale;
            m_data->bones.push_back(record);
        }
        return true;
    }

    bool ReadSlots(Json::Value const& slots)
    {
        if (slots.isNull())
            return true;
        if (!slots.isArray() || slots.size() > kMaxCount)
            return Fail("slots must be an array");
        for (Json::Value const& slot : slots)
        {
            if (!slot.isObject() || !slot["name"].isString() || !slot["bone"].isString())
                return Fail("a slot has no name or bone");
            spSlotData record;
            record.name = slot["name"].asString();
            if (spSkeletonData_findSlotIndex(m_data, record.name.c_str()) >= 0)
                return Fail("two slots have the same name");
            record.boneIndex = spSkeletonData_findBoneIndex(m_data, slot["bone"].asCString());
            if (record.boneIndex < 0)
                return Fail("a slot names a missing bone");
            if (!ReadColor(slot, &record.r, &record.g, &record.b, &record.a))
                return Fail("a slot's colour is malformed");
            if (slot.isMember("attachment"))
            {
                if (!slot["attachment"].isString())
                    return Fail("a slot's attachment is not a name");
                // Kept as a name for now: attachments are read after the slots, and
                // CheckSetupAttachments tests the name then.
                record.attachmentName = slot["attachment"].asString();
            }
            m_data->slots.push_back(record);
        }
        return true;
    }

    bool ReadSkin(Json::Value const& skins)
    {
        // Even without a skin the slots are checked, so a slot that names a setup attachment fails
        // here instead of keeping a name that nothing can resolve.
        if (skins.isNull())
            return CheckSetupAttachments();
        if (!skins.isObject())
            return Fail("skins must be an object");
        // Only the skin called default is read; other skins in the file are ignored.
        Json::Value const& skin = skins["default"];
        if (skin.isNull())
            return CheckSetupAttachments();
        if (!skin.isObject())
            return Fail("the default skin must be an object");
        for (std::string const& slotName : skin.getMemberNames())
        {
            int slotIndex = spSkeletonData_findSlotIndex(m_data, slotName.c_str());
            if (slotIndex < 0)
                return Fail("a skin names a missing slot");
            Json::Value const& entries = skin[slotName];
            if (!entries.isObject())
                return Fail("a skin entry must be an object");
            for (std::string const& name : entries.getMemberNames())
            {
                if (m_data->attachments.size() >= kMaxCount)
                    return Fail("too many attachments");
                // Held by the unique_ptr until it is complete, so a failed read frees it. After
                // the release the data's attachments list owns it and the skin entry only points
                // to it.
                std::unique_ptr<spAttachment> attachment(new spAttachment());
                // Set before the read because the name doubles as the region path when the file
                // gives none.
                attachment->name = name;
                if (!ReadAttachment(entries[name], attachment.get()))
                    return false;
                spSkinEntry entry;
                entry.slotIndex = slotIndex;
                entry.attachment = attachment.get();
                m_data->attachments.push_back(attachment.release());
                m_data->skin.push_back(entry);
            }
        }
        return CheckSetupAttachments();
    }

    bool CheckSetupAttachments()
    {
        // Matched by slot as well as by name: an attachment of the same name under another slot
        // does not count.
        for (size_t i = 0; i < m_data->slots.size(); ++i)
        {
            std::string const& name = m_data->slots[i].attachmentName;
            if (!name.empty() && !spSkeletonData_findAttachment(m_data, static_cast<int>(i), name.c_str()))
                return Fail("a slot's setup attachment is not in the skin");
        }
        return true;
    }

    bool ReadAttachment(Json::Value const& value, spAttachment* attachment)
    {
        if (!value.isObject())
            return Fail("an attachment must be an object");
        // A type that is missing or not a string means region; a path in the same state means the
        // attachment's own name.
        std::string type = value["type"].isString() ? value["type"].asString() : "region";
        std::string path = value["path"].isString() ? value["path"].asString() : attachment->name;
        // Resolved before the type is looked at, because ReadRegion and ReadMesh both compute
        // texture coordinates from the region.
        attachment->region = spAtlas_findRegion(m_json->atlas, path.c_str());
        if (!attachment->region)
            return Fail("an attachment's region is not in the atlas");
        if (!ReadColor(value, &attachment->r, &attachment->g, &attachment->b, &attachment->a))
            return Fail("an attachment's colour is malformed");
        if (type == "region")
            return ReadRegion(value, attachment);
        if (type == "mesh")
            return ReadMesh(value, attachment);
        return Fail("an attachment's type is not region or mesh");
    }

    bool ReadRegion(Json::Value const& value, spAttachment* attachment)
    {
        float scale = m_json->scale;
        attachment->type = SP_ATTACHMENT_REGION;
        attachment->x = Number(value, "x", 0) * scale;
        attachment->y = Number(value, "y", 0) * scale;
        attachment->rotation = Number(value, "rotation", 0);
        attachment->scaleX = Number(value, "scaleX", 1);
        attachment->scaleY = Number(value, "scaleY", 1);
        // A width or height left out becomes 0; the size of the atlas region is not used in its
        // place.
        attachment->width = Number(value, "width", 0) * scale;
        attachment->height = Number(value, "height", 0) * scale;
        spAtlasRegion const* region = attachment->region;
        // Corners in the order bottom-left, top-left, top-right, bottom-right; v grows downwards.
        attachment->uvs = { region->u, region->v2, region->u, region->v, region->u2, region->v, region->u2, region->v2 };
        // The two triangles share the diagonal between corners 0 and 2: bottom-left, top-left,
        // top-right, then top-right, bottom-right, bottom-left.
        attachment->triangles = { 0, 1, 2, 2, 3, 0 };
        attachment->trianglesCount = 6;
        return true;
    }

    bool ReadFloats(Json::Value const& array, std::vector<float>* out, float scale)
    {
        // Twice the limit, since two numbers make one vertex: at most 131070 numbers, or 65535
        // vertices, so the highest index is 65534 and fits in 16 bits.
        if (!array.isArray() || array.size() > kMaxCount * 2)
            return false;
        for (Json::Value const& item : array)
        {
            if (!item.isNumeric() || !std::isfinite(item.asDouble()))
                return false;
            out->push_back(static_cast<float>(item.asDouble()) * scale);
        }
        return true;
    }

    bool ReadMesh(Json::Value const& value, spAttachment* attachment)
    {
        attachment->type = SP_ATTACHMENT_MESH;
        std::vector<float> uvs;
        // Positions take the scale; texture coordinates do not, as they are fractions of the
        // region.
        if (!ReadFloats(value["vertices"], &attachment->vertices, m_json->scale) || !ReadFloats(value["uvs"], &uvs, 1))
            return Fail("a mesh's vertices or uvs are malformed");
        // Both arrays hold pairs, so equal even lengths mean one u, v for each x, y: four vertices
        // need 8 numbers in each array.
        if (attachment->vertices.size() % 2 != 0 || uvs.size() != attachment->vertices.size())
            return Fail("a mesh's uvs do not match its vertices");
        size_t vertexCount = attachment->vertices.size() / 2;
        Json::Value const& triangles = value["triangles"];
        if (!triangles.isArray() || triangles.size() % 3 != 0 || triangles.size() > kMaxCount)
            return Fail("a mesh's triangles are malformed");
        for (Json::Value const& index : triangles)
        {
            // isUInt first: jsoncpp throws when asked for a number in a type it does not fit.
            if (!index.isUInt() || index.asUInt() >= vertexCount)
                return Fail("a mesh's triangle names a missing vertex");
            // The cast loses nothing: the index is below vertexCount, which ReadFloats keeps to
            // 65535 at most.
            attachment->triangles.push_back(static_cast<unsigned short>(index.asUInt()));
        }
        attachment->trianglesCount = static_cast<int>(attachment->triangles.size());
        // Mesh uvs run 0..1 over the region; the draw wants them on the page.
        spAtlasRegion const* region = attachment->region;
        attachment->uvs.resize(uvs.size());
        for (size_t i = 0; i < uvs.size(); i += 2)
        {
            // A linear mapping into the region: with u 0.5 and u2 0.75, a mesh u of 0.5 becomes
            // 0.5 + 0.5 * 0.25 = 0.625.
            attachment->uvs[i] = region->u + uvs[i] * (region->u2 - region->u);
            attachment->uvs[i + 1] = region->v + uvs[i + 1] * (region->v2 - region->v);
        }
        return true;
    }

    // The timeline's type and index must be set before the call: the type decides which fields of
    // a key are read, and the index is the slot in which an attachment name is looked up. The
    // duration is shared by all timelines of the animation and is only ever raised.
    bool ReadKeys(Json::Value const& keys, spTimeline* timeline, float* duration)
    {
        if (!keys.isArray() || keys.size() == 0 || keys.size() > kMaxCount)
            return Fail("a timeline must be a non-empty array of keys");
        // Starting from 0 also refuses negative times. Equal times pass, so two keys may share a
        // moment.
        float previous = 0;
        for (Json::Value const& key : keys)
        {
            if (!key.isObject())
                return Fail("a timeline key must be an object");
            spTimelineKey record;
            record.time = Number(key, "time", 0);
            if (record.time < previous)
                return Fail("timeline keys must be in time order");
            // After the loop this is the last key's time and so the timeline's length: timelines
            // ending at 1.2 and 0.8 give the animation a duration of 1.2.
            previous = record.time;
            float scale = m_json->scale;
            switch (timeline->type)
            {
            case SP_TIMELINE_ROTATE: record.value1 = Number(key, "angle", 0); break;
            case SP_TIMELINE_TRANSLATE:
                record.value1 = Number(key, "x", 0) * scale;
                record.value2 = Number(key, "y", 0) * scale;
                break;
            // A factor left out is 1 rather than 0, and the file-wide scale, which is for
            // distances, is not applied.
            case SP_TIMELINE_SCALE:
                record.value1 = Number(key, "x", 1);
                record.value2 = Number(key, "y", 1);
                break;
            case SP_TIMELINE_ATTACHMENT:
                // A key without a string name keeps the index -1, which stands for no attachment.
                if (key["name"].isString())
                {
                    spAttachment* attachment = spSkeletonData_findAttachment(m_data, timeline->index, key["name"].asCString());
                    if (!attachment)
                        return Fail("an attachment key names an attachment the slot does not have");
                    // The stored number is a position in the whole skin list, counted over all
                    // slots. Each entry has its own attachment object, so just one pointer
                    // matches.
                    for (size_t i = 0; i < m_data->skin.size(); ++i)
                        if (m_data->skin[i].attachment == attachment)
                            record.attachment = static_cast<int>(i);
                }
                break;
            }
            timeline->keys.push_back(record);
        }
        *duration = std::max(*duration, previous);
        return true;
    }

    bool ReadAnimation(std::string const& name, Json::Value const& value, spAnimation* animation)
    {
        if (!value.isObject())
            return Fail("an animation must be an object");
        animation->name = name;
        // Any of the loop keys turns looping on: a true "loop" or "looping", or a loop point in seconds.
        animation->loop = (value["loop"].isBool() && value["loop"].asBool())
                          || (value["looping"].isBool() && value["looping"].asBool()) || value["looptime"].isNumeric()
                          || value["looppoint"].isNumeric();
        // Bone and slot timelines are both optional; an animation without them lasts as long as
        // its duration key says, or 0 without one.
        Json::Value const& bones = value["bones"];
        if (!bones.isNull() && !bones.isObject())
            return Fail("an animation's bones must be an object");
        if (bones.isObject())
        {
            for (std::string const& boneName : bones.getMemberNames())
            {
                int bone = spSkeletonData_findBoneIndex(m_data, boneName.c_str());
                if (bone < 0)
                    return Fail("a timeline names a missing bone");
                Json::Value const& timelines = bones[boneName];
                if (!timelines.isObject())
                    return Fail("a bone's timelines must be an object");
                for (std::string const& kind : timelines.getMemberNames())
                {
                    spTimeline timeline;
                    timeline.index = bone;
                    if (kind == "rotate")
                        timeline.type = SP_TIMELINE_ROTATE;
                    else if (kind == "translate")
                        timeline.type = SP_TIMELINE_TRANSLATE;
                    else if (kind == "scale")
                        timeline.type = SP_TIMELINE_SCALE;
                    else
                        return Fail("a bone timeline is not rotate, translate or scale");
                    if (!ReadKeys(timelines[kind], &timeline, &animation->duration))
                        return false;
                    animation->timelines.push_back(timeline);
                }
            }
        }
        Json::Value const& slots = value["slots"];
        if (!slots.isNull() && !slots.isObject())
            return Fail("an animation's slots must be an object");
        if (slots.isObject())
        {
            for (std::string const& slotName : slots.getMemberNames())
            {
                int slot = spSkeletonData_findSlotIndex(m_data, slotName.c_str());
                if (slot < 0)
                    return Fail("a timeline names a missing slot");
                Json::Value const& timelines = slots[slotName];
                if (!timelines.isObject())
                    return Fail("a slot's timelines must be an object");
                for (std::string const& kind : timelines.getMemberNames())
                {
                    // Attachment changes are the one kind of timeline a slot may have; another
                    // kind fails the file rather than being skipped.
                    if (kind != "attachment")
                        return Fail("a slot timeline is not an attachment timeline");
                    spTimeline timeline;
                    timeline.type = SP_TIMELINE_ATTACHMENT;
                    timeline.index = slot;
                    if (!ReadKeys(timelines[kind], &timeline, &animation->duration))
                        return false;
                    animation->timelines.push_back(timeline);
                }
            }
        }
        // The key can lengthen an animation but not cut it: with keys up to 1.5, a duration of 1
        // leaves 1.5 and a duration of 2 gives 2.
        if (value["duration"].isNumeric())
            animation->duration = std::max(animation->duration, Number(value, "duration", 0));
        return true;
    }

    bool ReadAnimations(Json::Value const& animations)
    {
        if (animations.isNull())
            return true;
        if (!animations.isObject() || animations.size() > kMaxCount)
            return Fail("animations must be an object");
        // jsoncpp returns member names in sorted order, so animations are stored by name and not
        // in file order.
        std::vector<std::string> names = animations.getMemberNames();
        // The extra element keeps the request above zero bytes for an empty object and leaves a
        // null after the last animation. The calloc pairs with the free in spSkeletonData_dispose.
        m_data->animations = static_cast<spAnimation**>(std::calloc(names.size() + 1, sizeof(spAnimation*)));
        for (std::string const& name : names)
        {
            spAnimation* animation = new spAnimation();
            // Listed and counted before it is read, so when ReadAnimation fails the animation is
            // already where spSkeletonData_dispose deletes it.
            m_data->animations[m_data->animationsCount++] = animation;
            if (!ReadAnimation(name, animations[name], animation))
                return false;
        }
        return true;
    }

    spSkeletonJson* m_json;
    spSkeletonData* m_data;
};

} // namespace

spSkeletonJson* spSkeletonJson_create(spAtlas* atlas)
{
    spSkeletonJson* json = new spSkeletonJson();
    // Borrowed, and needed by the data as well, since attachments keep pointers to its regions.
    // The scale starts at 1 and has to be changed before a read to have an effect on it.
    json->atlas = atlas;
    return json;
}

spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* self, char const* json, int length)
{
    // Bad arguments return null without touching the error text.
    if (!self || !json || length < 0)
        return nullptr;
    // Cleared so that the reason of an earlier failure is not taken for this read's.
    self->error.clear();
    Json::Value root;
    if (!Vantle::JsonParser::Parse(json, json + length, root))
    {
        self->error = "the file is not JSON";
        return nullptr;
    }
    spSkeletonData* data = new spSkeletonData();
    Reader readerOfData(self, data);
    if (!readerOfData.Read(root))
    {
        // Frees the records read before the failure. The reason lives in self->error, not in the
        // data, so it is still there for the caller.
        spSkeletonData_dispose(data);
        return nullptr;
    }
    return data;
}

spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* self, char const* path)
{
    if (!self || !path)
        return nullptr;
    int length = 0;
    char* json = _spUtil_readFile(path, &length);
    if (!json)
    {
        self->error = "the file cannot be read";
        return nullptr;
    }
    spSkeletonData* data = spSkeletonJson_readSkeletonData(self, json, length);
    // The data holds its own copies of the strings, so the file text can go whether or not the
    // read succeeded.
    std::free(json);
    return data;
}

void spSkeletonJson_dispose(spSkeletonJson* self)
{
    // Skeleton data already read stays valid, and the atlas is left to its owner.
    delete self;
}
