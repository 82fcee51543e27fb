#pragma once

namespace Vantle
{
namespace QuoinUI
{

class IDataSourceReference;

/// What a screen asks of its data-source children. The data-source component lives above the
/// screen and is the only type that implements this, so a screen recognises it by the interface.
class IScreenDataSource
{
public:
    virtual ~IScreenDataSource() {}
    /// The reference the screen hands out under the child's id; null while no source is held.
    virtual IDataSourceReference* GetDataSourceReference() const = 0;
};

} // namespace QuoinUI
} // namespace Vantle
