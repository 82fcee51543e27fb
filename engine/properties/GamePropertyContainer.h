#pragma once

#include "core/base/EventListenerList.h"
#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"
#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyChildSlot.h"
#include "properties/GamePropertyEnum.h"

#include <memory>
#include <type_traits>
#include <vector>

class GamePropertyStruct;

/// A node with ordered, uniquely named children. Code-declared children come first, in the order
/// code declares them; children that come only from data or the editor follow in data order.
class GamePropertyContainer : public GameProperty
{
public:
    /// Listeners receive the child.
    typedef Vantle::EventListenerList<GameProperty*> ChildEvent;
    /// Listeners receive this container.
    typedef Vantle::EventListenerList<GamePropertyContainer*> LostEvent;
    /// Listeners receive the child, its old index and its new index.
    typedef Vantle::EventListenerList<GameProperty*, int, int> RepositionedEvent;
    /// Listeners receive the new creation type and this container.
    typedef Vantle::EventListenerList<Vantle::AsciiString const&, GamePropertyContainer*> CreationTypeChangedEvent;

    /// Property files that load each other nest at most this deep.
    static constexpr int kMaxNestedFiles = 16;

    /// The table in which every container interns its saveXml path and creation type; case is kept.
    class SharedStringTableGamePropertyContainer;

    static GamePropertyTypeInfo TypeInfo;

    GamePropertyContainer();
    ~GamePropertyContainer() override;

    void ResetToSaveValues() override;
    void ResetToDefaultValues() override;
    /// True when a child that is saved here is dirty (children with their own file excepted).
    bool IsDirty() override;
    /// The container's id.
    Vantle::AsciiString GetValueAsString() override { return GetID(); }
    void SetValueFromString(Vantle::AsciiString const&) override {}
    bool IsContainer() override { return true; }
    /// Copies values recursively into the children of matching ids.
    void CopyValuesFrom(GameProperty* other) override;
    void SetHasBeenSentToEditor(bool sent) override;
    int GetSize() override { return static_cast<int>(m_children.size()); }
    /// ":" is skipped, "." names a direct child, "@" any descendant (depth first); the result is
    /// a reference to the handle in the parent's slot, or to the shared null handle.
    _GamePropertyPtr<GameProperty> const& GetChild(char const* path) override;
    _GamePropertyPtr<GameProperty> const& GetChild(int index) override;
    /// The common part; then a "saveXml" attribute (even an empty one) loads that file instead
    /// of the child elements, else the child elements are merged into the children.
    void Parse(TiXmlElement* element) override;
    /// The common part; an element that is not a document root and has a path gets "saveXml"
    /// (and the file is saved when dirty), else one child element per saved child.
    void Write(TiXmlElement* element) override;
    /// The common part, then the "children" array merged into the existing children.
    void Parse(Json::Value const& value) override;
    /// The common part and "children" (always present) in place.
    void Write(Json::Value& value) override;
    /// The common part, then the "children" array merged into the existing children.
    void Parse(Vantle::SmartConstValue value) override;
    /// The common part, the path, then (in place) the counted, length-prefixed child records.
    void Parse(Vantle::DataStreamReader& reader) override;
    void Write(Vantle::DataStreamWriter& writer) override;
    /// Clones the children in order and adds them from data; file path, creation type and code
    /// order are not copied.
    _GamePropertyPtr<GameProperty> Clone(GamePropertyContainer* parent, char const* id) override;
    /// The type's editor functions, plus "Reload From XML" while a file path is set.
    int GetEditorFunctionCount() override;
    GamePropertyEditorFunction const* GetEditorFunction(int index) override;
    using GameProperty::GetEditorFunction;

    virtual GameProperty* GetNextSiblingContainer(int count) { return GetNextSibling(count); }
    virtual GameProperty* GetPrevSiblingContainer(int count) { return GetPrevSibling(count); }
    /// Remembers the file that holds this container's content, reads the ".prop" file beside it
    /// or else the XML file, then declares the code defaults. A missing or bad file loads
    /// nothing. A path that could leave the file system's root, names a file that is already
    /// being loaded, or nests files deeper than `kMaxNestedFiles` is refused and not kept.
    virtual void LoadFromXml(Vantle::AsciiString const& path);
    /// Writes the container as the root element of an XML document at the path.
    virtual void SaveToXml(Vantle::AsciiString const& path);
    /// Reads the ".prop" file beside the path; false when there is none or it fails the check
    /// of GamePropertyBinaryValidator (the tree is then untouched).
    virtual bool LoadFromBinary(Vantle::AsciiString const& path);
    /// Writes the container's record to the ".prop" file beside the path.
    virtual void SaveToBinary(Vantle::AsciiString const& path);
    /// A child id no child uses yet, built from `base`, a separator, a number and a suffix.
    virtual Vantle::AsciiString GetIndividualID(Vantle::AsciiString const& base, Vantle::AsciiString const& separator,
                                                Vantle::AsciiString const& suffix, bool alwaysNumber);
    /// The type of the children the editor creates here.
    virtual Vantle::AsciiString const& CreatesChildrenOfType() const { return m_creationType.GetValue(); }
    virtual void SetCreateChildrenOfType(Vantle::AsciiString const& typeName);
    virtual bool CanCreateChildrenInEditor() const { return !m_creationType.IsEmpty(); }
    virtual ChildEvent& GetOnPropertyAddedEvent();
    virtual ChildEvent& GetOnPropertyRemovedEvent();
    virtual LostEvent& GetOnPropertyLostEvent();
    virtual RepositionedEvent& GetOnPropertyRepositionedEvent();
    virtual CreationTypeChangedEvent& GetOnCreationTypeChangedEvent();
    virtual IdentifierEvent& GetOnChildIdentifierWillChangeEvent();
    virtual IdentifierEvent& GetOnChildIdentifierDidChangeEvent();
    /// Drops the redundant nodes below (code-declared, linked, non-removable values).
    virtual void RemoveRedundantProperties();
    /// Meaningful in templates, which declare their children here once.
    virtual void SetupDefaults() {}

    /// A new empty container with that id and no parent.
    static _GamePropertyPtr<GamePropertyContainer> NewContainer(Vantle::AsciiString const& id);
    /// The child container of that id, created (or retyped) when missing, set up and in code order.
    _GamePropertyPtr<GamePropertyContainer> AddContainer(Vantle::AsciiString const& id);
    /// Inserts a child, or returns the existing child of that id (moved to code order when code
    /// declares it). A negative index places it after the last non-removable child.
    _GamePropertyPtr<GameProperty> AddProperty(_GamePropertyPtr<GameProperty> const& property, bool fromData, int index);
    /// Removes the child with exactly that id; its parent pointer is left as it was.
    void RemoveProperty(Vantle::AsciiString const& id);
    void RemoveAllChildrenNotAddedByCode();
    /// Puts a property of the named type into the child's slot and place, carrying what it can
    /// read of the old content. Null when there is no such child or type.
    _GamePropertyPtr<GameProperty> ReplaceChildWithNewType(Vantle::AsciiString const& id, char const* typeName);
    /// Moves a child of this container; the index is clamped to the list.
    void RepositionChild(_GamePropertyPtr<GameProperty> const& child, int index);
    /// Makes a child that data created first code-declared, at the next code position.
    void ReorderFromCodeAdd(_GamePropertyPtr<GameProperty> const& child);
    /// Renames a child; false when a sibling holds the new id.
    bool ChangeChildID(Vantle::AsciiString const& oldId, Vantle::AsciiString const& newId);
    /// Fires the added notifications for a property that has just entered its parent.
    static void CallPropertyAdded(GameProperty* property);
    /// Index of the child whose id equals `id` exactly, or the size.
    int FindChildIterator(Vantle::AsciiString const& id) const;
    /// Match one path segment at `cursor` against the direct children (or any descendant, depth
    /// first); on a match the cursor moves past the segment.
    static GameProperty* FindChildNamed(GameProperty const* node, char const*& cursor);
    static GameProperty* FindAnyChildNamed(GameProperty const* node, char const*& cursor);
    GamePropertyContainer* MakePropertyStruct(GamePropertyStruct& propertyStruct, Vantle::AsciiString const& id);

    /// Declare a child value from code with a default and link `variable` to it.
    GameProperty* MakeProperty(int& variable, Vantle::AsciiString const& id, int defaultValue);
    GameProperty* MakeProperty(float& variable, Vantle::AsciiString const& id, float defaultValue);
    GameProperty* MakeProperty(bool& variable, Vantle::AsciiString const& id, bool defaultValue);
    GameProperty* MakeProperty(Vantle::AsciiString& variable, Vantle::AsciiString const& id);
    GameProperty* MakeProperty(Vantle::AsciiString& variable, Vantle::AsciiString const& id,
                               Vantle::AsciiString const& defaultValue);
    GameProperty* MakeProperty(Colour& variable, Vantle::AsciiString const& id, Colour defaultValue);

    /// Declares a child of type T in `container` (may be null) with a default; an existing
    /// child keeps its value and is moved to code order. Bounds are accepted and unused.
    template <typename T, typename TDefault, typename... TBounds>
    static GamePropertyBaseType<T>* MakeOrUpdateProperty(GamePropertyContainer* container,
                                                         GamePropertyBaseType<T>*& property,
                                                         Vantle::AsciiString const& id, TDefault const& defaultValue,
                                                         TBounds const&...);
    /// The same with T's zero as the default.
    template <typename T>
    static GamePropertyBaseType<T>* MakeOrResetProperty(GamePropertyContainer* container,
                                                        GamePropertyBaseType<T>*& property,
                                                        Vantle::AsciiString const& id);
    /// A string child with a default text (the empty text when none is given).
    static GamePropertyBaseType<Vantle::AsciiString>* GetOrCreateProperty(
        GamePropertyContainer* container, Vantle::AsciiString const& id,
        Vantle::AsciiString const& defaultValue = Vantle::AsciiString());

    /// Adds "RemoveRedundantProperties" to the container's own record.
    static void SetupEditorFunctions(GamePropertyTypeInfo* record);
    /// Reloads the container's own file.
    void LoadXml();

    Vantle::AsciiString const& GetSaveXmlPath() const { return m_saveXmlPath.GetValue(); }
    /// The file that holds this container's content; empty keeps it in the parent's file.
    void SetSaveXmlPath(Vantle::AsciiString const& path);
    bool GetOwnFile() const { return m_ownFile; }
    void SetOwnFile(bool ownFile) { m_ownFile = ownFile; }
    u32 GetFileSystem() const { return m_fileSystem; }
    /// How many children code has declared here so far.
    i32 GetCodeOrderCounter() const { return m_codeOrderCounter; }

protected:
    void SetCodeOrderCounter(i32 counter) { m_codeOrderCounter = counter; }

private:
    // The merge and the file forms work on the child list and the own-file flag directly; a
    // child counts the changes of its id and flag here.
    friend class GameProperty;
    friend class GamePropertyContainerBinaryForm;
    friend class GamePropertyContainerJsonForm;
    friend class GamePropertyContainerXmlForm;
    friend class GamePropertyMerge;

    struct ChildEventRecord
    {
        ChildEvent m_added;
        ChildEvent m_removed;
        LostEvent m_lost;
        RepositionedEvent m_repositioned;
    };
    struct ChildIdentifierRecord
    {
        IdentifierEvent m_willChange;
        IdentifierEvent m_didChange;
    };

    /// Stores the list positions of the children in [first, end) in them; the others have not
    /// moved. Every change of the list passes here and counts as a change.
    void Renumber(size_t first, size_t end);
    /// Counts a change of the children a merge reads back at its end (the list, an id, a
    /// removable flag).
    void CountChildChange() { ++m_childChanges; }
    /// AddProperty's insertion once the caller knows no child answers to the property's id; the
    /// list takes over the slot (already holding the child) from the handle.
    void InsertChild(GamePropertyChildSlotHandle&& slot, bool fromData, int index);
    /// True when a path lookup reads the whole id as one direct-child segment, so that it finds
    /// the first child whose id equals it exactly.
    static bool IsWholeSegment(Vantle::AsciiString const& id);
    /// Gives a property that is being read an id already interned, without notifications.
    static void AdoptID(GameProperty* property, Vantle::QuoinUI::Internal::IDStringAbstract const& id);
    _GamePropertyPtr<GameProperty> const& GetHandleOf(GameProperty* node) const;
    void RemoveRedundantBelow(GameProperty* node);

    bool m_ownFile;
    Vantle::QuoinUI::Internal::IDStringAbstract m_saveXmlPath;
    std::vector<GamePropertyChildSlotHandle> m_children;
    /// Changes of the children so far (see CountChildChange): a merge that finds only its own
    /// additions counted knows the list is as it made it, without walking it.
    u32 m_childChanges;
    Vantle::QuoinUI::Internal::IDStringAbstract m_creationType;
    i32 m_codeOrderCounter;
    std::unique_ptr<ChildEventRecord> m_childEvents;
    std::unique_ptr<CreationTypeChangedEvent> m_creationTypeChanged;
    std::unique_ptr<ChildIdentifierRecord> m_childIdentifierEvents;
    u32 m_fileSystem;
};

/// Finds `container`'s child `id` and moves it to code order; a child of another type than
/// `record` is first replaced by one of that type. False when there is no such child.
bool GamePropCheckChildAndReorder(GamePropertyContainer* container, Vantle::AsciiString const& id,
                                  GameProperty*& result, GamePropertyTypeInfo const* record);
/// Adds the property from code at the end of the code-declared children; null without a container.
_GamePropertyPtr<GameProperty> GamePropAddChild(GamePropertyContainer* container, GameProperty* property);

template <typename T, typename TDefault, typename... TBounds>
GamePropertyBaseType<T>* GamePropertyContainer::MakeOrUpdateProperty(GamePropertyContainer* container,
                                                                     GamePropertyBaseType<T>*& property,
                                                                     Vantle::AsciiString const& id,
                                                                     TDefault const& defaultValue, TBounds const&...)
{
    typedef GamePropertyBaseType<T> Typed;
    T const declared = static_cast<T>(defaultValue);
    GameProperty* found = nullptr;
    if (GamePropCheckChildAndReorder(container, id, found, &Typed::TypeInfo))
    {
        property = static_cast<Typed*>(GameProperty::TryCastTo(found, &Typed::TypeInfo));
    }
    else
    {
        Typed* created = nullptr;
        if constexpr (std::is_enum_v<T>)
        {
            created = new GamePropertyEnum<T>();
        }
        else
        {
            created = new Typed();
        }
        created->m_value = declared;
        created->m_defaultValue = declared;
        created->SetID(id);
        created->SetParent(container);
        property = created;
        if (container != nullptr)
        {
            _GamePropertyPtr<GameProperty> added = GamePropAddChild(container, created);
            property = static_cast<Typed*>(GameProperty::TryCastTo(added.Get(), &Typed::TypeInfo));
        }
    }
    if (property != nullptr)
    {
        property->m_defaultValue = declared;
    }
    return property;
}

template <typename T>
GamePropertyBaseType<T>* GamePropertyContainer::MakeOrResetProperty(GamePropertyContainer* container,
                                                                    GamePropertyBaseType<T>*& property,
                                                                    Vantle::AsciiString const& id)
{
    return MakeOrUpdateProperty<T>(container, property, id, GamePropertyBaseType<T>::GetZero());
}
