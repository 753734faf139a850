#pragma once

#include <string>

namespace services::host {

// A component that takes one-string messages from the hosting page. A message
// goes to the components of its object in order until one handles its method.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;

    // True when this component handles `method`.
    virtual bool OnHostMessage(const std::string& method, const std::string& text) = 0;
};

} // namespace services::host
