#pragma once

#include "core/base/Types.h"

namespace Vantle
{
namespace QuoinUI
{
namespace UIManagerSelectedItemType
{

/// The kind of item the UI manager holds as selected.
enum Type : i32
{
    UIMANAGERSELECTEDITEMTYPE_EMPTY = 0,
};

} // namespace UIManagerSelectedItemType
} // namespace QuoinUI
} // namespace Vantle
