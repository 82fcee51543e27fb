/*
 * Sets up the properties shared by shop items, linking members to the names used in the property
 * file. Construction only gives the icon rectangle its starting values; SetupProperty then
 * declares the text keys, the rectangle and the icon texture.
 */
#include "BaseItemProperties.h"

#include "game/base/GamePropertyDeclare.h"
#include "game/base/GamePropertyTexture.h"
#include "game/base/GameTextUtilities.h"

VANTLE_PROPERTY_CLASS_REGISTER(BaseItemProperties, GamePropertyTemplate)

namespace
{
namespace BaseItemPropertiesLocal
{
// What a string key holds until the file names a real string-table entry.
const char* const kStringPlaceholder = "String";
} // namespace BaseItemPropertiesLocal
} // namespace

// The same position and size are repeated as defaults in SetupProperty, so change both together.
BaseItemProperties::BaseItemProperties() : m_shopTexUVPos(0.0f, 0.0f), m_shopTexUVSize(1.0f, 1.0f)
{
}

BaseItemProperties::~BaseItemProperties() = default;

void BaseItemProperties::SetupProperty()
{
    using namespace BaseItemPropertiesLocal;
    Vantle::AsciiString const placeholder(kStringPlaceholder);
    GameProperty* title = DeclareLinkedProperty(this, m_title, "title", placeholder);
    GameProperty* description = DeclareLinkedProperty(this, m_description, "description", placeholder);
    // Only the title and description get the string-table picker; the analytics tag is declared as
    // plain text with the same placeholder.
    for (GameProperty* keyed : {title, description})
    {
        if (keyed != nullptr)
        {
            keyed->StringValues() = MakeStringTablePickerDelegate();
        }
    }
    DeclareLinkedProperty(this, m_analyticTag, "analyticTag", placeholder);
    DeclareLinkedProperty(this, m_shopTexUVPos, "shopTexUVPos", _Vector2<float>(0.0f, 0.0f));
    DeclareLinkedProperty(this, m_shopTexUVSize, "shopTexUVSize", _Vector2<float>(1.0f, 1.0f));
    m_shopIconTex = DeclareTextureProperty(this, "shopIconTex");
}
