#pragma once

#include "core/base/EventListenerList.h"
#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"
#include "core/text/AsciiString.h"
#include "renderer/texturedata/TextureInfo.h"

#include <vector>

namespace Vantle
{

class File;

/// Anything that yields texture pixels: file readers, memory blocks and the
/// wrappers that convert, crop or scale another source. Pixels are only
/// reachable between LockLayers and the matching UnlockLayers.
class TextureSource : public virtual ReferenceCounter
{
public:
    /// Two 32-bit words carried from a texture file to the GPU texture.
    struct AuxPair
    {
        u32 first = 0;
        u32 second = 0;
    };

    /// The locked pixels of a source; owned by the source that produced it.
    class Data
    {
    public:
        Data() = default;
        Data(Data const&) = default;
        Data& operator=(Data const&) = default;
        virtual ~Data() = default;

        /// The bytes of one layer and level and their count in `size`; null
        /// (and size 0) when out of range, for the implementations that check.
        virtual u8 const* GetLayer(unsigned layer, unsigned mip, unsigned& size) const = 0;
        virtual bool HasMeaningfulAlpha() const { return true; }

        TextureInfo::DataInfo info;
        /// Carried for the GPU texture; no texture source interprets them.
        std::vector<AuxPair> auxPairs;
        std::vector<u16> auxIndices;
        u32 auxValue = 0;
    };

    /// Holds a source locked for its own lifetime.
    class AutoLock
    {
    public:
        AutoLock() = default;
        /// Locks `source`; a null source gives a null block.
        explicit AutoLock(SmartPtr<TextureSource> const& source);
        ~AutoLock();
        AutoLock(AutoLock const&) = delete;
        AutoLock& operator=(AutoLock const&) = delete;

        /// Locks the new source first, then unlocks the old one; nothing when it is already held.
        void Set(SmartPtr<TextureSource> const& source);
        /// Returns the block and forgets it and the source without unlocking:
        /// the caller must call UnlockLayers on the source itself.
        Data const* ReleaseControl();

        Data const* GetData() const { return m_data; }
        SmartPtr<TextureSource> const& GetSource() const { return m_source; }

    private:
        SmartPtr<TextureSource> m_source;
        Data const* m_data = nullptr;
    };

    typedef EventListenerList<> FormatChangedListeners;
    typedef EventListenerList<VantleRectangleT<int>> DataChangedListeners;

    TextureSource() = default;
    ~TextureSource() override = default;
    TextureSource(TextureSource const&) = delete;
    TextureSource& operator=(TextureSource const&) = delete;

    /// Calls every format-changed listener.
    virtual void NotifyFormatChanged();
    /// Calls every data-changed listener with the changed rectangle.
    virtual void NotifyDataChanged(VantleRectangleT<int> rect);
    /// Locks nest; every lock returns the same block until the last unlock. Null: no pixels.
    virtual Data const* LockLayers() = 0;
    /// Must be given the exact pointer LockLayers returned.
    virtual void UnlockLayers(Data const* data) = 0;
    /// Identity of the content; 0 where a source has none.
    virtual u32 GetHash() = 0;
    virtual AsciiString Debug_ToString();
    /// Wrapping sources answer their base's display name.
    virtual AsciiString Debug_GetDisplayName();

    /// Writes this source as a PNG file into an open file; true on success. Defined
    /// with the PNG writer (WritePNGFile), which this library does not contain.
    bool SaveAsPNG(File& file);

    FormatChangedListeners& GetFormatChangedListeners() { return m_formatChangedListeners; }
    DataChangedListeners& GetDataChangedListeners() { return m_dataChangedListeners; }

private:
    FormatChangedListeners m_formatChangedListeners;
    DataChangedListeners m_dataChangedListeners;
};

} // namespace Vantle
