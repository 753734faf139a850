#pragma once

#include "engine/KeyCode.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

namespace services::console {

/*
  The console's window of one client: its toggle key opens it and closes it.
  The game sets the key from its bindings; the window only listens for it.
  Rule: one window per client, alive across scenes; `instance()` is null
  where the client has none.
*/
class ConsoleWindow : public engine::MonoBehaviour {
public:
    engine::KeyCode toggleKey = engine::KeyCode::BackQuote;
    bool isOpen = false;

    static ConsoleWindow* instance();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

} // namespace services::console
