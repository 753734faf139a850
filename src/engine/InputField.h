#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Selectable.h"
#include "engine/Text.h"

#include <string>

namespace engine {

// A one-line text box. Typing (Type) reaches it only while it is focused, and
// is filtered by the content type and cut at characterLimit characters (UTF-8
// code points, 0 for no limit); SetText applies the limit but no filter. The
// optional textComponent shows the text, or one asterisk a character for
// Password and Pin.
class InputField : public Selectable {
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    Ref<Text> textComponent;
    Event<std::string> onSelect;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return content; }
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    bool isFocused() const { return focused; }
    // Focuses and selects the field, when it is active and interactable.
    void ActivateInputField();
    // Ends the edit: raises onEndEdit if the field was focused.
    void DeactivateInputField();
    // Appends what a person types, character by character.
    void Type(const std::string& typed);
    // The Enter key: raises onEndEdit once and ends the edit.
    void Submit();

    void ForceLabelUpdate();
    int labelUpdateCount() const { return labelUpdates; }

    void OnPointerClick(const PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;

private:
    bool Accepts(const std::string& character) const;
    std::string Limited(const std::string& value) const;
    void ShowText();

    std::string content;
    bool focused = false;
    int labelUpdates = 0;
};

} // namespace engine
