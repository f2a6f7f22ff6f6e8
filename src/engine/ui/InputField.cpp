/*
 * Edits a short string of digits from keyboard events while focused. A click reaches the field
 * through the object's PointerEventRelay and sets the focus; Update then applies the frame's
 * events in order. Every way out of an edit goes through EndEdit, which drops the focus, refreshes
 * the label and calls the onEndEdit listeners.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/PointerEventRelay.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_COMPONENT(InputField);

void InputField::Awake() {
  auto* relay = GetComponent<PointerEventRelay>();
  if (!relay) relay = gameObject()->AddComponent<PointerEventRelay>();
  relay->AddListener(PointerEventType::PointerClick, [this](const PointerEventData&) { ActivateInputField(); });
  world().GetSystem<Keyboard>();
  if (!textComponent) textComponent = GetComponentInChildren<Text>(true);
  Refresh();
}

void InputField::ActivateInputField() {
  // A field already in focus returns here, so a second click cannot overwrite the text that Escape
  // restores.
  if (!interactable || !CanvasGroup::InteractableOf(gameObject()) || focused_) return;
  focused_ = true;
  // Makes the next Update skip the check for a press elsewhere, so a press seen as the focus
  // arrives cannot end the edit at once.
  focusedThisFrame_ = true;
  before_ = text;
}

void InputField::DeactivateInputField() {
  if (focused_) EndEdit();
}

void InputField::SetTextWithoutNotify(std::string t) {
  text = std::move(t);
  Refresh();
}

void InputField::EndEdit() {
  // Cleared before the listeners run, so one that calls DeactivateInputField does not end the edit
  // twice.
  focused_ = false;
  Refresh();
  auto calls = onEndEdit;  // listeners may change the list
  for (auto& f : calls)
    if (f) f(text);
}

void InputField::Update() {
  if (!focused_) return;
  bool justFocused = focusedThisFrame_;
  focusedThisFrame_ = false;
  // A press anywhere but on the field ends the edit.
  auto& in = world().GetSystem<InputSystem>();
  if (in.buttonDown && !justFocused && world().GetSystem<EventSystem>().pressedObject() != gameObject()) {
    EndEdit();
    return;
  }
  bool changed = false;
  for (const auto& e : world().GetSystem<Keyboard>().events()) {
    if (!e.isKey) {
      for (char c : e.text)
        if (c >= '0' && c <= '9' && int(text.size()) < characterLimit) {
          text.push_back(c);
          changed = true;
        }
    } else if (e.key == KeyboardKey::Backspace) {
      if (!text.empty()) {
        text.pop_back();
        changed = true;
      }
    } else if (e.key == KeyboardKey::Escape) {
      // onEndEdit gets the restored text and onValueChanged is not called. Later events of the
      // frame are dropped, as after Enter.
      text = before_;
      changed = false;
      EndEdit();
      return;
    } else if (e.key == KeyboardKey::Enter) {
      // Reports digits typed earlier in the same frame before the edit ends, since the call below
      // the loop is not reached.
      if (changed) {
        auto calls = onValueChanged;
        for (auto& f : calls) if (f) f(text);
      }
      EndEdit();
      return;
    }
  }
  // Several keystrokes in one frame make a single call with the final text.
  if (changed) {
    Refresh();
    auto calls = onValueChanged;
    for (auto& f : calls)
      if (f) f(text);
  }
}

void InputField::OnDisable() {
  if (focused_) EndEdit();
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) t->text = text;
  if (Object* p = placeholder.get()) p->SetActive(text.empty());
}

void InputField::Fields(FieldVisitor& v) {
  v("text", text);
  v("characterLimit", characterLimit);
  v("interactable", interactable);
  v("textComponent", textComponent);
  v("placeholder", placeholder);
}

}  // namespace engine
