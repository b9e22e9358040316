/*
 * Keeps at most one fault for each command name. setFault() stores, replaces or erases it, and
 * commandError() answers the device's question from the same map, with nullopt meaning no fault.
 */
#include "platform/mci/drives/fault/faultdrive.h"

namespace rd::mci {

FaultDrive::FaultDrive(std::shared_ptr<CdDrive> drive) : drive_(std::move(drive)) {}

bool FaultDrive::isCommand(std::string_view name) {
  static const std::string_view names[] = {"open",       "set-msf",          "set-tmsf",   "media-present",
                                           "track-type", "number-of-tracks", "position",   "length",
                                           "play",       "door-open",        "door-close", "close",
                                           "stop",       "identity"};
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

void FaultDrive::setFault(const InjectedFault& fault) {
  if (fault.error == 0)
    faults_.erase(fault.command);
  else
    faults_[fault.command] = fault;
}

std::optional<MCIERROR> FaultDrive::commandError(std::string_view command) {
  auto it = faults_.find(command);
  if (it == faults_.end()) return std::nullopt;
  // Copied before the erase, which destroys the entry; a one-time fault therefore answers once and
  // the next query finds nothing.
  MCIERROR e = it->second.error;
  if (it->second.once) faults_.erase(it);
  return e;
}

}  // namespace rd::mci
