// A session bus of a test's own: a dbus-daemon started for it and ended with it.
#pragma once

#include <sys/types.h>

#include <string>

namespace testbus {

class PrivateBus {
 public:
  PrivateBus();  // the address stays empty where dbus-daemon does not start
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const std::string& address() const { return address_; }

 private:
  std::string address_;
  pid_t daemon_ = -1;
};

}  // namespace testbus
