#pragma once

#include "definitions/EntityBuilderGeneric.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{

class ComponentGenericPageArray;

/// One page of a page array: a plain visual component that knows its owning page array and its
/// page index. Its data-source lookups go through the page array, which answers "^" with the
/// page's element of the bound array; a culled page answers disabled, invisible or frozen as the
/// page array's culling mode says. Main thread only.
class ComponentGenericPage : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentGenericPage();

    /// Each answers the culling table of the owning page array while the page is culled, and the
    /// visual component's answer otherwise.
    bool IsEnabled() const override;
    bool IsVisible() const override;
    bool IsUpdating() const override;
    /// With an owning page array, the page array answers for this page's index; without one, the
    /// parent chain does.
    QuoinUI::IDataSourceReference* GetDataSource(AsciiString const& name) override;
    /// With an owning page array: the names above the page, those beginning with '^' given one
    /// more '^', and "^" for the page's element.
    DataSourceMap GetDataSources() override;

    /// Not owned: the page array guarantees it outlives its pages' use of it; null until adopted.
    ComponentGenericPageArray* GetPageArray() const { return m_pageArray; }
    /// -1 until the page array assigns one.
    int GetPageIndex() const { return m_pageIndex; }
    void SetPagesParent(ComponentGenericPageArray* pageArray) { m_pageArray = pageArray; }
    void SetPagesParentAndIndex(ComponentGenericPageArray* pageArray, int index)
    {
        m_pageArray = pageArray;
        m_pageIndex = index;
    }
    bool IsAutoCulled() const { return m_autoCulled; }

protected:
    /// Derived pages that cull themselves set the flag here and report the change themselves.
    void SetAutoCulledFlag(bool culled) { m_autoCulled = culled; }

private:
    /// The page array's culling mode while this page is culled under enabled culling, else none.
    int GetActiveCullingMode() const;

    /// Declared for screen files; lookups use the index the page array assigns.
    PropertyMember<int> m_dataSourceIndex;
    ComponentGenericPageArray* m_pageArray = nullptr;
    int m_pageIndex = -1;
    bool m_autoCulled = false;
};

class ComponentGenericPage::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentGenericPage") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentGenericPage::GetTypeInfoStatic(); }
};

} // namespace Vantle
