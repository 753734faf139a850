#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace services::host {

/*
  Callbacks waiting for the page's answers, by key: a request id, or the kind
  of a request that keeps one pending callback at a time. A page that never
  answers must not keep its callers waiting for ever: once its deadline has
  passed an entry runs its `expired` action (which answers the caller with a
  failure) and is forgotten, so a late answer finds nothing.
*/
class PendingReplies {
public:
    using Callback = std::function<void(const std::string&)>;

    // An entry already waiting under `key` is replaced and never answered.
    void Add(const std::string& key, Callback call, double deadline, std::function<void()> expired);
    // Takes out the callback waiting under `key`; false when none waits.
    bool Take(const std::string& key, Callback& call);
    bool Waiting(const std::string& key) const { return entries.count(key) != 0; }
    size_t Count() const { return entries.size(); }
    // Runs the expiry of every entry whose deadline is not after `now`.
    void Expire(double now);

private:
    struct Entry {
        Callback call;
        double deadline = 0;
        std::function<void()> expired;
    };
    std::map<std::string, Entry> entries;
};

// A kind of request with one pending callback at a time: a new request
// replaces the pending one, whose caller is never answered.
class PendingReply {
public:
    void Set(PendingReplies::Callback call, double deadline, std::function<void()> expired) {
        replies.Add("", std::move(call), deadline, std::move(expired));
    }
    bool Take(PendingReplies::Callback& call) { return replies.Take("", call); }
    bool Waiting() const { return replies.Count() != 0; }
    void Expire(double now) { replies.Expire(now); }

private:
    PendingReplies replies;
};

} // namespace services::host
