#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// Hands out the next engine-wide type id. The counter starts at 0xF00D0000, so the first id is
/// 0xF00D0001 and no id can meet a component type id (those count up from 1).
u32 __INIT_TYPE_ID();

/// A process-wide id per type T (delegate callee kinds and the like). Each id is assigned once,
/// during the static initialisation of the first source file that uses it.
template <typename T>
struct TypeInfo
{
    static u32 ID;
};

template <typename T>
u32 TypeInfo<T>::ID = __INIT_TYPE_ID();

} // namespace Vantle
