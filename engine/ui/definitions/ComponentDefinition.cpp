/*
 * Builds a component type's schema from its XML file in two stages. Parsing fills the lists this
 * definition owns and asks the host for the base definition, which may load further definitions
 * before it returns. Merging then lays this file's properties over a copy of the base's merged
 * list, so it needs a base that has finished loading. Property lookups read only the merged list
 * and find nothing until that stage has run. Alias links are not merged; they are gathered by
 * walking the base chain on request.
 */
#include "ui/definitions/ComponentDefinition.h"

#include "core/io/File.h"
#include "core/streams/XmlDocumentLoader.h"
#include "definitions/textforms/Serialization.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/definitions/UIDataNames.h"

#include <tinyxml.h>

namespace Vantle
{

static char const* const kRootElement = "componentDefinition";
static char const* const kPropertyDefinitionElement = "propertyDefinition";
static char const* const kPropertyAliasElement = "propertyAlias";
static char const* const kComponentElement = "component";
static char const* const kEditorPrefabsElement = "editorPrefabs";
// Attribute names are looked up by TinyXML in exact case, while element names go through
// `ElementNameMatches`.
static char const* const kBaseDefinitionAttribute = "baseDefinition";
static char const* const kNameAttribute = "name";
static char const* const kTypeAttribute = "type";
static char const* const kPropertyNameAttribute = "propertyName";
static char const* const kTargetAttribute = "target";
static char const* const kFileExtension = ".xml";
static char const* const kReservedPropertyName = "id";

static bool HasText(char const* text)
{
    return text != nullptr && text[0] != '\0';
}

/// A new empty definition of the type id, or null for an id that is not a property type.
static PropertyDefinitionGeneric* CreatePropertyDefinition(UIPropertyType::UIPropertyType type, AsciiString const& name,
                                                           TiXmlElement const& element)
{
    // The value type created here must agree with the type id. `FindPropertyDefinition<T>`
    // compares ids and then does a static cast, so a mismatched pair would make that cast invalid.
    switch (type)
    {
    case UIPropertyType::UIPT_bool:
    {
        PropertyDefinition<bool>* definition = new PropertyDefinition<bool>(name);
        definition->LoadFromXml(element);
        return definition;
    }
    case UIPropertyType::UIPT_string:
    {
        PropertyDefinition<AsciiString>* definition = new PropertyDefinition<AsciiString>(name);
        definition->LoadFromXml(element);
        return definition;
    }
    case UIPropertyType::UIPT_vector3:
    {
        PropertyDefinition<_Vector3<float>>* definition = new PropertyDefinition<_Vector3<float>>(name);
        definition->LoadFromXml(element);
        return definition;
    }
    case UIPropertyType::UIPT_vector2:
    {
        PropertyDefinition<_Vector2<float>>* definition = new PropertyDefinition<_Vector2<float>>(name);
        definition->LoadFromXml(element);
        return definition;
    }
    case UIPropertyType::UIPT_float:
    {
        PropertyDefinition<float>* definition = new PropertyDefinition<float>(name);
        definition->LoadFromXml(element);
        return definition;
    }
    case UIPropertyType::UIPT_rotation:
    {
        PropertyDefinition<ComponentRotation>* definition = new PropertyDefinition<ComponentRotation>(name);
        definition->LoadFromXml(element);
        return definition;
    }
    case UIPropertyType::UIPT_int:
    {
        PropertyDefinition<int>* definition = new PropertyDefinition<int>(name);
        definition->LoadFromXml(element);
        return definition;
    }
    case UIPropertyType::UIPT_colour:
    {
        PropertyDefinition<Colour>* definition = new PropertyDefinition<Colour>(name);
        definition->LoadFromXml(element);
        return definition;
    }
    case UIPropertyType::UIPT_Vector4:
    {
        PropertyDefinition<_Vector4<float>>* definition = new PropertyDefinition<_Vector4<float>>(name);
        definition->LoadFromXml(element);
        return definition;
    }
    case UIPropertyType::UIPT_uint:
    {
        PropertyDefinition<unsigned int>* definition = new PropertyDefinition<unsigned int>(name);
        definition->LoadFromXml(element);
        return definition;
    }
    default:
        // Null makes `ParsePropertyDefinition` drop the element, so an unknown type leaves no
        // entry behind.
        return nullptr;
    }
}

ComponentDefinition::ComponentDefinition() : m_base(nullptr), m_loaded(false), m_loading(false), m_baseRefused(false)
{
}

// Defined here because the header only forward-declares `ComponentInstantiationDefinition`, and
// destroying the template lists needs the complete type.
ComponentDefinition::~ComponentDefinition()
{
}

void ComponentDefinition::ClearParsedContent()
{
    // The merged list goes first because it holds raw pointers to entries of `m_ownProperties`,
    // which the next line destroys.
    m_mergedProperties.clear();
    m_ownProperties.clear();
    m_childTemplates.clear();
    m_editorPrefabs.clear();
    m_aliasLinks.clear();
    m_base = nullptr;
    m_baseRefused = false;
}

void ComponentDefinition::LoadFromXML()
{
    // The `m_loading` half stops re-entry: parsing can load a base whose own chain asks for this
    // definition again.
    if (m_loaded || m_loading)
        return;
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    // The name becomes part of a path, so it is checked before anything is appended to the
    // directory.
    if (host == nullptr || !QuoinUI::UIDataNames::IsPlainFileName(m_name.GetValue()))
        return;
    AsciiString path = host->GetComponentDirectory();
    path.Append(m_name.GetValue());
    path.Append(kFileExtension);
    // The directory is lower-cased along with the name, so the whole path must exist in lower case
    // where file names are case sensitive.
    path = path.ToLowercase();
    if (!File::Exists(path._GetPtr()))
        return;
    TiXmlDocument document;
    if (!XmlDocumentLoader::LoadFile(document, path._GetPtr()))
        return;
    // Set before parsing, since `ParseBaseDefinition` may lead back here through the host. Content
    // of an earlier attempt is dropped only once the new document has been read.
    m_loading = true;
    ClearParsedContent();
    ParseXML(document.FirstChildElement());
    m_loading = false;
    // A base that is not loaded has no complete merged list to copy. Suppose A names B and B names
    // A. While A loads, B gets the unfinished A as its base and stops here, not loaded. Back in A,
    // the chain from B leads to A, so A refuses its base and stops here too.
    if (m_baseRefused || (m_base != nullptr && !m_base->IsLoaded()))
        return;
    MergePropertyDefinitions();
    m_loaded = true;
}

void ComponentDefinition::MergePropertyDefinitions()
{
    // With base properties [width: float, title: string] and own ones [title: string, depth: int],
    // the result is [width, own title, depth]. An override takes the slot of the entry it
    // replaces, so the base's order is kept and new names follow in file order.
    m_mergedProperties.clear();
    // Copies pointers, not definitions. The base still owns these entries and must keep them for
    // as long as this list is used.
    if (m_base != nullptr)
        m_mergedProperties = m_base->m_mergedProperties;
    for (std::unique_ptr<PropertyDefinitionGeneric> const& own : m_ownProperties)
    {
        bool known = false;
        for (PropertyDefinitionGeneric*& merged : m_mergedProperties)
        {
            if (!merged->GetNameString().Equals(own->GetNameString()))
                continue;
            known = true;
            // A redefinition of another type is never used: the earlier definition stays.
            if (merged->GetType() == own->GetType())
                merged = own.get();
            break;
        }
        // Entries added here are seen by later passes, so a name repeated within one file is also
        // merged: the later one wins if the types match, otherwise the first stays.
        if (!known)
            m_mergedProperties.push_back(own.get());
    }
}

void ComponentDefinition::ParseXML(TiXmlElement const* element)
{
    if (element == nullptr || !ValidateComponentDefinitionRoot(element->Value()))
        return;
    ParseBaseDefinition(*element);
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        char const* name = child->Value();
        if (QuoinUI::UIDataNames::ElementNameMatches(name, kPropertyDefinitionElement))
        {
            ParsePropertyDefinition(*child);
        }
        else if (QuoinUI::UIDataNames::ElementNameMatches(name, kPropertyAliasElement))
        {
            char const* propertyName = child->Attribute(kPropertyNameAttribute);
            char const* target = child->Attribute(kTargetAttribute);
            // An alias that lacks either end is dropped, and parsing goes on with the next
            // element.
            if (HasText(propertyName) && HasText(target))
                m_aliasLinks.emplace_back(QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable>(propertyName),
                                          PropertyAliasDefinition(AsciiString(target)));
        }
        else if (QuoinUI::UIDataNames::ElementNameMatches(name, kComponentElement))
        {
            // The list takes ownership before the template is filled, and `back()` then refers to
            // the new entry.
            m_childTemplates.emplace_back(new ComponentInstantiationDefinition());
            m_childTemplates.back()->LoadFromXml(child, true);
        }
        else if (QuoinUI::UIDataNames::ElementNameMatches(name, kEditorPrefabsElement))
        {
            ParseEditorPrefabs(*child);
        }
    }
}

void ComponentDefinition::ParseBaseDefinition(TiXmlElement const& element)
{
    char const* baseName = element.Attribute(kBaseDefinitionAttribute);
    if (!HasText(baseName))
        return;
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    if (host == nullptr)
        return;
    Name interned(baseName);
    // This call can run a full load of the base, including its own bases, before it returns.
    ComponentDefinition* base = host->LoadComponentDefinitionXML(interned.GetValue());
    // A base chain that leads back here would make every walk along it endless.
    for (ComponentDefinition* ancestor = base; ancestor != nullptr; ancestor = ancestor->m_base)
    {
        if (ancestor == this)
        {
            // `m_base` stays null, so the chain remains finite, and the flag makes `LoadFromXML`
            // leave this definition not loaded.
            m_baseRefused = true;
            return;
        }
    }
    m_base = base;
}

void ComponentDefinition::ParsePropertyDefinition(TiXmlElement const& element)
{
    char const* name = element.Attribute(kNameAttribute);
    if (!ValidateNewPropertyDefinitionName(name))
        return;
    char const* type = element.Attribute(kTypeAttribute);
    if (!HasText(type))
        return;
    PropertyDefinitionGeneric* definition = CreatePropertyDefinition(UIPropertyType_Parse(type), AsciiString(name), element);
    if (definition != nullptr)
        m_ownProperties.emplace_back(definition);
}

void ComponentDefinition::ParseEditorPrefabs(TiXmlElement const& element)
{
    for (TiXmlElement const* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (!QuoinUI::UIDataNames::ElementNameMatches(child->Value(), kComponentElement))
            continue;
        // Prefabs are kept apart from the child templates and load with false where `ParseXML`
        // passes true.
        m_editorPrefabs.emplace_back(new ComponentInstantiationDefinition());
        m_editorPrefabs.back()->LoadFromXml(child, false);
    }
}

bool ComponentDefinition::ValidateComponentDefinitionRoot(char const* elementName)
{
    return QuoinUI::UIDataNames::ElementNameMatches(elementName, kRootElement);
}

bool ComponentDefinition::ValidateNewPropertyDefinitionName(char const* name)
{
    if (!HasText(name))
        return false;
    // "ID" and "Id" are refused as well as "id"; the element is then skipped without failing the
    // whole file.
    return !AsciiString(name).EqualsI(AsciiString(kReservedPropertyName));
}

PropertyDefinitionGeneric* ComponentDefinition::FindPropertyDefinition(AsciiString const& name)
{
    for (PropertyDefinitionGeneric* definition : m_mergedProperties)
    {
        if (definition->GetNameString().EqualsText(name))
            return definition;
    }
    return nullptr;
}

PropertyDefinitionGeneric const* ComponentDefinition::FindPropertyDefinition(AsciiString const& name) const
{
    // Casting const away is sound here because the other overload only searches and changes
    // nothing.
    return const_cast<ComponentDefinition*>(this)->FindPropertyDefinition(name);
}

u32 ComponentDefinition::GetPropertyType(AsciiString const& name) const
{
    PropertyDefinitionGeneric const* definition = FindPropertyDefinition(name);
    return definition != nullptr ? static_cast<u32>(definition->GetType()) : kNoPropertyType;
}

void ComponentDefinition::GetAllPropertyAliasLinks(std::vector<PropertyAliasLink const*>& links) const
{
    // This definition's links come before those of its bases, so a caller that takes the first
    // match for a property gets the most derived one. The pointers refer to elements of each
    // definition's `m_aliasLinks` and become invalid if that list is cleared or grows.
    for (ComponentDefinition const* definition = this; definition != nullptr; definition = definition->m_base)
    {
        for (PropertyAliasLink const& link : definition->m_aliasLinks)
            links.push_back(&link);
    }
}

} // namespace Vantle
