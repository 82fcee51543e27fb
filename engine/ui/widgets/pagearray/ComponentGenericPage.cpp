/*
 * Lets a page answer for its state and data sources through the page array it belongs to. While
 * the array culls the page, the state queries return false without touching the page's own flags,
 * so these take effect again as soon as culling ends. Data source lookups go to the array with the
 * page's index, and the list of names is shifted by one caret level. A page without an array
 * behaves as a plain visual component.
 */
#include "ui/widgets/pagearray/ComponentGenericPage.h"

#include "gamecore/EntityRegistry.h"
#include "ui/widgets/pagearray/ComponentGenericPageArray.h"

namespace Vantle
{

static const u32 kGenericPageCategoryBits = 1;
static const int kNoPageIndex = -1;
static char const kPageElementPrefix = '^';

UIComponentTypeInfo& ComponentGenericPage::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentGenericPage"), QuoinUI::GenerateCustomTypeId(),
                                          kGenericPageCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_genericPageTypeRegistration = ComponentGenericPage::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentGenericPage::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentGenericPage>(ComponentGenericPage::GetTypeInfoStatic());
}

ComponentGenericPage::ComponentGenericPage()
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_dataSourceIndex, "dataSourceIndex", kNoPageIndex);
}

int ComponentGenericPage::GetActiveCullingMode() const
{
    // Culling needs all three: the page marked as culled, an array present, and the array's
    // culling switched on. If one is lacking, the overrides below fall through to the base class.
    if (!m_autoCulled || m_pageArray == nullptr || !m_pageArray->IsAutoCullingEnabled())
        return ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_NONE;
    return m_pageArray->GetAutoCullingMode();
}

bool ComponentGenericPage::IsEnabled() const
{
    if (GetActiveCullingMode() == ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_SETENABLED)
        return false;
    return ComponentVisual::IsEnabled();
}

bool ComponentGenericPage::IsVisible() const
{
    // Every culling mode hides the page; the modes differ only in whether it also stops updating
    // or counts as disabled.
    if (GetActiveCullingMode() != ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_NONE)
        return false;
    return ComponentVisual::IsVisible();
}

bool ComponentGenericPage::IsUpdating() const
{
    // The enabled mode stops updates too, while the updating mode leaves IsEnabled to the base
    // class.
    int const mode = GetActiveCullingMode();
    if (mode == ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_SETENABLED ||
        mode == ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_SETUPDATING)
        return false;
    return ComponentVisual::IsUpdating();
}

QuoinUI::IDataSourceReference* ComponentGenericPage::GetDataSource(AsciiString const& name)
{
    if (m_pageArray == nullptr)
        return ComponentVisual::GetDataSource(name);
    // With an array present the base lookup is not consulted here, so the array has to resolve
    // outer names as well.
    return m_pageArray->GetPageDataSource(name, m_pageIndex);
}

Component::DataSourceMap ComponentGenericPage::GetDataSources()
{
    DataSourceMap above = ComponentVisual::GetDataSources();
    if (m_pageArray == nullptr)
        return above;
    // Inside the page every caret name reaches one page further out than it did above it.
    DataSourceMap names;
    names.reserve(above.size() + 1);
    for (auto const& entry : above)
    {
        if (!entry.first.IsEmpty() && entry.first._GetPtr()[0] == kPageElementPrefix)
        {
            // An outer "^" becomes "^^" and "^^" becomes "^^^", while a name without a caret is
            // kept unchanged.
            AsciiString deeper("^");
            deeper.Append(entry.first);
            names.emplace_back(deeper, entry.second);
        }
        else
        {
            names.push_back(entry);
        }
    }
    // Added after the loop so that the page's own entry stays a single caret and does not clash
    // with the outer one, now "^^".
    names.emplace_back(AsciiString("^"), SmartPtr<QuoinUI::IDataSourceReference>(m_pageArray->GetPageDataSourceTemplate()));
    return names;
}

} // namespace Vantle
