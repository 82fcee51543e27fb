// The markdown swipe view: the line parser's table of kinds and texts, and the pages it fills.
#include "ui/widgets/swipie/SwipieTestSupport.h"

#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/widgets/swipie/ComponentMarkdownSwipie.h"
#include "ui/widgets/text/ComponentText.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ComponentMarkdownSwipieTestLocal
{

using namespace Vantle;
using namespace SwipieTestSupport;
using Section = ComponentMarkdownSwipie::MarkdownSection;

// The parser turns bold and link marks into these colour tags, so expected texts are built from
// them.
std::string const kBold = "<colour_markdown_bold_tag>";
std::string const kBoldEnd = "</colour_markdown_bold_tag>";
std::string const kLink = "<colour_markdown_link_tag>";
std::string const kLinkEnd = "</colour_markdown_link_tag>";

struct Line
{
    int m_kind;
    std::string m_text;
};

/// Every section of the document, as the parser cuts it.
std::vector<Line> Parse(std::string document)
{
    // The document is taken by value because the parser cuts the text it has read off the front;
    // the loop ends when nothing is left.
    std::vector<Line> lines;
    // The body runs before the test, so an empty document still gives one section, an empty
    // paragraph.
    do
    {
        Section section;
        ComponentMarkdownSwipie::ParseMarkdownLine(document, section);
        lines.push_back({section.m_kind, section.m_text});
    } while (!document.empty());
    return lines;
}

// Kinds do not depend on marks at the start of the line: "Item #2" is a heading and keeps its
// text, and "left - right" is a list item that gains a "- " prefix. Five hashes are stripped but
// give a paragraph. Three stars make a rule while three dashes do not.
TEST(ComponentMarkdownSwipieParseTest, EachLineBecomesASectionOfItsKind)
{
    // Entities &amp; and &nbsp; are decoded, but &lt; and &gt; stay as written. A backslash makes
    // the next character plain, so "\&amp;" keeps its entity. A bracket pair is a link only when
    // "(" or "[" follows it, and the target stays in the text.
    struct Case
    {
        char const* m_line;
        int m_kind;
        std::string m_text;
    } const cases[] = {
        {"# Title", Section::Heading1, "Title"},
        {"## Sub", Section::Heading2, "Sub"},
        {"### Third", Section::Heading3, "Third"},
        {"#### Fourth", Section::Heading4, "Fourth"},
        {"##### Five", Section::Paragraph, "Five"},
        {"Item #2", Section::Heading1, "Item #2"},
        {"- one", Section::ListItem, "- one"},
        {"* two", Section::ListItem, "- two"},
        {"left - right", Section::ListItem, "- left - right"},
        {"***", Section::Rule, "***"},
        {"* * *", Section::Rule, "* * *"},
        {"words ***", Section::Rule, "words ***"},
        {"---", Section::Paragraph, "---"},
        {"plain text", Section::Paragraph, "plain text"},
        {"a **bold**, word", Section::Paragraph, "a " + kBold + "bold" + kBoldEnd + ", word"},
        {"a *single*, star", Section::Paragraph, "a *single*, star"},
        // A star or dash followed by a space marks a list item anywhere in the line, a star that
        // closes a bold span included.
        {"a **bold** word", Section::ListItem, "- a " + kBold + "bold" + kBoldEnd + " word"},
        {"**open only", Section::Paragraph, "**open only"},
        {"see [site](http://x.y) now", Section::Paragraph, "see " + kLink + "site" + kLinkEnd + "(http://x.y) now"},
        {"see [site][ref]", Section::Paragraph, "see " + kLink + "site" + kLinkEnd + "[ref]"},
        {"[not a link] here", Section::Paragraph, "[not a link] here"},
        {"fish &amp; chips", Section::Paragraph, "fish & chips"},
        {"a&nbsp;b", Section::Paragraph, "a b"},
        {"&lt;tag&gt;", Section::Paragraph, "&lt;tag&gt;"},
        {"& alone;", Section::Paragraph, "& alone;"},
        {"\\*\\*not bold\\*\\*", Section::Paragraph, "**not bold**"},
        {"\\# not heading", Section::Paragraph, "# not heading"},
        {"\\[x](y)", Section::Paragraph, "[x](y)"},
        {"\\&amp;", Section::Paragraph, "&amp;"},
        {"back\\\\slash", Section::Paragraph, "back\\slash"},
        {"# **Bold** title", Section::Heading1, kBold + "Bold" + kBoldEnd + " title"},
        {"", Section::Paragraph, ""},
    };
    for (Case const& c : cases)
    {
        std::vector<Line> const lines = Parse(c.m_line);
        // Has to stop the test on a wrong count, since lines[0] is read next.
        ASSERT_EQ(1u, lines.size()) << c.m_line;
        EXPECT_EQ(c.m_kind, lines[0].m_kind) << c.m_line;
        EXPECT_EQ(c.m_text, lines[0].m_text) << c.m_line;
    }
}

TEST(ComponentMarkdownSwipieParseTest, LinesBlankLinesCarriageReturnsAndImagesCutTheDocument)
{
    std::vector<Line> const lines = Parse("# Head\r\n\r\nbody\n![alt][pic] and more\nend");
    // Head, the blank line, body, the image, the rest of its line and end make six. Carriage
    // returns are dropped, and an image closes its section in mid-line.
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ(Section::Heading1, lines[0].m_kind);
    EXPECT_EQ("Head", lines[0].m_text);
    EXPECT_EQ(Section::Paragraph, lines[1].m_kind);
    EXPECT_EQ("", lines[1].m_text);
    EXPECT_EQ("body", lines[2].m_text);
    EXPECT_EQ(Section::Image, lines[3].m_kind);
    EXPECT_EQ(Section::Paragraph, lines[4].m_kind);
    EXPECT_EQ(" and more", lines[4].m_text) << "the rest of the image's line, leading space included";
    EXPECT_EQ("end", lines[5].m_text);
    std::vector<Line> const last = Parse("end\n");
    EXPECT_EQ(1u, last.size()) << "a final line feed starts no further section";
}

// Each input stops in the middle of some markup. That Parse returns at all shows the parser still
// uses up the text, since its loop ends only on an empty document.
TEST(ComponentMarkdownSwipieParseTest, UnclosedMarkupAtTheEndOfTheTextIsReadNoFurther)
{
    for (char const* line : {"\\", "**", "[", "[a](", "![a][", "&amp", "#", "- ", "*"})
    {
        std::vector<Line> const lines = Parse(line);
        ASSERT_EQ(1u, lines.size()) << line;
        // The two extra characters leave room for the "- " that a list item is given.
        EXPECT_LE(lines[0].m_text.size(), std::string(line).size() + 2) << line;
    }
}

TEST(ComponentMarkdownSwipieParseTest, TheBundledHelpDocumentReadsAsHeadingsParagraphsListsAndARule)
{
    std::ifstream file(std::string(VANTLE_BUNDLE_SOURCE_DIR) + "/text/howtoplay.md", std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    // A file that could not be opened leaves the stream empty and is caught here.
    ASSERT_FALSE(content.str().empty());
    std::vector<Line> const lines = Parse(content.str());
    // Indexed by kind, so Unparsed has to stay the highest value the parser can give.
    int counts[Section::Unparsed + 1] = {};
    for (Line const& line : lines)
        ++counts[line.m_kind];
    // Exact counts tie the test to the bundled text: a heading or list item added there must be
    // matched here.
    EXPECT_EQ(1, counts[Section::Heading1]);
    EXPECT_EQ(3, counts[Section::Heading2]);
    EXPECT_EQ(1, counts[Section::Rule]);
    EXPECT_EQ(6, counts[Section::ListItem]);
    EXPECT_EQ(0, counts[Section::Image]);
    EXPECT_EQ(0, counts[Section::Unparsed]);
    EXPECT_EQ("Good hunting & have fun!", lines.back().m_text);
}

// Filling pages needs a screen, unlike the parser tests above, which call a static function.
class ComponentMarkdownSwipieTest : public SwipieFixture
{
};

TEST_F(ComponentMarkdownSwipieTest, PagesFollowTheDocumentWithTheirKindsLooks)
{
    ComponentMarkdownSwipie* view = VisualTestSupport::MakePlaced<ComponentMarkdownSwipie>(m_screen, "doc", 0, 0, 300, 200);
    // Creates the page template with its ParagraphText child, both looked up by name below.
    view->PostCreate();
    SetProperty(view, "orientation", AsciiString("vertical"));
    Component* pageTemplate = static_cast<Component*>(view->GetChild("SwipiePageTemplate"));
    ASSERT_NE(nullptr, pageTemplate);
    Component* text = static_cast<Component*>(pageTemplate->GetChild("ParagraphText"));
    ASSERT_NE(nullptr, text);
    EXPECT_TRUE(text->IsInstanceOf(ComponentText::GetTypeInfoStatic()));
    EXPECT_TRUE(GetProperty<bool>(text, "autoSizeHeightToText"));
    EXPECT_TRUE(GetProperty<bool>(pageTemplate, "percentageSizeEnabledX"));
    // Added to the template before the markdown is set, so that the pages made from it have a
    // QuadBreak to show for a rule.
    VisualTestSupport::MakePlaced<ComponentQuad>(pageTemplate, "QuadBreak", 0, 0, 300, 2);
    // One line of each kind to be compared: heading, list item, rule and image, so four sections
    // and four pages.
    SetProperty(view, "markdown", AsciiString("# Title\n- item\n***\n![a][b]"));
    view->FinishLoading(true);
    // The sections are there as soon as loading finishes; the pages are checked after two frames.
    ASSERT_EQ(4u, view->GetSections().size());
    RunFrame();
    RunFrame();
    ASSERT_EQ(4, view->GetNumPages());
    struct Case
    {
        float m_fontSize;
        bool m_textVisible;
        bool m_quadEnabled;
        // In order: the heading has the larger font, the list item the normal one, the rule hides
        // its text and shows the quad, and the image's whole page is disabled.
        bool m_pageEnabled;
    } const cases[] = {{50.0f, true, false, true}, {26.0f, true, false, true}, {26.0f, false, true, true}, {26.0f, true, false, false}};
    for (int i = 0; i < 4; ++i)
    {
        ComponentSwipiePage* page = view->GetPage(i);
        Component* pageText = page->FindChildComponent(AsciiString("ParagraphText"));
        Component* quad = page->FindChildComponent(AsciiString("QuadBreak"));
        ASSERT_NE(nullptr, pageText);
        ASSERT_NE(nullptr, quad);
        // The image page's font size is not checked, so the 26 in its row has no effect.
        if (i != 3)
        {
            EXPECT_FLOAT_EQ(cases[i].m_fontSize, GetProperty<float>(pageText, "fontSize")) << i;
        }
        EXPECT_EQ(cases[i].m_textVisible, GetProperty<bool>(pageText, "visible")) << i;
        EXPECT_EQ(cases[i].m_quadEnabled, GetProperty<bool>(quad, "enabled")) << i;
        EXPECT_EQ(cases[i].m_pageEnabled, GetProperty<bool>(page, "enabled")) << i;
    }
    EXPECT_EQ(AsciiString("Title"), GetProperty<AsciiString>(view->GetPage(0)->FindChildComponent(AsciiString("ParagraphText")), "text"));
    // Page 1 is the list item, which is indented by its left margin.
    EXPECT_FLOAT_EQ(30.0f, GetProperty<float>(view->GetPage(1), "layoutMarginsLeft"));
    EXPECT_FLOAT_EQ(0.0f, GetProperty<float>(view, "scrollbarFadeOutRate"));
    // An empty document leaves one hidden page one line high.
    SetProperty(view, "markdown", AsciiString(""));
    RunFrame();
    RunFrame();
    // The count must shrink from four to one, because an empty document still parses to one
    // section.
    ASSERT_EQ(1, view->GetNumPages());
    Component* emptyText = view->GetPage(0)->FindChildComponent(AsciiString("ParagraphText"));
    EXPECT_EQ(AsciiString("|"), GetProperty<AsciiString>(emptyText, "text"));
    EXPECT_FALSE(GetProperty<bool>(emptyText, "visible"));
}

} // namespace ComponentMarkdownSwipieTestLocal
