#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using WebFields = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart form: a text field, or a file when it has a file name.
struct WebFormPart {
    std::string name;
    std::string value; // the text, or the file's bytes
    std::string fileName;
    std::string contentType;

    bool operator==(const WebFormPart&) const = default;
};

// A request as a handler sees it. Header names compare without case, as in HTTP.
struct WebRequestMessage {
    std::string method = "GET";
    std::string url;
    WebFields headers;
    std::string body;
    WebFields form; // the fields of a form post, in the order they were added
    std::vector<WebFormPart> parts; // the parts of a multipart post, in order

    // The header's value; empty when absent.
    std::string Header(std::string_view name) const { return HeaderIn(headers, name); }
    static std::string HeaderIn(const WebFields& headers, std::string_view name);
    void SetHeader(std::string name, std::string value);
    // The address without scheme, host, query and fragment ("/bundles/havana").
    std::string path() const;
    // The raw query after "?", without the fragment; empty when there is none.
    std::string query() const;
};

} // namespace engine
