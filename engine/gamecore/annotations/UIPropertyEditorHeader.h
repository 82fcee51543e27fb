#pragma once

#include "core/math/Colour.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"

#include <vector>

namespace Vantle
{

namespace GameCore
{
namespace PropertyAnnotations
{
namespace Abstract
{
class AbstractAnnotation;
} // namespace Abstract
} // namespace PropertyAnnotations
} // namespace GameCore

/// The editor metadata of one property: how a property grid labels, groups, limits and offers it.
class UIPropertyEditorHeader
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> Text;
    typedef std::vector<Text> TextList;
    typedef GameCore::PropertyAnnotations::Abstract::AbstractAnnotation Annotation;

    /// All slots at their defaults.
    UIPropertyEditorHeader();
    /// The defaults, then each annotation applied in argument order: when two fill the same slot
    /// the later wins. Plain base annotations fill nothing.
    UIPropertyEditorHeader(Annotation const& a0, Annotation const& a1, Annotation const& a2, Annotation const& a3,
                           Annotation const& a4, Annotation const& a5, Annotation const& a6, Annotation const& a7,
                           Annotation const& a8, Annotation const& a9);

    /// The shared placeholder header.
    static UIPropertyEditorHeader& Create();

    Text m_category;
    Text m_friendlyName;
    Text m_description;
    Colour m_backgroundColour;
    Text m_editorParam;
    Text m_sortPriority;
    TextList m_dropDowns;
    /// Filled by no annotation; kept for editors.
    TextList m_secondList;
    Text m_dropDownSource;
    float m_min;
    float m_max;
    float m_increment;
    bool m_editable;
};

/// What a property definition keeps: without an editor, always the shared placeholder header.
class UIPropertyEditorHeaderWrapper
{
public:
    /// Refers to the placeholder whatever header is given; the given one is not kept.
    explicit UIPropertyEditorHeaderWrapper(UIPropertyEditorHeader const& header);
    ~UIPropertyEditorHeaderWrapper() { m_header = nullptr; }

    UIPropertyEditorHeader const& Get() const { return *m_header; }

private:
    /// Not owning: the placeholder lives until exit.
    UIPropertyEditorHeader const* m_header;
};

namespace UIPropertyEditorHeaderWrapperUtil
{
/// The header every property definition refers to where there is no editor; built on first use,
/// never freed before exit.
UIPropertyEditorHeader& GetPlaceholderHeaderInstance();
} // namespace UIPropertyEditorHeaderWrapperUtil

} // namespace Vantle
