/*
 * Holds one record for each of ten property types in a tuple and hands them out by type, so
 * picking a record costs nothing at run time.
 */
#pragma once

#include "definitions/properties/UIPropertyType.h"

#include <tuple>

namespace Vantle
{
namespace QuoinUI
{
namespace Serialization
{

/// One record per property type, each of its own type (`Record<Type>`), found by type.
template <template <UIPropertyType::UIPropertyType> class Record>
class SerializedTypedRecords
{
public:
    template <UIPropertyType::UIPropertyType Type>
    Record<Type>& Get()
    {
        // std::get by type compiles only when the type occurs exactly once in the tuple. A
        // property type without an entry below is therefore a compile error, not a failed lookup.
        return std::get<Record<Type>>(m_records);
    }
    template <UIPropertyType::UIPropertyType Type>
    Record<Type> const& Get() const
    {
        return std::get<Record<Type>>(m_records);
    }

private:
    std::tuple<Record<UIPropertyType::UIPT_bool>, Record<UIPropertyType::UIPT_string>, Record<UIPropertyType::UIPT_vector3>,
               Record<UIPropertyType::UIPT_vector2>, Record<UIPropertyType::UIPT_float>,
               Record<UIPropertyType::UIPT_rotation>, Record<UIPropertyType::UIPT_int>, Record<UIPropertyType::UIPT_uint>,
               Record<UIPropertyType::UIPT_colour>, Record<UIPropertyType::UIPT_Vector4>>
        m_records;
};

} // namespace Serialization
} // namespace QuoinUI
} // namespace Vantle
