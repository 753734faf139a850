#pragma once

#include "services/realtime/Value.h"

#include <utility>

namespace zarn::test {

// Tables and lists nested `depth` deep around `leaf`, a list outermost. Each
// level is moved in, so building it copies nothing.
inline services::realtime::Value Nested(int depth, services::realtime::Value leaf) {
    using services::realtime::Value;
    Value value = std::move(leaf);
    for (int i = 0; i < depth; ++i) {
        if (i % 2) {
            Value::Array list;
            list.push_back(std::move(value));
            value = Value(std::move(list));
        } else {
            services::realtime::Hashtable table;
            table.Set("k", std::move(value));
            value = Value(std::move(table));
        }
    }
    return value;
}

} // namespace zarn::test
