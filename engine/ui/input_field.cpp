/*
 * Keeps an editable UTF-8 string, shows it through a Text and a placeholder, and reports changes
 * and the end of an edit. ActivateInputField sets the focus flag and makes the object the event
 * system's selection. Update then reads typed characters each frame until Return, a disable or
 * another selection ends the focus. Labels are refreshed before onValueChanged fires, so listeners
 * see them already matching.
 */
#include "engine/ui/input_field.hpp"

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"

namespace lh {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// Continuation bytes go first, then the lead byte, so a two-byte "é" disappears in one call.
void PopCharacter(std::string& s) {
    while (!s.empty() && IsContinuation(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}

}  // namespace

std::string InputField::Limit(std::string s) const {
    if (characterLimit <= 0) return s;
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(s[i])) continue;
        // With a limit of 2, "aéb" is cut at byte 3, where the third character starts, so no
        // character is split.
        if (count == static_cast<size_t>(characterLimit)) {
            s.resize(i);
            break;
        }
        ++count;
    }
    return s;
}

void InputField::SetText(const std::string& text) {
    std::string next = Limit(text);
    if (next == text_) return;
    text_ = std::move(next);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (Text* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    if (EventSystem* es = EventSystem::current()) es->SetSelected(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls this again returns at once and onEndEdit
    // does not fire twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

uint32_t InputField::pointerEvents() const { return Selectable::pointerEvents() | kPointerClick; }

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    if (!focused_) return;
    if (EventSystem* es = EventSystem::current(); es && es->selected() != &gameObject()) {
        DeactivateInputField();  // the player pressed somewhere else
        return;
    }
    const std::string& typed = Input::inputString();
    for (size_t i = 0; i < typed.size();) {
        // One character: a lead byte and its continuation bytes.
        size_t next = i + 1;
        while (next < typed.size() && IsContinuation(typed[next])) ++next;
        const char c = typed[i];
        if (c == '\b') {
            if (text_.empty()) {
                i = next;
                continue;
            }
            PopCharacter(text_);
        } else if (c == '\n' || c == '\r') {
            // Characters typed after Return in the same frame are dropped.
            Show();
            DeactivateInputField();
            return;
        } else if (characterLimit > 0 &&
                   CharacterCount(text_) >= static_cast<size_t>(characterLimit)) {
            i = next;
            continue;
        } else {
            text_.append(typed, i, next - i);
        }
        i = next;
        Show();
        onValueChanged.Invoke(text_);
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace lh
