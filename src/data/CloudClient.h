#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zarn {

// The client of the hosted account database. For now only the write that the
// player-data store needs: the account work gives it its database and sign-in.
class CloudClient {
public:
    using ResultCallback = std::function<void(const std::string&)>;

    // Where writes go until the database client stands; tests record through it.
    class Backend {
    public:
        virtual ~Backend() = default;
        // Sets `path` to the text and calls `done` with whether it was stored.
        virtual void SetPath(const std::string& path, const std::string& value, std::function<void(bool)> done) = 0;
    };
    static void SetBackend(std::shared_ptr<Backend> backend);

    // Sets users/<uid>/<key> to the text; `call` gets "Success" or "Failed".
    // The account id is passed in so a delayed write reaches the account it was
    // made for, whoever is signed in when it runs.
    static void SetUserString(const std::string& uid, const std::string& key, const std::string& value,
                              ResultCallback call);
};

} // namespace zarn
