/*
 * Keeps the registry of property builders and drives the per-frame property updates. Start-up
 * walks the static registration lists, links the type records into a tree, writes that tree to a
 * text file, and only then adds the alternate names; creating a property is a lookup by name hash
 * followed by a call to its builder. Update advances the launch gesture, walks the registered
 * properties, and applies the parked additions and removals afterwards. The type records and
 * gesture counters are static and outlive the manager, so the destructor has to detach the records
 * from the builders it deletes.
 */
#include "properties/GamePropertyManager.h"

#include "core/io/File.h"
#include "core/io/FolderPath.h"
#include "core/text/StringHash.h"
#include "properties/EnumDefinition.h"
#include "properties/GamePropertyBuilder.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyPipe.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace
{
namespace GamePropertyManagerLocal
{
char const* const kDefaultFileSystemName = "assets";
const int kClassFileIndent = 2;
// The gesture counts manager updates, not real time: each update adds a 60th of a second.
const float kGestureStep = 1.0f / 60.0f;
const float kGestureWindow = 0.3f;
const int kGestureFingers = 3;
const int kGestureFingersSimulator = 2;
// Presses and releases of two taps: the fifth matching step opens the editor.
const int kGestureStepsBeforeLaunch = 4;

// Maps a further spelling to the name a builder is registered under, so that "AsciiString" finds
// the builder of "string".
struct AlternateName
{
    char const* m_alternate;
    char const* m_typeName;
};

const AlternateName kAlternateNames[] = {
    {"Vector2", "vector2"}, {"Vector3", "vector3"},  {"Vector4", "vector4"},
    {"Colour", "Colour"},   {"AsciiString", "string"}, {"Vantle::AsciiString", "string"},
};

// Gives 0 for a null name, which GetBuilder treats as no type at all.
u32 HashOf(char const* name)
{
    return name != nullptr ? Vantle::AsciiString(name).Hash() : 0;
}
} // namespace GamePropertyManagerLocal
} // namespace

GamePropertyManager* GamePropertyManager::s_instance = nullptr;
int GamePropertyManager::s_gestureTaps = 0;
float GamePropertyManager::s_gestureTimer = 0.0f;
char const* const GamePropertyManager::kClassListPath = "properties/propertyClasses.txt";

GamePropertyManager::GamePropertyManager(bool editor, Vantle::AsciiString const& baseDirectory)
    : m_editor(editor),
      m_editorGesture(false),
      m_defaultFileSystem(Vantle::AsciiString(GamePropertyManagerLocal::kDefaultFileSystemName).Hash()),
      m_inUpdatePass(false)
{
    AddFileSysBaseDir(m_defaultFileSystem, baseDirectory);
}

GamePropertyManager::~GamePropertyManager()
{
    // Released first, while the builders and the update lists still exist, because dropping the
    // root may destroy properties.
    m_editorRoot.Reset();
    // The static type records outlive the manager: unlink them from the builders deleted here,
    // so that a later Init starts from clean records.
    for (std::unique_ptr<IGamePropertyBuilder> const& builder : m_builders)
    {
        GamePropertyTypeInfo* record = builder->GetTypeInfo();
        if (record->m_builder == builder.get())
        {
            record->m_builder = nullptr;
        }
        // SetupInheritance only appends, so entries left here would appear twice after another
        // Init.
        record->m_derivedTypes.clear();
    }
    // The index holds plain pointers into m_builders, so it is emptied before the builders are
    // deleted.
    m_buildersByName.clear();
    m_builders.clear();
    // Properties still registered for updates outlive the manager; they no longer are.
    for (GameProperty* property : m_updateList)
    {
        property->m_inUpdateList = false;
    }
}

void GamePropertyManager::Init(bool editor, Vantle::AsciiString const& baseDirectory)
{
    if (s_instance != nullptr)
    {
        return;
    }
    // The instance is published before InitInternal runs, so code called by the registration walks
    // can already reach it through GetInstance.
    s_instance = new GamePropertyManager(editor, baseDirectory);
    s_instance->InitInternal();
}

void GamePropertyManager::Destroy()
{
    if (s_instance == nullptr)
    {
        return;
    }
    GamePropertyPipe::CloseGamePropertyPipe();
    // Children are taken out while s_instance is still set, so whatever their removal calls can
    // still find the manager.
    while (s_instance->m_editorRoot && s_instance->m_editorRoot->GetSize() > 0)
    {
        GameProperty* first = s_instance->m_editorRoot->GetChild(0).Get();
        int const sizeBefore = s_instance->m_editorRoot->GetSize();
        first->RemoveFromParent();
        // A child whose id no longer finds it cannot be removed by id: stop rather than spin.
        if (s_instance->m_editorRoot->GetSize() >= sizeBefore)
        {
            break;
        }
    }
    GamePropertyManager* manager = s_instance;
    // Cleared before the delete, so code that runs during destruction gets null from GetInstance
    // instead of a half-destroyed manager.
    s_instance = nullptr;
    delete manager;
}

void GamePropertyManager::AddBuilder(IGamePropertyBuilder* added)
{
    // Ownership is taken at once, so each early return below deletes the builder.
    std::unique_ptr<IGamePropertyBuilder> builder(added);
    if (!builder)
    {
        return;
    }
    IGamePropertyBuilder* existing = GetBuilder(builder->GetName());
    if (existing != nullptr)
    {
        // The ignored builder made its record point at it; give the record back its kept
        // builder and do not leak the ignored one.
        GamePropertyTypeInfo* record = builder->GetTypeInfo();
        if (record->m_builder == builder.get())
        {
            // If the same type was registered twice, both builders share the record and it points
            // back to the kept one. If another type merely has the same name, its record gets
            // null, because the kept builder does not make that type.
            record->m_builder = existing->GetTypeInfo() == record ? existing : nullptr;
        }
        return;
    }
    m_buildersByName[GamePropertyManagerLocal::HashOf(builder->GetName())] = builder.get();
    m_builders.push_back(std::move(builder));
}

IGamePropertyBuilder* GamePropertyManager::GetBuilder(char const* typeName) const
{
    return GetBuilder(GamePropertyManagerLocal::HashOf(typeName));
}

IGamePropertyBuilder* GamePropertyManager::GetBuilder(u32 nameHash) const
{
    if (nameHash == 0)
    {
        return nullptr;
    }
    auto const entry = m_buildersByName.find(nameHash);
    return entry != m_buildersByName.end() ? entry->second : nullptr;
}

_GamePropertyPtr<GameProperty> GamePropertyManager::CreateGamePropertyOfType(char const* typeName) const
{
    return CreateGamePropertyOfType(GamePropertyManagerLocal::HashOf(typeName));
}

_GamePropertyPtr<GameProperty> GamePropertyManager::CreateGamePropertyOfType(u32 nameHash) const
{
    IGamePropertyBuilder* builder = GetBuilder(nameHash);
    if (builder == nullptr)
    {
        return _GamePropertyPtr<GameProperty>();
    }
    return _GamePropertyPtr<GameProperty>(builder->CreateGameProperty());
}

void GamePropertyManager::AddFileSysBaseDir(u32 fileSystem, Vantle::AsciiString const& directory)
{
    m_baseDirectories[fileSystem] = directory;
}

void GamePropertyManager::SetupEditor(_GamePropertyPtr<GamePropertyContainer> const& container)
{
    m_editorRoot = container;
    GamePropertyPipe::SetUpGamePropertyPipe(container.Get());
}

// Advances the launch gesture by one update. s_gestureTaps counts matched steps: even values wait
// for no touches, odd values for the full finger count. From 0 the matches are up, down, up, down,
// up; the fifth finds the counter at 4 and launches the editor. Each match restarts the timer, so
// the window limits the gap between two steps, about 18 updates, and not the whole gesture.
void GamePropertyManager::UpdateEditorGesture()
{
    using namespace GamePropertyManagerLocal;
    if (!m_editorGesture)
    {
        s_gestureTaps = 0;
        s_gestureTimer = 0.0f;
        return;
    }
    s_gestureTimer += kGestureStep;
    // Odd steps wait for the fingers to come down, even ones for them to lift.
    const int fingers = GamePropertyPipe::IsSimulator() ? kGestureFingersSimulator : kGestureFingers;
    // Chosen before the timeout check, so the update that resets the counter still compares
    // against the step that was being waited for.
    const int wanted = (s_gestureTaps % 2) == 0 ? 0 : fingers;
    if (s_gestureTimer > kGestureWindow)
    {
        s_gestureTaps = 0;
    }
    if (GamePropertyPipe::GetNumTouchesDown() != wanted)
    {
        return;
    }
    s_gestureTimer = 0.0f;
    const int before = s_gestureTaps++;
    if (before >= kGestureStepsBeforeLaunch)
    {
        GamePropertyPipe::LaunchEditor();
        s_gestureTaps = 0;
    }
}

void GamePropertyManager::Update()
{
    UpdateEditorGesture();
    m_inUpdatePass = true;
    // Walk by index: properties may append to the pending lists (never to this one) meanwhile.
    for (size_t index = 0; index < m_updateList.size(); ++index)
    {
        GameProperty* property = m_updateList[index];
        if (property == nullptr)
        {
            continue;
        }
        // The flag is set again from its own getter and the membership is asked only afterwards,
        // so a property that is off the list by then is not updated.
        property->SetRequiresUpdate(property->GetRequiresUpdate());
        if (property->IsInUpdateList())
        {
            property->Update();
        }
    }
    m_inUpdatePass = false;
    for (GameProperty* property : m_pendingAdditions)
    {
        m_updateList.push_back(property);
    }
    m_pendingAdditions.clear();
    // Removals come after additions, so a property parked in both lists during the pass ends up
    // unregistered.
    for (GameProperty* property : m_pendingRemovals)
    {
        m_updateList.erase(std::remove(m_updateList.begin(), m_updateList.end(), property), m_updateList.end());
    }
    m_pendingRemovals.clear();
    // Null entries are only skipped during the walk, since erasing them there would shift the
    // indexes still to be visited.
    m_updateList.erase(std::remove(m_updateList.begin(), m_updateList.end(), static_cast<GameProperty*>(nullptr)),
                       m_updateList.end());
    GamePropertyPipe::UpdateGamePropertyPipe();
}

void GamePropertyManager::GenerateClassFile(Vantle::AsciiString& text, GamePropertyTypeInfo const* record, int depth)
{
    if (record == nullptr)
    {
        return;
    }
    // The root record writes nothing and does not deepen the level, so its direct children start
    // at column 0. With A below the root and B below A, the text is "A", a line break, then B
    // after two blanks. The break goes before a name, never after the last one.
    if (record != &GameProperty::TypeInfo)
    {
        if (!text.IsEmpty())
        {
            text.Append('\n');
        }
        for (int blank = 0; blank < depth * GamePropertyManagerLocal::kClassFileIndent; ++blank)
        {
            text.Append(' ');
        }
        text.Append(record->m_name);
        ++depth;
    }
    for (GamePropertyTypeInfo const* derived : record->m_derivedTypes)
    {
        GenerateClassFile(text, derived, depth);
    }
}

bool GamePropertyManager::SaveFile(char const* path, u32 fileSystem, void const* data, u32 length, bool compareFirst)
{
    // Paths come from data: never write outside the file system.
    if (path == nullptr || !Vantle::FolderPath::IsContainedName(path) || (data == nullptr && length > 0))
    {
        return false;
    }
    if (compareFirst)
    {
        Vantle::File existing(path, Vantle::FileOpenMode::FILEOPENMODE_READ, fileSystem);
        // The size is compared first, so memcmp never reads past either buffer, and an empty file
        // matches without touching data, which may be null when length is 0.
        if (existing.Load(nullptr, 0) && existing.Size() == length &&
            (length == 0 || std::memcmp(existing.Data(), data, length) == 0))
        {
            return true;
        }
    }
    Vantle::File file(path, Vantle::FileOpenMode::FILEOPENMODE_CREATE, fileSystem);
    if (!file.Open())
    {
        return false;
    }
    // With a length of 0 nothing is written, and creating the file already counts as success.
    bool const written = length == 0 || file.Write(data, length);
    file.Close();
    return written;
}

bool GamePropertyManager::SaveFile(char const* path, u32 fileSystem, TiXmlDocument* document)
{
    if (document == nullptr)
    {
        return false;
    }
    TiXmlPrinter printer;
    document->Accept(&printer);
    return SaveFile(path, fileSystem, printer.CStr(), static_cast<u32>(printer.Size()), false);
}

void GamePropertyManager::SaveClassList()
{
    Vantle::AsciiString text;
    GenerateClassFile(text, &GameProperty::TypeInfo, 0);
    SaveFile(kClassListPath, m_defaultFileSystem, text._GetPtr(), text.GetLength(), true);
}

// The order matters. Builders must exist before they can be linked, the class list is read from
// those links, and alternate names can only point to builders already registered. Alternate names
// go into the index alone, so m_builders still holds each builder once when the editor functions
// are set up.
void GamePropertyManager::InitInternal()
{
    Vantle::AutoInstanceList<GamePropertyBuilderRegister>::Walk();
    // The enumerations' tables are registered by name with their property types, so that an
    // enumeration named by a property type can be found by that name before any file is read.
    Vantle::AutoInstanceList<EnumDefinitionRegister>::Walk();
    SetupInheritance();
    SaveClassList();
    SetupAlternateBuilderNames();
    for (size_t index = 0; index < m_builders.size(); ++index)
    {
        m_builders[index]->SetupEditorFunctions();
    }
}

void GamePropertyManager::SetupInheritance()
{
    for (std::unique_ptr<IGamePropertyBuilder> const& builder : m_builders)
    {
        IGamePropertyBuilder* base = builder->GetBaseBuilder();
        if (base != nullptr)
        {
            // Derived types are appended in the order of m_builders, which is also their order in
            // the class list.
            base->GetTypeInfo()->m_derivedTypes.push_back(builder->GetTypeInfo());
        }
    }
}

void GamePropertyManager::SetupAlternateBuilderNames()
{
    for (auto const& alternate : GamePropertyManagerLocal::kAlternateNames)
    {
        IGamePropertyBuilder* builder = GetBuilder(alternate.m_typeName);
        if (builder != nullptr)
        {
            // An alternate whose type has no builder is skipped; otherwise the assignment replaces
            // whatever the index held under that name.
            m_buildersByName[GamePropertyManagerLocal::HashOf(alternate.m_alternate)] = builder;
        }
    }
}

// The walk keeps no stack: the cursor and the parent links are its whole state. For a root holding
// A and C, with B inside A, successive calls give A, B, C and then null. Because null is also the
// starting value, a call after the end begins again. The current node must stay in the tree
// between calls, or the climb back to the root is lost.
template <>
GameProperty* GamePropertyRecursiveLoop<GameProperty>(GameProperty** cursor, GameProperty* root)
{
    if (cursor == nullptr || root == nullptr)
    {
        return nullptr;
    }
    GameProperty* node = *cursor;
    if (node == nullptr)
    {
        *cursor = root->GetChild(0).Get();
        return *cursor;
    }
    if (node->GetSize() != 0)
    {
        *cursor = node->GetChild(0).Get();
        return *cursor;
    }
    // A node without children moves to its next sibling, or to that of the nearest ancestor that
    // has one. Stopping at the root keeps the walk from reaching the root's own siblings.
    while (node != nullptr && node != root)
    {
        GameProperty* sibling = node->GetNextSibling(1);
        if (sibling != nullptr)
        {
            *cursor = sibling;
            return sibling;
        }
        node = node->GetParentGameProperty();
    }
    *cursor = nullptr;
    return nullptr;
}
