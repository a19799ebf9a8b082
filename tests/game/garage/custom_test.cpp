/*
 * Checks the garage's fixed tables: where an accessory sits on each truck, and the city names with
 * their numbers. The three placement tables are first read as a whole to see which items a truck
 * has, then searched through FindPlacement for hits, misses and single values. Cities are
 * converted from name to value and back, and names or numbers outside the list must be refused.
 */
#include "game/garage/custom.hpp"

#include <gtest/gtest.h>

#include "game/common/fleet.hpp"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace lh {
namespace {

using Slot = std::span<const Custom::UpgradePos>;

// The accessory numbers each truck has in a table, in table order.
std::map<std::string, std::vector<int32_t>> ItemsByTruck(Slot table) {
    // Trucks come out sorted by name, while the numbers under a truck keep the order of the
    // table's rows. A truck without rows gets no entry.
    std::map<std::string, std::vector<int32_t>> items;
    for (const auto& p : table) items[std::string(p.truck)].push_back(p.item);
    return items;
}

TEST(CustomTest, EveryTruckHasItsAccessoriesOncePerSlot) {
    // Comparing whole lists checks number, order and repeats together: {1, 2, 2} and {2, 1} both
    // fail against {1, 2}.
    const std::vector<int32_t> oneTwo = {1, 2}, oneToThree = {1, 2, 3};
    for (const auto& [truck, items] : ItemsByTruck(Custom::TopItemsPos)) {
        EXPECT_EQ(items, oneTwo) << truck;
    }
    for (const auto& [truck, items] : ItemsByTruck(Custom::MiddleItemsPos)) {
        // The middle slot has a third accessory for these two trucks, so the expected list depends
        // on the name.
        const bool third = truck == "Volvo" || truck == "Renault";
        EXPECT_EQ(items, third ? oneToThree : oneTwo) << truck;
    }
    for (const auto& [truck, items] : ItemsByTruck(Custom::BottomItemsPos)) {
        EXPECT_EQ(items, oneToThree) << truck;
    }
    // Wrapping each table in a Slot gives the list one element type, whatever the type or length
    // of the tables themselves.
    for (Slot table :
         {Slot(Custom::TopItemsPos), Slot(Custom::MiddleItemsPos), Slot(Custom::BottomItemsPos)}) {
        for (const auto& [truck, items] : ItemsByTruck(table)) {
            // A misspelt truck name in a table would form a group of its own and could pass the
            // checks above; here it fails because no such make exists.
            EXPECT_NE(fleet::FindTruckMake(truck), nullptr) << truck << " is no make";
        }
    }
}

TEST(CustomTest, LookupFindsTheTruckAndItemOrNothing) {
    // One lookup: the table to search, the truck and item asked for, and whether a row should turn
    // up. The first field labels the case in a failure message.
    struct Case {
        const char* what;
        Slot table;
        const char* truck;
        int32_t item;
        bool found;
    };
    // The misses cover an item the truck lacks, item 0 and near names: "volvo" and "Volvo " find
    // nothing, so a name has to match in case and length.
    const Case cases[] = {
        {"middle 3 of Volvo", Custom::MiddleItemsPos, "Volvo", 3, true},
        {"middle 3 of Renault", Custom::MiddleItemsPos, "Renault", 3, true},
        {"middle 3 of Daf", Custom::MiddleItemsPos, "Daf", 3, false},
        {"middle 3 of Scania", Custom::MiddleItemsPos, "Scania", 3, false},
        {"top 3", Custom::TopItemsPos, "Volvo", 3, false},
        {"bottom 3 of Scania", Custom::BottomItemsPos, "Scania", 3, true},
        {"item 0 is none", Custom::BottomItemsPos, "Volvo", 0, false},
        {"unknown truck", Custom::TopItemsPos, "Man", 1, false},
        {"name written differently", Custom::TopItemsPos, "volvo", 1, false},
        {"name with a blank", Custom::BottomItemsPos, "Volvo ", 1, false},
        {"empty name", Custom::MiddleItemsPos, "", 1, false},
    };
    for (const auto& c : cases) {
        const auto* placement = Custom::FindPlacement(c.table, c.truck, c.item);
        // Stops the test when hit and expectation disagree, so the checks below run on rows that
        // were meant to be found.
        ASSERT_EQ(placement != nullptr, c.found) << c.what;
        if (placement) {
            // A hit alone is not enough: the row has to belong to the truck and item that were
            // asked for.
            EXPECT_EQ(placement->truck, c.truck) << c.what;
            EXPECT_EQ(placement->item, c.item) << c.what;
        }
    }
}

TEST(CustomTest, PlacementsKeepTheirAuthoredDigits) {
    // Four rows taken from the three tables are compared with written-out values. An angle of -180
    // is expected in that form and not as the equivalent 180, so tidying the numbers in a table
    // would fail here.
    const auto* volvoMiddle3 = Custom::FindPlacement(Custom::MiddleItemsPos, "Volvo", 3);
    ASSERT_NE(volvoMiddle3, nullptr);
    EXPECT_EQ(volvoMiddle3->pos, Vector3(0.64168f, 0.461f, 1.3107f));
    EXPECT_EQ(volvoMiddle3->rot, Vector3(0, -180, 0));
    EXPECT_EQ(volvoMiddle3->scale, Vector3(0.3587642f, 0.4172243f, 0.4172243f));

    const auto* renaultMiddle1 = Custom::FindPlacement(Custom::MiddleItemsPos, "Renault", 1);
    ASSERT_NE(renaultMiddle1, nullptr);
    EXPECT_EQ(renaultMiddle1->rot, Vector3(-85.85101f, 0, 180));

    const auto* ivecoTop2 = Custom::FindPlacement(Custom::TopItemsPos, "Iveco", 2);
    ASSERT_NE(ivecoTop2, nullptr);
    EXPECT_EQ(ivecoTop2->pos, Vector3(-0.004f, -0.635f, 0.788f));
    EXPECT_EQ(ivecoTop2->scale, Vector3(0.4271807f, 0.4452764f, 0.4452764f));

    const auto* scaniaBottom2 = Custom::FindPlacement(Custom::BottomItemsPos, "Scania", 2);
    ASSERT_NE(scaniaBottom2, nullptr);
    EXPECT_EQ(scaniaBottom2->pos, Vector3(0, -0.276f, 2.686f));
    EXPECT_EQ(scaniaBottom2->rot, Vector3(-1.599f, 0, 180));
    EXPECT_EQ(scaniaBottom2->scale, Vector3(0.4409923f, 0.3481652f, 0.5686393f));
}

TEST(CustomTest, MercedesMiddleOneAndTwoShareAPlacement) {
    const auto* one = Custom::FindPlacement(Custom::MiddleItemsPos, "Mercedes", 1);
    const auto* two = Custom::FindPlacement(Custom::MiddleItemsPos, "Mercedes", 2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // The addresses differ, so these are two rows with equal contents and not one row returned for
    // both numbers. Moving one of them alone breaks the equalities below.
    EXPECT_NE(one, two);
    EXPECT_EQ(one->pos, two->pos);
    EXPECT_EQ(one->rot, two->rot);
    EXPECT_EQ(one->scale, two->scale);
}

TEST(CustomTest, CitiesByNameAndValue) {
    // The numbers are written out so that inserting or reordering a city, which would shift the
    // ones behind it, is noticed.
    const std::pair<const char*, int32_t> cities[] = {
        {"Berlin", 0}, {"Bremen", 1}, {"Leipzig", 2}, {"Frankfurt", 3}, {"Prague", 4},
        {"Munich", 5}, {"Milan", 6},  {"Venice", 7},  {"Vienna", 8},
    };
    for (const auto& [name, value] : cities) {
        const auto city = Custom::CityFromName(name);
        // The name must be known before the optional is read in the next check.
        ASSERT_TRUE(city.has_value()) << name;
        EXPECT_EQ(static_cast<int32_t>(*city), value);
        EXPECT_EQ(Custom::CityName(*city), name);
        EXPECT_EQ(Custom::CityFromValue(value), city);
    }
    // Other case, another spelling, no text and a trailing blank are all refused; names are
    // matched as they stand.
    for (const char* name : {"berlin", "Munchen", "", "Berlin "}) {
        EXPECT_FALSE(Custom::CityFromName(name).has_value()) << name;
    }
    // The values just outside both ends, -1 and kCityCount, and one far beyond are refused, and
    // their name is an empty text.
    for (int32_t value : {-1, Custom::kCityCount, 100}) {
        EXPECT_FALSE(Custom::CityFromValue(value).has_value()) << value;
        EXPECT_EQ(Custom::CityName(static_cast<Custom::Cities>(value)), "");
    }
}

}  // namespace
}  // namespace lh
