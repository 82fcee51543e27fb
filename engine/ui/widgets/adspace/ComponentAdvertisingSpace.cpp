/*
 * Keeps a texture widget's size in the proportion given by a text such as 320x50, and keeps hold
 * of its close button child. Changes of width or height only raise flags; the next Update
 * recalculates the other side, so several changes in a frame cost one adjustment. Editor actions
 * skip the flags and copy the dimensions straight into the size. Loading, the first enabled update
 * and a new name raise the request flag, which the next Update lowers while the space is waiting.
 */
#include "ui/widgets/adspace/ComponentAdvertisingSpace.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "gamecore/EntityRegistry.h"
#include "ui/visual/ComponentVisual.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace Vantle
{

static const u32 kAdspaceCategoryBits = 1;
static const float kDefaultCloseButtonSeconds = 5.0f;
static char const kCloseButtonId[] = "closeButton";

UIComponentTypeInfo& ComponentAdvertisingSpace::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentAdvertisingSpace"), QuoinUI::GenerateCustomTypeId(),
                                          kAdspaceCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentTexture::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentAdvertisingSpaceTypeRegistration =
    ComponentAdvertisingSpace::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentAdvertisingSpace::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentAdvertisingSpace>(ComponentAdvertisingSpace::GetTypeInfoStatic());
}

ComponentAdvertisingSpace::ComponentAdvertisingSpace()
    : m_displayState(DISPLAYSTATE_WAITING)
    , m_requestPending(true)
    , m_dimensions(1.0f, 1.0f)
    , m_widthChanged(false)
    , m_heightChanged(false)
    , m_closeButtonTimer(0.0f)
    , m_timerRunning(false)
{
    RegisterProperty(m_adspaceDimensions, "adspaceDimensions", AsciiString());
    RegisterProperty(m_adspaceName, "adspaceName", AsciiString());
    RegisterProperty(m_autoShowCloseButton, "autoShowCloseBtn", true);
    RegisterProperty(m_autoShowCloseButtonInTime, "autoShowCloseBtnInTime", kDefaultCloseButtonSeconds);
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentAdvertisingSpace::~ComponentAdvertisingSpace() = default;

// ---------------------------------------------------------------------------------------------
// Dimensions and size.

void ComponentAdvertisingSpace::ParseAdspaceDimensionsStr()
{
    AsciiString const& text = m_adspaceDimensions.first->GetCachedValue();
    // The search is for a lower-case x only, so "320X50" has no separator and ends as (0, 0).
    char const* separator = text.IsEmpty() ? nullptr : std::strchr(text._GetPtr(), 'x');
    if (separator == nullptr)
    {
        // Zero marks the lack of a proportion; Update tests for it before dividing.
        m_dimensions = _Vector2<float>(0.0f, 0.0f);
        return;
    }
    // A part that cannot be read counts as 0, and then as the least size, 1.
    float const width = static_cast<float>(std::atof(text._GetPtr()));
    // Reading stops at the first character that is not part of a number, which is why the width
    // can be read from the whole text. "320x50" gives 320 and 50, while "x50" gives 0 and 50,
    // raised to 1 and 50.
    float const height = static_cast<float>(std::atof(separator + 1));
    m_dimensions = _Vector2<float>(std::max(width, 1.0f), std::max(height, 1.0f));
}

float ComponentAdvertisingSpace::ReadSize(char const* name)
{
    // Width and height are not members of this class, so they are found by name. The type test
    // guards the cast, and a missing entry reads as 0.
    UIPropertyMapEntryGeneric* entry = GetPropertyPtr(AsciiString(name));
    if (entry == nullptr || entry->GetType() != UIPropertyType::UIPT_float)
        return 0.0f;
    return static_cast<UIPropertyMapEntry<float>*>(entry)->GetCachedValue();
}

void ComponentAdvertisingSpace::WriteSize(char const* name, float value)
{
    UIPropertyMapEntryGeneric* entry = GetPropertyPtr(AsciiString(name));
    // A missing entry, or one of another type, is silently left alone.
    if (entry != nullptr && entry->GetType() == UIPropertyType::UIPT_float)
        static_cast<UIPropertyMapEntry<float>*>(entry)->SetValue(value);
}

void ComponentAdvertisingSpace::ApplyDimensionsToSize()
{
    // The text is parsed again here, so the result does not depend on whether OnPropertyChanged
    // has already run for the same edit.
    ParseAdspaceDimensionsStr();
    WriteSize("width", m_dimensions.x);
    WriteSize("height", m_dimensions.y);
    // Both sides were just written as a matching pair. Flags left raised by those writes would
    // make the next Update recalculate one side needlessly.
    m_widthChanged = false;
    m_heightChanged = false;
}

void ComponentAdvertisingSpace::Update(float seconds)
{
    ComponentTexture::Update(seconds);
    // Without readable dimensions there is no proportion to keep (0 / 0).
    bool const proportioned = m_dimensions.x > 0.0f && m_dimensions.y > 0.0f;
    if (proportioned && (m_heightChanged || m_widthChanged))
    {
        // For 320x50 the aspect is 6.4: a new height of 100 gives a width of 640, and a new width
        // of 160 gives a height of 25.
        float const aspect = m_dimensions.x / m_dimensions.y;
        // The height wins when both changed in the same frame.
        bool const heightLeads = m_heightChanged;
        m_heightChanged = false;
        m_widthChanged = false;
        if (heightLeads)
            WriteSize("width", aspect * ReadSize("height"));
        else
            WriteSize("height", ReadSize("width") / aspect);
        // The write above must not start another adjustment.
        m_heightChanged = false;
        // Writing a side can come back through OnPropertyChanged and raise its flag; left up, it
        // would make the next frame adjust again.
        m_widthChanged = false;
    }
    // The request flag therefore lasts until the first update spent waiting; the display state
    // itself does not change.
    if (m_displayState == DISPLAYSTATE_WAITING && m_requestPending)
        m_requestPending = false;
}

// ---------------------------------------------------------------------------------------------
// Reactions.

void ComponentAdvertisingSpace::OnFinishedLoading()
{
    ComponentTexture::OnFinishedLoading();
    // OnPropertyChanged returns early until loading has finished, so the loaded text is parsed
    // here. Only the proportion is set: the loaded width and height stay until one of them
    // changes.
    ParseAdspaceDimensionsStr();
    m_displayState = DISPLAYSTATE_WAITING;
    m_requestPending = true;
}

void ComponentAdvertisingSpace::EnabledFirstUpdate()
{
    ComponentTexture::EnabledFirstUpdate();
    if (m_displayState == DISPLAYSTATE_WAITING)
        m_requestPending = true;
}

void ComponentAdvertisingSpace::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentTexture::OnPropertyChanged(entry);
    if (entry == nullptr || !GetFinishedLoading())
        return;
    // Entries are told apart by address. New dimensions replace the proportion but raise no size
    // flag, so outside the editor the size follows at the next change of width or height.
    if (entry == m_adspaceDimensions.first)
        ParseAdspaceDimensionsStr();
    else if (entry == GetPropertyPtr(AsciiString("width")))
        m_widthChanged = true;
    else if (entry == GetPropertyPtr(AsciiString("height")))
        m_heightChanged = true;
    else if (entry == m_autoShowCloseButton.first)
        InitAutoShowCloseButtonTimer();
    else if (entry == m_adspaceName.first)
        m_requestPending = true;
    // Only a space that is showing becomes hidden; a waiting one stays waiting when disabled.
    if (entry == GetEnabledEntry() && !GetEnabledEntry()->GetCachedValue() && m_displayState == DISPLAYSTATE_SHOWING)
        m_displayState = DISPLAYSTATE_HIDDEN;
}

void ComponentAdvertisingSpace::OnPropertyEdited(UIPropertyMapEntryGeneric* entry)
{
    ComponentTexture::OnPropertyEdited(entry);
    if (entry == m_adspaceDimensions.first)
        ApplyDimensionsToSize();
}

void ComponentAdvertisingSpace::OnCreatedInEditor()
{
    ComponentTexture::OnCreatedInEditor();
    ApplyDimensionsToSize();
}

// ---------------------------------------------------------------------------------------------
// The close button.

void ComponentAdvertisingSpace::InitAutoShowCloseButtonTimer()
{
    if (m_autoShowCloseButton.first->GetCachedValue())
    {
        // The cast gives null both for a missing child and for one that is not visual; in either
        // case there is nothing to hide and the timer is not started.
        ComponentVisual* button = dynamic_cast<ComponentVisual*>(GetComponent(AsciiString(kCloseButtonId)));
        m_closeButton = button;
        if (button != nullptr)
        {
            button->SetCanRename(false);
            button->SetEnabled(false);
            button->SetVisible(false);
            m_timerRunning = true;
        }
    }
    else
    {
        m_closeButton = nullptr;
        m_timerRunning = false;
    }
    // The count restarts from 0 whether the option was switched on or off.
    m_closeButtonTimer = 0.0f;
}

void ComponentAdvertisingSpace::OnChildAdded(Component* child)
{
    ComponentTexture::OnChildAdded(child);
    // The id is compared without regard to case. A later child with the same id replaces the
    // earlier one, and one that is not visual leaves the pointer null.
    if (child == nullptr || strcasecmp(child->GetId()._GetPtr(), kCloseButtonId) != 0)
        return;
    m_closeButton = dynamic_cast<ComponentVisual*>(child);
}

void ComponentAdvertisingSpace::OnChildRemoved(Component* child)
{
    ComponentTexture::OnChildRemoved(child);
    // Compared by identity, not id, so removing another child that shares the id keeps the current
    // button.
    if (child != nullptr && child == m_closeButton.Get())
        m_closeButton = nullptr;
}

} // namespace Vantle
