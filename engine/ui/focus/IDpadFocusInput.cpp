/*
 * Keeps one shared input pointer, null until one is installed; the setter replaces it without
 * deleting the old one.
 */
#include "ui/focus/IDpadFocusInput.h"

namespace Vantle
{
namespace QuoinUI
{

static IDpadFocusInput* s_dpadFocusInput = nullptr;

void SetDpadFocusInput(IDpadFocusInput* input)
{
    s_dpadFocusInput = input;
}

IDpadFocusInput* GetDpadFocusInput()
{
    return s_dpadFocusInput;
}

} // namespace QuoinUI
} // namespace Vantle
