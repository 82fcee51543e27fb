/*
 * Turns a markdown document into swipe pages. A change of the "markdown" property cuts the text
 * into m_sections line by line and raises m_needsUpdate; the next two calls of Update then resize
 * the page list and copy each section into the page of the same index. A page holds a text and a
 * quad, and the section's kind decides the font size, the left margin and which of the two shows.
 * OnChildAdded prepares the template that the base class makes its pages from.
 */
#include "ui/widgets/swipie/ComponentMarkdownSwipie.h"

#include "core/math/Vector2.h"
#include "gamecore/EntityRegistry.h"
#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"
#include "ui/widgets/swipie/SwipieProperty.h"
#include "ui/widgets/text/ComponentText.h"

#include <cstring>

namespace Vantle
{

static const u32 kMarkdownCategoryBits = 1;
// UpdateSwipiePagesWithText finds the two children of a page by these ids and skips a page that
// lacks either.
static char const* const kParagraphTextId = "ParagraphText";
static char const* const kQuadBreakId = "QuadBreak";
static char const* const kBoldOpenTag = "<colour_markdown_bold_tag>";
static char const* const kBoldCloseTag = "</colour_markdown_bold_tag>";
static char const* const kLinkOpenTag = "<colour_markdown_link_tag>";
static char const* const kLinkCloseTag = "</colour_markdown_link_tag>";
static char const* const kListPrefix = "- ";
/// An empty line keeps a page one body line high through this hidden text.
static char const* const kEmptyLineText = "|";
static const float kFullPercentage = 100.0f;
static const float kListItemMargin = 30.0f;
/// "fontSize" per section kind, Heading1 to Rule.
static const float kFontSizes[] = {50.0f, 40.0f, 30.0f, 26.0f, 26.0f, 26.0f, 26.0f};
// A line with more hashes becomes a paragraph, though its leading hashes are still cut off.
static const int kMaxHeadingHashes = 4;
/// A run of this many stars at the end of a line makes a rule.
static const int kRuleStars = 3;

UIComponentTypeInfo& ComponentMarkdownSwipie::GetTypeInfoStatic()
{
    // The initialiser calls the base class's GetTypeInfoStatic, so the parent type is built first
    // whatever order the static initialisers of the two files run in.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentMarkdownSwipie"), QuoinUI::GenerateCustomTypeId(),
                                          kMarkdownCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 0},
                                          &ComponentSwipie::GetContracts, &ComponentSwipie::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_markdownSwipieTypeRegistration = ComponentMarkdownSwipie::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentMarkdownSwipie::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentMarkdownSwipie>(ComponentMarkdownSwipie::GetTypeInfoStatic());
}

ComponentMarkdownSwipie::ComponentMarkdownSwipie()
{
    // The base constructor has already set ComponentSwipie's type info; this replaces it.
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_markdown, "markdown", AsciiString());
}

ComponentMarkdownSwipie::~ComponentMarkdownSwipie() = default;

void ComponentMarkdownSwipie::OnChildAdded(Component* child)
{
    ComponentSwipie::OnChildAdded(child);
    // Only the page template is set up here, matched by type and, ignoring case, by id.
    if (!child->IsInstanceOf(ComponentSwipiePage::GetTypeInfoStatic()) || !child->GetId().EqualsI(AsciiString(kPageTemplateId)))
        return;
    SwipieProperty::Set(child, "percentageSizeEnabledX", true);
    SwipieProperty::Set(child, "percentageSizeEnabledY", false);
    SwipieProperty::Set(child, "percentageSize", _Vector2<float>(kFullPercentage, kFullPercentage));
    // Only the text is created. The template has to bring its own "QuadBreak" quad, or the pages
    // made from it stay unfilled.
    GameCoreEntity* text = child->GetOrCreateChild(IDString(kParagraphTextId), ComponentText::GetTypeInfoStatic());
    if (text != nullptr)
        SwipieProperty::Set(static_cast<Component*>(text), "autoSizeHeightToText", true);
}

void ComponentMarkdownSwipie::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentSwipie::OnPropertyChanged(entry);
    if (entry != &m_markdown.second)
        return;
    // Parsing is done at once, so GetSections is up to date when this returns; the pages follow in
    // Update.
    ParseMarkdown();
    m_needsUpdate = true;
}

void ComponentMarkdownSwipie::Update(float seconds)
{
    ComponentSwipie::Update(seconds);
    SwipieProperty::Set(this, "scrollbarFadeOutRate", 0.0f);
    // A new document is applied on two consecutive frames, the second once the texts have sized.
    if (m_needsUpdate)
    {
        // A document that arrives between the two passes raises the flag again and so gets two
        // passes of its own.
        m_needsUpdate = false;
        m_updateAgain = true;
        UpdateSwipiePagesWithText();
    }
    else if (m_updateAgain)
    {
        m_updateAgain = false;
        UpdateSwipiePagesWithText();
    }
}

// ---------------------------------------------------------------------------------------------
// Parsing.

void ComponentMarkdownSwipie::ParseMarkdown()
{
    m_sections.clear();
    AsciiString const& document = m_markdown.second.GetValue();
    // A copy, because ParseMarkdownLine eats its input from the front and the property must keep
    // its value.
    std::string remaining(document._GetPtr(), document.GetLength());
    // Each call removes at least one byte of a non-empty text, so the loop ends. "a\n\nb" gives
    // three sections, the middle one empty, while "a\n" gives one.
    do
    {
        MarkdownSection section;
        ParseMarkdownLine(remaining, section);
        m_sections.push_back(section);
    } while (!remaining.empty());
}

namespace
{

const size_t kNone = std::string::npos;

/// Replaces `count` bytes at `position` by the tag.
void ReplaceAt(std::string& text, size_t position, size_t count, char const* tag)
{
    text.replace(position, count, tag);
}

} // namespace

// Works in one pass with the output text as its workspace: markup is appended like any other byte
// and swapped for tags only when its closing mark arrives. Markup that is never closed therefore
// stays literal, as in "**a". The saved positions are byte indices into the output text, not into
// the input.
void ComponentMarkdownSwipie::ParseMarkdownLine(std::string& remaining, MarkdownSection& section)
{
    std::string& text = section.m_text;
    bool escaped = false;
    // 0 outside a span, 1 after one star, 2 inside an opened span, 3 after the first star of a
    // possible closing pair.
    int starRun = 0;
    size_t boldStart = 0;
    int hashes = 0;
    int markers = 0;
    bool listItem = false;
    // Index of the first byte that is not a space, hash, star or dash; headings and list items are
    // cut there.
    size_t firstContent = kNone;
    // 0 outside a link, 1 in its text, 2 just after the text's "]", 3 in a "[target]", 4 in a
    // "(target)".
    int linkState = 0;
    size_t linkTextStart = 0;
    size_t linkTargetStart = 0;
    int imageState = 0;
    bool entityOpen = false;
    size_t entityStart = 0;
    size_t const length = remaining.size();
    size_t consumed = length;
    for (size_t i = 0; i < length; ++i)
    {
        char const c = remaining[i];
        // Dropped, so that lines ending in "\r\n" parse like lines ending in "\n".
        if (c == '\r')
            continue;
        if (c == '\n')
        {
            consumed = i + 1;
            break;
        }
        if (c == '\\' && !escaped)
        {
            // The backslash itself is not output. One at the end of a line has nothing to escape
            // and vanishes.
            escaped = true;
            continue;
        }
        text.push_back(c);
        size_t const position = text.size() - 1;
        if (escaped)
        {
            // An escaped byte skips all the markup tests below and counts as content: "\# 1"
            // becomes the paragraph "# 1".
            escaped = false;
            if (firstContent == kNone)
                firstContent = position;
            continue;
        }
        bool const convertsLink = (c == ']' && linkState == 3) || (c == ')' && linkState == 4);
        bool const closesEntity = c == ';' && entityOpen;
        if (firstContent == kNone && c != ' ' && c != '#' && c != '*' && c != '-' && !convertsLink && !closesEntity)
            firstContent = position;

        // Bold spans: two stars open, two stars close; one star alone stays literal.
        bool closingStar = false;
        if (c == '*')
        {
            if (starRun == 1)
            {
                starRun = 2;
                // Points just behind the opening pair, which therefore starts at boldStart - 2.
                boldStart = text.size();
            }
            else if (starRun == 3)
            {
                closingStar = true;
                // In "# **Hi**" boldStart is 4: the stars at 6 and 7 become the closing tag, those
                // at 2 and 3 the opening one, and firstContent moves from 4 to 2.
                ReplaceAt(text, text.size() - 2, 2, kBoldCloseTag);
                ReplaceAt(text, boldStart - 2, 2, kBoldOpenTag);
                // Content that began inside the span is cut at the opening tag, so the span survives.
                if (firstContent != kNone && firstContent >= boldStart - 2)
                    firstContent = boldStart - 2;
                starRun = 0;
                boldStart = 0;
            }
            else
                ++starRun;
        }
        else if (starRun == 1 || starRun == 3)
        {
            // A single star inside an opened span also drops that span, so "**a*b**" keeps its
            // stars.
            starRun = 0;
            boldStart = 0;
        }

        // List markers and rules.
        if (c == '*' && !closingStar)
            ++markers;
        else if (c == '-')
            markers = 1;
        else if (c != ' ' && c != '*')
            markers = 0;
        // The second star of an opening pair has starRun 2 and so is not taken for a list marker.
        if ((c == '*' || c == '-') && starRun <= 1 && i + 1 < length && remaining[i + 1] == ' ')
            listItem = true;

        if (c == '#')
            ++hashes;

        // Links: [text](target) or [text][target]; the target stays after the tagged text.
        if (c == '[' && linkState == 0)
        {
            linkState = 1;
            linkTextStart = text.size();
        }
        else if (c == '[' && linkState == 2)
        {
            linkState = 3;
            linkTargetStart = text.size();
        }
        else if (c == ']' && linkState == 1)
            linkState = 2;
        else if (c == '(' && linkState == 2)
        {
            linkState = 4;
            linkTargetStart = text.size();
        }
        else if (convertsLink)
        {
            // The later bracket goes first, since a tag put in at the front would shift
            // linkTargetStart. In "[a](b)" the "]" at 2 is replaced, then the "[" at 0, and "(b)"
            // stays as it is.
            ReplaceAt(text, linkTargetStart - 2, 1, kLinkCloseTag);
            ReplaceAt(text, linkTextStart - 1, 1, kLinkOpenTag);
            linkState = 0;
        }
        else if (linkState == 2 && c != ']')
            linkState = 0;

        // Reference-style images end the section at once.
        if (c == '!')
            imageState = 1;
        else if (c == '[' && (imageState == 1 || imageState == 3))
            ++imageState;
        else if (c == ']' && imageState == 2)
            imageState = 3;
        else if (c == ']' && imageState == 4)
        {
            section.m_kind = MarkdownSection::Image;
            // The rest of the line stays in the remaining text and becomes the next section.
            remaining.erase(0, i + 1);
            return;
        }

        // Entities: only "&amp;" and "&nbsp;" are replaced.
        if (c == '&')
        {
            entityOpen = true;
            entityStart = position;
        }
        else if (c == ' ')
            entityOpen = false;
        else if (closesEntity)
        {
            // The result is not scanned again: "&amp;nbsp;" ends up as the literal "&nbsp;".
            std::string const entity = text.substr(entityStart);
            if (entity == "&amp;")
                text.replace(entityStart, kNone, "&");
            else if (entity == "&nbsp;")
                text.replace(entityStart, kNone, " ");
            entityOpen = false;
        }
    }
    remaining.erase(0, consumed);

    if (hashes > 0)
    {
        // "## Title" has its first content at 3, so "Title" remains and the two hashes give
        // Heading2.
        if (firstContent != kNone && firstContent >= 1)
            text.erase(0, firstContent);
        section.m_kind = hashes <= kMaxHeadingHashes ? MarkdownSection::Heading1 + hashes - 1 : MarkdownSection::Paragraph;
    }
    else if (markers < kRuleStars && listItem)
    {
        // Indentation and the original marker are replaced by one prefix: "  * milk" becomes "-
        // milk".
        text = kListPrefix + (firstContent != kNone ? text.substr(firstContent) : std::string());
        section.m_kind = MarkdownSection::ListItem;
    }
    else
        section.m_kind = markers >= kRuleStars ? MarkdownSection::Rule : MarkdownSection::Paragraph;
}

// ---------------------------------------------------------------------------------------------
// Filling the pages.

void ComponentMarkdownSwipie::UpdateSwipiePagesWithText()
{
    ResizePageArray(m_sections.size());
    if (m_sections.empty())
        return;
    int const count = GetNumPages();
    for (int i = 0; i < count && static_cast<size_t>(i) < m_sections.size(); ++i)
    {
        MarkdownSection const& section = m_sections[static_cast<size_t>(i)];
        ComponentSwipiePage* page = GetPage(i);
        if (page == nullptr)
            continue;
        // The pages are rebuilt from the markdown, so they need not be saved.
        page->SetIsIncludedInSave(false);
        Component* textChild = page->FindChildComponent(AsciiString(kParagraphTextId));
        Component* quadChild = page->FindChildComponent(AsciiString(kQuadBreakId));
        if (textChild == nullptr || !textChild->IsInstanceOf(ComponentText::GetTypeInfoStatic()) || quadChild == nullptr ||
            !quadChild->IsInstanceOf(ComponentQuad::GetTypeInfoStatic()))
            continue;
        ComponentText* text = static_cast<ComponentText*>(textChild);
        // Pages are reused between documents; one that last showed a rule must get its text back.
        text->SetVisible(true);
        quadChild->SetEnabled(false);
        // The test keeps Image, which has no entry in kFontSizes, from reading past the end of the
        // table.
        if (section.m_kind >= MarkdownSection::Heading1 && section.m_kind <= MarkdownSection::Rule)
            SwipieProperty::Set(text, "fontSize", kFontSizes[section.m_kind]);
        if (section.m_kind == MarkdownSection::ListItem)
            SwipieProperty::Set(page, "layoutMarginsLeft", kListItemMargin);
        else if (section.m_kind == MarkdownSection::Rule)
        {
            // The hidden text still holds the line's stars, and its height still sets the height
            // of the page.
            text->SetVisible(false);
            quadChild->SetEnabled(true);
        }
        if (section.m_text.empty())
        {
            SwipieProperty::Set(text, "text", AsciiString(kEmptyLineText));
            text->SetVisible(false);
        }
        else
            SwipieProperty::Set(text, "text", AsciiString(section.m_text.c_str(), static_cast<u32>(section.m_text.size())));
        SwipieProperty::Set(text, "autoSizeHeightToText", true);
        // Must come before the height is read, which would otherwise belong to the previous text.
        text->ForceUpdateAutoSizing();
        SwipieProperty::Set(page, "height", SwipieProperty::Get(text, "height", 0.0f));
        // An image section keeps its disabled page, so that page and section indices stay equal.
        page->SetEnabled(section.m_kind != MarkdownSection::Image);
    }
}

} // namespace Vantle
