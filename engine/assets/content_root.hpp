#pragma once
#include <filesystem>
#include <string_view>

namespace lh {

// Where scenes (content/scenes/<name>.json) and resources (content/resources/<path>.json)
// are read from, the first that applies:
//   1. the directory set with SetContentRoot (the app's --content option, tests);
//   2. $LONGHAUL_CONTENT;
//   3. a "content" directory next to the executable or in one of its parent directories,
//      which finds the source tree's content/ from any build directory inside it and an
//      installed content/ beside the program;
//   4. "content" under the working directory.
std::filesystem::path ContentRoot();
void SetContentRoot(std::filesystem::path root);  // empty: back to the search above

// Resource, scene and texture names come partly from saved data ("Truck/" + the saved truck),
// so a name must stay inside the content folder: relative, no "." or ".." parts, no
// backslashes or control characters.
bool IsContentName(std::string_view name);

}  // namespace lh
