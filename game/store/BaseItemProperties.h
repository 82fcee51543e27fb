#pragma once

#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "properties/GamePropertyTemplate.h"

class GamePropertyTexture;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(BaseItemProperties, GamePropertyTemplate)
/// What every shop item of the gadget property file has: its name and description keys in the
/// string table, its analytics tag and its icon. The child's id is the item's name.
class BaseItemProperties : public BaseItemPropertiesIntermediate
{
public:
    BaseItemProperties();
    ~BaseItemProperties() override;

    void SetupProperty() override;

    Vantle::AsciiString m_title;
    Vantle::AsciiString m_description;
    Vantle::AsciiString m_analyticTag;
    _Vector2<float> m_shopTexUVPos;
    _Vector2<float> m_shopTexUVSize;
    /// The icon's texture; screens load its "File Path" with ".tex" appended.
    _GamePropertyPtr<GamePropertyTexture> m_shopIconTex;
};
