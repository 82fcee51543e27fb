#pragma once

namespace Vantle
{
namespace GameCore
{

class EntityHeader;

namespace EntityHeaderWrapperUtil
{
/// The one header every entity shares where there is no editor; built on first use, kept until
/// exit.
EntityHeader* GetPlaceholderHeaderInstance();
} // namespace EntityHeaderWrapperUtil

/// An entity's hold on its editor header, obtained on first use.
class EntityHeaderWrapper
{
public:
    EntityHeaderWrapper() : m_header(nullptr) {}
    ~EntityHeaderWrapper();

    EntityHeaderWrapper(EntityHeaderWrapper const&) = delete;
    EntityHeaderWrapper& operator=(EntityHeaderWrapper const&) = delete;

    EntityHeader& Get();
    /// Copies the other's header into this one, unless this one is the shared placeholder,
    /// which a clone never writes.
    void CloneFrom(EntityHeaderWrapper& other);

private:
    /// Handed back through `EntityHeader::Destroy`.
    EntityHeader* m_header;
};

} // namespace GameCore
} // namespace Vantle
