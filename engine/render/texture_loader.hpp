#pragma once

namespace lh {

// Makes Textures() read the textures it does not know yet from content/textures/<name>.json
// ({"width": w, "height": h, "color": [r, g, b, a]}), e.g. the paint "Truck/Colors/Red".
// "image": "Asphalt.png" gives it the pixels of that PNG file in the same folder.
void InstallTextureLoader();

}  // namespace lh
