#pragma once

#include "game/store/IInventoryHost.h"
#include "game/store/Inventory.h"

#include "core/io/AtomicFile.h"
#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"

#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

// What the store's tests share: a game-object side that records what the store asks of it and
// keeps the save document in a file, and a log of the game events the store sends.
namespace StoreTestSupport
{

/// Records the store's calls; with a path, each save writes the document there atomically.
class RecordingHost : public IInventoryHost
{
public:
    RecordingHost(Inventory& inventory, std::string savePath = std::string())
        : m_inventory(inventory), m_savePath(std::move(savePath))
    {
        m_inventory.SetHost(this);
    }
    ~RecordingHost() override { m_inventory.SetHost(nullptr); }

    void UpdateCurrencyDisplay(unsigned int, bool, bool) override { ++m_displayUpdates; }
    void TopBarGank(bool cash, bool premium) override { m_ganks.push_back(std::string(cash ? "cash" : "") + (premium ? "premium" : "")); }
    bool SaveGame() override
    {
        ++m_saves;
        if (m_savePath.empty())
        {
            return true;
        }
        TiXmlDocument document;
        TiXmlElement* root = document.InsertEndChild(TiXmlElement("save_file"))->ToElement();
        m_inventory.SaveInventory(root);
        TiXmlPrinter printer;
        document.Accept(&printer);
        bool const written = Vantle::AtomicFile::Write(m_savePath, printer.CStr(), printer.Size());
        if (written && m_afterSave)
        {
            m_afterSave();
        }
        return written;
    }
    void PlayCue(char const* name) override { m_cues.push_back(name); }
    bool IsAnalyticSent(int type) const override { return (m_analyticsSent >> type & 1u) != 0; }
    void SetAnalyticSent(int type) override { m_analyticsSent |= 1u << type; }

    /// Reads the saved document into the inventory; false when there is none.
    bool Load()
    {
        TiXmlDocument document;
        if (!document.LoadFile(m_savePath.c_str()) || document.RootElement() == nullptr)
        {
            return false;
        }
        m_inventory.LoadInventory(document.RootElement());
        return true;
    }

    Inventory& m_inventory;
    std::string m_savePath;
    /// Runs after each written save: a test ends its process there.
    std::function<void()> m_afterSave;
    int m_displayUpdates = 0;
    int m_saves = 0;
    std::vector<std::string> m_ganks;
    std::vector<std::string> m_cues;
    unsigned int m_analyticsSent = 0;
};

/// The store's events as "name KEY=value ...", for the keys the store sets.
class EventLog
{
public:
    EventLog()
    {
        for (char const* name : kNames)
        {
            Vantle::EventManager::GetInstance()->AddListener(name, Vantle::EventManager::ListenerDelegate(this, &EventLog::Hear));
        }
    }
    ~EventLog()
    {
        for (char const* name : kNames)
        {
            Vantle::EventManager::GetInstance()->RemoveListener(name,
                                                                Vantle::EventManager::ListenerDelegate(this, &EventLog::Hear));
        }
    }
    EventLog(EventLog const&) = delete;
    EventLog& operator=(EventLog const&) = delete;

    std::vector<std::string> m_lines;

private:
    static constexpr char const* kNames[] = {"prismSpend", "cashSpend", "firstPrismSpend", "firstCashSpend",
                                             "prismSpendCash", "firstPrismSpendCash", "cashPurchase"};
    static constexpr char const* kKeys[] = {"ITEM_NAME", "PRISM_SPENT", "CASH_SPENT", "CASH_PACK", "CASH_PACK_COST",
                                            "CASH_BOUGHT"};

    void Hear(Vantle::Event const& event)
    {
        std::string line = event.GetName();
        for (char const* key : kKeys)
        {
            Vantle::EventValue const* value = nullptr;
            if (event.GetValue(key, &value))
            {
                line += std::string(" ") + key + "=" + event.AsString(key)._GetPtr();
            }
        }
        m_lines.push_back(line);
    }
};

} // namespace StoreTestSupport
