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

// The stored route-progress record: Name ":" True|False ":" length "|" per entry, the length
// in the culture's general number format; "" for no entries.
std::string FormatNavRecord(const std::vector<NavPercentage>& entries, const Culture& culture);

// Appends the entries of a stored record. A value that cannot be read gives false or 0 (with
// an error line) and the rest of the record is still read.
void ParseNavRecord(std::string_view record, const Culture& culture,
                    std::vector<NavPercentage>& out);

}  // namespace lh
