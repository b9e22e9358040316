// mciGetErrorStringA: a short text for each error this device gives out.
#include <algorithm>
#include <cstring>

#include "platform/api/mci.h"
#include "platform/mci/device.h"

namespace {

// The texts are string literals that live as long as the program, so nobody frees them. A code not
// listed gives nullptr, which mciGetErrorStringA turns into FALSE.
const char* errorText(MCIERROR e) {
  switch (e) {
    case 0:
      // Success has a text as well, so asking about code 0 returns TRUE like a listed error.
      return "The specified command was carried out.";
    case MCIERR_INVALID_DEVICE_ID:
      return "Invalid MCI device ID. Use the ID returned when opening the device.";
    case MCIERR_UNRECOGNIZED_KEYWORD:
      return "The driver cannot recognize the specified command parameter.";
    case MCIERR_UNRECOGNIZED_COMMAND:
      return "The driver cannot recognize the specified command.";
    // SimDrive::play gives this without a readable disc, and an injected fault without a code uses
    // it too.
    case MCIERR_HARDWARE:
      return "There is a problem with your media device. Make sure it is working correctly.";
    case MCIERR_INVALID_DEVICE_NAME:
      return "The specified device is not open or is not recognized by MCI.";
    case MCIERR_OUT_OF_MEMORY:
      return "Not enough memory available for this task.";
    case MCIERR_DEVICE_OPEN:
      return "The device name is already being used by this application.";
    case MCIERR_MISSING_COMMAND_STRING:
      return "No command was specified.";
    case MCIERR_PARAM_OVERFLOW:
      return "The output string was too large to fit in the return buffer.";
    case MCIERR_MISSING_STRING_ARGUMENT:
      return "The specified command requires a character-string parameter.";
    // parseNumber answers with this for empty text, a non-digit or a value beyond 32 bits.
    case rd::mci::kErrBadInteger:
      return "The specified integer is invalid for this command.";
    case MCIERR_MISSING_PARAMETER:
      return "The specified command requires a parameter. Please supply one.";
    case MCIERR_UNSUPPORTED_FUNCTION:
      return "The MCI device you are using does not support the specified command.";
    case MCIERR_DEVICE_NOT_READY:
      return "The device is not ready.";
    case MCIERR_INTERNAL:
      return "A problem occurred in initializing MCI.";
    // Comes from a play range outside the disc, and from a time field above 255.
    case MCIERR_OUTOFRANGE:
      return "The specified parameter is out of range for the specified command.";
    // The string parser gives this for a keyword set twice, and for a time format and a door in
    // one command.
    case MCIERR_FLAGS_NOT_COMPATIBLE:
      return "The specified parameters cannot be used together.";
    case rd::mci::kErrBadConstant:
      return "The specified parameter value is unknown.";
    case MCIERR_MISSING_DEVICE_NAME:
      return "No device name was specified.";
    case MCIERR_BAD_TIME_FORMAT:
      return "The specified time format is invalid.";
    case MCIERR_NO_CLOSING_QUOTE:
      return "A closing quotation mark is missing.";
    case MCIERR_NULL_PARAMETER_BLOCK:
      return "A null parameter block was passed to MCI.";
    case MCIERR_EXTRA_CHARACTERS:
      return "Cannot specify extra characters after a string enclosed in quotation marks.";
    case MCIERR_DEVICE_NOT_INSTALLED:
      return "The specified device is not installed on the system.";
    default:
      return nullptr;
  }
}

}  // namespace

BOOL mciGetErrorStringA(MCIERROR error, LPSTR buffer, UINT length) {
  const char* text = errorText(error);
  if (!buffer || length == 0) return FALSE;
  // Cleared before the code is judged, so an unknown error leaves an empty string and not the
  // buffer's old content.
  buffer[0] = '\0';
  if (!text) return FALSE;
  // Keeps one byte for the terminator; length is at least 1 here, so the subtraction cannot wrap.
  // A longer text is cut and still returns TRUE: with length 11, "The device is not ready."
  // becomes "The device".
  std::size_t n = std::min<std::size_t>(std::strlen(text), length - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return TRUE;
}
