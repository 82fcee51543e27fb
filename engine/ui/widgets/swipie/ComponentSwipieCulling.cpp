// The swipe view's economy and look: pages outside the visible part are culled, page content is
// supplied a few pages per frame and for the pages coming into view, and every page is tinted by
// its distance from the current page.
#include "ui/widgets/swipie/ComponentSwipie.h"

#include "ui/widgets/swipie/ComponentSwipiePage.h"

#include <algorithm>
#include <cstdlib>

namespace Vantle
{

// Works outwards from the highlighted page in both directions and remembers the unculled index
// range, so that the next call can stop early. With no pages or a highlighted index out of range
// it only drops the force request.
void ComponentSwipie::UpdateCulling()
{
    if (m_pages.empty() || m_highlightedPage < 0 || static_cast<size_t>(m_highlightedPage) >= m_pages.size())
    {
        m_forceCulling = false;
        return;
    }
    if (m_forceCulling)
    {
        // An empty range, high below low, makes rangeKnown false, so both walks run to the ends of
        // the page list and trust no earlier culling.
        m_unculledLow = 0;
        m_unculledHigh = -1;
    }
    bool const rangeKnown = m_unculledLow <= m_unculledHigh;
    _Vector2<float> const minimum = GetMinVisibleScrollSpacePosition();
    _Vector2<float> const maximum = GetMaxVisibleScrollSpacePosition();
    float const lo = IsVertical() ? minimum.y : minimum.x;
    float const hi = IsVertical() ? maximum.y : maximum.x;
    int const highlighted = m_highlightedPage;
    ComponentSwipiePage* page = m_pages[static_cast<size_t>(highlighted)];
    // The highlighted page is unculled without being measured. Content is requested only when it
    // was culled before, or again when culling is forced.
    if (!page->IsExcludedFromLayout() && (page->IsAutoCulled() || m_forceCulling))
    {
        page->SetAutoCulled(false);
        PageContentRequired(page);
    }
    // Both walks read the stored range, so the new bounds are kept in locals and written only
    // after the second walk.
    int const high = CullOutwards(highlighted, 1, hi, rangeKnown);
    int const low = CullOutwards(highlighted, -1, lo, rangeKnown);
    m_unculledLow = low;
    m_unculledHigh = high;
    m_forceCulling = false;
}

// Returns the last page left unculled in the direction of step, or highlighted if there is none.
// Say the old range is 3 to 6, highlighted is 4 and page 6 now starts past the edge: page 5 stays,
// page 6 is culled and the walk stops at 7.
int ComponentSwipie::CullOutwards(int highlighted, int step, float edge, bool rangeKnown)
{
    int const count = static_cast<int>(m_pages.size());
    int const rangeEnd = step > 0 ? m_unculledHigh : m_unculledLow;
    int last = highlighted;
    float start = 0.0f;
    float end = 0.0f;
    float notch = 0.0f;
    // Once one page lies beyond the edge, every further page does too: they are culled unmeasured,
    // and those beyond the last unculled range were culled already.
    bool beyond = false;
    for (int i = highlighted + step; i >= 0 && i < count; i += step)
    {
        if (beyond && rangeKnown && (step > 0 ? i > rangeEnd : i < rangeEnd))
            break;
        ComponentSwipiePage* page = m_pages[static_cast<size_t>(i)];
        if (page->IsExcludedFromLayout())
            continue;
        if (beyond)
        {
            page->SetAutoCulled(true);
            continue;
        }
        GetContentPageDetails(page, start, end, notch);
        // The comparison is strict, so a page that just touches the edge stays unculled. Going up
        // the page's start is tested, going down its end.
        if (step > 0 ? start > edge : end < edge)
        {
            page->SetAutoCulled(true);
            beyond = true;
            continue;
        }
        if (page->IsAutoCulled() || m_forceCulling)
        {
            page->SetAutoCulled(false);
            PageContentRequired(page);
        }
        last = i;
    }
    return last;
}

// Requests made by culling raise the same per-frame counter, so they use up this budget too. A
// budget below 1 turns lazy loading off. With budget 2, an unused counter, the cursor at 3 and
// only page 3 supplied, pages 4 and 5 are requested and the cursor ends at 6.
void ComponentSwipie::UpdateLazyLoading()
{
    int const budget = m_lazyLoadPagesPerFrame.second.GetCachedValue();
    if (budget < 1)
        return;
    int const count = std::min(GetNumPages(), static_cast<int>(m_pages.size()));
    // The pages below the cursor have their content already: the scan starts after them.
    for (int i = m_lazyCursor; i < count && m_contentRequestsThisFrame < budget; ++i)
    {
        ComponentSwipiePage* page = m_pages[static_cast<size_t>(i)];
        if (!page->IsContentSupplied())
            PageContentRequired(page);
        // The cursor moves only over an unbroken run of supplied pages, which keeps the rule that
        // nothing below it needs a request.
        if (i == m_lazyCursor && page->IsContentSupplied())
            ++m_lazyCursor;
    }
}

// Only ever moves the cursor back, so the next scan covers this page again; a negative index
// restarts it at 0. The page's supplied flag is not touched here.
void ComponentSwipie::OnPageContentInvalidated(int pageIndex)
{
    m_lazyCursor = std::min(m_lazyCursor, std::max(pageIndex, 0));
}

void ComponentSwipie::PageContentRequired(ComponentSwipiePage* page)
{
    ++m_contentRequestsThisFrame;
    if (m_multiTemplate.second.GetCachedValue() && m_contentTemplates != nullptr)
    {
        // The delegate runs before the template name is read, so a name it sets on the page takes
        // effect in this same request.
        if (m_contentTemplateDelegate)
            m_contentTemplateDelegate(this, page);
        AsciiString const name = page->GetContentTemplate();
        if (!name.IsEmpty() && (page->GetContent() == nullptr || page->GetContent()->GetId() != name))
        {
            // The old content goes before the lookup, so a name that matches no visual template
            // leaves the page empty, yet it is still marked as supplied below.
            page->SetContent(nullptr);
            Component* source = m_contentTemplates->FindChildComponent(name);
            if (source != nullptr && source->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
            {
                ComponentVisual* clone = static_cast<ComponentVisual*>(source->CloneComponent());
                clone->SetCanRename(false);
                clone->SetCanDelete(false);
                clone->SetEnabled(true);
                page->SetContent(clone);
            }
        }
    }
    OnPageContentRequired(page);
    page->SetContentSupplied(true);
}

void ComponentSwipie::OnPageContentRequired(ComponentSwipiePage* page)
{
    if (m_pageContentRequiredDelegate)
        m_pageContentRequiredDelegate(this, page);
}

// With range 2 the current page gets 0, its neighbours 1/3, the next ones 2/3 and those further
// away 1. A negative range or a current page out of bounds dims all pages fully. While dimming is
// disabled, pages keep their last amount.
void ComponentSwipie::UpdateDimming()
{
    if (!m_pageDimmingEnabled.second.GetCachedValue() || m_pages.empty())
        return;
    int const range = m_pageDimmingRange.second.GetCachedValue();
    int const current = m_currentPage.second.GetCachedValue();
    bool const allDimmed = current < 0 || current >= static_cast<int>(m_pages.size()) || range < 0;
    for (size_t k = 0; k < m_pages.size(); ++k)
    {
        int const distance = std::abs(static_cast<int>(k) - current);
        float dim = 1.0f;
        if (!allDimmed && distance == 0)
            dim = 0.0f;
        else if (!allDimmed && distance <= range)
            dim = static_cast<float>(distance) / static_cast<float>(range + 1);
        m_pages[k]->SetDimAmount(dim);
    }
}

// Dim 0 gives the maximum colour and dim 1 the minimum one. For a channel running from 100 to 200,
// dim 0.25 gives 200 - 100 * 0.25 = 175.
Colour ComponentSwipie::GetDimmedColour(float dim) const
{
    Colour const low = m_minDimmedColour.second.GetCachedValue();
    Colour const high = m_maxDimmedColour.second.GetCachedValue();
    auto channel = [dim](u8 lowValue, u8 highValue) {
        int const difference = static_cast<int>(highValue) - static_cast<int>(lowValue);
        int const value = static_cast<int>(static_cast<float>(highValue) - static_cast<float>(difference) * dim);
        // The clamp keeps a dim outside 0 to 1 from spilling into the neighbouring channels, and
        // the unsigned result lets alpha be shifted into the top byte.
        return static_cast<u32>(std::clamp(value, 0, 255));
    };
    return Colour((channel(low.GetAlpha(), high.GetAlpha()) << 24) | (channel(low.GetRed(), high.GetRed()) << 16) |
                  (channel(low.GetGreen(), high.GetGreen()) << 8) | channel(low.GetBlue(), high.GetBlue()));
}

} // namespace Vantle
