/*
 * Builds the concrete game object, registers its factory with the engine, and joins the player's
 * inventory, store purchases and saved game. Start-up loads the item data and packs before the
 * save, and accepts purchase transactions last. Saving and loading pass the inventory through one
 * XML document in the save file system. The currency display looks its top bar counters up at each
 * use, so it copes with a UI that is not there.
 */
#include "Prototype.h"

#include "core/io/File.h"
#include "core/text/StringHash.h"
#include "game/store/ComponentTextAnimated.h"
#include "game/store/GameAnalytics.h"
#include "services/ServiceManager.h"
#include "services/apple/ApplePurchaseService.h"
#include "services/apple/Provider_Apple.h"
#include "ui/UserInterfaceManager.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

namespace
{
namespace PrototypeLocal
{
const char* const kSaveSystemName = "save";
const char* const kSaveRoot = "save_file";
const char* const kTopBarScreen = "topBar";
const char* const kCashCounter = "@currency";
const char* const kPrismCounter = "@tokenAmount";
const char* const kPrismGankCounter = "@premiumCurrency";
const char* const kNotEnough = "notEnough";

// Set by the constructor and cleared by the destructor of the same object; the object itself is
// owned elsewhere.
Prototype* s_instance = nullptr;

// Hands the factory to the engine when the program starts: the engine sits below the game and
// cannot name it.
struct FactoryRegistration
{
    FactoryRegistration() { Vantle::VantleGame::SetInstanceFactory(&ReturnsAnInstanceOfThisVantleGame); }
};
// Nothing reads this object: constructing it does the registration, so removing it as unused would
// drop the factory.
const FactoryRegistration s_factoryRegistration;

// Saving and loading both take the id from here, so they address the same file system.
u32 SaveSystemId()
{
    return StringHash(kSaveSystemName, static_cast<int>(std::strlen(kSaveSystemName)));
}

// Finds a component below the top bar; null when the UI manager, the bar or the part is missing,
// so callers must test the result.
Vantle::Component* TopBarPart(char const* path)
{
    if (!Vantle::UserInterfaceManager::IsInstanceValid())
    {
        return nullptr;
    }
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* bar = ui->FindComponent(Vantle::AsciiString(kTopBarScreen));
    return bar != nullptr ? ui->FindComponent(bar, Vantle::AsciiString(path)) : nullptr;
}

/// One counter of the top bar brought towards its balance.
void RefreshCounter(char const* path, unsigned long long balance, char const* paid, char const* awarded,
                    unsigned int delayMs, bool setTarget, bool playAnimation)
{
    Vantle::Component* part = TopBarPart(path);
    // The type test must come before the cast below, since a layout may hold another kind of
    // component under this path.
    if (part == nullptr || !part->IsInstanceOf(ComponentTextAnimated::GetTypeInfoStatic()))
    {
        return;
    }
    ComponentTextAnimated* counter = static_cast<ComponentTextAnimated*>(part);
    // Read before the target is set, because the choice of animation compares the old value with
    // the balance. Shown 500 against a balance of 300 plays the paid animation; against 800 it
    // plays the awarded one; equal values play none.
    unsigned long long const shown = counter->GetCurrentValue();
    if (shown != balance && playAnimation)
    {
        counter->PlayAnimationDelayed(Vantle::AsciiString(balance < shown ? paid : awarded), delayMs);
    }
    if (setTarget)
    {
        counter->SetTargetValueWithCurrentAsStartValue(balance);
    }
}
} // namespace PrototypeLocal
} // namespace

const char* const Prototype::kSaveFile = "save.xml";

Vantle::VantleGame* ReturnsAnInstanceOfThisVantleGame()
{
    return new Prototype();
}

Prototype::Prototype() : m_storePurchases(&m_inventory), m_analyticsSent(0)
{
    PrototypeLocal::s_instance = this;
    m_inventory.SetHost(this);
    m_gadgetControl.SetInventory(&m_inventory);
    GameAnalytics::SetState(this);
}

// Takes back the links the constructor made, so that neither the analytics nor the inventory keeps
// a pointer to a destroyed host.
Prototype::~Prototype()
{
    GameAnalytics::SetState(nullptr);
    m_inventory.SetHost(nullptr);
    // A later object may have taken the place; its pointer must then stay.
    if (PrototypeLocal::s_instance == this)
    {
        PrototypeLocal::s_instance = nullptr;
    }
}

Prototype* Prototype::GetInstance()
{
    return PrototypeLocal::s_instance;
}

void Prototype::GameStarted()
{
    m_gadgetControl.Init();
    m_inventory.InitInventoryDataFromJson();
    m_storePurchases.LoadPacks(m_inventory.GetFileSystem());
    // The result is dropped: without a usable save the inventory stays as the steps above left it.
    LoadGame();
    // Charged purchases that an earlier run did not deliver are told at the service layer's
    // first update, which follows now.
    Vantle::Provider_Apple* provider = Vantle::ServiceManager::GetInstance()->GetProvider<Vantle::Provider_Apple>();
    if (provider != nullptr && provider->GetPurchaseService() != nullptr)
    {
        // Set last, so that the packs and the saved inventory are in place before a transaction is
        // told.
        provider->GetPurchaseService()->SetTransactionDelegate(
            Vantle::ApplePurchaseService::TransactionDelegate(&m_storePurchases, &StorePurchases::OnTransaction));
    }
}

bool Prototype::SaveGame()
{
    TiXmlDocument document;
    // TinyXML inserts a copy of the element, so the inventory must be written to the returned one.
    TiXmlElement* root = document.InsertEndChild(TiXmlElement(PrototypeLocal::kSaveRoot))->ToElement();
    m_inventory.SaveInventory(root);
    TiXmlPrinter printer;
    document.Accept(&printer);
    // The file manager writes through a temporary file that replaces the old one on close.
    Vantle::File output(kSaveFile, Vantle::FileOpenMode::FILEOPENMODE_CREATE, PrototypeLocal::SaveSystemId());
    if (!output.Open())
    {
        return false;
    }
    bool const written = output.Write(printer.CStr(), static_cast<unsigned int>(printer.Size()));
    // Close stands on the left so that it also runs after a failed write; with the operands
    // swapped, the short circuit would skip it. Success needs both.
    return output.Close() && written;
}

// The inventory is not touched until the file has been read, parsed and found to have the expected
// root, so a failure leaves it as it was.
bool Prototype::LoadGame()
{
    Vantle::IFileSystemReference files;
    files.m_fileSystemId = PrototypeLocal::SaveSystemId();
    std::vector<u8> bytes;
    if (!files.ReadWholeFile(kSaveFile, bytes))
    {
        return false;
    }
    // The bytes carry no terminating zero of their own, which Parse needs; the string adds it.
    std::string const text(bytes.begin(), bytes.end());
    TiXmlDocument document;
    document.Parse(text.c_str());
    TiXmlElement* root = document.RootElement();
    if (document.Error() || root == nullptr || std::strcmp(root->Value(), PrototypeLocal::kSaveRoot) != 0)
    {
        return false;
    }
    m_inventory.LoadInventory(root);
    return true;
}

void Prototype::UpdateCurrencyDisplay(unsigned int delayMs, bool setTarget, bool playAnimation)
{
    PrototypeLocal::RefreshCounter(PrototypeLocal::kCashCounter, m_inventory.GetCurrentMoney(), "payMoney",
                                   "awardedMoney", delayMs, setTarget, playAnimation);
    PrototypeLocal::RefreshCounter(PrototypeLocal::kPrismCounter, m_inventory.GetCurrentPremium(), "payPremium",
                                   "awardedPremium", delayMs, setTarget, playAnimation);
}

// A false flag gives a null counter just as a missing part does, so both cases skip the animation.
void Prototype::TopBarGank(bool cash, bool premium)
{
    if (Vantle::Component* counter = cash ? PrototypeLocal::TopBarPart(PrototypeLocal::kCashCounter) : nullptr)
    {
        counter->PlayAnimation(Vantle::AsciiString(PrototypeLocal::kNotEnough));
    }
    if (Vantle::Component* counter = premium ? PrototypeLocal::TopBarPart(PrototypeLocal::kPrismGankCounter) : nullptr)
    {
        counter->PlayAnimation(Vantle::AsciiString(PrototypeLocal::kNotEnough));
    }
}

void Prototype::PlayCue(char const*)
{
    // The game's sound cues come with its sound properties, which this build does not have yet.
}

bool Prototype::IsAnalyticSent(int type) const
{
    // The range test guards the shift, which is undefined for a negative count or one of 32 or
    // more. The shift binds tighter than the mask: with sent bits 1000 in binary, type 3 gives 1
    // and type 2 gives 0.
    return type >= 0 && type < 32 && (m_analyticsSent >> type & 1u) != 0;
}

void Prototype::SetAnalyticSent(int type)
{
    // A type outside 0 to 31 has no bit and is ignored, so IsAnalyticSent goes on answering false
    // for it.
    if (type >= 0 && type < 32)
    {
        m_analyticsSent |= 1u << type;
    }
}

char const* Prototype::GetCurrentStateName() const
{
    StateMachine::State const* state = GetCurrentGameState();
    return state != nullptr ? state->GetName()._GetPtr() : nullptr;
}
