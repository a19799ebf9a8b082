#include "engine/core/culture.hpp"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <vector>

namespace lh {
namespace {

constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "∞";
constexpr std::string_view kNegativeInfinity = "-∞";
constexpr std::string_view kInfinityWord =
    "Infinity";  // also read, as the invariant culture writes it

// Shortest text that reads back as the same float needs at most this many digits; the
// general format stays positional up to this many integer digits.
constexpr int kRoundTripDigits = 9;
// Custom patterns such as "#,#" see a float through this many significant digits first.
constexpr int kCustomFormatDigits = 7;

// A finite float's decimal digits: value = 0.d1 d2 d3 ... x 10^scale.
struct DecimalDigits {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    int scale = 0;
};

// precision: significant digits, or 0 for the shortest text that reads back the same.
DecimalDigits ToDigits(float value, int precision) {
    char buffer[64];
    const auto result = precision > 0 ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      std::chars_format::scientific, precision - 1)
                                      : std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));

    DecimalDigits out;
    if (!text.empty() && text.front() == '-') {
        out.negative = true;
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') out.digits += c;
    }
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    const bool negativeExponent = expText.front() == '-';
    expText.remove_prefix(1);  // to_chars always writes the exponent's sign
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    if (negativeExponent) exponent = -exponent;

    while (!out.digits.empty() && out.digits.back() == '0') out.digits.pop_back();
    out.scale = out.digits.empty() ? 0 : exponent + 1;
    return out;
}

// The whole part rounded half up on the digits (away from zero, the sign being apart);
// "" when it rounds to 0.
std::string RoundToWhole(const DecimalDigits& d) {
    if (d.digits.empty() || d.scale < 0) return "";
    if (d.scale == 0) return d.digits[0] >= '5' ? "1" : "";
    const auto wholeDigits = static_cast<size_t>(d.scale);
    std::string whole = d.digits.substr(0, wholeDigits);
    whole.resize(wholeDigits, '0');
    if (d.digits.size() > wholeDigits && d.digits[wholeDigits] >= '5') {
        auto i = whole.size();
        while (i > 0 && whole[i - 1] == '9') whole[--i] = '0';
        if (i == 0) {
            whole.insert(whole.begin(), '1');
        } else {
            ++whole[i - 1];
        }
    }
    return whole;
}

void AppendGrouped(std::string& out, std::string_view digits, std::string_view separator) {
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
}

std::string NonFiniteText(float value) {
    if (std::isnan(value)) return std::string(kNaN);
    return std::string(value < 0 ? kNegativeInfinity : kInfinity);
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool IcuKnowsLanguage(const std::string& language) {
    static const std::vector<std::string> known = [] {
        std::vector<std::string> languages;
        int32_t count = 0;
        const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) languages.emplace_back(locales[i].getLanguage());
        std::sort(languages.begin(), languages.end());
        languages.erase(std::unique(languages.begin(), languages.end()), languages.end());
        return languages;
    }();
    return std::binary_search(known.begin(), known.end(), language);
}

std::optional<Culture>& Override() {
    static std::optional<Culture> culture;
    return culture;
}

Culture& EnvironmentCulture() {
    static Culture culture = Culture::FromEnvironment();
    return culture;
}

}  // namespace

Culture Culture::Invariant() { return {"", ",", "."}; }
Culture Culture::English() { return {"en", ",", "."}; }
Culture Culture::German() { return {"de", ".", ","}; }
Culture Culture::French() { return {"fr", "\u202F", ","}; }  // narrow no-break space

Culture Culture::FromLocaleName(std::string_view locale) {
    // "de_AT.UTF-8@euro": the language and the country are what the separators depend on.
    const std::string_view tag = locale.substr(0, locale.find_first_of(".@"));
    const size_t split = tag.find_first_of("_-");
    std::string language(tag.substr(0, split));
    for (char& c : language) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (language.empty() || language == "c" || language == "posix") return Invariant();
    const std::string country(split == std::string_view::npos ? std::string_view{}
                                                              : tag.substr(split + 1));

    // ICU falls back to its root data for a language it has no data for: that is not the
    // player's culture, so the invariant one serves.
    if (!IcuKnowsLanguage(language)) return Invariant();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(language.c_str(), country.empty() ? nullptr : country.c_str());
    const icu::DecimalFormatSymbols symbols(icuLocale, status);
    if (U_FAILURE(status)) return Invariant();
    std::string group, decimal;
    symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol).toUTF8String(group);
    symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(decimal);
    if (decimal.empty() || group == decimal) return Invariant();
    return {language, group, decimal};
}

Culture Culture::FromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return FromLocaleName(value);
    }
    return Invariant();
}

const Culture& Culture::Current() {
    const auto& culture = Override();
    return culture ? *culture : EnvironmentCulture();
}

void Culture::SetCurrent(Culture culture) { Override() = std::move(culture); }

void Culture::ResetCurrent() {
    Override().reset();
    EnvironmentCulture() = FromEnvironment();
}

std::string Culture::FormatGroupedWhole(float value) const {
    if (!std::isfinite(value)) return NonFiniteText(value);
    const DecimalDigits d = ToDigits(value, kCustomFormatDigits);
    const std::string whole = RoundToWhole(d);
    std::string out;
    if (whole.empty()) return out;
    if (d.negative) out += '-';
    AppendGrouped(out, whole, groupSeparator);
    return out;
}

std::string Culture::FormatGroupedTwoDecimals(float value) const {
    if (!std::isfinite(value)) return NonFiniteText(value);
    char buffer[64];  // the largest float has 39 whole digits
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(point + 1);

    std::string out;
    // A value that rounds to zero is shown without a sign.
    if (negative && text.find_first_of("123456789") != std::string_view::npos) out += '-';
    AppendGrouped(out, whole, groupSeparator);
    out += decimalSeparator;
    out += fraction;
    return out;
}

std::string Culture::FormatGeneral(float value) const {
    if (!std::isfinite(value)) return NonFiniteText(value);
    const DecimalDigits d = ToDigits(value, 0);
    const int maxDigits = std::max(static_cast<int>(d.digits.size()), kRoundTripDigits);
    int position = d.scale;  // digits before the decimal separator
    const bool scientific = position > maxDigits || position < -3;
    if (scientific) position = 1;

    std::string out;
    if (d.negative) out += '-';
    size_t next = 0;
    if (position > 0) {
        for (; position > 0; --position) out += next < d.digits.size() ? d.digits[next++] : '0';
    } else {
        out += '0';
    }
    if (next < d.digits.size() || position < 0) {
        out += decimalSeparator;
        for (; position < 0; ++position) out += '0';
        out.append(d.digits, next);
    }
    if (scientific) {
        const int exponent = d.scale - 1;
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    }
    return out;
}

std::optional<float> Culture::ParseFloat(std::string_view text) const {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text == kInfinity || EqualsIgnoringCase(text, kInfinityWord)) {
        const float infinity = std::numeric_limits<float>::infinity();
        return negative ? -infinity : infinity;
    }
    if (EqualsIgnoringCase(text, kNaN)) return std::numeric_limits<float>::quiet_NaN();

    // Rewrite as plain "digits.digits e-digits" for from_chars, which knows no culture, and
    // note where the first significant digit sits so that a value out of range can be told
    // apart as too large (rejected) or too small (zero).
    std::string plain;
    plain.reserve(text.size() + 16);
    if (negative) plain += '-';
    size_t i = 0;
    int mantissaDigits = 0;
    int wholeDigits = 0;
    std::optional<int> firstSignificant;  // index among the mantissa's digits
    auto takeDigits = [&] {
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            if (!firstSignificant && text[i] != '0') firstSignificant = mantissaDigits;
            plain += text[i];
            ++mantissaDigits;
        }
    };
    takeDigits();
    wholeDigits = mantissaDigits;
    if (!decimalSeparator.empty() && text.substr(i).starts_with(decimalSeparator)) {
        i += decimalSeparator.size();
        plain += '.';
        takeDigits();
    }
    if (mantissaDigits == 0) return std::nullopt;

    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const size_t start = i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const size_t firstDigit = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i == firstDigit) return std::nullopt;
        std::string_view expText = text.substr(firstDigit, i - firstDigit);
        const bool negativeExponent = text[start] == '-';
        if (std::from_chars(expText.data(), expText.data() + expText.size(), exponent).ec !=
            std::errc{}) {
            exponent = std::numeric_limits<int>::max();  // absurdly many digits
        }
        exponent = std::min(exponent, static_cast<long long>(std::numeric_limits<int>::max()));
        if (negativeExponent) exponent = -exponent;
        plain += 'e';
        plain += std::to_string(exponent);
    }
    if (i != text.size()) return std::nullopt;

    float value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Power of ten of the first significant digit: from 0 up the value is beyond the
        // float range, below it the value is too small to hold and reads as zero.
        if (firstSignificant && wholeDigits - 1 - *firstSignificant + exponent >= 0) {
            return std::nullopt;
        }
        return negative ? -0.0f : 0.0f;
    }
    if (result.ec != std::errc{} || result.ptr != plain.data() + plain.size()) return std::nullopt;
    return value;
}

}  // namespace lh
