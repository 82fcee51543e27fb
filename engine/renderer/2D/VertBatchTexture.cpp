/*
 * Answers which texture and what size a batch texture stands for. The two setters name an atlas
 * image, fixed or through a request, and each clears the other's source. The size and texture
 * getters ask GetAtlasRec anew on each call, so they follow a request whose image changes.
 */
#include "renderer/2D/VertBatchTexture.h"

#include "renderer/Texture.h"
#include "renderer/Texture2D.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "renderer/atlas/TextureAtlasRec.h"
#include "renderer/atlas/TextureAtlasRecRequest.h"

namespace Vantle
{

// Sizes below zero make no sense as pixel counts; they report as empty.
static unsigned int ToPixels(float size)
{
    // The cast drops the fraction, so 63.9 reports 63; a NaN fails the comparison and gives 0.
    return size > 0.0f ? static_cast<unsigned int>(size) : 0u;
}

VertBatchTexture::VertBatchTexture()
    : GameTextureContainer(PREFERREDBLEND_ALPHA, KIND_VERTBATCHTEXTURE), m_width(0.0f), m_height(0.0f), m_texture(),
      m_atlasRec(nullptr), m_atlasRecRequest()
{
}

VertBatchTexture::~VertBatchTexture() = default;

void VertBatchTexture::SetAtlasRec(TextureAtlasRec* rec)
{
    m_atlasRec = rec;
    m_atlasRecRequest = SmartPtr<TextureAtlasRecRequest>();
}

void VertBatchTexture::SetAtlasRec(SmartPtr<TextureAtlasRecRequest> const& request)
{
    m_atlasRec = nullptr;
    m_atlasRecRequest = request;
}

TextureAtlasRec* VertBatchTexture::GetAtlasRec() const
{
    if (m_atlasRecRequest)
    {
        TextureAtlasRec* const requested = m_atlasRecRequest->GetRect();
        if (requested != nullptr)
        {
            return requested;
        }
    }
    return m_atlasRec;
}

SmartPtr<Texture> VertBatchTexture::GetUploadableTexture() const
{
    TextureAtlasRec const* const rec = GetAtlasRec();
    // An image without a page falls back to the own texture, while GetWidth and GetHeight still
    // report the image's size.
    if (rec != nullptr && rec->page != nullptr)
    {
        return SmartPtr<Texture>(rec->page->GetTexture().Get());
    }
    return m_texture;
}

unsigned int VertBatchTexture::GetHeight() const
{
    TextureAtlasRec const* const rec = GetAtlasRec();
    return rec != nullptr ? rec->height : ToPixels(m_height);
}

unsigned int VertBatchTexture::GetWidth() const
{
    TextureAtlasRec const* const rec = GetAtlasRec();
    return rec != nullptr ? rec->width : ToPixels(m_width);
}

} // namespace Vantle
