#pragma once

namespace lh {

// Makes Textures() read the textures it does not know yet from content/textures/<name>.json
// ({"width": w, "height": h, "color": [r, g, b, a]}), e.g. the paint "Truck/Colors/Red".
void InstallTextureLoader();

}  // namespace lh
