#pragma once
// Component types for the asset tests and the loader fuzzer: one field of every kind.
#include <string>
#include <vector>

#include "engine/assets/registry.hpp"

namespace lh::test {

enum class Gear { Park, Drive, Reverse };

struct Cargo {
    std::string Name;
    float weight = 0;
    std::vector<int> slots;
    Gear gear = Gear::Park;
    Ref<GameObject> anchor;
};

// A component with one field of every kind the format knows.
struct Probe : Component {
    float speed = 1.5f;
    double precise = 0;
    int count = 7;
    int64_t ticks = 0;
    bool flag = false;
    std::string label = "none";
    Vector2 size{0, 0};
    Vector3 offset{0, 0, 0};
    Vector4 rect{0, 0, 0, 0};
    Quaternion turn = Identity();
    Color tint;
    Gear gear = Gear::Park;
    std::vector<Gear> gears;
    std::vector<float> numbers;
    std::vector<std::string> names;
    std::vector<bool> switches;
    Ref<GameObject> target;
    Ref<Probe> partner;
    std::vector<Ref<GameObject>> targets;
    Cargo cargo;
    std::vector<Cargo> cargos;

    // What Awake saw, to check that the tree was wired before it ran.
    bool awakeSawTarget = false;
    int awakeCount = 0;
    void Awake() override {
        awakeSawTarget = static_cast<bool>(target);
        ++awakeCount;
    }
};

// Derived type: registers fields of its base too.
struct Marker : Component {
    int id = 0;
};
struct BigMarker : Marker {
    float radius = 1;
};

// State behind a setter, read and copied through it.
class Gauge : public Component {
  public:
    float level() const { return level_; }
    void SetLevel(float level) {
        level_ = level;
        ++sets;
    }
    int sets = 0;

  private:
    float level_ = 0;
};

// Not registered anywhere: copies and files cannot name it.
struct Unregistered : Component {};

inline void RegisterTestTypes(ComponentRegistry& r) {
    const EnumNames<Gear> gears{
        {"Park", Gear::Park}, {"Drive", Gear::Drive}, {"Reverse", Gear::Reverse}};
    r.AddRecord<Cargo>("Cargo")
        .Field("Name", &Cargo::Name)
        .Required()
        .Field("weight", &Cargo::weight)
        .Field("slots", &Cargo::slots)
        .Field("gear", &Cargo::gear, gears)
        .Field("anchor", &Cargo::anchor);
    r.Add<Probe>("Probe")
        .Field("speed", &Probe::speed)
        .Field("precise", &Probe::precise)
        .Field("count", &Probe::count)
        .Field("ticks", &Probe::ticks)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("size", &Probe::size)
        .Field("offset", &Probe::offset)
        .Field("rect", &Probe::rect)
        .Field("turn", &Probe::turn)
        .Field("tint", &Probe::tint)
        .Field("gear", &Probe::gear, gears)
        .Field("gears", &Probe::gears, gears)
        .Field("numbers", &Probe::numbers)
        .Field("names", &Probe::names)
        .Field("switches", &Probe::switches)
        .Field("target", &Probe::target)
        .Field("partner", &Probe::partner)
        .Field("targets", &Probe::targets)
        .Field("cargo", &Probe::cargo)
        .Field("cargos", &Probe::cargos);
    r.Add<Gauge>("Gauge").Property<float>(
        "level", [](const Gauge& g) { return g.level(); },
        [](Gauge& g, const float& v) { g.SetLevel(v); });
    r.Add<Marker>("Marker").Field("id", &Marker::id).Required();
    r.Add<BigMarker>("BigMarker").Field("id", &BigMarker::id).Field("radius", &BigMarker::radius);
}

}  // namespace lh::test
