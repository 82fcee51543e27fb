#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "text/IFileSystemReference.h"

#include <map>
#include <memory>
#include <string>

class Inventory;

namespace Vantle
{
class IPurchaseService;
}

/// What the platform store sells for real money: prism packs, and unlocks of catalogue items.
/// Purchases go through the services layer's purchase service for the currency "real"; a charged
/// transaction is delivered into the wallet, written to the save file together with its id, and
/// only then finished. A purchase charged but not delivered (the game stopped in between) is told
/// again by the store at the next start and delivered then; one delivered but not finished is
/// recognised by its id and only finished. A restore unlocks items again but never gives prisms.
///
/// The packs are read from "offlinesettings.json": "data" / "StorePacks" is an array of objects
/// with "productId" (text), and "prisms" (integer) or "item" (a catalogue reference id).
class StorePurchases
{
public:
    static const char* const kCurrency;

    struct Pack
    {
        long long m_prisms = 0;
        std::string m_itemId;
    };

    /// The inventory is not owned: the game object owns both and destroys this first.
    explicit StorePurchases(Inventory* inventory);
    ~StorePurchases();
    StorePurchases(StorePurchases const&) = delete;
    StorePurchases& operator=(StorePurchases const&) = delete;

    /// Reads the packs from the settings file of that file system; false when it does not open.
    bool LoadPacks(Vantle::IFileSystemReference const& files);
    Pack const* FindPack(std::string const& productId) const;

    /// The purchase service to use; null (the default) looks up the service of the currency
    /// "real" at each call. Not owned.
    void SetPurchaseService(Vantle::IPurchaseService* service) { m_service = service; }

    /// Starts a purchase; false for an unknown product, without a service or while one is in
    /// flight.
    bool Buy(std::string const& productId);
    bool IsPurchaseInFlight() const { return m_request != nullptr; }
    /// Asks the store for earlier purchases; `done` hears whether the restore succeeded.
    bool Restore(Vantle::Delegate1<void, bool> const& done);

    /// A transaction no purchase of this run asked for (one from an earlier run, a deferred one,
    /// a restored one): the purchase service's transaction delegate.
    void OnTransaction(i32 status, char const* productId, char const* transactionId);

private:
    class Request;
    friend class Request;

    Vantle::IPurchaseService* Service() const;
    void OnRequestResult(i32 status, char const* productId, char const* transactionId);
    /// Gives the pack once, saves, then finishes the transaction.
    void Deliver(bool restored, std::string const& productId, std::string const& transactionId);

    /// Not owned.
    Inventory* m_inventory;
    Vantle::IPurchaseService* m_service;
    std::map<std::string, Pack> m_packs;
    /// The purchase in flight; the service holds a pointer to it until its result.
    std::unique_ptr<Request> m_request;
};
