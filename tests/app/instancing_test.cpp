// Repeated meshes go in one instanced call: the grouping of the sorted draw list, and a row of
// posts drawn so, each where its own transform puts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/longhaul/render/instance_batcher.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/procedural_mesh.hpp"
#include "engine/render/shader.hpp"
#include "tests/app/frontend_fixture.hpp"

namespace lh::test {
namespace {

struct RunCase {
    const char* name;
    std::string groups;    // one letter an item; equal neighbours may share a call
    std::string expected;  // the calls: "3i" three instanced, "1" one alone
};

class InstanceRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(InstanceRuns, NeighboursOfOneKindShareACallWhenThereAreEnough) {
    const RunCase& c = GetParam();
    std::string calls;
    size_t covered = 0;
    app::ForEachRun(
        c.groups.size(), [&](size_t a, size_t b) { return c.groups[a] == c.groups[b]; },
        [&](size_t first, size_t count, bool instanced) {
            EXPECT_EQ(first, covered) << "runs out of order or overlapping";
            covered += count;
            if (!calls.empty()) calls += ' ';
            calls += std::to_string(count) + (instanced ? "i" : "");
        });
    EXPECT_EQ(covered, c.groups.size());
    EXPECT_EQ(calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, InstanceRuns,
    ::testing::Values(RunCase{"Empty", "", ""}, RunCase{"OneAlone", "a", "1"},
                      RunCase{"TwoStayApart", "aa", "1 1"}, RunCase{"ThreeShare", "aaa", "3i"},
                      RunCase{"MixedNeighbours", "aaaabccc", "4i 1 3i"},
                      RunCase{"EqualButNotNeighbours", "abab", "1 1 1 1"},
                      RunCase{"LongRunSplitAtTheLimit", std::string(app::kMaxInstances + 5, 'a'),
                              std::to_string(app::kMaxInstances) + "i 5i"}),
    [](const ::testing::TestParamInfo<RunCase>& c) { return std::string(c.param.name); });

class InstancedDraw : public FrontendFixture {};

TEST_F(InstancedDraw, ARowOfPostsIsOneCallAndEachPostStandsWhereItIs) {
    GameObject* cam = Make("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color{0, 0, 0, 1};
    auto post = MakeBox(Vector3(0.3f, 3, 0.3f));
    auto white = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    white->SetColor(Color{1, 1, 1, 1});
    constexpr int kPosts = 8;
    for (int i = 0; i < kPosts; ++i) {
        GameObject* p = Make("Post");
        p->transform().SetPosition(Vector3(-3.5f + static_cast<float>(i), 0, 8));
        p->AddComponent<MeshFilter>()->mesh = post;
        p->AddComponent<MeshRenderer>()->SetSharedMaterial(white);
    }
    const app::Pixels pixels = Render();
    EXPECT_LT(frontend->renderer().stats().drawCalls, kPosts);
    // Along the middle row: a lit column for every post, dark between them.
    int posts = 0;
    bool inPost = false;
    for (int x = 0; x < pixels.width; ++x) {
        const bool lit = pixels.At(x, pixels.height / 2)[0] > 128;
        if (lit && !inPost) ++posts;
        inPost = lit;
    }
    EXPECT_EQ(posts, kPosts);
}

}  // namespace
}  // namespace lh::test
