#include "renderer/atlas/TextureAtlasRec.h"

#include "renderer/atlas/TextureAtlasPage.h"
#include "renderer/texturedata/TextureSource.h"

#include <vector>

namespace Vantle
{

namespace
{
void SetRect(TextureAtlasRec& node, u32 x0, u32 y0, u32 x1, u32 y1)
{
    node.rect[0] = x0;
    node.rect[1] = y0;
    node.rect[2] = x1;
    node.rect[3] = y1;
}
} // namespace

TextureAtlasRec* TextureAtlasRec::Insert(u32 w, u32 h)
{
    // Depth first, first half before second, with a stack of our own: trees read from files
    // may be deep enough to exhaust the call stack.
    std::vector<TextureAtlasRec*> pending(1, this);
    while (!pending.empty())
    {
        TextureAtlasRec* node = pending.back();
        pending.pop_back();
        if (node->child0 != nullptr)
        {
            pending.push_back(node->child1);
            pending.push_back(node->child0);
            continue;
        }
        if (!node->key.IsZero())
        {
            continue;
        }
        u32 const x0 = node->rect[0];
        u32 const y0 = node->rect[1];
        u32 const x1 = node->rect[2];
        u32 const y1 = node->rect[3];
        u32 const freeWidth = x1 - x0;
        u32 const freeHeight = y1 - y0;
        if (freeWidth < w || freeHeight < h)
        {
            continue;
        }
        if (freeWidth == w && freeHeight == h)
        {
            return node;
        }
        TextureAtlasRec* first = node->page->AllocateNode();
        TextureAtlasRec* second = node->page->AllocateNode();
        if (freeWidth - w > freeHeight - h)
        {
            SetRect(*first, x0, y0, x0 + w, y1);
            SetRect(*second, x0 + w, y0, x1, y1);
        }
        else
        {
            SetRect(*first, x0, y0, x1, y0 + h);
            SetRect(*second, x0, y0 + h, x1, y1);
        }
        node->child0 = first;
        node->child1 = second;
        // The first half fits the picture in one direction and spans the node in the other.
        pending.push_back(first);
    }
    return nullptr;
}

bool TextureAtlasRec::CompositeTextureOnExistingRect(SmartPtr<TextureSource> const& source,
                                                     TextureInfo::TextureBlendMode mode)
{
    if (!source || page == nullptr)
    {
        return false;
    }
    return page->CompositeTextureOnExistingRect(this, source, mode);
}

} // namespace Vantle
