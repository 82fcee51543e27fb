#pragma once

#include "core/text/AsciiString.h"

#include <vector>

namespace Vantle
{

template <typename T>
class PropertyDefinition;

namespace QuoinUI
{
namespace DropDownSources
{

/// What the drop-down sources read from the layers above this one: the UI manager's fonts and the
/// easing curves' names. The UI installs it with `SetDropDownSourceData`; without it the lists are
/// empty.
class IDropDownSourceData
{
public:
    virtual ~IDropDownSourceData() {}

    virtual std::vector<AsciiString> GetAvailableFontNames() = 0;
    virtual AsciiString GetDefaultFontName() = 0;
    virtual std::vector<AsciiString> GetSerializedLerpFunctions() = 0;
    /// The text of easing curve `value`.
    virtual AsciiString SerializeLerp(int value) = 0;
};

void SetDropDownSourceData(IDropDownSourceData* data);

/// The "fontnames" source: the items become the UI's font names and the UI's default font name,
/// when there is one, becomes the default.
class DSFontNames
{
public:
    template <typename T>
    static void SetDropDownSource(PropertyDefinition<T>& definition);
};

/// The "UIAnimationLerp" source: the items become the easing curves' names and, when the
/// definition has no default yet, curve 0's name becomes the default.
class DSUIAnimationLerp
{
public:
    template <typename T>
    static void SetDropDownSource(PropertyDefinition<T>& definition);
};

/// Only string definitions take items from a source.
template <typename T>
void DSFontNames::SetDropDownSource(PropertyDefinition<T>&)
{
}

template <typename T>
void DSUIAnimationLerp::SetDropDownSource(PropertyDefinition<T>&)
{
}

template <>
void DSFontNames::SetDropDownSource<AsciiString>(PropertyDefinition<AsciiString>& definition);
template <>
void DSUIAnimationLerp::SetDropDownSource<AsciiString>(PropertyDefinition<AsciiString>& definition);

} // namespace DropDownSources
} // namespace QuoinUI
} // namespace Vantle
