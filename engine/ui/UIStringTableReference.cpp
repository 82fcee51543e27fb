/*
 * Deletes a string table only when it is flagged as owned; clearing the pointer makes repeated
 * calls do nothing.
 */
#include "ui/UIStringTableReference.h"

#include "text/StringTable.h"

namespace Vantle
{
namespace QuoinUI
{

void UIStringTableReference::Destroy()
{
    if (m_table != nullptr && m_owned == 1)
        delete m_table;
    m_table = nullptr;
}

} // namespace QuoinUI
} // namespace Vantle
