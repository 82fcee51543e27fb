#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "definitions/datasources/DataSourcePath.h"
#include "definitions/datasources/DataSourceReferenceBase.h"
#include "ui/widgets/ComponentGenericScrollingPane.h"

#include <json/value.h>

#include <vector>

namespace Vantle
{

class ComponentGenericPage;

/// What a culled page answers when automatic culling is on.
namespace ComponentSwipieCullingMode
{
enum ComponentSwipieCullingMode
{
    /// Culled pages stay enabled, visible and updating.
    COMPONENTSWIPIECULLINGMODE_NONE = 0,
    /// Disabled, invisible and frozen.
    COMPONENTSWIPIECULLINGMODE_SETENABLED = 1,
    /// Invisible and frozen.
    COMPONENTSWIPIECULLINGMODE_SETUPDATING = 2,
    /// Invisible.
    COMPONENTSWIPIECULLINGMODE_SETVISIBLE = 3
};
} // namespace ComponentSwipieCullingMode

/// The base of every component that shows a row of pages. Generic code counts, fetches, resizes
/// and rebuilds the pages through it; and it can make the number of pages follow a JSON array of
/// a data source, filtered and sorted by the source's named operations, each page seeing its own
/// element under the name "^". Abstract: screen files create its subclasses. Main thread only.
class ComponentGenericPageArray : public ComponentGenericScrollingPane
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class ComponentGenericPageDataReference;

    ComponentGenericPageArray();
    ~ComponentGenericPageArray() override;

    /// Rewrites the data-source ids of screens older than the "^" names.
    void OnFinishedLoading() override;
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Refreshes every binding to "^" when the bound source changed or was replaced.
    void Update(float seconds) override;
    /// The editor's lists of element keys, bindable arrays, filter and sorter names.
    bool GetDropDownSourceEntries(Component* component, AsciiString const& source, std::vector<AsciiString>& names) override;
    /// With a page data path: filters and sorts the elements again and resizes the page list.
    void OnDataSourceChanged() override;

    // The page array, answered by the subclasses.

    /// Never negative.
    virtual int GetNumPages() const = 0;
    /// Null when the number is out of range.
    virtual ComponentGenericPage* GetGenericPage(int page) = 0;
    /// Null when that child is not a generic page.
    virtual ComponentGenericPage* GetGenericPageAt(unsigned int index) = 0;
    /// Makes the page list hold exactly that many pages, each told its owner and index.
    virtual void ResizePageArray(unsigned long count) = 0;
    /// Recreates every page at the same count, then lays them out again.
    virtual void RebuildNow() = 0;
    virtual bool IsAutoCullingEnabled() const { return false; }
    virtual ComponentSwipieCullingMode::ComponentSwipieCullingMode GetAutoCullingMode() const
    {
        return ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_NONE;
    }
    /// Scrolls so that the page holding the component is in view; answers whether it did.
    virtual bool SetScrollToPage(Component* component);

    // The data binding.

    /// A page's lookup: "^" is the page's element, "^^..." goes on outward with one caret fewer,
    /// other caret names answer nothing, every other name goes up the parent chain.
    QuoinUI::IDataSourceReference* GetPageDataSource(AsciiString const& name, int pageIndex) const;
    /// The shared "^" reference with no element chosen, for listing the name.
    QuoinUI::IDataSourceReference* GetPageDataSourceTemplate() const;
    /// The structure of one element of the bound array; empty without one.
    QuoinUI::DataSourceSchema GetPageDataSourceSchema() const;
    /// Filters and sorts the bound array's element indices again.
    void RecalculateFilteredDataSource();
    /// Page number i shows element number filtered[i] of the bound array.
    std::vector<u32> const& GetFilteredIndices() const { return m_filteredIndices; }
    QuoinUI::DataSourcePath const& GetPageDataPath() const { return m_pageDataPath; }

    /// Used by subclasses as they adopt pages; a template page gets only the owner.
    void SetPagesParentAndIndex(ComponentGenericPage& page, int index);
    void SetPagesParent(ComponentGenericPage& page);

    /// The nearest generic page at or above the component, and the nearest page array above a
    /// component; null when there is none.
    static ComponentGenericPage* FindAncestorGenericPage(Component* component);
    static ComponentGenericPageArray* FindAncestorGenericPageArray(Component* component);

protected:
    /// Replaces a component loaded as another type by a page of the given type, keeping its id,
    /// place, settings, properties, animations, events and children; a page is answered as it is.
    ComponentGenericPage* ConvertToPage(Component* component, UIComponentTypeInfo& pageType);
    /// Clones the template as the last child of the pages root, enabled, with the id, owner and
    /// index; it finishes loading when this page array has.
    ComponentGenericPage* AddPageFromTemplate(ComponentGenericPage& pageTemplate, Component& pagesRoot,
                                              AsciiString const& id, int index);

private:
    /// Resolves the page data path in the source it names; the null value without one.
    Json::Value const& ResolvePageData(QuoinUI::IDataSourceReference*& source) const;
    bool IsPageDataProperty(UIPropertyMapEntryGeneric const* entry) const;
    void FixupLegacyDataSourceIds();

    PropertyMember<AsciiString> m_pageDataSourcePath;
    PropertyMember<AsciiString> m_pageDataSourceFilterKey;
    PropertyMember<AsciiString> m_pageDataSourceFilterOperator;
    PropertyMember<AsciiString> m_pageDataSourceFilterValue;
    PropertyMember<AsciiString> m_pageDataSourceSorter;
    PropertyMember<AsciiString> m_pageDataSourceSortKey;
    PropertyMember<bool> m_pageDataSourceSortDescending;

    QuoinUI::DataSourcePath m_pageDataPath;
    std::vector<u32> m_filteredIndices;
    SmartPtr<ComponentGenericPageDataReference> m_pageDataReference;
    /// Not owned, only compared: the source found at the previous update.
    QuoinUI::IDataSourceReference* m_lastPageDataSource = nullptr;
    u32 m_lastPageDataSourceModifyCount = 0;
};

namespace Internal
{
/// The id a legacy screen gave a page's data, seen from the component: an id with a '.' whose
/// absolute form is the path of the page array owning the n-th enclosing page becomes n carets;
/// any other id is answered unchanged.
AsciiString RewriteLegacyDataSourceID(Component* component, AsciiString const& id);
/// Rewrites the component's own bindings that way when it sits in a legacy screen.
void FixupLegacyDataSourceID(Component* component);
} // namespace Internal

/// The one "^" reference every page of a page array shares: each lookup points it at the asking
/// page's element, which callers read at once.
class ComponentGenericPageArray::ComponentGenericPageDataReference : public QuoinUI::DataSourceReferenceBase
{
public:
    explicit ComponentGenericPageDataReference(ComponentGenericPageArray* owner);

    QuoinUI::DataSource* GetDataSource() override;
    Json::Value const& GetData() const override { return *m_currentElement; }
    QuoinUI::DataSourceSchema GetSchema() const override;

    /// Null stands for the null value.
    void SetCurrentElement(Json::Value const* element);
    /// The page array is going: the reference answers nothing from now on.
    void ClearOwner() { m_owner = nullptr; }

private:
    /// Not owned: cleared by the page array's destructor.
    ComponentGenericPageArray* m_owner;
    Json::Value const* m_currentElement;
};

} // namespace Vantle
