/*
 * Builds editor headers from defaults plus ten annotations, and supplies the one placeholder
 * header that property definitions refer to. The wrapper's constructor ignores its argument and
 * points at the placeholder, and Create hands out that same object by mutable reference, so a
 * change made through it shows in every wrapper.
 */
#include "gamecore/annotations/UIPropertyEditorHeader.h"

#include "gamecore/annotations/PropertyAnnotations.h"

namespace Vantle
{

static const u32 kDefaultBackgroundColour = 0xFFFFFFFFu;
static char const* const kDefaultCategory = "Miscellaneous";
static char const* const kPlaceholderDescription = "Placeholder Header Instance. Used in non-editor builds.";

UIPropertyEditorHeader::UIPropertyEditorHeader()
    : m_category(kDefaultCategory), m_backgroundColour(kDefaultBackgroundColour), m_min(0.0f), m_max(0.0f),
      m_increment(0.0f), m_editable(true)
{
}

// The default constructor runs first, so every slot has its default before an annotation is
// applied: Min(1) followed by Min(5) leaves m_min at 5, and m_max stays 0 without a Max.
UIPropertyEditorHeader::UIPropertyEditorHeader(Annotation const& a0, Annotation const& a1, Annotation const& a2,
                                               Annotation const& a3, Annotation const& a4, Annotation const& a5,
                                               Annotation const& a6, Annotation const& a7, Annotation const& a8,
                                               Annotation const& a9)
    : UIPropertyEditorHeader()
{
    Annotation const* annotations[] = {&a0, &a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9};
    for (Annotation const* annotation : annotations)
        annotation->Apply(*this);
}

UIPropertyEditorHeader& UIPropertyEditorHeader::Create()
{
    return UIPropertyEditorHeaderWrapperUtil::GetPlaceholderHeaderInstance();
}

UIPropertyEditorHeader& UIPropertyEditorHeaderWrapperUtil::GetPlaceholderHeaderInstance()
{
    // Never freed: property definitions held by statics may still reach it during exit.
    static UIPropertyEditorHeader* s_placeholder = [] {
        // The language runs this initialiser once even if several threads arrive together, so they
        // all share one header.
        UIPropertyEditorHeader* header = new UIPropertyEditorHeader();
        header->m_description = kPlaceholderDescription;
        return header;
    }();
    return *s_placeholder;
}

UIPropertyEditorHeaderWrapper::UIPropertyEditorHeaderWrapper(UIPropertyEditorHeader const&)
    : m_header(&UIPropertyEditorHeaderWrapperUtil::GetPlaceholderHeaderInstance())
{
}

} // namespace Vantle
