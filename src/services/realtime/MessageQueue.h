#pragma once

#include "services/realtime/Message.h"

#include <cstddef>
#include <vector>

namespace services::realtime {

/*
  A client's incoming messages in arrival order: a ring over a buffer that only
  grows, so once it has reached its working size pushing and popping allocate
  nothing.
*/
class MessageQueue {
public:
    bool Empty() const { return count == 0; }
    std::size_t Size() const { return count; }
    const Message& Front() const { return slots[head]; }
    // The due time of the newest message; 0 when empty.
    double LastDue() const { return count == 0 ? 0 : slots[(head + count - 1) % slots.size()].due; }

    void Push(Message&& message);
    Message PopFront();
    void Clear();

private:
    std::vector<Message> slots;
    std::size_t head = 0;
    std::size_t count = 0;
};

} // namespace services::realtime
