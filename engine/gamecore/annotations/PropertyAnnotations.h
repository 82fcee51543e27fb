#pragma once

#include "core/math/Colour.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"

#include <vector>

namespace Vantle
{

class UIPropertyEditorHeader;

namespace GameCore
{
namespace PropertyAnnotations
{

namespace Abstract
{

/// Fills one slot of a property's editor header. A plain base object fills nothing: callers pass
/// one where they want no annotation.
class AbstractAnnotation
{
public:
    virtual ~AbstractAnnotation() {}
    virtual void Apply(UIPropertyEditorHeader& header) const;
};

/// The base of the text annotations: one text interned in the default table.
class AbstractAnnotationString : public AbstractAnnotation
{
public:
    explicit AbstractAnnotationString(char const* text) : m_text(text) {}

protected:
    QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> m_text;
};

} // namespace Abstract

class Category : public Abstract::AbstractAnnotationString
{
public:
    explicit Category(char const* text) : AbstractAnnotationString(text) {}
    void Apply(UIPropertyEditorHeader& header) const override;
};

class FriendlyName : public Abstract::AbstractAnnotationString
{
public:
    explicit FriendlyName(char const* text) : AbstractAnnotationString(text) {}
    void Apply(UIPropertyEditorHeader& header) const override;
};

class Description : public Abstract::AbstractAnnotationString
{
public:
    explicit Description(char const* text) : AbstractAnnotationString(text) {}
    void Apply(UIPropertyEditorHeader& header) const override;
};

class EditorParam : public Abstract::AbstractAnnotationString
{
public:
    explicit EditorParam(char const* text) : AbstractAnnotationString(text) {}
    void Apply(UIPropertyEditorHeader& header) const override;
};

class SortPriority : public Abstract::AbstractAnnotationString
{
public:
    explicit SortPriority(char const* text) : AbstractAnnotationString(text) {}
    void Apply(UIPropertyEditorHeader& header) const override;
};

class DropDownSource : public Abstract::AbstractAnnotationString
{
public:
    explicit DropDownSource(char const* text) : AbstractAnnotationString(text) {}
    void Apply(UIPropertyEditorHeader& header) const override;
};

class BackgroundColour : public Abstract::AbstractAnnotation
{
public:
    explicit BackgroundColour(Colour colour) : m_colour(colour) {}
    void Apply(UIPropertyEditorHeader& header) const override;

private:
    Colour m_colour;
};

class Min : public Abstract::AbstractAnnotation
{
public:
    explicit Min(float value) : m_value(value) {}
    void Apply(UIPropertyEditorHeader& header) const override;

private:
    float m_value;
};

class Max : public Abstract::AbstractAnnotation
{
public:
    explicit Max(float value) : m_value(value) {}
    void Apply(UIPropertyEditorHeader& header) const override;

private:
    float m_value;
};

class Increment : public Abstract::AbstractAnnotation
{
public:
    explicit Increment(float value) : m_value(value) {}
    void Apply(UIPropertyEditorHeader& header) const override;

private:
    float m_value;
};

class Editable : public Abstract::AbstractAnnotation
{
public:
    explicit Editable(bool editable) : m_editable(editable) {}
    void Apply(UIPropertyEditorHeader& header) const override;

private:
    bool m_editable;
};

/// The entries a property's drop-down offers.
class DropDowns : public Abstract::AbstractAnnotation
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> Entry;

    /// Takes the entries; the source is left empty.
    explicit DropDowns(std::vector<Entry>& entries);
    /// Exactly these two entries, in this order.
    DropDowns(Entry const& first, Entry const& second);
    /// Replaces the header's drop-down list with a copy of these entries.
    void Apply(UIPropertyEditorHeader& header) const override;

private:
    std::vector<Entry> m_entries;
};

} // namespace PropertyAnnotations
} // namespace GameCore
} // namespace Vantle
