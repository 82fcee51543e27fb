#include "ui/widgets/datasource/ComponentDataSourceNode.h"

#include "definitions/textforms/Serialization.h"
#include "gamecore/EntityRegistry.h"

#include <string>

namespace Vantle
{
namespace QuoinUI
{

static const u32 kDataSourceNodeCategoryBits = 1;
static char const kCaret = '^';
static char const* const kNodeName = "^";
static char const* const kSubDataSourceDropDown = "SubDataSource";

namespace
{

/// A value of one of these types can feed a property or a page array.
bool IsBindable(DataSourceSchema const& schema)
{
    for (Json::ValueType type : schema.GetTypes())
    {
        switch (type)
        {
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
        case Json::stringValue:
        case Json::booleanValue:
        case Json::arrayValue:
            return true;
        default:
            break;
        }
    }
    return false;
}

/// Adds "prefix" + each member path below the schema, descending through object members.
void AddMemberPaths(DataSourceSchema const& schema, AsciiString const& prefix, std::vector<AsciiString>& names)
{
    if (schema.GetMembers() == nullptr)
        return;
    for (auto const& member : *schema.GetMembers())
    {
        AsciiString path = prefix;
        DataSourcePath::EscapeFragment(path, AsciiString(member.first.c_str()));
        if (IsBindable(member.second))
            names.push_back(path);
        path.Append('.');
        AddMemberPaths(member.second, path, names);
    }
}

} // namespace

UIComponentTypeInfo& ComponentDataSourceNode::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentDataSourceNode"), GenerateCustomTypeId(),
                                          kDataSourceNodeCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_dataSourceNodeTypeRegistration = ComponentDataSourceNode::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentDataSourceNode::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentDataSourceNode>(ComponentDataSourceNode::GetTypeInfoStatic());
}

ComponentDataSourceNode::ComponentDataSourceNode() : m_nodeReference(new GenericNodeDataReference(this))
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_dataSourcePath, "dataSourcePath", AsciiString());
}

ComponentDataSourceNode::~ComponentDataSourceNode()
{
    m_nodeReference->ForgetOwner();
}

void ComponentDataSourceNode::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    if (entry != m_dataSourcePath.first)
        return;
    m_nodePath = Deserialize<DataSourcePath>(m_dataSourcePath.first->GetValue()._GetPtr());
    SetEditorHeaderDirty();
    if (!GetFinishedLoading())
        return;
    // Depending on its own reference, the node sees the new count at its next data-source update.
    RegisterDependentDataSource(SmartPtr<IDataSourceReference>(m_nodeReference.Get()));
    m_nodeReference->IncrementModifyCount();
}

void ComponentDataSourceNode::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    IDataSourceReference* found = FindPathSource();
    if (found == m_lastSource.Get() && (found == nullptr || found->GetModifyCount() == m_lastModifyCount))
        return;
    m_lastSource = found;
    m_lastModifyCount = found != nullptr ? found->GetModifyCount() : 0;
    m_nodeReference->IncrementModifyCount();
}

IDataSourceReference* ComponentDataSourceNode::FindPathSource() const
{
    AsciiString const& name = m_nodePath.GetSourceName();
    if (name.IsEmpty() || name.Equals(AsciiString(kNodeName)))
        return nullptr;
    // The lookup is the node's own, so "^^" in the path reaches past the node; it changes nothing.
    return const_cast<ComponentDataSourceNode*>(this)->GetDataSource(name);
}

IDataSourceReference* ComponentDataSourceNode::GetDataSource(AsciiString const& name)
{
    if (!name.BeginsWith(kNodeName, 1))
        return ComponentVisual::GetDataSource(name);
    if (name.Equals(AsciiString(kNodeName)))
    {
        IDataSourceReference* found = FindPathSource();
        if (found == nullptr)
            return nullptr;
        m_nodeReference->SetValue(m_nodePath.Resolve(found->GetData()));
        return m_nodeReference.Get();
    }
    if (name.GetLength() > 1 && name._GetPtr()[1] == kCaret)
        return ComponentVisual::GetDataSource(name.Substring(1, name.GetLength()));
    return nullptr;
}

Component::DataSourceMap ComponentDataSourceNode::GetDataSources()
{
    DataSourceMap sources = ComponentVisual::GetDataSources();
    for (auto& source : sources)
    {
        if (!source.first.BeginsWith(kNodeName, 1))
            continue;
        AsciiString renamed(kNodeName);
        renamed.Append(source.first);
        source.first = renamed;
    }
    m_nodeReference->SetValue(Json::Value());
    sources.emplace_back(AsciiString(kNodeName), SmartPtr<IDataSourceReference>(m_nodeReference.Get()));
    return sources;
}

void ComponentDataSourceNode::OnDataSourceChanged()
{
    ComponentVisual::OnDataSourceChanged();
    if (!m_nodePath.IsEmpty())
        RegisterDependencyForDataSource();
}

void ComponentDataSourceNode::RegisterDependencyForDataSource()
{
    IDataSourceReference* found = FindPathSource();
    if (found == nullptr)
        return;
    RegisterDependentDataSource(SmartPtr<IDataSourceReference>(found));
    m_nodeReference->IncrementModifyCount();
}

DataSourceSchema ComponentDataSourceNode::GetDataSourceNodeSchema() const
{
    DataSourceSchema schema;
    IDataSourceReference* found = FindPathSource();
    if (found == nullptr)
        return schema;
    Json::Value const& value = m_nodePath.Resolve(found->GetData());
    if (!value.isNull())
        schema.AddFromExample(value);
    return schema;
}

bool ComponentDataSourceNode::GetDropDownSourceEntries(Component* component, AsciiString const& source,
                                                       std::vector<AsciiString>& names)
{
    if (!source.Equals(AsciiString(kSubDataSourceDropDown)))
        return ComponentVisual::GetDropDownSourceEntries(component, source, names);
    for (auto const& visible : GetDataSources())
    {
        if (visible.second.Get() == nullptr)
            continue;
        AsciiString prefix("@(");
        DataSourcePath::EscapeFragment(prefix, visible.first);
        prefix.Append(").");
        AddMemberPaths(visible.second->GetSchema(), prefix, names);
    }
    return true;
}

DataSource* ComponentDataSourceNode::GenericNodeDataReference::GetDataSource()
{
    if (m_owner == nullptr)
        return nullptr;
    IDataSourceReference* found = m_owner->FindPathSource();
    return found != nullptr ? found->GetDataSource() : nullptr;
}

DataSourceSchema ComponentDataSourceNode::GenericNodeDataReference::GetSchema() const
{
    return m_owner != nullptr ? m_owner->GetDataSourceNodeSchema() : DataSourceSchema();
}

} // namespace QuoinUI
} // namespace Vantle
