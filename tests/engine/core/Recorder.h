#pragma once
// A component that writes every lifecycle call into a shared journal, for order tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace enginetest {

struct Journal {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
  bool Has(const std::string& s) const {
    for (auto& l : lines)
      if (l == s) return true;
    return false;
  }
  int IndexOf(const std::string& s) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == s) return int(i);
    return -1;
  }
  int Count(const std::string& s) const {
    int n = 0;
    for (auto& l : lines) n += l == s;
    return n;
  }
};

class Recorder : public engine::Component {
 public:
  Journal* journal = nullptr;
  std::string tag;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onAwake;

  void Awake() override { Log("Awake"); if (onAwake) onAwake(*this); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); if (onStart) onStart(*this); }
  void Update() override { Log("Update"); if (onUpdate) onUpdate(*this); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* what) { if (journal) journal->Add(tag + "." + what); }
};

// Adds a recorder before the object's first lifecycle call can reach it: the journal is set by
// constructing it through a world in build mode.
inline Recorder* AddRecorder(engine::Object* o, Journal& j, std::string tag) {
  auto& w = o->world();
  w.BeginBuild();
  auto* r = o->AddComponent<Recorder>();
  r->journal = &j;
  r->tag = std::move(tag);
  w.EndBuild({o});
  return r;
}

}  // namespace enginetest
