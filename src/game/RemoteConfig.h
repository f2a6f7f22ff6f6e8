#pragma once
// A scene component reserved for settings fetched from a remote service; no such service is part
// of the game, so it only keeps itself unique in the scene.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RemoteConfig : public engine::Component {
 public:
  static RemoteConfig* Ins() { return ins.get(); }

  static constexpr const char* themeKey = "interval_inter";
  static constexpr const char* themeKeytest = "test_map";
  static constexpr const char* theme_id_0 = "25";
  static constexpr const char* theme_id_1 = "35";
  static constexpr const char* theme_id_2 = "45";
  std::vector<std::string> lst;
  bool isDefaultComplete = false;
  static inline std::string theme_id;
  static inline std::string theme_id_ads;
  static inline std::string theme_id_art;
  static inline std::string theme_id_avatar;

  // A second one removes its own object; the first stays registered.
  void Awake() override;
  void Start() override {}
  void StartGame() {}
  void Fields(engine::FieldVisitor& v) override;

  static inline engine::Ref<RemoteConfig> ins;
};
