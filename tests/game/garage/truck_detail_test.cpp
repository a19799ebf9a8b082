/*
 * Plays the customise shop through its own buttons and compares the preview truck, the running
 * total and what Prefs holds. The fixture saves a Volvo before the scene loads and opens the shop
 * afterwards, so each test starts with a preview and an empty total. Colour and accessory presses
 * change just the preview and the total; Apply followed by Sure/Bg/Yes charges the money, writes
 * Prefs and refits the driving truck. Removed objects can stay in the hierarchy until a frame has
 * passed, so tests step before they look for what should be gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/layers.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/texture.hpp"
#include "game/garage/mouse_orbit.hpp"
#include "tests/game/garage/garage_fixture.hpp"

namespace lh::test {
namespace {

// The shop opened on a truck that can be painted, with money to spend.
class Customising : public GarageFixture {
  protected:
    // The colour setters take no truck name and write for the current truck, so SetCurrentTruck
    // has to come before them. All of this must be saved before Load, which builds the scene from
    // it.
    void SetUp() override {
        Own("Volvo");
        Prefs::SetCurrentTruck("Volvo");
        Prefs::SetTruckTopColor("Red");
        Prefs::SetTruckBottomColor("Red");
        Load();
        Prefs::SetMoney(10000);
        Open();
    }
    // A fatal assertion ends just this helper. When SetUp calls it, gtest then skips the test
    // body, but after a later Open() inside a test the body runs on.
    void Open() { ASSERT_TRUE(Press(G("Garage/Title/ShowCustomise"))); }
    static std::string C(std::string_view path) { return G("Customise/") + std::string(path); }
    // The label is the shop's source for the price, so a text set here before the press decides
    // what the option costs.
    static void SetPriceText(const std::string& option, const std::string& text) {
        ComponentAtPath<Text>(C("Options/" + option + "/Price"))->text = text;
    }
    static GameObject* Preview() { return Shop()->truck.Get(); }
    static GameObject* Fitted(GameObject* truck, const std::string& slot) {
        // The top slot hangs below the head, as Chassis/Head/Upgrade/Top, while the others sit
        // directly below the chassis, as in Chassis/Upgrade/Bottom.
        GameObject* holder = DescendantByPath(
            truck, std::string("Chassis/") + (slot == "Top" ? "Head/" : "") + "Upgrade/" + slot);
        if (!holder) return nullptr;
        for (Transform* child : holder->transform().children()) {
            // A replaced accessory is still listed as a child until the frame ends. Skipping those
            // marked for destruction keeps it from passing as the fitted one.
            if (!child->gameObject().destroyRequested()) return &child->gameObject();
        }
        return nullptr;
    }
    // Paint is the detail texture of the part's first material, so comparing it with a
    // Truck/Colors texture tells the colour. A part without a renderer gives null.
    static std::shared_ptr<Texture> Detail(GameObject* truck, const char* part) {
        auto* r = ComponentUnderPath<MeshRenderer>(truck, std::string("Chassis/") + part);
        return r ? r->materials()[0]->GetTexture("_DetailAlbedoMap") : nullptr;
    }
};

TEST_F(Customising, OpeningBuildsAStrippedPreviewOfTheDrivenTruck) {
    GameObject* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->name, "Volvo(Clone)");
    EXPECT_TRUE(Shown("Assets/TruckDetail"));
    EXPECT_TRUE(Shown(C("Colors")));
    EXPECT_EQ(ComponentAtPath<MouseOrbit>("Assets/TruckDetail/Camera")->target.Get(), preview);
    EXPECT_EQ(RenderSettings::reflectionIntensity, 1);
    // The interior is gone from the hierarchy only after a frame has passed.
    Step(0.02f);
    EXPECT_EQ(DescendantByPath(preview, "Chassis/Head/Interior"), nullptr);
    for (auto* r : preview->GetComponentsInChildren<MeshRenderer>(true)) {
        EXPECT_EQ(r->gameObject().layer, Layers::kUpgrade);
        EXPECT_EQ(r->gameObject().tag, "Untagged");
    }
    // The escaped bytes are the euro sign in UTF-8. A zero sum reads "0,00", while other sums
    // carry no decimals, as in "€ 800".
    EXPECT_EQ(TextAt(C("Apply/Text")), "Total : \xE2\x82\xAC 0,00");
    for (const auto& line : errors) ADD_FAILURE() << line;
}

// The total is 500 for each part whose colour differs from the saved one, however many presses led
// there. Blue then green on the body stays at 500, black on the head makes 1000, and going back to
// the saved red takes off 500 per part until 0 is left.
TEST_F(Customising, TwoNewColoursForOnePartCountFiveHundredOnceAndTheSavedOneNothing) {
    ASSERT_TRUE(Press(C("Colors/Body/Blue")));
    EXPECT_EQ(Shop()->total, 500);
    ASSERT_TRUE(Press(C("Colors/Body/Green")));
    EXPECT_EQ(Shop()->total, 500);
    EXPECT_EQ(Detail(Preview(), "Body"), Textures().Find("Truck/Colors/Green"));
    ASSERT_TRUE(Press(C("Colors/Head/Black")));
    EXPECT_EQ(Shop()->total, 1000);
    ASSERT_TRUE(Press(C("Colors/Body/Red")));
    EXPECT_EQ(Shop()->total, 500);
    ASSERT_TRUE(Press(C("Colors/Head/Red")));
    EXPECT_EQ(Shop()->total, 0);
    // The driving truck keeps its paint until the change is applied.
    EXPECT_EQ(Detail(PlayerTruck(), "Head"), Textures().Find("Truck/Colors/Red"));
}

TEST_F(Customising, AnotherAccessoryInTheSameSlotReplacesItsPriceAndRemoveTakesItBack) {
    // Two different prices show that the second choice replaces the first: the total goes from
    // 1200 to 800, not to 2000.
    SetPriceText("Bottom/2", "\xE2\x82\xAC 1,200");
    SetPriceText("Bottom/3", "\xE2\x82\xAC 800");
    ASSERT_TRUE(Press(C("Options/Bottom/2")));
    EXPECT_EQ(Shop()->total, 1200);
    ASSERT_TRUE(Press(C("Options/Bottom/3")));
    EXPECT_EQ(Shop()->total, 800);
    EXPECT_EQ(Shop()->selectedBottom, 3);
    EXPECT_TRUE(Shown(C("Options/Bottom/3/Selected")));
    EXPECT_FALSE(Shown(C("Options/Bottom/2/Selected")));
    EXPECT_EQ(TextAt(C("Apply/Text")), "Total : \xE2\x82\xAC 800");
    EXPECT_EQ(TextAt(C("Sure/Bg/Text")),
              "Are you sure? Do you want to apply changes for \xE2\x82\xAC 800 ?");
    ASSERT_TRUE(Press(C("Options/Bottom/Remove")));
    EXPECT_EQ(Shop()->total, 0);
    EXPECT_EQ(Shop()->selectedBottom, 0);
    Step(0.02f);
    EXPECT_EQ(Fitted(Preview(), "Bottom"), nullptr);
    // The Remove button is offered only while the slot holds something.
    EXPECT_FALSE(Shown(C("Options/Bottom/Remove")));
}

// The dot groups thousands just as the comma does, so "1.500" is 1500 and not one and a half.
TEST_F(Customising, APriceWithAThousandsDotReadsAsWholeEuros) {
    SetPriceText("Top/1", "\xE2\x82\xAC 1.500");
    ASSERT_TRUE(Press(C("Options/Top/1")));
    EXPECT_EQ(Shop()->total, 1500);
}

// A text without digits must not count as a price of zero. The choice is dropped, nothing is
// fitted, and a single error is logged.
TEST_F(Customising, AnUnreadablePriceRefusesTheAccessoryRatherThanGiveItAway) {
    SetPriceText("Top/1", "Free");
    ASSERT_TRUE(Press(C("Options/Top/1")));
    EXPECT_EQ(Shop()->selectedTop, 0);
    EXPECT_EQ(Shop()->total, 0);
    Step(0.02f);
    EXPECT_EQ(Fitted(Preview(), "Top"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    errors.clear();
}

TEST_F(Customising, AnOwnedAccessoryCostsNothingAndIsStillStored) {
    // Item 2 is marked as bought before it is chosen, so it adds 0 to the total. Apply must still
    // write it as the fitted item, with the 10000 untouched.
    Prefs::SetBoughtTopItem("Volvo", 2);
    ASSERT_TRUE(Press(C("Options/Top/2")));
    EXPECT_EQ(Shop()->total, 0);
    ASSERT_TRUE(Press(C("Apply")));
    ASSERT_TRUE(Press(C("Sure/Bg/Yes")));
    EXPECT_EQ(Prefs::TruckTopItem(), 2);
    EXPECT_EQ(Prefs::Money(), 10000);
}

TEST_F(Customising, ApplyingChargesStoresAndRefitsTheDrivingTruck) {
    ASSERT_TRUE(Press(C("Colors/Head/Blue")));
    ASSERT_TRUE(Press(C("Options/Top/1")));     // € 1,000
    ASSERT_TRUE(Press(C("Options/Middle/2")));  // € 1,500
    ASSERT_TRUE(Press(C("Options/Bottom/3")));  // € 2,000
    // 500 for the head colour plus 1000, 1500 and 2000 for the accessories makes 5000, which
    // leaves 5000 of the starting 10000.
    EXPECT_EQ(Shop()->total, 5000);
    ASSERT_TRUE(Press(C("Apply")));
    ASSERT_TRUE(Shown(C("Sure")));
    ASSERT_TRUE(Press(C("Sure/Bg/Yes")));

    EXPECT_EQ(Prefs::Money(), 5000);
    EXPECT_EQ(Prefs::MoneySpent(), 5000);
    // The head's colour is saved as the top colour and the body's as the bottom one. Only the head
    // was painted, so the bottom stays red.
    EXPECT_EQ(Prefs::TruckTopColor(), "Blue");
    EXPECT_EQ(Prefs::TruckBottomColor(), "Red");
    EXPECT_EQ(Prefs::TruckTopItem(), 1);
    EXPECT_EQ(Prefs::TruckMiddleItem(), 2);
    EXPECT_EQ(Prefs::TruckBottomItem(), 3);
    EXPECT_TRUE(Prefs::GetBoughtTopItem("Volvo", 1));
    EXPECT_TRUE(Prefs::GetBoughtMiddleItem("Volvo", 2));
    EXPECT_TRUE(Prefs::GetBoughtBottomItem("Volvo", 3));
    EXPECT_FALSE(Shown(C("")));
    EXPECT_FALSE(Shown("Assets/TruckDetail"));
    EXPECT_EQ(TextAt(G("Garage/Title/Balance")), "\xE2\x82\xAC 5,000");
    Step(0.02f);
    GameObject* truck = PlayerTruck();
    EXPECT_EQ(Detail(truck, "Head"), Textures().Find("Truck/Colors/Blue"));
    for (const char* slot : {"Top", "Middle", "Bottom"})
        EXPECT_NE(Fitted(truck, slot), nullptr) << slot;
    // What was chosen is now what is saved, so nothing is left to pay.
    EXPECT_EQ(Shop()->total, 0);
}

TEST_F(Customising, WithoutTheMoneyNothingIsStoredOrChargedAndTheChoiceStays) {
    // One euro less than the 1,000 of the accessory, which tests the refusal right at its limit.
    Prefs::SetMoney(999);
    ASSERT_TRUE(Press(C("Options/Top/1")));
    ASSERT_TRUE(Press(C("Apply")));
    ASSERT_TRUE(Press(C("Sure/Bg/Yes")));
    EXPECT_TRUE(Shown(C("NoMoney")));
    EXPECT_EQ(Prefs::Money(), 999);
    EXPECT_EQ(Prefs::TruckTopItem(), 0);
    EXPECT_FALSE(Prefs::GetBoughtTopItem("Volvo", 1));
    EXPECT_EQ(Shop()->total, 1000);
    EXPECT_EQ(Shop()->selectedTop, 1);
    ASSERT_TRUE(Press(C("NoMoney/Bg/Close")));
    EXPECT_FALSE(Shown(C("NoMoney")));
}

// Close hides the shop without dropping the choice, so the same truck's shop opens again with its
// 1000 still to pay.
TEST_F(Customising, PendingChoicesStayOnThePreviewUntilTheTruckChanges) {
    ASSERT_TRUE(Press(C("Options/Top/1")));
    ASSERT_TRUE(Press(C("Close")));
    EXPECT_FALSE(Shown("Assets/TruckDetail"));
    Open();
    EXPECT_EQ(Shop()->total, 1000);
    EXPECT_EQ(Shop()->selectedTop, 1);
}

TEST_F(Customising, ClosingGivesTheSceneItsReflectionBack) {
    ASSERT_TRUE(Press(C("Close")));
    // The value is set while the shop is closed. Open has to remember this 0.4 before it sets 1,
    // and Close has to put it back; set while open, it would be overwritten on closing.
    RenderSettings::reflectionIntensity = 0.4f;
    Open();
    EXPECT_EQ(RenderSettings::reflectionIntensity, 1);
    ASSERT_TRUE(Press(C("Close")));
    EXPECT_FLOAT_EQ(RenderSettings::reflectionIntensity, 0.4f);
}

TEST_F(Customising, ClosingTheMenuOverTheShopAndOpeningItAgainBringsThePreviewBack) {
    // Hiding the parent panel bypasses the Close button, so the shop has to put the preview and
    // the reflection away when it is merely deactivated, and bring them back when it is activated.
    SetActiveIfFound(FindIncludingHidden("UI/SettingsPanel"), false);
    EXPECT_FALSE(Shown("Assets/TruckDetail"));
    EXPECT_FLOAT_EQ(RenderSettings::reflectionIntensity, Shop()->refIntencity);
    SetActiveIfFound(FindIncludingHidden("UI/SettingsPanel"), true);
    EXPECT_TRUE(Shown(C("")));
    EXPECT_TRUE(Shown("Assets/TruckDetail"));
    EXPECT_EQ(RenderSettings::reflectionIntensity, 1);
}

TEST_F(Customising, AnotherTrucksShopStartsFromThatTrucksOwnAccessories) {
    // The Volvo's pending roof bar must not travel to the Daf and be stored there for free.
    ASSERT_TRUE(Press(C("Options/Top/2")));
    // Closing without Apply leaves the choice pending at the moment the truck changes.
    ASSERT_TRUE(Press(C("Close")));
    Own("Daf");
    List()->Drive("Daf");
    Step(0.02f);
    Open();
    EXPECT_EQ(Shop()->selectedTop, 0);
    EXPECT_EQ(Shop()->total, 0);
    ASSERT_TRUE(Press(C("Apply")));
    ASSERT_TRUE(Press(C("Sure/Bg/Yes")));
    EXPECT_EQ(Prefs::TruckTopItem(), 0);
    EXPECT_FALSE(Prefs::GetBoughtTopItem("Daf", 2));
}

TEST_F(Customising, AnAccessoryWithoutAPlacementRowIsStillTheOneStored) {
    ASSERT_TRUE(Press(C("Close")));
    Own("Daf");
    List()->Drive("Daf");
    Step(0.02f);
    Open();
    // Called directly, with the item number before the slot. The selection must be recorded even
    // when there is no place to put a model, because Apply stores the selection.
    Shop()->InstiateItem(3, "Middle");  // the Daf has no row for it
    EXPECT_EQ(Shop()->selectedMiddle, 3);
    ASSERT_TRUE(Press(C("Apply")));
    ASSERT_TRUE(Press(C("Sure/Bg/Yes")));
    EXPECT_EQ(Prefs::TruckMiddleItem(), 3);
}

// Only the colour section is hidden for the Renault; its accessories stay on offer.
TEST_F(Customising, TheStarterCannotBePainted) {
    ASSERT_TRUE(Press(C("Close")));
    List()->Drive("Renault");
    Open();
    EXPECT_FALSE(Shown(C("Colors")));
    EXPECT_TRUE(Shown(C("Options")));
}

TEST_F(Customising, DraggingThePreviewTurnsTheCameraAroundTheTruck) {
    auto* orbit = ComponentAtPath<MouseOrbit>("Assets/TruckDetail/Camera");
    Step(0.02f);
    const Vector3 before = orbit->transform().position();
    const float yaw = orbit->x;
    orbit->Turn({100, 0});
    Step(0.02f);
    EXPECT_NE(orbit->x, yaw);
    const Vector3 centre = Preview()->transform().position();
    // The camera circles a point 1.6 above the truck's origin, and a turn must leave its distance
    // to that point unchanged.
    EXPECT_NEAR(glm::distance(orbit->transform().position(), centre + Vector3(0, 1.6f, 0)),
                orbit->distance, 1e-3f);
    EXPECT_GT(glm::distance(orbit->transform().position(), before), 1);
    // A drag with negative y raises the orbit's y. The limit is applied within Turn itself, so no
    // frame is needed before the check.
    orbit->Turn({0, -10000});
    EXPECT_EQ(orbit->y, orbit->yMaxLimit);
}

}  // namespace
}  // namespace lh::test
