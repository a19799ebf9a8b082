// libFuzzer target: the store's typed values. The input is a little program of sets, removals,
// commits and restarts run against the SQLite store and against a plain map; after every
// restart both must hold the same values, bit for bit. The Prefs readers then read the same
// bytes as the texts of longs, vectors and rotations: any text gives a value in range or the
// default.
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/store/sqlite_backend.hpp"
#include "engine/store/store.hpp"
#include "game/save/prefs.hpp"

namespace {

using Values = std::unordered_map<std::string, lh::StoreValue>;

// Reads the input front to back; zeros once it runs out.
struct Input {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w = w << 8 | Byte();
        return w;
    }
    std::string Bytes(size_t most) {
        const size_t n = std::min<size_t>(Byte() % (most + 1), static_cast<size_t>(end - at));
        std::string s(reinterpret_cast<const char*>(at), n);
        at += n;
        return s;
    }
};

bool SameValue(const lh::StoreValue& a, const lh::StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

void Check(const lh::Store& store, const Values& model) {
    for (const auto& [key, value] : model) {
        if (!store.HasKey(key)) std::abort();
        lh::StoreValue read;
        switch (value.index()) {
            case 0:
                read = store.GetInt(key);
                break;
            case 1:
                read = store.GetFloat(key);
                break;
            default:
                read = store.GetString(key);
                break;
        }
        if (!SameValue(read, value)) std::abort();
    }
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = "/dev/shm/lh-fuzz-store-XXXXXX";
        if (!mkdtemp(pattern.data())) pattern = "/tmp";
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void ReadPrefsFrom(const std::string& text) {
    lh::Store& store = lh::Store::Instance();
    store.Open(std::make_unique<lh::MemoryStoreBackend>());
    for (const char* key : {"zelidegtasd3", "voovtmjb", "ens324oner23", "en3ss324123"})
        store.SetString(key, text);
    const int64_t clock = lh::Prefs::Time();
    if (clock < 0 || clock > INT64_C(3155378975999999999)) std::abort();
    const lh::Vector3 p = lh::Prefs::LastPosition();
    for (float c : {p.x, p.y, p.z}) {
        if (!std::isfinite(c) || std::fabs(c) > 1e6f) std::abort();
    }
    const lh::Quaternion q = lh::Prefs::LastRotation();
    if (!std::isfinite(q.x + q.y + q.z + q.w)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        lh::Log::SetSink([](lh::Log::Level, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::filesystem::path file = Folder() / "store.db";
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(std::filesystem::path(file) += suffix, ec);

    Input in{data, data + size};
    Values committed, pending;
    auto store = std::make_unique<lh::Store>();
    store->Open(std::make_unique<lh::SqliteStoreBackend>(file));
    for (int op = 0; op < 64 && in.at < in.end; ++op) {
        std::string key = "k" + std::to_string(in.Byte() % 8);
        if (in.Byte() % 4 == 0) key = in.Bytes(16);  // any bytes as a key
        switch (in.Byte() % 7) {
            case 0: {
                const auto v = static_cast<int32_t>(in.Word());
                store->SetInt(key, v);
                pending.insert_or_assign(key, v);
                break;
            }
            case 1: {
                const float v = std::bit_cast<float>(in.Word());  // NaNs and infinities too
                store->SetFloat(key, v);
                pending.insert_or_assign(key, v);
                break;
            }
            case 2: {
                std::string v = in.Bytes(64);
                store->SetString(key, v);
                pending.insert_or_assign(key, std::move(v));
                break;
            }
            case 3:
                store->DeleteKey(key);
                pending.erase(key);
                break;
            case 4:
                if (!store->Commit()) std::abort();
                committed = pending;
                break;
            case 5:  // a restart: only what was committed comes back
                store = std::make_unique<lh::Store>();
                store->Open(std::make_unique<lh::SqliteStoreBackend>(file));
                pending = committed;
                Check(*store, committed);
                break;
            default:
                Check(*store, pending);
                break;
        }
    }
    store.reset();
    ReadPrefsFrom(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
