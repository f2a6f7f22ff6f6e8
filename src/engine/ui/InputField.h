#pragma once
// A one-line text entry for digits typed on the keyboard (the level jump tool). A tap on its
// graphic focuses it; typing edits the text (digits only, up to characterLimit); Enter, a tap
// elsewhere or losing the component ends the edit and calls onEndEdit with the text. Escape
// restores the text from before the edit and ends it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Text;

class InputField : public Component {
 public:
  std::string text;
  int characterLimit = 6;
  bool interactable = true;
  Ref<Text> textComponent;  // shows the text; found among the children when not set
  Ref<Object> placeholder;  // shown while the text is empty
  std::vector<std::function<void(const std::string&)>> onEndEdit;
  std::vector<std::function<void(const std::string&)>> onValueChanged;

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  void SetTextWithoutNotify(std::string t);

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

 private:
  void Refresh();
  void EndEdit();
  bool focused_ = false;
  bool focusedThisFrame_ = false;
  std::string before_;
};

}  // namespace engine
