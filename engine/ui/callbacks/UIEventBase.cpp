#include "ui/callbacks/UIEventBase.h"

namespace Vantle
{

i32 UIEventBase::s_callingDepth = 0;

} // namespace Vantle
