#include "game/base/DeveloperHooks.h"

#include "core/io/FileManager.h"
#include "core/text/StringHash.h"

#include <gtest/gtest.h>

namespace
{
namespace DeveloperHooksTestLocal
{
TEST(DeveloperHooksTest, WithoutTheDeveloperToolsLinkedLaunchLinksRegisterNothing)
{
    // This binary links the game's foundation without the developer tools, as the game is
    // built unless the developer-build option is set.
    EXPECT_FALSE(DeveloperHooks::IsDeveloperBuild());
    DeveloperHooks::OnLaunchUrl("wyrmcrusher://open?buildTool=http://127.0.0.1:1/");
    DeveloperHooks::OnFrame(1.0f / 60.0f);
    EXPECT_EQ(nullptr, FileManager::GetInstance()->FindSystem(StringHash("BuildToolFileSystem", 19)));
}
} // namespace DeveloperHooksTestLocal
} // namespace
