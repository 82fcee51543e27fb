#pragma once

#include "core/base/EventListenerList.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"

#include <map>
#include <memory>
#include <vector>

class GamePropertyContainer;
class IGamePropertyBuilder;
class TiXmlDocument;

/// The property singleton: builders by type name, per-frame property updates, the global
/// listener lists every property and container notifies, and the container the on-device editor
/// shows. Main thread only.
class GamePropertyManager
{
public:
    typedef Vantle::EventListenerList<GameProperty*> ValueChangedEvent;
    typedef Vantle::EventListenerList<GameProperty*, Vantle::AsciiString const&> ValueChangedWithBeforeValueEvent;
    typedef Vantle::EventListenerList<GameProperty*, Vantle::AsciiString const&> IdentifierEvent;
    /// Listeners receive the container and the child.
    typedef Vantle::EventListenerList<GamePropertyContainer*, GameProperty*> ChildEvent;
    /// Listeners receive the child, its old index and its new index.
    typedef Vantle::EventListenerList<GameProperty*, int, int> ChildRepositionedEvent;
    typedef Vantle::EventListenerList<GamePropertyContainer*> PropertyLostEvent;

    /// Makes the manager once and registers every property class; later calls do nothing.
    static void Init(bool editor, Vantle::AsciiString const& baseDirectory);
    static GamePropertyManager* GetInstance() { return s_instance; }
    static GamePropertyManager* Instance() { return s_instance; }
    /// Closes the editor pipe, empties the editor root and deletes the manager with its builders.
    static void Destroy();

    /// Takes ownership of the builder, then stores and indexes it; one for an already known name
    /// is ignored and deleted.
    void AddBuilder(IGamePropertyBuilder* builder);
    /// The builder of a type name; case is ignored, the empty name gives null.
    IGamePropertyBuilder* GetBuilder(char const* typeName) const;
    IGamePropertyBuilder* GetBuilder(u32 nameHash) const;
    /// A new property of the type, or null when there is no builder or the type is abstract.
    _GamePropertyPtr<GameProperty> CreateGamePropertyOfType(char const* typeName) const;
    _GamePropertyPtr<GameProperty> CreateGamePropertyOfType(u32 nameHash) const;
    /// The builders in the order they were added.
    std::vector<std::unique_ptr<IGamePropertyBuilder>> const& GetBuilders() const { return m_builders; }

    u32 GetDefaultFileSystem() const { return m_defaultFileSystem; }
    void AddFileSysBaseDir(u32 fileSystem, Vantle::AsciiString const& directory);

    _GamePropertyPtr<GamePropertyContainer> const& GetEditorContainer() const { return m_editorRoot; }
    /// Makes the container the editor root and hands it to the editor pipe.
    void SetupEditor(_GamePropertyPtr<GamePropertyContainer> const& container);

    /// Once per frame: runs the editor's launch gesture, updates the registered properties, then
    /// settles the registrations made during the pass.
    void Update();

    /// The editor gesture (two taps with three fingers) opens the editor only while this is on;
    /// the manager starts with it off.
    void SetEditorGestureEnabled(bool enabled) { m_editorGesture = enabled; }
    bool GetEditorGestureEnabled() const { return m_editorGesture; }
    /// The gesture's progress: presses and releases seen, and seconds (counted in updates of
    /// 1/60 s) since the last one.
    static int GetEditorGestureTaps() { return s_gestureTaps; }
    static float GetEditorGestureTimer() { return s_gestureTimer; }

    /// Writes `length` bytes to the path on that file system (replacing the file atomically).
    /// With `compareFirst` a file that already holds exactly these bytes is left alone. False
    /// when nothing could be written or the path could leave the file system's root.
    static bool SaveFile(char const* path, u32 fileSystem, void const* data, u32 length, bool compareFirst);
    /// Writes the document as TinyXML prints it; false for a null document or a failed write.
    static bool SaveFile(char const* path, u32 fileSystem, TiXmlDocument* document);
    /// Where the class list is written at start-up (in the default file system).
    static char const* const kClassListPath;

    /// Appends the class tree below `record`, depth first, one name per line indented by two
    /// blanks per level (the root record itself writes nothing).
    static void GenerateClassFile(Vantle::AsciiString& text, GamePropertyTypeInfo const* record, int depth);

    ValueChangedEvent& GetOnValueChangedEvent() { return m_valueChanged; }
    ValueChangedWithBeforeValueEvent& GetOnValueChangedWithBeforeValueEvent() { return m_valueChangedWithBefore; }
    IdentifierEvent& GetOnIdentifierWillChangeEvent() { return m_identifierWillChange; }
    IdentifierEvent& GetOnIdentifierDidChangeEvent() { return m_identifierDidChange; }
    ChildEvent& GetOnPropertyAddedEvent() { return m_propertyAdded; }
    ChildEvent& GetOnPropertyRemovedEvent() { return m_propertyRemoved; }
    ChildRepositionedEvent& GetOnChildRepositionedEvent() { return m_childRepositioned; }
    PropertyLostEvent& GetOnPropertyLostEvent() { return m_propertyLost; }

private:
    friend class GameProperty;
    friend class GamePropertyContainer;

    GamePropertyManager(bool editor, Vantle::AsciiString const& baseDirectory);
    ~GamePropertyManager();
    GamePropertyManager(GamePropertyManager const&) = delete;
    GamePropertyManager& operator=(GamePropertyManager const&) = delete;

    void InitInternal();
    void UpdateEditorGesture();
    void SetupInheritance();
    /// Rewrites the class list file when its content changed.
    void SaveClassList();
    void SetupAlternateBuilderNames();

    static GamePropertyManager* s_instance;
    static int s_gestureTaps;
    static float s_gestureTimer;

    ValueChangedEvent m_valueChanged;
    ValueChangedWithBeforeValueEvent m_valueChangedWithBefore;
    IdentifierEvent m_identifierWillChange;
    IdentifierEvent m_identifierDidChange;
    ChildEvent m_propertyAdded;
    ChildEvent m_propertyRemoved;
    ChildRepositionedEvent m_childRepositioned;
    PropertyLostEvent m_propertyLost;
    bool m_editor;
    bool m_editorGesture;
    u32 m_defaultFileSystem;
    std::map<u32, Vantle::AsciiString> m_baseDirectories;
    std::vector<std::unique_ptr<IGamePropertyBuilder>> m_builders;
    /// Not owning: points into m_builders.
    std::map<u32, IGamePropertyBuilder*> m_buildersByName;
    _GamePropertyPtr<GamePropertyContainer> m_editorRoot;
    /// Not owning: a property leaves these lists in its destructor.
    std::vector<GameProperty*> m_updateList;
    std::vector<GameProperty*> m_pendingRemovals;
    std::vector<GameProperty*> m_pendingAdditions;
    bool m_inUpdatePass;
};

/// One step of a depth-first pre-order walk below `root` (the root itself is never given).
/// Start with a null cursor and call until it gives null.
template <typename T>
T* GamePropertyRecursiveLoop(T** cursor, GameProperty* root);
template <>
GameProperty* GamePropertyRecursiveLoop<GameProperty>(GameProperty** cursor, GameProperty* root);
