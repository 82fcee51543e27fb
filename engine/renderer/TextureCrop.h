#pragma once

#include "renderer/TextureSourceLockTracking.h"

namespace Vantle
{

/// Places its base's picture in the top-left corner of a buffer of another size
/// (cut or padded with zeros on the right and at the bottom). A base that
/// already has the target size is passed through.
class TextureCrop : public TextureSourceLockTracking
{
public:
    enum ResizeMethod : unsigned
    {
        RESIZE_NEXT_POW2 = 0,     ///< smallest power of two not below each dimension
        RESIZE_PREVIOUS_POW2 = 1, ///< largest power of two not above each dimension
        RESIZE_EXPLICIT = 2,      ///< the explicit width and height (zero; no setter)
    };

    TextureCrop(SmartPtr<TextureSource> const& base, ResizeMethod method);
    ~TextureCrop() override;

    /// Any change of the base's pixels changes the whole target.
    void SourceDataChanged(VantleRectangleT<int> rect);
    void SourceFormatChanged();

    u32 GetHash() override { return 0; }
    AsciiString Debug_ToString() override;
    AsciiString Debug_GetDisplayName() override;

protected:
    Data const* GenerateData() override;
    void DestroyData(Data const* data) override;

private:
    SmartPtr<TextureSource> m_base;
    ResizeMethod m_method;
    u32 m_explicitWidth = 0;
    u32 m_explicitHeight = 0;
    /// The block lent out is the base's own.
    bool m_passThrough = false;
};

} // namespace Vantle
