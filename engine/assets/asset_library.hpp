#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lh {

// Shared assets of one kind by name (materials, textures, meshes, clips). Scene files name
// them; everything that names the same one shares it. A loader, when set, makes the ones not
// yet known (the assets layer reads content files, the audio layer synthesises clips).
template <class T>
class AssetLibrary {
  public:
    using Loader = std::function<std::shared_ptr<T>(std::string_view name)>;

    std::shared_ptr<T> Find(std::string_view name) {
        if (auto it = items_.find(std::string(name)); it != items_.end()) return it->second;
        if (!loader_) return nullptr;
        auto made = loader_(name);
        if (made) items_[std::string(name)] = made;
        return made;
    }
    void Add(const std::string& name, std::shared_ptr<T> item) { items_[name] = std::move(item); }
    // Forgets one by name; holders keep their copy.
    void Remove(std::string_view name) { items_.erase(std::string(name)); }
    bool Contains(std::string_view name) const { return items_.count(std::string(name)) > 0; }
    void SetLoader(Loader loader) { loader_ = std::move(loader); }
    // Drops the ones nothing else holds; returns how many went.
    size_t UnloadUnused() {
        size_t n = 0;
        for (auto it = items_.begin(); it != items_.end();) {
            if (it->second.use_count() == 1) {
                it = items_.erase(it);
                ++n;
            } else {
                ++it;
            }
        }
        return n;
    }
    void Clear() { items_.clear(); }
    size_t size() const { return items_.size(); }
    // The name an item was added under ("" when it is not in the library).
    std::string NameOf(const T* item) const {
        for (const auto& [name, held] : items_) {
            if (held.get() == item) return name;
        }
        return {};
    }

  private:
    std::unordered_map<std::string, std::shared_ptr<T>> items_;
    Loader loader_;
};

}  // namespace lh
