/*
 * Turns XML screens into binary screen files and prints the packets of such files as text. Run
 * parses the arguments, checks the SKU names, lets ConfigureUI set up the shared UI manager, then
 * reads the input and hands it to Compile or Dump. ConfigureUI comes before both, since the
 * manager is the state that loading a screen depends on. Functions that can fail return false with
 * the reason in an error string, which Run turns into a message and an exit code. Dump follows the
 * file's own order: header, string lists, the component list's tag and count, then the component
 * packets from the same stream.
 */
#include "tools/screentool/ScreenTool.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "definitions/properties/SkuDefinition.h"
#include "tools/common/ToolFiles.h"
#include "tools/screentool/ScreenFileWriter.h"
#include "ui/UserInterfaceManager.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/screenfiles/SerializedLoaderPacket.h"
#include "ui/screenfiles/SerializedPacketComponent.h"
#include "ui/screenfiles/SerializedScreenFileLoader.h"
#include "ui/screenfiles/SerializedScreenFileReader.h"

#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <ostream>

namespace Vantle
{

using namespace QuoinUI::Serialization;

// Ends with its own newline, so it is printed without adding one.
static char const* const kUsage =
    "usage: screentool compile SCREEN.xml OUT.uiscreen --ui DIR [--sku NAME[:FALLBACK]]... [--primary NAME] | "
    "screentool dump FILE.uiscreen [--ui DIR] [--sku NAME[:FALLBACK]]... [--primary NAME]\n";
static const unsigned kToolFileSystemId = 0x5C2E;
static const int kToolFileSystemPriority = 1000;
// Stands in for a fallback left out on the command line; CheckSkus accepts it although no --sku
// declares it.
static char const* const kDefaultFallback = "~default";

// Scripts can tell the two apart: 1 when the work itself fails, 2 when the command line is wrong.
static const int kExitFailure = 1;
static const int kExitUsage = 2;

// Returns the exit code so that a caller can report and leave in one statement.
static int Fail(std::ostream& err, std::string const& message)
{
    err << "screentool: " << message << "\n";
    return kExitFailure;
}

static int Usage(std::ostream& err, std::string const& message)
{
    err << "screentool: " << message << "\n";
    return kExitUsage;
}

// Without a colon, find gives npos and substr keeps the whole text: "pc" and "pc:base" both give
// "pc". An entry such as ":base" gives an empty name, which CheckSkus refuses.
static std::string SkuName(std::string const& sku)
{
    return sku.substr(0, sku.find(':'));
}

// A missing colon and an empty fallback differ: "pc" gives the default, while "pc:" gives an empty
// text that CheckSkus turns down.
static std::string SkuFallback(std::string const& sku)
{
    std::string::size_type const colon = sku.find(':');
    return colon == std::string::npos ? kDefaultFallback : sku.substr(colon + 1);
}

// Compares with the part before the colon, so the name "base" matches the entry "base:~default".
static bool IsSkuNamed(std::vector<std::string> const& skus, std::string const& name)
{
    for (std::string const& sku : skus)
    {
        if (AsciiString(SkuName(sku).c_str()).EqualsI(AsciiString(name.c_str())))
            return true;
    }
    return false;
}

// The UI manager quietly treats a SKU it does not know as none: a misspelt name on the command
// line would compile or dump the wrong values without a word, so every name must be declared.
static bool CheckSkus(std::vector<std::string> const& skus, std::string const& primary, std::string& error)
{
    for (std::size_t index = 0; index < skus.size(); ++index)
    {
        std::string const name = SkuName(skus[index]);
        if (name.empty())
        {
            error = "a SKU needs a name: \"" + skus[index] + "\"";
            return false;
        }
        // The duplicate search covers the entries before this one; searching the whole list would
        // make each name match itself.
        std::vector<std::string> const earlier(skus.begin(), skus.begin() + static_cast<std::ptrdiff_t>(index));
        if (IsSkuNamed(earlier, name))
        {
            error = "the SKU \"" + name + "\" is given twice";
            return false;
        }
        std::string const fallback = SkuFallback(skus[index]);
        // Here the whole list is searched, so a fallback may be declared after the SKU that uses
        // it: "pc:base" followed by "base" is accepted.
        if (!AsciiString(fallback.c_str()).EqualsI(AsciiString(kDefaultFallback)) && !IsSkuNamed(skus, fallback))
        {
            error = "unknown SKU \"" + fallback + "\" as the fallback of \"" + name + "\" (give it with --sku)";
            return false;
        }
    }
    // An empty primary name means that none was asked for, which is allowed.
    if (!primary.empty() && !IsSkuNamed(skus, primary))
    {
        error = "unknown SKU \"" + primary + "\" for --primary (give it with --sku)";
        return false;
    }
    return true;
}

// A null pointer becomes an empty text, because building a std::string from null is undefined
// behaviour.
static std::string Text(SerializedPacketString const& packet)
{
    char const* text = packet.c_str();
    return text != nullptr ? text : "";
}

// The templated printing below calls PrintValue without naming the value's type, and overload
// resolution picks the format. A property type with a new kind of value needs its own overload
// here.
static void PrintValue(std::ostream& out, u32 value) { out << value; }
static void PrintValue(std::ostream& out, i32 value) { out << value; }
static void PrintValue(std::ostream& out, float value) { out << value; }
static void PrintValue(std::ostream& out, SerializedPacketString const& value) { out << '"' << Text(value) << '"'; }
static void PrintValue(std::ostream& out, _Vector2<float> const& value) { out << value.x << "," << value.y; }
static void PrintValue(std::ostream& out, _Vector3<float> const& value) { out << value.x << "," << value.y << "," << value.z; }
static void PrintValue(std::ostream& out, _Vector4<float> const& value)
{
    out << value.x << "," << value.y << "," << value.z << "," << value.w;
}
static void PrintValue(std::ostream& out, ComponentRotation const& value) { out << value.x << "," << value.y << "," << value.z; }
static void PrintValue(std::ostream& out, SerializedColourValue const& value)
{
    out << value.m_red << "," << value.m_green << "," << value.m_blue << "," << value.m_alpha;
}

// Each command starts with a space, so the caller's line can end in a colon: a command Show with
// parameters a and b prints as " Show(a, b)", and one without parameters as " Show()".
static void PrintCommands(std::ostream& out, SerializedPacketList<SerializedPacketEventCommand> const& commands)
{
    for (SerializedPacketEventCommand const& command : commands)
    {
        out << " " << Text(command.m_name) << "(";
        for (u32 index = 0; index < command.m_parameters.GetCount(); ++index)
            out << (index > 0 ? ", " : "") << Text(command.m_parameters[index]);
        out << ")";
    }
}

// Visits the property types one by one and prints a line per entry, with all its SKU values on
// that line. The caller chooses the indent, which lets components and their states share this
// code.
static void PrintPropertyMap(std::ostream& out, SerializedPacketPropertyMapContainer const& map, char const* indent)
{
    ForEachSerializedType([&]<UIPropertyType::UIPropertyType Type>() {
        // The return leaves the lambda for this type alone, so it works like a continue and the
        // remaining types are still visited.
        if (!map.HasSection(Type))
            return;
        for (SerializedPacketPropertyEntry<Type> const& entry : map.m_sections.template Get<Type>().m_entries)
        {
            out << indent << "property " << UIPropertyType::ToExposedName(Type) << " " << Text(entry.m_name) << ":";
            // SKUs appear as the numbers stored in the packet; no name is looked up.
            for (auto const& pair : entry.m_value.m_skuValues)
            {
                out << " [sku " << pair.first << "] ";
                PrintValue(out, pair.second);
            }
            out << "\n";
        }
    });
}

// Prints one unindented line for the component and then its parts, indented beneath it. The loader
// is passed in because the packet stores its type as a template index, and the loader turns that
// into a name.
static void PrintComponent(std::ostream& out, u32 index, SerializedPacketComponent const& packet,
                           SerializedLoaderPacket const& loader)
{
    SerializedPacketComponentBody const& body = packet.m_body;
    out << "component " << index << " id \"" << Text(body.m_id) << "\" type "
        << loader.GetTemplateName(body.m_templateIndex).GetValue()._GetPtr() << " parent " << body.m_parentIndex
        << " style \"" << Text(body.m_style) << "\"" << (packet.m_header.m_templateChild != 0 ? " template-child" : "")
        << "\n";
    PrintPropertyMap(out, body.m_properties, "  ");
    for (SerializedPacketAnimationMapEntry const& entry : body.m_animations.m_entries)
    {
        // The name belongs to the entry and not to the animations in it, so it is repeated on each
        // line and the SKU index tells them apart.
        for (SerializedPacketAnimation const& animation : entry.m_animations)
        {
            out << "  animation " << Text(entry.m_name) << " [sku " << animation.m_skuIndex << "] loop "
                << animation.m_loopCount << " next \"" << Text(animation.m_nextAnimation) << "\" ghost-frame "
                << animation.m_hasGhostFrame << "\n";
            // Tracks are kept in one list per value type, so they come out grouped by type.
            ForEachSerializedType([&]<UIPropertyType::UIPropertyType Type>() {
                for (SerializedPacketAnimationTrack<Type> const& track : animation.m_tracks.template Get<Type>())
                {
                    out << "    track " << UIPropertyType::ToExposedName(Type) << " " << Text(track.m_propertyName)
                        << " ghost-lerp " << track.m_ghostInterpolation << ":";
                    for (SerializedPacketKeyframe<Type> const& keyframe : track.m_keyframes)
                    {
                        // The word "ghost" appears when m_ghost is exactly 1; with another number
                        // a single space separates the interpolation from the value.
                        out << " " << keyframe.m_timeMillis << "ms lerp " << keyframe.m_interpolation
                            << (keyframe.m_ghost == 1 ? " ghost " : " ");
                        PrintValue(out, keyframe.m_value);
                        out << ";";
                    }
                    out << "\n";
                }
            });
            // The event track is separate from the typed tracks because its keyframes carry
            // commands and no value.
            for (SerializedPacketEventKeyframe const& keyframe : animation.m_eventTrack.m_keyframes)
            {
                out << "    event " << keyframe.m_timeMillis << "ms:";
                PrintCommands(out, keyframe.m_event.m_commands);
                out << "\n";
            }
        }
    }
    for (SerializedPacketEvent const& event : body.m_events)
    {
        out << "  event " << Text(event.m_name) << ":";
        PrintCommands(out, event.m_commands);
        out << "\n";
    }
    // A state has a property map of its own, printed two spaces deeper than the component's so
    // that the two can be told apart.
    for (SerializedPacketState const& state : body.m_states)
    {
        out << "  state \"" << Text(state.m_name) << "\" at " << state.m_locationX << "," << state.m_locationY << "\n";
        PrintPropertyMap(out, state.m_properties, "    ");
    }
    for (SerializedPacketDataSourceBinding const& binding : body.m_bindings)
        out << "  binding " << Text(binding.m_propertyName) << " = " << Text(binding.m_path) << "\n";
}

bool ScreenTool::ConfigureUI(std::string const& uiDirectory, std::vector<std::string> const& skus,
                             std::string const& primarySku, std::string& error)
{
    // Checked before the manager is touched, so a refused SKU list leaves its settings as they
    // were.
    if (!CheckSkus(skus, primarySku, error))
        return false;
    UserInterfaceManager* manager = UserInterfaceManager::GetInstance();
    // An empty folder name skips the file system and the root path but still sets the SKUs, which
    // is how dump runs without --ui.
    if (!uiDirectory.empty())
    {
        // The error-code forms: a folder that cannot be resolved or read is an error, not a throw.
        std::error_code failure;
        // A trailing slash leaves a path without a last name: "/work/ui/" has no filename, so its
        // parent path "/work/ui" is taken. The split into parent and last name below relies on
        // this.
        std::filesystem::path folder = std::filesystem::absolute(uiDirectory, failure).lexically_normal();
        if (!folder.has_filename())
            folder = folder.parent_path();
        // The code from absolute is tested first, since is_directory would overwrite it.
        if (failure || !std::filesystem::is_directory(folder, failure))
        {
            error = uiDirectory + ": not a folder";
            return false;
        }
        // The file system is rooted at the folder's parent and the folder's own name becomes the
        // UI root path: "/work/ui" gives the root "/work" and the path "ui". It must outlive this
        // function, because UI files are read through it later.
        FileSystem_Direct* fileSystem = new FileSystem_Direct();
        fileSystem->Initialise(folder.parent_path().string().c_str(), true);
        FileManager::GetInstance()->AddSystem(fileSystem, kToolFileSystemId, kToolFileSystemPriority);
        manager->SetUIRootPath(AsciiString(folder.filename().string().c_str()));
    }
    std::vector<SkuDefinition> definitions;
    for (std::string const& sku : skus)
    {
        // The default fallback is filled in at this point, so "pc" and "pc:~default" produce the
        // same definition.
        definitions.emplace_back(AsciiString(SkuName(sku).c_str()), AsciiString(SkuFallback(sku).c_str()), 0, 0);
    }
    manager->SetSkus(definitions, AsciiString(primarySku.c_str()), AsciiString(primarySku.c_str()));
    return true;
}

// Goes through a definition tree: the XML is parsed, loaded into the tree, and the tree is written
// out. The output bytes are assigned after the last check, so a failure leaves them unchanged.
bool ScreenTool::Compile(std::string const& xml, std::vector<unsigned char>& bytes, std::string& error)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    // The second test catches a text that parses without an error but holds no element to load.
    if (document.Error() || document.FirstChildElement() == nullptr)
    {
        error = std::string("not an XML document: ") + document.ErrorDesc();
        return false;
    }
    std::unique_ptr<ComponentInstantiationDefinition> root(ComponentInstantiationDefinition::NewScreen());
    // The loader answers just yes or no, so the message lists the possible causes.
    if (!root->LoadFromXml(document.FirstChildElement(), false))
    {
        error = "not a screen the UI reads (a component without a type, a property, state, animation or event "
                "without a name, or a repeated state)";
        return false;
    }
    // The writer keeps a reference to the tree, so the root has to stay alive until WriteFile
    // returns.
    bytes = ScreenFileWriter(*root).WriteFile();
    return true;
}

// Prints while it reads. When a later packet turns out to be damaged, the output already holds
// everything before it, and the false result tells the caller that the dump is incomplete.
bool ScreenTool::Dump(std::vector<unsigned char> const& bytes, std::ostream& out, std::string& error)
{
    SerializedScreenFileReader reader(bytes.data(), static_cast<u32>(bytes.size()), SerializedScreenFileReader::kScreenFileEndianness);
    SerializedLoaderPacket& loader = reader.GetLoaderPacket();
    if (!loader.LoadHeader(reader))
    {
        error = "not a screen file of a known version";
        return false;
    }
    loader.Init();
    // std::hex stays set on the stream, so std::dec has to follow the version; without it the
    // workspace size and the later integers would print in hexadecimal too.
    out << "version 0x" << std::hex << loader.GetFileVersion() << std::dec << " workspace " << loader.GetWorkspaceWidth()
        << "x" << loader.GetWorkspaceHeight() << " screen-version \"" << Text(loader.GetScreenVersionText()) << "\"\n";
    // Indexed by list number, so the order must match the loader's lists. A longer kListCount
    // without a new name here would leave a null pointer to be printed.
    char const* const listNames[SerializedLoaderPacket::kListCount] = {"skus", "types", "names", "texts",
                                                                       "properties", "commands", "ids", "animations"};
    // Files from before the string tables hold fewer lists, so the loop stops at the older count
    // for them.
    u32 listCount = loader.GetFileVersion() >= SerializedLoaderPacket::kStringTablesVersion ? SerializedLoaderPacket::kListCount
                                                                                           : SerializedLoaderPacket::kOldListCount;
    for (u32 list = 0; list < listCount; ++list)
    {
        out << listNames[list] << ":";
        for (SerializedPacketString const& name : loader.GetList(list))
            out << " \"" << Text(name) << "\"";
        out << "\n";
    }
    // Reading goes on in the stream the header came from, so this has to stay after LoadHeader.
    // The count is not used until the tag has matched.
    DataStreamReader& stream = reader.GetStream();
    u32 tag = 0;
    u32 count = 0;
    stream.Read(tag);
    stream.Read(count);
    if (tag != SerializedLoaderPacket::kComponentListTag)
    {
        error = "no component list";
        return false;
    }
    // The count comes from the file; the loop ends early at the first packet that fails to read.
    for (u32 index = 0; index < count; ++index)
    {
        // A fresh packet per component keeps values of the previous one from showing up in the
        // next.
        std::unique_ptr<SerializedPacketComponent> packet(new SerializedPacketComponent());
        if (!Read(reader, *packet))
        {
            error = "component " + std::to_string(index) + " is damaged";
            return false;
        }
        PrintComponent(out, index, *packet, loader);
    }
    return true;
}

// Checks run from cheap to costly: arguments, command shape, SKU names, then the UI setup and the
// files. Mistakes found before the setup return the usage code, later ones the failure code.
int ScreenTool::Run(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> positional;
    std::vector<std::string> skus;
    std::string uiDirectory;
    std::string primary;
    for (int index = 1; index < argc; ++index)
    {
        std::string argument = argv[index];
        // Help is answered as soon as the loop reaches it, before the command is checked. Directly
        // after an option that takes a value, the same word is read as that value.
        if (argument == "--help" || argument == "-h")
        {
            out << kUsage;
            return 0;
        }
        // Tested once for all three options, which keeps the argv[++index] reads below inside the
        // array.
        bool takesValue = argument == "--ui" || argument == "--sku" || argument == "--primary";
        if (takesValue && index + 1 >= argc)
            return Usage(err, argument + " needs a value");
        // Repeated --sku options add up, while a repeated --ui or --primary replaces the earlier
        // value. A word with a single dash, such as "-x", counts as positional.
        if (argument == "--ui")
            uiDirectory = argv[++index];
        else if (argument == "--sku")
            skus.push_back(argv[++index]);
        else if (argument == "--primary")
            primary = argv[++index];
        else if (argument.rfind("--", 0) == 0)
            return Usage(err, "unknown option " + argument);
        else
            positional.push_back(argument);
    }
    std::string error;
    // The sizes include the command word: compile with its input and output makes three, dump with
    // its file two.
    bool compile = !positional.empty() && positional[0] == "compile" && positional.size() == 3;
    bool dump = !positional.empty() && positional[0] == "dump" && positional.size() == 2;
    if (!compile && !dump)
    {
        err << "screentool: " << kUsage;
        return kExitUsage;
    }
    if (compile && uiDirectory.empty())
        return Usage(err, "compile needs --ui DIR");
    // ConfigureUI checks them too; here a bad name is a mistake on the command line.
    if (!CheckSkus(skus, primary, error))
        return Usage(err, error);
    if (!ConfigureUI(uiDirectory, skus, primary, error))
        return Fail(err, error);
    std::string input;
    if (!ToolFiles::Read(positional[1], input, error))
        return Fail(err, error);
    if (dump)
    {
        // Converting char to unsigned char keeps the bit pattern, so a byte read as -1 becomes
        // 255.
        std::vector<unsigned char> bytes(input.begin(), input.end());
        if (!Dump(bytes, out, error))
            return Fail(err, positional[1] + ": " + error);
        return 0;
    }
    std::vector<unsigned char> bytes;
    // The output file is not touched until compiling has succeeded, so a broken screen leaves an
    // earlier result in place.
    if (!Compile(input, bytes, error))
        return Fail(err, positional[1] + ": " + error);
    std::filesystem::path target(positional[2]);
    // A bare file name has no parent path and needs no folder. The error of creating one is
    // ignored because the write below fails and reports it if the folder is still missing.
    if (target.has_parent_path())
    {
        std::error_code ignored;
        std::filesystem::create_directories(target.parent_path(), ignored);
    }
    if (!ToolFiles::Write(positional[2], bytes, error))
        return Fail(err, error);
    return 0;
}

} // namespace Vantle
