#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "definitions/EntityBuilderGeneric.h"
#include "definitions/datasources/DataSource.h"
#include "definitions/datasources/DataSourceReferenceBase.h"
#include "ui/components/Component.h"
#include "ui/widgets/IScreenDataSource.h"

namespace Vantle
{
namespace QuoinUI
{

/// Makes one engine data source available to everything in its screen under the component's id.
/// It sits directly under a screen, which answers lookups of that id with its reference; the
/// source's modified notification reaches every bound component through the reference's count.
class ComponentDataSource : public Component, public IScreenDataSource
{
public:
    /// "ComponentDataSource": neither updates nor draws; parent Component.
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;
    class DSReference;
    /// What "dataSource" reads while the source was set by code.
    static char const* const kOverriddenByCode;

    ComponentDataSource();
    ~ComponentDataSource() override;

    /// A change of "dataSource" by name takes the engine source of that name.
    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Only a screen (or a screen type) may hold a data source.
    bool IsValidParent(GameCore::GameCoreEntity const* entity) const override;

    /// Holds the source and listens to it; "dataSource" then reads `kOverriddenByCode`.
    virtual void SetDataSource(SmartPtr<DataSource> const& source);
    /// Writes the name into "dataSource"; the property change does the rest.
    virtual void SetDataSource(AsciiString const& name);

    /// The reference while a source is held, else null.
    IDataSourceReference* GetDataSourceReference() const override;
    SmartPtr<DataSource> const& GetHeldDataSource() const { return m_dataSource; }

private:
    /// Every bound component re-applies its bindings at its next data-source update.
    void OnDataSourceModified(DataSource const& source);
    void StopListening();

    PropertyMember<AsciiString> m_dataSourceName;
    SmartPtr<DataSource> m_dataSource;
    /// Created with the component; bound components may hold it longer, so it is told when the
    /// component goes.
    SmartPtr<DSReference> m_reference;
};

/// The reference a screen hands out for a data-source component.
class ComponentDataSource::DSReference : public DataSourceReferenceBase
{
public:
    explicit DSReference(ComponentDataSource* owner) : m_owner(owner) {}

    DataSource* GetDataSource() override;
    /// The held source's data; the null value without an owner or a source.
    Json::Value const& GetData() const override;
    /// The owner's id; empty once the owner has gone.
    AsciiString GetIDFromOwner() const;
    /// The owner calls this as it goes: the reference may outlive it in a dependant's records.
    void ForgetOwner() { m_owner = nullptr; }

private:
    /// Not owned: the component clears it before it is destroyed.
    ComponentDataSource* m_owner;
};

class ComponentDataSource::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentDataSource") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentDataSource::GetTypeInfoStatic(); }
};

} // namespace QuoinUI
} // namespace Vantle
