// The UI manager's touch heat maps: creating the declared maps, switching the recording map,
// recording touches, and loading and saving the heat-map file.
#include "ui/UserInterfaceManager.h"

#include "core/base/Endian.h"
#include "core/io/File.h"
#include "core/json/JsonParser.h"
#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"
#include "ui/components/UITouchInfo.h"
#include "ui/debug/QuoinUIStatistics.h"
#include "ui/heatmaps/HeatMapTextureContainer.h"
#include "ui/heatmaps/SerializedTouchHeatMapsFile.h"
#include "ui/heatmaps/TouchHeatMap.h"
#include "ui/heatmaps/TouchHeatMapContainer.h"
#include "ui/project/QuoinUIProjectConfiguration.h"
#include "uimath/QuoinUIUtil.h"

#include <json/writer.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantle
{

using QuoinUI::Analytics::HeatMapTextureContainer;
using QuoinUI::Analytics::TouchHeatMap;
using QuoinUI::Analytics::TouchHeatMapContainer;
using QuoinUI::Serialization::SerializedTouchHeatMapsFile;

namespace
{

/// The heat-map file is big-endian throughout.
const Endian::Endianness kHeatMapFileEndianness = Endian::ENDIANNESS_BIG;
/// Reserved at first for a save.
const u32 kSaveBufferBytes = 4096;
/// A declared size of 0 takes this many cells.
const u32 kDefaultHeatMapSize = 128;
/// Declared sizes are capped here.
const u32 kMaxHeatMapSize = 256;
/// Create or replace, the mode saves open their file with.
const FileOpenMode::Type kSaveOpenMode = FileOpenMode::FILEOPENMODE_CREATE;

// Picks the cell count before rounding: 0 becomes 128, 300 is cut to 256, and 100 passes through
// as it is. NextPow2 then has the last word on the result, so a declared size need not be a power
// of two.
u32 DeclaredSizeToCells(u32 declared)
{
    u32 size = declared;
    if (declared == 0)
        size = kDefaultHeatMapSize;
    else if (declared >= kMaxHeatMapSize)
        size = kMaxHeatMapSize;
    return QuoinUIUtil::NextPow2(size);
}

} // namespace

// Builds the container on first use, so callers get a reference that needs no null check. The
// manager keeps ownership.
HeatMapTextureContainer& UserInterfaceManager::GetHeatMapTextureContainer()
{
    if (m_heatMapTexture == nullptr)
        m_heatMapTexture.reset(new HeatMapTextureContainer());
    return *m_heatMapTexture;
}

// Makes an empty map for each declaration with a name. Without replace, a slot that is already
// filled keeps its map and its recorded touches; with replace, that map is destroyed and a blank
// one takes its place. Only a map made in this call can become the current one, and if several are
// marked as default the last one wins.
void UserInterfaceManager::InitEmptyHeatMaps(bool replace)
{
    if (m_heatMapContainer == nullptr)
        m_heatMapContainer.reset(new TouchHeatMapContainer());
    TouchHeatMap* previous = m_currentHeatMap;
    // Set when the current map is replaced: its pointer must not be compared or shown again.
    bool currentReplaced = false;
    TouchHeatMap* candidate = nullptr;
    for (auto const& declaration : m_configuration->m_heatMaps)
    {
        AsciiString const name = declaration.m_name.Trim();
        if (name.IsEmpty())
            continue;
        // The slot is a reference into the container, so the reset below stores the new map there
        // directly. Trimming serves only to reject blank names; the lookup uses the name as
        // declared.
        std::unique_ptr<TouchHeatMap>& slot = m_heatMapContainer->FindOrAddSlot(declaration.m_name);
        if (slot != nullptr && !replace)
            continue;
        // This has to come before the reset, which destroys the map that m_currentHeatMap still
        // points to.
        if (slot != nullptr && slot.get() == m_currentHeatMap)
        {
            m_currentHeatMap = nullptr;
            currentReplaced = true;
        }
        slot.reset(new TouchHeatMap(declaration.m_name, DeclaredSizeToCells(declaration.m_width),
                                    DeclaredSizeToCells(declaration.m_height)));
        if (declaration.m_isDefault)
            candidate = slot.get();
    }
    // Assigned before the announcement, because OnCurrentHeatMapChanged passes this member to the
    // statistics.
    m_currentHeatMap = candidate;
    // Comparing pointers is not enough: if the new map lands at the old address, previous equals
    // candidate and only the flag gets the texture refreshed.
    if (currentReplaced || previous != candidate)
        OnCurrentHeatMapChanged(currentReplaced ? nullptr : previous, candidate);
    // Reported even when the selection stayed the same, since the container may have gained maps.
    GetStatistics().OnTouchHeatMapChanged(m_heatMapContainer.get(), m_currentHeatMap);
}

// Gives null for a blank name or before any container exists, so callers need not check for
// either.
TouchHeatMap* UserInterfaceManager::FindHeatMap(AsciiString const& name)
{
    if (m_heatMapContainer == nullptr || name.Trim().IsEmpty())
        return nullptr;
    return m_heatMapContainer->Find(name);
}

// A blank name deselects the current map and counts as success. An unknown name also deselects it,
// but returns false, so a failed call does not keep the earlier selection.
bool UserInterfaceManager::SetCurrentHeatMap(AsciiString const& name)
{
    AsciiString const& currentName = m_currentHeatMap != nullptr ? m_currentHeatMap->GetName() : AsciiString::EmptyString;
    if (currentName.Equals(name))
        return true;
    TouchHeatMap* found = FindHeatMap(name);
    if (found != m_currentHeatMap)
    {
        TouchHeatMap* previous = m_currentHeatMap;
        m_currentHeatMap = found;
        OnCurrentHeatMapChanged(previous, found);
    }
    return found != nullptr || name.Trim().IsEmpty();
}

// The caller must have set m_currentHeatMap already: the texture takes the parameter, while the
// statistics take the member. The previous map is not used.
void UserInterfaceManager::OnCurrentHeatMapChanged(TouchHeatMap*, TouchHeatMap* current)
{
    HeatMapTextureContainer& texture = GetHeatMapTextureContainer();
    // Through null: a new map may have been given the address of the one it replaced.
    texture.SetHeatMap(nullptr);
    texture.SetHeatMap(current);
    texture.SetDirty();
    GetStatistics().OnTouchHeatMapChanged(m_heatMapContainer.get(), m_currentHeatMap);
}

int UserInterfaceManager::RequestFromComms(AsciiString const&, AsciiString const&, Delegate<void(int, char const*)> const&)
{
    return -1;
}

// Records each pressed touch as a line from its previous to its present position, weighted by the
// frame time. Positions become fractions of the screen: on a 1280 by 720 screen, (640, 180) is
// recorded as (0.5, 0.25). Without a current map or a touch array nothing happens.
void UserInterfaceManager::UpdateAnalytics(float frameTime, UITouchInfo const* touches, u32 touchCount)
{
    if (m_currentHeatMap == nullptr || touches == nullptr)
        return;
    // Whole pixels, as the screen reports them.
    _Vector2<float> const screenSize = GetScreenSize();
    // The cast drops the fraction, so a width of 0.8 becomes 0 and is caught by the check below
    // before it can be a divisor.
    float const width = static_cast<float>(static_cast<i64>(screenSize.x));
    float const height = static_cast<float>(static_cast<i64>(screenSize.y));
    if (width <= 0.0f || height <= 0.0f)
        return;
    for (u32 index = 0; index < touchCount; ++index)
    {
        UITouchInfo const& touch = touches[index];
        if (touch.m_pressed == 0)
            continue;
        _Vector2<float> const from(touch.m_previousPosition.x / width, touch.m_previousPosition.y / height);
        _Vector2<float> const to(touch.m_position.x / width, touch.m_position.y / height);
        m_currentHeatMap->AddLineToScreenValue(from, to, frameTime);
    }
    GetHeatMapTextureContainer().SetDirty();
}

// Uses the records kept by the input handling. BeginHandleInput copies the position of pressed
// records into m_previousPosition, so the line covers the movement since the frame began.
void UserInterfaceManager::UpdateAnalytics(float frameTime)
{
    UpdateAnalytics(frameTime, m_touchRecords.data(), static_cast<u32>(m_touchRecords.size()));
}

bool UserInterfaceManager::LoadHeatMaps(AsciiString const& path)
{
    if (path.Trim().IsEmpty())
        return false;
    File file(path._GetPtr(), FileOpenMode::FILEOPENMODE_READ);
    if (!file.Load(nullptr, 0))
        return false;
    // The reader works on the file's own buffer, so the file object has to outlive it.
    DataStreamReader reader(file.Data(), file.Size(), kHeatMapFileEndianness);
    return LoadHeatMaps(reader);
}

// Merges a file into the maps already held: a map with the same name is replaced, the others stay.
// The metadata is not merged but swapped in whole, so a file with empty metadata clears what was
// held. If the current map is replaced, its successor becomes current.
bool UserInterfaceManager::LoadHeatMaps(DataStreamReader& reader)
{
    SerializedTouchHeatMapsFile loaded;
    if (!SerializedTouchHeatMapsFile::Load(reader, loaded))
        return false;
    // Unreadable metadata rejects the whole file before anything held has changed.
    Json::Value metadata;
    char const* metadataText = loaded.GetMetadata().c_str();
    if (metadataText != nullptr && metadataText[0] != '\0' && !JsonParser::Parse(std::string(metadataText), metadata))
        return false;
    if (m_heatMapContainer == nullptr)
        m_heatMapContainer.reset(new TouchHeatMapContainer());
    m_heatMapContainer->GetMetadata().swap(metadata);
    TouchHeatMap* previous = m_currentHeatMap;
    TouchHeatMap* newCurrent = nullptr;
    // Kept alive until the change has been announced, so listeners may still look at it.
    std::unique_ptr<TouchHeatMap> replacedCurrent;
    for (TouchHeatMap*& entry : loaded.GetHeatMaps())
    {
        // Takes ownership from the file object and nulls its entry, so the map has one owner. A
        // map with a blank name is destroyed at the continue below.
        std::unique_ptr<TouchHeatMap> map(entry);
        entry = nullptr;
        if (map->GetName().Trim().IsEmpty())
            continue;
        std::unique_ptr<TouchHeatMap>& slot = m_heatMapContainer->FindOrAddSlot(map->GetName());
        if (slot != nullptr && slot.get() == m_currentHeatMap)
        {
            // The raw pointer stays valid after the move into the slot, since moving a unique_ptr
            // does not move the map itself.
            newCurrent = map.get();
            m_currentHeatMap = nullptr;
            replacedCurrent = std::move(slot);
        }
        else if (slot != nullptr && slot.get() == newCurrent)
        {
            // A file that names the current map twice: the later map wins, and stays current.
            newCurrent = map.get();
        }
        slot = std::move(map);
    }
    loaded.ReleaseHeatMaps();
    // Null here means the file did not contain the current map, and m_currentHeatMap was never
    // touched.
    if (newCurrent != nullptr)
    {
        m_currentHeatMap = newCurrent;
        // The old map is still alive in replacedCurrent, so the new one cannot share its address
        // and the change is announced.
        if (newCurrent != previous)
            OnCurrentHeatMapChanged(previous, newCurrent);
        replacedCurrent.reset();
    }
    GetStatistics().OnTouchHeatMapChanged(m_heatMapContainer.get(), m_currentHeatMap);
    return true;
}

bool UserInterfaceManager::SaveAllHeatMaps()
{
    return SaveAllHeatMaps(m_configuration->m_heatMapSavePath);
}

// Serialises into memory first, so a failure there leaves an existing file on disk untouched.
bool UserInterfaceManager::SaveAllHeatMaps(AsciiString const& path)
{
    if (path.IsEmpty())
        return false;
    DataStreamWriter writer(kSaveBufferBytes, kHeatMapFileEndianness);
    if (!SaveAllHeatMaps(writer))
        return false;
    File file(path._GetPtr(), kSaveOpenMode);
    if (!file.Open())
        return false;
    if (!file.Write(writer.GetData(), writer.GetSize()))
        return false;
    // The file appears under its name only when it is complete.
    return file.Close();
}

// Having no container counts as success and leaves the writer as it was.
bool UserInterfaceManager::SaveAllHeatMaps(DataStreamWriter& writer)
{
    if (m_heatMapContainer == nullptr)
        return true;
    SerializedTouchHeatMapsFile file;
    for (auto const& entry : m_heatMapContainer->GetHeatMaps())
    {
        // The file object only borrows these pointers for the save; empty slots are left out.
        if (entry.second != nullptr)
            file.GetHeatMaps().push_back(entry.second.get());
    }
    Json::FastWriter jsonWriter;
    std::string const metadata = jsonWriter.write(m_heatMapContainer->GetMetadata());
    file.GetMetadata().Set(metadata.c_str(), static_cast<u32>(metadata.size()));
    bool const saved = SerializedTouchHeatMapsFile::Save(
        writer, file, QuoinUI::Serialization::SerializedTouchHeatMapCompression::SERIALIZEDTOUCHHEATMAPCOMPRESSION_LZW_FIXEDPOINT24);
    // The maps belong to the container, not to the file object.
    file.ReleaseHeatMaps();
    return saved;
}

} // namespace Vantle
