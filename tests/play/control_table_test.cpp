// The control map is the one list of what the keys press: every scene path in it is an
// on-screen control of the real driving scene.
#include "app/longhaul/input/control_map.hpp"
#include "engine/ui/selectable.hpp"
#include "game/common/scene_lookup.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

class ControlTable : public PlayFixture {};

TEST_F(ControlTable, EveryPathIsAControlOfTheDrivingScene) {
    StartGame();
    for (const app::ControlBinding& row : app::ControlTable()) {
        for (const char* path : row.paths) {
            if (!path) continue;
            GameObject* object = FindIncludingHidden(path);
            ASSERT_NE(object, nullptr) << row.label << ": no " << path;
            EXPECT_NE(object->GetComponent<Selectable>(), nullptr)
                << row.label << ": " << path << " takes no press";
        }
    }
}

}  // namespace
}  // namespace lh::test
