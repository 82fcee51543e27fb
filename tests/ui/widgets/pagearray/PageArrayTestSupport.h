#pragma once

#include "definitions/datasources/DataSource.h"
#include "definitions/datasources/DataSourceReferenceBase.h"
#include "gamecore/EntityRegistry.h"
#include "ui/widgets/pagearray/ComponentGenericPage.h"
#include "ui/widgets/pagearray/ComponentGenericPageArray.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace PageArrayTestSupport
{

/// A generic page whose culled flag the test sets.
class CullablePage : public Vantle::ComponentGenericPage
{
public:
    using ComponentGenericPage::SetAutoCulledFlag;
};

/// The smallest page array: its pages are children made on request, each told its owner and
/// index; it counts its resizes and remembers what it was asked to scroll to.
class TestPageArray : public Vantle::ComponentGenericPageArray
{
public:
    int GetNumPages() const override { return static_cast<int>(m_pages.size()); }
    Vantle::ComponentGenericPage* GetGenericPage(int page) override
    {
        return page < 0 ? nullptr : GetGenericPageAt(static_cast<unsigned int>(page));
    }
    Vantle::ComponentGenericPage* GetGenericPageAt(unsigned int index) override
    {
        return index < m_pages.size() ? m_pages[index] : nullptr;
    }
    void ResizePageArray(unsigned long count) override
    {
        ++m_resizes;
        while (m_pages.size() > count)
        {
            Vantle::ComponentGenericPage* page = m_pages.back();
            m_pages.pop_back();
            page->DetachFromParent(Vantle::GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
            Vantle::GameCore::DestroyEntity(page);
        }
        while (m_pages.size() < count)
        {
            CullablePage* page = Vantle::GameCore::Internal::CreateEntity<CullablePage>(
                Vantle::ComponentGenericPage::GetTypeInfoStatic());
            page->SetId(Vantle::AsciiString(("page" + std::to_string(m_pages.size())).c_str()));
            AddChild(page, Vantle::GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
            SetPagesParentAndIndex(*page, static_cast<int>(m_pages.size()));
            m_pages.push_back(page);
        }
    }
    void RebuildNow() override {}
    bool IsAutoCullingEnabled() const override { return m_cullingEnabled; }
    Vantle::ComponentSwipieCullingMode::ComponentSwipieCullingMode GetAutoCullingMode() const override
    {
        return m_cullingMode;
    }
    bool SetScrollToPage(Vantle::Component* component) override
    {
        m_scrolledTo.push_back(component);
        return true;
    }

    std::vector<Vantle::ComponentGenericPage*> m_pages;
    int m_resizes = 0;
    bool m_cullingEnabled = false;
    Vantle::ComponentSwipieCullingMode::ComponentSwipieCullingMode m_cullingMode =
        Vantle::ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_NONE;
    std::vector<Vantle::Component*> m_scrolledTo;
};

/// A named data source's reference: its document and filters are the source's.
class TestSourceReference : public Vantle::QuoinUI::DataSourceReferenceBase
{
public:
    TestSourceReference() : m_source(new Vantle::QuoinUI::DataSource()) {}

    Vantle::QuoinUI::DataSource* GetDataSource() override { return m_source.Get(); }
    Json::Value const& GetData() const override { return m_source->GetData(); }
    void Set(Json::Value const& data)
    {
        m_source->SetData(data);
        IncrementModifyCount();
    }

    Vantle::SmartPtr<Vantle::QuoinUI::DataSource> m_source;
};

/// A component that answers one data-source name for its subtree.
class SourceHost : public Vantle::ComponentVisual
{
public:
    Vantle::QuoinUI::IDataSourceReference* GetDataSource(Vantle::AsciiString const& name) override
    {
        if (m_reference.Get() != nullptr && name.Equals(m_name))
            return m_reference.Get();
        return ComponentVisual::GetDataSource(name);
    }
    DataSourceMap GetDataSources() override
    {
        DataSourceMap names = ComponentVisual::GetDataSources();
        if (m_reference.Get() != nullptr)
            names.emplace_back(m_name, Vantle::SmartPtr<Vantle::QuoinUI::IDataSourceReference>(m_reference.Get()));
        return names;
    }

    Vantle::AsciiString m_name = Vantle::AsciiString("items");
    Vantle::SmartPtr<TestSourceReference> m_reference;
};

/// The JSON text as a value; the test's own texts always parse.
Json::Value ParseJson(char const* text);

/// The text of a value, compact, for messages and comparisons.
std::string JsonText(Json::Value const& value);

} // namespace PageArrayTestSupport
