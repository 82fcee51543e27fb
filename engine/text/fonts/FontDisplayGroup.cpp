/*
 * Keeps a named set of fonts that it owns: a font replaced under its name, or left when the group
 * is destroyed, is deleted here.
 */
#include "text/fonts/FontDisplayGroup.h"

#include "text/fonts/FontCacheObjectTTF.h"
#include "text/fonts/FontInterface.h"

namespace Vantle
{

FontDisplayGroup::FontDisplayGroup(AsciiString const& name, FontInterface* fontInterface, u32 resolution,
                                   AsciiString const& defaultFontName, float sizeScale, float globalScale)
    : m_name(name), m_resolution(resolution), m_sizeScale(sizeScale), m_globalScale(globalScale),
      m_defaultFontName(defaultFontName), m_interface(fontInterface)
{
}

FontDisplayGroup::~FontDisplayGroup()
{
    for (auto& entry : m_fonts)
    {
        delete entry.second;
    }
}

void FontDisplayGroup::UpdateGlobalScale()
{
    for (auto& entry : m_fonts)
    {
        // Not forced, so a font whose scale was forced earlier keeps it.
        entry.second->SetFontScale(m_globalScale, false);
    }
}

void FontDisplayGroup::AddCacheFont(AsciiString const& name, FontCacheObjectTTF* font)
{
    FontCacheObjectTTF*& slot = m_fonts[name];
    // Adding the font already held must not delete it; a new name starts with a null slot, where
    // delete does nothing.
    if (slot != font)
    {
        delete slot;
        slot = font;
    }
}

FontCacheObjectTTF* FontDisplayGroup::GetCacheFont(AsciiString const& name) const
{
    auto const found = m_fonts.find(name);
    return found == m_fonts.end() ? nullptr : found->second;
}

FontInterface* FontDisplayGroup::GetInterface() const
{
    // Resolved on each call, so a group built with null while the global interface is being
    // constructed does not re-enter that construction.
    return m_interface != nullptr ? m_interface : FontInterface::GetInstance();
}

void FontDisplayGroup::SetLayoutSwitch(u32 index, u32 value)
{
    if (index < 2)
    {
        m_layoutSwitches[index] = value;
    }
}

} // namespace Vantle
