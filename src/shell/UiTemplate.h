#pragma once

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Vector2.h"

#include <functional>
#include <string>
#include <utility>

// The pieces the UI templates are built from in code. Every object made here
// carries a RectTransform, so it is placed and sized in its parent's rect; each
// template passes the sizes its own screen uses.
namespace zarn::ui {

// A UI object under `parent`.
inline engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vector2 position = {},
                                 engine::Vector2 size = {100, 100}) {
    return engine::RectTransform::CreateChild(parent, name, position, size);
}

// A text label under `parent`, showing `text`.
inline engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text = {},
                           engine::Vector2 position = {}, engine::Vector2 size = {100, 100}) {
    auto& label = Child(parent, name, position, size).AddComponent<engine::Text>();
    label.text = text;
    return label;
}

// A button drawn by its own image.
inline engine::Button& ImageButton(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                                   engine::Vector2 size, std::function<void()> onClick) {
    engine::GameObject& go = Child(parent, name, position, size);
    go.AddComponent<engine::Image>();
    auto& button = go.AddComponent<engine::Button>();
    button.onClick.Add(std::move(onClick));
    return button;
}

// A button with its caption on a "Text" label.
inline engine::Button& TextButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
                                  std::function<void()> onClick) {
    engine::GameObject& go = Child(parent, name);
    auto& button = go.AddComponent<engine::Button>();
    button.onClick.Add(std::move(onClick));
    Label(go, "Text", caption);
    return button;
}

} // namespace zarn::ui
