/*
 * Links the two members to the keys "gadget" and "gadgetSlot" after the base's own properties,
 * with GADGET_NONE and slot 0 as their defaults.
 */
#include "GadgetItemProperties.h"

#include "game/base/GamePropertyDeclare.h"

VANTLE_PROPERTY_CLASS_REGISTER(GadgetItemProperties, BaseItemProperties)

GadgetItemProperties::GadgetItemProperties() : m_gadget(GadgetType::GADGET_NONE), m_gadgetSlot(0)
{
}

GadgetItemProperties::~GadgetItemProperties() = default;

void GadgetItemProperties::SetupProperty()
{
    BaseItemProperties::SetupProperty();
    DeclareLinkedProperty(this, m_gadget, "gadget", GadgetType::GADGET_NONE);
    DeclareLinkedProperty(this, m_gadgetSlot, "gadgetSlot", 0);
}
