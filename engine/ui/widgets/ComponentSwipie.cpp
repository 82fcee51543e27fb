#include "ui/widgets/ComponentSwipie.h"

#include "gamecore/EntityRegistry.h"

namespace Vantle
{

static const u32 kSwipieCategoryBits = 2;
static const int kNoTargetPage = -1;

UIComponentTypeInfo& ComponentSwipie::GetTypeInfoStatic()
{
    // Updates, and is never queued for drawing itself: its pages are.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentSwipie"), QuoinUI::GenerateCustomTypeId(), kSwipieCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{1, 0}, &ComponentSwipie::GetContracts,
                                          &Component::GetTypeInfoStatic(), new Builder());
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
}

int ComponentSwipie::GetNumPages() const
{
    int pages = 0;
    for (Component const* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        ++pages;
    return pages;
}

void ComponentSwipie::SetCurrentPage(int page, bool instant)
{
    if (instant)
        m_targetPage.second.SetValue(kNoTargetPage);
    m_currentPage.second.SetValue(page);
}

} // namespace Vantle
