/*
 * Forwards each building call to the shared timeline core and returns the handle for chaining.
 * Copies of a handle build the same timeline. On an empty handle the calls do nothing, and a
 * callback passed to one is dropped without running.
 */
#include "services/tween/Sequence.h"

#include <utility>

namespace services::tween {

Sequence& Sequence::Append(const Tween& tween) {
    if (core) Timeline()->Append(tween.core);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (core) Timeline()->Join(tween.core);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (core) Timeline()->Insert(time, tween.core);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (core) Timeline()->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (core) Timeline()->AppendCallback(std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    if (core) Timeline()->InsertCallback(time, std::move(fn));
    return *this;
}

} // namespace services::tween
