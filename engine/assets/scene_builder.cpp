/*
 * Builds game objects from parsed JSON with an explicit stack instead of recursion, so that the
 * work can stop after any object. The SceneBuilder constructor opens the lifecycle batch and
 * stacks the roots; each Step pops one entry, builds it with its components and stacks its
 * children. References met on the way are parked in the Context and matched by path once the stack
 * is empty, and Finish then closes the batch. The stack points into the document, so the document
 * must stay alive and unchanged until building ends. The functions at the end produce that
 * document from text or a file.
 */
#include "engine/assets/scene_builder.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"

namespace lh {

namespace {
// Keep in step with BuildObject: a key read there but absent here would be reported as unknown.
constexpr std::string_view kObjectKeys[] = {"name",       "tag",       "layer",
                                            "active",     "transform", "rectTransform",
                                            "components", "children",  "dontDestroyOnLoad"};

bool IsObjectKey(std::string_view key) {
    for (auto k : kObjectKeys) {
        if (k == key) return true;
    }
    return false;
}

// Must agree with what Step counts, or progress would not end at 1. Entries that are not objects
// count as 1 because Step counts them too, and children past the depth limit are left out just as
// BuildObject drops them. A root with two childless children gives 3.
size_t CountObjects(const Json& object, size_t depth = 0) {
    size_t n = 1;
    if (depth + 1 >= SceneBuilder::kMaxDepth || !object.is_object()) return n;
    if (auto it = object.find("children"); it != object.end() && it->is_array()) {
        for (const auto& child : *it) n += CountObjects(child, depth + 1);
    }
    return n;
}
}  // namespace

// Error lines and the references waiting for the whole file.
class SceneBuilder::Context final : public ReadContext {
  public:
    explicit Context(std::string file) : file_(std::move(file)) {}

    // The parts go from file to field, as in "scenes/Main.json: Truck/Wheel: transform.size:
    // unknown key"; an empty object path or label is skipped.
    void Error(std::string_view message) override {
        std::string line = file_;
        if (!objectPath.empty()) line += ": " + objectPath;
        if (!label.empty()) line += ": " + label;
        line += ": ";
        line += message;
        // Names and values come from the file: a line break in one must not split the line.
        for (char& c : line) {
            // Without the cast, the bytes of non-ASCII UTF-8 text would be negative where char is
            // signed, and would be blanked too.
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        }
        Log::Error(line);
    }
    // Object path and label are saved with the reference, since both will have moved on by the
    // time it is resolved and may need an error line.
    void DeferReference(std::string path, std::function<bool(GameObject*)> assign) override {
        deferred.push_back({std::move(path), std::move(assign), objectPath, label});
    }
    size_t DeferredCount() const override { return deferred.size(); }
    // Takes back the references deferred since DeferredCount returned this count; a count at or
    // above the present size changes nothing.
    void DropDeferredFrom(size_t count) override {
        if (count < deferred.size()) deferred.resize(count);
    }

    struct Deferred {
        std::string path;
        std::function<bool(GameObject*)> assign;
        std::string objectPath;
        std::string label;
    };
    std::vector<Deferred> deferred;
    std::string objectPath;

  private:
    std::string file_;
};

SceneBuilder::SceneBuilder(const Json& document, Scene& scene, Transform* parent,
                           const ComponentRegistry& registry, std::string file)
    : scene_(scene),
      registry_(registry),
      ctx_(std::make_unique<Context>(std::move(file))),
      parent_(parent) {
    // Opened before the first object exists, so that none can wake while the tree is incomplete.
    batch_.emplace(scene_);
    const Json* roots = nullptr;
    if (document.is_object() && document.contains("objects")) {
        roots = &document["objects"];
        if (!roots->is_array()) {
            ctx_->Error("\"objects\" must be a list of objects");
            roots = nullptr;
        } else if (document.size() > 1) {
            ctx_->Error("only \"objects\" is read at the top of a scene file");
        }
    } else if (document.is_object()) {
        stack_.push_back({&document, parent_, "", 0});
        totalCount_ = CountObjects(document);
    } else {
        ctx_->Error("the file must hold an object");
    }
    if (roots) {
        // Pushed last to first because Step takes from the back: for [A, B, C] the stack holds C,
        // B, A and A is built first.
        for (auto it = roots->rbegin(); it != roots->rend(); ++it) {
            stack_.push_back({&*it, parent_, "", 0});
            totalCount_ += CountObjects(*it);
        }
    }
    // With nothing to build, Step would never get to set this. Finish still works and returns an
    // empty list.
    if (stack_.empty()) {
        built_ = true;
    }
}

// Needs the full Context type, which the header lacks. Destroying the builder also ends a batch
// that is still open, so call Abandon first if the objects must not wake.
SceneBuilder::~SceneBuilder() = default;

float SceneBuilder::progress() const {
    if (built_ || totalCount_ == 0) return 1.0f;
    return static_cast<float>(builtCount_) / static_cast<float>(totalCount_);
}

bool SceneBuilder::Step() {
    if (built_) return false;
    if (!stack_.empty()) {
        // Moved out before the pop because BuildObject pushes children onto the same stack, which
        // may reallocate it.
        Pending item = std::move(stack_.back());
        stack_.pop_back();
        BuildObject(item);
        ++builtCount_;
    }
    // Runs in the same step as the last object, so a file with a single object is done after one
    // call. Waiting until now lets a reference name an object that comes later in the file.
    if (stack_.empty()) {
        ResolveReferences();
        built_ = true;
    }
    return !built_;
}

void SceneBuilder::BuildAll() {
    while (Step()) {
    }
}

const std::vector<GameObject*>& SceneBuilder::Finish() {
    BuildAll();
    batch_.reset();  // Awake and OnEnable run now, on a fully wired tree
    return roots_;
}

void SceneBuilder::Abandon() {
    // The roots go inactive before the batch closes, since closing it is what wakes active
    // objects. Parked references are never assigned. Not for use after Finish: it would switch off
    // the finished roots.
    for (GameObject* root : roots_) root->SetActive(false);
    stack_.clear();
    built_ = true;
    batch_.reset();
}

void SceneBuilder::BuildObject(const Pending& item) {
    const Json& j = *item.object;
    ctx_->label.clear();
    if (!j.is_object()) {
        ctx_->objectPath = item.parentPath;
        ctx_->Error("expected an object, got " + DescribeJson(j));
        return;
    }
    // An object without a usable name is reported but still built under this one, so its children
    // are not lost.
    std::string name = "GameObject";
    bool named = false;
    if (auto it = j.find("name"); it != j.end()) {
        named = it->is_string();
        if (named) name = it->get_ref<const std::string&>();
    }
    const std::string path = item.parentPath.empty() ? name : item.parentPath + "/" + name;
    ctx_->objectPath = path;
    if (!named) ctx_->Error("an object needs a \"name\" string");

    GameObject* go = scene_.CreateGameObject(name, item.parent);
    // Children get the transform of an object built here as their parent, so only roots can match
    // parent_, also when it is null.
    if (item.parent == parent_) roots_.push_back(go);

    for (const auto& [key, value] : j.items()) {
        if (!IsObjectKey(key)) {
            ctx_->label = key;
            ctx_->Error("unknown key");
            ctx_->label.clear();
        }
    }
    if (auto it = j.find("tag"); it != j.end()) {
        ctx_->label = "tag";
        ReadValue(*it, go->tag, *ctx_);
    }
    if (auto it = j.find("layer"); it != j.end()) {
        ctx_->label = "layer";
        // Read into a local so that a value out of range, such as 32, is reported without reaching
        // the object.
        int layer = go->layer;
        if (ReadValue(*it, layer, *ctx_)) {
            if (layer < 0 || layer > 31) {
                ctx_->Error("a layer is 0 to 31");
            } else {
                go->layer = layer;
            }
        }
    }
    if (auto it = j.find("dontDestroyOnLoad"); it != j.end()) {
        ctx_->label = "dontDestroyOnLoad";
        ReadValue(*it, go->dontDestroyOnLoad, *ctx_);
    }
    if (auto it = j.find("transform"); it != j.end()) ReadTransform(*go, *it);
    // Shared by both keys and used for error labels: after a rectTransform object takes 0, the
    // first entry of "components" is reported as components[1].
    size_t componentIndex = 0;
    if (auto it = j.find("rectTransform"); it != j.end()) {
        // The rect transform is a component of the ui layer; this key is its short form.
        ctx_->label = "rectTransform";
        if (!it->is_object()) {
            ctx_->Error("expected an object, got " + DescribeJson(*it));
        } else {
            // The document is const, so the type is set on a copy; a "type" written in the file is
            // overwritten.
            Json rect = *it;
            rect["type"] = "RectTransform";
            ReadComponent(*go, rect, componentIndex++);
        }
    }
    if (auto it = j.find("components"); it != j.end()) {
        ctx_->label = "components";
        if (!it->is_array()) {
            ctx_->Error("expected a list, got " + DescribeJson(*it));
        } else {
            for (const auto& c : *it) ReadComponent(*go, c, componentIndex++);
        }
    }
    // Active last, so that components added above see the authored state when the batch ends.
    if (auto it = j.find("active"); it != j.end()) {
        ctx_->label = "active";
        bool active = true;
        if (ReadValue(*it, active, *ctx_)) go->SetActive(active);
    }
    ctx_->label.clear();
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            ctx_->label = "children";
            ctx_->Error("expected a list, got " + DescribeJson(*it));
            ctx_->label.clear();
        } else if (item.depth + 1 >= kMaxDepth && !it->empty()) {
            // Roots have depth 0, so an object at depth 199 is on the 200th and last level: it is
            // built, but its children are not.
            ctx_->label = "children";
            ctx_->Error("objects nest deeper than " + std::to_string(kMaxDepth) +
                        " levels; the deeper ones are left out");
            ctx_->label.clear();
        } else {
            // Reversed like the roots, so the first child and its whole subtree are built before
            // the second child.
            for (auto child = it->rbegin(); child != it->rend(); ++child) {
                stack_.push_back({&*child, &go->transform(), path, item.depth + 1});
            }
        }
    }
}

void SceneBuilder::ReadTransform(GameObject& go, const Json& j) {
    ctx_->label = "transform";
    if (!j.is_object()) {
        ctx_->Error("expected an object, got " + DescribeJson(j));
        return;
    }
    Transform& t = go.transform();
    for (const auto& [key, value] : j.items()) {
        // Names the field, so that errors raised while reading the value point at it. A value that
        // cannot be read leaves that part of the transform unset and the loop goes on.
        ctx_->label = "transform." + key;
        if (key == "position") {
            Vector3 p = t.localPosition();
            if (ReadValue(value, p, *ctx_)) t.SetLocalPosition(p);
        } else if (key == "rotation") {
            Quaternion q = t.localRotation();
            if (ReadValue(value, q, *ctx_)) t.SetLocalRotation(q);
        } else if (key == "scale") {
            Vector3 s = t.localScale();
            if (ReadValue(value, s, *ctx_)) t.SetLocalScale(s);
        } else {
            ctx_->Error("unknown key");
        }
    }
    ctx_->label.clear();
}

void SceneBuilder::ReadComponent(GameObject& go, const Json& j, size_t index) {
    ctx_->label = "components[" + std::to_string(index) + "]";
    if (!j.is_object()) {
        ctx_->Error("expected an object, got " + DescribeJson(j));
        return;
    }
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) {
        ctx_->Error("a component needs a \"type\" string");
        return;
    }
    const auto& typeName = typeIt->get_ref<const std::string&>();
    const ComponentTypeInfo* type = registry_.Find(typeName);
    if (!type) {
        ctx_->Error("unknown component type \"" + typeName + "\"");
        return;
    }
    // Added before its fields are read, so a component with bad fields still exists; the checks
    // above return without adding anything.
    Component* c = type->AddTo(go);
    bool enabled = true;
    bool hasEnabled = false;
    if (auto it = j.find("enabled"); it != j.end()) {
        ctx_->label = typeName + ".enabled";
        hasEnabled = ReadValue(*it, enabled, *ctx_);
    }
    if (hasEnabled) {
        // "enabled" belongs to every component and has been dealt with here, so the type's own
        // reader gets a copy without it.
        Json rest = j;
        rest.erase("enabled");
        type->Read(*c, rest, *ctx_);
    } else {
        type->Read(*c, j, *ctx_);
    }
    if (hasEnabled && !enabled) c->SetEnabled(false);
    ctx_->label.clear();
}

// Paths start at a root of this file, and other objects in the scene are not searched.
// "/Truck/Body/Wheel" loses its leading slash and splits into root "Truck" and rest "Body/Wheel";
// plain "Truck" has an empty rest and means the root itself.
void SceneBuilder::ResolveReferences() {
    for (auto& d : ctx_->deferred) {
        ctx_->objectPath = d.objectPath;
        ctx_->label = d.label;
        std::string_view path = d.path;
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        GameObject* target = nullptr;
        for (GameObject* root : roots_) {
            // Roots may share a name: one that lacks the rest of the path is passed over, and the
            // first that has it wins.
            if (root->name != rootName) continue;
            if (rest.empty()) {
                target = root;
            } else if (Transform* t = root->transform().Find(rest)) {
                target = &t->gameObject();
            }
            if (target) break;
        }
        if (!target) {
            ctx_->Error("dangling reference \"" + d.path + "\"");
        } else if (!d.assign(target)) {
            ctx_->Error("\"" + d.path + "\" has no component of the referenced type");
        }
    }
    ctx_->deferred.clear();
    ctx_->objectPath.clear();
    ctx_->label.clear();
}

// Sets either doc or error, never both. The second parse costs time only for a malformed file.
SceneDocument ParseSceneDocument(std::string_view text, std::string_view file) {
    Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_discarded()) return {std::move(doc), {}};
    // Parse again with exceptions only to learn where the fault is.
    std::string where = "not valid JSON";
    try {
        const Json unused = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        where = e.what();
    }
    return {std::nullopt, std::string(file) + ": malformed file: " + where};
}

SceneDocument ReadSceneDocument(const std::string& path, std::string_view file) {
    // Binary mode keeps the bytes as stored. path is what gets opened, while file is the name
    // shown in messages.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, std::string(file) + ": no such file (" + path + ")"};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSceneDocument(text.str(), file);
}

namespace {
std::optional<Json> Logged(SceneDocument result) {
    if (!result.doc) Log::Error(result.error);
    // The explicit move is needed because a member of a local is not moved by a plain return; on
    // failure the optional is empty.
    return std::move(result.doc);
}
}  // namespace

std::optional<Json> ParseSceneText(std::string_view text, std::string_view file) {
    return Logged(ParseSceneDocument(text, file));
}

std::optional<Json> ReadSceneFile(const std::string& path, std::string_view file) {
    return Logged(ReadSceneDocument(path, file));
}

}  // namespace lh
