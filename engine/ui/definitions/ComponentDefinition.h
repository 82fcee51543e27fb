#pragma once

#include "definitions/ComponentTypeNameTable.h"
#include "definitions/IDString.h"
#include "definitions/PropertyNameTable.h"
#include "definitions/properties/PropertyAliasDefinition.h"
#include "definitions/properties/PropertyDefinition.h"
#include "definitions/properties/PropertyDefinitionGeneric.h"
#include "definitions/properties/UIPropertyType.h"

#include <memory>
#include <vector>

class TiXmlElement;

namespace Vantle
{

class ComponentInstantiationDefinition;

/// A free alias of a component definition: a property of the definition (or a base) that is the
/// same value as a property of an inner component.
struct PropertyAliasLink
{
    PropertyAliasLink(QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable> const& propertyName,
                      PropertyAliasDefinition const& target)
        : m_propertyName(propertyName), m_target(target)
    {
    }

    QuoinUI::Internal::IDString<QuoinUI::Internal::PropertyNameTable> m_propertyName;
    PropertyAliasDefinition m_target;
};

/// The schema of one component type, read from its definition file: property definitions merged
/// with those of a base definition, alias links, child component templates every instance gets,
/// and editor prefabs. The UI manager owns every definition and loads each under its
/// component-definition lock; a loaded definition is read without locking.
class ComponentDefinition
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::ComponentTypeNameTable> Name;
    typedef std::vector<std::unique_ptr<ComponentInstantiationDefinition>> Templates;

    /// The type answered for a property no merged definition has.
    static constexpr u32 kNoPropertyType = UIPropertyType::UIPT_Invalid;

    ComponentDefinition();
    ~ComponentDefinition();
    ComponentDefinition(ComponentDefinition const&) = delete;
    ComponentDefinition& operator=(ComponentDefinition const&) = delete;

    Name const& GetName() const { return m_name; }
    void SetName(Name const& name) { m_name = name; }
    bool IsLoaded() const { return m_loaded; }
    /// True while `LoadFromXML` runs; a nested request for this definition (a base chain that
    /// comes back to it) then gets it as it is instead of loading it again.
    bool IsLoading() const { return m_loading; }

    /// Reads the type's file: the component directory, the name and ".xml", lower-cased. A
    /// missing or broken file, a name that is not a plain file name, or a base chain that comes
    /// back to this definition leaves it not loaded; a later request tries again from scratch.
    void LoadFromXML();
    void ParseXML(TiXmlElement const* element);
    void ParseBaseDefinition(TiXmlElement const& element);
    void ParsePropertyDefinition(TiXmlElement const& element);
    void ParseEditorPrefabs(TiXmlElement const& element);

    /// The element name is "componentDefinition", ASCII case ignored.
    static bool ValidateComponentDefinitionRoot(char const* elementName);
    /// False for a null or empty name and for "id" in any case.
    static bool ValidateNewPropertyDefinitionName(char const* name);

    /// The first merged definition of that name (case ignored), or null.
    PropertyDefinitionGeneric* FindPropertyDefinition(AsciiString const& name);
    PropertyDefinitionGeneric const* FindPropertyDefinition(AsciiString const& name) const;
    bool GetHasProperty(AsciiString const& name) const { return FindPropertyDefinition(name) != nullptr; }
    /// The found definition's type, or 255.
    u32 GetPropertyType(AsciiString const& name) const;
    ComponentDefinition* GetParent() { return m_base; }
    ComponentDefinition const* GetParent() const { return m_base; }
    /// Appends this definition's alias links, then the base's, and so on; does not clear first.
    void GetAllPropertyAliasLinks(std::vector<PropertyAliasLink const*>& links) const;

    /// Null unless the found definition is of type T.
    template <typename T>
    PropertyDefinition<T>* FindPropertyDefinition(AsciiString const& name)
    {
        PropertyDefinitionGeneric* found = FindPropertyDefinition(name);
        if (found == nullptr || found->GetType() != UIPropertyType::GetPropertyTypeId<T>())
            return nullptr;
        return static_cast<PropertyDefinition<T>*>(found);
    }
    /// Replaces the default of the property when it is of type T; otherwise nothing.
    template <typename T>
    void SetPropertyDefault(AsciiString const& name, T const& value)
    {
        PropertyDefinition<T>* found = FindPropertyDefinition<T>(name);
        if (found != nullptr)
            found->SetDefaultValue(value);
    }

    /// The merged property definitions: the base's first, then this file's new ones.
    std::vector<PropertyDefinitionGeneric*> const& GetPropertyDefinitions() const { return m_mergedProperties; }
    Templates const& GetChildComponentTemplates() const { return m_childTemplates; }
    Templates const& GetEditorPrefabs() const { return m_editorPrefabs; }
    std::vector<PropertyAliasLink> const& GetPropertyAliasLinks() const { return m_aliasLinks; }

private:
    /// Forgets what an earlier attempt read, so a file read again is not held twice.
    void ClearParsedContent();
    void MergePropertyDefinitions();

    Name m_name;
    std::vector<std::unique_ptr<PropertyDefinitionGeneric>> m_ownProperties;
    /// Not owned: the UI manager keeps every definition until shutdown.
    ComponentDefinition* m_base;
    /// Not owned: entries of the own lists of this definition and of its bases.
    std::vector<PropertyDefinitionGeneric*> m_mergedProperties;
    bool m_loaded;
    bool m_loading;
    /// The base named by the file was refused (it leads back to this definition).
    bool m_baseRefused;
    Templates m_childTemplates;
    Templates m_editorPrefabs;
    std::vector<PropertyAliasLink> m_aliasLinks;
};

} // namespace Vantle
