/*
 * Passes libcdio's log messages on to libmsg::report under the name libcdio, with levels above
 * CDIO_LOG_ERROR counted as errors too.
 */
#include "platform/mci/drives/cdio/cdiolog.h"

#include <cdio/logging.h>

#include <mutex>

#include "platform/audio/libmessages.h"

namespace rd::mci::cdio {
namespace {

void cdioMessage(cdio_log_level_t level, const char* message) {
  libmsg::Level mapped = level >= CDIO_LOG_ERROR  ? libmsg::Level::Error
                         : level == CDIO_LOG_WARN ? libmsg::Level::Warning
                         : level == CDIO_LOG_INFO ? libmsg::Level::Info
                                                  : libmsg::Level::Debug;
  libmsg::report("libcdio", mapped, message ? message : "");
}

}  // namespace

// The handler is process-wide, so call_once makes threads arriving together wait until it is in
// place.
void routeCdioMessages() {
  static std::once_flag once;
  std::call_once(once, [] { cdio_log_set_handler(cdioMessage); });
}

}  // namespace rd::mci::cdio
