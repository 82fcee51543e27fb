#pragma once

#include "core/base/Delegate.h"
#include "core/base/EventListenerList.h"
#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/text/AsciiString.h"
#include "definitions/IDStringAbstract.h"
#include "definitions/IDStringTable.h"
#include "properties/GamePropertyTypeInfo.h"
#include "properties/values/SmartConstValue.h"

#include <memory>
#include <vector>

/// The handle to a property of class T: a reference-counted pointer; the last handle (or the
/// parent's slot) that lets go destroys the property.
template <typename T>
using _GamePropertyPtr = Vantle::SmartPtr<T>;

class GamePropertyContainer;
class GamePropertyManager;
class IGamePropertyBuilder;
class TiXmlElement;
namespace Json
{
class Value;
}
namespace Vantle
{
class DataStreamReader;
class DataStreamWriter;
} // namespace Vantle

/// The abstract node of the property tree: type identity, id, parent link and position, the
/// flags that decide saving and removal, change listeners, editor functions and per-frame
/// update registration. Used from the main thread only.
class GameProperty : public virtual Vantle::ReferenceCounter
{
public:
    typedef Vantle::EventListenerList<GameProperty*> ValueChangedEvent;
    /// Listeners receive the property and its previous value as text.
    typedef Vantle::EventListenerList<GameProperty*, Vantle::AsciiString const&> ValueChangedWithBeforeValueEvent;
    /// Listeners receive the parent and the property.
    typedef Vantle::EventListenerList<GamePropertyContainer*, GameProperty*> ParentLinkEvent;
    /// Listeners receive the property and an id (the new one before, the old one after a rename).
    typedef Vantle::EventListenerList<GameProperty*, Vantle::AsciiString const&> IdentifierEvent;
    /// Fills a vector with the choices an editor offers for the property's value.
    typedef Vantle::Delegate<void(std::vector<Vantle::AsciiString>&, GameProperty*)> StringValuesDelegate;

    /// The one table in which every property id is interned; case is kept.
    class IDStringTableGameProperty;

    static GamePropertyTypeInfo TypeInfo;
    /// What lookups that find nothing return a reference to.
    static _GamePropertyPtr<GameProperty> const NullPtr;

    GameProperty();
    GameProperty(GameProperty const&) = delete;
    GameProperty& operator=(GameProperty const&) = delete;
    virtual ~GameProperty();

    virtual void ResetToSaveValues() = 0;
    virtual void ResetToDefaultValues() = 0;
    virtual bool IsDirty() = 0;
    /// The value as text.
    virtual Vantle::AsciiString GetValueAsString() = 0;
    virtual void SetValueFromString(Vantle::AsciiString const& text) = 0;
    /// Called once per manager update while the property is registered for updates.
    virtual void Update() {}
    virtual bool GetRequiresUpdate() { return m_requiresUpdate; }
    virtual bool IsContainer() { return false; }
    virtual bool IsValue() { return false; }
    /// True when the text denotes the current value.
    virtual bool StringEqualsValue(Vantle::AsciiString const& text);
    /// The provider of editor choices: the property's own delegate, empty (no choices) until a
    /// choice source is assigned to it. Enumerations offer their names instead.
    virtual StringValuesDelegate& StringValues();
    virtual ValueChangedEvent& GetOnValueChangedEvent();
    virtual ValueChangedWithBeforeValueEvent& GetOnValueChangedWithBeforeValueEvent();
    virtual ParentLinkEvent& GetOnWasAddedToParentEvent();
    virtual ParentLinkEvent& GetOnWasRemovedFromParentEvent();
    virtual IdentifierEvent& GetOnIdentifierWillChangeEvent();
    virtual IdentifierEvent& GetOnIdentifierDidChangeEvent();
    /// A value writes its raw value to the destination, which the caller types.
    virtual void CopyValueTo(void* destination);
    /// Copies the other's value across as text (firing the change notifications when it differs).
    virtual void CopyValuesFrom(GameProperty* other);
    virtual bool GetRemovable() { return m_removable; }
    virtual void SetRemovable(bool removable) { StoreRemovable(removable); }
    /// True when a dispatch begun now would reach a listener that wants the previous value.
    virtual bool HasRegisteredValueChangeWithBeforeValueEvent();
    virtual void SetHasBeenSentToEditor(bool sent);
    virtual Colour GetEditorColour();
    virtual bool IsEditorColourSet() { return false; }
    virtual Vantle::AsciiString GetEditorDisplayName();
    /// Number of children.
    virtual int GetSize() { return 0; }
    virtual _GamePropertyPtr<GameProperty> const& GetChild(char const* path);
    virtual _GamePropertyPtr<GameProperty> const& GetChild(int index);
    /// Reads the common part: the "id" attribute (empty when absent) and, only when the
    /// "removable" attribute is present, the removable flag ("true" sets it).
    virtual void Parse(TiXmlElement* element);
    /// Writes "id" and, when set, "removable" into an element the caller named by the type.
    virtual void Write(TiXmlElement* element);
    /// Reads "id" and "removable"; members of another kind read as empty or false.
    virtual void Parse(Json::Value const& value);
    /// Writes "type", "id" and, when set, "removable".
    virtual void Write(Json::Value& value);
    /// Reads the part common to every property (id, removable flag) from a value tree.
    virtual void Parse(Vantle::SmartConstValue value);
    /// Reads the type hash (compared with nothing), the id and the removable byte.
    virtual void Parse(Vantle::DataStreamReader& reader);
    /// Writes the type name's hash, the id and the removable byte.
    virtual void Write(Vantle::DataStreamWriter& writer);
    /// A new property of the same type with the removable flag, the given id (this one's when
    /// null) and the parent pointer set; the caller adds it to the parent.
    virtual _GamePropertyPtr<GameProperty> Clone(GamePropertyContainer* parent, char const* id);
    /// Whether `GamePropertyContainer::RemoveRedundantProperties` may drop the node.
    virtual bool IsReduntant() { return false; }
    virtual int GetEditorFunctionCount();
    virtual GamePropertyEditorFunction const* GetEditorFunction(int index);
    /// Tells every listener that the value changed; `before` is the previous value as text or
    /// empty when nobody asked for it.
    virtual void SendValueChangeEvent(Vantle::AsciiString const& before);

    GamePropertyTypeInfo* GetTypeInfo() const { return m_typeInfo; }
    Vantle::AsciiString const& GetTypeName() const { return m_typeInfo->m_name; }
    IGamePropertyBuilder* GetMyBuilder() const { return m_typeInfo->m_builder; }
    bool GetIsType(GamePropertyTypeInfo const* record) const { return m_typeInfo == record; }
    bool GetInheritsFrom(GamePropertyTypeInfo const* record) const
    {
        return GamePropertyTypeInfo::InheritsFrom(m_typeInfo, record);
    }
    /// This property when it is of the given type or derived from it, else null.
    GameProperty* TryCastTo(GamePropertyTypeInfo const* record) { return GetInheritsFrom(record) ? this : nullptr; }
    /// The same for a property that may be null (a null property gives null). Inline: every
    /// property that joins a container is asked whether it is a template.
    static GameProperty* TryCastTo(GameProperty* property, GamePropertyTypeInfo const* record)
    {
        return property != nullptr ? property->TryCastTo(record) : nullptr;
    }
    /// Asks the type's builder whether the type inherits from the named one.
    bool DoesInherit(char const* typeName) const;
    static GamePropertyManager* GetManager();

    Vantle::AsciiString const& GetID() const { return m_id.GetValue(); }
    /// Renames the property; with a parent the rename goes through the parent, which refuses an
    /// id that a sibling holds.
    void SetID(Vantle::AsciiString const& id);
    GamePropertyContainer* GetParent() const { return m_parent; }
    GameProperty* GetParentGameProperty() const;
    /// Stores the parent pointer only: the parent's children are not touched.
    void SetParent(GamePropertyContainer* parent) { m_parent = parent; }
    void RemoveFromParent();
    /// The position among the parent's children, -1 without a parent.
    int GetIndexInsideParent() const;
    GameProperty* GetNextSibling(int count);
    GameProperty* GetPrevSibling(int count);
    /// Dotted ids from below `ancestor` down to this property; empty when `ancestor` is not
    /// above it; a null ancestor gives the path from the root.
    Vantle::AsciiString GetPathFromAncestor(GamePropertyContainer const* ancestor) const;
    bool GetHasBeenAddedByCode() const { return m_addedByCode; }
    /// Properties marked so are never written (debug switches, for example).
    void SetDoNotSave(bool doNotSave) { m_doNotSave = doNotSave; }
    bool GetDoNotSave() const { return m_doNotSave; }
    /// Whether container writers save this child.
    bool GetShouldSaveInContainer();
    /// A property of the named type carrying this one's id, flags and readable content; with a
    /// parent it takes this one's place. Null when the type has no builder.
    _GamePropertyPtr<GameProperty> ReplaceWithNewType(char const* typeName);

    /// Registers or unregisters the property for per-frame updates; safe inside an update pass.
    void SetRequiresUpdate(bool requiresUpdate);
    bool IsInUpdateList() const { return m_inUpdateList; }

    GamePropertyEditorFunction const* GetEditorFunction(char const* name);
    void CallEditorFunction(char const* name, Vantle::AsciiString const& argument);
    /// Accepted and not kept: the base has no per-instance list.
    void AddEditorFunction(char const* name, Vantle::Delegate0<void> const& action);
    /// Adds "ResetToSaveValues" and "ResetToDefaultValues" to the root record (other records
    /// are ignored).
    static void SetupEditorFunctions(GamePropertyTypeInfo* record);
    void SetEditorColour(Colour colour);
    void SetLinksToPropertiesInContainer(GamePropertyContainer* container);

    template <typename T>
    static T GetValueAs(GameProperty* property);

protected:
    /// Each class's constructor stores its own record.
    void SetTypeInfo(GamePropertyTypeInfo* record) { m_typeInfo = record; }
    /// The text of a string member of a JSON object; empty for anything else.
    static Vantle::AsciiString GetJsonText(Json::Value const& value, char const* member);
    /// Sets the id without any notification or sibling check (readers, parentless renames).
    void StoreID(Vantle::AsciiString const& id);
    /// Sets the removable flag; a change is counted by the parent (which orders its removable
    /// children by it).
    void StoreRemovable(bool removable);

private:
    friend class GamePropertyContainer;
    friend class GamePropertyManager;
    friend class PropertyValueTree;

    struct ParentLinkRecord
    {
        ParentLinkEvent m_wasAdded;
        ParentLinkEvent m_wasRemoved;
    };
    struct IdentifierRecord
    {
        IdentifierEvent m_willChange;
        IdentifierEvent m_didChange;
    };

    std::unique_ptr<ValueChangedEvent> m_valueChanged;
    std::unique_ptr<ValueChangedWithBeforeValueEvent> m_valueChangedWithBefore;
    std::unique_ptr<ParentLinkRecord> m_parentLink;
    std::unique_ptr<IdentifierRecord> m_identifier;
    /// Null until first requested.
    std::unique_ptr<StringValuesDelegate> m_stringValues;
    Vantle::QuoinUI::Internal::IDStringAbstract m_id;
    /// Not owning: the parent holds this property, never the other way round.
    GamePropertyContainer* m_parent;
    bool m_removable;
    bool m_doNotSave;
    bool m_requiresUpdate;
    bool m_inUpdateList;
    bool m_addedByCode;
    i32 m_indexInsideParent;
    GamePropertyTypeInfo* m_typeInfo;
};

class GameProperty::IDStringTableGameProperty : public Vantle::QuoinUI::Internal::IDStringTable
{
public:
    /// Made on first use, destroyed at exit.
    static IDStringTableGameProperty& GetInstance();

private:
    IDStringTableGameProperty() : IDStringTable(true) {}
};
