/*
 * Turns the value of a string property into a texture name and passes it, with the game's texture
 * pointer, to one loader shared by all listeners. AddTextureListener connects a changer to the
 * property's change event and gives the property a directory picker for the same folder and
 * extension.
 */
#include "properties/editor/TextureChangerDelegate.h"

#include "properties/editor/ChildrenNamePickerDelegate.h"

namespace
{
namespace TextureChangerDelegateLocal
{
char const* const kFolderSeparator = "/";
} // namespace TextureChangerDelegateLocal
} // namespace

char const* const TextureChangerDelegate::kTextureExtension = ".tex";

TextureChangerDelegate::TextureChangerDelegate(Vantle::SmartPtr<Vantle::Texture>* texture,
                                               Vantle::AsciiString const& folder)
    : m_texture(texture), m_folder(folder)
{
}

void TextureChangerDelegate::ValChanged(GameProperty* property)
{
    GameProperty* text = GameProperty::TryCastTo(property, &GamePropertyBaseType<Vantle::AsciiString>::TypeInfo);
    if (text == nullptr || m_texture == nullptr)
    {
        return;
    }
    Vantle::AsciiString const& value = static_cast<GamePropertyBaseType<Vantle::AsciiString>*>(text)->m_value;
    if (value.IsEmpty())
    {
        // An empty value skips the name building, which would otherwise ask for a file called just
        // ".tex" in the folder.
        GetTextureLoader()(*m_texture, Vantle::AsciiString());
        return;
    }
    Vantle::AsciiString name;
    if (!m_folder.IsEmpty())
    {
        name.Append(m_folder);
        name.Append(TextureChangerDelegateLocal::kFolderSeparator);
    }
    name.Append(value);
    Vantle::AsciiString const extension(kTextureExtension);
    // With folder "icons", both "sword" and "sword.tex" give "icons/sword.tex".
    if (!name.EndsWith(extension._GetPtr(), extension.GetLength()))
    {
        name.Append(extension);
    }
    GetTextureLoader()(*m_texture, name);
}

void TextureChangerDelegate::SetTextureLoader(TextureLoader const& loader)
{
    GetTextureLoader() = loader;
}

TextureChangerDelegate::TextureLoader& TextureChangerDelegate::GetTextureLoader()
{
    // Built on first use, so a loader can be installed even while other static objects are still
    // being initialised.
    static TextureLoader s_loader;
    return s_loader;
}

void AddTextureListener(Vantle::SmartPtr<Vantle::Texture>& texture,
                        GamePropertyBaseType<Vantle::AsciiString>* property, Vantle::AsciiString const& folder,
                        bool applyNow)
{
    if (property == nullptr)
    {
        return;
    }
    TextureChangerDelegate changer(&texture, folder);
    // The event gets its own copy of the changer, since the local one ends with this function. The
    // copy still holds the raw address of the texture pointer.
    property->GetOnValueChangedEvent().Add(Vantle::MakeDelegateOnCopy(changer, &TextureChangerDelegate::ValChanged));
    property->StringValues() = MakeDirectoryPicker(folder, TextureChangerDelegate::kTextureExtension, false);
    if (applyNow)
    {
        changer.ValChanged(property);
    }
}
