/*
 * Hands out requests for packed pictures and tracks them through weak pointers, so the list does
 * not keep a request alive. Load, revert and release first make live requests forget their cached
 * nodes and then pass to the base class; the order matters because those nodes belong to pages
 * that may be deleted or reread. The inherited section guards the list, and the nested calls rely
 * on it being recursive.
 */
#include "renderer/atlas/DynamicTextureAtlas.h"

#include "renderer/atlas/TextureAtlasPage.h"

#include <algorithm>

namespace Vantle
{

namespace
{
const char* const kExistingPageName = "DynamicTextureAtlas::TextureRec (existingPage): ";
const char* const kNewPageName = "DynamicTextureAtlas::TextureRec (newPage): ";
} // namespace

void DynamicTextureAtlas::Release()
{
    ScopedCriticalSection lock(m_section);
    NotifyRevertAllRequests();
    TextureAtlas::Release();
}

TextureAtlasRec* DynamicTextureAtlas::FindItem(TextureAtlasRecHashType)
{
    // FindItemInternal is not overridden, so it still searches the pages by key.
    return nullptr;
}

TextureAtlasRec* DynamicTextureAtlas::FindItem(char const*)
{
    return nullptr;
}

bool DynamicTextureAtlas::Load(char const* path)
{
    ScopedCriticalSection lock(m_section);
    NotifyRevertAllRequests();
    // The base opens the file and calls the virtual Load(File&, bool), which lands in the override
    // below. Requests are cleared again on that path, which changes nothing, and they stay cleared
    // even when the file does not open.
    return TextureAtlas::Load(path);
}

bool DynamicTextureAtlas::Load(File& file, bool loadTextures)
{
    ScopedCriticalSection lock(m_section);
    NotifyRevertAllRequests();
    return TextureAtlas::Load(file, loadTextures);
}

bool DynamicTextureAtlas::Revert()
{
    ScopedCriticalSection lock(m_section);
    NotifyRevertAllRequests();
    return RevertInternal();
}

bool DynamicTextureAtlas::QuickRevert()
{
    ScopedCriticalSection lock(m_section);
    NotifyRevertAllRequests();
    return QuickRevertInternal();
}

SmartPtr<TextureAtlasRecRequest> DynamicTextureAtlas::AddTextureRec(void const* pixels, u32 width, u32 height,
                                                                    TextureAtlasRecHashType key)
{
    return AddTextureRec(pixels, width, height, key, m_padding);
}

SmartPtr<TextureAtlasRecRequest> DynamicTextureAtlas::AddTextureRec(void const* pixels, u32 width, u32 height,
                                                                    TextureAtlasRecHashType key, u32 padding)
{
    ScopedCriticalSection lock(m_section);
    // The same test as in AddTexture, made first so that a null request means refused arguments
    // and a request with a null node means no room.
    if (width == 0 || height == 0 || width > m_pageWidth || height > m_pageHeight || key.IsZero() || pixels == nullptr)
    {
        return SmartPtr<TextureAtlasRecRequest>();
    }
    std::size_t const pagesBefore = m_pages.size();
    TextureAtlasRec* node = AddTexture(pixels, width, height, key, padding);
    // AddTexture adds a page when no existing one takes the picture, so an unchanged count means
    // an existing page was used. A 32 x 16 picture on a new page gives a name ending in
    // "(newPage): 32 16".
    AsciiString name(m_pages.size() == pagesBefore ? kExistingPageName : kNewPageName);
    name.Append(width);
    name.Append(" ");
    name.Append(height);
    SmartPtr<TextureAtlasRecRequest> request(new TextureAtlasRecRequest(SmartPtr<TextureAtlas>(this), key, name, node));
    m_requests.push_back(WeakPtr<TextureAtlasRecRequest>(request));
    return request;
}

SmartPtr<TextureAtlasRecRequest> DynamicTextureAtlas::FindAtlasRec(TextureAtlasRecHashType key, AsciiString const& name)
{
    ScopedCriticalSection lock(m_section);
    for (WeakPtr<TextureAtlasRecRequest> const& weak : m_requests)
    {
        SmartPtr<TextureAtlasRecRequest> request = weak.Lock();
        if (!request)
        {
            continue;
        }
        if (!request->m_atlas)
        {
            request->m_cachedRec = nullptr;
            continue;
        }
        // The match is on the key of the node found, not on the name. A request without a node
        // cannot match, so a key with no image gets a new request at each call.
        TextureAtlasRec* node = request->GetRect();
        if (node != nullptr && node->key == key)
        {
            return request;
        }
    }
    SmartPtr<TextureAtlasRecRequest> request(new TextureAtlasRecRequest(SmartPtr<TextureAtlas>(this), key, name, nullptr));
    m_requests.push_back(WeakPtr<TextureAtlasRecRequest>(request));
    return request;
}

SmartPtr<TextureAtlasRecRequest> DynamicTextureAtlas::FindAtlasRec(char const* name)
{
    if (name == nullptr || name[0] == '\0')
    {
        return SmartPtr<TextureAtlasRecRequest>();
    }
    return FindAtlasRec(TextureAtlasRecHashType::FromName(name), AsciiString(name));
}

void DynamicTextureAtlas::NotifyRevertAllRequests()
{
    ScopedCriticalSection lock(m_section);
    for (WeakPtr<TextureAtlasRecRequest> const& weak : m_requests)
    {
        if (TextureAtlasRecRequest* request = weak.Get())
        {
            request->m_cachedRec = nullptr;
        }
    }
    // Dead entries are removed after the loop, as erasing inside it would invalidate its
    // iterators.
    m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(),
                                    [](WeakPtr<TextureAtlasRecRequest> const& weak) { return !weak.IsAlive(); }),
                     m_requests.end());
}

} // namespace Vantle
