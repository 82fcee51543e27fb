/*
 * Finds components on a screen and writes their texts, textures, animations and triggers, doing
 * nothing when handed a null component. Text flows from SetText through LookUpString to
 * SetPlainText, which ends in SetProperty; FormatString starts from the same lookup but hands the
 * result back to its caller. The string table is fetched from the current game host on each
 * lookup, so nothing is cached here and a lookup simply fails while there is no host or table.
 */
#include "GameUIComponents.h"
#include "HudParts.h"

#include "core/base/MissingNames.h"
#include "core/text/StringFormat.h"
#include "definitions/properties/UIPropertyMapEntryGeneric.h"
#include "game/base/GameTextureLoading.h"
#include "game/world/IGameHost.h"
#include "renderer/Texture2D.h"
#include "text/StringTable.h"
#include "text/TranslatedString.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/texture/ComponentTexture.h"


namespace
{
namespace GameUIComponentsLocal
{
const char* const kTextProperty = "text";
const char* const kLocaliseProperty = "localiseText";
const char* const kTexCoordPos = "texCoordPos";
const char* const kTexCoordSize = "texCoordSize";
const char* const kTextureSuffix = ".tex";
// FormatString spells out one reference per slot, so a larger limit also needs more references
// there.
const unsigned int kMaxArguments = 4;

// The "x,y" text form used for the two texture coordinate properties; std::to_string writes six
// decimals, so {0.5, 0.25} gives "0.500000,0.250000".
std::string VectorText(float const value[2])
{
    return std::to_string(value[0]) + "," + std::to_string(value[1]);
}
} // namespace GameUIComponentsLocal
} // namespace

namespace GameUIComponents
{
Vantle::Component* Find(Vantle::Component* root, char const* path, Vantle::SourceLocation const& where)
{
    if (root == nullptr || path == nullptr)
    {
        return nullptr;
    }
    Vantle::Component* found = root->GetComponent(Vantle::AsciiString(path));
    if (found == nullptr)
    {
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, path, Vantle::MissingNames::Where(where));
    }
    return found;
}

Vantle::Component* Find(Vantle::Component* root, std::string const& path, Vantle::SourceLocation const& where)
{
    // The location is handed on so that a miss is reported at the original caller's line; the
    // default argument would name this one.
    return Find(root, path.c_str(), where);
}

bool SetProperty(Vantle::Component* component, char const* name, std::string const& value)
{
    // A null component and an unknown property both end as a null entry, so one test covers the
    // two failures.
    Vantle::UIPropertyMapEntryGeneric* entry = component != nullptr ? component->GetPropertyPtr(Vantle::AsciiString(name)) : nullptr;
    if (entry == nullptr)
    {
        return false;
    }
    entry->SetValueFromString(value.c_str());
    return true;
}

void SetPlainText(Vantle::Component* component, std::string const& text)
{
    using namespace GameUIComponentsLocal;
    if (As<Vantle::ComponentText>(component) == nullptr)
    {
        return;
    }
    // Localising is switched off as well, because the text is meant to be shown as written and not
    // taken for a string-table key.
    SetProperty(component, kLocaliseProperty, "false");
    SetProperty(component, kTextProperty, text);
}

void SetText(Vantle::Component* component, std::string const& text)
{
    // The entry is looked up here: a text set after loading is shown as it is given. A key the
    // table has not is shown as the key.
    std::string shown;
    SetPlainText(component, LookUpString(text.c_str(), shown) ? shown : text);
}

bool LookUpString(char const* key, std::string& value)
{
    IGameHost* host = IGameHost::Get();
    Vantle::StringTable* table = host != nullptr ? host->GetStringTable() : nullptr;
    if (table == nullptr || key == nullptr)
    {
        return false;
    }
    Vantle::TranslatedString entry = table->GetString(key);
    Vantle::StringTableData::StringEntry const* found = entry.GetValue();
    // Each failure returns before the assignment below, so the caller's value keeps what it held.
    if (found == nullptr || found->m_text == nullptr)
    {
        return false;
    }
    // Copies the text by its stored byte length, so the result does not depend on the table entry
    // afterwards.
    value.assign(found->m_text, found->m_byteLength);
    return true;
}

bool FormatString(char const* key, std::string const* arguments, unsigned int count, std::string& value)
{
    using namespace GameUIComponentsLocal;
    std::string format;
    if (!LookUpString(key, format))
    {
        return false;
    }
    // At most four arguments: a format argument cannot be copied, so they are built in place.
    std::string const none;
    // Only arguments below count are read, so a null array is fine with a count of 0. The
    // remaining references bind to the empty string, which only fills the array: with a count of
    // 2, a2 and a3 are empty and the formatter is still told 2. A count of 6 uses the first four
    // and is cut to 4.
    std::string const& a0 = count > 0 ? arguments[0] : none;
    std::string const& a1 = count > 1 ? arguments[1] : none;
    std::string const& a2 = count > 2 ? arguments[2] : none;
    std::string const& a3 = count > 3 ? arguments[3] : none;
    Vantle::FormatArgument const packed[kMaxArguments] = {a0, a1, a2, a3};
    count = count < kMaxArguments ? count : kMaxArguments;
    value.clear();
    Vantle::StringFormatArguments(value, format.c_str(), packed, count);
    return true;
}

void SetTexture(Vantle::Component* component, Vantle::SmartPtr<Vantle::Texture2D> const& texture)
{
    if (Vantle::ComponentTexture* shown = As<Vantle::ComponentTexture>(component))
    {
        shown->SetTexturePtr(texture);
    }
}

void SetIcon(Vantle::Component* component, Vantle::AsciiString const& file, float const uvPos[2], float const uvSize[2])
{
    using namespace GameUIComponentsLocal;
    // Checked before loading, so no texture is loaded for a component that cannot show one.
    if (As<Vantle::ComponentTexture>(component) == nullptr)
    {
        return;
    }
    Vantle::SmartPtr<Vantle::Texture2D> texture;
    // An empty file name leaves the texture null, which clears the picture shown before. Otherwise
    // the name comes without its extension: "shop" loads "shop.tex".
    if (!file.IsEmpty())
    {
        texture = GameTextureLoading::LoadTexture(Vantle::AsciiString((std::string(file._GetPtr()) + kTextureSuffix).c_str()));
    }
    SetTexture(component, texture);
    SetProperty(component, kTexCoordPos, VectorText(uvPos));
    SetProperty(component, kTexCoordSize, VectorText(uvSize));
}

void Play(Vantle::Component* component, char const* animation, Vantle::SourceLocation const& where)
{
    if (component != nullptr)
    {
        HudParts::Play(component, animation, where);
    }
}

void Fire(Vantle::Component* component, std::string const& path)
{
    if (component != nullptr)
    {
        component->InvokeTrigger(Vantle::AsciiString(path.c_str()));
    }
}
} // namespace GameUIComponents
