/*
 * Keeps messages in a ring that Push fills behind the newest entry, doubling the buffer when full,
 * and PopFront empties from the oldest; PopFront and Front need a queue that is not empty.
 */
#include "services/realtime/MessageQueue.h"

#include <utility>

namespace services::realtime {

void MessageQueue::Push(Message&& message) {
    if (count == slots.size()) {
        // Unwrap into a buffer twice the size, oldest first.
        std::vector<Message> grown(slots.empty() ? 16 : slots.size() * 2);
        for (std::size_t i = 0; i < count; ++i) grown[i] = std::move(slots[(head + i) % slots.size()]);
        slots = std::move(grown);
        head = 0;
    }
    // With 16 slots, head 14 and count 5, the new message goes into slot 3.
    slots[(head + count) % slots.size()] = std::move(message);
    ++count;
}

Message MessageQueue::PopFront() {
    Message message = std::move(slots[head]);
    head = (head + 1) % slots.size();
    --count;
    return message;
}

void MessageQueue::Clear() {
    while (count > 0) PopFront();
}

} // namespace services::realtime
