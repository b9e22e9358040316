// What a drive may answer in the device's place. A drive that stands in for failures
// (drives/fault wraps any drive in them) answers a command with an error before the device
// carries it out, and the identity query with a text of its own; the device asks the
// drive it was given whether it is one. The drives of a run are not.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/api/types.h"
#include "platform/mci/drive.h"

namespace rd::mci {

class DriveOverrides {
 public:
  virtual ~DriveOverrides() = default;
  // Asked before each command, by its name ("play", "door-open"; drives/fault lists them):
  // an MCI error to answer instead, or nullopt.
  virtual std::optional<MCIERROR> commandError(std::string_view command) = 0;
  // A reply to the identity query that replaces the one computed from the disc.
  virtual std::optional<std::string> identityReply() const = 0;
};

// The drive's overrides, or nullptr for a drive that has none.
inline DriveOverrides* overridesOf(CdDrive* drive) { return dynamic_cast<DriveOverrides*>(drive); }
inline const DriveOverrides* overridesOf(const CdDrive& drive) { return dynamic_cast<const DriveOverrides*>(&drive); }

}  // namespace rd::mci
