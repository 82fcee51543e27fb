/*
 * Provides the null object among selected items, with equality resting on the type tag alone
 * because the class adds no state.
 */
#include "uimath/UIManagerSelectedItemEmpty.h"

namespace Vantle
{
namespace QuoinUI
{

const UIManagerSelectedItemEmpty UIManagerSelectedItemEmpty::Instance;

UIManagerSelectedItemEmpty::UIManagerSelectedItemEmpty()
    : UIManagerSelectedItemGeneric(UIManagerSelectedItemType::UIMANAGERSELECTEDITEMTYPE_EMPTY)
{
}

bool UIManagerSelectedItemEmpty::IsEmpty() const
{
    return true;
}

bool UIManagerSelectedItemEmpty::Equals(UIManagerSelectedItemGeneric const& other) const
{
    return other.GetType() == GetType();
}

// Code that clones a selection has to test for null before using the result.
std::unique_ptr<UIManagerSelectedItemGeneric> UIManagerSelectedItemEmpty::Clone() const
{
    return nullptr;
}

AsciiString UIManagerSelectedItemEmpty::ToString() const
{
    return AsciiString("UIManagerSelectedItemEmpty");
}

} // namespace QuoinUI
} // namespace Vantle
