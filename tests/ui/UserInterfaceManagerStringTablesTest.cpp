/*
 * Checks that the manager's string tables are found by name in any case, and that the first table
 * given for a name stays.
 */
#include "text/StringTable.h"
#include "ui/UserInterfaceManager.h"

#include <gtest/gtest.h>

namespace
{
TEST(UserInterfaceManagerStringTablesTest, ANameKeepsItsFirstTableAndLookupsNeverLoad)
{
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::StringTable first;
    Vantle::StringTable second;
    EXPECT_EQ(ui->GetStringTable("quoinnet"), nullptr);
    ui->AddStringTable("quoinnet", &first);
    ui->AddStringTable("quoinnet", &second);
    ui->AddStringTable(nullptr, &second);
    ui->AddStringTable("empty", nullptr);
    EXPECT_EQ(ui->GetStringTable("quoinnet"), &first);
    EXPECT_EQ(ui->GetStringTable("QUOINNET"), &first);
    EXPECT_EQ(ui->GetStringTable("empty"), nullptr);
    EXPECT_EQ(ui->GetStringTable(nullptr), nullptr);
    // The tables are locals and the manager is a singleton, so the name must go before they do.
    ui->RemoveStringTable("quoinnet");
    EXPECT_EQ(ui->GetStringTable("quoinnet"), nullptr);
}
} // namespace
