#pragma once

#include "properties/GamePropertyBuilder.h"
#include "properties/GamePropertyContainer.h"

/// The base of the property classes that code declares: a container whose `SetupProperty`
/// declares the children, run once by `SetupDefaults`.
class GamePropertyTemplate : public GamePropertyContainer
{
public:
    static GamePropertyTypeInfo TypeInfo;

    GamePropertyTemplate() : m_setupDone(false) { SetTypeInfo(&TypeInfo); }

    /// Runs the class's set-up once.
    void SetupDefaults() override;
    /// The container's clone with its code order restarted, so that the clone's own set-up
    /// places the code-declared children from the front again.
    _GamePropertyPtr<GameProperty> Clone(GamePropertyContainer* parent, char const* id) override;
    bool IsSetupDone() const { return m_setupDone; }

    /// Declares the class's children (with defaults and linked members).
    virtual void SetupProperty() = 0;

private:
    bool m_setupDone;
};

/// Subscribed to the manager's global property-added list: marks children of a container's
/// creation type removable and sets up templates as soon as they enter a container.
void GamePropertyTemplateWasAdded(GamePropertyContainer* container, GameProperty* property);

/// Declares the intermediate class that carries the type record of code-declared class CLASS
/// (derive CLASS from CLASS##Intermediate). Use in the header, before CLASS.
#define VANTLE_PROPERTY_CLASS_INTERMEDIATE(CLASS, BASE)                                                  \
    class CLASS##Intermediate : public BASE                                                             \
    {                                                                                                   \
    public:                                                                                             \
        static GamePropertyTypeInfo TypeInfo;                                                           \
        CLASS##Intermediate() { SetTypeInfo(&TypeInfo); }                                               \
    };

/// Defines the type record of CLASS (named #CLASS, based on BASE's record) and registers its
/// builder. Use once, in the source file of CLASS.
#define VANTLE_PROPERTY_CLASS_REGISTER(CLASS, BASE)                                                      \
    GamePropertyTypeInfo CLASS##Intermediate::TypeInfo(#CLASS, &BASE::TypeInfo);                       \
    static ::GamePropertyBuilderRegisterT<CLASS> register##CLASS(&CLASS##Intermediate::TypeInfo);
