/*
 * Checks how the garage lists trucks and trailers and how they are bought. The height cases call
 * two static functions and need no scene; the catalogue tests load one and read the cards,
 * pictures and map model that TruckList builds from Prefs. The buying tests start at level 20 and
 * go through the confirm dialog or call the buy methods with the answer already given. The ad
 * bridge is global state, so a scoped swap replaces it for one test and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/layers.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/common/links.hpp"
#include "tests/game/garage/garage_fixture.hpp"

namespace lh::test {
namespace {

// One count is fed to both height functions, with the expected result of each. The name becomes
// part of the test's name, so it must be unique and hold just letters, digits or underscores.
struct HeightCase {
    const char* name;
    size_t count;
    float trucks;
    float trailers;
};

class ContentHeight : public ::testing::TestWithParam<HeightCase> {};

// Trucks take 40 plus 210 for each started row of two: 7 trucks need 4 rows, so 40 + 840 = 880.
// Trailers take 20 plus 150 each: 12 give 20 + 1800 = 1820.
TEST_P(ContentHeight, RowsOfTwoTrucksRoundUpAndTrailersStackOneByOne) {
    const HeightCase& c = GetParam();
    EXPECT_EQ(TruckList::TruckContentHeight(c.count), c.trucks);
    EXPECT_EQ(TruckList::TrailerContentHeight(c.count), c.trailers);
}

// Seven trucks and twelve trailers are the catalogue's real sizes. Seven and eight trucks share
// 880 because an odd last truck still takes a whole row.
INSTANTIATE_TEST_SUITE_P(Cases, ContentHeight,
                         ::testing::Values(HeightCase{"None", 0, 40, 20},
                                           HeightCase{"One", 1, 250, 170},
                                           HeightCase{"SevenTrucks", 7, 880, 1070},
                                           HeightCase{"Eight", 8, 880, 1220},
                                           HeightCase{"TwelveTrailers", 12, 1300, 1820}),
                         [](const auto& p) { return std::string(p.param.name); });

// Does not load the scene by itself, so a test can change Prefs or textures first or load the
// scene without the garage.
class Catalogue : public GarageFixture {};

TEST_F(Catalogue, OpeningTheGarageBuildsTheGridFromTheCatalogue) {
    Load();
    TruckList* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Trucks.size(), 7u);
    ASSERT_EQ(list->Trailers.size(), 12u);
    EXPECT_TRUE(list->isListSet);
    for (size_t i = 0; i < list->Trucks.size(); ++i) {
        const auto& t = list->Trucks[i];
        SCOPED_TRACE(t.Name);
        GameObject* item = TruckItem(t.Name);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->activeSelf());
        const Vector2 at = item->GetComponent<RectTransform>()->anchoredPosition();
        // Even indexes go to the left column and odd ones to the right, and the integer division i
        // / 2 gives the row. Index 5 lands at x 520 and y -200 - 420 = -620.
        EXPECT_EQ(at.x, i % 2 == 0 ? 50 : 520);
        EXPECT_EQ(at.y, -200.0f - 210.0f * static_cast<float>(i / 2));
        EXPECT_EQ(TextAt(G("Garage/ScrollView/Viewport/Content/") + t.Name + "/HP/Value"),
                  std::to_string(t.Hp) + " HP");
        // Only the starter is owned and driven; the rest show their price, the locked ones their
        // level.
        const bool starter = t.Name == "Renault";
        // activeSelf reads the object's own flag, so the result does not depend on whether its
        // parents are shown.
        EXPECT_EQ(DescendantByPath(item, "Header/Driving")->activeSelf(), starter);
        EXPECT_EQ(DescendantByPath(item, "Price/Owned")->activeSelf(), starter);
        // Any level above 1 counts as locked here, which relies on the loaded player being at
        // level 1.
        EXPECT_EQ(DescendantByPath(item, "Lvl")->activeSelf(), !starter && t.Level > 1);
        const auto* picture = DescendantByPath(item, "Truck")->GetComponent<RawImage>();
        EXPECT_EQ(picture->color.a, !starter && t.Level > 1 ? 150.0f / 255.0f : 1.0f);
    }
    const auto* content = ComponentAtPath<RectTransform>(G("Garage/ScrollView/Viewport/Content"));
    EXPECT_EQ(content->sizeDelta.y, 880);
    const auto* trailers =
        ComponentAtPath<RectTransform>(G("Trailers/ScrollView/Viewport/Content"));
    EXPECT_EQ(trailers->sizeDelta.y, 1820);
    for (const auto& line : errors) ADD_FAILURE() << line;
}

// A trailer that cannot be bought has no click handler at all, so the listener count is what tells
// them apart. A trailer of exactly the player's level is within reach. Trailers share the bought
// flags of the trucks.
TEST_F(Catalogue, OnlyTrailersWithinReachAndNotOwnedCanBeClicked) {
    Load();
    for (const auto& t : List()->Trailers) {
        SCOPED_TRACE(t.Name);
        const auto* button = TrailerItem(t.Name)->GetComponent<Button>();
        const bool buyable = !Prefs::GetTruckBought(t.Name) && t.Level <= Prefs::Level();
        EXPECT_EQ(button->onClick.listenerCount(), buyable ? 1u : 0u);
    }
}

TEST_F(Catalogue, TheListIsRebuiltOnlyWhenTheLevelChanged) {
    Load();
    GameObject* before = TruckItem("Daf");
    List()->SetList();
    // The same object coming back shows that the second SetList left the cards alone.
    EXPECT_EQ(TruckItem("Daf"), before);
    Prefs::SetLevel(5);
    List()->SetList();
    // The old cards need a frame to go before the lookup by name can be relied on to find the new
    // one.
    Step();
    GameObject* after = TruckItem("Daf");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_FALSE(DescendantByPath(after, "Lvl")->activeSelf());
}

TEST_F(Catalogue, EachCardShowsAPictureRenderedOnceFromItsModel) {
    Load();
    const auto picture =
        DescendantByPath(TruckItem("Volvo"), "Truck")->GetComponent<RawImage>()->texture;
    ASSERT_NE(picture, nullptr);
    // The picture is kept in the texture store under this name, which is how a later rebuild finds
    // it.
    EXPECT_EQ(picture->name, "Catalogue/Volvo");
    EXPECT_EQ(picture->kind(), TextureKind::RenderTexture);
    // A photo stage stood for the first frames and is gone; a rebuild reuses the picture.
    Step(0.02f, 4);
    EXPECT_EQ(FindIncludingHidden("Catalogue Photo Volvo"), nullptr);
    // A new level is what makes SetList rebuild the cards. The new card must then hold the very
    // same texture object, with no second photo stage.
    Prefs::SetLevel(9);
    List()->SetList();
    Step();
    EXPECT_EQ(DescendantByPath(TruckItem("Volvo"), "Truck")->GetComponent<RawImage>()->texture,
              picture);
    EXPECT_EQ(FindIncludingHidden("Catalogue Photo Volvo"), nullptr);
}

TEST_F(Catalogue, ThePhotoFramesTheModelAloneOnItsLayer) {
    // With a stored picture no stage would be built, so it is removed before Load, whichever tests
    // ran earlier.
    Textures().Remove("Catalogue/Scania");
    Load();
    GameObject* stage = FindIncludingHidden("Catalogue Photo Scania");
    ASSERT_NE(stage, nullptr);
    auto* camera = stage->GetComponentInChildren<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->renderOnDemand);
    // The camera draws only when asked, and exactly one picture has been requested.
    EXPECT_EQ(camera->pendingRenders, 1);
    // The mask has a single bit set, so nothing on other layers can get into the picture.
    EXPECT_EQ(camera->cullingMask, 1u << Layers::kUpgrade);
    // The model is in front of the camera and nothing of it drives or is the player's.
    GameObject* model = DescendantByPath(stage, "Scania");
    ASSERT_NE(model, nullptr);
    EXPECT_GT(camera->WorldToScreenPoint(model->transform().position()).z, 0);
    for (auto* renderer : model->GetComponentsInChildren<MeshRenderer>(true)) {
        EXPECT_EQ(renderer->gameObject().layer, Layers::kUpgrade);
        EXPECT_EQ(renderer->gameObject().tag, "Untagged");
    }
    // In its showroom paint, on its own material: the driven truck's paint stays its own.
    auto* head = ComponentUnderPath<MeshRenderer>(model, "Chassis/Head");
    EXPECT_EQ(head->sharedMaterial()->GetTexture("_DetailAlbedoMap"),
              Textures().Find("Truck/Colors/Blue"));
    EXPECT_TRUE(head->hasOwnMaterial());
    // Removed components last until the end of the frame, so the rigid bodies are counted after a
    // step.
    Step(0.02f);
    EXPECT_TRUE(model->GetComponentsInChildren<Rigidbody>(true).empty());
}

TEST_F(Catalogue, TheMenuCanBuildTheMapTruckWhileTheGarageIsClosed) {
    // The scene is loaded directly instead of through the fixture's Load, so the garage has not
    // been opened and its link must be found on a hidden object.
    LoadScene("Main");
    Step(0.02f, 2);
    auto* garage = FindLinkOn<GarageLink>(FindIncludingHidden(G("Garage")));
    ASSERT_NE(garage, nullptr);
    garage->SetNavTruck("Renault");
    garage->SetNavTruck("Renault");  // once only
    Step(0.02f);
    GameObject* tractor = FindIncludingHidden("Assets/MenuNavigation/Tractor");
    ASSERT_NE(tractor, nullptr);
    // Counts every child but the shadow. The frame before has cleared anything marked for
    // destruction, so two calls must leave exactly one model.
    int models = 0;
    for (Transform* child : tractor->transform().children()) {
        const std::string& name = child->gameObject().name;
        if (name == "Shadow") continue;
        ++models;
        EXPECT_EQ(name, "Renault");
        EXPECT_EQ(child->localScale(), Vector3(7, 7, 7));
        EXPECT_NEAR(child->localPosition().z, 3.94f, 1e-5f);
        EXPECT_NEAR(child->localEulerAngles().x, 90, 0.01f);
        EXPECT_EQ(DescendantByPath(&child->gameObject(), "Chassis/Lights"), nullptr);
        for (auto* r : child->gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
            EXPECT_EQ(r->gameObject().layer, Layers::kUI);
        }
    }
    EXPECT_EQ(models, 1);
    EXPECT_NE(DescendantByPath(tractor, "Shadow"), nullptr);
}

class Buying : public GarageFixture {
  protected:
    void SetUp() override {
        Load();
        // Level 20 is above the Volvo's 8, so in these tests money decides unless a test lowers
        // the level again.
        Prefs::SetLevel(20);
    }
};

TEST_F(Buying, ExactMoneyBuysTheTruckAndLeavesNothing) {
    Prefs::SetMoney(78000);
    List()->ShowDetail("Volvo");
    ASSERT_TRUE(Press(G("Garage/Detail/Panel/BuyButton")));
    EXPECT_EQ(TextAt(G("Buy/Sure/Text")),
              "Do you want to buy this truck for \xE2\x82\xAC 78,000 ?");
    // The buy button only asks; the truck changes hands on Yes.
    EXPECT_TRUE(Prefs::GetTruckBought("Volvo") == false);
    ASSERT_TRUE(Press(G("Buy/Sure/Yes")));

    EXPECT_EQ(Prefs::Money(), 0);
    EXPECT_EQ(Prefs::MoneySpent(), 78000);
    EXPECT_TRUE(Prefs::GetTruckBought("Volvo"));
    EXPECT_FALSE(Shown(G("Buy")));
    EXPECT_FALSE(Shown(G("Garage/Detail/Panel/BuyButton")));
    EXPECT_TRUE(Shown(G("Garage/Detail/Panel/DriveButton")));
    EXPECT_TRUE(Shown(G("Garage/ScrollView/Viewport/Content/Volvo/Price/Owned")));
    EXPECT_EQ(TextAt(G("Garage/Title/Balance")), "\xE2\x82\xAC 0,00");
}

TEST_F(Buying, TooLittleMoneyShowsNeedMoneyAndChangesNothing) {
    // One euro short of 78,000: the need-money panel takes the place of the question, so there is
    // no Yes to press.
    Prefs::SetMoney(77999);
    List()->ShowDetail("Volvo");
    ASSERT_TRUE(Press(G("Garage/Detail/Panel/BuyButton")));
    EXPECT_TRUE(Shown(G("Buy/NeedMoney")));
    EXPECT_FALSE(Shown(G("Buy/Sure")));
    EXPECT_EQ(Prefs::Money(), 77999);
    EXPECT_EQ(Prefs::MoneySpent(), 0);
    EXPECT_FALSE(Prefs::GetTruckBought("Volvo"));
    ASSERT_TRUE(Press(G("Buy/NeedMoney/Close")));
    EXPECT_FALSE(Shown(G("Buy")));
}

TEST_F(Buying, ATruckAboveTheLevelShowsNeitherBuyNorDrive) {
    // Overrides the 20 from SetUp with a level below the Volvo's 8.
    Prefs::SetLevel(3);
    List()->ShowDetail("Volvo");
    EXPECT_TRUE(Shown(G("Garage/Detail/Panel/Lvl")));
    EXPECT_EQ(TextAt(G("Garage/Detail/Panel/Lvl")), "Lvl 8");
    EXPECT_FALSE(Shown(G("Garage/Detail/Panel/BuyButton")));
    EXPECT_FALSE(Shown(G("Garage/Detail/Panel/DriveButton")));
}

TEST_F(Buying, ConfirmingAnOwnedTruckAgainChargesNothing) {
    Prefs::SetMoney(200000);
    // The second argument stands for the confirmed answer and skips the dialog. The first call
    // takes 48,000 and leaves 152,000; the repeat finds the truck owned and must take nothing.
    List()->Buy("Daf", true);
    List()->Buy("Daf", true);
    EXPECT_EQ(Prefs::Money(), 200000 - 48000);
}

// Records what the player had when the ad was asked for.
class RecordingAds : public AdBridgeLink {
  public:
    // Prefs is read during the call itself. Looking after the purchase could not show whether
    // paying came before the ad.
    void ShowInterstitial(std::string_view placement) override {
        asked = std::string(placement);
        ownedWhenAsked = Prefs::GetTruckBought("Container");
        moneyWhenAsked = Prefs::Money();
    }
    void ShowNative() override {}
    void HideNative() override {}
    std::string asked;
    bool ownedWhenAsked = false;
    float moneyWhenAsked = -1;

    // The accessor used in the test captures nothing, so it needs an object it can reach
    // statically. That object outlives the test and has to be reset before use.
    static RecordingAds& Instance() {
        static RecordingAds ads;
        return ads;
    }
};

// Puts another bridge in the real one's place for one test.
struct BridgeSwap {
    // The previous accessor is read in the initialiser, before the body replaces it. The
    // destructor puts it back even when a failed ASSERT leaves the test early.
    explicit BridgeSwap(AdBridgeAccessor replacement) : previous(GetAdBridgeAccessor()) {
        SetAdBridgeAccessor(replacement);
    }
    ~BridgeSwap() { SetAdBridgeAccessor(previous); }
    AdBridgeAccessor previous;
};

TEST_F(Buying, ATrailerIsOwnedAndPaidBeforeTheAdIsAsked) {
    RecordingAds::Instance() = {};
    BridgeSwap swap([]() -> AdBridgeLink* { return &RecordingAds::Instance(); });
    RecordingAds* ads = &RecordingAds::Instance();
    Prefs::SetMoney(20000);
    ASSERT_TRUE(Press(G("Garage/Title/ShowTrailers")));
    ASSERT_TRUE(TrailerItem("Container")->GetComponent<Button>()->Press());
    EXPECT_EQ(TextAt(G("Buy/Sure/Text")),
              "Do you want to buy this trailer for \xE2\x82\xAC 11,000 ?");
    EXPECT_TRUE(ads->asked.empty());
    ASSERT_TRUE(Press(G("Buy/Sure/Yes")));
    EXPECT_EQ(ads->asked, "inter_risk");
    EXPECT_TRUE(ads->ownedWhenAsked);
    // 20,000 less the trailer's 11,000: the payment is already stored when the ad is requested.
    EXPECT_EQ(ads->moneyWhenAsked, 9000);
    // The card loses its handler once the trailer is owned, so it cannot be bought twice.
    EXPECT_EQ(TrailerItem("Container")->GetComponent<Button>()->onClick.listenerCount(), 0u);
    EXPECT_TRUE(DescendantByPath(TrailerItem("Container"), "Price/Owned")->activeSelf());
}

TEST_F(Buying, WithoutTheAdBridgeATrailerIsStillBought) {
    // A null accessor means there is no bridge to ask, and the purchase must not depend on one.
    BridgeSwap swap(nullptr);
    Prefs::SetMoney(20000);
    List()->BuyTrailer("Container", true);
    EXPECT_TRUE(Prefs::GetTruckBought("Container"));
    EXPECT_EQ(Prefs::Money(), 9000);
}

}  // namespace
}  // namespace lh::test
