/*
 * Measures how far the truck has come along a route made of spline segments, and how that shows on
 * the distance labels and the progress bar. Some tests fill in Init's totals by hand and call
 * MeasureProgress directly; others go through SetNavigation and step time so that its routine
 * works them out. The truck is moved by hand and kept kinematic. Progress lives in navperc, is
 * restored from savedPercentage and must be gone after FinishJob.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "platform/spline/spline.hpp"
#include "tests/game/scene/driving_fixture.hpp"

namespace lh::test {
namespace {

class Navigation : public DrivingFixture {
  protected:
    Navigation() {
        BuildScene();
        Prefs::SetFirstRun(false);
        SaveJob(true);
        // The real route needs the destination's depot: leave the restore to the tests below.
        Prefs::Job::SetJobID(0);
        Prefs::SetIsTrailerContacted(false);
        init = StartInit();
        truck = init->truck.Get();
        truck->GetComponent<Rigidbody>()->SetKinematic(true);
    }

    // A straight segment along +x from `start`, `length` long, under `route`.
    GameObject* Segment(GameObject* route, const char* name, const Vector3& start, float length) {
        GameObject* segment = Make(name, route);
        for (int i = 0; i <= 4; ++i) {
            Make(std::to_string(i).c_str(), segment)
                ->transform()
                .SetLocalPosition(start + Vector3(length * static_cast<float>(i) / 4, 0, 0));
        }
        segment->AddComponent<Spline>();
        return segment;
    }
    // Two segments of 1000 and 3000 one after the other, and one decoration piece.
    GameObject* TwoSegmentRoute() {
        GameObject* route = Make("NavigationPath");
        Segment(route, "RoadA(Clone)", {0, 0, 0}, 1000);
        Segment(route, "RoadB(Clone)", {1000, 0, 0}, 3000);
        Segment(route, "Road-Bridge(Clone)", {1000, 0, 5}, 500);
        init->_navPath = route;
        return route;
    }
    void PutTruck(const Vector3& at) { truck->transform().SetPosition(at); }

    Init* init = nullptr;
    GameObject* truck = nullptr;
};

TEST_F(Navigation, TheWorkedExample) {
    TwoSegmentRoute();
    init->navperc = {{"RoadA(Clone)", true, 1000}, {"RoadB(Clone)", false, 3000}};
    init->_navPercTotalLength = 4000;
    init->_percTotatlKm = 400;
    PutTruck({2500, 0, 0});  // halfway along the second segment
    // The finished first segment counts 1000 and half of the second adds 1500, so 2500 of 4000 are
    // done, which is 62.5 percent. The remaining 37.5 percent of 400 km gives the 150 KM on the
    // label, and the bar takes the same share as a fraction, 0.625.
    init->MeasureProgress();

    EXPECT_NEAR(init->_navYuzde, 62.5f, 0.05f);
    EXPECT_NEAR(init->_navPercFinishedLength, 2500, 2);
    EXPECT_EQ(kmLeft->text, "150 KM");
    EXPECT_NEAR(progressBar->fillAmount(), 0.625f, 0.001f);
}

TEST_F(Navigation, TheInCabLabelIsWrittenWhenInside) {
    TwoSegmentRoute();
    init->navperc = {{"RoadA(Clone)", true, 1000}, {"RoadB(Clone)", false, 3000}};
    init->_navPercTotalLength = 4000;
    init->_percTotatlKm = 400;
    init->SetCabView(true);
    // A marker text: it must survive, which shows that inside the cab only the inner label is
    // written.
    kmLeft->text = "before";
    PutTruck({2500, 0, 0});
    init->MeasureProgress();
    EXPECT_EQ(kmLeftInside->text, "150 KM");
    EXPECT_EQ(kmLeft->text, "before");
}

TEST_F(Navigation, ASegmentIsPickedUpNearItsStartAndCompletedAtTheEnd) {
    TwoSegmentRoute();
    // Set by hand because MeasureProgress is called without SetNavigation, which would have worked
    // out the total.
    init->_navPercTotalLength = 4000;
    init->_percTotatlKm = 400;

    PutTruck({500, 0, 200});  // beside the first segment, too far from its start
    init->MeasureProgress();
    EXPECT_TRUE(init->navperc.empty());

    PutTruck({50, 0, 0});
    init->MeasureProgress();
    ASSERT_EQ(init->navperc.size(), 1u);
    EXPECT_EQ(init->navperc[0].Name, "RoadA(Clone)");
    EXPECT_FALSE(init->navperc[0].Completed);

    // 5 short of the end at 1000 already counts as having arrived; the truck need not hit the last
    // point.
    PutTruck({995, 0, 0});
    init->MeasureProgress();
    EXPECT_TRUE(init->navperc[0].Completed);

    // Completed, it counts in full wherever the truck is.
    PutTruck({-5000, 0, 0});
    init->MeasureProgress();
    // 1000 of 4000 is 25 percent. The truck is now far from every segment, so this can only come
    // from the completed entry.
    EXPECT_NEAR(init->_navYuzde, 25, 0.01f);
}

TEST_F(Navigation, ARestartContinuesFromTheStoredRecordIgnoringDecorationPieces) {
    TwoSegmentRoute();
    init->savedPercentage = "RoadA(Clone):True:1000|RoadB(Clone):False:3000|";
    PutTruck({2500, 0, 0});
    // The first argument is false because the route already stands in the scene; the second shows
    // it and starts the measuring. The routine needs game time, hence the steps before each group
    // of checks.
    init->SetNavigation(false, true);
    Step(0.5f, 3);
    EXPECT_NEAR(init->_navPercTotalLength, 4000, 1) << "the \"-\" piece is not counted";
    EXPECT_TRUE(init->_calculatePerc);
    ASSERT_EQ(init->navperc.size(), 2u);
    EXPECT_TRUE(progressBar->gameObject().activeSelf());

    Step(0.5f, 6);
    EXPECT_NEAR(init->_navYuzde, 62.5f, 0.1f);
    EXPECT_EQ(kmLeft->text, "150 KM");
}

TEST_F(Navigation, AGarbledRecordReadsFalseAndZeroAndTheCalculationGoesOn) {
    TwoSegmentRoute();
    init->savedPercentage = "RoadA(Clone):Yes:abc|";
    // Far from both segments, so that no new entry is picked up and the list keeps the single
    // damaged one. With nothing done, the label shows the full 400 KM.
    PutTruck({-5000, 0, 0});
    init->SetNavigation(false, true);
    Step(0.5f, 9);
    ASSERT_EQ(init->navperc.size(), 1u);
    EXPECT_FALSE(init->navperc[0].Completed);
    EXPECT_EQ(init->navperc[0].Lenght, 0);
    EXPECT_TRUE(init->_calculatePerc);
    EXPECT_EQ(kmLeft->text, "400 KM");
}

TEST_F(Navigation, FinishJobRemovesTheRouteAndEveryTraceOfProgress) {
    GameObject* route = TwoSegmentRoute();
    init->savedPercentage = "RoadA(Clone):True:1000|";
    init->SetNavigation(false, true);
    Step(0.5f, 9);
    // Stored on purpose, so that the empty value checked below proves that FinishJob clears the
    // saved text as well as the one in memory.
    Prefs::SetNavPercentage("RoadA(Clone):True:1000|");
    init->FinishJob();
    // One frame passes before the checks, so that a removal carried out at the end of the frame
    // has taken effect too.
    Step(0.02f);

    EXPECT_FALSE(init->_calculatePerc);
    EXPECT_TRUE(init->navperc.empty());
    EXPECT_EQ(Prefs::NavPercentage(), "");
    EXPECT_EQ(init->savedPercentage, "");
    EXPECT_EQ(kmLeft->text, "");
    EXPECT_EQ(kmLeftInside->text, "");
    EXPECT_EQ(init->_navYuzde, 0);
    EXPECT_EQ(init->_navPercTotalLength, 0);
    EXPECT_FALSE(progressBar->gameObject().activeSelf());
    EXPECT_FALSE(init->_navPath);
    (void)route;
    const std::string before = kmLeft->text;
    // Four more seconds would be enough for a routine that was still running to write the label
    // again.
    Step(1.0f, 4);
    EXPECT_EQ(kmLeft->text, before) << "the progress routine has ended";
}

TEST_F(Navigation, TheRouteIsAssembledFromTheTemplateForTheJob) {
    init->SetNavigation(true, false);
    GameObject* route = FindIncludingHidden("NavigationPath");
    ASSERT_NE(route, nullptr);
    EXPECT_FALSE(route->activeSelf());
    EXPECT_EQ(route->transform().position(), Vector3(0, -2, 0));
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::fabs(glm::dot(route->transform().rotation(), Euler(180, 0, 0))), 1.0f, 1e-6f);
    // Stops before the children are read by index. The exit of the start city has to come first
    // and the entry of the destination second, with the roads after them.
    ASSERT_GE(route->transform().childCount(), 3u) << "exit, entry and at least one road";
    EXPECT_EQ(route->transform().GetChild(0)->gameObject().name, "BerlinExit(Clone)");
    EXPECT_EQ(route->transform().GetChild(1)->gameObject().name, "LeipzigEnter(Clone)");
    EXPECT_NE(FindIncludingHidden("Areas/DeliverAreas/Leipzig/ParkSpot(Clone)"), nullptr);
    // Hidden: nothing is measured.
    Step(1.0f, 5);
    EXPECT_FALSE(init->_calculatePerc);

    // Coupling shows it and starts measuring.
    init->SetNavigation(false, true);
    EXPECT_TRUE(route->activeSelf());
    Step(0.5f, 3);
    EXPECT_TRUE(init->_calculatePerc);
    EXPECT_GT(init->_navPercTotalLength, 0);
}

}  // namespace
}  // namespace lh::test
