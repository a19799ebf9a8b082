#pragma once
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/selectable.hpp"

namespace lh {

class ComponentRegistry;

class Text;

// A one-line text entry. A click focuses it; while focused, the characters typed this frame
// (Input::inputString) are appended, Backspace deletes, Return ends the edit. The text is
// shown in `textComponent`, the placeholder while empty.
class InputField : public Selectable {
  public:
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    // 0 means no limit; counted in UTF-8 characters.
    int characterLimit = 0;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; fires onValueChanged on a change.
    void SetText(const std::string& text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    uint32_t pointerEvents() const override;
    void OnPointerClick(const PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

  private:
    friend void RegisterUiTypes(ComponentRegistry& registry);
    std::string Limit(std::string s) const;
    void Show();

    std::string text_;
    bool focused_ = false;
};

}  // namespace lh
