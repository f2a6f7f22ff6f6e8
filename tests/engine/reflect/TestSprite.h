#pragma once
// A stand-in for the assets layer's sprite fields: a path that only "known/..." satisfies.
#include <string>

#include "engine/reflect/FieldVisitor.h"

struct TestSprite {
  std::string path;

  struct Slot final : engine::AssetSlot {
    TestSprite& s;
    explicit Slot(TestSprite& t) : s(t) {}
    const char* Kind() const override { return "$sprite"; }
    std::string Path() const override { return s.path; }
    bool SetPath(const std::string& p) override {
      if (!p.empty() && p.rfind("known/", 0) != 0) return false;
      s.path = p;
      return true;
    }
  };
  void VisitField(engine::FieldVisitor& v, const char* name) {
    Slot slot(*this);
    v.Asset(name, slot);
  }
  bool operator==(const TestSprite&) const = default;
};
