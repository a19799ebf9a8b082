/*
 * Shows a live picture of the running game in an ImGui window. Record is called once the times of
 * a frame are known and writes them into three ring buffers that share one cursor; Draw plots
 * those buffers and walks the scene's transforms from the roots down. Draw needs an open ImGui
 * frame, and since it changes nothing in the scene it can run between any two steps.
 */
#include "app/longhaul/dev_overlay.hpp"

#include <imgui.h>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"

namespace lh::app {

void DevOverlay::Record(const FrameTimes& times) {
    last_ = times;
    frameMs_[cursor_] = static_cast<float>(times.frame * 1000);
    logicMs_[cursor_] = static_cast<float>(times.logic * 1000);
    physicsMs_[cursor_] = static_cast<float>(times.physics * 1000);
    // The cursor now points at the oldest sample: with 120 slots, writing slot 119 moves it back
    // to 0. Draw passes it to PlotLines as the offset, so the plots run from oldest to newest.
    cursor_ = (cursor_ + 1) % kHistory;
}

void DevOverlay::Draw(Scene& scene) {
    if (!visible) return;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 520), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Developer (F1)", &visible)) {
        ImGui::Text("frame %.2f ms (%.0f fps)", last_.frame * 1000,
                    last_.frame > 0 ? 1.0 / last_.frame : 0.0);
        ImGui::Text("logic %.2f ms, physics %.2f ms", last_.logic * 1000, last_.physics * 1000);
        ImGui::Text("render %.2f ms, %d draw calls, %d UI graphics", last_.render * 1000,
                    last_.drawCalls, last_.uiGraphics);
        ImGui::PlotLines("frame ms", frameMs_.data(), kHistory, cursor_, nullptr, 0, 50,
                         ImVec2(0, 40));
        ImGui::PlotLines("logic ms", logicMs_.data(), kHistory, cursor_, nullptr, 0, 20,
                         ImVec2(0, 40));
        ImGui::PlotLines("physics ms", physicsMs_.data(), kHistory, cursor_, nullptr, 0, 10,
                         ImVec2(0, 40));
        ImGui::Separator();
        ImGui::Text("scene \"%s\", %zu objects", scene.name().c_str(), scene.objectCount());
        if (ImGui::BeginChild("tree")) {
            for (GameObject* root : scene.roots()) DrawNode(root->transform());
        }
        ImGui::EndChild();
    }
    // ImGui wants End after every Begin, and EndChild after every BeginChild, even when they
    // return false for a collapsed or clipped window.
    ImGui::End();
    // Tested again because the window's close button clears `visible` during Begin.
    if (visible && extraPanels) extraPanels();
}

void DevOverlay::DrawNode(Transform& node) {
    GameObject& object = node.gameObject();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow;
    if (node.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (!object.activeInHierarchy()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    }
    // The object's address is the ImGui id, so siblings with equal names open and close
    // separately. The number in brackets is the component count.
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s  [%zu]", object.name.c_str(),
                                        object.components().size());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    if (open) {
        for (Transform* child : node.children()) DrawNode(*child);
        ImGui::TreePop();
    }
}

}  // namespace lh::app
