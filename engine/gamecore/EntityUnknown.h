#pragma once

#include "core/text/AsciiString.h"
#include "gamecore/GameCoreEntity.h"

#include <vector>

namespace Vantle
{
namespace GameCore
{
namespace Entities
{

/// Stands in for an entity whose type is not registered, keeping its type name and its custom
/// data so that nothing of it is lost when it is saved again.
class EntityUnknown : public GameCoreEntity
{
public:
    /// Makes empty placeholders.
    class Builder;

    /// The type record ("EntityUnknown").
    static UIComponentTypeInfo& GetTypeInfoStatic();

    EntityUnknown();

    /// The type name this entity stands for.
    void SetUnknownType(char const* typeName);
    AsciiString const& GetUnknownType() const { return m_unknownType; }
    std::vector<u8> const& GetDataBlock() const { return m_dataBlock; }

    /// The base clone, then the type name and the data block.
    GameCoreEntity* Clone() const override;
    /// Writes the data block's bytes as they are, without a length.
    void SaveCustomBlob(DataStreamWriter& writer) override;
    /// Takes the reader's whole size as the data block; when fewer bytes remain the reader is
    /// marked failed and the block stays zeroed.
    void LoadCustomBlob(DataStreamReader& reader) override;

private:
    AsciiString m_unknownType;
    std::vector<u8> m_dataBlock;
};

class EntityUnknown::Builder : public EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("EntityUnknown") {}
    GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &EntityUnknown::GetTypeInfoStatic(); }
};

} // namespace Entities
} // namespace GameCore
} // namespace Vantle
