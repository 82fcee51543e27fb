#pragma once

#include "core/text/AsciiString.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

#include <string>
#include <vector>

namespace Vantle
{

/// A swipe view whose pages come from a document in a small markdown dialect: one page per line,
/// each showing its line in the page's "ParagraphText" at a size chosen by the line's kind.
/// Headings, list items, rules, bold spans, links, two entities and backslash escapes are
/// recognised; bold spans and links become the text component's inline colour tags. Main thread
/// only.
class ComponentMarkdownSwipie : public ComponentSwipie
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    /// One line of the document.
    struct MarkdownSection
    {
        enum Kind : int
        {
            Heading1 = 0,
            Heading2 = 1,
            Heading3 = 2,
            Heading4 = 3,
            Paragraph = 4,
            ListItem = 5,
            Rule = 6,
            Image = 7,
            /// A new section before its line is parsed; never kept.
            Unparsed = 8
        };

        int m_kind = Unparsed;
        /// UTF-8.
        std::string m_text;
    };

    ComponentMarkdownSwipie();
    ~ComponentMarkdownSwipie() override;

    void OnPropertyChanged(UIPropertyMapEntryGeneric* entry) override;
    /// Fills the pages on the two updates after the document changed.
    void Update(float seconds) override;
    /// Prepares the page template: full width, free height, a "ParagraphText" sized to its text.
    void OnChildAdded(Component* child) override;
    using ComponentSwipie::OnChildAdded;

    /// Cuts "markdown" into sections, one per line; an empty document gives one empty paragraph.
    void ParseMarkdown();
    /// Consumes one line (or a line up to and including an image reference) from the front of the
    /// remaining text into the section; never reads past the text.
    static void ParseMarkdownLine(std::string& remaining, MarkdownSection& section);
    /// Sizes the page list to the sections and fills every page.
    void UpdateSwipiePagesWithText();
    std::vector<MarkdownSection> const& GetSections() const { return m_sections; }

private:
    PropertyMember<AsciiString> m_markdown;
    std::vector<MarkdownSection> m_sections;
    bool m_needsUpdate = false;
    bool m_updateAgain = false;
};

class ComponentMarkdownSwipie::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentMarkdownSwipie") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentMarkdownSwipie::GetTypeInfoStatic(); }
};

} // namespace Vantle
