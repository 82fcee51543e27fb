#pragma once

#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/UIIDStringPairMap.h"

namespace Vantle
{
namespace QuoinUI
{

/// Keys match by identity, else by text ignoring ASCII case.
struct UIIDStringCaseInsensitiveMatch
{
    template <typename Key>
    static bool Matches(Key const& stored, Key const& key)
    {
        return stored.Equals(key);
    }
};

/// A flat map of interned names to values in insertion order; keys match by identity, else by
/// text ignoring ASCII case. Small maps (layers, SKUs) where a scan beats a tree.
template <typename Value, typename Table = Internal::IDStringTableDefault>
class UIIDStringValueMapCaseInsensitive : public UIIDStringPairMap<Value, Table, UIIDStringCaseInsensitiveMatch>
{
};

} // namespace QuoinUI
} // namespace Vantle
