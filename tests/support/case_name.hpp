#pragma once
// Names of parameterised tests from their cases, so that a test keeps its name from one build
// to the next (without a name generator gtest prints the parameter's bytes). gtest accepts
// letters, digits and underscores only.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace lh::test {

// "bent ribbon" -> "bent_ribbon", "-0.5" -> "Minus0_5".
inline std::string CaseName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (c == '-') {
            name += "Minus";
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "Empty" : name;
}

// 0.5 -> "0_5", -1 -> "Minus1", NaN -> "NaN".
inline std::string CaseName(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "MinusInf" : "Inf";
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return CaseName(std::string_view(text));
}

}  // namespace lh::test
