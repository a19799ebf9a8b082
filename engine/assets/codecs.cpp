/*
 * Converts JSON values to the engine's plain types and back, through the overloads of ReadValue
 * and WriteValue. A reader that refuses its input goes through Mismatch, which reports what was
 * wanted and what was found to the ReadContext and returns false. Readers assign their output
 * after the whole value has passed, so a failed read leaves the caller's old value in place.
 * Vectors, quaternions and colour lists share ReadFloats, which passes each entry through ToFloat.
 */
#include <cfloat>
#include <cmath>

#include "engine/assets/registry.hpp"

// Plain value conversions between JSON and the engine's types.
namespace lh {

// Words a value for an error message and keeps it short: a string over 40 bytes is cut there and
// gets three dots, and a list gives just its length, so [1, 2, 3] becomes "a list of 3".
std::string DescribeJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = j.get_ref<const std::string&>();
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "\"" + s + "\"";
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + j.dump();
        case Json::value_t::array:
            return "a list of " + std::to_string(j.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

namespace {
// Returns false every time, so a reader can report and fail in one return statement.
bool Mismatch(const Json& j, std::string_view wanted, ReadContext& ctx) {
    ctx.Error("expected " + std::string(wanted) + ", got " + DescribeJson(j));
    return false;
}

// A number that fits a float (a double beyond the float range would not convert safely).
bool ToFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // The test is made on the double, before the cast. 1e39 is a finite double but lies above
    // FLT_MAX (about 3.4e38), so it is refused; a tiny 1e-60 passes and becomes 0.
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    out = static_cast<float>(v);
    return true;
}

// A fixed-size list of finite numbers.
template <size_t N>
bool ReadFloats(const Json& j, float (&out)[N], size_t minCount, std::string_view wanted,
                ReadContext& ctx) {
    // Accepts from minCount to N entries. With fewer than N, the rest of `out` keeps what the
    // caller put there, which is how a colour list of three gets its alpha of 1.
    if (!j.is_array() || j.size() < minCount || j.size() > N) return Mismatch(j, wanted, ctx);
    for (size_t i = 0; i < j.size(); ++i) {
        // A bad entry stops the loop with the earlier ones already stored, so callers read into a
        // local array and copy it once this returns true.
        if (!ToFloat(j[i], out[i])) return Mismatch(j, wanted, ctx);
    }
    return true;
}

bool IsIntegral(const Json& j) { return j.is_number_integer() || j.is_number_unsigned(); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ReadValue(const Json& j, float& out, ReadContext& ctx) {
    float v = 0;
    if (!ToFloat(j, v)) return Mismatch(j, "a number", ctx);
    out = v;
    return true;
}

bool ReadValue(const Json& j, double& out, ReadContext& ctx) {
    if (!j.is_number()) return Mismatch(j, "a number", ctx);
    out = j.get<double>();
    return true;
}

bool ReadValue(const Json& j, int64_t& out, ReadContext& ctx) {
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        return true;
    }
    if (j.is_number_unsigned() && j.get<uint64_t>() <= uint64_t(INT64_MAX)) {
        out = static_cast<int64_t>(j.get<uint64_t>());
        return true;
    }
    return Mismatch(j, "a whole number", ctx);
}

bool ReadValue(const Json& j, int& out, ReadContext& ctx) {
    // 2.0 is stored as a floating-point number in JSON, so it is refused here even though its
    // value is whole.
    if (IsIntegral(j)) {
        int64_t wide = 0;
        if (j.is_number_integer()) {
            wide = j.get<int64_t>();
        } else if (j.get<uint64_t>() <= uint64_t(INT64_MAX)) {
            wide = static_cast<int64_t>(j.get<uint64_t>());
        } else {
            wide = INT64_MAX;
        }
        // The range is checked in 64 bits before narrowing: 3000000000 is refused instead of
        // wrapping to a negative int.
        if (wide >= INT32_MIN && wide <= INT32_MAX) {
            out = static_cast<int>(wide);
            return true;
        }
    }
    return Mismatch(j, "a whole number", ctx);
}

bool ReadValue(const Json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) return Mismatch(j, "true or false", ctx);
    out = j.get<bool>();
    return true;
}

bool ReadValue(const Json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) return Mismatch(j, "a string", ctx);
    out = j.get_ref<const std::string&>();
    return true;
}

bool ReadValue(const Json& j, Vector2& out, ReadContext& ctx) {
    float v[2];
    if (!ReadFloats(j, v, 2, "[x, y]", ctx)) return false;
    out = {v[0], v[1]};
    return true;
}

bool ReadValue(const Json& j, Vector3& out, ReadContext& ctx) {
    float v[3];
    if (!ReadFloats(j, v, 3, "[x, y, z]", ctx)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ReadValue(const Json& j, Vector4& out, ReadContext& ctx) {
    float v[4];
    if (!ReadFloats(j, v, 4, "[x, y, z, w]", ctx)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadValue(const Json& j, Quaternion& out, ReadContext& ctx) {
    float v[4];
    if (!ReadFloats(j, v, 3, "Euler angles [x, y, z] or a quaternion [x, y, z, w]", ctx)) {
        return false;
    }
    // The length of the list picks the meaning: three entries are Euler angles, four are a
    // quaternion with w last.
    if (j.size() == 3) {
        out = Euler(v[0], v[1], v[2]);
        return true;
    }
    // Summed in double because the square of a large float, such as 1e30, would overflow a float.
    double sum = 0;
    for (float c : v) sum += static_cast<double>(c) * c;
    const double length = std::sqrt(sum);
    // [0, 0, 0, 0] describes no rotation and would divide by zero below. Other lengths are scaled
    // to 1, so [0, 0, 0, 2] is read as [0, 0, 0, 1].
    if (!(length > 1e-6)) return Mismatch(j, "a quaternion of non-zero length", ctx);
    const auto scale = [length](float c) { return static_cast<float>(c / length); };
    out = Quaternion(scale(v[3]), scale(v[0]), scale(v[1]), scale(v[2]));  // w, x, y, z
    return true;
}

bool ReadValue(const Json& j, Color& out, ReadContext& ctx) {
    constexpr std::string_view wanted = "a colour [r, g, b, a] or \"#rrggbbaa\"";
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return Mismatch(j, wanted, ctx);
        // Alpha starts at 255, so the six-digit form is opaque.
        int bytes[4] = {0, 0, 0, 255};
        // Seven characters give three pairs and nine give four. In "#ff8000" the pass with i = 1
        // reads '8' and '0', 8 * 16 + 0 = 128, and the colour is 255, 128, 0, 255.
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            const int hi = HexDigit(s[1 + 2 * i]);
            const int lo = HexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) return Mismatch(j, wanted, ctx);
            bytes[i] = hi * 16 + lo;
        }
        out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
    }
    float v[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, v, 3, wanted, ctx)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// JSON has no NaN or infinity; they would be saved as null, which the number readers refuse, so 0
// is written instead.
Json WriteValue(float v) { return std::isfinite(v) ? Json(v) : Json(0.0f); }
Json WriteValue(double v) { return std::isfinite(v) ? Json(v) : Json(0.0); }
Json WriteValue(int v) { return v; }
Json WriteValue(int64_t v) { return v; }
Json WriteValue(bool v) { return v; }
Json WriteValue(const std::string& v) { return v; }
Json WriteValue(const Vector2& v) { return Json::array({v.x, v.y}); }
Json WriteValue(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
Json WriteValue(const Vector4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
// Saved as three Euler angles, which the quaternion reader recognises by the list's length.
Json WriteValue(const Quaternion& v) { return WriteValue(EulerAngles(v)); }
Json WriteValue(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }

}  // namespace lh
