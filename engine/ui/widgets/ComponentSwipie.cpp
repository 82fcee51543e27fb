/*
 * Adds paging data to a scrolling pane: the current and target page, the paging direction and the
 * scroll limits that follow from it. Page requests are plain property writes. The direction is
 * kept twice, as the property text and as an enum parsed from it after loading, and the scroll
 * limits read the enum to choose between width and height.
 */
#include "ui/widgets/ComponentSwipie.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"

#include <algorithm>

namespace Vantle
{

static const u32 kSwipieCategoryBits = 1;
// Page numbers start at 0, the default of "currentPage", so -1 cannot be mistaken for the first
// page.
static const int kNoTargetPage = -1;
static char const* const kHorizontalText = "horizontal";
static char const* const kVerticalText = "vertical";
static char const* const kWidthProperty = "width";
static char const* const kHeightProperty = "height";

UIComponentTypeInfo& ComponentSwipie::GetTypeInfoStatic()
{
    // Updates, and is never queued for drawing itself: its pages are.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentSwipie"), QuoinUI::GenerateCustomTypeId(), kSwipieCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{1, 0}, &ComponentSwipie::GetContracts,
                                          &ComponentGenericScrollingPane::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentSwipieTypeRegistration = ComponentSwipie::GetTypeInfoStatic();

void ComponentSwipie::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    Component::GetContracts(sets);
}

GameCore::GameCoreEntity* ComponentSwipie::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentSwipie>(ComponentSwipie::GetTypeInfoStatic());
}

ComponentSwipie::ComponentSwipie()
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_currentPage, "currentPage", 0);
    RegisterProperty(m_targetPage, "targetPage", kNoTargetPage);
    RegisterProperty(m_orientationText, "orientation", AsciiString(kHorizontalText));
}

int ComponentSwipie::GetNumPages() const
{
    // Counted afresh by walking the sibling list. The scrollable space is a child too but not a
    // page: with it and three others the result is 3. Without a scrollable space every child
    // counts.
    int pages = 0;
    for (Component const* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child != GetScrollableSpace())
            ++pages;
    }
    return pages;
}

void ComponentSwipie::OnFinishedLoading()
{
    ComponentGenericScrollingPane::OnFinishedLoading();
    // Changes made during loading are ignored by OnPropertyChanged, so the loaded text is picked
    // up here.
    ReadOrientation();
}

void ComponentSwipie::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentGenericScrollingPane::OnPropertyChanged(entry);
    if (entry == &m_orientationText.second && GetFinishedLoading())
        ReadOrientation();
}

void ComponentSwipie::ReadOrientation()
{
    // An unrecognised text resets the direction to unknown instead of keeping the previous one.
    // GetMinScrollPos tests only for vertical, so unknown is measured along the width.
    AsciiString const text = m_orientationText.second.GetValue();
    if (text.EqualsI(AsciiString(kHorizontalText)))
        m_orientation = ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_HORIZONTAL;
    else if (text.EqualsI(AsciiString(kVerticalText)))
        m_orientation = ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_VERTICAL;
    else
        m_orientation = ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_UNKNOWN;
}

float ComponentSwipie::LengthAlongPaging(Component const* component, bool vertical)
{
    UIPropertyMapEntryGeneric const* entry =
        component->GetPropertyMap().GetProperty(AsciiString(vertical ? kHeightProperty : kWidthProperty));
    // The type test makes the downcast below valid; a component lacking the property counts as
    // length 0.
    if (entry == nullptr || entry->GetType() != UIPropertyType::GetPropertyTypeId<float>())
        return 0.0f;
    return static_cast<UIPropertyMapEntry<float> const*>(entry)->GetCachedValue();
}

float ComponentSwipie::GetMinScrollPos() const
{
    ComponentVisual* content = GetScrollableSpace();
    if (content == nullptr)
        return 0.0f;
    bool const vertical = m_orientation == ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_VERTICAL;
    // A view of 300 with content of 900 gives -600, so positions run from -600 to 0. Content of
    // 200 would give 100, which the cap turns into 0: nothing to scroll.
    return std::min(LengthAlongPaging(this, vertical) - LengthAlongPaging(content, vertical), 0.0f);
}

float ComponentSwipie::GetMaxScrollPos() const
{
    return 0.0f;
}

void ComponentSwipie::SetCurrentPage(int page, bool instant)
{
    // The target is dropped before the page is written, so whatever reacts to the new page no
    // longer sees the old target. Without `instant` the target stays as it was. The page number is
    // stored as given, without comparing it with GetNumPages.
    if (instant)
        m_targetPage.second.SetValue(kNoTargetPage);
    m_currentPage.second.SetValue(page);
}

} // namespace Vantle
