/*
 * Creates, updates or drops a widget's colour-boost effect to match its boost value. The caller's
 * pointer holds the effect between calls, so later changes rewrite its properties.
 */
#include "ui/UIColourBoost.h"

#include "renderer/shaders/DrawEffectContainer.h"
#include "renderer/shaders/EffectDataTypes.h"
#include "renderer/shaders/EffectProperty.h"
#include "renderer/shaders/EffectPropertyList.h"
#include "ui/UserInterfaceManager.h"

namespace Vantle
{
namespace QuoinUI
{

char const* const kColourBoostEffectName = "addColour";
char const* const kColourBoostChannelNames[3] = {"addColourValue_R", "addColourValue_G", "addColourValue_B"};

void SetColourBoostToEffect(_Vector4<float> const& boost, std::unique_ptr<DrawEffectContainer>& effect)
{
    float const channels[3] = {boost.x, boost.y, boost.z};
    // One channel above 0 is enough: (0.2, 0, 0) keeps an effect, while (0, 0, 0) or (-1, 0, 0)
    // frees it.
    if (!(channels[0] > 0.0f || channels[1] > 0.0f || channels[2] > 0.0f))
    {
        effect.reset();
        return;
    }
    // An effect already held is reused; a new one becomes the widget's own.
    if (!effect && UserInterfaceManager::IsInstanceValid())
        effect.reset(UserInterfaceManager::GetInstance()->GetBoostColourEffect());
    if (!effect || effect->GetProperties() == nullptr)
        return;
    for (int channel = 0; channel < 3; ++channel)
    {
        EffectProperty* property = effect->GetProperties()->GetProperty(kColourBoostChannelNames[channel]);
        // A value the effect carries in another form is left alone.
        if (property != nullptr && property->m_type == EffectDataTypes::FLOAT && property->m_count == 1)
            property->Value<float>() = channels[channel];
    }
}

} // namespace QuoinUI
} // namespace Vantle
