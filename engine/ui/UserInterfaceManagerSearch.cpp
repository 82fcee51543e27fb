// The UI manager's search: components and entities by path, named callbacks, triggers, animations
// played on every screen, and radio-button groups.
#include "ui/UserInterfaceManager.h"

#include "core/base/MissingNames.h"

#include "gamecore/SceneRootType.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "ui/RadioButtonGroup.h"
#include "ui/UIPropertyValue.h"
#include "ui/callbacks/UICallback.h"
#include "ui/components/Component.h"
#include "ui/components/ComponentTrigger.h"
#include "uimath/QuoinUIUtil.h"
#include "ui/widgets/ComponentScreen.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Vantle
{

// Finds components and entities by path, runs named callbacks and keeps radio-button groups
// consistent. A path may start with a word relative to a component, such as "parent", or with the
// id of a scene root; otherwise the search goes down from the given component and then from the
// root. TriggerUICallback wraps CallUICallback so that deletions wait until the callback is over.
// A radio group stores its members in the order they were added, with one default and one selected
// member, and UpdateRadioGroups gives a selection to groups that have none.
static const u32 kParamCountMask = 0xFFFFu;
static const u32 kParamMaxShift = 16;
static char const* const kPathWordThis = "this";
static char const* const kPathWordParent = "parent";
static char const* const kPathWordParentScreen = "parentscreen";
static char const* const kPathWordParentRoot = "parentRoot";
static char const* const kLazyLoaderTypeName = "ComponentLazyLoader";
static char const* const kIsDefaultProperty = "isDefault";
static char const* const kCheckedProperty = "checked";

namespace
{

/// Whether the path is the word, or the word and a separator; `rest` then receives what follows,
/// without its leading dots.
bool MatchPathWord(AsciiString const& path, char const* word, AsciiString& rest)
{
    u32 length = static_cast<u32>(std::strlen(word));
    // Case is ignored. With '.' as the separator, "Parent.title" matches "parent" and leaves
    // "title", while "parent" alone leaves an empty rest.
    if (path.GetLength() < length || !AsciiString(path._GetPtr(), length).EqualsI(AsciiString(word)))
        return false;
    if (path.GetLength() == length)
    {
        rest = AsciiString();
        return true;
    }
    // The word must end here, so "parentscreen" is not taken for "parent" followed by more text.
    // This lets FindComponent test the shorter word first.
    if (!QuoinUIUtil::IsComponentPathSeparator(path._GetPtr()[length]))
        return false;
    char const* text = path._GetPtr() + length;
    // Only dots are skipped; any other separator stays at the front of the rest for the component
    // search to read.
    while (*text == '.')
        ++text;
    rest = AsciiString(text);
    return true;
}

/// The component, or the rest of the path resolved from it; null without a component.
Component* ResolveRest(Component* component, AsciiString const& rest)
{
    if (component == nullptr || rest.IsEmpty())
        return component;
    return component->GetComponent(rest);
}

// Walks up the chain of parent types, so a component of a derived type counts as well. The
// component must not be null.
bool IsOfTypeNamed(Component const* component, char const* typeName)
{
    for (UIComponentTypeInfo* type = component->GetTypeInfo(); type != nullptr; type = type->GetParent())
    {
        if (type->GetTypeName().EqualsI(AsciiString(typeName)))
            return true;
    }
    return false;
}

void SetBoolProperty(Component* component, char const* name, bool value)
{
    UIPropertyMapEntryGeneric* entry = component->GetPropertyMap().GetProperty(AsciiString(name));
    // The type is compared before the cast, since the entry is generic. A missing property, or one
    // that is not a bool, is left alone without notice.
    if (entry != nullptr && entry->GetType() == UIPropertyType::GetPropertyTypeId<bool>())
        static_cast<UIPropertyMapEntry<bool>*>(entry)->SetValue(value);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Search.

Component* UserInterfaceManager::FindComponent(AsciiString const& path)
{
    if (path.IsEmpty())
        return nullptr;
    return GetRootComponent()->GetComponent(path);
}

// Tries the relative words first, then the component's own search, then the root. A path that
// starts with a word does not fall back to the root: if "this.title" is not found under the
// component, the result is null.
Component* UserInterfaceManager::FindComponent(Component* from, AsciiString const& path)
{
    if (from == nullptr)
        return nullptr;
    AsciiString rest;
    if (MatchPathWord(path, kPathWordThis, rest))
        return ResolveRest(from, rest);
    if (MatchPathWord(path, kPathWordParent, rest))
        return ResolveRest(from->GetParent(), rest);
    if (MatchPathWord(path, kPathWordParentScreen, rest))
        return ResolveRest(from->GetParentScreen(), rest);
    if (MatchPathWord(path, kPathWordParentRoot, rest))
    {
        // Takes the nearest ancestor whose type is, or derives from, the lazy loader, starting at
        // the parent so that the component itself is not considered. Without such an ancestor the
        // parent screen is used.
        Component* owner = nullptr;
        for (Component* ancestor = from->GetParent(); ancestor != nullptr && owner == nullptr; ancestor = ancestor->GetParent())
        {
            if (IsOfTypeNamed(ancestor, kLazyLoaderTypeName))
                owner = ancestor;
        }
        return ResolveRest(owner != nullptr ? owner : from->GetParentScreen(), rest);
    }
    Component* found = from->GetComponent(path);
    if (found == nullptr && !path.IsEmpty())
        found = GetRootComponent()->GetComponent(path);
    return found;
}

GameCore::GameCoreEntity* UserInterfaceManager::FindEntity(AsciiString const& path)
{
    // The root ids are turned into strings once, on the first call, and reused afterwards.
    static std::string const s_layerRoot = GameCore::SceneRootType::ToRootNodeIdString(GameCore::SceneRootType::SCENEROOTTYPE_LAYER);
    static std::string const s_screenRoot = GameCore::SceneRootType::ToRootNodeIdString(GameCore::SceneRootType::SCENEROOTTYPE_SCREEN);
    std::string text(path._GetPtr());
    if (text.compare(0, s_layerRoot.size(), s_layerRoot) == 0)
    {
        std::string::size_type start = text.find_first_not_of('.', s_layerRoot.size());
        // A layer root with nothing but dots behind it names no entity.
        if (start == std::string::npos)
            return nullptr;
        return FindLayerEntity(AsciiString(text.c_str() + start));
    }
    if (text.compare(0, s_screenRoot.size(), s_screenRoot) == 0)
    {
        if (text.size() == s_screenRoot.size())
            return nullptr;
        // The rest keeps its leading separator, which the component search reads.
        return GetRootComponent()->GetComponent(AsciiString(text.c_str() + s_screenRoot.size()));
    }
    // A path that starts with '$' but matched neither root above is not looked up as a component
    // name.
    if (text.empty() || text[0] == '$')
        return nullptr;
    return GetRootComponent()->GetComponent(path);
}

// ---------------------------------------------------------------------------------------------
// Named callbacks, triggers and animations.

UIMessageResponse::UIMessageResponse UserInterfaceManager::TriggerUICallback(
    Component* caller, AsciiString const& name, std::vector<UICallback::Parameter> const& parameters)
{
    // Deletions asked for by the callback wait until the update flushes them.
    u32 wasInCallback = m_inCallback;
    // The earlier value is put back afterwards, so a callback started from within another does not
    // lift the delay while the outer one is still running.
    m_inCallback = 1;
    UIMessageResponse::UIMessageResponse result = CallUICallback(caller, name, parameters);
    m_inCallback = wasInCallback;
    return result;
}

UIMessageResponse::UIMessageResponse UserInterfaceManager::CallUICallback(
    Component* caller, AsciiString const& name, std::vector<UICallback::Parameter> const& parameters)
{
    // The screen's own callbacks hide global ones of the same name.
    UICallback* callback = nullptr;
    // Without a caller there is no screen to ask, and only the global callbacks are searched.
    Component* screen = caller != nullptr ? caller->GetParentScreen() : nullptr;
    if (screen != nullptr && screen->IsInstanceOf(ComponentScreen::GetTypeInfoStatic()))
        callback = static_cast<ComponentScreen*>(screen)->FindMemberCallback(name);
    // The loop is skipped when the screen supplied a callback. Names must match exactly here,
    // including case.
    for (auto it = m_callbacks.begin(); callback == nullptr && it != m_callbacks.end(); ++it)
    {
        if ((*it)->GetName().Equals(name))
            callback = it->get();
    }
    if (callback == nullptr)
    {
        MissingNames::Report(MissingNames::kCallback, name._GetPtr() != nullptr ? name._GetPtr() : "",
                             caller != nullptr ? caller->DescribeIdPath() : "a script without a component");
        return UIMessageResponse::Abort;
    }
    // Two limits share one number: the low 16 bits hold the minimum count, the next 16 the
    // maximum, and 0xFFFF means no limit. So 0x00030001 accepts one to three parameters, and
    // 0xFFFF0002 accepts two or more.
    u32 bounds = callback->NumParams();
    u32 minimum = bounds & kParamCountMask;
    u32 maximum = (bounds >> kParamMaxShift) & kParamCountMask;
    u32 count = static_cast<u32>(parameters.size());
    if ((minimum != kParamCountMask && count < minimum) || (maximum != kParamCountMask && count > maximum))
        return UIMessageResponse::Abort;
    return callback->Call(caller, parameters);
}

std::vector<Component*> const& UserInterfaceManager::GetSelectedComponents()
{
    // The result is a reference, so the empty list must be static to outlive the call.
    static const std::vector<Component*> s_none;
    return s_none;
}

std::vector<GameCore::GameCoreEntity*> const& UserInterfaceManager::GetSelectedEntities()
{
    static const std::vector<GameCore::GameCoreEntity*> s_none;
    return s_none;
}

bool UserInterfaceManager::InvokeTrigger(AsciiString const& path, Vantle::SourceLocation const& where)
{
    return !path.IsEmpty() && GetRootComponent()->InvokeTrigger(path, where);
}

// Starts the animation on the root's direct children, enabled or not, and returns the largest
// value they report: 0.5 and 1.2 give 1.2. With no screens the result is 0.
float UserInterfaceManager::PlayAnimation(AsciiString const& name)
{
    float longest = 0.0f;
    for (Component* screen = GetRootComponent()->GetFirstChild(); screen != nullptr; screen = screen->GetNextSibling())
        longest = std::max(longest, screen->PlayAnimation(name, true));
    return longest;
}

// ---------------------------------------------------------------------------------------------
// Radio-button groups.

UserInterfaceManager::RadioButtonGroup* UserInterfaceManager::GetOrCreateRadioGroup(u32 groupId)
{
    // Groups come into being on first use, so the caller never gets null.
    for (auto const& group : m_radioGroups)
    {
        if (group->GetGroupId() == groupId)
            return group.get();
    }
    m_radioGroups.emplace_back(new RadioButtonGroup(groupId));
    return m_radioGroups.back().get();
}

void UserInterfaceManager::UpdateRadioGroups()
{
    for (auto const& group : m_radioGroups)
    {
        // A group with a selection is left as it is. The default is worked out afresh for the
        // others, because isDefault may have changed since the last time.
        if (group->GetSelectedMember() != nullptr)
            continue;
        group->ReSelectDefaultMember();
        // An empty group has no default and stays without a selection.
        if (group->GetDefaultMember() != nullptr)
            group->SetCurrentlySelectedMember(group->GetDefaultMember());
    }
}

// The first member marked isDefault wins; if none is marked, the one added first is taken. The old
// value is cleared beforehand, so an empty group ends up with null.
void UserInterfaceManager::RadioButtonGroup::ReSelectDefaultMember()
{
    m_defaultMember = nullptr;
    for (Component* member : m_members)
    {
        if (QuoinUI::Internal::PropertyValue<bool>(member, kIsDefaultProperty, false))
        {
            m_defaultMember = member;
            return;
        }
    }
    if (!m_members.empty())
        m_defaultMember = m_members.front();
}

// The other members are unchecked before the button is checked, so this pass does not itself
// create a second checked member. Null unchecks the whole group.
void UserInterfaceManager::RadioButtonGroup::SetCurrentlySelectedMember(Component* button)
{
    m_selectedMember = button;
    for (Component* member : m_members)
    {
        if (member != button)
            SetBoolProperty(member, kCheckedProperty, false);
    }
    if (button != nullptr)
        SetBoolProperty(button, kCheckedProperty, true);
}

void UserInterfaceManager::RadioButtonGroup::AddButton(Component* button)
{
    if (button == nullptr || std::find(m_members.begin(), m_members.end(), button) != m_members.end())
        return;
    m_members.push_back(button);
    // A newcomer may arrive checked, so it is unchecked when another member already holds the
    // selection.
    if (m_selectedMember != nullptr && m_selectedMember != button)
        SetBoolProperty(button, kCheckedProperty, false);
    ReSelectDefaultMember();
    // A new button that becomes the default takes the selection over. If A is selected and
    // unmarked and B arrives with isDefault set, B is selected and A unchecked; if A is marked
    // too, A comes first and keeps it. Without any selection the choice is left to
    // UpdateRadioGroups.
    if (m_selectedMember != nullptr && m_selectedMember != button && m_defaultMember == button)
        SetCurrentlySelectedMember(button);
}

void UserInterfaceManager::RadioButtonGroup::RemoveButton(Component* button)
{
    auto found = std::find(m_members.begin(), m_members.end(), button);
    // A button that is not in the group changes nothing.
    if (found == m_members.end())
        return;
    m_members.erase(found);
    bool wasDefault = m_defaultMember == button;
    bool wasSelected = m_selectedMember == button;
    m_defaultMember = nullptr;
    m_selectedMember = nullptr;
    // The button has already left m_members, so it cannot be picked as the default again.
    if (wasDefault)
        ReSelectDefaultMember();
    if (wasSelected && m_defaultMember != nullptr)
        SetCurrentlySelectedMember(m_defaultMember);
}

} // namespace Vantle
