/*
 * Wraps PCRE2 for byte texts. The constructor compiles the pattern once and sets the limits that
 * each later match runs under. Matches asks for one match, FindAll repeats the match along the
 * text, and ReplaceAll rebuilds the text from FindAll's spans. A negative result other than "no
 * match" becomes nullopt, so callers can tell "no" from "gave up".
 */
#include "shell/TextPattern.h"

// Must stand before the include: it makes the unsuffixed pcre2 names mean the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

namespace zarn {

struct TextPattern::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_context* limits = nullptr;

    // Also runs when the constructor throws, since `compiled` is a finished member by then; both
    // free functions accept null.
    ~Compiled() {
        pcre2_match_context_free(limits);
        pcre2_code_free(code);
    }
};

namespace {

PCRE2_SPTR Bytes(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

struct MatchData {
    explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
        if (!data) throw std::bad_alloc();
    }
    ~MatchData() { pcre2_match_data_free(data); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
    pcre2_match_data* data;
};

} // namespace

TextPattern::TextPattern(std::string_view pattern, bool caseless) : compiled(std::make_unique<Compiled>()) {
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // Fixed here rather than taken from how the library was built.
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE errorAt = 0;
    // By default "$" also matches before a final line feed, so "^abc$" would accept "abc\n";
    // DOLLAR_ENDONLY rules that out.
    const std::uint32_t options = PCRE2_DOLLAR_ENDONLY | (caseless ? PCRE2_CASELESS : 0u);
    compiled->code = pcre2_compile(Bytes(pattern), pattern.size(), options, &error, &errorAt, context);
    pcre2_compile_context_free(context);
    if (!compiled->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw std::invalid_argument("pattern '" + std::string(pattern) + "' at " + std::to_string(errorAt) + ": " +
                                    reinterpret_cast<const char*>(message));
    }
    // Without a JIT on this machine the interpreter runs instead, under the same limits.
    pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE);
    compiled->limits = pcre2_match_context_create(nullptr);
    if (!compiled->limits) throw std::bad_alloc();
    pcre2_set_match_limit(compiled->limits, kMatchLimit);
    pcre2_set_depth_limit(compiled->limits, kDepthLimit);
}

// Defined here because unique_ptr needs the complete Compiled type to delete it.
TextPattern::~TextPattern() = default;

std::optional<bool> TextPattern::Matches(std::string_view text) const {
    MatchData match(compiled->code);
    const int rc = pcre2_match(compiled->code, Bytes(text), text.size(), 0, 0, match.data, compiled->limits);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) return std::nullopt;
    return true;
}

std::optional<std::vector<TextPattern::Span>> TextPattern::FindAll(std::string_view text) const {
    MatchData match(compiled->code);
    std::vector<Span> found;
    std::size_t from = 0;
    // The end of the text is a valid start, since an empty match can sit there: "x*" over "ab"
    // gives empty spans at 0, 1 and 2.
    while (from <= text.size()) {
        // Passes the whole text with an offset instead of a cut-off tail, so "\b", "^" and
        // lookbehind still see what comes before `from`.
        const int rc = pcre2_match(compiled->code, Bytes(text), text.size(), from, 0, match.data, compiled->limits);
        if (rc == PCRE2_ERROR_NOMATCH) break;
        if (rc < 0) return std::nullopt;
        const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(match.data);
        found.push_back({bounds[0], bounds[1] - bounds[0]});
        // An empty match moves on by one byte, so the scan always ends.
        from = bounds[1] > bounds[0] ? bounds[1] : bounds[1] + 1;
    }
    return found;
}

std::optional<std::string> TextPattern::ReplaceAll(std::string_view text, std::string_view with) const {
    std::optional<std::vector<Span>> found = FindAll(text);
    if (!found) return std::nullopt;
    std::string result;
    result.reserve(text.size());
    std::size_t kept = 0;
    // Copies the gap before each span, then `with` as literal text, without group references. For
    // "\d+" and "#", "a1b22" has spans (1,1) and (3,2): "a", "#", "b", "#" give "a#b#".
    for (const Span& span : *found) {
        result.append(text, kept, span.at - kept);
        result.append(with);
        kept = span.at + span.length;
    }
    result.append(text, kept);
    return result;
}

} // namespace zarn
