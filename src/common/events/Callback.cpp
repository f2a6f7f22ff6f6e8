#include "common/events/Callback.h"

namespace VXO {

CallbackId CallbackId::Unique() {
  static uint64_t serial = 0;  // main thread only
  CallbackId id;
  id.kind = Kind::Own;
  ++serial;
  std::memcpy(id.code.data(), &serial, sizeof(serial));
  return id;
}

}  // namespace VXO
