#pragma once

namespace Vantle
{

class FontCacheObjectTTF;
class FontInterface;

/// What a font display group needs of the font system, which sits above the renderer and lends
/// this to the groups (FontDisplayGroup::SetHost).
class IFontDisplayGroupHost
{
public:
    virtual ~IFontDisplayGroupHost() = default;

    /// Destroys a font the group owned.
    virtual void DeleteFont(FontCacheObjectTTF* font) = 0;
    virtual void SetFontScale(FontCacheObjectTTF* font, float scale, bool force) = 0;
    /// The process-wide font interface.
    virtual FontInterface* GetGlobalInterface() = 0;
};

} // namespace Vantle
