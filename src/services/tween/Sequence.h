#pragma once

#include "services/tween/SequenceCore.h"
#include "services/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>

namespace services::tween {

// A handle to a timeline of tweens and callbacks (see SequenceCore). A tween put
// in a sequence is driven by it from then on, not on its own. Loops are Restart
// or Yoyo (Incremental restarts). The setters are repeated here so that chains
// keep the Sequence type.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

    // At the current end.
    Sequence& Append(const Tween& tween);
    // At the same time as the last thing placed.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float time, std::function<void()> fn);

    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetUpdate(bool ignoreTimeScale) { Tween::SetUpdate(ignoreTimeScale); return *this; }
    Sequence& SetId(std::string id) { Tween::SetId(std::move(id)); return *this; }
    Sequence& SetTarget(std::shared_ptr<engine::ObjectAnchor> target) { Tween::SetTarget(std::move(target)); return *this; }
    Sequence& SetTarget(const engine::Object& target) { Tween::SetTarget(target); return *this; }
    Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
    Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
    Sequence& OnKill(std::function<void()> fn) { Tween::OnKill(std::move(fn)); return *this; }

private:
    SequenceCore* Timeline() const { return static_cast<SequenceCore*>(core.get()); }
};

} // namespace services::tween
