/*
 * Keeps named font caches for one group and passes every operation on them to a host shared by all
 * groups through a static pointer. Fonts enter by name with AddCacheFont and are deleted through
 * the host when replaced or when the group dies, so the host has to be set at those moments.
 */
#include "renderer/fonts/FontDisplayGroup.h"

#include "renderer/fonts/IFontDisplayGroupHost.h"

namespace Vantle
{

// Constant-initialised, so a host installed by another file's static object is never reset.
IFontDisplayGroupHost* FontDisplayGroup::s_host = nullptr;

void FontDisplayGroup::SetHost(IFontDisplayGroupHost* host)
{
    s_host = host;
}

IFontDisplayGroupHost* FontDisplayGroup::GetHost()
{
    return s_host;
}

FontDisplayGroup::FontDisplayGroup(AsciiString const& name, FontInterface* fontInterface, u32 resolution,
                                   AsciiString const& defaultFontName, float sizeScale, float globalScale)
    : m_name(name), m_resolution(resolution), m_sizeScale(sizeScale), m_globalScale(globalScale),
      m_defaultFontName(defaultFontName), m_interface(fontInterface)
{
}

FontDisplayGroup::~FontDisplayGroup()
{
    if (s_host == nullptr)
    {
        return;
    }
    for (auto& entry : m_fonts)
    {
        s_host->DeleteFont(entry.second);
    }
}

void FontDisplayGroup::UpdateGlobalScale()
{
    if (s_host == nullptr)
    {
        return;
    }
    // SetGlobalScale only stores the value; the fonts learn of it here.
    for (auto& entry : m_fonts)
    {
        s_host->SetFontScale(entry.second, m_globalScale, false);
    }
}

void FontDisplayGroup::AddCacheFont(AsciiString const& name, FontCacheObjectTTF* font)
{
    // Indexing creates a null slot for a new name. Entering the same font again changes nothing,
    // which keeps it from being deleted while still in use.
    FontCacheObjectTTF*& slot = m_fonts[name];
    if (slot != font)
    {
        if (slot != nullptr && s_host != nullptr)
        {
            s_host->DeleteFont(slot);
        }
        slot = font;
    }
}

FontCacheObjectTTF* FontDisplayGroup::GetCacheFont(AsciiString const& name) const
{
    // Uses find, since indexing would insert an empty entry for an unknown name.
    auto const found = m_fonts.find(name);
    return found == m_fonts.end() ? nullptr : found->second;
}

FontInterface* FontDisplayGroup::GetInterface() const
{
    if (m_interface != nullptr)
    {
        return m_interface;
    }
    return s_host != nullptr ? s_host->GetGlobalInterface() : nullptr;
}

void FontDisplayGroup::SetLayoutSwitch(u32 index, u32 value)
{
    // Indices above 1 are ignored, matching GetLayoutSwitch, which reads them as 0.
    if (index < 2)
    {
        m_layoutSwitches[index] = value;
    }
}

} // namespace Vantle
