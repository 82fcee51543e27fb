// The component's per-frame steps and its data-source bindings: noticing that a source changed,
// and converting the JSON value a binding selects to the bound property's type.
#include "ui/components/Component.h"

#include "core/math/Colour.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "definitions/datasources/DataSourcePath.h"
#include "definitions/textforms/Serialization.h"
#include "ui/definitions/DataSourceComponentBinding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace Vantle
{

// The one binding that is still evaluated while a component is disabled, so that data can enable
// it again.
static char const* const kEnabledProperty = "enabled";
static const int kMaxChannel = 255;
static const unsigned int kRealTextCapacity = 64;

namespace
{

/// The change-tag advance of the component tree: never 0 or -1.
i32 AdvanceDataTag(i32 tag)
{
    // A tag of -2 would count up to -1, so it restarts at 1 together with the two reserved values
    // themselves.
    if (tag == -1 || tag == 0 || tag == -2)
        return 1;
    if (tag == 1)
        return 2;
    // Counting in unsigned arithmetic avoids signed overflow: 2147483647 steps to -2147483648, and
    // the negative tags then count up to -2, where the restart at 1 applies.
    return static_cast<i32>(static_cast<u32>(tag) + 1u);
}

bool IsNumber(Json::Value const& value)
{
    Json::ValueType const type = value.type();
    return type == Json::intValue || type == Json::uintValue || type == Json::realValue;
}

bool IsInteger(Json::Value const& value)
{
    // The stored JSON type decides, not the numeric value: 255 is an integer here, while 255.0 is
    // a realValue and is not.
    return value.type() == Json::intValue || value.type() == Json::uintValue;
}

/// A number saturated into [low, high]; reals truncated toward zero. jsoncpp's own conversions
/// fail (by throwing) outside the target's range, so the range is checked here first.
long long ClampedInteger(Json::Value const& value, long long low, long long high)
{
    switch (value.type())
    {
    case Json::intValue:
        return std::clamp(static_cast<long long>(value.asLargestInt()), low, high);
    case Json::uintValue:
        // The comparison is unsigned, so high must not be negative. low is not tested; the callers
        // pass 0 or INT_MIN, and no unsigned value falls below either.
        return value.asLargestUInt() > static_cast<unsigned long long>(high) ? high
                                                                             : static_cast<long long>(value.asLargestUInt());
    case Json::realValue:
    {
        double const real = std::trunc(value.asDouble());
        // NaN would pass through std::clamp unchanged, and casting it to an integer is undefined,
        // so it becomes 0 first.
        if (std::isnan(real))
            return 0;
        // Clamping before the cast keeps the cast defined for huge or infinite reals: 3e10 with
        // the int limits gives 2147483647.
        return static_cast<long long>(std::clamp(real, static_cast<double>(low), static_cast<double>(high)));
    }
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    default:
        return 0;
    }
}

/// The text a value takes when the property must parse it; false for null.
bool TextForm(Json::Value const& value, AsciiString& text)
{
    switch (value.type())
    {
    case Json::nullValue:
        // text is left untouched here, so a caller that ignores the result keeps whatever it held
        // before.
        return false;
    case Json::intValue:
        text = AsciiString(std::to_string(value.asLargestInt()).c_str());
        return true;
    case Json::uintValue:
        text = AsciiString(std::to_string(value.asLargestUInt()).c_str());
        return true;
    case Json::realValue:
    {
        char buffer[kRealTextCapacity];
        // %f writes six decimals, so 0.5 becomes 0.500000.
        std::snprintf(buffer, sizeof(buffer), "%f", value.asDouble());
        text = AsciiString(buffer);
        return true;
    }
    case Json::stringValue:
        text = AsciiString(value.asCString());
        return true;
    case Json::booleanValue:
        text = AsciiString(value.asBool() ? "1" : "0");
        return true;
    default:
        text = AsciiString(value.toStyledString().c_str());
        return true;
    }
}

// The cast is unchecked: T must be exactly the type that the entry's GetType stands for. T is
// deduced from the argument, which is why StoreDirect converts to float, int or unsigned int
// before it calls.
template <typename T>
void Store(UIPropertyMapEntryGeneric* entry, T const& value)
{
    static_cast<UIPropertyMapEntry<T>*>(entry)->SetValue(value);
}

/// A fixed-size array of numbers as floats; false for any other value.
bool ReadFloats(Json::Value const& value, unsigned int count, float* out)
{
    // The count must match exactly; an array of 4 numbers is refused for a vector of 3 rather than
    // cut short.
    if (value.type() != Json::arrayValue || value.size() != count)
        return false;
    for (Json::ArrayIndex index = 0; index < count; ++index)
    {
        // A bad element stops the loop after earlier ones were written: [1, "x", 3] leaves 1 in
        // out[0]. Callers must discard out when the result is false.
        if (!IsNumber(value[index]))
            return false;
        out[index] = static_cast<float>(value[index].asDouble());
    }
    return true;
}

// Out-of-range channels saturate instead of wrapping: 300 gives 255, -5 gives 0 and 127.9 gives
// 127.
int Channel(Json::Value const& value)
{
    return static_cast<int>(ClampedInteger(value, 0, kMaxChannel));
}

/// An object with numeric "r", "g", "b" and an optional "a", or an array of 3 or 4 numbers.
bool ReadColour(Json::Value const& value, Colour& colour)
{
    // All four start as null, so a missing member can be told from a number below: a missing red,
    // green or blue refuses the value, a missing alpha becomes 255.
    Json::Value red, green, blue, alpha;
    if (value.type() == Json::objectValue)
    {
        red = value.get("r", Json::Value());
        green = value.get("g", Json::Value());
        blue = value.get("b", Json::Value());
        alpha = value.get("a", Json::Value());
    }
    else if (value.type() == Json::arrayValue && (value.size() == 3 || value.size() == 4))
    {
        red = value[0];
        green = value[1];
        blue = value[2];
        if (value.size() == 4)
            alpha = value[3];
    }
    else
    {
        return false;
    }
    if (!IsNumber(red) || !IsNumber(green) || !IsNumber(blue))
        return false;
    if (!alpha.isNull() && !IsNumber(alpha))
        return false;
    int const alphaChannel = IsInteger(alpha) ? Channel(alpha) : kMaxChannel;
    colour = Colour(_Vector4<float>(static_cast<float>(Channel(red)), static_cast<float>(Channel(green)),
                                    static_cast<float>(Channel(blue)), static_cast<float>(alphaChannel)));
    return true;
}

/// Sets the entry from a value of a matching kind; false when the value must go the text route.
bool StoreDirect(UIPropertyMapEntryGeneric* entry, Json::Value const& value)
{
    Json::ValueType const kind = value.type();
    bool const numberOrBool = IsNumber(value) || kind == Json::booleanValue;
    // Returning false stores nothing and leaves the value to the caller's text route, so each case
    // checks the whole value before it calls Store.
    switch (entry->GetType())
    {
    // Numbers are compared as doubles, so 0.5 is true and not truncated to false. Arrays and
    // objects are true when they have elements.
    case UIPropertyType::UIPT_bool:
        if (IsNumber(value))
            Store(entry, value.asDouble() != 0.0);
        else if (kind == Json::stringValue)
            Store(entry, Deserialize<bool>(value.asCString()));
        else if (kind == Json::booleanValue)
            Store(entry, value.asBool());
        else if (kind == Json::arrayValue || kind == Json::objectValue)
            Store(entry, value.size() != 0);
        else
            return false;
        return true;
    case UIPropertyType::UIPT_string:
    {
        AsciiString text;
        // The result can be ignored because text starts empty and each kind except null fills it.
        TextForm(value, text);
        Store(entry, text);
        return true;
    }
    case UIPropertyType::UIPT_vector3:
    {
        float values[3];
        if (!ReadFloats(value, 3, values))
            return false;
        Store(entry, _Vector3<float>(values[0], values[1], values[2]));
        return true;
    }
    case UIPropertyType::UIPT_vector2:
    {
        float values[2];
        if (!ReadFloats(value, 2, values))
            return false;
        Store(entry, _Vector2<float>(values[0], values[1]));
        return true;
    }
    case UIPropertyType::UIPT_Vector4:
    {
        float values[4];
        if (!ReadFloats(value, 4, values))
            return false;
        Store(entry, _Vector4<float>(values[0], values[1], values[2], values[3]));
        return true;
    }
    case UIPropertyType::UIPT_float:
        // A string such as "12" is refused here and reaches the property through
        // SetValueFromString instead.
        if (!numberOrBool)
            return false;
        Store(entry, kind == Json::booleanValue ? (value.asBool() ? 1.0f : 0.0f) : static_cast<float>(value.asDouble()));
        return true;
    case UIPropertyType::UIPT_int:
        if (!numberOrBool)
            return false;
        Store(entry, static_cast<int>(ClampedInteger(value, INT_MIN, INT_MAX)));
        return true;
    case UIPropertyType::UIPT_uint:
        if (!numberOrBool)
            return false;
        // Values outside the range saturate and do not wrap: -1 is stored as 0.
        Store(entry, static_cast<unsigned int>(ClampedInteger(value, 0, UINT_MAX)));
        return true;
    case UIPropertyType::UIPT_colour:
    {
        Colour colour;
        if (!ReadColour(value, colour))
            return false;
        Store(entry, colour);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void Component::PreUpdate()
{
    if (!GetFinishedLoading())
        FinishLoading(false);
    // The pending flags stay set while the component is not updating, so the first-update steps
    // are delayed, not lost.
    if (!IsUpdating())
        return;
    if (m_firstUpdatePending != 0)
    {
        // Clearing the flag before the callbacks keeps a nested call from running them twice, and
        // a request raised inside them survives for the next call.
        m_firstUpdatePending = 0;
        FirstUpdate();
        m_onFirstUpdateEvent.Invoke();
    }
    if (m_enabledFirstUpdatePending != 0)
    {
        m_enabledFirstUpdatePending = 0;
        // The tags and the layout are reset before EnabledFirstUpdate, so its code and the event's
        // listeners already see the layout marked invalid.
        m_transformChangeTag = 1;
        m_parentTransformChangeTag = 1;
        m_clippingChangeTag = 1;
        m_parentClippingChangeTag = 1;
        InvalidateLayout();
        EnabledFirstUpdate();
        m_onEnabledFirstUpdateEvent.Invoke();
    }
}

QuoinUI::IDataSourceReference* Component::GetDataSource(AsciiString const& name)
{
    // No source is held at this level: the request climbs from parent to parent and gives null at
    // a component without one.
    return m_parent != nullptr ? m_parent->GetDataSource(name) : nullptr;
}

Component::DataSourceMap Component::GetDataSources()
{
    return m_parent != nullptr ? m_parent->GetDataSources() : DataSourceMap();
}

void Component::RegisterDependentDataSource(SmartPtr<QuoinUI::IDataSourceReference> const& source)
{
    if (source.Get() == nullptr)
        return;
    u32 const current = source->GetModifyCount();
    // Sources are matched by object, not by name, so one source reached under two names gets a
    // single entry.
    auto found = std::find_if(m_dependentDataSources.begin(), m_dependentDataSources.end(),
                              [&](auto const& entry) { return entry.first.Get() == source.Get(); });
    if (found == m_dependentDataSources.end())
    {
        m_dependentDataSources.emplace_back(source, current);
        return;
    }
    // A lower nonzero count is kept on purpose, so a change not yet processed stays visible. With
    // 5 stored and 7 current the entry stays 5 and still reads as out of date; with 9 stored and 3
    // current it becomes 3.
    if (found->second == 0 || found->second > current)
        found->second = current;
}

bool Component::DataSourcesOutOfDate() const
{
    if (m_dataChanged != 0)
        return true;
    for (auto const& entry : m_dependentDataSources)
    {
        // Any difference counts, so a source whose count went down is also seen as changed.
        if (entry.first->GetModifyCount() != entry.second)
            return true;
    }
    return false;
}

void Component::UpdateDataSources()
{
    // This must come before the flag is cleared below. A change seen only through a source's
    // modify count runs the bindings but does not advance the tag.
    if (m_dataChanged != 0)
        m_dataChangeTag = AdvanceDataTag(m_dataChangeTag);
    if (DataSourcesOutOfDate())
    {
        // The flag and the list are reset before the walk, not after it: the walk registers the
        // sources again with their present counts, sources no longer bound drop out, and a change
        // flagged during the walk is kept for the next call.
        m_dataChanged = 0;
        m_dependentDataSources.clear();
        OnDataSourceChanged();
    }
    // Tested after the bindings ran, so a binding that has just switched this component on or off
    // already counts.
    if (IsEnabled())
        UpdateDisabledChildrenDataSources();
}

void Component::UpdateDisabledChildrenDataSources()
{
    // Children culled by a container are enabled again by it, not by their data.
    ForEachWalkedChild([](Component* child) {
        if (!child->IsEnabled())
            child->UpdateDataSourcesWhileDisabled();
    });
}

void Component::UpdateDataSourcesWhileDisabled()
{
    // Neither m_dataChanged nor an older nonzero count is reset on this path. The other bindings
    // are therefore still seen as out of date when UpdateDataSources next runs here.
    if (m_dataBindings.Get() == nullptr || !DataSourcesOutOfDate())
        return;
    auto const& bindings = m_dataBindings->GetBindings();
    auto found = bindings.find(kEnabledProperty);
    if (found != bindings.end())
        SetPropertyFromDataSourcePath(AsciiString(kEnabledProperty), found->second);
}

void Component::OnDataSourceChanged()
{
    if (m_dataBindings.Get() == nullptr)
        return;
    // The set is held for the walk: a property change may make the bindings private meanwhile.
    SmartPtr<QuoinUI::DataSourceComponentBinding> const bindings = m_dataBindings;
    // Remembers the sources by name for this walk, missing ones included, so several bindings to
    // one source cost a single climb through the parents.
    std::vector<std::pair<AsciiString, SmartPtr<QuoinUI::IDataSourceReference>>> resolved;
    static const Json::Value s_null;
    for (auto const& binding : bindings->GetBindings())
    {
        AsciiString const& sourceName = binding.second.GetSourceName();
        auto known = std::find_if(resolved.begin(), resolved.end(),
                                  [&](auto const& entry) { return entry.first.Equals(sourceName); });
        SmartPtr<QuoinUI::IDataSourceReference> source;
        if (known != resolved.end())
        {
            source = known->second;
        }
        else
        {
            source = GetDataSource(sourceName);
            resolved.emplace_back(sourceName, source);
            RegisterDependentDataSource(source);
        }
        // A missing source is treated as null data, which normally sends the property back to its
        // backup value. The local source pointer keeps the object alive while its data is read.
        Json::Value const& value = source.Get() != nullptr ? source->GetData() : s_null;
        SetPropertyFromDataSourcePath(value, AsciiString(binding.first.c_str()), binding.second);
    }
}

void Component::SetPropertyFromDataSourcePath(AsciiString const& propertyName, QuoinUI::DataSourcePath const& path)
{
    static const Json::Value s_null;
    SmartPtr<QuoinUI::IDataSourceReference> const source = GetDataSource(path.GetSourceName());
    if (source.Get() == nullptr)
    {
        SetPropertyFromDataSourcePath(s_null, propertyName, path);
        return;
    }
    // Registering before the property is set records the dependency even when the path selects
    // nothing.
    RegisterDependentDataSource(source);
    SetPropertyFromDataSourcePath(source->GetData(), propertyName, path);
}

void Component::SetPropertyFromDataSourcePath(Json::Value const& value, AsciiString const& propertyName,
                                              QuoinUI::DataSourcePath const& path)
{
    Json::Value const& selected = path.Resolve(value);
    UIPropertyMapEntryGeneric* entry = GetPropertyPtr(propertyName);
    if (entry == nullptr)
        return;
    // Null means the data has nothing to say about this property, so the value from before the
    // binding is restored instead of storing a zero or empty text.
    if (selected.isNull())
    {
        entry->RestoreBackup();
        return;
    }
    // The typed route goes first; only values it refuses are turned into text and parsed by the
    // entry, such as a string bound to a float property.
    if (StoreDirect(entry, selected))
        return;
    AsciiString text;
    if (TextForm(selected, text))
        entry->SetValueFromString(text._GetPtr());
    else
        entry->RestoreBackup();
}

} // namespace Vantle
