#pragma once
#include <utility>

namespace VXO::BinaryData {

struct Extensions {
  // Calls action on each element of sequence, in order.
  template <class Sequence, class Action> static void ForEach(Sequence&& sequence, Action&& action) {
    for (auto&& element : sequence) action(element);
  }
};

}  // namespace VXO::BinaryData
