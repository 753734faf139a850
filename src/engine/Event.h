#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast event. Handlers are removed by the id that Add returned; a
// handler added or removed while the event is raised takes effect next time.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Id Add(Handler h) {
        handlers.push_back({++lastId, std::move(h)});
        return lastId;
    }
    void Remove(Id id) {
        std::erase_if(handlers, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { handlers.clear(); }
    bool Empty() const { return handlers.empty(); }
    size_t Count() const { return handlers.size(); }

    void Invoke(Args... args) const {
        auto snapshot = handlers;
        for (auto& e : snapshot) {
            if (IsStillAdded(e.id)) e.handler(args...);
        }
    }

private:
    struct Entry {
        Id id;
        Handler handler;
    };
    bool IsStillAdded(Id id) const {
        for (auto& e : handlers) if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> handlers;
    Id lastId = 0;
};

} // namespace engine
