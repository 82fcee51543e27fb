#include "ui/widgets/datasource/ComponentDataSource.h"

#include "definitions/datasources/DataSourceManager.h"
#include "gamecore/EntityRegistry.h"
#include "ui/widgets/ComponentScreen.h"

namespace Vantle
{
namespace QuoinUI
{

static const u32 kDataSourceCategoryBits = 1;
char const* const ComponentDataSource::kOverriddenByCode = "<overridden by code>";

UIComponentTypeInfo& ComponentDataSource::GetTypeInfoStatic()
{
    // Neither updates nor draws: the screen asks it for its reference, nothing more.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentDataSource"), GenerateCustomTypeId(), kDataSourceCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{0, 0}, &Component::GetContracts,
                                          &Component::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_dataSourceTypeRegistration = ComponentDataSource::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentDataSource::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentDataSource>(ComponentDataSource::GetTypeInfoStatic());
}

ComponentDataSource::ComponentDataSource() : m_reference(new DSReference(this))
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_dataSourceName, "dataSource", AsciiString());
}

ComponentDataSource::~ComponentDataSource()
{
    StopListening();
    m_reference->ForgetOwner();
}

void ComponentDataSource::StopListening()
{
    if (m_dataSource.Get() != nullptr)
        m_dataSource->GetListeners().Remove(DataSource::Listeners::DelegateType(this, &ComponentDataSource::OnDataSourceModified));
}

void ComponentDataSource::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    Component::OnPropertyChanged(entry);
    if (entry != m_dataSourceName.first)
        return;
    AsciiString const name = m_dataSourceName.first->GetValue();
    if (name.Equals(AsciiString(kOverriddenByCode)))
        return;
    SmartPtr<DataSource> const source = DataSourceManager::GetInstance().GetSource(name);
    if (source.Get() == m_dataSource.Get())
        return;
    SetDataSource(source);
    // Set by name, the property shows the name rather than the code marker.
    m_dataSourceName.first->SetValue(name);
    m_reference->IncrementModifyCount();
}

bool ComponentDataSource::IsValidParent(GameCore::GameCoreEntity const* entity) const
{
    return entity != nullptr && entity->IsInstanceOf(ComponentScreen::GetTypeInfoStatic());
}

void ComponentDataSource::SetDataSource(SmartPtr<DataSource> const& source)
{
    if (source.Get() == m_dataSource.Get())
        return;
    StopListening();
    m_dataSource = source;
    m_dataSourceName.first->SetValue(AsciiString(kOverriddenByCode));
    if (m_dataSource.Get() != nullptr)
        m_dataSource->GetListeners().Add(DataSource::Listeners::DelegateType(this, &ComponentDataSource::OnDataSourceModified));
    m_reference->IncrementModifyCount();
}

void ComponentDataSource::SetDataSource(AsciiString const& name)
{
    m_dataSourceName.first->SetValue(name);
}

IDataSourceReference* ComponentDataSource::GetDataSourceReference() const
{
    return m_dataSource.Get() != nullptr ? m_reference.Get() : nullptr;
}

void ComponentDataSource::OnDataSourceModified(DataSource const&)
{
    m_reference->IncrementModifyCount();
}

DataSource* ComponentDataSource::DSReference::GetDataSource()
{
    return m_owner != nullptr ? m_owner->m_dataSource.Get() : nullptr;
}

Json::Value const& ComponentDataSource::DSReference::GetData() const
{
    static const Json::Value s_null;
    if (m_owner == nullptr || m_owner->m_dataSource.Get() == nullptr)
        return s_null;
    return m_owner->m_dataSource->GetData();
}

AsciiString ComponentDataSource::DSReference::GetIDFromOwner() const
{
    return m_owner != nullptr ? m_owner->GetId() : AsciiString();
}

} // namespace QuoinUI
} // namespace Vantle
