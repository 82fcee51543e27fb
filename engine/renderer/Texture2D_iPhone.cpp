/*
 * Turns a texture source into a GL texture and binds it for drawing. The first Set or
 * GetGLTextureName, or SetSource when asked to load at once, leads to Cache: PreCache locks the
 * source's pixels, picks a GPU format and converts if needed, then leaves a record in m_pending,
 * which GLUpload takes on the render context. When the source changes, the GL names are freed and
 * the next use loads again. A failed load sets m_failed, which makes drawing use a placeholder
 * until the source changes.
 */
#include "renderer/Texture2D_iPhone.h"

#include "core/base/ConsoleLog.h"
#include "core/base/WeakDelegate.h"
#include "renderer/DisplayManager.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/TextureManager.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureCrop.h"
#include "renderer/texturedata/TextureSource.h"
#include "renderer/texturedata/TextureSourceScaler.h"

#include <GLES2/gl2.h>

#include <chrono>

namespace Vantle
{

// Holds no reference to the texture; the destructors clear it when it still points at the object
// going away.
Texture2D* g_CurrentlySetOpenGLTexture = nullptr;

namespace iPhone
{

Texture2D* g_CurrentlySetTexture = nullptr;

namespace
{

// The platform texture counts its last construction level off on its first reference.
const unsigned int kPlatformLevels = 1;
// Generated mipmaps add a third of the top level.
const unsigned int kMipmapSizeNumerator = 4;
const unsigned int kMipmapSizeDenominator = 3;
// Unit the alpha plane takes when the caller counts no units.
const GLint kDefaultAlphaUnit = 1;

// A steady clock does not jump when the system time is changed, so measured durations cannot come
// out negative.
typedef std::chrono::steady_clock Clock;

float SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<float>(Clock::now() - start).count();
}

// Any mode other than WRAP_REPEAT ends up as clamp to edge.
GLint WrapToGL(TextureSamplerSettings::TEXTURE_WRAP_TYPES wrap)
{
    return wrap == TextureSamplerSettings::WRAP_REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

/// Deletes GL names after their texture has gone; holds the names, not the texture.
struct NameDeleter
{
    GLuint names[2];
    void Run()
    {
        for (GLuint name : names)
        {
            if (name != 0)
            {
                glDeleteTextures(1, &name);
            }
        }
    }
};

// The alignment GL reported at the first alpha plane upload, shared by all textures. Later uploads
// put this value back without asking GL again, so code elsewhere that changes the alignment has to
// restore it.
GLint s_unpackAlignment = 0;
bool s_unpackAlignmentRead = false;

} // namespace

// Keeps the constructor's arguments until OnFirstAddRef passes them to SetSource. Before that the
// texture has no source and is not registered.
struct Texture2D_iPhone::DeferredArgs
{
    SmartPtr<TextureSource> source;
    u32 noMipMaps;
    Pow2RescaleMethod method;
    bool cacheNow;
};

// Carries the pixels from PreCache to GLUpload and owns them on the way: either a lock on the
// source's layers or a converted copy. Its reference keeps the locked source alive even if the
// texture is given another one meanwhile.
struct Texture2D_iPhone::PrecachedData
{
    TextureSource::Data const* data = nullptr;
    GLFormatEntry const* format = nullptr;
    SmartPtr<TextureSource> lockedSource;
    bool converted = false;
    float precacheSeconds = 0.0f;

    ~PrecachedData()
    {
        // The flag decides how data is released. Once converted is set, the source's own layers
        // have already been unlocked and must not be unlocked again.
        if (converted)
        {
            TextureConverter::TryConvertCleanup(data);
        }
        else if (lockedSource)
        {
            lockedSource->UnlockLayers(data);
        }
    }
};

Texture2D_iPhone::Texture2D_iPhone(SmartPtr<TextureSource> const& source, unsigned int noMipMaps, Pow2RescaleMethod method,
                                   bool cacheNow)
    : Texture2D(kPlatformLevels), m_deferredArgs(new DeferredArgs{source, noMipMaps, method, cacheNow})
{
}

Texture2D_iPhone::~Texture2D_iPhone()
{
    ReleaseDeviceResource();
    m_deferredArgs.reset();
    // The listeners hold a plain pointer to this object, so they have to go while m_source is
    // still known.
    DetachListeners();
    // A record that was never uploaded still holds its pixels; deleting it releases them.
    delete m_pending.exchange(nullptr);
    // A texture a static object holds can outlive the process-wide display at exit; the display
    // discarded its queued work as it went, so names released after it have nobody to delete them.
    DisplayManager* display = DisplayManager::FindLiveInstance();
    if (display != nullptr && (m_glName != 0 || m_alphaTextureName != 0))
    {
        // RunOnGLContext would queue a call on this object, which is about to vanish. The queued
        // work gets its own copy of the two names instead.
        NameDeleter deleter{{m_glName, m_alphaTextureName}};
        display->RunWithRenderContextAsync(MakeDelegateOnCopy(deleter, &NameDeleter::Run));
    }
    m_glName = 0;
    m_alphaTextureName = 0;
    if (g_CurrentlySetTexture == this)
    {
        g_CurrentlySetTexture = nullptr;
    }
    if (g_CurrentlySetOpenGLTexture == this)
    {
        g_CurrentlySetOpenGLTexture = nullptr;
    }
    m_source.Reset();
}

void Texture2D_iPhone::OnFirstAddRef()
{
    // Moving the arguments out leaves the member null, so SetSource cannot run a second time from
    // here.
    std::unique_ptr<DeferredArgs> args = std::move(m_deferredArgs);
    if (args)
    {
        SetSource(args->source, args->noMipMaps, args->method, args->cacheNow);
    }
    Register();
}

// The work is queued, so it may still be waiting when this returns. Callers look at m_glName again
// instead of assuming that it has changed.
void Texture2D_iPhone::RunOnGLContext(void (Texture2D_iPhone::*method)())
{
    DisplayManager::GetInstance()->RunWithRenderContextAsync(MakeWeakDelegate(this, method));
}

void Texture2D_iPhone::DetachListeners()
{
    if (!m_source)
    {
        return;
    }
    // These delegates must be built just as SetSource builds them for Add, so that Remove can
    // match them.
    m_source->GetDataChangedListeners().Remove(MakeDelegate(this, &Texture2D_iPhone::SourceDataChanged));
    m_source->GetFormatChangedListeners().Remove(MakeDelegate(this, &Texture2D_iPhone::SourceFormatChanged));
}

void Texture2D_iPhone::SetSource(SmartPtr<TextureSource> const& source, unsigned int noMipMaps, Pow2RescaleMethod method,
                                 bool cacheNow)
{
    m_cacheState.exchange(0);
    m_failed.store(false);
    m_noMipMaps = noMipMaps;
    // Both calls deal with the old source and must come before m_source is replaced; otherwise its
    // listeners would stay attached to it.
    ReleaseCache();
    DetachListeners();

    SmartPtr<TextureSource> wrapper;
    if (source && method == POW2_SCALE)
    {
        wrapper = SmartPtr<TextureSource>(new TextureSourceScaler(source, TextureResizeTransform::RESIZE_NEXT_POW2));
    }
    else if (source && method == POW2_PAD)
    {
        wrapper = SmartPtr<TextureSource>(new TextureCrop(source, TextureResizeTransform::RESIZE_NEXT_POW2));
    }
    m_source = wrapper;
    if (m_source)
    {
        m_source->GetDataChangedListeners().Add(MakeDelegate(this, &Texture2D_iPhone::SourceDataChanged));
        m_source->GetFormatChangedListeners().Add(MakeDelegate(this, &Texture2D_iPhone::SourceFormatChanged));
    }
    // Without this the pixels are first read when the texture is set or its GL name is asked for.
    if (cacheNow)
    {
        Cache();
    }
}

// The changed rectangle is ignored: the whole texture is freed and loaded again at its next use.
// Clearing m_failed lets a source that could not be loaded before have another try.
void Texture2D_iPhone::SourceDataChanged(VantleRectangleT<int>)
{
    m_failed.store(false);
    ReleaseCache();
}

void Texture2D_iPhone::SourceFormatChanged()
{
    m_failed.store(false);
    ReleaseCache();
}

void Texture2D_iPhone::MarkFailed(char const* why)
{
    // Told once per failure: drawing does not try again until the source changes.
    if (!m_failed.exchange(true))
    {
        Vantle::ConsoleLog::WriteLine(std::string("Texture not drawn (") + why + "), a placeholder stands in: " +
                              Debug_ToString()._GetPtr());
    }
}

u32 Texture2D_iPhone::GetHash() const
{
    return m_source ? m_source->GetHash() : 0;
}

AsciiString Texture2D_iPhone::Debug_ToString() const
{
    AsciiString text("Texture2D(");
    text.Append(m_source ? m_source->Debug_ToString() : AsciiString("Null Texture Source!"));
    text.Append(")");
    return text;
}

// Can start a load, and returns 0 if there is no source, the load failed or the upload has not run
// yet.
unsigned int Texture2D_iPhone::GetGLTextureName()
{
    CacheUnlessFailed();
    return m_glName;
}

// Only queues the release. Until GLFree runs, m_glName stays set and the old image can still be
// bound.
void Texture2D_iPhone::ReleaseCache()
{
    if (m_glName != 0)
    {
        RunOnGLContext(&Texture2D_iPhone::GLFree);
    }
}

// Must run on the render context. Zeroing the names is what makes the next Set or GetGLTextureName
// load the source again.
void Texture2D_iPhone::GLFree()
{
    NameDeleter{{m_glName, m_alphaTextureName}}.Run();
    SetGPUMemoryUsageEstimate(0);
    m_glName = 0;
    m_alphaTextureName = 0;
}

void Texture2D_iPhone::SetFilter(TextureSamplerSettings::TEXTURE_FILTER_TYPES minFilter,
                                 TextureSamplerSettings::TEXTURE_FILTER_TYPES magFilter)
{
    Texture::SetFilter(minFilter, magFilter);
    RunOnGLContext(&Texture2D_iPhone::UpdateFilter);
}

void Texture2D_iPhone::UpdateFilter()
{
    // Nothing needs doing before the upload, as GLUpload applies the stored filters itself.
    if (m_glName == 0)
    {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, m_glName);
    UpdateFilterDontBind();
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture2D_iPhone::CacheUnlessFailed()
{
    // A failed source would otherwise be read and decoded again on every draw.
    if (!m_failed.load())
    {
        Cache();
    }
}

void Texture2D_iPhone::Cache()
{
    if (!m_source || m_glName != 0)
    {
        return;
    }
    m_failed.store(false);
    if (m_minFilter == TextureSamplerSettings::FILTER_DEFAULT || m_magFilter == TextureSamplerSettings::FILTER_DEFAULT)
    {
        DisplayManager* display = DisplayManager::GetInstance();
        // Default filters are replaced for good by the display's choice at the first load. The
        // base method is called because this class's own SetFilter would also queue a GL update,
        // which the upload makes needless.
        Texture::SetFilter(m_minFilter == TextureSamplerSettings::FILTER_DEFAULT ? display->GetTextureMinFilter() : m_minFilter,
                           m_magFilter == TextureSamplerSettings::FILTER_DEFAULT ? display->GetTextureMagFilter() : m_magFilter);
    }
    PreCache();
    // Queued even if PreCache gave up; GLUpload then finds no usable record and returns.
    RunOnGLContext(&Texture2D_iPhone::GLUpload);
}

void Texture2D_iPhone::PreCache()
{
    Clock::time_point const start = Clock::now();
    std::unique_ptr<PrecachedData> record(new PrecachedData);
    record->lockedSource = m_source;
    if (!record->lockedSource)
    {
        return;
    }
    record->data = record->lockedSource->LockLayers();
    if (record->data == nullptr)
    {
        // No lock was obtained, so the reference is dropped to keep the record's destructor from
        // unlocking.
        record->lockedSource.Reset();
        MarkFailed("no pixels");
        return;
    }
    TextureSource::Data const& data = *record->data;
    record->format = GLFormatFinder::GetInstance().FindBestFormat(data.info.pixelFormat);
    if (record->format == nullptr)
    {
        MarkFailed("no GPU format fits");
        return;
    }
    m_info = data.info;
    // The size comes from the source but the format is the one the GPU receives, which can differ
    // after a conversion.
    m_info.pixelFormat = record->format->pixelFormat;
    m_info.mipmaps = 1;
    bool const alphaPlane = data.info.pixelFormat.compression.kind == TextureInfo::Compression::CMP_ETC1_A8;
    m_hasAlpha = alphaPlane || data.info.pixelFormat.HasChannel(TextureInfo::ChannelDescription::CHANNEL_A) ? 1 : 0;
    m_auxPairs.clear();
    for (TextureSource::AuxPair const& pair : data.auxPairs)
    {
        m_auxPairs.emplace_back(pair.first, pair.second);
    }
    m_auxIndices = data.auxIndices;
    m_auxValue = data.auxValue;

    // An ETC format can take the colour part of ETC1_A8 data as it is, and GLUpload sends the
    // alpha plane to a second texture. The formats differ, yet no conversion is wanted.
    bool const etcTakesAlphaPlane = record->format->pixelFormat.compression.kind == TextureInfo::Compression::CMP_ETC && alphaPlane;
    if (!(record->format->pixelFormat == data.info.pixelFormat) && !etcTakesAlphaPlane)
    {
        TextureSource::Data const* converted = TextureConverter::TryConvert(record->data, record->format->pixelFormat);
        // The conversion reads the locked layers, so they can be unlocked only after it.
        record->lockedSource->UnlockLayers(record->data);
        record->data = converted;
        // Set even when the result is null, because the source is already unlocked by now.
        record->converted = true;
        if (converted == nullptr)
        {
            MarkFailed("the pixels cannot be converted");
        }
    }
    record->precacheSeconds = SecondsSince(start);
    // An older record that was not uploaded comes back from the exchange and is deleted, which
    // releases its pixels, so the latest load wins.
    delete m_pending.exchange(record.release());
    m_cacheState.exchange(1);
}

// Applies to the texture bound on the active unit, so the caller has to bind first.
void Texture2D_iPhone::SetWrapModes()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapToGL(m_wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapToGL(m_wrapT));
}

void Texture2D_iPhone::GLUpload()
{
    // Taking the record out of m_pending makes this call its only owner. If two uploads are queued
    // for one record, the second finds null and returns, and the pixels are released when the
    // record goes out of scope.
    std::unique_ptr<PrecachedData> record(m_pending.exchange(nullptr));
    if (!record || record->data == nullptr || record->format == nullptr)
    {
        return;
    }
    Clock::time_point const start = Clock::now();
    unsigned int layerSize = 0;
    u8 const* pixels = record->data->GetLayer(0, 0, layerSize);
    if (pixels == nullptr)
    {
        return;
    }
    unsigned int estimate = layerSize;
    DisplayManager* display = DisplayManager::GetInstance();
    // The returns above come before this call, which keeps enter and leave paired. An early return
    // added below would have to leave the section first.
    display->EnterCriticalSection();

    if (m_glName == 0)
    {
        glGenTextures(1, &m_glName);
    }
    glBindTexture(GL_TEXTURE_2D, m_glName);
    SetWrapModes();
    m_samplerStateDirty = 0;
    glGetError();

    GLFormatEntry const& entry = *record->format;
    GLsizei const width = m_info.width;
    GLsizei const height = m_info.height;
    if (entry.pixelFormat.compression.kind != TextureInfo::Compression::CMP_RAW)
    {
        m_isCompressed = 1;
        UpdateFilterDontBind();
        unsigned int colourSize = layerSize;
        if (record->data->info.pixelFormat.compression.kind == TextureInfo::Compression::CMP_ETC1_A8)
        {
            // ETC1 stores each 4 x 4 block in 8 bytes. For 64 x 64 this gives 64 * 16 * 2 = 2048
            // bytes, and the mask rounds down to whole blocks.
            colourSize = (static_cast<u32>(width) * (static_cast<u32>(height) / 4) * 2) & ~7u;
            // The alpha plane adds one byte per pixel, so a 64 x 64 layer must hold 2048 + 4096 =
            // 6144 bytes. With any other size no alpha texture is made here.
            if (m_alphaTextureName == 0 && colourSize + static_cast<u32>(width) * static_cast<u32>(height) == layerSize)
            {
                glGenTextures(1, &m_alphaTextureName);
            }
        }
        else
        {
            m_alphaTextureName = 0;
        }
        // A colour part larger than the layer would read past the pixels.
        if (colourSize <= layerSize)
        {
            glCompressedTexImage2D(GL_TEXTURE_2D, 0, entry.glFormat, width, height, 0, static_cast<GLsizei>(colourSize), pixels);
        }
        if (m_alphaTextureName != 0)
        {
            glBindTexture(GL_TEXTURE_2D, m_alphaTextureName);
            if (!s_unpackAlignmentRead)
            {
                glGetIntegerv(GL_UNPACK_ALIGNMENT, &s_unpackAlignment);
                s_unpackAlignmentRead = true;
            }
            if (s_unpackAlignment != 1)
            {
                // Alpha rows are packed with one byte per pixel. With an alignment of 4, GL would
                // step 4 bytes per row for a width of 2 and read the wrong pixels.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            }
            glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, pixels + colourSize);
            if (s_unpackAlignment != 1)
            {
                glPixelStorei(GL_UNPACK_ALIGNMENT, s_unpackAlignment);
            }
            SetWrapModes();
            UpdateFilterDontBind();
        }
    }
    else
    {
        m_isCompressed = 0;
        UpdateFilterDontBind();
        // OpenGL ES 2 wants the internal format and the pixel format to be the same, hence
        // glFormat twice.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(entry.glFormat), width, height, 0, entry.glFormat, entry.glType, pixels);
        // UpdateFilterDontBind tests the same three settings, and the two must agree: a mipmap
        // filter on a texture without mipmaps leaves it incomplete.
        if (display->GetGenerateMipmaps() && m_forceNoMipMaps == 0 && m_noMipMaps == 0)
        {
            glGenerateMipmap(GL_TEXTURE_2D);
            // A layer of 16384 bytes is counted as 16384 * 4 / 3 = 21845. The 64-bit product keeps
            // layers of 1 GiB and more from overflowing.
            estimate = static_cast<unsigned int>(static_cast<u64>(estimate) * kMipmapSizeNumerator / kMipmapSizeDenominator);
        }
    }
    SetGPUMemoryUsageEstimate(estimate);
    NoteContentUploaded();
    glGetError();
    // The cost of a reload is taken from this one: preparing the pixels plus uploading them,
    // without the wait in the queue between the two.
    m_resetTimeEstimate = record->precacheSeconds + SecondsSince(start);
    m_cacheState.exchange(1);
    display->LeaveCriticalSection();
}

void Texture2D_iPhone::UpdateFilterDontBind()
{
    // Compressed textures are uploaded with a single level, so the requested filters are set aside
    // for plain linear ones.
    if (m_isCompressed)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return;
    }
    GLint mag = static_cast<GLint>(DisplayManager::GetPlatformMagFilter(m_magFilter));
    GLint min = static_cast<GLint>(DisplayManager::GetPlatformMinFilter(m_minFilter));
    if (!DisplayManager::GetInstance()->GetGenerateMipmaps() || m_forceNoMipMaps != 0 || m_noMipMaps != 0)
    {
        if (mag != GL_NEAREST && mag != GL_LINEAR)
        {
            mag = GL_LINEAR;
        }
        if (min != GL_NEAREST && min != GL_LINEAR)
        {
            // A mipmap filter such as GL_LINEAR_MIPMAP_LINEAR becomes GL_LINEAR here, as there are
            // no smaller levels to read.
            min = GL_LINEAR;
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

// Only the records of the set texture are cleared; the GL binding stays as it is.
void Texture2D_iPhone::UnSet(bool)
{
    g_CurrentlySetTexture = nullptr;
    g_CurrentlySetOpenGLTexture = nullptr;
}

void Texture2D_iPhone::Set(unsigned int* unit)
{
    g_CurrentlySetTexture = this;
    g_CurrentlySetOpenGLTexture = this;
    if (m_glName == 0)
    {
        CacheUnlessFailed();
        // The upload may have run inside the call above, so the name is checked again. If it is
        // still 0, the unit counter moves only when a placeholder is set.
        if (m_glName == 0)
        {
            if (m_failed.load())
            {
                SetPlaceholder(unit);
            }
            return;
        }
    }
    if (unit != nullptr)
    {
        glActiveTexture(GL_TEXTURE0 + *unit);
        ++*unit;
    }
    glBindTexture(GL_TEXTURE_2D, m_glName);
    if (m_samplerStateDirty)
    {
        SetWrapModes();
    }
    if (m_alphaTextureName != 0)
    {
        // A negative location means the bound program has no such uniform, and then the alpha
        // plane takes no unit.
        GLint const location = DisplayManager::FindBoundProgramUniform("AlphaMap");
        if (location >= 0)
        {
            GLint alphaUnit = kDefaultAlphaUnit;
            if (unit != nullptr)
            {
                // With a counter of 0 on entry, colour takes unit 0, alpha takes unit 1 and the
                // caller gets 2 back.
                alphaUnit = static_cast<GLint>(*unit);
                ++*unit;
            }
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(alphaUnit));
            glBindTexture(GL_TEXTURE_2D, m_alphaTextureName);
            if (m_samplerStateDirty)
            {
                SetWrapModes();
            }
            glUniform1i(location, alphaUnit);
            // Later calls that bind without choosing a unit then work on unit 0 and do not replace
            // the alpha plane.
            glActiveTexture(GL_TEXTURE0);
        }
    }
    // Cleared last because the colour and the alpha steps both test it.
    m_samplerStateDirty = 0;
}

void Texture2D_iPhone::SetPlaceholder(unsigned int* unit)
{
    if (!m_placeholder)
    {
        m_placeholder = TextureManager::GetInstance()->GetPlaceholder();
    }
    // If the placeholder itself failed to load, setting it again from here would recurse without
    // end.
    if (!m_placeholder || m_placeholder.Get() == this)
    {
        return;
    }
    m_placeholder->Set(unit);
    // The caller set this texture; the placeholder only lends its pixels.
    g_CurrentlySetTexture = this;
    g_CurrentlySetOpenGLTexture = this;
}

} // namespace iPhone
} // namespace Vantle
