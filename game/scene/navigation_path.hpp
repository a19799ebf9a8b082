#pragma once
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "game/common/links.hpp"
#include "game/garage/custom.hpp"

namespace lh {

// On a piece of the route template "Navigation": which routes the piece belongs to, and
// whether its spline runs in the driving direction.
class NavigationPath : public Component, public RoutePieceLink {
  public:
    // The piece belongs to the route from `From` to every city in `To`.
    struct Navigate {
        Custom::Cities From = Custom::Cities::Berlin;
        std::vector<Custom::Cities> To;
    };

    std::vector<Navigate> NavigateTo;
    bool IsArrowsStraight = true;  // false: the spline is drawn against the driving direction
    bool RunsAsDrawn() const override { return IsArrowsStraight; }

    // Whether the piece is part of the route from `from` to `to`.
    bool Serves(Custom::Cities from, Custom::Cities to) const {
        for (const auto& entry : NavigateTo) {
            if (entry.From != from) continue;
            for (auto city : entry.To) {
                if (city == to) return true;
            }
        }
        return false;
    }

    // How many times the piece is listed for the route between two cities given by name: a
    // piece listed twice for a pair is laid twice.
    int MatchCount(std::string_view from, std::string_view to) const;
};

}  // namespace lh
