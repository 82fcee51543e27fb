#include "ui/definitions/ComponentInstantiationAnimation.h"

namespace Vantle
{

bool ComponentInstantiationAnimation::LoadFromXml(TiXmlElement const&)
{
    // The tracks and keyframes of the element belong to the animation system; the node keeps the
    // animation under its name and SKU so that it can be given to components.
    return true;
}

} // namespace Vantle
