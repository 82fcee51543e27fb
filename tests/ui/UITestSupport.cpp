/*
 * Builds the world a UI test runs in and takes it down again. SetUp puts a memory file system in
 * place, fills it with the built-in definitions and only then readies the manager, which is a
 * singleton shared by the tests. The Write helpers fill that file system through m_files, so they
 * work only between SetUp and TearDown. Make and MakeScreen differ in who cleans up: the list of
 * tracked components or the UI root.
 */
#include "ui/UITestSupport.h"

#include "core/io/FileManager.h"
#include "core/runtime/Timing.h"
#include "gamecore/EntityRegistry.h"
#include "ui/animation/UIAnimation.h"
#include "tools/screentool/ScreenTool.h"
#include "ui/project/QuoinUIProjectConfiguration.h"

#include <tinyxml.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace UITestSupport
{

using namespace Vantle;

static const unsigned kUIFileSystemId = 0xC0DE;
static const int kUIFileSystemPriority = 2000;
static char const* const kBuiltInDefinitions[] = {"component.xml", "componentscreen.xml", "componentscreendialog.xml"};

void AddFade(Component* component)
{
    UIPropertyMapEntry<float>* alpha = nullptr;
    component->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("alpha"), 0.0f, alpha);
    UIAnimation* animation = component->AddAnimation(UIAnimationData::Name(AsciiString("fade")), 0, AsciiString());
    UIAnimationTrack<float>* track = animation->GetOrCreateTrack<float>(AsciiString("alpha"));
    track->GetData()->AddKeyframe(UIValueKeyFrame<float>(0, 0.0f));
    track->GetData()->AddKeyframe(UIValueKeyFrame<float>(1000, 1.0f));
    // The keys go straight into the track's data, so the animation's data is told of the last key
    // time, 1000, in a separate call.
    animation->GetData()->KeyframeAdded(1000);
}

void UIFixture::SetUp()
{
    m_files = new FileSystem_BasicMemFS();
    FileManager::GetInstance()->AddSystem(m_files, kUIFileSystemId, kUIFileSystemPriority);
    Manager().SetUIRootPath(AsciiString("ui"));
    // A failed assertion in the helper returns from the helper alone, so the loop still tries the
    // remaining names.
    for (char const* name : kBuiltInDefinitions)
        WriteBuiltInDefinition(name);
    Manager().SetSkus(std::vector<SkuDefinition>(), AsciiString(), AsciiString());
    // The manager updates only once it has its root.
    Manager().GetRootComponent();
}

std::vector<UICallback::Parameter> Params(std::vector<char const*> const& texts)
{
    std::vector<UICallback::Parameter> parameters;
    for (char const* text : texts)
        parameters.push_back(UICallback::Parameter(text));
    return parameters;
}

void UIFixture::WriteBuiltInDefinition(char const* fileName)
{
    std::ifstream file(std::string(VANTLE_UI_DATA_DIR) + "/components/" + fileName, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    // A file that could not be opened leaves the stream empty, so this one check catches a missing
    // file as well as an empty one.
    ASSERT_FALSE(content.str().empty()) << fileName;
    WriteFile((std::string("ui/components/") + fileName).c_str(), content.str().c_str());
}

void UIFixture::NextFrame()
{
    // The clock's first update only starts it.
    u64 before = Timing::GetCurrentFrameCount();
    // One pass is enough if the count moves at once, and a second follows if the first only
    // started the clock. The bound ends the loop even when the count stands still.
    for (int i = 0; i < 2 && Timing::GetCurrentFrameCount() == before; ++i)
        Timing::Update();
}

void UIFixture::TearDown()
{
    // The list holds weak pointers, so a test may destroy a tracked component itself before this
    // loop reaches it, as the touch ownership test does with its owner.
    for (auto const& made : m_made)
        GameCore::DestroyEntity(made.Get());
    m_made.clear();
    Manager().GetRootComponent()->ClearChildren();
    // Queued deletions are carried out while the manager still exists, because a dying component
    // may still hold its focus or a touch.
    GameCore::Internal::FlushEntityDeleteQueue();
    // The next test meets a manager as fresh as a new process's.
    Manager().Destroy();
    FileManager::GetInstance()->RemoveSystem(m_files);
}

void UIFixture::WriteFile(char const* path, char const* content)
{
    // The length leaves out the terminating null, so the file holds the text alone. Text with a
    // null inside would be cut off there; binary content needs the vector overload.
    int const size = static_cast<int>(std::strlen(content));
    u8* block = m_files->CreateFile(path, size);
    std::memcpy(block, content, static_cast<std::size_t>(size));
}

void UIFixture::WriteFile(char const* path, std::vector<unsigned char> const& bytes)
{
    u8* block = m_files->CreateFile(path, static_cast<int>(bytes.size()));
    // The data pointer of an empty vector may be null, which memcpy must not be given even for
    // zero bytes.
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size());
}

void UIFixture::WriteScreen(char const* name, char const* xml)
{
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(ScreenTool::Compile(xml, bytes, error)) << error;
    WriteFile((std::string("ui/screens/") + name + ".uiscreen").c_str(), bytes);
}

Component* UIFixture::Make(char const* id, Component* parent)
{
    Component* component = Manager().CreateComponent(AsciiString("Component"));
    component->SetId(AsciiString(id));
    // Only a component without a parent is tracked; one with a parent is left to go with it.
    if (parent != nullptr)
        parent->AddChild(component, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    else
        Track(component);
    return component;
}

Component* UIFixture::MakeScreen(char const* id)
{
    Component* screen = Manager().CreateComponent(AsciiString("ComponentScreen"));
    screen->SetId(AsciiString(id));
    // No tracking is needed, since TearDown clears the root's children.
    Manager().GetRootComponent()->AddChild(screen, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    return screen;
}

void UIFixture::InitFromProject(char const* xml, char const* sku)
{
    TiXmlDocument document;
    document.Parse(xml);
    QuoinUIProjectConfiguration configuration;
    // Zero means the project loaded. On failure the helper returns before Init, but its caller
    // runs on unless it wraps the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(0, QuoinUIProjectConfiguration::LoadFromXml(document.FirstChildElement(), configuration));
    Manager().Init(configuration, AsciiString(sku));
}

void UIFixture::InitEmptyProject()
{
    // Makes the call harmless for a fixture whose manager already has a project, which is then
    // kept.
    if (Manager().IsInitialised())
        return;
    QuoinUIProjectConfiguration configuration;
    Manager().Init(configuration, AsciiString("phone"));
}

void UIFixture::UsePhoneAndTabletSkus(char const* current)
{
    std::vector<SkuDefinition> skus;
    skus.emplace_back(AsciiString("phone"), AsciiString("~default"), 640, 960);
    skus.emplace_back(AsciiString("tablet"), AsciiString("phone"), 1024, 768);
    Manager().SetSkus(skus, AsciiString("phone"), AsciiString(current));
}

} // namespace UITestSupport
