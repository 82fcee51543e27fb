#pragma once

#include "ui/widgets/ComponentGenericScrollingPane.h"

namespace Vantle
{

/// How a swipe view lays out its pages: 0 until its "orientation" text is read, or for an unknown
/// text.
namespace ComponentSwipieOrientation
{
enum ComponentSwipieOrientation
{
    COMPONENTSWIPIEORIENTATION_UNKNOWN = 0,
    /// Pages along x.
    COMPONENTSWIPIEORIENTATION_HORIZONTAL = 1,
    /// Pages along y.
    COMPONENTSWIPIEORIENTATION_VERTICAL = 2
};
}

/// A swipe view whose pages are its children other than its scrollable space: "currentPage" is
/// the page shown, and setting "targetPage" asks the view to scroll there over time.
class ComponentSwipie : public ComponentGenericScrollingPane
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);
    class Builder;

    ComponentSwipie();

    /// The number of pages: one per child.
    int GetNumPages() const;
    int GetCurrentPage() const { return m_currentPage.second.GetCachedValue(); }
    int GetTargetPage() const { return m_targetPage.second.GetCachedValue(); }
    /// Asks for a scroll to the page.
    void SetTargetPage(int page) { m_targetPage.second.SetValue(page); }
    /// Shows the page; with `instant` any scroll under way is dropped.
    void SetCurrentPage(int page, bool instant);

    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;

    /// Read from "orientation" once loading has finished.
    ComponentSwipieOrientation::ComponentSwipieOrientation GetOrientation() const { return m_orientation; }
    /// The lowest scroll position along the paging direction: as far as the content is longer
    /// than the view, 0 when it is not.
    float GetMinScrollPos() const;
    /// The highest scroll position along the paging direction: the content's start at the view's.
    float GetMaxScrollPos() const;

private:
    /// "width" along x, "height" along y, of the component.
    static float LengthAlongPaging(Component const* component, bool vertical);
    void ReadOrientation();

    PropertyMember<int> m_currentPage;
    PropertyMember<int> m_targetPage;
    PropertyMember<AsciiString> m_orientationText;
    ComponentSwipieOrientation::ComponentSwipieOrientation m_orientation =
        ComponentSwipieOrientation::COMPONENTSWIPIEORIENTATION_UNKNOWN;
};

class ComponentSwipie::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentSwipie") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentSwipie::GetTypeInfoStatic(); }
};

} // namespace Vantle
