/*
 * Turns XML text into a tree of entities and back, with the element name as the type and the id
 * attribute as the key among siblings. Loading takes two steps per element: the core step finds or
 * creates the entity and attaches it to its parent, then the content step sorts the child elements
 * and applies them in a fixed order, recursing for child entities. Saving walks the same tree and
 * appends to one string, using the element names the loader looks for. Custom data travels as
 * little-endian bytes in Base64, so both directions must keep the same byte order.
 */
#include "gamecore/files/EntitySerializerXML.h"

#include "core/base/Endian.h"
#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "core/streams/Base64.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "core/streams/XmlDocumentLoader.h"
#include "definitions/ComponentBuilderManager.h"
#include "definitions/EventCommandNameTable.h"
#include "definitions/IEntityBuilder.h"
#include "definitions/UIComponentTypeInfo.h"
#include "definitions/properties/UIPropertyType.h"
#include "definitions/textforms/Serialization.h"
#include "gamecore/EntityAsset.h"
#include "gamecore/EntityEventBase.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/EntityUnknown.h"
#include "gamecore/GameCoreEntity.h"
#include "gamecore/files/EntityFilePaths.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

namespace Vantle
{
namespace GameCore
{
namespace Serialization
{

namespace
{

char const kAttributeId[] = "id";
char const kElementPrefabAsset[] = "prefabAsset";
char const kElementIsExplicit[] = "isExplicit";
char const kElementProperty[] = "property";
char const kElementEvent[] = "event";
char const kElementDataBlob[] = "dataBlob";
char const kElementFile[] = "file";

/// Entity elements nest at most this deep below the root; a deeper element is not loaded, so a
/// hostile file cannot exhaust the stack through the loader's recursion.
int const kMaxEntityDepth = 256;

struct PropertyTypeName
{
    char const* m_name;
    UIPropertyType::UIPropertyType m_type;
};

// Each type has a short and a prefixed spelling, the short one first. PropertyTypeToName returns
// the first match, so files are written with the short name while both spellings load.
PropertyTypeName const kPropertyTypeNames[] = {
    {"bool", UIPropertyType::UIPT_bool},         {"UIPT_bool", UIPropertyType::UIPT_bool},
    {"string", UIPropertyType::UIPT_string},     {"UIPT_string", UIPropertyType::UIPT_string},
    {"vector3", UIPropertyType::UIPT_vector3},   {"UIPT_vector3", UIPropertyType::UIPT_vector3},
    {"vector2", UIPropertyType::UIPT_vector2},   {"UIPT_vector2", UIPropertyType::UIPT_vector2},
    {"float", UIPropertyType::UIPT_float},       {"UIPT_float", UIPropertyType::UIPT_float},
    {"rotation", UIPropertyType::UIPT_rotation}, {"UIPT_rotation", UIPropertyType::UIPT_rotation},
    {"int", UIPropertyType::UIPT_int},           {"UIPT_int", UIPropertyType::UIPT_int},
    {"uint", UIPropertyType::UIPT_uint},         {"UIPT_uint", UIPropertyType::UIPT_uint},
    {"colour", UIPropertyType::UIPT_colour},     {"UIPT_colour", UIPropertyType::UIPT_colour},
    {"vector4", UIPropertyType::UIPT_Vector4},   {"UIPT_Vector4", UIPropertyType::UIPT_Vector4},
};

/// Room for a typical custom data block before the writer grows.
u32 const kCustomBlobInitialCapacity = 256;

/// Only the bytes A to Z fold; every other byte compares exactly.
bool EqualsAsciiNoCase(char const* left, char const* right)
{
    // Both strings advance together and stop at the first difference or at a shared terminator, so
    // neither is read past its end: "event" against "events" stops where 0 meets 's'. Neither
    // pointer may be null.
    for (;; ++left, ++right)
    {
        unsigned char a = static_cast<unsigned char>(*left);
        unsigned char b = static_cast<unsigned char>(*right);
        if (a >= 'A' && a <= 'Z')
            a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b)
            return false;
        if (a == 0)
            return true;
    }
}

bool IsEmptyText(char const* text)
{
    return text == nullptr || text[0] == '\0';
}

bool IsBlankText(char const* text)
{
    if (text == nullptr)
        return true;
    for (; *text != '\0'; ++text)
    {
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    }
    return true;
}

// Matching is case-sensitive, unlike that of element names. A missing or unlisted name gives the
// string type, so the property still loads as text.
UIPropertyType::UIPropertyType PropertyTypeFromName(char const* name)
{
    if (name != nullptr)
    {
        for (PropertyTypeName const& entry : kPropertyTypeNames)
        {
            if (std::strcmp(entry.m_name, name) == 0)
                return entry.m_type;
        }
    }
    return UIPropertyType::UIPT_string;
}

/// The name the loader reads back as the entry's type; null for types it cannot name, which load
/// back as strings.
char const* PropertyTypeToName(UIPropertyType::UIPropertyType type)
{
    for (PropertyTypeName const& entry : kPropertyTypeNames)
    {
        if (entry.m_type == type)
            return entry.m_name;
    }
    return nullptr;
}

char const kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
char const kFalseText[] = "false";
char const kIndent[] = "    ";

/// Appends text as XML attribute or element text: the five markup characters and control
/// characters become references, everything else is copied, so the loader reads back exactly
/// the text that was written.
void AppendEscaped(std::string& out, char const* text)
{
    static char const kHexDigits[] = "0123456789ABCDEF";
    for (; *text != '\0'; ++text)
    {
        // Unsigned, so that the bytes of a multi-byte UTF-8 character, 0x80 and above, stay out of
        // the control range tested below; where char is signed they would be negative and pass as
        // control characters.
        unsigned char const c = static_cast<unsigned char>(*text);
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (c < 0x20)
            {
                // Two hexadecimal digits are enough below 0x20: a line feed, 0x0A, has high half 0
                // and low half 10, so 0 and A are written. A raw line break in an attribute would
                // be normalised to a space by an XML parser.
                out += "&#x";
                out += kHexDigits[c >> 4];
                out += kHexDigits[c & 0xF];
                out += ';';
            }
            else
                out += static_cast<char>(c);
        }
    }
}

/// Writes one element and its content straight into text, laid out one element a line and
/// indented by depth, without building a document first.
class XmlTextWriter
{
public:
    XmlTextWriter(std::string& out, u32 depth) : m_out(out), m_depth(depth) {}

    /// Starts an element below the one open (or at this writer's depth for the first).
    void Open(char const* name)
    {
        // The start tag is left without its closing bracket so that Attribute can still add to it;
        // the false pushed below records that. The indent is taken before the push: with m_depth 2
        // and one element already open, the new tag is indented three steps.
        BeginContent();
        Indent(m_depth + static_cast<u32>(m_open.size()));
        m_out += '<';
        m_out += name;
        m_open.push_back(false);
    }

    // Call only while the start tag of the innermost open element is unfinished, that is after
    // Open and before any content.
    void Attribute(char const* name, char const* value)
    {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        AppendEscaped(m_out, value);
        m_out += '"';
    }

    /// Ends the open start tag, when it is still open, before content follows.
    void BeginContent()
    {
        if (m_open.empty() || m_open.back())
            return;
        m_out += ">\n";
        m_open.back() = true;
    }

    // Needs an open element, and the name must repeat the one given to Open, since only the
    // content flag is stored. An element without content ends as a self-closing tag. Otherwise the
    // flag is popped before indenting, so the end tag lines up with its start tag.
    void Close(char const* name)
    {
        bool const hasContent = m_open.back();
        m_open.pop_back();
        if (!hasContent)
        {
            m_out += " />\n";
            return;
        }
        Indent(m_depth + static_cast<u32>(m_open.size()));
        m_out += "</";
        m_out += name;
        m_out += ">\n";
    }

    /// An element holding only text, on one line.
    void TextElement(char const* name, char const* value)
    {
        BeginContent();
        Indent(m_depth + static_cast<u32>(m_open.size()));
        m_out += '<';
        m_out += name;
        m_out += '>';
        AppendEscaped(m_out, value);
        m_out += "</";
        m_out += name;
        m_out += ">\n";
    }

private:
    void Indent(u32 depth)
    {
        for (u32 i = 0; i < depth; ++i)
            m_out += kIndent;
    }

    std::string& m_out;
    u32 m_depth;
    /// For each element still open, whether its start tag has been ended for content.
    std::vector<bool> m_open;
};

// An explicit property is written even if its value is unchanged. One that is not explicit is
// written only if it has changed and the entity has no prefab source.
bool ShouldSaveProperty(GameCoreEntity const* entity, UIPropertyMapEntryGeneric const* entry)
{
    if (entry->IsExplicit())
        return true;
    return entity->GetPrefabSource().IsEmpty() && !entry->IsUnchanged();
}

/// The event object the loader gives a slot that has none: it keeps one text.
class PlainEntityEvent : public EntityEventBase
{
};

/// Tracks how deep the loader has gone; the loader itself stays stateless between loads.
thread_local int t_entityDepth = 0;

// Counts one content level for as long as it lives, so every return path gives the level back. The
// count belongs to the thread: a load started while another is running on that thread goes on from
// the outer depth. The root's content is level 1; level 256 passes and 257 is refused. Copying is
// barred because a copy would lower the count without having raised it.
class DepthScope
{
public:
    DepthScope() { ++t_entityDepth; }
    ~DepthScope() { --t_entityDepth; }
    DepthScope(DepthScope const&) = delete;
    DepthScope& operator=(DepthScope const&) = delete;
    bool TooDeep() const { return t_entityDepth > kMaxEntityDepth; }
};

} // namespace

GameCoreEntity* EntitySerializerXML::LoadFromFile(File& file)
{
    bool const loaded = file.Load(nullptr, 0);
    std::vector<char> bytes;
    if (loaded && file.Data() != nullptr && file.Size() != 0)
    {
        char const* data = static_cast<char const*>(file.Data());
        // Copied out so that parsing does not depend on the file's own buffer once it is closed;
        // the close below runs after a failed load too.
        bytes.assign(data, data + file.Size());
    }
    file.Close();
    if (bytes.empty())
        return nullptr;
    TiXmlDocument document;
    if (!XmlDocumentLoader::LoadFromMemory(document, bytes.data(), static_cast<unsigned long>(bytes.size())))
        return nullptr;
    TiXmlElement const* root = document.FirstChildElement();
    if (root == nullptr)
        return nullptr;
    return LoadEntityFromXML(root);
}

GameCoreEntity* EntitySerializerXML::LoadEntityFromXML(TiXmlElement const* element)
{
    // Without a parent there is no sibling to reuse, so this is a newly created entity. If its
    // content is refused it is destroyed here, and the caller gets null and has nothing to free.
    GameCoreEntity* entity = LoadEntityCoreFromXML(element, nullptr);
    if (entity == nullptr)
        return nullptr;
    if (!LoadEntityContentFromXML(entity, element))
    {
        DestroyEntity(entity);
        return nullptr;
    }
    return entity;
}

// Finds or creates the entity for an element without reading its child elements. An element
// without an id takes its type name as id, so a second such sibling of the same type resolves to
// the first one instead of adding another.
GameCoreEntity* EntitySerializerXML::LoadEntityCoreFromXML(TiXmlElement const* element, GameCoreEntity* parent)
{
    if (element == nullptr || IsEmptyText(element->Value()))
        return nullptr;
    char const* typeName = element->Value();
    char const* idText = element->Attribute(kAttributeId);
    AsciiString const id(IsEmptyText(idText) ? typeName : idText);

    Entities::IEntityBuilder* builder = QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(AsciiString(typeName));
    bool const unknown = builder == nullptr;
    // A type with no registered builder is loaded as an EntityUnknown, which is given the element
    // name below so that saving can use it again. This also makes the later cast valid.
    if (unknown)
        builder = Entities::EntityUnknown::GetTypeInfoStatic().GetBuilder();
    UIComponentTypeInfo* typeInfo = builder->GetTypeInfo();

    if (parent != nullptr)
    {
        GameCoreEntity* existing = parent->GetChild(id);
        if (existing != nullptr)
        {
            // An existing child is reused when its type is the requested one or derives from it,
            // and the element's content is then laid over it. The reverse does not hold: if the
            // existing child is only of a base type, the null return makes the caller skip this
            // element.
            UIComponentTypeInfo* existingType = existing->GetTypeInfo();
            if (existingType == typeInfo || (existingType != nullptr && existingType->GetInheritsFrom(*typeInfo)))
                return existing;
            return nullptr;
        }
    }

    GameCoreEntity* entity = builder->Create();
    if (entity == nullptr)
        return nullptr;
    entity->SetId(id);
    if (unknown)
        static_cast<Entities::EntityUnknown*>(entity)->SetUnknownType(typeName);
    if (parent != nullptr)
        parent->AddChild(entity, HierarchyChangeReason::HIERARCHYCHANGEREASON_LOADER);
    return entity;
}

bool EntitySerializerXML::LoadEntityContentFromXML(GameCoreEntity* entity, TiXmlElement const* element)
{
    if (entity == nullptr || element == nullptr)
        return false;
    DepthScope depth;
    if (depth.TooDeep())
        return false;

    // The elements are sorted first and applied afterwards, so a property placed before
    // prefabAsset in the file is still applied after it. Only the first prefabAsset, isExplicit
    // and dataBlob count, while properties, events and children keep their file order. Any name
    // outside the five reserved ones is taken as a child entity.
    TiXmlElement const* prefabAsset = nullptr;
    TiXmlElement const* isExplicit = nullptr;
    TiXmlElement const* dataBlob = nullptr;
    ElementList properties;
    ElementList events;
    ElementList children;
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        char const* name = child->Value();
        if (EqualsAsciiNoCase(name, kElementPrefabAsset))
        {
            if (prefabAsset == nullptr)
                prefabAsset = child;
        }
        else if (EqualsAsciiNoCase(name, kElementIsExplicit))
        {
            if (isExplicit == nullptr)
                isExplicit = child;
        }
        else if (EqualsAsciiNoCase(name, kElementDataBlob))
        {
            if (dataBlob == nullptr)
                dataBlob = child;
        }
        else if (EqualsAsciiNoCase(name, kElementProperty))
            properties.push_back(child);
        else if (EqualsAsciiNoCase(name, kElementEvent))
            events.push_back(child);
        else
            children.push_back(child);
    }

    if (isExplicit != nullptr)
        LoadEntityExplicitFlagFromXML(entity, isExplicit);
    if (prefabAsset != nullptr)
        LoadEntityPrefabAssetFromXML(entity, prefabAsset);
    LoadEntityPropertiesFromXML(entity, properties);
    LoadEntityEventsFromXML(entity, events);
    if (dataBlob != nullptr)
        LoadEntityCustomBlobFromXML(entity, dataBlob);

    // A child that cannot be loaded (an incompatible sibling of the same id, a subtree nested
    // too deep) is skipped; the rest of the file still loads, so the report stays success.
    for (TiXmlElement const* child : children)
        LoadChildEntityFromXML(child, entity);
    // Every child applied its own prefab above, so prefabs apply from the leaves upwards.
    if (entity->HasPrefabAsset())
        entity->ApplyPrefab();
    return true;
}

bool EntitySerializerXML::LoadChildEntityFromXML(TiXmlElement const* element, GameCoreEntity* parent)
{
    GameCoreEntity* entity = LoadEntityCoreFromXML(element, parent);
    if (entity == nullptr)
        return false;
    return LoadEntityContentFromXML(entity, element);
}

void EntitySerializerXML::LoadEntityExplicitFlagFromXML(GameCoreEntity* entity, TiXmlElement const* element)
{
    // The element alone, or with an empty value, means true. The saver writes it only for false,
    // so an entity without it keeps the flag it already has.
    char const* value = element->Attribute("value");
    entity->SetExplicit(IsEmptyText(value) ? true : Deserialize<bool>(value));
}

void EntitySerializerXML::LoadEntityPrefabAssetFromXML(GameCoreEntity* entity, TiXmlElement const* element)
{
    // This only records the asset; the prefab itself is applied at the end of the content step,
    // after the children.
    Assets::EntityAsset asset;
    LoadAssetInfoFromXML(asset, element);
    entity->SetPrefabAsset(asset);
}

void EntitySerializerXML::LoadEntityCustomBlobFromXML(GameCoreEntity* entity, TiXmlElement const* element)
{
    // TinyXML returns the text only when it is the element's first child, and null otherwise.
    // Without text LoadCustomBlob is not called at all.
    char const* text = element->GetText();
    if (IsEmptyText(text))
        return;
    // Base64 never decodes to more bytes than it has characters.
    unsigned long const capacity = static_cast<unsigned long>(std::strlen(text));
    std::vector<unsigned char> buffer(capacity);
    unsigned long const decoded = Base64::Decode(text, buffer.data(), capacity);
    if (decoded == Base64::kDecodeOutputTooSmall)
        return;
    // The reader works on a local buffer, so LoadCustomBlob must take what it needs before it
    // returns. The byte order has to match the writer in SaveEntityToText.
    DataStreamReader reader(buffer.data(), static_cast<u32>(decoded), Endian::ENDIANNESS_LITTLE);
    entity->LoadCustomBlob(reader);
}

void EntitySerializerXML::LoadEntityPropertiesFromXML(GameCoreEntity* entity, ElementList const& elements)
{
    for (TiXmlElement const* element : elements)
    {
        char const* name = element->Attribute("name");
        if (IsEmptyText(name))
            continue;
        char const* data = element->Attribute("data");
        if (data == nullptr)
            data = "";
        AsciiString const nameText(name);
        // A property the entity already has parses the text itself, and the file's type attribute
        // is ignored. That attribute matters only below, where the property has to be created.
        UIPropertyMapEntryGeneric* entry = entity->GetPropertyPtr(nameText);
        if (entry != nullptr)
        {
            entry->SetValueFromString(data);
            // Marking it explicit makes ShouldSaveProperty write it again, even when the loaded
            // value equals the default.
            entry->SetExplicit(true);
            continue;
        }
        UIPropertyMap::Name const internedName(nameText);
        entry = entity->GetPropertyMap().SetOrCreateProperty(PropertyTypeFromName(element->Attribute("type")),
                                                             internedName, data);
        if (entry != nullptr)
            entry->SetExplicit(true);
    }
}

void EntitySerializerXML::LoadEntityEventsFromXML(GameCoreEntity* entity, ElementList const& elements)
{
    for (TiXmlElement const* element : elements)
    {
        char const* name = element->Attribute("name");
        if (IsEmptyText(name))
            continue;
        char const* value = element->Attribute("value");
        QuoinUI::Internal::IDString<QuoinUI::Internal::EventCommandNameTable> const eventName{AsciiString(name)};
        EntityEventMappingInfo& slot = entity->GetOrAddEvent(eventName.GetValue());
        // An event object already in the slot is kept and only its text is replaced. A missing
        // value attribute is stored as empty text.
        if (slot.GetEventPtr() == nullptr)
            slot.SetEventPtr(new PlainEntityEvent(), true);
        slot.GetEventPtr()->SetText(AsciiString(value == nullptr ? "" : value));
    }
}

void EntitySerializerXML::LoadAssetInfoFromXML(Assets::EntityAsset& asset, TiXmlElement const* element)
{
    // The last usable file element wins, but an unusable path ends the scan: with the paths "a",
    // blank and "b", the asset keeps "a" and "b" is not read.
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        if (!EqualsAsciiNoCase(child->Value(), kElementFile))
            continue;
        char const* path = child->Attribute("path");
        // A path that would leave the file systems is as unusable as a blank one.
        if (IsBlankText(path) || !IsContainedEntityPath(path))
            return;
        asset.SetAssetFilePath(AsciiString(path));
    }
}

void EntitySerializerXML::SaveEntityToText(GameCoreEntity* entity, u32 depth, std::string& text)
{
    char const* typeName = entity->GetType()._GetPtr();
    // An unknown entity is written under the element name it was loaded with, so a load and save
    // does not lose a type this program cannot build. If no name was recorded, the entity's own
    // type name is used.
    if (entity->IsInstanceOf(Entities::EntityUnknown::GetTypeInfoStatic()))
    {
        AsciiString const& unknownType = static_cast<Entities::EntityUnknown*>(entity)->GetUnknownType();
        if (!unknownType.IsEmpty())
            typeName = unknownType._GetPtr();
    }
    XmlTextWriter writer(text, depth);
    writer.Open(typeName);
    writer.Attribute(kAttributeId, entity->GetId()._GetPtr());

    if (!entity->IsExplicit())
    {
        writer.Open(kElementIsExplicit);
        writer.Attribute("value", kFalseText);
        writer.Close(kElementIsExplicit);
    }
    if (entity->HasPrefabAsset())
    {
        writer.Open(kElementPrefabAsset);
        writer.Open(kElementFile);
        writer.Attribute("path", entity->GetPrefabAsset().GetAssetFilePath()._GetPtr());
        writer.Close(kElementFile);
        writer.Close(kElementPrefabAsset);
    }

    UIPropertyMap const& map = entity->GetPropertyMap();
    for (auto slot = map.Begin(); slot != map.End(); ++slot)
    {
        UIPropertyMapEntryGeneric const* entry = slot->m_entry;
        // Unnamed entries are left out because the loader skips a property without a name.
        if (entry == nullptr || slot->m_name.IsEmpty() || !ShouldSaveProperty(entity, entry))
            continue;
        writer.Open(kElementProperty);
        writer.Attribute("name", slot->m_name.GetValue()._GetPtr());
        writer.Attribute("data", entry->GetValueAsString()._GetPtr());
        char const* type = PropertyTypeToName(entry->GetType());
        if (type != nullptr)
            writer.Attribute("type", type);
        writer.Close(kElementProperty);
    }

    for (auto const& slot : entity->GetEvents())
    {
        EntityEventBase const* event = slot.second.GetEventPtr();
        if (event == nullptr || slot.first.IsEmpty())
            continue;
        writer.Open(kElementEvent);
        writer.Attribute("name", slot.first.GetValue()._GetPtr());
        writer.Attribute("value", event->GetText()._GetPtr());
        writer.Close(kElementEvent);
    }

    // The entity is asked for custom data on each save; if it writes nothing, the dataBlob element
    // is left out and the loader does not call LoadCustomBlob.
    DataStreamWriter blob(kCustomBlobInitialCapacity, Endian::ENDIANNESS_LITTLE);
    entity->SaveCustomBlob(blob);
    if (blob.GetSize() != 0)
    {
        unsigned long const capacity = Base64::GetRequiredEncodeBufferSize(blob.GetSize());
        std::vector<char> encoded(capacity);
        if (Base64::Encode(blob.GetData(), blob.GetSize(), encoded.data(), capacity))
            writer.TextElement(kElementDataBlob, encoded.data());
    }

    for (GameCoreEntity* child = entity->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // The child gets its own writer, whose list of open elements starts empty and so cannot
        // finish this entity's start tag. Without this call a first child could land inside the
        // unfinished tag; once the tag is ended, the call does nothing.
        writer.BeginContent();
        SaveEntityToText(child, depth + 1, text);
    }
    writer.Close(typeName);
}

std::string EntitySerializerXML::SaveToText(GameCoreEntity* entity)
{
    std::string text;
    // Null gives empty text, without even the declaration.
    if (entity == nullptr)
        return text;
    text = kXmlDeclaration;
    SaveEntityToText(entity, 0, text);
    return text;
}

bool EntitySerializerXML::SaveToFile(GameCoreEntity* entity, char const* path, unsigned int fileSystemId)
{
    if (entity == nullptr || path == nullptr)
        return false;
    // The whole text is built in memory before the file is opened, so the file is not held open
    // while the tree is walked.
    std::string const text = SaveToText(entity);
    File file(path, FileOpenMode::FILEOPENMODE_CREATE, fileSystemId);
    if (!file.Open())
        return false;
    bool const written = file.Write(text.data(), static_cast<unsigned int>(text.size()));
    // Closing renames the written file over the target; after a failed write or rename the file
    // system drops it, the target keeps its previous content, and the save has failed.
    bool const closed = file.Close();
    // Both results were taken separately because the close has to run even when the write failed;
    // joining the two calls with && would skip it.
    return written && closed;
}

} // namespace Serialization
} // namespace GameCore
} // namespace Vantle
