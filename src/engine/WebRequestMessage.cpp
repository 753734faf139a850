/*
 * Looks up and replaces headers without regard to case and cuts a request's address into path and
 * query. The cutting works on views into the address, and only the results are copied.
 */
#include "engine/WebRequestMessage.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter since tolower is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The address up to the fragment, split at the query.
std::pair<std::string_view, std::string_view> SplitQuery(std::string_view url) {
    // The fragment goes first, so a "?" behind "#" starts no query.
    url = url.substr(0, url.find('#'));
    size_t q = url.find('?');
    if (q == std::string_view::npos) return {url, {}};
    return {url.substr(0, q), url.substr(q + 1)};
}

} // namespace

std::string WebRequestMessage::HeaderIn(const WebFields& headers, std::string_view name) {
    for (auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return {};
}

void WebRequestMessage::SetHeader(std::string name, std::string value) {
    for (auto& [key, old] : headers)
        if (SameName(key, name)) {
            // The name keeps the spelling it was first set with.
            old = std::move(value);
            return;
        }
    headers.emplace_back(std::move(name), std::move(value));
}

std::string WebRequestMessage::path() const {
    std::string_view rest = SplitQuery(url).first;
    size_t scheme = rest.find("://");
    if (scheme != std::string_view::npos) {
        rest.remove_prefix(scheme + 3);
        size_t slash = rest.find('/');
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    return rest.empty() ? "/" : std::string(rest);
}

std::string WebRequestMessage::query() const { return std::string(SplitQuery(url).second); }

} // namespace engine
