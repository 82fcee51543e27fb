/*
 * Provides the fixture on which the Apple service tests stand. SetUp writes the products and
 * configuration files and puts simulated objects behind the static platform instances; Start then
 * brings up the manager and the provider on top of them, and Frame moves everything on by a
 * sixtieth of a second. TearDown goes the other way, layer first.
 */
#pragma once

#include "platform/linux/location/SimulatedLocation.h"
#include "platform/linux/store/SimulatedStoreKit.h"
#include "platform/linux/system/SimulatedSystemPlatform.h"
#include "platform/linux/webview/SimulatedWebViewHost.h"
#include "services/ServiceManager.h"
#include "services/ServiceProviders.h"
#include "services/ServicesTestSupport.h"
#include "services/apple/AppleLocationPlatform.h"
#include "services/apple/AppleStoreKit.h"
#include "services/apple/AppleSystemPlatform.h"
#include "services/apple/AppleWebViewHost.h"
#include "services/apple/Provider_Apple.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The platform provider over this platform's stand-ins, with the bundle's products file.
namespace AppleTestSupport
{
// The price tests depend on these forms: a product with no currency, and one whose currency ends
// in a space that separates it from the number.
const char kProducts[] = R"([
    {"productId": "gems.small", "price": 0.99},
    {"productId": "gems.large", "price": 19.5, "currency": "EUR "},
    {"productId": "doubler", "price": 2.99, "consumable": false}
])";

class AppleTest : public ServicesTestSupport::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Must come before MakeStore, because the store reads its products when it is made.
        VantleTestSupport::WriteFile(m_bundle / Vantle::SimulatedStoreKit::kProductsFile, kProducts);
        WriteConfig("ServiceManager.xml", "<serviceManager/>");
        WriteProviderFile("<provider><IPurchaseService/></provider>");
        Vantle::AppleSystemPlatform::SetInstance(&m_system);
        Vantle::AppleWebViewHost::SetInstance(&m_webViews);
        Vantle::AppleLocationPlatform::SetInstance(&m_location);
        MakeStore();
    }

    void TearDown() override
    {
        // The layer goes while the platform instances are still set, so its services do not
        // outlive what they run on.
        Vantle::ServiceManager::Destroy();
        Vantle::AppleStoreKit::SetInstance(nullptr);
        Vantle::AppleSystemPlatform::SetInstance(nullptr);
        Vantle::AppleWebViewHost::SetInstance(nullptr);
        Vantle::AppleLocationPlatform::SetInstance(nullptr);
        // The store is freed only after the static instance has let go of it.
        m_store.reset();
        ServicesTest::TearDown();
    }

    void WriteProviderFile(const std::string& text) const { WriteConfig("Provider_Apple.xml", text); }

    /// A store stand-in reading the products and the saved queue afresh, as on a new start.
    void MakeStore()
    {
        // Assigning m_store frees the previous store, so the static instance is cleared first and
        // never points at a freed one. To play a restart, destroy the manager before calling this.
        Vantle::AppleStoreKit::SetInstance(nullptr);
        m_store = std::make_unique<Vantle::SimulatedStoreKit>(m_bundle.Path(), m_save.Path());
        Vantle::AppleStoreKit::SetInstance(m_store.get());
    }

    /// Starts the service layer with the platform provider; the provider, or null.
    Vantle::Provider_Apple* Start()
    {
        // The order matters: the manager must exist before the provider is registered, and
        // registration must come before the providers are initialised.
        InitialiseManager();
        Vantle::ServiceProviders::RegisterProvider_Apple();
        Manager()->InitialiseProviders();
        return Provider();
    }

    Vantle::Provider_Apple* Provider() const { return Manager()->GetProvider<Vantle::Provider_Apple>(); }

    /// One frame of the service layer.
    void Frame() const { Manager()->Update(1.0f / 60.0f); }

    // These three are registered by address and keep their state when the manager is destroyed
    // within a test; only the store is made anew.
    Vantle::SimulatedSystemPlatform m_system;
    Vantle::SimulatedWebViewHost m_webViews;
    Vantle::SimulatedLocation m_location;
    std::unique_ptr<Vantle::SimulatedStoreKit> m_store;
};
} // namespace AppleTestSupport
