#pragma once

#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/UIIDStringPairMap.h"

namespace Vantle
{
namespace QuoinUI
{

/// Keys match by identity, else by exact text.
struct UIIDStringExactTextMatch
{
    template <typename Key>
    static bool Matches(Key const& stored, Key const& key)
    {
        return stored.Equals(key.GetValue());
    }
};

/// A flat map of interned names to values in insertion order; keys match by identity, else by
/// exact text. Callback maps of screens and the UI manager.
template <typename Value, typename Table = Internal::IDStringTableDefault>
class UIIDStringValueMap : public UIIDStringPairMap<Value, Table, UIIDStringExactTextMatch>
{
};

} // namespace QuoinUI
} // namespace Vantle
