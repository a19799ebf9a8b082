#pragma once
#include <optional>
#include <string_view>

namespace lh {

// The price printed on an accessory's button ("€ 1.500", "1,200 $"): separators, currency
// signs and every kind of blank left out, the rest read as whole euros. None when what is
// left is not a plain non-negative whole number: such an accessory cannot be chosen, rather
// than be free.
std::optional<float> ReadAccessoryPrice(std::string_view printed);

}  // namespace lh
