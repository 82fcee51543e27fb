/*
 * Keeps one global player pointer, null until installed; a later install replaces the earlier one.
 */
#include "ui/callbacks/IUISoundPlayer.h"

namespace Vantle
{
namespace QuoinUI
{

static IUISoundPlayer* s_soundPlayer = nullptr;

void SetUISoundPlayer(IUISoundPlayer* player)
{
    s_soundPlayer = player;
}

IUISoundPlayer* GetUISoundPlayer()
{
    return s_soundPlayer;
}

} // namespace QuoinUI
} // namespace Vantle
