/*
 * Holds the text of an input box and passes accepted changes on to its label and listeners. Typed
 * text is checked one character at a time for focus, length and content type, while text set by
 * code is only cut to length. The label is updated before onValueChanged is raised, so listeners
 * find both already changed. Clicking or selecting the field starts an edit, and deselecting or
 * submitting ends it with onEndEdit.
 */
#include "engine/InputField.h"

#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <vector>

namespace engine {

namespace {

// Splits UTF-8 text into its characters (code points), so a limit never cuts
// a character in half.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (char c : text) {
        // UTF-8 continuation bytes have the top bits 10, so the two bytes C3 A9 form one entry. A
        // continuation byte with nothing before it starts its own.
        bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (continuation && !out.empty()) out.back() += c;
        else out.emplace_back(1, c);
    }
    return out;
}

bool IsDigit(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

bool IsLetterOrDigit(const std::string& c) {
    if (c.size() != 1) return false;
    char ch = c[0];
    return IsDigit(c) || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

} // namespace

void InputField::SetText(const std::string& value) {
    std::string limited = Limited(value);
    // Compared after cutting: with a limit of 3 and content "abc", setting "abcd" raises no event.
    if (limited == content) return;
    content = std::move(limited);
    ShowText();
    onValueChanged.Invoke(content);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    content = Limited(value);
    ShowText();
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Set before the selection changes, so a resulting OnSelect finds the field already focused.
    focused = true;
    world().Statics<EventSystem>().SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the event, so a listener that deactivates the field again doesn't raise it
    // twice.
    focused = false;
    onEndEdit.Invoke(content);
}

void InputField::Type(const std::string& typed) {
    for (const std::string& c : Characters(typed)) {
        // Checked for each character, because an onValueChanged listener may end the edit halfway
        // through.
        if (!focused || !IsInteractable()) return;
        if (characterLimit > 0 && static_cast<int>(Characters(content).size()) >= characterLimit) return;
        // A refused character is skipped and typing goes on: "1a2" in an IntegerNumber field adds
        // "12".
        if (!Accepts(c)) continue;
        content += c;
        ShowText();
        onValueChanged.Invoke(content);
    }
}

void InputField::Submit() {
    if (focused) DeactivateInputField();
    else onEndEdit.Invoke(content);
}

void InputField::ForceLabelUpdate() {
    ++labelUpdates;
    ShowText();
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    ActivateInputField();
    onSelect.Invoke(content);
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    // A hidden field stops taking keys; the edit is dropped, not submitted.
    focused = false;
}

bool InputField::Accepts(const std::string& c) const {
    switch (contentType) {
    case ContentType::IntegerNumber:
        // A minus sign is taken only as the first character, so "-5" passes while typing "5-"
        // leaves "5".
        return IsDigit(c) || (c == "-" && content.empty());
    case ContentType::DecimalNumber:
        return IsDigit(c) || (c == "-" && content.empty()) || (c == "." && content.find('.') == std::string::npos);
    case ContentType::Pin:
        return IsDigit(c);
    case ContentType::Alphanumeric:
        return IsLetterOrDigit(c);
    default:
        return true;
    }
}

std::string InputField::Limited(const std::string& value) const {
    if (characterLimit <= 0) return value;
    auto characters = Characters(value);
    if (static_cast<int>(characters.size()) <= characterLimit) return value;
    std::string cut;
    for (int i = 0; i < characterLimit; ++i) cut += characters[i];
    return cut;
}

void InputField::ShowText() {
    if (!textComponent) return;
    bool masked = contentType == ContentType::Password || contentType == ContentType::Pin;
    // Counted in characters, not bytes, so an accented letter shows one asterisk. Only the label
    // is masked; events carry the real content.
    textComponent->text = masked ? std::string(Characters(content).size(), '*') : content;
}

} // namespace engine
