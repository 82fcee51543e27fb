#pragma once

#include "renderer/texturedata/TextureSourceLockTracking.h"

namespace Vantle
{

class TextureDataBuffer;

/// Turns its base's picture into a block of another size; the subclass decides how
/// the pixels of each level are carried over. A base that already has the target
/// size is passed through.
class TextureResizeTransform : public TextureSourceLockTracking
{
public:
    enum ResizeMethod : unsigned
    {
        RESIZE_NEXT_POW2 = 0,     ///< smallest power of two not below each dimension
        RESIZE_PREVIOUS_POW2 = 1, ///< largest power of two not above each dimension
        RESIZE_EXPLICIT = 2,      ///< the explicit width and height (zero; no setter)
    };

    ~TextureResizeTransform() override;

    /// Any change of the base's pixels changes the whole target.
    void SourceDataChanged(VantleRectangleT<int> rect);
    void SourceFormatChanged();

    u32 GetHash() override { return 0; }
    AsciiString Debug_ToString() override;
    AsciiString Debug_GetDisplayName() override;

protected:
    /// `debugName` starts Debug_ToString, before the base's text in brackets.
    TextureResizeTransform(SmartPtr<TextureSource> const& base, ResizeMethod method, char const* debugName);

    Data const* GenerateData() override;
    void DestroyData(Data const* data) override;

    /// Fills `result` (already sized, its levels allocated and zeroed) from the raw
    /// block `raw`, whose pixels are whole bytes; false drops the block.
    virtual bool FillResized(Data const* raw, TextureDataBuffer& result) = 0;

private:
    SmartPtr<TextureSource> m_base;
    ResizeMethod m_method;
    char const* m_debugName;
    u32 m_explicitWidth = 0;
    u32 m_explicitHeight = 0;
    /// The block lent out is the base's own.
    bool m_passThrough = false;
};

} // namespace Vantle
