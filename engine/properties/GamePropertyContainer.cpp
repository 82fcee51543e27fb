/*
 * Holds an ordered list of child properties and keeps the list, the parent pointers, the index
 * stored in each child and the listeners in step while children are added, moved, renamed,
 * replaced or removed. Contents come in from a value tree, XML, JSON or binary data; file loads go
 * through a stack of open paths that decides whether a file may be read. Lookups go either by
 * exact id or by a path walked one segment at a time. Children added by code are placed by a
 * running counter, which keeps them in the order the code asked for them.
 */
#include "properties/GamePropertyContainer.h"

#include "core/io/FolderPath.h"
#include "core/text/DebugPrint.h"
#include "core/text/StringHash.h"
#include "properties/GamePropertyBuilder.h"
#include "properties/GamePropertyContainerBinaryForm.h"
#include "properties/GamePropertyContainerJsonForm.h"
#include "properties/GamePropertyContainerXmlForm.h"
#include "properties/GamePropertyManager.h"
#include "properties/GamePropertyMerge.h"
#include "properties/GamePropertyPipe.h"
#include "properties/GamePropertyStruct.h"
#include "properties/PropertyValueTree.h"
#include "properties/SharedStringTableGamePropertyContainer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
namespace GamePropertyContainerLocal
{
char const* const kDefaultFileSystemName = "assets";
/// The characters that end a path segment, tested one by one where every id of a load goes.
const char kSegmentDot = '.';
const char kSegmentColon = ':';
const char kSegmentAt = '@';
const char kSegmentCaret = '^';
// An unsigned 64-bit number has at most 20 digits, so the buffer also has room for the closing
// zero.
const int kNumberBufferSize = 32;

/// The property files being loaded, outermost first. Loading runs on the main thread only.
std::vector<Vantle::AsciiString>& LoadingFiles()
{
    static std::vector<Vantle::AsciiString> s_loadingFiles;
    return s_loadingFiles;
}

/// Puts a path on the loading stack for its scope, unless it must be refused: a path from data
/// must stay below the file system's root, must not already be loading (files that name each
/// other would recurse forever) and must not nest files without bound.
class FileLoadScope
{
public:
    // A refusal leaves `m_entered` false and the stack as it was. The caller must ask IsEntered
    // before it reads, and must keep the scope alive until the read is over, or nested files would
    // not see this path as open.
    explicit FileLoadScope(Vantle::AsciiString const& path) : m_entered(false)
    {
        if (!Vantle::FolderPath::IsContainedName(path._GetPtr()))
        {
            Vantle::DebugPrint("Property file refused, it could leave the file system: %s\n", path._GetPtr());
            return;
        }
        std::vector<Vantle::AsciiString>& loading = LoadingFiles();
        // The stack counts the files already open, so with kMaxNestedFiles of them open the next
        // one is refused.
        if (loading.size() >= static_cast<size_t>(GamePropertyContainer::kMaxNestedFiles))
        {
            Vantle::DebugPrint("Property file refused, files nest too deep: %s\n", path._GetPtr());
            return;
        }
        for (Vantle::AsciiString const& open : loading)
        {
            // Letter case is ignored, so a file that names itself in different capitals is still
            // caught as a cycle.
            if (open.EqualsI(path))
            {
                Vantle::DebugPrint("Property file refused, it is already being loaded: %s\n", path._GetPtr());
                return;
            }
        }
        loading.push_back(path);
        m_entered = true;
    }
    ~FileLoadScope()
    {
        // Only a scope that pushed may pop; a refused one would otherwise take off the path of the
        // file around it.
        if (m_entered)
        {
            LoadingFiles().pop_back();
        }
    }
    // A copy would pop the same entry a second time.
    FileLoadScope(FileLoadScope const&) = delete;
    FileLoadScope& operator=(FileLoadScope const&) = delete;

    bool IsEntered() const { return m_entered; }

private:
    bool m_entered;
};

/// The characters that end a path segment, marked in a table: every id a file lists is measured
/// by them, one lookup per character.
struct SegmentEnds
{
    // Marks five characters in a table that is otherwise false. The zero byte is one of them, so a
    // scan stops at the end of its text without a separate test.
    constexpr SegmentEnds() : m_ends{}
    {
        for (char const end : {'\0', kSegmentDot, kSegmentColon, kSegmentAt, kSegmentCaret})
        {
            m_ends[static_cast<unsigned char>(end)] = true;
        }
    }
    bool m_ends[256];
};
constexpr SegmentEnds kSegmentEnds;

bool EndsSegment(char c)
{
    // The cast keeps the index within 0 to 255: where char is signed, a byte of 128 or more would
    // otherwise index before the table.
    return kSegmentEnds.m_ends[static_cast<unsigned char>(c)];
}

// Counts the characters before the next end character: 4 for "lamp.colour", and 0 when the cursor
// already stands on one. The text must end in a zero byte.
unsigned SegmentLength(char const* cursor)
{
    unsigned length = 0;
    while (!EndsSegment(cursor[length]))
    {
        ++length;
    }
    return length;
}

// `hash` must be the StringHash of the same `length` characters; callers work it out once before
// they walk the children. A null node (an empty slot) never matches.
bool MatchesSegment(GameProperty const* node, char const* segment, unsigned length, u32 hash)
{
    return node != nullptr && node->GetID().Equals(segment, length, hash);
}

void ReloadFromXml(Vantle::AsciiString const&, GameProperty* property)
{
    GameProperty* container = GameProperty::TryCastTo(property, &GamePropertyContainer::TypeInfo);
    if (container != nullptr)
    {
        static_cast<GamePropertyContainer*>(container)->LoadXml();
    }
}

GamePropertyEditorFunction const& GetReloadFunction()
{
    // GetEditorFunction hands out this object's address, so it has to outlive the call.
    static GamePropertyEditorFunction const s_reload{"Reload From XML", &ReloadFromXml};
    return s_reload;
}
} // namespace GamePropertyContainerLocal
} // namespace

GamePropertyTypeInfo GamePropertyContainer::TypeInfo("container", &GameProperty::TypeInfo);
// Statics in one file are built from top to bottom, so the record above is complete before the
// registration object that points to it.
static GamePropertyBuilderRegisterT<GamePropertyContainer> registerContainerBuilder(&GamePropertyContainer::TypeInfo);

GamePropertyContainer::GamePropertyContainer() : m_ownFile(false), m_childChanges(0), m_codeOrderCounter(0)
{
    SetTypeInfo(&TypeInfo);
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    // Without a manager the default name is hashed here, so a container can also be made while no
    // manager exists.
    m_fileSystem = manager != nullptr ? manager->GetDefaultFileSystem()
                                      : Vantle::AsciiString(GamePropertyContainerLocal::kDefaultFileSystemName).Hash();
}

GamePropertyContainer::~GamePropertyContainer()
{
    // Children that outlive the container through other handles must not keep pointing here.
    for (auto const& slot : m_children)
    {
        GameProperty* child = slot->m_property.Get();
        // A child that has since been given to another container keeps its parent and index,
        // because they describe its place there.
        if (child != nullptr && child->m_parent == this)
        {
            child->m_parent = nullptr;
            child->m_indexInsideParent = -1;
        }
    }
}

void GamePropertyContainer::ResetToSaveValues()
{
    // The size is read anew each turn and the child is held by a handle, so a reset that changes
    // the list neither runs past its end nor frees the child in mid-call. Nested containers reset
    // their own children the same way.
    for (int index = 0; index < GetSize(); ++index)
    {
        _GamePropertyPtr<GameProperty> child = m_children[static_cast<size_t>(index)]->m_property;
        if (child)
        {
            child->ResetToSaveValues();
        }
    }
}

void GamePropertyContainer::ResetToDefaultValues()
{
    for (int index = 0; index < GetSize(); ++index)
    {
        _GamePropertyPtr<GameProperty> child = m_children[static_cast<size_t>(index)]->m_property;
        if (child)
        {
            child->ResetToDefaultValues();
        }
    }
}

// Reports whether something this container would write itself has changed: a dirty child counts
// only if it is also meant to be saved in its container. The container has no dirty state of its
// own here, so an empty one is not dirty.
bool GamePropertyContainer::IsDirty()
{
    for (auto const& slot : m_children)
    {
        GameProperty* child = slot->m_property.Get();
        if (child == nullptr)
        {
            continue;
        }
        // A child with a file of its own records its state there.
        if (child->IsContainer() && !static_cast<GamePropertyContainer*>(child)->m_saveXmlPath.IsEmpty())
        {
            continue;
        }
        if (child->IsDirty() && child->GetShouldSaveInContainer())
        {
            return true;
        }
    }
    return false;
}

void GamePropertyContainer::CopyValuesFrom(GameProperty* other)
{
    if (other == nullptr || other == this || !other->IsContainer())
    {
        return;
    }
    // Pairs the children by id and lets each target copy from its partner, which takes nested
    // containers down the tree. A source child without a partner is passed over; nothing is
    // created or removed.
    for (GameProperty* source = other->GetChild(0).Get(); source != nullptr; source = source->GetNextSibling(1))
    {
        GameProperty* target = GetChild(source->GetID()._GetPtr()).Get();
        if (target != nullptr)
        {
            target->CopyValuesFrom(source);
        }
    }
}

void GamePropertyContainer::SetHasBeenSentToEditor(bool sent)
{
    for (auto const& slot : m_children)
    {
        if (slot->m_property)
        {
            slot->m_property->SetHasBeenSentToEditor(sent);
        }
    }
}

// Walks the path with `node` as the place reached so far and `cursor` as the text still to be
// read. For "room:@lamp.colour" it takes the direct child "room", searches everything below that
// for "lamp", then takes lamp's direct child "colour". Any step that finds nothing ends the whole
// lookup with NullPtr.
_GamePropertyPtr<GameProperty> const& GamePropertyContainer::GetChild(char const* path)
{
    if (path == nullptr || *path == 0)
    {
        return NullPtr;
    }
    GameProperty* node = this;
    char const* cursor = path;
    while (*cursor != 0)
    {
        char const character = *cursor;
        // A colon is just stepped over, so "a:b" and "a.b" reach the same child. At the end of a
        // path they differ: "a:" still gives "a", while "a." asks for an empty segment and fails.
        if (character == ':')
        {
            ++cursor;
            continue;
        }
        // "^" is reserved: a segment that starts with it ends the lookup.
        if (character == '^')
        {
            return NullPtr;
        }
        GameProperty* next = nullptr;
        if (character == '.')
        {
            ++cursor;
            next = FindChildNamed(node, cursor);
        }
        else if (character == '@')
        {
            // After "@" the segment may match at any depth below `node`, not only among its direct
            // children.
            ++cursor;
            next = FindAnyChildNamed(node, cursor);
        }
        else
        {
            next = FindChildNamed(node, cursor);
        }
        if (next == nullptr)
        {
            return NullPtr;
        }
        node = next;
    }
    // The result is a reference to the handle in the parent's slot, so a node without a parent
    // gives NullPtr. That happens when a path of colons alone leads back to a root container.
    return GetHandleOf(node);
}

_GamePropertyPtr<GameProperty> const& GamePropertyContainer::GetChild(int index)
{
    if (index < 0 || index >= GetSize())
    {
        return NullPtr;
    }
    // This is the slot's own handle, not a copy. It dies with the slot, so take a copy before
    // running anything that may remove the child.
    return m_children[static_cast<size_t>(index)]->m_property;
}

void GamePropertyContainer::Parse(Vantle::SmartConstValue value)
{
    GameProperty::Parse(value);
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    GamePropertyMerge merge(this);
    Vantle::SmartConstValue const children = value["children"];
    if (children.IsArray() && manager != nullptr)
    {
        int const count = children.GetMemberCount();
        // A negative count would become a huge number as size_t, so it is raised to 0 first.
        merge.Reserve(static_cast<size_t>(std::max(count, 0)));
        for (int index = 0; index < count; ++index)
        {
            Vantle::SmartConstValue const entry = children[index];
            Vantle::AsciiString const id(entry["id"].AsString(""));
            IGamePropertyBuilder* builder = manager->GetBuilder(entry["type"].AsString(""));
            // The lambda refers to this turn's `entry`, so it must not be kept beyond the turn.
            merge.MergeEntry(id, builder, [&entry](GameProperty* property) { property->Parse(entry); });
        }
    }
    // Reached with or without a children array or a manager, so a merge that was begun is finished
    // in each case.
    merge.Finish();
}

// The base class makes the copy and this method fills in the children, each cloned with its own
// subtree. If the copy is not a container (or there is none) it is returned as it is.
_GamePropertyPtr<GameProperty> GamePropertyContainer::Clone(GamePropertyContainer* parent, char const* id)
{
    _GamePropertyPtr<GameProperty> clone = GameProperty::Clone(parent, id);
    GameProperty* cast = GameProperty::TryCastTo(clone.Get(), &TypeInfo);
    if (cast == nullptr)
    {
        return clone;
    }
    GamePropertyContainer* container = static_cast<GamePropertyContainer*>(cast);
    for (int index = 0; index < GetSize(); ++index)
    {
        // The handle keeps the source child alive while its clone is made and added, since adding
        // runs listeners.
        _GamePropertyPtr<GameProperty> child = m_children[static_cast<size_t>(index)]->m_property;
        if (!child)
        {
            continue;
        }
        _GamePropertyPtr<GameProperty> childClone = child->Clone(container, nullptr);
        if (childClone)
        {
            // Added as data, so the clone's code order counter does not advance and the child is
            // not marked as added by code. If the clone already has a child with this id,
            // AddProperty keeps that one and this copy is dropped.
            container->AddProperty(childClone, true, -1);
        }
    }
    return clone;
}

// A container with a file path offers one function more than its base, and GetEditorFunction puts
// it right after the base's: with 2 base functions the count is 3 and index 2 is the reload. The
// two methods must test the same condition, or the count and the indices would disagree.
int GamePropertyContainer::GetEditorFunctionCount()
{
    return GameProperty::GetEditorFunctionCount() + (m_saveXmlPath.IsEmpty() ? 0 : 1);
}

GamePropertyEditorFunction const* GamePropertyContainer::GetEditorFunction(int index)
{
    if (!m_saveXmlPath.IsEmpty() && index == GameProperty::GetEditorFunctionCount())
    {
        return &GamePropertyContainerLocal::GetReloadFunction();
    }
    return GameProperty::GetEditorFunction(index);
}


void GamePropertyContainer::SetSaveXmlPath(Vantle::AsciiString const& path)
{
    m_saveXmlPath.SetValueInternal(path, SharedStringTableGamePropertyContainer::GetInstance());
}

// Loads the container from its file and leaves the path in place for later saves and reloads.
// SetupDefaults ends each way through, so the container has its default setup even when the path
// is empty or refused.
void GamePropertyContainer::LoadFromXml(Vantle::AsciiString const& pathText)
{
    // The caller's text may be this container's own path, which the steps below replace.
    Vantle::AsciiString const path(pathText);
    if (path.IsEmpty())
    {
        SetSaveXmlPath(path);
        SetupDefaults();
        return;
    }
    GamePropertyContainerLocal::FileLoadScope scope(path);
    // The scope is asked before the path is stored and before anything is read; a file that names
    // one of the files around it is stopped here.
    if (!scope.IsEntered())
    {
        // A refused path is not kept: saving must never write to it.
        SetSaveXmlPath(Vantle::AsciiString());
        SetupDefaults();
        return;
    }
    SetSaveXmlPath(path);
    // While this is set, the reader takes the data as this container's own file, with its children
    // in place. Without it, a container that has a path is read as a child that only refers to
    // another file.
    m_ownFile = true;
    // The binary form is tried first, and the XML form is read only when that fails.
    if (!GamePropertyContainerBinaryForm::ReadFile(*this, path))
    {
        GamePropertyContainerXmlForm::ReadFile(*this, path);
    }
    m_ownFile = false;
    SetupDefaults();
}

// Reads the binary form only, with no XML to fall back on and no SetupDefaults. A refused path
// returns false and leaves the stored path alone; once the scope is entered the path is stored,
// even if the read then fails.
bool GamePropertyContainer::LoadFromBinary(Vantle::AsciiString const& pathText)
{
    Vantle::AsciiString const path(pathText);
    GamePropertyContainerLocal::FileLoadScope scope(path);
    if (!scope.IsEntered())
    {
        return false;
    }
    bool const ownFileBefore = m_ownFile;
    m_ownFile = true;
    SetSaveXmlPath(path);
    bool const read = GamePropertyContainerBinaryForm::ReadFile(*this, path);
    // Put back rather than cleared, because the call may come while this container is already
    // being read as its own file.
    m_ownFile = ownFileBefore;
    return read;
}

void GamePropertyContainer::SaveToXml(Vantle::AsciiString const& path)
{
    GamePropertyContainerXmlForm::WriteFile(*this, path);
}

void GamePropertyContainer::SaveToBinary(Vantle::AsciiString const& path)
{
    GamePropertyContainerBinaryForm::WriteFile(*this, path);
}

void GamePropertyContainer::Parse(TiXmlElement* element)
{
    GamePropertyContainerXmlForm::Parse(*this, element);
}

void GamePropertyContainer::Write(TiXmlElement* element)
{
    GamePropertyContainerXmlForm::Write(*this, element);
}

void GamePropertyContainer::Parse(Json::Value const& value)
{
    GamePropertyContainerJsonForm::Parse(*this, value);
}

void GamePropertyContainer::Write(Json::Value& value)
{
    GamePropertyContainerJsonForm::Write(*this, value);
}

void GamePropertyContainer::Parse(Vantle::DataStreamReader& reader)
{
    GamePropertyContainerBinaryForm::Parse(*this, reader);
}

void GamePropertyContainer::Write(Vantle::DataStreamWriter& writer)
{
    GamePropertyContainerBinaryForm::Write(*this, writer);
}

// Finds an id that no direct child has by counting up from the number in `base`. With base
// "door_7.prop", separator "_" and suffix ".prop", the stem becomes "door" and the count starts at
// 7, so "door_7.prop" is tried first and "door_8.prop" next. Unless `alwaysNumber` is set, the
// stem without a number is tried before these.
Vantle::AsciiString GamePropertyContainer::GetIndividualID(Vantle::AsciiString const& base,
                                                           Vantle::AsciiString const& separator,
                                                           Vantle::AsciiString const& suffix, bool alwaysNumber)
{
    Vantle::AsciiString stem = base;
    unsigned long long number = 1;
    if (base.EndsWith(suffix._GetPtr(), suffix.GetLength()))
    {
        stem = base.Substring(0, base.GetLength() - suffix.GetLength());
        unsigned digitsStart = stem.GetLength();
        // Steps back over the digits at the end of the stem: for "door_12" it stops at index 5,
        // where the "1" stands. A stem of digits alone stops at 0.
        while (digitsStart > 0 && stem._GetPtr()[digitsStart - 1] >= '0' && stem._GetPtr()[digitsStart - 1] <= '9')
        {
            --digitsStart;
        }
        if (digitsStart < stem.GetLength())
        {
            // Leading zeros are lost here, so "007" counts on from 7.
            number = std::strtoull(stem._GetPtr() + digitsStart, nullptr, 10);
            stem = stem.Substring(0, digitsStart);
        }
        if (stem.EndsWith(separator._GetPtr(), separator.GetLength()))
        {
            stem = stem.Substring(0, stem.GetLength() - separator.GetLength());
        }
        else
        {
            // Digits with no separator before them belong to the name, so the whole base becomes
            // the stem again.
            stem = base;
        }
    }
    // A candidate is taken when a direct child has exactly that id: a path lookup would split
    // ids with a "." (such as file names) and miss the child that uses them.
    if (!alwaysNumber && FindChildIterator(stem) >= GetSize())
    {
        return stem;
    }
    // Each number gives a different candidate, so with n children at most n of them can be taken
    // and the loop ends by the try after that.
    for (;; ++number)
    {
        char digits[GamePropertyContainerLocal::kNumberBufferSize];
        std::snprintf(digits, sizeof(digits), "%llu", number);
        Vantle::AsciiString candidate = stem;
        candidate.Append(separator);
        candidate.Append(digits);
        candidate.Append(suffix);
        if (FindChildIterator(candidate) >= GetSize())
        {
            return candidate;
        }
    }
}

// The new type is stored before the event goes out, so a listener that asks the container gets the
// new one.
void GamePropertyContainer::SetCreateChildrenOfType(Vantle::AsciiString const& typeName)
{
    m_creationType.SetValueInternal(typeName, SharedStringTableGamePropertyContainer::GetInstance());
    if (m_creationTypeChanged)
    {
        m_creationTypeChanged->Dispatch(m_creationType.GetValue(), this);
    }
}

// The four child events share one record, made when the first of them is asked for. Code that
// dispatches tests the pointer first, so a container nobody listens to does not need the record.
GamePropertyContainer::ChildEvent& GamePropertyContainer::GetOnPropertyAddedEvent()
{
    if (!m_childEvents)
    {
        m_childEvents.reset(new ChildEventRecord());
    }
    return m_childEvents->m_added;
}

GamePropertyContainer::ChildEvent& GamePropertyContainer::GetOnPropertyRemovedEvent()
{
    if (!m_childEvents)
    {
        m_childEvents.reset(new ChildEventRecord());
    }
    return m_childEvents->m_removed;
}

GamePropertyContainer::LostEvent& GamePropertyContainer::GetOnPropertyLostEvent()
{
    if (!m_childEvents)
    {
        m_childEvents.reset(new ChildEventRecord());
    }
    return m_childEvents->m_lost;
}

GamePropertyContainer::RepositionedEvent& GamePropertyContainer::GetOnPropertyRepositionedEvent()
{
    if (!m_childEvents)
    {
        m_childEvents.reset(new ChildEventRecord());
    }
    return m_childEvents->m_repositioned;
}

GamePropertyContainer::CreationTypeChangedEvent& GamePropertyContainer::GetOnCreationTypeChangedEvent()
{
    if (!m_creationTypeChanged)
    {
        m_creationTypeChanged.reset(new CreationTypeChangedEvent());
    }
    return *m_creationTypeChanged;
}

// Both identifier events live in one record, made on first request; ChangeChildID skips the
// dispatch while there is none.
GameProperty::IdentifierEvent& GamePropertyContainer::GetOnChildIdentifierWillChangeEvent()
{
    if (!m_childIdentifierEvents)
    {
        m_childIdentifierEvents.reset(new ChildIdentifierRecord());
    }
    return m_childIdentifierEvents->m_willChange;
}

GameProperty::IdentifierEvent& GamePropertyContainer::GetOnChildIdentifierDidChangeEvent()
{
    if (!m_childIdentifierEvents)
    {
        m_childIdentifierEvents.reset(new ChildIdentifierRecord());
    }
    return m_childIdentifierEvents->m_didChange;
}

// Reports the container to the pipe as removed, prunes it, then reports it as added, so the pipe
// is not told of the container again until the pruning is over.
void GamePropertyContainer::RemoveRedundantProperties()
{
    _GamePropertyPtr<GameProperty> keepAlive;
    // The container may itself be redundant and leave its parent below, which could drop its last
    // reference; the handle keeps it alive until the end. With a count of 0 no handle is taken,
    // since letting it go would destroy the container.
    if (GetReferenceCount() > 0)
    {
        keepAlive = this;
    }
    GamePropertyPipe::GamePropertyRemoved(GetParent(), this);
    RemoveRedundantBelow(this);
    GamePropertyPipe::GamePropertyAdded(GetParent(), this);
}

void GamePropertyContainer::RemoveRedundantBelow(GameProperty* node)
{
    // The node is tested before its children, so a redundant container leaves with everything in
    // it and its children are not looked at one by one.
    if (node->IsReduntant())
    {
        node->RemoveFromParent();
        return;
    }
    if (!node->IsContainer())
    {
        return;
    }
    // Runs from the back, because removing a child moves only those behind it, which have been
    // dealt with already.
    for (int index = node->GetSize() - 1; index >= 0; --index)
    {
        _GamePropertyPtr<GameProperty> child = node->GetChild(index);
        if (child)
        {
            RemoveRedundantBelow(child.Get());
        }
    }
}

_GamePropertyPtr<GamePropertyContainer> GamePropertyContainer::NewContainer(Vantle::AsciiString const& id)
{
    _GamePropertyPtr<GamePropertyContainer> container(new GamePropertyContainer());
    container->SetID(id);
    return container;
}

// Returns the child container with this id, making it if there is none. A child of another type is
// replaced by a container on the way. SetupDefaults runs in both cases, so it also runs again on a
// container that was already there.
_GamePropertyPtr<GamePropertyContainer> GamePropertyContainer::AddContainer(Vantle::AsciiString const& id)
{
    _GamePropertyPtr<GamePropertyContainer> result;
    GameProperty* found = nullptr;
    if (GamePropCheckChildAndReorder(this, id, found, &TypeInfo))
    {
        result = static_cast<GamePropertyContainer*>(GameProperty::TryCastTo(found, &TypeInfo));
    }
    else
    {
        _GamePropertyPtr<GamePropertyContainer> created(new GamePropertyContainer());
        created->SetID(id);
        created->SetParent(this);
        _GamePropertyPtr<GameProperty> added = GamePropAddChild(this, created.Get());
        // Cast from what was really listed: AddProperty may hand back a child that was already
        // there instead of `created`.
        result = static_cast<GamePropertyContainer*>(GameProperty::TryCastTo(added.Get(), &TypeInfo));
    }
    if (result)
    {
        result->SetupDefaults();
    }
    return result;
}

// Lists the property unless a child with its id exists, in which case that child is returned and
// the given property stays unlisted. Callers must therefore go on with the returned handle, not
// with the one they passed in.
_GamePropertyPtr<GameProperty> GamePropertyContainer::AddProperty(_GamePropertyPtr<GameProperty> const& property,
                                                                  bool fromData, int index)
{
    if (!property)
    {
        return _GamePropertyPtr<GameProperty>();
    }
    bool const removable = property->GetRemovable();
    // Only a fixed property that does not come from data takes part in the code order; a removable
    // one counts as user content even when code adds it.
    bool const byCode = !fromData && !removable;
    char const* cursor = property->GetID()._GetPtr();
    GameProperty* existing = property->GetID().IsEmpty() ? nullptr : FindChildNamed(this, cursor);
    // The lookup moves `cursor` past the segment it matched. For an id "lamp.big" and a child
    // "lamp" it stops at ".big", so the two are not taken for the same child; only a cursor at the
    // closing zero means that the whole id matched.
    if (existing != nullptr && *cursor == 0)
    {
        _GamePropertyPtr<GameProperty> existingHandle(existing);
        if (byCode)
        {
            ReorderFromCodeAdd(existingHandle);
        }
        return existingHandle;
    }
    InsertChild(GamePropertyChildSlotHandle(new GamePropertyChildSlot(property.Get())), fromData, index);
    return property;
}

// Picks the place, lists the slot, then sets the child's index and parent before the listeners
// run, so that they find it fully in place. The slot must hold a property, and no check for an
// equal id is made here: that is left to the caller.
void GamePropertyContainer::InsertChild(GamePropertyChildSlotHandle&& slot, bool fromData, int index)
{
    // Taken before the slot is moved into the list, after which `slot` is empty.
    GameProperty* const child = slot->m_property.Get();
    bool const removable = child->GetRemovable();
    bool const byCode = !fromData && !removable;
    int position = index;
    if (index < 0)
    {
        // With no index given, a removable child goes to the end and a fixed one goes right behind
        // the last fixed sibling. In a list of two fixed children and one removable one, a new
        // fixed child gets position 2 and the removable one moves to 3.
        position = GetSize();
        if (!removable)
        {
            for (int scan = GetSize() - 1; scan >= 0; --scan)
            {
                GameProperty* sibling = m_children[static_cast<size_t>(scan)]->m_property.Get();
                if (sibling != nullptr && !sibling->GetRemovable())
                {
                    position = scan + 1;
                    break;
                }
            }
        }
    }
    if (byCode)
    {
        // Code-added children stay together in the order they were added: with the counter at 1, a
        // child that would go to position 4 goes to 1 instead, and the next may go no further than
        // 2.
        position = std::min(position, static_cast<int>(m_codeOrderCounter));
        ++m_codeOrderCounter;
    }
    if (position < GetSize())
    {
        m_children.insert(m_children.begin() + position, std::move(slot));
        Renumber(static_cast<size_t>(position), m_children.size());
    }
    else
    {
        // An append, as every child a file adds to a fresh container: only the new child moves.
        m_children.push_back(std::move(slot));
        // Renumber counts the change in the other branch; an append skips Renumber, so it has to
        // count here.
        CountChildChange();
        child->m_indexInsideParent = static_cast<i32>(m_children.size() - 1);
    }
    // Must come before CallPropertyAdded, which does nothing for a child without a parent.
    child->SetParent(this);
    CallPropertyAdded(child);
    if (byCode)
    {
        child->m_addedByCode = true;
    }
}

// Tells listeners in two rounds: the removed events run while the child is still listed with its
// index, the lost events once it is out. An id that no child has does nothing, and if several
// children share it the first one goes.
void GamePropertyContainer::RemoveProperty(Vantle::AsciiString const& id)
{
    int const index = FindChildIterator(id);
    if (index >= GetSize())
    {
        return;
    }
    // A merge reading into this container may hold its children without references.
    GamePropertyMerge::BeforeChildLeaves(this);
    _GamePropertyPtr<GamePropertyContainer> keepAlive;
    // A listener may drop the last reference to this container while the method still needs it. A
    // container with a count of 0 is left alone, since releasing a temporary handle would destroy
    // it.
    if (GetReferenceCount() > 0)
    {
        keepAlive = this;
    }
    // These copies keep the slot and the child alive even if a listener takes the child out first,
    // and the slot is also what the search below compares.
    GamePropertyChildSlotHandle slot = m_children[static_cast<size_t>(index)];
    _GamePropertyPtr<GameProperty> child = slot->m_property;
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    if (manager != nullptr)
    {
        manager->m_propertyRemoved.Dispatch(this, child.Get());
    }
    if (m_childEvents)
    {
        m_childEvents->m_removed.Dispatch(child.Get());
    }
    // Listeners may have moved or removed the child: take out the slot wherever it is now.
    auto const position = std::find(m_children.begin(), m_children.end(), slot);
    if (position != m_children.end())
    {
        if (child)
        {
            // An index of -1 marks the child as unlisted; GetHandleOf and RepositionChild both
            // turn such a child away.
            child->m_indexInsideParent = -1;
        }
        size_t const first = static_cast<size_t>(position - m_children.begin());
        m_children.erase(position);
        // The children behind the gap moved down by one. If the last child was taken out the range
        // is empty, but the call still counts the change.
        Renumber(first, m_children.size());
    }
    // Asked for again, because the listeners above may have taken the manager down.
    manager = GamePropertyManager::GetInstance();
    if (manager != nullptr)
    {
        manager->m_propertyLost.Dispatch(this);
    }
    if (m_childEvents)
    {
        m_childEvents->m_lost.Dispatch(this);
    }
    if (child && child->m_parentLink)
    {
        child->m_parentLink->m_wasRemoved.Dispatch(this, child.Get());
    }
}

// Strips the container back to what code added. A child container added by code stays but is
// stripped in turn; other children leave with all that is in them.
void GamePropertyContainer::RemoveAllChildrenNotAddedByCode()
{
    for (int index = GetSize() - 1; index >= 0; --index)
    {
        // Removing a child runs listeners, which may remove more of them, so the index can lie
        // past the end by now.
        if (index >= GetSize())
        {
            continue;
        }
        _GamePropertyPtr<GameProperty> child = m_children[static_cast<size_t>(index)]->m_property;
        if (!child)
        {
            continue;
        }
        if (child->GetHasBeenAddedByCode())
        {
            if (child->IsContainer())
            {
                static_cast<GamePropertyContainer*>(child.Get())->RemoveAllChildrenNotAddedByCode();
            }
            continue;
        }
        child->RemoveFromParent();
    }
}

// Swaps a child for a new property of another type that takes over its value, place and code flag.
// Listeners see this as a removal followed by an addition. An unknown id, no manager or a type
// that cannot be made gives an empty handle.
_GamePropertyPtr<GameProperty> GamePropertyContainer::ReplaceChildWithNewType(Vantle::AsciiString const& id,
                                                                              char const* typeName)
{
    int const index = FindChildIterator(id);
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    if (index >= GetSize() || manager == nullptr)
    {
        return _GamePropertyPtr<GameProperty>();
    }
    _GamePropertyPtr<GameProperty> replacement = manager->CreateGamePropertyOfType(typeName);
    // The replacement is made before the old child is touched, so a type that cannot be made
    // leaves the container as it was.
    if (!replacement)
    {
        return replacement;
    }
    GamePropertyChildSlotHandle slot = m_children[static_cast<size_t>(index)];
    _GamePropertyPtr<GameProperty> old = slot->m_property;
    PropertyValueTree::MarkDescendantsAddedByCode(old.Get());
    // The place, the flag, the value and the id are all read before RemoveProperty, which sets the
    // index to -1 and runs listeners that may change the rest.
    int const oldIndex = old->m_indexInsideParent;
    bool const oldAddedByCode = old->m_addedByCode;
    Vantle::SmartPtr<Vantle::MemoryValue> carried = PropertyValueTree::Write(old.Get());
    Vantle::AsciiString const oldId = old->GetID();
    RemoveProperty(oldId);
    // The parent is set before parsing, so the replacement already knows its container while it
    // reads the old value.
    replacement->SetParent(this);
    replacement->Parse(Vantle::SmartConstValue(carried.Get()));
    // The same slot goes back into the list, so whatever holds it now finds the replacement there.
    slot->m_property = replacement;
    // Listeners may have removed more children meanwhile: with an old index of 3 and one child
    // left, the replacement goes to 1, the end of the list.
    int const position = std::max(0, std::min(oldIndex, GetSize()));
    m_children.insert(m_children.begin() + position, slot);
    Renumber(static_cast<size_t>(position), m_children.size());
    CallPropertyAdded(replacement.Get());
    // Carried over by hand, because this insertion bypasses InsertChild. The code order counter is
    // not advanced either, as no new child was added.
    replacement->m_addedByCode = oldAddedByCode;
    return replacement;
}

// Moves a child so that it ends up at `index` in the finished list. With A, B, C, D, moving A to 2
// takes it out, leaving B, C, D, and puts it back at 2: B, C, A, D. An index outside the list is
// drawn to the nearest end.
void GamePropertyContainer::RepositionChild(_GamePropertyPtr<GameProperty> const& child, int index)
{
    int const size = GetSize();
    int target = index;
    if (index < 1)
    {
        target = 0;
    }
    else if (index >= size - 1)
    {
        target = size - 1;
    }
    // In an empty list the target can be -1, so this test has to come before the target is used.
    if (!child || child->GetParent() != this || child->m_indexInsideParent < 0 || size == 0)
    {
        return;
    }
    int const oldIndex = child->m_indexInsideParent;
    // The stored index must really lead to this child; if it is out of step, the call moves
    // nothing rather than the wrong child.
    if (oldIndex >= size || m_children[static_cast<size_t>(oldIndex)]->m_property.Get() != child.Get())
    {
        return;
    }
    // A child that is already in place causes no event and no counted change.
    if (m_children[static_cast<size_t>(target)]->m_property.Get() == child.Get())
    {
        return;
    }
    GamePropertyChildSlotHandle slot = m_children[static_cast<size_t>(oldIndex)];
    m_children.erase(m_children.begin() + oldIndex);
    // The list is one shorter now, so a target at the old last place means an append.
    if (target >= GetSize())
    {
        m_children.push_back(slot);
    }
    else
    {
        m_children.insert(m_children.begin() + target, slot);
    }
    // Only the children between the old and the new place moved.
    Renumber(static_cast<size_t>(std::min(oldIndex, target)), static_cast<size_t>(std::max(oldIndex, target)) + 1);
    int const newIndex = child->m_indexInsideParent;
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    if (manager != nullptr)
    {
        manager->m_childRepositioned.Dispatch(child.Get(), oldIndex, newIndex);
    }
    if (m_childEvents)
    {
        m_childEvents->m_repositioned.Dispatch(child.Get(), oldIndex, newIndex);
    }
}

// Gives a child that was already there, for instance from a file, its place in the code order the
// first time code asks for it. With the counter at 2, a child at 5 moves to 2 and the counter
// becomes 3. The flag makes later calls return at once, so a child is counted only once.
void GamePropertyContainer::ReorderFromCodeAdd(_GamePropertyPtr<GameProperty> const& child)
{
    if (!child || child->GetHasBeenAddedByCode())
    {
        return;
    }
    RepositionChild(child, m_codeOrderCounter);
    ++m_codeOrderCounter;
    child->m_addedByCode = true;
}

// Renames a child and reports it before and after, each time to the listeners of the child, the
// container and the manager. False means the new id is taken, which includes renaming a child to
// the id it already has. An old id that no child has changes nothing and returns true.
bool GamePropertyContainer::ChangeChildID(Vantle::AsciiString const& oldIdText, Vantle::AsciiString const& newIdText)
{
    // Copies: the old id is often the child's own id, which the rename overwrites.
    Vantle::AsciiString const oldId = oldIdText;
    Vantle::AsciiString const newId = newIdText;
    if (FindChildIterator(newId) < GetSize())
    {
        return false;
    }
    int const index = FindChildIterator(oldId);
    if (index >= GetSize())
    {
        return true;
    }
    // The handle keeps the child alive if one of the listeners removes it.
    _GamePropertyPtr<GameProperty> child = m_children[static_cast<size_t>(index)]->m_property;
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    if (child->m_identifier)
    {
        child->m_identifier->m_willChange.Dispatch(child.Get(), newId);
    }
    if (m_childIdentifierEvents)
    {
        m_childIdentifierEvents->m_willChange.Dispatch(child.Get(), newId);
    }
    if (manager != nullptr)
    {
        manager->m_identifierWillChange.Dispatch(child.Get(), newId);
    }
    // Listeners above still find the old id on the child; those below find the new one.
    child->StoreID(newId);
    if (child->m_identifier)
    {
        child->m_identifier->m_didChange.Dispatch(child.Get(), oldId);
    }
    if (m_childIdentifierEvents)
    {
        m_childIdentifierEvents->m_didChange.Dispatch(child.Get(), newId);
    }
    manager = GamePropertyManager::GetInstance();
    if (manager != nullptr)
    {
        manager->m_identifierDidChange.Dispatch(child.Get(), oldId);
    }
    return true;
}

// Announces a listed child to the manager first, then to its parent's listeners, then to its own.
// The parent is taken from the property, so the property must have its parent and index before
// this call.
void GamePropertyContainer::CallPropertyAdded(GameProperty* property)
{
    if (property == nullptr || property->GetParent() == nullptr)
    {
        return;
    }
    GamePropertyContainer* parent = property->GetParent();
    GamePropertyManager* manager = GamePropertyManager::GetInstance();
    if (manager != nullptr)
    {
        manager->m_propertyAdded.Dispatch(parent, property);
    }
    if (parent->m_childEvents)
    {
        parent->m_childEvents->m_added.Dispatch(property);
    }
    if (property->m_parentLink)
    {
        property->m_parentLink->m_wasAdded.Dispatch(parent, property);
    }
}

// Compares whole ids, so characters such as "." have no special meaning here. A miss returns the
// size of the list, which is why callers test the result against GetSize. Empty slots are passed
// over.
int GamePropertyContainer::FindChildIterator(Vantle::AsciiString const& id) const
{
    int const size = static_cast<int>(m_children.size());
    for (int index = 0; index < size; ++index)
    {
        GameProperty const* child = m_children[static_cast<size_t>(index)]->m_property.Get();
        if (child != nullptr && child->GetID().Equals(id))
        {
            return index;
        }
    }
    return size;
}

// Matches one segment against the direct children of `node`. On a match the cursor moves past the
// segment, so the caller sees what follows it; on a miss it stays where it was. An empty segment
// matches nothing.
GameProperty* GamePropertyContainer::FindChildNamed(GameProperty const* node, char const*& cursor)
{
    GameProperty* container = const_cast<GameProperty*>(node);
    if (container == nullptr || cursor == nullptr || !container->IsContainer())
    {
        return nullptr;
    }
    unsigned const length = GamePropertyContainerLocal::SegmentLength(cursor);
    if (length == 0)
    {
        return nullptr;
    }
    // Worked out once, so each child is compared against a hash that is already there.
    u32 const hash = StringHash(cursor, static_cast<int>(length));
    int const size = container->GetSize();
    for (int index = 0; index < size; ++index)
    {
        GameProperty* child = container->GetChild(index).Get();
        if (GamePropertyContainerLocal::MatchesSegment(child, cursor, length, hash))
        {
            cursor += length;
            return child;
        }
    }
    return nullptr;
}

// Like FindChildNamed, but takes the first match in the walk through everything below `node`. If
// several descendants share the id, the order of that walk decides which is found.
GameProperty* GamePropertyContainer::FindAnyChildNamed(GameProperty const* node, char const*& cursor)
{
    GameProperty* root = const_cast<GameProperty*>(node);
    if (root == nullptr || cursor == nullptr || !root->IsContainer())
    {
        return nullptr;
    }
    unsigned const length = GamePropertyContainerLocal::SegmentLength(cursor);
    if (length == 0)
    {
        return nullptr;
    }
    u32 const hash = StringHash(cursor, static_cast<int>(length));
    GameProperty* walk = nullptr;
    // `walk` remembers the place between calls, so it must start null and be left alone inside the
    // loop.
    while (GameProperty* candidate = GamePropertyRecursiveLoop(&walk, root))
    {
        if (GamePropertyContainerLocal::MatchesSegment(candidate, cursor, length, hash))
        {
            cursor += length;
            return candidate;
        }
    }
    return nullptr;
}

bool GamePropertyContainer::IsWholeSegment(Vantle::AsciiString const& id)
{
    // A segment ends at a zero byte too, so a whole-length segment also rules out a zero inside.
    unsigned const length = id.GetLength();
    // "lamp" measures 4 of 4 and passes; "lamp.big" measures 4 of 8 and fails. The test for 0 is
    // needed because an empty id would also measure its full length.
    return length != 0 && GamePropertyContainerLocal::SegmentLength(id._GetPtr()) == length;
}

// Sets the id directly: this step neither dispatches the identifier events nor checks for a
// sibling with the same id, as ChangeChildID does. A caller that needs either must see to it.
void GamePropertyContainer::AdoptID(GameProperty* property, Vantle::QuoinUI::Internal::IDStringAbstract const& id)
{
    property->m_id.SetValueInternal(id);
}

GamePropertyContainer* GamePropertyContainer::MakePropertyStruct(GamePropertyStruct& propertyStruct,
                                                                 Vantle::AsciiString const& id)
{
    propertyStruct.Create(this, id);
    return propertyStruct.GetContainer();
}

namespace
{
namespace GamePropertyContainerLocal
{
// Finds or makes the property and ties a variable to it. If no property comes back, the variable
// keeps its value and null is returned.
template <typename T, typename TDefault>
GameProperty* MakeLinkedProperty(GamePropertyContainer* container, T& variable, Vantle::AsciiString const& id,
                                 TDefault const& defaultValue)
{
    GamePropertyBaseType<T>* property = nullptr;
    GamePropertyContainer::MakeOrUpdateProperty<T>(container, property, id, defaultValue);
    if (property != nullptr)
    {
        // The variable takes the property's value first, so a value already loaded from a file
        // wins over the default. The link is made to the variable's address, so the variable must
        // outlive it.
        variable = property->m_value;
        property->AddLink(&variable);
    }
    return property;
}
} // namespace GamePropertyContainerLocal
} // namespace

GameProperty* GamePropertyContainer::MakeProperty(int& variable, Vantle::AsciiString const& id, int defaultValue)
{
    return GamePropertyContainerLocal::MakeLinkedProperty(this, variable, id, defaultValue);
}

GameProperty* GamePropertyContainer::MakeProperty(float& variable, Vantle::AsciiString const& id, float defaultValue)
{
    return GamePropertyContainerLocal::MakeLinkedProperty(this, variable, id, defaultValue);
}

GameProperty* GamePropertyContainer::MakeProperty(bool& variable, Vantle::AsciiString const& id, bool defaultValue)
{
    return GamePropertyContainerLocal::MakeLinkedProperty(this, variable, id, defaultValue);
}

GameProperty* GamePropertyContainer::MakeProperty(Vantle::AsciiString& variable, Vantle::AsciiString const& id)
{
    return GamePropertyContainerLocal::MakeLinkedProperty(this, variable, id, Vantle::AsciiString());
}

GameProperty* GamePropertyContainer::MakeProperty(Vantle::AsciiString& variable, Vantle::AsciiString const& id,
                                                  Vantle::AsciiString const& defaultValue)
{
    return GamePropertyContainerLocal::MakeLinkedProperty(this, variable, id, defaultValue);
}

GameProperty* GamePropertyContainer::MakeProperty(Colour& variable, Vantle::AsciiString const& id, Colour defaultValue)
{
    return GamePropertyContainerLocal::MakeLinkedProperty(this, variable, id, defaultValue);
}

GamePropertyBaseType<Vantle::AsciiString>* GamePropertyContainer::GetOrCreateProperty(
    GamePropertyContainer* container, Vantle::AsciiString const& id, Vantle::AsciiString const& defaultValue)
{
    GamePropertyBaseType<Vantle::AsciiString>* property = nullptr;
    return MakeOrUpdateProperty<Vantle::AsciiString>(container, property, id, defaultValue);
}

void GamePropertyContainer::SetupEditorFunctions(GamePropertyTypeInfo* record)
{
    // A derived class without a version of its own gets here with its own record; the test keeps
    // the function from being added again for each such class.
    if (record != &TypeInfo)
    {
        return;
    }
    record->AddEditorFunction("RemoveRedundantProperties", [](Vantle::AsciiString const&, GameProperty* property) {
        GameProperty* container = GameProperty::TryCastTo(property, &GamePropertyContainer::TypeInfo);
        if (container != nullptr)
        {
            static_cast<GamePropertyContainer*>(container)->RemoveRedundantProperties();
        }
    });
}

void GamePropertyContainer::LoadXml()
{
    LoadFromXml(Vantle::AsciiString(GetSaveXmlPath()));
}

// Writes the list position back into the children from `first` up to, but not including, `end`.
// Each change to the order must cover all the children that moved, because lookups such as
// GetHandleOf go by the stored index. The change is counted even when the range is empty.
void GamePropertyContainer::Renumber(size_t first, size_t end)
{
    CountChildChange();
    // Callers may pass an end past the list, so it is cut to the size.
    end = std::min(end, m_children.size());
    for (size_t index = first; index < end; ++index)
    {
        GameProperty* child = m_children[index]->m_property.Get();
        if (child != nullptr)
        {
            child->m_indexInsideParent = static_cast<i32>(index);
        }
    }
}

// Gets from a node to the handle its parent holds for it, through the stored index and without a
// search.
_GamePropertyPtr<GameProperty> const& GamePropertyContainer::GetHandleOf(GameProperty* node) const
{
    GamePropertyContainer* parent = node != nullptr ? node->GetParent() : nullptr;
    if (parent == nullptr)
    {
        return NullPtr;
    }
    int const index = node->m_indexInsideParent;
    if (index < 0 || index >= parent->GetSize())
    {
        return NullPtr;
    }
    _GamePropertyPtr<GameProperty> const& handle = parent->m_children[static_cast<size_t>(index)]->m_property;
    // If the index leads to some other child, NullPtr is given rather than a handle to the wrong
    // property.
    return handle.Get() == node ? handle : NullPtr;
}

// Looks for a child that code is about to ask for, and gives it its place in the code order. False
// tells the caller that it has to make the child itself. `id` is read as a path here, unlike in
// FindChildIterator.
bool GamePropCheckChildAndReorder(GamePropertyContainer* container, Vantle::AsciiString const& id,
                                  GameProperty*& result, GamePropertyTypeInfo const* record)
{
    result = nullptr;
    if (container == nullptr)
    {
        return false;
    }
    result = container->GetChild(id._GetPtr()).Get();
    if (result == nullptr)
    {
        return false;
    }
    // A child loaded with another type gives way to one of the wanted type; the old pointer must
    // not be used after this, so `result` is set anew.
    if (!result->GetInheritsFrom(record))
    {
        _GamePropertyPtr<GameProperty> replaced = result->ReplaceWithNewType(record->m_name._GetPtr());
        result = replaced.Get();
    }
    container->ReorderFromCodeAdd(_GamePropertyPtr<GameProperty>(result));
    return true;
}

_GamePropertyPtr<GameProperty> GamePropAddChild(GamePropertyContainer* container, GameProperty* property)
{
    if (container == nullptr)
    {
        return _GamePropertyPtr<GameProperty>();
    }
    // Adds as code, with no index. If the container already has a child with this id, that child
    // is returned, and a property that nothing else references is destroyed with the temporary
    // handle, so the caller must go on with the returned one.
    return container->AddProperty(_GamePropertyPtr<GameProperty>(property), false, -1);
}
