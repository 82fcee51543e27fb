#pragma once

namespace Vantle
{

/// One laid-out line of text. So far only what the font system relies on: the registry of live
/// strings tells each to drop its glyphs when the glyph atlas is replaced.
class BakedStringTTF
{
public:
    /// The inline colour and style markup of a string (TextColourisation.h).
    class TextColourisation;

    BakedStringTTF() = default;
    /// Leaves the font interface's registry.
    virtual ~BakedStringTTF();

    BakedStringTTF(BakedStringTTF const&) = delete;
    BakedStringTTF& operator=(BakedStringTTF const&) = delete;

    /// Drops the string's glyphs and meshes; the string rebuilds them at its next draw.
    virtual void Release() = 0;
};

} // namespace Vantle
