#pragma once

#include "core/base/Delegate.h"
#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"
#include "properties/GamePropertyContainer.h"
#include "properties/editor/ColorPickerViewController.h"
#include "properties/editor/GamePropertyEditorScreen.h"

#include <string>
#include <vector>


/// A mail of property files: one recipient, a subject, a plain-text body and named attachments.
struct GamePropertyMail
{
    struct Attachment
    {
        Vantle::AsciiString m_fileName;
        std::string m_bytes;
    };

    Vantle::AsciiString m_recipient;
    Vantle::AsciiString m_subject;
    Vantle::AsciiString m_body;
    std::vector<Attachment> m_attachments;
};

/// The list of everything that can be done to one property: its choices, saving and mailing a
/// container's files, picking a colour, removing it and its editor functions. After an action
/// the editor returns to the table the list was opened from.
class GamePropertyFunctionSelector : public GamePropertyEditorScreen, public IColorPickerDelegate
{
public:
    enum FunctionKind
    {
        FUNCTIONKIND_SEPARATOR = 0,
        FUNCTIONKIND_SAVE = 1,
        FUNCTIONKIND_MAIL = 2,
        FUNCTIONKIND_EDITORFUNCTION = 3,
        FUNCTIONKIND_REMOVE = 4,
        FUNCTIONKIND_PICKCOLOUR = 7,
        FUNCTIONKIND_CHOICE = 10
    };
    struct Function
    {
        FunctionKind m_kind;
        Vantle::AsciiString m_text;
    };
    /// Shows the mail sheet and later calls `MailComposeFinished`; false when it cannot.
    typedef Vantle::Delegate<bool(GamePropertyMail const&, GamePropertyFunctionSelector*)> MailComposer;

    static char const* const kMailRecipient;

    explicit GamePropertyFunctionSelector(_GamePropertyPtr<GameProperty> const& property);
    ~GamePropertyFunctionSelector() override;

    ScreenKind GetKind() const override { return SCREENKIND_FUNCTIONS; }

    _GamePropertyPtr<GameProperty> const& GetProperty() const { return m_property; }
    void SetProperty(_GamePropertyPtr<GameProperty> const& property) { m_property = property; }
    std::vector<Function> const& GetFunctions() const { return m_functions; }
    bool IsRowSelectable(int row) const;

    /// A tap on a row: the action runs on a later main-thread turn.
    void SelectRow(int row);
    /// The colour picker's Done: the write runs on a later main-thread turn.
    void ColorPickerViewControllerDidSelectColor(ColorPickerViewController* picker, PickerColour const& colour) override;

    /// Composes the mail of the property's files; true when the mail sheet was shown.
    bool SendEmail();
    /// The mail sheet ended, whatever its result.
    void MailComposeFinished();
    /// The platform's mail sheet (none on platforms without one: mailing then only returns).
    static void SetMailComposer(MailComposer const& composer);
    /// Builds the mail of a container's files: one attachment per container in its subtree that
    /// has its own save file, named by that path.
    static void AddAttatchment(GamePropertyContainer* container, GamePropertyMail& mail);

private:
    void BuildFunctions();
    void Perform(Function const& function);
    void ApplyColour(PickerColour const& colour);
    void PopContainer();
    GamePropertyContainer* SavedContainer() const;

    _GamePropertyPtr<GameProperty> m_property;
    std::vector<Function> m_functions;
};
