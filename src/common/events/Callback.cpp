#include "common/events/Callback.h"

#include <atomic>

namespace VXO {

CallbackId CallbackId::Unique() {
  static std::atomic<uint64_t> serial{0};  // callbacks may be made on the asset loader's thread
  CallbackId id;
  id.kind = Kind::Own;
  const uint64_t mine = ++serial;
  std::memcpy(id.code.data(), &mine, sizeof(mine));
  return id;
}

}  // namespace VXO
