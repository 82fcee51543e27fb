#pragma once

#include "core/base/AutoInstanceList.h"
#include "properties/GamePropertyTypeInfo.h"
#include "properties/IGamePropertyBuilder.h"

/// The part every builder shares: the record and the base builder, found lazily.
class GamePropertyBuilderBase : public IGamePropertyBuilder
{
public:
    /// Makes the record's builder pointer refer to this builder.
    explicit GamePropertyBuilderBase(GamePropertyTypeInfo* record);

    GamePropertyTypeInfo* GetTypeInfo() override { return m_typeInfo; }
    char const* GetName() override;
    char const* GetBaseClassName() override;
    IGamePropertyBuilder* GetBaseBuilder() override;
    bool DoesInherit(char const* typeName) override;

private:
    GamePropertyTypeInfo* m_typeInfo;
    /// Cached; null until known.
    IGamePropertyBuilder* m_baseBuilder;
};

/// The builder of class T. An abstract class (`kAbstract`) creates nothing. T provides a static
/// `SetupEditorFunctions(GamePropertyTypeInfo*)`, its own or its base's.
template <typename T, bool kAbstract = false>
class GamePropertyBuilder : public GamePropertyBuilderBase
{
public:
    explicit GamePropertyBuilder(GamePropertyTypeInfo* record) : GamePropertyBuilderBase(record) {}

    GameProperty* CreateGameProperty() override
    {
        if constexpr (kAbstract)
        {
            return nullptr;
        }
        else
        {
            return new T();
        }
    }
    bool IsAbstract() override { return kAbstract; }
    unsigned GetInstanceSize() override { return sizeof(T); }
    void SetupEditorFunctions() override { T::SetupEditorFunctions(GetTypeInfo()); }
};

/// The registration kind of property builders: one static object per property class.
class GamePropertyBuilderRegister : public Vantle::AutoInstanceList<GamePropertyBuilderRegister>
{
};

/// Registers class T's builder (made with `record`) with the manager when the list is walked.
/// Construct it as a static object; it links itself in at once.
template <typename T, bool kAbstract = false>
class GamePropertyBuilderRegisterT : public GamePropertyBuilderRegister
{
public:
    explicit GamePropertyBuilderRegisterT(GamePropertyTypeInfo* record) : m_record(record) { Commit(); }

    void Register() override;

private:
    GamePropertyTypeInfo* m_record;
};

#include "properties/GamePropertyManager.h"

template <typename T, bool kAbstract>
void GamePropertyBuilderRegisterT<T, kAbstract>::Register()
{
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    if (manager != nullptr)
    {
        manager->AddBuilder(new GamePropertyBuilder<T, kAbstract>(m_record));
    }
}
