#pragma once

#include <string>
#include <variant>
#include <vector>

namespace engine {

// One argument of a composite format ("{0}", "{1:X2}").
using FormatArg = std::variant<int, long long, float, double, bool, std::string>;

// The engine's default text of a number: the shortest text that reads back as
// the same value ("0.5", "3", "1E-05").
std::string ToInvariantString(float v);
std::string ToInvariantString(double v);
std::string ToInvariantString(const FormatArg& v);

// Fills "{index[,alignment][:format]}" items from `args`; "{{" and "}}" are
// literal braces. Supported formats: X/x with digits (hex), D with digits,
// F/N with digits (fixed), none. A bad item is kept as written; an alignment
// beyond 1000 either way pads to 1000.
std::string Format(const std::string& format, const std::vector<FormatArg>& args);

} // namespace engine
