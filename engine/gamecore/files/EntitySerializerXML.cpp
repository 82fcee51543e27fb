#include "gamecore/files/EntitySerializerXML.h"

#include "core/base/Endian.h"
#include "core/io/File.h"
#include "core/streams/Base64.h"
#include "core/streams/DataStreamReader.h"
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

/// Only the bytes A to Z fold; every other byte compares exactly.
bool EqualsAsciiNoCase(char const* left, char const* right)
{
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

/// The event object the loader gives a slot that has none: it keeps one text.
class PlainEntityEvent : public EntityEventBase
{
};

/// Tracks how deep the loader has gone; the loader itself stays stateless between loads.
thread_local int t_entityDepth = 0;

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

GameCoreEntity* EntitySerializerXML::LoadEntityCoreFromXML(TiXmlElement const* element, GameCoreEntity* parent)
{
    if (element == nullptr || IsEmptyText(element->Value()))
        return nullptr;
    char const* typeName = element->Value();
    char const* idText = element->Attribute(kAttributeId);
    AsciiString const id(IsEmptyText(idText) ? typeName : idText);

    Entities::IEntityBuilder* builder = QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(AsciiString(typeName));
    bool const unknown = builder == nullptr;
    if (unknown)
        builder = Entities::EntityUnknown::GetTypeInfoStatic().GetBuilder();
    UIComponentTypeInfo* typeInfo = builder->GetTypeInfo();

    if (parent != nullptr)
    {
        GameCoreEntity* existing = parent->GetChild(id);
        if (existing != nullptr)
        {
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
    char const* value = element->Attribute("value");
    entity->SetExplicit(IsEmptyText(value) ? true : Deserialize<bool>(value));
}

void EntitySerializerXML::LoadEntityPrefabAssetFromXML(GameCoreEntity* entity, TiXmlElement const* element)
{
    Assets::EntityAsset asset;
    LoadAssetInfoFromXML(asset, element);
    entity->SetPrefabAsset(asset);
}

void EntitySerializerXML::LoadEntityCustomBlobFromXML(GameCoreEntity* entity, TiXmlElement const* element)
{
    char const* text = element->GetText();
    if (IsEmptyText(text))
        return;
    // Base64 never decodes to more bytes than it has characters.
    unsigned long const capacity = static_cast<unsigned long>(std::strlen(text));
    std::vector<unsigned char> buffer(capacity);
    unsigned long const decoded = Base64::Decode(text, buffer.data(), capacity);
    if (decoded == Base64::kDecodeOutputTooSmall)
        return;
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
        UIPropertyMapEntryGeneric* entry = entity->GetPropertyPtr(nameText);
        if (entry != nullptr)
        {
            entry->SetValueFromString(data);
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
        if (slot.GetEventPtr() == nullptr)
            slot.SetEventPtr(new PlainEntityEvent(), true);
        slot.GetEventPtr()->SetText(AsciiString(value == nullptr ? "" : value));
    }
}

void EntitySerializerXML::LoadAssetInfoFromXML(Assets::EntityAsset& asset, TiXmlElement const* element)
{
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        if (!EqualsAsciiNoCase(child->Value(), kElementFile))
            continue;
        char const* path = child->Attribute("path");
        if (IsBlankText(path))
            return;
        asset.SetAssetFilePath(AsciiString(path));
    }
}

} // namespace Serialization
} // namespace GameCore
} // namespace Vantle
