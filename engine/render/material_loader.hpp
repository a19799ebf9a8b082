#pragma once

namespace lh {

// Makes Materials() read the shared materials it does not know yet from
// content/materials/<name>.json ({"shader": name, "color": [r, g, b, a], "floats": {...}}),
// e.g. the road surface "Road/Asphalt" that every road piece and the weather share.
void InstallMaterialLoader();

}  // namespace lh
