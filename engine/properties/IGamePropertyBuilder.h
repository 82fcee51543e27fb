#pragma once

class GameProperty;
class GamePropertyTypeInfo;

/// The factory of one property class: its type record, how to make an instance, whether the
/// class is abstract, and the editor functions the class registers.
class IGamePropertyBuilder
{
public:
    virtual ~IGamePropertyBuilder() {}

    virtual GamePropertyTypeInfo* GetTypeInfo() = 0;
    virtual char const* GetName() = 0;
    /// The base record's name, or null for the root record.
    virtual char const* GetBaseClassName() = 0;
    virtual IGamePropertyBuilder* GetBaseBuilder() = 0;
    /// True when the class is the named type or derives from it.
    virtual bool DoesInherit(char const* typeName) = 0;
    /// A new instance for the caller's handle; null for an abstract class.
    virtual GameProperty* CreateGameProperty() = 0;
    virtual bool IsAbstract() = 0;
    /// Size of the class's objects in bytes.
    virtual unsigned GetInstanceSize() = 0;
    virtual void SetupEditorFunctions() = 0;
};
