/*
 * Lists what can be done with one property and carries out the chosen row. The constructor builds
 * the rows, SelectRow queues the choice on the root controller, and Perform later runs it by kind.
 * Kinds that finish at once end in PopContainer, while a mail being composed or an open colour
 * picker leaves the list on the stack until MailComposeFinished or ApplyColour closes it. The save
 * path and removability are tested again in Perform, because the property may have changed since
 * the rows were built.
 */
#include "properties/editor/GamePropertyFunctionSelector.h"

#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyContainer.h"
#include "properties/editor/GamePropertyEditorChange.h"
#include "properties/editor/GamePropertyEditorRootController.h"

#include <tinyxml.h>

namespace
{
namespace GamePropertyFunctionSelectorLocal
{
char const* const kSaveText = "Save";
char const* const kMailText = "Email";
char const* const kPickColourText = "PickColour";
char const* const kRemoveText = "Remove";
char const* const kMailSubjectPrefix = "properties for ";
char const* const kMailBody = "Here are some properties";
const float kChannelScale = 255.0f;

// A function-local static is built on first use, so a composer can be installed even during
// another file's static initialisation. The reference lets SetMailComposer replace it in place.
GamePropertyFunctionSelector::MailComposer& Composer()
{
    static GamePropertyFunctionSelector::MailComposer s_composer;
    return s_composer;
}

GamePropertyBaseType<Colour>* AsColour(GameProperty* property)
{
    return static_cast<GamePropertyBaseType<Colour>*>(GameProperty::TryCastTo(property, &GamePropertyBaseType<Colour>::TypeInfo));
}

// Maps 0 to 1 onto 0 to 255 and drops the fraction: 0.5 gives 127.5 and so 127. Input must stay
// within 0 to 1, since ApplyColour shifts the result into place without masking it.
u32 Channel(double value)
{
    return static_cast<u32>(static_cast<float>(value) * kChannelScale);
}
} // namespace GamePropertyFunctionSelectorLocal
} // namespace

char const* const GamePropertyFunctionSelector::kMailRecipient = "properties@wyrmcrusher.invalid";

GamePropertyFunctionSelector::GamePropertyFunctionSelector(_GamePropertyPtr<GameProperty> const& property)
    : m_property(property), m_functions()
{
    BuildFunctions();
    if (m_property)
    {
        m_title = m_property->GetTypeName();
    }
}

GamePropertyFunctionSelector::~GamePropertyFunctionSelector() {}

// Null both for a property that is not a container and for a container with no save path, so one
// test covers the save and mail rows.
GamePropertyContainer* GamePropertyFunctionSelector::SavedContainer() const
{
    GamePropertyContainer* container =
        static_cast<GamePropertyContainer*>(GameProperty::TryCastTo(m_property.Get(), &GamePropertyContainer::TypeInfo));
    return container != nullptr && !container->GetSaveXmlPath().IsEmpty() ? container : nullptr;
}

// Row numbers are positions in this list, so SelectRow depends on the order here. A removable
// non-colour value with two choices and no editor functions gives rows 0 and 1 for the choices, 2
// for the separator and 3 for Remove.
void GamePropertyFunctionSelector::BuildFunctions()
{
    using namespace GamePropertyFunctionSelectorLocal;
    m_functions.clear();
    GameProperty* property = m_property.Get();
    if (property == nullptr)
    {
        return;
    }
    std::vector<Vantle::AsciiString> choices;
    if (property->StringValues())
    {
        property->StringValues()(choices, property);
    }
    for (Vantle::AsciiString const& choice : choices)
    {
        m_functions.push_back(Function{FUNCTIONKIND_CHOICE, choice});
    }
    if (!choices.empty())
    {
        m_functions.push_back(Function{FUNCTIONKIND_SEPARATOR, Vantle::AsciiString()});
    }
    if (SavedContainer() != nullptr)
    {
        m_functions.push_back(Function{FUNCTIONKIND_SAVE, Vantle::AsciiString(kSaveText)});
        m_functions.push_back(Function{FUNCTIONKIND_MAIL, Vantle::AsciiString(kMailText)});
    }
    if (AsColour(property) != nullptr)
    {
        m_functions.push_back(Function{FUNCTIONKIND_PICKCOLOUR, Vantle::AsciiString(kPickColourText)});
    }
    if (property->GetRemovable())
    {
        m_functions.push_back(Function{FUNCTIONKIND_REMOVE, Vantle::AsciiString(kRemoveText)});
    }
    int const count = property->GetEditorFunctionCount();
    for (int index = 0; index < count; ++index)
    {
        GamePropertyEditorFunction const* function = property->GetEditorFunction(index);
        if (function != nullptr)
        {
            m_functions.push_back(Function{FUNCTIONKIND_EDITORFUNCTION, function->m_name});
        }
    }
}

bool GamePropertyFunctionSelector::IsRowSelectable(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_functions.size() &&
           m_functions[static_cast<size_t>(row)].m_kind != FUNCTIONKIND_SEPARATOR;
}

void GamePropertyFunctionSelector::SelectRow(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_functions.size())
    {
        return;
    }
    Function const function = m_functions[static_cast<size_t>(row)];
    // The queued work holds a counted reference and its own copy of the row, so both outlast this
    // call and a pop of the list before the queue runs.
    Vantle::SmartPtr<GamePropertyFunctionSelector> const self(this);
    GamePropertyEditorRootController* controller = GamePropertyEditorRootController::SharedInstance();
    if (controller == nullptr)
    {
        Perform(function);
        return;
    }
    controller->Queue([self, function]() { self->Perform(function); });
}

void GamePropertyFunctionSelector::PopContainer()
{
    if (m_navigationController != nullptr)
    {
        m_navigationController->PopContainer();
    }
}

// A case that breaks goes on to PopContainer and leaves the list; a case that returns does not
// pop.
void GamePropertyFunctionSelector::Perform(Function const& function)
{
    GameProperty* property = m_property.Get();
    switch (function.m_kind)
    {
    case FUNCTIONKIND_SEPARATOR:
        return;
    case FUNCTIONKIND_SAVE:
        if (GamePropertyContainer* container = SavedContainer())
        {
            container->SaveToXml(container->GetSaveXmlPath());
        }
        break;
    case FUNCTIONKIND_MAIL:
        // True means the composer has taken the mail, and the list stays until
        // MailComposeFinished; otherwise it closes now.
        if (SendEmail())
        {
            return;
        }
        break;
    case FUNCTIONKIND_EDITORFUNCTION:
        if (property != nullptr)
        {
            property->CallEditorFunction(function.m_text._GetPtr(), Vantle::AsciiString());
        }
        break;
    case FUNCTIONKIND_REMOVE:
        if (property != nullptr && property->GetRemovable())
        {
            // The removal must come before PopContainer, which finds the tables to drop by their
            // container no longer having an index inside a parent.
            property->RemoveFromParent();
        }
        break;
    case FUNCTIONKIND_PICKCOLOUR:
    {
        GamePropertyBaseType<Colour>* colour = GamePropertyFunctionSelectorLocal::AsColour(property);
        if (colour == nullptr || m_navigationController == nullptr)
        {
            return;
        }
        Vantle::SmartPtr<ColorPickerViewController> picker(new ColorPickerViewController());
        picker->SetDelegate(this);
        Colour const value = colour->m_value;
        float const scale = GamePropertyFunctionSelectorLocal::kChannelScale;
        // The picker works in 0 to 1, so a red of 51 goes in as 0.2.
        picker->SetDefaultsColor(PickerColour(value.GetRed() / scale, value.GetGreen() / scale, value.GetBlue() / scale,
                                              value.GetAlpha() / scale));
        picker->ViewDidLoad();
        m_navigationController->PushScreen(picker);
        return;
    }
    case FUNCTIONKIND_CHOICE:
        if (property != nullptr && !property->IsContainer())
        {
            property->SetValueFromString(function.m_text);
        }
        break;
    }
    PopContainer();
}

void GamePropertyFunctionSelector::ColorPickerViewControllerDidSelectColor(ColorPickerViewController*,
                                                                           PickerColour const& colour)
{
    Vantle::SmartPtr<GamePropertyFunctionSelector> const self(this);
    GamePropertyEditorRootController* controller = GamePropertyEditorRootController::SharedInstance();
    if (controller == nullptr)
    {
        ApplyColour(colour);
        return;
    }
    controller->Queue([self, colour]() { self->ApplyColour(colour); });
}

// Takes red, green and blue from the picker and keeps the property's own alpha. With a current
// alpha of 128, a pick of 1, 0.5 and 0 packs to 0x80FF7F00.
void GamePropertyFunctionSelector::ApplyColour(PickerColour const& colour)
{
    using namespace GamePropertyFunctionSelectorLocal;
    typedef GamePropertyBaseType<Colour> ColourProperty;
    GameProperty* property = m_property.Get();
    ColourProperty* typed = AsColour(property);
    Colour current = ColourProperty::GetZero();
    if (typed != nullptr)
    {
        current = typed->m_value;
    }
    else if (property != nullptr && property->IsValue())
    {
        current = Colour::Black;
        ColourProperty::FromString(property->GetValueAsString(), current);
    }
    Colour const chosen((static_cast<u32>(current.GetAlpha()) << 24) | (Channel(colour.red) << 16) |
                        (Channel(colour.green) << 8) | Channel(colour.blue));
    // GamePropertyEditorChange stores and fires without comparing, so this test is what keeps an
    // unchanged colour from sending an event. PopContainer runs either way.
    if (chosen != current && property != nullptr)
    {
        if (typed != nullptr)
        {
            GamePropertyEditorChange(typed, chosen);
        }
        else
        {
            property->SetValueFromString(ColourProperty::ToString(chosen));
        }
    }
    PopContainer();
}

// Returns false with no saved container or no composer set, and otherwise what the composer
// returns. The composer is handed this selector so that it can report back through
// MailComposeFinished.
bool GamePropertyFunctionSelector::SendEmail()
{
    using namespace GamePropertyFunctionSelectorLocal;
    GamePropertyContainer* container = SavedContainer();
    if (container == nullptr || !Composer())
    {
        return false;
    }
    GamePropertyMail mail;
    mail.m_recipient = Vantle::AsciiString(kMailRecipient);
    mail.m_subject = Vantle::AsciiString(kMailSubjectPrefix);
    mail.m_subject.Append(container->GetID());
    mail.m_body = Vantle::AsciiString(kMailBody);
    AddAttatchment(container, mail);
    return Composer()(mail, this);
}

void GamePropertyFunctionSelector::MailComposeFinished()
{
    PopContainer();
}

void GamePropertyFunctionSelector::SetMailComposer(MailComposer const& composer)
{
    GamePropertyFunctionSelectorLocal::Composer() = composer;
}

// Walks the tree depth first, adding one attachment per container that has a save path, parents
// before children. A container without a path adds nothing itself but is still searched, so a
// saved container below it is found.
void GamePropertyFunctionSelector::AddAttatchment(GamePropertyContainer* container, GamePropertyMail& mail)
{
    if (container == nullptr)
    {
        return;
    }
    Vantle::AsciiString const& path = container->GetSaveXmlPath();
    if (!path.IsEmpty())
    {
        // The same document the container's own file holds.
        TiXmlDocument document(path._GetPtr());
        TiXmlElement* element = new TiXmlElement(container->GetTypeName()._GetPtr());
        container->Write(element);
        // The document takes ownership of the element here, so it must not be deleted separately.
        document.LinkEndChild(element);
        TiXmlPrinter printer;
        document.Accept(&printer);
        mail.m_attachments.push_back(GamePropertyMail::Attachment{path, std::string(printer.CStr(), printer.Size())});
    }
    for (int index = 0; index < container->GetSize(); ++index)
    {
        // A child that is not a container comes back as null, and the check at the top of the
        // nested call skips it.
        GameProperty* child = GameProperty::TryCastTo(container->GetChild(index).Get(), &GamePropertyContainer::TypeInfo);
        AddAttatchment(static_cast<GamePropertyContainer*>(child), mail);
    }
}
