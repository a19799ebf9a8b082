#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct Culture;

// How far one route segment has been driven.
struct NavPercentage {
    std::string Name;        // the segment's object name
    bool Completed = false;  // driven to its end
    float Lenght = 0;        // the segment's spline length when the entry was made
};

// The stored route-progress record: Name ":" True|False ":" length "|" per entry; "" for no
// entries. The length is in the invariant culture's general format ("1523.75"), so that the
// record reads the same whatever the device's language.
std::string FormatNavRecord(const std::vector<NavPercentage>& entries);
// The same into `out`, whose buffer is reused: the autosave writes it every few seconds.
void FormatNavRecord(const std::vector<NavPercentage>& entries, std::string& out);

// Appends the entries of a stored record. Lengths are read in the invariant form or in the
// form of `legacy`, the culture that older records were written in ("1523,75" under German).
// A value that cannot be read gives false or 0 (with an error line) and the rest of the
// record is still read.
void ParseNavRecord(std::string_view record, const Culture& legacy,
                    std::vector<NavPercentage>& out);

}  // namespace lh
