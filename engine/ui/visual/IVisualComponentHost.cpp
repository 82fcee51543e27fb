/*
 * Keeps one static, unowned host pointer that starts null; installing another or null simply
 * overwrites it.
 */
#include "ui/visual/IVisualComponentHost.h"

namespace Vantle
{
namespace QuoinUI
{

static IVisualComponentHost* s_visualComponentHost = nullptr;

void SetVisualComponentHost(IVisualComponentHost* host)
{
    s_visualComponentHost = host;
}

IVisualComponentHost* GetVisualComponentHost()
{
    return s_visualComponentHost;
}

} // namespace QuoinUI
} // namespace Vantle
