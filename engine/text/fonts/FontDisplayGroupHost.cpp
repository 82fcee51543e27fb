#include "text/fonts/FontDisplayGroupHost.h"

#include "renderer/fonts/FontDisplayGroup.h"
#include "text/fonts/FontCacheObjectTTF.h"
#include "text/fonts/FontInterface.h"

namespace Vantle
{

void FontDisplayGroupHost::Install()
{
    // Never destroyed: groups held by other static objects may delete their fonts at exit.
    static FontDisplayGroupHost* const s_host = new FontDisplayGroupHost;
    FontDisplayGroup::SetHost(s_host);
}

void FontDisplayGroupHost::DeleteFont(FontCacheObjectTTF* font)
{
    delete font;
}

void FontDisplayGroupHost::SetFontScale(FontCacheObjectTTF* font, float scale, bool force)
{
    font->SetFontScale(scale, force);
}

FontInterface* FontDisplayGroupHost::GetGlobalInterface()
{
    return FontInterface::GetInstance();
}

// Installed before main, so a group made by any code finds its host.
static const bool s_fontDisplayGroupHostInstalled = (FontDisplayGroupHost::Install(), true);

} // namespace Vantle
