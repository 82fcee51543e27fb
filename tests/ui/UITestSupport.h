#pragma once

#include "core/io/FileSystem_BasicMemFS.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"

#include <gtest/gtest.h>

#include <vector>

namespace UITestSupport
{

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
    /// Compiles the XML screen with the screen tool into "ui/screens/NAME.uiscreen".
    void WriteScreen(char const* name, char const* xml);
    /// A plain component with the id, under the parent when given (else destroyed at tear-down).
    Vantle::Component* Make(char const* id, Vantle::Component* parent = nullptr);
    /// A screen with the id below the UI root.
    Vantle::Component* MakeScreen(char const* id);
    void Track(Vantle::Component* component) { m_made.emplace_back(component); }
    /// Two project SKUs: "phone" (falls back to the default) and "tablet" (falls back to phone);
    /// the primary is phone, the current one the given SKU.
    void UsePhoneAndTabletSkus(char const* current);

private:
    Vantle::FileSystem_BasicMemFS* m_files = nullptr;
    std::vector<Vantle::GameCore::GameCoreEntityWeakPtr<Vantle::GameCore::GameCoreEntity>> m_made;
};

} // namespace UITestSupport
