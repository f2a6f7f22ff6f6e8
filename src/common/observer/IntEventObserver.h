#pragma once
// Listener registries keyed by an integer or a string; the value is any object.
#include <any>
#include <cstdint>
#include <string>

#include "common/observer/EventObserver.h"

namespace VXO::Observer {

class IntEventObserver : public EventObserver<int32_t, std::any> {};
class StringEventObserver : public EventObserver<std::string, std::any> {};

}  // namespace VXO::Observer
