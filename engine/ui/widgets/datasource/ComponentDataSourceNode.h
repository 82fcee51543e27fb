#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "definitions/EntityBuilderGeneric.h"
#include "definitions/datasources/DataSourcePath.h"
#include "definitions/datasources/DataSourceReferenceBase.h"
#include "definitions/datasources/DataSourceSchema.h"
#include "ui/visual/ComponentVisual.h"

#include <json/value.h>

namespace Vantle
{
namespace QuoinUI
{

/// Narrows a data source to the one value its "dataSourcePath" names and shows that value to its
/// descendants as "^"; names with more carets reach past it ("^^" is what "^" is above the node).
class ComponentDataSourceNode : public ComponentVisual
{
public:
    /// "ComponentDataSourceNode": updates, does not draw; parent ComponentVisual.
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;
    class GenericNodeDataReference;

    ComponentDataSourceNode();
    ~ComponentDataSourceNode() override;

    /// A new "dataSourcePath" is parsed at once and, once loaded, re-evaluated at the next
    /// data-source update.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Notices when the source its path names changes or is replaced.
    void Update(float seconds) override;
    /// "SubDataSource": every member path of every visible source that holds a number, a string,
    /// a boolean or an array, as "@(name).member.member".
    bool GetDropDownSourceEntries(Component* component, AsciiString const& source, std::vector<AsciiString>& names) override;
    /// "^" is the node's value; "^^..." is asked above with one caret less; other caret names are
    /// unknown; the rest go up the tree.
    IDataSourceReference* GetDataSource(AsciiString const& name) override;
    /// The names visible above, caret names with one caret more, and "^".
    DataSourceMap GetDataSources() override;
    /// Bindings first, then the source the path names becomes a dependency.
    void OnDataSourceChanged() override;

    /// The structure of the value at the path; empty when it is null.
    DataSourceSchema GetDataSourceNodeSchema() const;
    /// Depends on the source the path names and tells the descendants to look again.
    void RegisterDependencyForDataSource();
    DataSourcePath const& GetNodePath() const { return m_nodePath; }

private:
    /// The source the path names, through this node's own lookup. A path naming "^" alone would
    /// name the node itself, which has no value to give: null.
    IDataSourceReference* FindPathSource() const;

    PropertyMember<AsciiString> m_dataSourcePath;
    DataSourcePath m_nodePath;
    /// Created with the node; descendants may hold it longer, so it is told when the node goes.
    SmartPtr<GenericNodeDataReference> m_nodeReference;
    /// The source seen at the last update and its count then. Held, so that a new source made at
    /// the same address is never taken for the old one.
    SmartPtr<IDataSourceReference> m_lastSource;
    u32 m_lastModifyCount = 0;
};

/// What the node's descendants see as "^".
class ComponentDataSourceNode::GenericNodeDataReference : public DataSourceReferenceBase
{
public:
    explicit GenericNodeDataReference(ComponentDataSourceNode* owner) : m_owner(owner) {}

    /// The engine source behind the path's source name; null when none.
    DataSource* GetDataSource() override;
    Json::Value const& GetData() const override { return m_value; }
    /// The owner's node schema; empty without an owner.
    DataSourceSchema GetSchema() const override;
    /// A copy: the value it came from goes when its source takes new data.
    void SetValue(Json::Value const& value) { m_value = value; }
    void ForgetOwner() { m_owner = nullptr; }

private:
    /// Not owned: the node clears it before it is destroyed.
    ComponentDataSourceNode* m_owner;
    Json::Value m_value;
};

class ComponentDataSourceNode::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentDataSourceNode") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentDataSourceNode::GetTypeInfoStatic(); }
};

} // namespace QuoinUI
} // namespace Vantle
