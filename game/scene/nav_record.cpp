/*
 * Turns route progress into one line of text and back. FormatNavRecord writes the entries one
 * after another; ParseNavRecord cuts the text at each "|" and hands the pieces to ParseEntry,
 * which splits the fields and uses ReadLength for the number. Damaged fields are logged and fall
 * back to defaults, so one bad entry does not cost the others.
 */
#include "game/scene/nav_record.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/culture.hpp"
#include "engine/core/log.hpp"

namespace lh {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A length as written now, else as an older record wrote it: under `legacy`, or under any
// culture with a decimal comma (the only other form the game ever wrote). Lengths of spline
// pieces are finite and never negative.
std::optional<float> ReadLength(std::string_view text, const Culture& legacy) {
    std::optional<float> length = Culture::Invariant().ParseFloat(text);
    if (!length) length = legacy.ParseFloat(text);
    if (!length) length = Culture::German().ParseFloat(text);
    // "inf", "nan" or a negative number may parse, yet would spoil the progress sum, so it is
    // treated as unreadable.
    if (length && (!std::isfinite(*length) || *length < 0)) return std::nullopt;
    return length;
}

NavPercentage ParseEntry(std::string_view part, const Culture& legacy) {
    NavPercentage entry;
    std::string_view fields[3];
    size_t count = 0;
    while (count < 3) {
        const size_t colon = part.find(':');
        // The third field takes all that is left, further colons included. "A:True:12.5" gives
        // "A", "True" and "12.5"; "A:True" stops with a count of 2.
        if (colon == std::string_view::npos || count == 2) {
            fields[count++] = part;
            break;
        }
        fields[count++] = part.substr(0, colon);
        part.remove_prefix(colon + 1);
    }
    entry.Name = std::string(fields[0]);
    if (count < 3) {
        Log::Error("Route progress: entry \"" + entry.Name + "\" has fewer than three fields");
    }
    const std::string_view completed = Trimmed(fields[1]);
    if (EqualsIgnoringCase(completed, "True")) {
        // A missing second field was already reported above, so only a present but unknown word is
        // logged here.
        entry.Completed = true;
    } else if (count >= 2 && !EqualsIgnoringCase(completed, "False")) {
        Log::Error("Route progress: \"" + std::string(completed) + "\" is not True or False");
    }
    if (count == 3) {
        if (auto length = ReadLength(fields[2], legacy)) {
            entry.Lenght = *length;
        } else {
            Log::Error("Route progress: \"" + std::string(fields[2]) +
                       "\" is not a length; 0 is used");
        }
    }
    return entry;
}

}  // namespace

std::string FormatNavRecord(const std::vector<NavPercentage>& entries) {
    std::string out;
    FormatNavRecord(entries, out);
    return out;
}

void FormatNavRecord(const std::vector<NavPercentage>& entries, std::string& out) {
    const Culture invariant = Culture::Invariant();
    // Clearing a string in practice keeps its capacity, which is what makes reusing the buffer
    // worthwhile.
    out.clear();
    for (const auto& e : entries) {
        // Names are written without escaping, so one containing ":" or "|" would not read back as
        // the same entry.
        out += e.Name;
        out += ':';
        out += e.Completed ? "True" : "False";
        out += ':';
        out += invariant.FormatGeneral(e.Lenght);
        out += '|';
    }
}

void ParseNavRecord(std::string_view record, const Culture& legacy,
                    std::vector<NavPercentage>& out) {
    if (record.empty()) return;
    // The closing bar is dropped first, or the loop would read an empty entry after it:
    // "A:True:5|B:False:7|" must give two entries, not three.
    if (record.back() == '|') {
        record.remove_suffix(1);
    } else {
        Log::Error(
            "Route progress: the record does not end with \"|\"; its last entry is read "
            "as it stands");
    }
    while (true) {
        const size_t bar = record.find('|');
        // For the last entry bar is npos, and substr then returns all the remaining text.
        out.push_back(ParseEntry(record.substr(0, bar), legacy));
        if (bar == std::string_view::npos) break;
        record.remove_prefix(bar + 1);
    }
}

}  // namespace lh
