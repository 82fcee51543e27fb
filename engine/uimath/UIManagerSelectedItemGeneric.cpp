/*
 * Keeps the type tag set at construction, which lets items be told apart through GetType without a
 * cast.
 */
#include "uimath/UIManagerSelectedItemGeneric.h"

namespace Vantle
{
namespace QuoinUI
{

UIManagerSelectedItemGeneric::UIManagerSelectedItemGeneric(UIManagerSelectedItemType::Type type) : m_type(type)
{
}

UIManagerSelectedItemGeneric::~UIManagerSelectedItemGeneric() = default;

AsciiString UIManagerSelectedItemGeneric::ToString() const
{
    return AsciiString("UIManagerSelectedItemGeneric");
}

} // namespace QuoinUI
} // namespace Vantle
