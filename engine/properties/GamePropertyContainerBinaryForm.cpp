#include "properties/GamePropertyContainerBinaryForm.h"

#include "core/io/File.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "core/text/DebugPrint.h"
#include "definitions/IDStringTable.h"
#include "properties/GamePropertyBinaryValidator.h"
#include "properties/GamePropertyChildSlot.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"
#include "properties/GamePropertyMerge.h"
#include "properties/IGamePropertyBuilder.h"
#include "properties/values/GamePropertyBinaryForm.h"

#include <algorithm>
#include <cstring>

namespace
{
namespace GamePropertyContainerBinaryFormLocal
{
/// First buffer of a child entry's record while a parent writes it.
const u32 kEntryBufferSize = 1024;
/// First buffer of a whole ".prop" file; it doubles when full.
const u32 kFileBufferSize = 32 * 1024;
/// Builders a container's read remembers: its entries mostly take turns among a few types.
const unsigned kRecentBuilderCount = 8;

/// The builders of the types a read met last, so that most entries skip the manager's lookup.
class RecentBuilders
{
public:
    IGamePropertyBuilder* Find(GamePropertyManager* manager, u32 typeHash)
    {
        // Entries that take turns among a few types meet them in the order they were first
        // met: the search starts after the type met last.
        for (unsigned step = 1; step <= kRecentBuilderCount; ++step)
        {
            unsigned const slot = (m_lastFound + step) % kRecentBuilderCount;
            Entry const& entry = m_entries[slot];
            if (entry.m_typeHash == typeHash && entry.m_builder != nullptr)
            {
                m_lastFound = slot;
                return entry.m_builder;
            }
        }
        IGamePropertyBuilder* builder = manager != nullptr ? manager->GetBuilder(typeHash) : nullptr;
        if (builder != nullptr)
        {
            m_entries[m_next] = Entry{typeHash, builder};
            m_lastFound = m_next;
            m_next = (m_next + 1) % kRecentBuilderCount;
        }
        return builder;
    }

private:
    struct Entry
    {
        u32 m_typeHash = 0;
        IGamePropertyBuilder* m_builder = nullptr;
    };
    Entry m_entries[kRecentBuilderCount];
    unsigned m_next = 0;
    unsigned m_lastFound = kRecentBuilderCount - 1;
};

/// Bytes of an entry's type word and of its id's length word.
const u32 kWordSize = 4;

/// The id string at the reader's position, interned where its bytes lie in the reader's block;
/// empty when its length or bytes are missing, as a string read would leave it.
GamePropertyMerge::InternedId ReadInternedId(Vantle::DataStreamReader& reader)
{
    u32 length = 0;
    if (!reader.Read(length) || length > reader.GetRemaining() || reader.GetBase() == nullptr)
    {
        return GamePropertyMerge::InternedId();
    }
    char const* const text = reinterpret_cast<char const*>(reader.GetBase() + reader.GetPosition());
    reader.ReadTextBody(nullptr, length);
    return GamePropertyMerge::Intern(text, length);
}

/// The id of the entry whose window the reader is, after its type word.
GamePropertyMerge::InternedId ReadEntryId(Vantle::DataStreamReader window)
{
    u32 typeHash = 0;
    window.Read(typeHash);
    return ReadInternedId(window);
}

/// A word as it lies in the block, which is in the processor's byte order.
u32 WordAt(u8 const* bytes)
{
    u32 word = 0;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

/// An entry's type word and id, read from the `size` bytes of its window at `bytes` (in the
/// processor's byte order) as a reader of that window reads them: a missing word reads as 0,
/// a missing or short id as the empty id.
u32 TypeHashAt(u8 const* bytes, u32 size)
{
    return size >= kWordSize ? WordAt(bytes) : 0;
}

GamePropertyMerge::InternedId InternedIdAt(u8 const* bytes, u32 size, Vantle::QuoinUI::Internal::IDStringTable& ids)
{
    if (size < kWordSize * 2)
    {
        return GamePropertyMerge::InternedId();
    }
    u32 const length = WordAt(bytes + kWordSize);
    if (length > size - kWordSize * 2)
    {
        return GamePropertyMerge::InternedId();
    }
    return GamePropertyMerge::Intern(reinterpret_cast<char const*>(bytes + kWordSize * 2), length, ids);
}
} // namespace GamePropertyContainerBinaryFormLocal
} // namespace

void GamePropertyContainerBinaryForm::Parse(GamePropertyContainer& container, Vantle::DataStreamReader& reader)
{
    bool const ownFile = container.m_ownFile;
    container.GameProperty::Parse(reader);
    Vantle::AsciiString path;
    Vantle::Read(reader, path);
    if (!ownFile)
    {
        container.SetSaveXmlPath(path);
        if (!path.IsEmpty())
        {
            container.LoadFromXml(path);
            return;
        }
    }
    GamePropertyContainerBinaryFormLocal::RecentBuilders builders;
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    GamePropertyMerge merge(&container);
    u32 count = 0;
    reader.Read(count);
    // Every entry takes its length word at least: a damaged count reserves no more than the
    // data could hold.
    merge.Reserve(std::min<size_t>(count, reader.GetRemaining() / sizeof(u32)));
    // Every entry consumes its length word at least, so a count larger than the data ends at
    // the first failed read.
    // A reader over a block in the processor's byte order (a ".prop" file read whole) has the
    // entry's type and id looked at where they lie, without a reader of their own.
    u8 const* const block = Vantle::Endian::NeedsSwap(reader.GetEndianness()) ? nullptr : reader.GetBase();
    Vantle::QuoinUI::Internal::IDStringTable& ids = GameProperty::IDStringTableGameProperty::GetInstance();
    for (u32 index = 0; index < count && !reader.HasError(); ++index)
    {
        u32 length = 0;
        if (!reader.Read(length))
        {
            break;
        }
        u32 typeHash = 0;
        u8 const* const entry = block != nullptr ? block + reader.GetPosition() : nullptr;
        u32 const window = std::min(length, reader.GetRemaining());
        if (entry != nullptr)
        {
            typeHash = GamePropertyContainerBinaryFormLocal::TypeHashAt(entry, window);
        }
        else
        {
            reader.MakeSubReader(length).Read(typeHash);
        }
        IGamePropertyBuilder* builder = builders.Find(manager, typeHash);
        if (builder == nullptr)
        {
            reader.ReadTextBody(nullptr, length);
            continue;
        }
        auto const read = [&reader, length](GameProperty* property) {
            Vantle::DataStreamReader window = reader.MakeSubReader(length);
            property->Parse(window);
        };
        merge.MergeInterned(entry != nullptr ? GamePropertyContainerBinaryFormLocal::InternedIdAt(entry, window, ids)
                                             : GamePropertyContainerBinaryFormLocal::ReadEntryId(reader.MakeSubReader(length)),
                            builder, read);
        // The parent moves on by the entry's length, however much of it the child read.
        reader.ReadTextBody(nullptr, length);
    }
    merge.Finish();
}

void GamePropertyContainerBinaryForm::Write(GamePropertyContainer& container, Vantle::DataStreamWriter& writer)
{
    bool const ownFile = container.m_ownFile;
    container.GameProperty::Write(writer);
    Vantle::AsciiString const path(container.GetSaveXmlPath());
    writer.Write(path);
    if (!ownFile && !path.IsEmpty())
    {
        if (container.IsDirty())
        {
            container.SaveToBinary(path);
        }
        return;
    }
    u32 count = 0;
    for (auto const& slot : container.m_children)
    {
        GameProperty* child = slot->m_property.Get();
        if (child != nullptr && child->GetShouldSaveInContainer())
        {
            ++count;
        }
    }
    writer.Write(count);
    for (int index = 0; index < container.GetSize(); ++index)
    {
        _GamePropertyPtr<GameProperty> child = container.m_children[static_cast<size_t>(index)]->m_property;
        if (!child || !child->GetShouldSaveInContainer())
        {
            continue;
        }
        GamePropertyContainer* childContainer =
            child->IsContainer() ? static_cast<GamePropertyContainer*>(child.Get()) : nullptr;
        bool const childOwnFile = childContainer != nullptr && childContainer->m_ownFile;
        if (childContainer != nullptr)
        {
            childContainer->m_ownFile = false;
        }
        Vantle::DataStreamWriter entry(GamePropertyContainerBinaryFormLocal::kEntryBufferSize,
                                       Vantle::Endian::ENDIANNESS_LITTLE);
        child->Write(entry);
        if (childContainer != nullptr)
        {
            childContainer->m_ownFile = childOwnFile;
        }
        writer.Write(entry.GetSize());
        writer.WriteBytes(entry.GetData(), entry.GetSize());
    }
}

bool GamePropertyContainerBinaryForm::ReadFile(GamePropertyContainer& container, Vantle::AsciiString const& path)
{
    Vantle::AsciiString binaryPath;
    if (!GamePropertyBinaryForm::GetBinaryPath(path, binaryPath))
    {
        return false;
    }
    Vantle::File file(binaryPath._GetPtr(), Vantle::FileOpenMode::FILEOPENMODE_READ);
    if (!file.Load(nullptr, 0))
    {
        return false;
    }
    u8 const* data = static_cast<u8 const*>(file.Data());
    if (!GamePropertyBinaryValidator::CheckFile(data, file.Size(), container.GetTypeInfo()))
    {
        Vantle::DebugPrint("Property file rejected, it is truncated or damaged: %s\n", binaryPath._GetPtr());
        return false;
    }
    Vantle::DataStreamReader reader(data, file.Size(), Vantle::Endian::ENDIANNESS_LITTLE);
    container.Parse(reader);
    // The record carries the path it was written with; the container keeps the one it loaded.
    container.SetSaveXmlPath(path);
    return true;
}

void GamePropertyContainerBinaryForm::WriteFile(GamePropertyContainer& container, Vantle::AsciiString const& pathText)
{
    Vantle::AsciiString const path(pathText);
    Vantle::AsciiString binaryPath;
    if (!GamePropertyBinaryForm::GetBinaryPath(path, binaryPath))
    {
        return;
    }
    bool const ownFileBefore = container.m_ownFile;
    container.m_ownFile = true;
    Vantle::DataStreamWriter writer(GamePropertyContainerBinaryFormLocal::kFileBufferSize,
                                    Vantle::Endian::ENDIANNESS_LITTLE);
    container.Write(writer);
    container.m_ownFile = ownFileBefore;
    if (writer.HasError())
    {
        return;
    }
    GamePropertyManager::SaveFile(binaryPath._GetPtr(), container.m_fileSystem, writer.GetData(), writer.GetSize(),
                                  false);
}
