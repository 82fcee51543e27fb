#include "text/fonts/BakedStringTTF.h"

#include "text/fonts/FontInterface.h"

namespace Vantle
{

BakedStringTTF::~BakedStringTTF()
{
    FontInterface::GetInstance()->RemoveStringRef(this);
}

} // namespace Vantle
