#pragma once

#include "renderer/fonts/IFontDisplayGroupHost.h"

namespace Vantle
{

/// Lends the display groups, which live below the font system, the operations they need on the
/// fonts they own and the global font interface.
class FontDisplayGroupHost : public IFontDisplayGroupHost
{
public:
    /// Makes the one host the groups use; calling it again changes nothing.
    static void Install();

    void DeleteFont(FontCacheObjectTTF* font) override;
    void SetFontScale(FontCacheObjectTTF* font, float scale, bool force) override;
    FontInterface* GetGlobalInterface() override;
};

} // namespace Vantle
