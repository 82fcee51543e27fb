#pragma once

#include "core/io/FileSystem_BasicMemFS.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UICallback.h"
#include "ui/components/Component.h"

#include <gtest/gtest.h>

#include <vector>

namespace UITestSupport
{

/// Gives the component "fade": a float "alpha" from 0 to 1 over one second.
void AddFade(Vantle::Component* component);

/// The parameters a script passes, one per text.
std::vector<Vantle::UICallback::Parameter> Params(std::vector<char const*> const& texts);

/// A named callback with the given parameter bounds that declares no types and does nothing;
/// tests derive from it to watch its calls or its deletion.
class PlainCallback : public Vantle::UICallback
{
public:
    PlainCallback(char const* name, u32 numParams) : m_name(name), m_numParams(numParams) {}
    Vantle::AsciiString GetName() const override { return m_name; }
    u32 NumParams() const override { return m_numParams; }
    Vantle::AsciiString const* ParamTypes(int& count) const override
    {
        count = 0;
        return nullptr;
    }
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component*, std::vector<Parameter> const&) override
    {
        return Vantle::UIMessageResponse::Continue;
    }

private:
    Vantle::AsciiString m_name;
    u32 m_numParams;
};

/// UI definition files live in a memory file system in front of every other; the components a
/// test makes, and every screen below the root, are destroyed after it. Definitions stay
/// registered for the whole run, so each test names its own component types.
class UIFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static Vantle::UserInterfaceManager& Manager() { return *Vantle::UserInterfaceManager::GetInstance(); }
    /// Advances the engine's frame count, so that the manager's next update runs.
    static void NextFrame();
    /// Writes a file of the memory file system.
    void WriteFile(char const* path, char const* content);
    void WriteFile(char const* path, std::vector<unsigned char> const& bytes);
    /// Copies the bundle's definition file of a built-in type ("componentx.xml") into the memory
    /// file system, so that screen files can set the type's properties.
    void WriteBuiltInDefinition(char const* fileName);
    /// Compiles the XML screen with the screen tool into "ui/screens/NAME.uiscreen".
    void WriteScreen(char const* name, char const* xml);
    /// A plain component with the id, under the parent when given (else destroyed at tear-down).
    Vantle::Component* Make(char const* id, Vantle::Component* parent = nullptr);
    /// A screen with the id below the UI root.
    Vantle::Component* MakeScreen(char const* id);
    /// A component of the type (its own type record, or the nearest base's) with the id, under
    /// the parent.
    template <typename T>
    static T* MakeUnder(Vantle::Component* parent, char const* id)
    {
        T* component = Vantle::GameCore::Internal::CreateEntity<T>(T::GetTypeInfoStatic());
        component->SetId(Vantle::AsciiString(id));
        parent->AddChild(component, Vantle::GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return component;
    }
    /// Parses the project, which must load, and initialises the manager with it for the SKU.
    static void InitFromProject(char const* xml, char const* sku);
    /// Initialises the manager with an empty project for "phone", unless it already is.
    static void InitEmptyProject();
    void Track(Vantle::Component* component) { m_made.emplace_back(component); }
    /// Two project SKUs: "phone" (falls back to the default) and "tablet" (falls back to phone);
    /// the primary is phone, the current one the given SKU.
    void UsePhoneAndTabletSkus(char const* current);

private:
    Vantle::FileSystem_BasicMemFS* m_files = nullptr;
    std::vector<Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::GameCore::GameCoreEntity>> m_made;
};

} // namespace UITestSupport
