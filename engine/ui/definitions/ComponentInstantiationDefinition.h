#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Point2D.h"
#include "definitions/AnimationNameTable.h"
#include "definitions/ComponentIdTable.h"
#include "definitions/ComponentTypeNameTable.h"
#include "definitions/EventCommandNameTable.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/UIIDStringValueMapCaseInsensitive.h"
#include "definitions/properties/LoadedPropertyMap.h"
#include "ui/callbacks/UIEventCommand.h"
#include "ui/definitions/ComponentInstantiationAnimation.h"
#include "ui/definitions/ComponentStateLoadedData.h"
#include "ui/definitions/DataSourceComponentBinding.h"

#include <cstddef>
#include <vector>

class TiXmlElement;

namespace Vantle
{

class ComponentDefinition;
class SkuDefinition;

/// One node of a tree that describes components to create: type, id, style, property values per
/// SKU, animations per SKU, events, states, data-source bindings and child nodes. A node owns its
/// children and everything it holds except its type template (a component definition the UI
/// manager owns) and its binding table (shared by reference count). One thread at a time.
class ComponentInstantiationDefinition
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::ComponentTypeNameTable> TypeName;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::ComponentIdTable> Id;
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> Text;
    typedef QuoinUI::UIIDStringValueMapCaseInsensitive<ComponentInstantiationAnimation, QuoinUI::Internal::IDStringTableDefault>
        SkuAnimationMap;
    typedef QuoinUI::UIIDStringValueMapCaseInsensitive<SkuAnimationMap, QuoinUI::Internal::AnimationNameTable> AnimationMap;
    typedef QuoinUI::UIIDStringValueMapCaseInsensitive<std::vector<UIEventCommand>, QuoinUI::Internal::EventCommandNameTable>
        EventMap;
    typedef QuoinUI::UIIDStringValueMapCaseInsensitive<QuoinUI::ComponentStateLoadedData, QuoinUI::Internal::IDStringTableDefault>
        StateMap;

    static constexpr u32 kOpaqueBlockSize = 32;
    /// The type of a property the type template does not define.
    static constexpr u32 kNoPropertyType = 255;

    ComponentInstantiationDefinition();
    explicit ComponentInstantiationDefinition(bool isScreenRoot);
    /// Destroys the children first to last.
    virtual ~ComponentInstantiationDefinition();
    ComponentInstantiationDefinition(ComponentInstantiationDefinition const&) = delete;
    ComponentInstantiationDefinition& operator=(ComponentInstantiationDefinition const&) = delete;

    /// The node's own size plus `GetMemoryAllocationsSize`.
    virtual std::size_t GetMemoryFootprint() const;
    virtual std::size_t GetMemoryAllocationsSize() const { return 0; }

    static ComponentInstantiationDefinition* New();
    /// A screen root of type "ComponentScreen".
    static ComponentInstantiationDefinition* NewScreen();

    // Type.

    /// Interns the type name, then `LoadTypeTemplate`.
    void SetTypeName(AsciiString const& typeName);
    /// The type's component definition and whether the type derives from the screen type.
    void LoadTypeTemplate();
    TypeName const& GetTypeName() const { return m_typeName; }
    ComponentDefinition* GetTypeTemplate() const { return m_typeTemplate; }
    /// The type of the template's property of that name; 255 without one.
    u32 GetPropertyType(AsciiString const& propertyName) const;

    // Fields.

    Id const& GetId() const { return m_id; }
    void SetId(AsciiString const& id) { m_id = id; }
    Text const& GetStyleId() const { return m_styleId; }
    void SetStyleId(AsciiString const& styleId) { m_styleId = styleId; }
    Text const& GetVersion() const { return m_version; }
    QuoinUI::LoadedPropertyMap& GetLoadedProperties() { return m_loadedProperties; }
    QuoinUI::LoadedPropertyMap const& GetLoadedProperties() const { return m_loadedProperties; }
    SmartPtr<QuoinUI::DataSourceComponentBinding> const& GetDataBindings() const { return m_dataBindings; }
    AnimationMap const& GetAnimations() const { return m_animations; }
    EventMap const& GetEvents() const { return m_events; }
    StateMap const& GetStates() const { return m_states; }
    bool IsTemplateChild() const { return m_templateChild != 0; }
    /// Components made from the node are prefab instances.
    bool IsPrefab() const { return m_prefab != 0; }
    void SetPrefab(bool prefab) { m_prefab = prefab ? 1 : 0; }
    bool IsScreenRoot() const { return m_screenRoot != 0; }
    bool IsIncludedInSave() const { return m_includedInSave != 0; }
    void SetIncludedInSave(bool included) { m_includedInSave = included ? 1 : 0; }
    bool IsContentIncludedInSave() const { return m_contentIncludedInSave != 0; }
    void SetContentIncludedInSave(bool included) { m_contentIncludedInSave = included ? 1 : 0; }
    /// Width and height; (-1, -1) when none was read.
    _Point2D<int> GetWorkspaceSize() const { return m_workspaceSize; }

    // Fields a binary screen file sets.

    /// Takes the type name and template as given, and sets the screen-root flag as
    /// `LoadTypeTemplate` does.
    void SetTypeAndTemplate(TypeName const& typeName, ComponentDefinition* typeTemplate);
    void SetTemplateChild(bool templateChild) { m_templateChild = templateChild ? 1 : 0; }
    void SetVersion(Text const& version) { m_version = version; }
    /// The `kOpaqueBlockSize` bytes a screen file's header carries; never interpreted.
    u8 const* GetOpaqueBlock() const { return m_opaqueBlock; }
    void SetOpaqueBlock(u8 const* block);
    void SetWorkspaceSize(_Point2D<int> const& size) { m_workspaceSize = size; }
    void SetDataBindings(SmartPtr<QuoinUI::DataSourceComponentBinding> const& bindings) { m_dataBindings = bindings; }
    AnimationMap& GetAnimations() { return m_animations; }
    EventMap& GetEvents() { return m_events; }
    StateMap& GetStates() { return m_states; }

    // Tree.

    ComponentInstantiationDefinition* GetParent() const { return m_parent; }
    ComponentInstantiationDefinition* GetFirstChild() const { return m_firstChild; }
    ComponentInstantiationDefinition* GetNextSibling() const { return m_nextSibling; }
    ComponentInstantiationDefinition* GetLastChild() const { return m_lastChild; }
    /// Takes ownership; a child that has a parent leaves it first.
    void AppendChild(ComponentInstantiationDefinition* child);
    /// Takes ownership and links the child before `before` (a child of this node), or appends.
    void InsertChildBefore(ComponentInstantiationDefinition* child, ComponentInstantiationDefinition* before);
    /// The child at that position, or null.
    ComponentInstantiationDefinition* GetChildAt(u32 index) const;
    /// Unlinks the node from its parent and siblings; it keeps its children. The caller owns it.
    void DetachFromParent();
    /// A new node with this node's content and no children.
    ComponentInstantiationDefinition* CloneNode() const;
    /// Copies this node's content into the target, whose children are unlinked (not destroyed).
    void CloneNode(ComponentInstantiationDefinition* target) const;
    /// A new root with the same shape and content.
    ComponentInstantiationDefinition* CloneTree() const;

    // Lookups.

    QuoinUI::LoadedPropertyGeneric const* TryGetProperty(AsciiString const& propertyName) const;
    QuoinUI::ComponentStateLoadedData const* GetState(AsciiString const& stateName) const;
    /// The style set the style id names; null without one.
    ComponentInstantiationDefinition const* GetStyle() const;
    ComponentInstantiationDefinition* GetStyle();

    // Animations.

    bool FindSkuAnimationMap(AsciiString const& name, SkuAnimationMap const*& map) const;
    /// The animation stored for exactly that SKU name.
    bool FindAnimation(AsciiString const& name, AsciiString const& skuName, ComponentInstantiationAnimation const*& animation) const;
    /// With SKU fallback, bounded by the number of project SKUs.
    bool TryGetAnimation(AsciiString const& name, ComponentInstantiationAnimation const*& animation,
                         SkuDefinition const* sku) const;
    bool TryGetAnimation(AsciiString const& name, ComponentInstantiationAnimation const*& animation) const;
    ComponentInstantiationAnimation* AddAnimation(AsciiString const& name, AsciiString const& skuName);

    // Saved state.

    bool IsUnsaved() const;
    void SetUnsaved();
    void SetSaved();

    // Reading.

    /// Reads a component element and its subtree into this node; true on success. Whatever was
    /// read before a failure stays in the tree.
    bool LoadFromXml(TiXmlElement const* element, bool templateChild);
    bool ParseNode(TiXmlElement const* element);
    bool ParseProperty(QuoinUI::LoadedPropertyMap& target, TiXmlElement const& element);
    bool ParseStates(TiXmlElement const& element);
    bool ParseState(TiXmlElement const& element);
    bool ParseAnimation(TiXmlElement const& element);
    bool ParseSkuAnims(TiXmlElement const& element);
    bool ParseEvent(TiXmlElement const& element);
    bool ParseWorkspaceNode(TiXmlElement const& element);
    bool ParseDataSourceBindings(TiXmlElement const& element);

private:
    void UnlinkChildren();
    /// Screen root when the type's builder exists and its type inherits the screen type.
    void UpdateScreenRootFlag();
    /// The SKU a value without an explicit SKU is stored for: the primary SKU, else the default.
    static SkuDefinition* GetStorageSku();

    ComponentInstantiationDefinition* m_parent;
    ComponentInstantiationDefinition* m_previousSibling;
    ComponentInstantiationDefinition* m_nextSibling;
    ComponentInstantiationDefinition* m_firstChild;
    ComponentInstantiationDefinition* m_lastChild;
    TypeName m_typeName;
    Id m_id;
    Text m_styleId;
    QuoinUI::LoadedPropertyMap m_loadedProperties;
    SmartPtr<QuoinUI::DataSourceComponentBinding> m_dataBindings;
    AnimationMap m_animations;
    EventMap m_events;
    StateMap m_states;
    u32 m_templateChild;
    u32 m_prefab = 0;
    u32 m_screenRoot;
    Text m_version;
    u32 m_includedInSave;
    u32 m_contentIncludedInSave;
    /// Not owned: the UI manager owns every component definition.
    ComponentDefinition* m_typeTemplate;
    u32 m_saved;
    u8 m_opaqueBlock[kOpaqueBlockSize];
    _Point2D<int> m_workspaceSize;
};

} // namespace Vantle
