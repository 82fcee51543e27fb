#pragma once

#include "BaseItemProperties.h"
#include "GadgetType.h"

VANTLE_PROPERTY_CLASS_INTERMEDIATE(GadgetItemProperties, BaseItemProperties)
/// A gadget of the shop: the gadget it grants when equipped and the loadout slot it fits.
class GadgetItemProperties : public GadgetItemPropertiesIntermediate
{
public:
    GadgetItemProperties();
    ~GadgetItemProperties() override;

    void SetupProperty() override;

    GadgetType::GadgetType m_gadget;
    GadgetSlotType m_gadgetSlot;
};
