/*
 * Reports success for any samples without looking at them, so a play never fails here.
 */
#include "platform/audio/null/nullsink.h"

namespace rd::audio {

bool NullSink::write(const std::uint8_t* data, std::size_t size, const std::atomic<bool>& cancel,
                     std::string& error) {
  (void)data;
  (void)size;
  (void)cancel;
  (void)error;
  return true;
}

}  // namespace rd::audio
