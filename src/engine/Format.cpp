/*
 * Builds text from a format string with items of the form {index,alignment:spec}. Format scans the
 * string once, copies plain text, and hands each item to FormatItem, which picks a layout by the
 * spec's first letter. A spec that cannot be applied falls back to ToInvariantString, and an item
 * without a usable index is copied out unchanged.
 */
#include "engine/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// The widest an item is padded to; a wider alignment pads to this.
constexpr int kMaxAlignment = 1000;

// Called without a precision, to_chars gives the fewest digits that read back as the same F. That
// is why float has its own instantiation: 0.1f gives 0.1, while the same value widened to double
// would show its extra digits.
template <class F>
std::string ShortestText(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, res.ptr);
    // Write exponents as the engine does: "1E-05", "1E+20".
    auto e = s.find('e');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        char sign = '+';
        if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) {
            sign = exp[0];
            exp = exp.substr(1);
        }
        while (exp.size() < 2) exp = "0" + exp;
        s = mant + "E" + sign + exp;
    }
    return s;
}

// A bool, float, double or string is not integral, so D or X on one of them falls back to its
// plain text.
bool IsIntegral(const FormatArg& v, long long& out) {
    if (auto p = std::get_if<int>(&v)) { out = *p; return true; }
    if (auto p = std::get_if<long long>(&v)) { out = *p; return true; }
    return false;
}

// Fixed-point text of any length: 1e300 has 301 digits before the point.
std::string Fixed(double v, int digits) {
    const int length = std::snprintf(nullptr, 0, "%.*f", digits, v);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), '\0');
    // The first call only measured the length. The extra 1 is for the terminating null, which
    // lands on the string's own terminator.
    std::snprintf(text.data(), text.size() + 1, "%.*f", digits, v);
    return text;
}

double AsDouble(const FormatArg& v) {
    if (auto p = std::get_if<float>(&v)) return *p;
    if (auto p = std::get_if<double>(&v)) return *p;
    long long i = 0;
    if (IsIntegral(v, i)) return static_cast<double>(i);
    return 0.0;
}

std::string FormatItem(const FormatArg& arg, const std::string& spec) {
    if (spec.empty()) return ToInvariantString(arg);
    char kind = spec[0];
    int digits = -1;
    if (spec.size() > 1) {
        auto r = std::from_chars(spec.data() + 1, spec.data() + spec.size(), digits);
        // The rest of the spec must be a number to its end: F2 is accepted, F2x gives the plain
        // text.
        if (r.ec != std::errc{} || r.ptr != spec.data() + spec.size()) return ToInvariantString(arg);
        // The cap keeps zero-padded hex well within buf. A negative count passes through and is
        // treated like a missing one.
        digits = std::min(digits, 64);
    }
    long long i = 0;
    char buf[128];
    switch (kind) {
    case 'X':
    case 'x':
        if (!IsIntegral(arg, i)) break;
        std::snprintf(buf, sizeof buf, kind == 'X' ? "%0*llX" : "%0*llx", digits < 0 ? 0 : digits,
                      static_cast<unsigned long long>(i < 0 ? static_cast<unsigned>(i) : i));
        return buf;
    case 'D':
    case 'd':
        if (!IsIntegral(arg, i)) break;
    {
        // Negating as unsigned is defined even for the lowest long long, whose magnitude does not
        // fit the signed type. Zeros are put in before the sign, so D4 turns -7 into -0007.
        std::string d = std::to_string(i < 0 ? -static_cast<unsigned long long>(i) : static_cast<unsigned long long>(i));
        if (static_cast<int>(d.size()) < digits) d.insert(0, static_cast<size_t>(digits) - d.size(), '0');
        return (i < 0 ? "-" : "") + d;
    }
    case 'F':
    case 'f':
        return Fixed(AsDouble(arg), digits < 0 ? 2 : digits);
    case 'N':
    case 'n': {
        std::string s = Fixed(std::fabs(AsDouble(arg)), digits < 0 ? 2 : digits);
        auto dot = s.find('.');
        std::string whole = s.substr(0, dot), frac = dot == std::string::npos ? "" : s.substr(dot);
        std::string grouped;
        for (size_t k = 0; k < whole.size(); ++k) {
            // A comma goes in wherever the digits left are a multiple of three: 1234567 has 6 left
            // at k = 1 and 3 at k = 4, giving 1,234,567. The sign was taken off beforehand so that
            // it is not counted as a digit.
            if (k > 0 && (whole.size() - k) % 3 == 0) grouped += ',';
            grouped += whole[k];
        }
        return (AsDouble(arg) < 0 ? "-" : "") + grouped + frac;
    }
    default:
        break;
    }
    return ToInvariantString(arg);
}

} // namespace

std::string ToInvariantString(float v) { return ShortestText(v); }
std::string ToInvariantString(double v) { return ShortestText(v); }

std::string ToInvariantString(const FormatArg& v) {
    struct Visitor {
        std::string operator()(int x) const { return std::to_string(x); }
        std::string operator()(long long x) const { return std::to_string(x); }
        std::string operator()(float x) const { return ShortestText(x); }
        std::string operator()(double x) const { return ShortestText(x); }
        std::string operator()(bool x) const { return x ? "True" : "False"; }
        std::string operator()(const std::string& x) const { return x; }
    };
    return std::visit(Visitor{}, v);
}

std::string Format(const std::string& format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') { out += '{'; ++i; continue; }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') { out += '}'; ++i; continue; }
        if (c != '{') { out += c; continue; }
        auto close = format.find('}', i);
        // An item that is never closed ends the scan, and the rest is copied as it stands.
        if (close == std::string::npos) { out += format.substr(i); break; }
        std::string item = format.substr(i + 1, close - i - 1);
        std::string spec;
        auto colon = item.find(':');
        // The spec is cut off before the comma is looked for, so a comma inside it is not taken
        // for an alignment. {0,8:F2} yields spec F2, then alignment 8, then index 0.
        if (colon != std::string::npos) { spec = item.substr(colon + 1); item = item.substr(0, colon); }
        int align = 0;
        auto comma = item.find(',');
        if (comma != std::string::npos) {
            // When no number can be read here, align stays 0 and nothing is padded.
            std::from_chars(item.data() + comma + 1, item.data() + item.size(), align);
            align = std::clamp(align, -kMaxAlignment, kMaxAlignment);
            item = item.substr(0, comma);
        }
        int index = -1;
        auto r = std::from_chars(item.data(), item.data() + item.size(), index);
        // With two arguments, {2} is out of range and appears in the output as {2}.
        if (r.ec != std::errc{} || r.ptr != item.data() + item.size() || index < 0 ||
            index >= static_cast<int>(args.size())) {
            out += format.substr(i, close - i + 1);
            i = close;
            continue;
        }
        std::string text = FormatItem(args[index], spec);
        size_t width = static_cast<size_t>(align < 0 ? -align : align);
        if (text.size() < width) {
            std::string pad(width - text.size(), ' ');
            // A negative alignment pads on the right: 42 with -5 becomes 42 and three spaces, with
            // 5 three spaces and 42. Text wider than the alignment is not cut.
            text = align < 0 ? text + pad : pad + text;
        }
        out += text;
        i = close;
    }
    return out;
}

} // namespace engine
