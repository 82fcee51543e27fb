#pragma once

#include "ui/components/Component.h"

namespace Vantle
{

/// A swipe view whose pages are its children: "currentPage" is the page shown, and setting
/// "targetPage" asks the view to scroll there over time.
class ComponentSwipie : public Component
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

private:
    PropertyMember<int> m_currentPage;
    PropertyMember<int> m_targetPage;
};

class ComponentSwipie::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentSwipie") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentSwipie::GetTypeInfoStatic(); }
};

} // namespace Vantle
