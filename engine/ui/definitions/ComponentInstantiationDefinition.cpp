/*
 * Builds, links, copies and frees the tree of UI component nodes that TinyXML elements describe,
 * and answers lookups of their properties, states, styles and animations. Loading starts in
 * LoadFromXml: ParseNode runs first because it sets the type and its template, and properties are
 * parsed by the value types that template gives. The other child elements fill the node's maps or
 * become child nodes, loaded by the same method. A parent owns its children through a doubly
 * linked sibling list, so deleting a node frees its subtree. Animations are stored by name and
 * then by SKU, and a lookup may walk the SKU fallback chain. The saved flag counts on screen
 * roots, which other nodes reach through their parents.
 */
#include "ui/definitions/ComponentInstantiationDefinition.h"

#include "definitions/ComponentBuilderManager.h"
#include "definitions/IEntityBuilder.h"
#include "definitions/UIComponentTypeInfo.h"
#include "definitions/properties/LoadedProperty.h"
#include "definitions/properties/SkuDefinition.h"
#include "definitions/properties/SkuLookup.h"
#include "definitions/textforms/Serialization.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/definitions/ComponentDefinition.h"
#include "ui/definitions/UIDataNames.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>

namespace Vantle
{

static char const* const kScreenTypeName = "ComponentScreen";
static char const* const kChildComponentElement = "component";
static char const* const kScreenElement = "screen";
static char const* const kEditorPrefabElement = "editorPrefab";
static char const* const kPropertyElement = "property";
static char const* const kStatesElement = "states";
static char const* const kStateElement = "state";
static char const* const kAnimationElement = "animation";
static char const* const kSkuAnimsElement = "skuAnims";
static char const* const kSkuElement = "sku";
static char const* const kEventElement = "event";
static char const* const kCommandElement = "command";
static char const* const kParameterElement = "parameter";
static char const* const kWorkspaceElement = "workspace";
static char const* const kWidthElement = "width";
static char const* const kHeightElement = "height";
static char const* const kBindingsElement = "DataSourceBindings";
// Differs from kPropertyElement only in the case of its first letter; it is looked for only among
// the children of a bindings element.
static char const* const kBindingElement = "Property";
static char const* const kNodeTypeAttribute = "type";
static char const* const kVersionAttribute = "version";
// The node's id can come from this attribute or from a property child named by kIdPropertyName.
// Children are read after the attributes, so the property wins when both are present.
static char const* const kIdAttribute = "Id";
static char const* const kStyleAttribute = "style";
static char const* const kNodeNameAttribute = "name";
static char const* const kValueAttribute = "value";
static char const* const kSkuAttribute = "sku";
static char const* const kLocationAttribute = "location";
static char const* const kReferenceAttribute = "reference";
static char const* const kPathAttribute = "path";
static char const* const kIdPropertyName = "id";
// A per-SKU value whose text begins with this character is passed over, so that SKU gets no value
// from the entry.
static const char kSkipValuePrefix = '~';
// Stands for "no size" in both workspace dimensions. ParseWorkspaceNode accepts only sizes above
// 0, so a parsed size can't be mistaken for it.
static const int kNoWorkspaceSize = -1;

// Treats a missing attribute and an empty one alike. Code that accepts an empty value tests for
// null itself instead of calling this.
static bool IsPresent(char const* text)
{
    return text != nullptr && text[0] != '\0';
}

static bool Matches(TiXmlElement const& element, char const* expected)
{
    return QuoinUI::UIDataNames::ElementNameMatches(element.Value(), expected);
}

/// The type record of screens, when the screen type is registered.
static UIComponentTypeInfo* GetScreenTypeInfo()
{
    GameCore::Entities::IEntityBuilder* builder =
        QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(AsciiString(kScreenTypeName));
    return builder != nullptr ? builder->GetTypeInfo() : nullptr;
}

template <typename T>
static bool ItemEquals(T const& item, T const& value)
{
    return item == value;
}

// Text goes through EqualsI instead of ==. MatchDropDownItem returns the list's item and not the
// value it was given, so the spelling in the item list is the one that gets stored.
template <>
bool ItemEquals<AsciiString>(AsciiString const& item, AsciiString const& value)
{
    return item.EqualsI(value);
}

/// A value of a drop-down-only property becomes the item equal to it, or the first item.
template <typename T>
static T MatchDropDownItem(std::vector<T> const& items, T const& value)
{
    for (T const& item : items)
    {
        if (ItemEquals(item, value))
            return item;
    }
    // The list must not be empty, which ParseTypedProperty checks before it calls. With items 10,
    // 20 and 30, a value of 20 gives 20, while 25 matches nothing and gives 10.
    return items.front();
}

// Reads one property element into a new LoadedProperty of type T: the element's own value goes
// under the storage SKU, and each child adds a value for the SKU it names. The template is
// dereferenced, so it must not be null; ParseProperty chooses T from the type that same template
// reports.
template <typename T>
static bool ParseTypedProperty(ComponentDefinition* typeTemplate, SkuDefinition* storageSku,
                               QuoinUI::LoadedPropertyMap& target, TiXmlElement const& element, char const* name)
{
    std::unique_ptr<QuoinUI::LoadedProperty<T>> property(
        new QuoinUI::LoadedProperty<T>(QuoinUI::LoadedPropertyGeneric::Name(name)));
    char const* value = element.Attribute(kValueAttribute);
    // With neither a primary nor a default SKU there is nothing to file the value under, so it is
    // dropped without an error.
    if (value != nullptr && storageSku != nullptr)
        property->GetSkuValues().FindOrAppend(storageSku) = Deserialize<T>(value);
    PropertyDefinition<T> const* definition = typeTemplate->FindPropertyDefinition<T>(AsciiString(name));
    // The list restricts values only when it has entries and the definition asks for it; an empty
    // list would leave MatchDropDownItem without a first item to return.
    bool itemsOnly = definition != nullptr && !definition->GetItems().empty() && definition->m_dropDownItemsOnly;
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    bool result = true;
    for (TiXmlElement const* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        char const* skuName = child->Attribute(kSkuAttribute);
        char const* skuValue = child->Attribute(kValueAttribute);
        // A child without a SKU name or a value attribute ends the reading and makes the result
        // false. An empty value passes this test, since it may be a legitimate text value.
        if (!IsPresent(skuName) || skuValue == nullptr)
        {
            result = false;
            break;
        }
        // Unknown SKUs are skipped, not treated as errors, so data that names a SKU the host
        // doesn't have still loads.
        if (skuValue[0] == kSkipValuePrefix || host == nullptr || !host->SkuExists(AsciiString(skuName)))
            continue;
        T parsed = Deserialize<T>(skuValue);
        if (itemsOnly)
            parsed = MatchDropDownItem(definition->GetItems(), parsed);
        SkuDefinition* sku = host->GetSkuDefinition(AsciiString(skuName));
        if (sku != nullptr)
            property->GetSkuValues().FindOrAppend(sku) = parsed;
    }
    // Values gathered before a bad child are still handed over, even though the result is false. A
    // property without a single value is not stored; the unique_ptr frees it, and release gives up
    // ownership only when the map receives the object.
    if (!property->GetSkuValues().IsEmpty())
        target.SetProperty(property.release());
    return result;
}

ComponentInstantiationDefinition::ComponentInstantiationDefinition() : ComponentInstantiationDefinition(false)
{
}

// The node starts unlinked, saved, included in saving and without a template. The screen flag
// given here is provisional: setting a type later works it out again from the registered builders.
ComponentInstantiationDefinition::ComponentInstantiationDefinition(bool isScreenRoot)
    : m_parent(nullptr), m_previousSibling(nullptr), m_nextSibling(nullptr), m_firstChild(nullptr),
      m_lastChild(nullptr), m_templateChild(0), m_screenRoot(isScreenRoot ? 1 : 0), m_includedInSave(1),
      m_contentIncludedInSave(1), m_typeTemplate(nullptr), m_saved(1), m_workspaceSize(kNoWorkspaceSize, kNoWorkspaceSize)
{
    // The block is a plain byte array without an initialiser of its own, so its bytes would be
    // indeterminate until SetOpaqueBlock is called.
    std::memset(m_opaqueBlock, 0, sizeof(m_opaqueBlock));
}

ComponentInstantiationDefinition::~ComponentInstantiationDefinition()
{
    // A node still linked under a parent would be freed a second time with that parent.
    if (m_parent != nullptr)
        DetachFromParent();
    // Each deleted child detaches itself in its own destructor, which moves m_firstChild on to the
    // next sibling. That is what ends this loop, so the detach step in the destructor must stay.
    while (m_firstChild != nullptr)
        delete m_firstChild;
}

std::size_t ComponentInstantiationDefinition::GetMemoryFootprint() const
{
    return sizeof(*this) + GetMemoryAllocationsSize();
}

ComponentInstantiationDefinition* ComponentInstantiationDefinition::New()
{
    return new ComponentInstantiationDefinition();
}

// The caller owns the returned root. LoadTypeTemplate recomputes the screen flag, so it stays set
// only if the screen type has a registered builder with type information.
ComponentInstantiationDefinition* ComponentInstantiationDefinition::NewScreen()
{
    ComponentInstantiationDefinition* node = new ComponentInstantiationDefinition(true);
    node->m_typeName = AsciiString(kScreenTypeName);
    node->LoadTypeTemplate();
    return node;
}

void ComponentInstantiationDefinition::SetTypeName(AsciiString const& typeName)
{
    m_typeName = typeName;
    LoadTypeTemplate();
}

// Refreshes everything derived from m_typeName and must run after each change of it. An empty name
// clears both the template and the screen flag. Without a host the template becomes null, but the
// flag is still worked out, because it depends on the builders and not on the host.
void ComponentInstantiationDefinition::LoadTypeTemplate()
{
    if (m_typeName.IsEmpty())
    {
        m_typeTemplate = nullptr;
        m_screenRoot = 0;
        return;
    }
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    m_typeTemplate = host != nullptr ? host->LoadComponentDefinitionXML(m_typeName.GetValue()) : nullptr;
    UpdateScreenRootFlag();
}

// Takes the template from the caller instead of asking the host to load it; the screen flag is
// still derived from the type name.
void ComponentInstantiationDefinition::SetTypeAndTemplate(TypeName const& typeName, ComponentDefinition* typeTemplate)
{
    m_typeName = typeName;
    m_typeTemplate = typeTemplate;
    UpdateScreenRootFlag();
}

// The block must point to at least sizeof(m_opaqueBlock) readable bytes, since exactly that many
// are copied and no length is passed.
void ComponentInstantiationDefinition::SetOpaqueBlock(u8 const* block)
{
    std::memcpy(m_opaqueBlock, block, sizeof(m_opaqueBlock));
}

void ComponentInstantiationDefinition::UpdateScreenRootFlag()
{
    if (m_typeName.IsEmpty())
    {
        m_screenRoot = 0;
        return;
    }
    GameCore::Entities::IEntityBuilder* builder =
        QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(m_typeName.GetValue());
    UIComponentTypeInfo* screenType = GetScreenTypeInfo();
    UIComponentTypeInfo* type = builder != nullptr ? builder->GetTypeInfo() : nullptr;
    // Both type records are needed: if either the node's type or the screen type is not
    // registered, the node counts as an ordinary component.
    m_screenRoot = type != nullptr && screenType != nullptr && type->GetInheritsFrom(*screenType) ? 1 : 0;
}

u32 ComponentInstantiationDefinition::GetPropertyType(AsciiString const& propertyName) const
{
    if (m_typeTemplate == nullptr)
        return kNoPropertyType;
    return m_typeTemplate->GetPropertyType(propertyName);
}

void ComponentInstantiationDefinition::AppendChild(ComponentInstantiationDefinition* child)
{
    InsertChildBefore(child, nullptr);
}

// Links the child in front of the given sibling, or at the end when that is null or not a child of
// this node. This node then owns the child, which is first taken out of any parent it had.
void ComponentInstantiationDefinition::InsertChildBefore(ComponentInstantiationDefinition* child,
                                                         ComponentInstantiationDefinition* before)
{
    if (child == nullptr || child == this)
        return;
    if (child->m_parent != nullptr)
        child->DetachFromParent();
    // Tested after the detach on purpose. If child and before are the same node, detaching has
    // just cleared its parent, so it is appended: in a, x, b, inserting x before x gives a, b, x
    // and not a node linked to itself.
    if (before != nullptr && before->m_parent != this)
        before = nullptr;
    child->m_parent = this;
    child->m_nextSibling = before;
    // To insert c before b in the list a, b: c takes a as its previous sibling, a then points
    // forward to c, and b points back to c. With no previous sibling c would become the first
    // child, and with no next one the last.
    child->m_previousSibling = before != nullptr ? before->m_previousSibling : m_lastChild;
    if (child->m_previousSibling != nullptr)
        child->m_previousSibling->m_nextSibling = child;
    else
        m_firstChild = child;
    if (before != nullptr)
        before->m_previousSibling = child;
    else
        m_lastChild = child;
}

// Walks the list from the front, so the cost grows with the index. With three children, index 2
// takes two steps to the third; index 3 runs off the end and gives null.
ComponentInstantiationDefinition* ComponentInstantiationDefinition::GetChildAt(u32 index) const
{
    ComponentInstantiationDefinition* child = m_firstChild;
    for (u32 position = 0; child != nullptr && position < index; ++position)
        child = child->m_nextSibling;
    return child;
}

// Takes the node and its subtree out of the parent's list. The parent no longer frees it, so
// ownership passes to the caller. Calling it on a node without a parent does nothing.
void ComponentInstantiationDefinition::DetachFromParent()
{
    if (m_parent == nullptr)
        return;
    // A missing sibling on one side means the node was at that end of the list, so the parent's
    // first or last pointer has to move instead. For an only child both become null.
    if (m_previousSibling != nullptr)
        m_previousSibling->m_nextSibling = m_nextSibling;
    else
        m_parent->m_firstChild = m_nextSibling;
    if (m_nextSibling != nullptr)
        m_nextSibling->m_previousSibling = m_previousSibling;
    else
        m_parent->m_lastChild = m_previousSibling;
    // The links are cleared last because the steps above still read them. A null parent also tells
    // the destructor that there is nothing left to detach.
    m_parent = nullptr;
    m_previousSibling = nullptr;
    m_nextSibling = nullptr;
}

void ComponentInstantiationDefinition::UnlinkChildren()
{
    while (m_firstChild != nullptr)
        m_firstChild->DetachFromParent();
}

ComponentInstantiationDefinition* ComponentInstantiationDefinition::CloneNode() const
{
    ComponentInstantiationDefinition* copy = new ComponentInstantiationDefinition();
    CloneNode(copy);
    return copy;
}

// Copies this node's own data into an existing node, without its children. The target keeps its
// place under its parent, its m_saved flag and its opaque block.
void ComponentInstantiationDefinition::CloneNode(ComponentInstantiationDefinition* target) const
{
    if (target == nullptr)
        return;
    // The target's former children are detached, not deleted, so whoever needs or frees them must
    // hold pointers to them beforehand.
    target->UnlinkChildren();
    target->m_typeName = m_typeName;
    target->m_id = m_id;
    target->m_workspaceSize = m_workspaceSize;
    target->m_styleId = m_styleId;
    if (target != this)
    {
        // The containers are copied only between different nodes. Copying the animations
        // duplicates their keyframe tracks, so later edits to one node's tracks don't show in the
        // other.
        target->m_loadedProperties = m_loadedProperties;
        target->m_dataBindings = m_dataBindings;
        target->m_animations = m_animations;
        target->m_events = m_events;
        target->m_states = m_states;
    }
    target->m_templateChild = m_templateChild;
    target->m_prefab = m_prefab;
    target->m_screenRoot = m_screenRoot;
    target->m_version = m_version;
    target->m_includedInSave = m_includedInSave;
    target->m_contentIncludedInSave = m_contentIncludedInSave;
    target->m_typeTemplate = m_typeTemplate;
}

// Copies the subtree depth first. Children are visited front to back and appended, which keeps
// their order. The returned root has no parent and belongs to the caller.
ComponentInstantiationDefinition* ComponentInstantiationDefinition::CloneTree() const
{
    ComponentInstantiationDefinition* copy = CloneNode();
    for (ComponentInstantiationDefinition* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        copy->AppendChild(child->CloneTree());
    return copy;
}

// Looks only at values loaded on this node; neither the style nor the type template is consulted.
QuoinUI::LoadedPropertyGeneric const* ComponentInstantiationDefinition::TryGetProperty(AsciiString const& propertyName) const
{
    return m_loadedProperties.GetProperty(propertyName);
}

// The result points into m_states, so it should not be kept across changes to that map.
QuoinUI::ComponentStateLoadedData const* ComponentInstantiationDefinition::GetState(AsciiString const& stateName) const
{
    StateMap::const_iterator found = m_states.Find(Text(stateName));
    return found != m_states.End() ? &found->second : nullptr;
}

// The cast only lets both overloads share one body; the other overload reads m_styleId and changes
// no member of this node.
ComponentInstantiationDefinition const* ComponentInstantiationDefinition::GetStyle() const
{
    return const_cast<ComponentInstantiationDefinition*>(this)->GetStyle();
}

ComponentInstantiationDefinition* ComponentInstantiationDefinition::GetStyle()
{
    if (m_styleId.IsEmpty())
        return nullptr;
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    return host != nullptr ? host->GetOrLoadStyle(m_styleId.GetValue()) : nullptr;
}

bool ComponentInstantiationDefinition::FindSkuAnimationMap(AsciiString const& name, SkuAnimationMap const*& map) const
{
    AnimationMap::const_iterator found = m_animations.Find(AnimationMap::Key(name));
    map = found != m_animations.End() ? &found->second : nullptr;
    return map != nullptr;
}

// Exact match on name and SKU, with no fallback to other SKUs. The output is null whenever the
// result is false.
bool ComponentInstantiationDefinition::FindAnimation(AsciiString const& name, AsciiString const& skuName,
                                                     ComponentInstantiationAnimation const*& animation) const
{
    animation = nullptr;
    SkuAnimationMap const* map = nullptr;
    if (!FindSkuAnimationMap(name, map))
        return false;
    SkuAnimationMap::const_iterator found = map->Find(SkuAnimationMap::Key(skuName));
    if (found == map->End())
        return false;
    animation = &found->second;
    return true;
}

// Finds the animation for the SKU itself or, failing that, for the nearest SKU on its fallback
// chain that has one. A null SKU finds nothing.
bool ComponentInstantiationDefinition::TryGetAnimation(AsciiString const& name,
                                                       ComponentInstantiationAnimation const*& animation,
                                                       SkuDefinition const* sku) const
{
    animation = nullptr;
    if (sku == nullptr)
        return false;
    SkuAnimationMap const* map = nullptr;
    if (!FindSkuAnimationMap(name, map) || map->GetCount() == 0)
        return false;
    SkuAnimationMap::const_iterator found = map->Find(SkuAnimationMap::Key(sku->GetName()));
    if (found == map->End())
    {
        QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
        u32 skuCount = host != nullptr ? host->GetSkuCount() : 0;
        SkuDefinition* defaultSku = QuoinUI::GetDefaultSku();
        // The default SKU is the end of the chain, so a miss on it is final.
        if (skuCount == 0 || sku == defaultSku)
            return false;
        SkuDefinition const* current = sku;
        // Say SKU A falls back to B and B to the default D, and only D has an entry. Step 0 tries
        // B and misses, step 1 tries D and finds it. The number of SKUs limits the steps, so a
        // chain that runs in a circle still ends.
        for (u32 step = 0; step < skuCount && found == map->End(); ++step)
        {
            SkuDefinition const* fallback = QuoinUI::GetSkuFallback(current);
            if (fallback == nullptr || fallback == current)
                return false;
            found = map->Find(SkuAnimationMap::Key(fallback->GetName()));
            // Tested after the lookup, so that an entry of the default SKU itself is still found
            // before the walk gives up.
            if (found == map->End() && fallback == defaultSku)
                return false;
            current = fallback;
        }
        if (found == map->End())
            return false;
    }
    animation = &found->second;
    return true;
}

bool ComponentInstantiationDefinition::TryGetAnimation(AsciiString const& name,
                                                       ComponentInstantiationAnimation const*& animation) const
{
    return TryGetAnimation(name, animation, QuoinUI::GetCurrentSku());
}

ComponentInstantiationAnimation* ComponentInstantiationDefinition::AddAnimation(AsciiString const& name,
                                                                                AsciiString const& skuName)
{
    ComponentInstantiationAnimation const* existing = nullptr;
    if (FindAnimation(name, skuName, existing))
    {
        ComponentInstantiationAnimation const* resolved = nullptr;
        TryGetAnimation(name, resolved);
        return const_cast<ComponentInstantiationAnimation*>(resolved);
    }
    SkuAnimationMap& map = m_animations[AnimationMap::Key(name)];
    ComponentInstantiationAnimation& animation = map[SkuAnimationMap::Key(skuName)];
    // The assignment replaces the whole entry, its name fields included, so the names are set
    // after it. It also binds the animation to this node's template.
    animation = ComponentInstantiationAnimation(m_typeTemplate);
    animation.m_name = name;
    animation.m_skuName = skuName;
    return &animation;
}

// The nearest screen root at or above the node decides. A tree without a screen root has no place
// to record changes and reports false.
bool ComponentInstantiationDefinition::IsUnsaved() const
{
    if (m_screenRoot != 0)
        return m_saved != 1;
    return m_parent != nullptr ? m_parent->IsUnsaved() : false;
}

// Clears the saved flag on screen roots on the way up, so a change inside a nested screen can mark
// the screens around it too.
void ComponentInstantiationDefinition::SetUnsaved()
{
    for (ComponentInstantiationDefinition* node = this; node != nullptr; node = node->m_parent)
    {
        if (node->IsUnsaved())
            return;
        if (node->m_screenRoot != 0)
            node->m_saved = 0;
    }
}

// Unlike SetUnsaved, this stops at the nearest screen root: saving a nested screen says nothing
// about the screen that contains it.
void ComponentInstantiationDefinition::SetSaved()
{
    for (ComponentInstantiationDefinition* node = this; node != nullptr; node = node->m_parent)
    {
        if (node->m_screenRoot != 0)
        {
            node->m_saved = 1;
            return;
        }
    }
}

// The SKU under which values without a SKU of their own are filed. It can be null when neither SKU
// is set, and the callers handle that.
SkuDefinition* ComponentInstantiationDefinition::GetStorageSku()
{
    SkuDefinition* primary = QuoinUI::GetPrimarySku();
    return primary != nullptr ? primary : QuoinUI::GetDefaultSku();
}

// Fills this node and, through recursion, its subtree, stopping at the first element that fails;
// what was read until then stays in place. Existing children are not removed, so new ones are
// added after them. Elements with unknown names are skipped.
bool ComponentInstantiationDefinition::LoadFromXml(TiXmlElement const* element, bool templateChild)
{
    m_templateChild = templateChild ? 1 : 0;
    // ParseNode also rejects a null element, which is why the loop below can use it without a
    // test.
    if (!ParseNode(element))
        return false;
    bool result = true;
    for (TiXmlElement const* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (Matches(*child, kChildComponentElement) || Matches(*child, kScreenElement))
        {
            ComponentInstantiationDefinition* node = new ComponentInstantiationDefinition();
            // The child is linked before it loads, so if loading fails it already has an owner and
            // is freed with this node.
            AppendChild(node);
            result = node->LoadFromXml(child, templateChild);
        }
        else if (Matches(*child, kPropertyElement))
            result = ParseProperty(m_loadedProperties, *child);
        else if (Matches(*child, kStatesElement))
            result = ParseStates(*child);
        else if (Matches(*child, kAnimationElement))
            result = ParseAnimation(*child);
        else if (Matches(*child, kSkuAnimsElement))
            result = ParseSkuAnims(*child);
        else if (Matches(*child, kEventElement))
            result = ParseEvent(*child);
        else if (Matches(*child, kWorkspaceElement))
            result = ParseWorkspaceNode(*child);
        else if (Matches(*child, kBindingsElement))
            result = ParseDataSourceBindings(*child);
        else
            result = true;
        if (!result)
            break;
    }
    return result;
}

// Accepts component, screen and editor prefab elements and reads their attributes. A missing or
// empty type is allowed for a screen element or a node already flagged as a screen, which then
// gets the screen type; a bare component element on a new node fails.
bool ComponentInstantiationDefinition::ParseNode(TiXmlElement const* element)
{
    if (element == nullptr)
        return false;
    char const* name = element->Value();
    bool isScreenElement = std::strcmp(name, kScreenElement) == 0;
    if (std::strcmp(name, kChildComponentElement) != 0 && !isScreenElement && std::strcmp(name, kEditorPrefabElement) != 0)
        return false;
    char const* type = element->Attribute(kNodeTypeAttribute);
    if (IsPresent(type))
        SetTypeName(AsciiString(type));
    else if (m_screenRoot == 0 && !isScreenElement)
        return false;
    else
        SetTypeName(AsciiString(kScreenTypeName));
    // Read after SetTypeName, which has just recomputed the flag from the element's type. A screen
    // without the attribute gets an empty version, while a missing id or style leaves the earlier
    // one as it was.
    if (m_screenRoot != 0)
    {
        char const* version = element->Attribute(kVersionAttribute);
        m_version = AsciiString(version != nullptr ? version : "");
    }
    m_saved = 1;
    char const* id = element->Attribute(kIdAttribute);
    if (IsPresent(id))
        m_id = AsciiString(id);
    char const* style = element->Attribute(kStyleAttribute);
    if (IsPresent(style))
        m_styleId = AsciiString(style);
    return true;
}

bool ComponentInstantiationDefinition::ParseProperty(QuoinUI::LoadedPropertyMap& target, TiXmlElement const& element)
{
    char const* name = element.Attribute(kNodeNameAttribute);
    if (!IsPresent(name))
        return false;
    if (AsciiString(name).EqualsI(AsciiString(kIdPropertyName)))
    {
        char const* value = element.Attribute(kValueAttribute);
        m_id = AsciiString(value != nullptr ? value : "");
        return true;
    }
    // The value type comes from the template, not from the XML, so ParseNode must have set the
    // type before any property is read.
    SkuDefinition* sku = GetStorageSku();
    switch (GetPropertyType(AsciiString(name)))
    {
    case UIPropertyType::UIPT_bool:
        return ParseTypedProperty<bool>(m_typeTemplate, sku, target, element, name);
    case UIPropertyType::UIPT_string:
        return ParseTypedProperty<AsciiString>(m_typeTemplate, sku, target, element, name);
    case UIPropertyType::UIPT_vector3:
        return ParseTypedProperty<_Vector3<float>>(m_typeTemplate, sku, target, element, name);
    case UIPropertyType::UIPT_vector2:
        return ParseTypedProperty<_Vector2<float>>(m_typeTemplate, sku, target, element, name);
    case UIPropertyType::UIPT_float:
        return ParseTypedProperty<float>(m_typeTemplate, sku, target, element, name);
    case UIPropertyType::UIPT_rotation:
        return ParseTypedProperty<ComponentRotation>(m_typeTemplate, sku, target, element, name);
    case UIPropertyType::UIPT_int:
        return ParseTypedProperty<int>(m_typeTemplate, sku, target, element, name);
    case UIPropertyType::UIPT_colour:
        return ParseTypedProperty<Colour>(m_typeTemplate, sku, target, element, name);
    case UIPropertyType::UIPT_Vector4:
        return ParseTypedProperty<_Vector4<float>>(m_typeTemplate, sku, target, element, name);
    case UIPropertyType::UIPT_uint:
        return ParseTypedProperty<unsigned int>(m_typeTemplate, sku, target, element, name);
    default:
        // A property the type does not define is not an error: the element is skipped.
        return true;
    }
}

bool ComponentInstantiationDefinition::ParseStates(TiXmlElement const& element)
{
    for (TiXmlElement const* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (Matches(*child, kStateElement) && !ParseState(*child))
            return false;
    }
    return true;
}

bool ComponentInstantiationDefinition::ParseState(TiXmlElement const& element)
{
    char const* name = element.Attribute(kNodeNameAttribute);
    if (!IsPresent(name))
        return false;
    Text key(name);
    // State names must be unique within a node; a second one of the same name fails the load.
    // Since nothing here empties m_states, loading the same states into one node twice fails as
    // well.
    if (m_states.Find(key) != m_states.End())
        return false;
    // The state is entered in the map before its properties are read, so a bad property leaves a
    // partly filled state behind along with the false result.
    QuoinUI::ComponentStateLoadedData& state = m_states[key];
    state.m_name = key;
    char const* location = element.Attribute(kLocationAttribute);
    if (IsPresent(location))
        state.m_location = Deserialize<_Point2D<int>>(location);
    for (TiXmlElement const* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (Matches(*child, kPropertyElement) && !ParseProperty(state.m_properties, *child))
            return false;
    }
    return true;
}

bool ComponentInstantiationDefinition::ParseAnimation(TiXmlElement const& element)
{
    char const* name = element.Attribute(kNodeNameAttribute);
    if (!IsPresent(name))
        return false;
    SkuAnimationMap& map = m_animations[AnimationMap::Key(name)];
    // The element replaces everything stored under this name, for all SKUs. ParseSkuAnims does the
    // same, so if an animation element and a skuAnims element are both named "open", the later one
    // alone remains.
    map = SkuAnimationMap();
    SkuDefinition* sku = GetStorageSku();
    AsciiString skuName = sku != nullptr ? sku->GetName() : AsciiString(SkuDefinition::kDefaultSkuName);
    ComponentInstantiationAnimation& animation = map[SkuAnimationMap::Key(skuName)];
    // LoadFromXml adds to what the animation holds and checks properties against its definition,
    // so it needs a fresh object that is already bound to the template.
    animation = ComponentInstantiationAnimation(m_typeTemplate);
    animation.m_name = AsciiString(name);
    animation.m_skuName = skuName;
    animation.LoadFromXml(element);
    return true;
}

bool ComponentInstantiationDefinition::ParseSkuAnims(TiXmlElement const& element)
{
    char const* name = element.Attribute(kNodeNameAttribute);
    if (!IsPresent(name))
        return false;
    SkuAnimationMap& map = m_animations[AnimationMap::Key(name)];
    map = SkuAnimationMap();
    QuoinUI::IUserInterfaceHost* host = QuoinUI::GetUserInterfaceHost();
    for (TiXmlElement const* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        // Entries with a reference attribute are left out along with foreign elements. If no entry
        // is usable, an empty map remains under the name, and TryGetAnimation treats that as no
        // animation.
        if (!Matches(*child, kSkuElement) || child->Attribute(kReferenceAttribute) != nullptr)
            continue;
        char const* skuName = child->Attribute(kNodeNameAttribute);
        if (skuName == nullptr || host == nullptr || !host->SkuExists(AsciiString(skuName)))
            continue;
        ComponentInstantiationAnimation& animation = map[SkuAnimationMap::Key(skuName)];
        animation = ComponentInstantiationAnimation(m_typeTemplate);
        animation.m_name = AsciiString(name);
        animation.m_skuName = AsciiString(skuName);
        animation.LoadFromXml(*child);
    }
    return true;
}

bool ComponentInstantiationDefinition::ParseEvent(TiXmlElement const& element)
{
    char const* name = element.Attribute(kNodeNameAttribute);
    if (!IsPresent(name))
        return false;
    std::vector<UIEventCommand>& commands = m_events[EventMap::Key(name)];
    // A later event element of the same name replaces the earlier commands instead of adding to
    // them.
    commands.clear();
    for (TiXmlElement const* command = element.FirstChildElement(); command != nullptr;
         command = command->NextSiblingElement())
    {
        if (std::strcmp(command->Value(), kCommandElement) != 0)
            continue;
        std::vector<UIEventCommand::Parameter> parameters;
        for (TiXmlElement const* parameter = command->FirstChildElement(); parameter != nullptr;
             parameter = parameter->NextSiblingElement())
        {
            if (std::strcmp(parameter->Value(), kParameterElement) != 0)
                continue;
            char const* value = parameter->Attribute(kValueAttribute);
            // A parameter without a value is kept as empty text so that the ones after it hold
            // their positions: three parameters with the second lacking a value still give three
            // entries.
            parameters.emplace_back(value != nullptr ? value : "");
        }
        char const* commandName = command->Attribute(kNodeNameAttribute);
        commands.emplace_back(UIEventCommand::Name(commandName != nullptr ? commandName : ""), parameters);
    }
    return true;
}

bool ComponentInstantiationDefinition::ParseWorkspaceNode(TiXmlElement const& element)
{
    int width = kNoWorkspaceSize;
    int height = kNoWorkspaceSize;
    for (TiXmlElement const* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        char const* text = child->GetText();
        if (!IsPresent(text))
            continue;
        if (Matches(*child, kWidthElement))
            width = Deserialize<int>(text);
        else if (Matches(*child, kHeightElement))
            height = Deserialize<int>(text);
    }
    // The size changes only when both parts are positive. A width of 1280 with no height leaves
    // height at -1, so the node keeps the size it had.
    if (width > 0 && height > 0)
        m_workspaceSize = _Point2D<int>(width, height);
    return true;
}

bool ComponentInstantiationDefinition::ParseDataSourceBindings(TiXmlElement const& element)
{
    for (TiXmlElement const* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (!Matches(*child, kBindingElement))
            continue;
        char const* name = child->Attribute(kNodeNameAttribute);
        char const* path = child->Attribute(kPathAttribute);
        if (!IsPresent(name) || !IsPresent(path))
            continue;
        // The binding object is created for the first entry with both a name and a path, so a node
        // without usable bindings doesn't get one here.
        if (m_dataBindings.Get() == nullptr)
            m_dataBindings = new QuoinUI::DataSourceComponentBinding();
        m_dataBindings->SetBinding(AsciiString(name), Deserialize<QuoinUI::DataSourcePath>(path));
    }
    return true;
}

} // namespace Vantle
