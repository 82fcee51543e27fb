// The UI manager's styles: default styles read from the project's style files on first use, one
// style set that overrides them, and the live reload of changed style, texture and atlas files.
#include "ui/UserInterfaceManager.h"

#include "core/io/File.h"
#include "core/streams/XmlDocumentLoader.h"
#include "ui/ComponentStyleSet.h"
#include "ui/components/Component.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/definitions/UIDataNames.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vantle
{

// An id such as "~default.button" names the default style "button" and skips the style set. Its
// file is the UI root path followed by "/styles/button.uistyle".
static char const* const kDefaultStylePrefix = "~default.";
static char const* const kStyleFolder = "/styles/";
static char const* const kStyleExtension = ".uistyle";

namespace
{

/// The prefix, compared byte for byte.
bool HasDefaultPrefix(AsciiString const& id)
{
    return std::strncmp(id._GetPtr(), kDefaultStylePrefix, std::strlen(kDefaultStylePrefix)) == 0;
}

/// The prefix in any letter case.
bool HasDefaultPrefixI(AsciiString const& id)
{
    u32 length = static_cast<u32>(std::strlen(kDefaultStylePrefix));
    return id.GetLength() >= length && AsciiString(id._GetPtr(), length).EqualsI(AsciiString(kDefaultStylePrefix));
}

// The prefix is only taken off in its exact letter case, so an id starting with "~Default." comes
// back whole.
AsciiString WithoutPrefix(AsciiString const& id)
{
    return HasDefaultPrefix(id) ? AsciiString(id._GetPtr() + std::strlen(kDefaultStylePrefix)) : id;
}

bool IsBlank(char const* path)
{
    return path == nullptr || AsciiString(path).Trim().IsEmpty();
}

} // namespace

// The search ends at the first entry of that name, even one a reload has emptied, and then returns
// null. GetOrLoadStyle takes that null as the sign to read the file again.
ComponentInstantiationDefinition* UserInterfaceManager::FindDefaultStyle(AsciiString const& name)
{
    for (auto const& entry : m_styles)
    {
        if (entry.first.GetValue().EqualsI(name))
            return entry.second.get();
    }
    return nullptr;
}

ComponentInstantiationDefinition* UserInterfaceManager::GetLoadedStyle(AsciiString const& styleId)
{
    // GetOrLoadStyle already holds this lock when it calls here, so the lock has to allow the same
    // thread to enter twice.
    ScopedCriticalSection lock(m_styleLock);
    if (HasDefaultPrefix(styleId))
        return FindDefaultStyle(WithoutPrefix(styleId));
    // The set is asked first, which is how its entries override default styles of the same name.
    // The default styles answer for what it lacks.
    ComponentInstantiationDefinition* fromSet = m_styleSet != nullptr ? m_styleSet->Find(styleId) : nullptr;
    return fromSet != nullptr ? fromSet : FindDefaultStyle(styleId);
}

// Returns the style already in memory, or else reads the default style's file and keeps the
// result. A failed read stores nothing, so the next request for that name tries the file again.
ComponentInstantiationDefinition* UserInterfaceManager::GetOrLoadStyle(AsciiString const& styleId)
{
    ScopedCriticalSection lock(m_styleLock);
    ComponentInstantiationDefinition* style = GetLoadedStyle(styleId);
    if (style != nullptr)
        return style;
    // A style name from data is a plain file name: its file stays in the styles folder.
    AsciiString name = WithoutPrefix(styleId);
    if (!QuoinUI::UIDataNames::IsPlainFileName(name))
        return nullptr;
    AsciiString path(m_uiRootPath);
    path.Append(kStyleFolder);
    path.Append(name);
    path.Append(kStyleExtension);
    TiXmlDocument document;
    if (!File::Exists(path._GetPtr()) || !XmlDocumentLoader::LoadFile(document, path._GetPtr()) ||
        document.FirstChildElement() == nullptr)
        return nullptr;
    std::unique_ptr<ComponentInstantiationDefinition> loaded(ComponentInstantiationDefinition::New());
    if (!loaded->LoadFromXml(document.FirstChildElement(), false))
        return nullptr;
    // The emptied entry has to be refilled in place. FindDefaultStyle stops at the first match, so
    // a second entry of that name appended behind it would never be found.
    for (auto& entry : m_styles)
    {
        // An entry a reload emptied takes the new definition.
        if (entry.first.GetValue().EqualsI(name) && entry.second == nullptr)
        {
            entry.second = std::move(loaded);
            return entry.second.get();
        }
    }
    // Stored without the prefix, so "~default.button" and "button" share one entry. The pointer
    // returned is to the definition, not to the entry, so later additions to the list leave it
    // valid; a reload of this style does not.
    m_styles.emplace_back(QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault>(name), std::move(loaded));
    return m_styles.back().second.get();
}

// A blank path unloads the current set, and the path already loaded changes nothing. A file that
// is absent or does not parse leaves the current set in place.
void UserInterfaceManager::LoadComponentStyleSet(char const* path)
{
    ScopedCriticalSection lock(m_styleLock);
    if (IsBlank(path))
    {
        if (m_styleSet == nullptr)
            return;
        // The set is taken out of the member before the components are told, so a lookup made
        // meanwhile already falls through to the default styles. The local keeps the names alive
        // for the loop.
        std::unique_ptr<QuoinUI::ComponentStyleSet> unloaded(std::move(m_styleSet));
        for (auto const& entry : unloaded->GetStyles())
            NotifyAllComponentsOfStyleReload(entry.first.GetValue());
        return;
    }
    AsciiString setPath(path);
    if (m_styleSet != nullptr && m_styleSet->GetPath().EqualsI(setPath))
        return;
    TiXmlDocument document;
    if (!File::Exists(path) || !XmlDocumentLoader::LoadFile(document, path) || document.FirstChildElement() == nullptr)
        return;
    std::unique_ptr<QuoinUI::ComponentStyleSet> set(new QuoinUI::ComponentStyleSet(setPath));
    for (TiXmlElement const* element = document.FirstChildElement()->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
    {
        std::unique_ptr<ComponentInstantiationDefinition> definition(ComponentInstantiationDefinition::New());
        if (!definition->LoadFromXml(element, false))
            continue;
        AsciiString id = definition->GetId().GetValue();
        // GetLoadedStyle sends prefixed ids straight to the default styles, so an entry with such
        // an id could not be reached through the set.
        if (id.IsEmpty() || HasDefaultPrefixI(id))
            continue;
        // Without a style of its own, the entry is layered over the default style of its name.
        if (definition->GetStyleId().IsEmpty())
        {
            // An entry "button" gets the style id "~default.button". A bare "button" would be
            // looked up in the set first and lead back to this same entry.
            AsciiString underneath(kDefaultStylePrefix);
            underneath.Append(id);
            definition->SetStyleId(underneath);
        }
        set->Add(id, definition);
    }
    // The old set is put aside instead of destroyed, so definitions handed out from it earlier
    // stay valid after the swap.
    if (m_styleSet != nullptr)
        m_replacedStyleSets.push_back(std::move(m_styleSet));
    m_styleSet = std::move(set);
    for (auto const& entry : m_styleSet->GetStyles())
        NotifyAllComponentsOfStyleReload(entry.first.GetValue());
}

// Only records the request; PerformRequestedStyleSetLoad does the work. A second request before
// then replaces the first. A null path is kept as an empty one, which unloads the set, so a
// separate flag has to tell that from no request.
void UserInterfaceManager::RequestLoadComponentStyleSet(char const* path)
{
    ScopedCriticalSection lock(m_styleLock);
    m_styleSetRequested = 1;
    m_requestedStyleSetPath = AsciiString(path != nullptr ? path : "");
}

void UserInterfaceManager::PerformRequestedStyleSetLoad()
{
    ScopedCriticalSection lock(m_styleLock);
    if (m_styleSetRequested == 0)
        return;
    // The flag is cleared and the path copied before loading, so a request made during the load is
    // kept for the next call and does not change the path in use.
    m_styleSetRequested = 0;
    AsciiString path = m_requestedStyleSetPath;
    LoadComponentStyleSet(path._GetPtr());
}

// Reads no file itself: it empties the entry, and the next GetOrLoadStyle for the name fills it
// again. Components are told even if the style was not among the loaded defaults, since the name
// may come from the set.
void UserInterfaceManager::ReloadComponentStyle(AsciiString const& styleName)
{
    ScopedCriticalSection lock(m_styleLock);
    for (auto& entry : m_styles)
    {
        if (entry.first.GetValue().EqualsI(styleName))
        {
            entry.second.reset();
            break;
        }
    }
    NotifyAllComponentsOfStyleReload(styleName);
}

void UserInterfaceManager::NotifyAllComponentsOfStyleReload(AsciiString const& styleName)
{
    // The tree is walked under the scene lock too: a screen loading on a worker joins it under
    // that lock.
    ScopedCriticalSection lock(m_styleLock);
    // The order is style lock, then scene lock. Code that needs both must take them the same way
    // round, or two threads can block each other.
    ScopedCriticalSection sceneLock(m_updateSceneLock);
    Component* root = GetRootComponent();
    for (Component* component = root; component != nullptr; component = component->GetIterateNext(root))
    {
        std::vector<ComponentInstantiationDefinition*> passed;
        for (ComponentInstantiationDefinition* link = component->GetLoadedData(); link != nullptr; link = link->GetStyle())
        {
            // A chain that comes back to a style already passed would never end.
            if (std::find(passed.begin(), passed.end(), link) != passed.end())
                break;
            passed.push_back(link);
            // With "button" changed, a component styled "big" is reset too if "big" is itself
            // styled "button": its own data does not match, but the next link does. One match is
            // enough, so the walk up the chain ends there.
            if (link->GetStyleId().GetValue().EqualsI(styleName) || link->GetId().GetValue().EqualsI(styleName))
            {
                component->ResetStylePropertyValues();
                break;
            }
        }
    }
}

void UserInterfaceManager::OnMessageAssetChanged(AsciiString const& path)
{
    // The caches are walked without their lock, as a file-changed listener may load again.
    for (auto& entry : m_textureCache)
    {
        if (entry.first.m_path.EqualsI(path) && entry.second.IsAlive())
        {
            entry.second.Reset();
            FireEventTextureAssetFileChanged(entry.first.m_path);
        }
    }
    for (auto& entry : m_atlasCache)
    {
        if (entry.first.EqualsI(path) && entry.second.IsAlive())
        {
            entry.second.Reset();
            FireEventTextureAtlasAssetFileChanged(entry.first);
        }
    }
    char const* text = path._GetPtr();
    u32 length = path.GetLength();
    u32 extensionLength = static_cast<u32>(std::strlen(kStyleExtension));
    if (length >= extensionLength && AsciiString(text + length - extensionLength).EqualsI(AsciiString(kStyleExtension)))
    {
        char const* slash = std::strrchr(text, '/');
        char const* backslash = std::strrchr(text, '\\');
        char const* start = slash > backslash ? slash : backslash;
        // For "ui/styles/button.uistyle" the start moves to "button.uistyle" and the last dot ends
        // the name, which leaves "button". Either kind of slash may separate the folders.
        start = start != nullptr ? start + 1 : text;
        char const* dot = std::strrchr(text, '.');
        if (dot != nullptr && dot >= start)
            ReloadComponentStyle(AsciiString(start, static_cast<u32>(dot - start)));
    }
    ScopedCriticalSection lock(m_styleLock);
    if (m_styleSet != nullptr && m_styleSet->GetPath().EqualsI(path))
    {
        // Loading a path that is already loaded returns early, so the set is unloaded first to
        // force a new read. If the changed file does not parse, no set remains loaded.
        LoadComponentStyleSet(nullptr);
        LoadComponentStyleSet(path._GetPtr());
    }
}

} // namespace Vantle
