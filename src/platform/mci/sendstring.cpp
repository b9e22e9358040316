// mciSendStringA: a string command acts on the open instance it names, or on one opened
// for it alone and closed again afterwards (kept while a play it started runs). The opens
// and closes it makes for itself neither show in the event lines nor meet the faults
// injected for the program's own open and close commands.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/api/mci.h"
#include "platform/base/trace.h"
#include "platform/mci/device.h"
#include "platform/mci/strcommand.h"

namespace rd::mci {
namespace {

MCIERROR execute(Instance& inst, const StringCommand& cmd, HWND callback, std::string& reply) {
  Device& dev = Device::get();
  const MCIDEVICEID id = inst.id;
  std::optional<NotifyTarget> notify;
  if (cmd.notify) notify = NotifyTarget{callback, id};
  MCIERROR e = 0;
  switch (cmd.verb) {
    case StringVerb::Open:  // handled before an instance is looked for
      return MCIERR_INTERNAL;
    case StringVerb::Close:
      e = dev.close(id, true);
      break;
    case StringVerb::Stop:
      e = dev.stop(inst);
      break;
    case StringVerb::Play: {
      const DWORD format = timeFormatToMci(inst.format);
      std::optional<DWORD> from, to;
      DWORD v = 0;
      if (cmd.from) {
        if ((e = parseTimeValue(*cmd.from, format, v))) return e;
        from = v;
      }
      if (cmd.to) {
        if ((e = parseTimeValue(*cmd.to, format, v))) return e;
        to = v;
      }
      if (cmd.wait) return MCIERR_UNSUPPORTED_FUNCTION;  // as mciSendCommandA: see there
      return dev.play(inst, from, to, notify);
    }
    case StringVerb::Status: {
      std::optional<DWORD> track;
      if (cmd.track) {
        DWORD n = 0;
        if ((e = parseNumber(*cmd.track, n))) return e;
        track = n;
      }
      StatusAnswer answer;
      e = dev.status(inst, *cmd.item, track, cmd.startPosition, answer);
      if (!e) reply = answer.reply;
      break;
    }
    case StringVerb::Set:
      e = cmd.timeFormat ? dev.setTimeFormat(inst, *cmd.timeFormat) : dev.setDoor(inst, *cmd.doorOpen);
      break;
    case StringVerb::Info:
      e = *cmd.info == "identity" ? dev.identity(inst, reply) : dev.product(inst, reply);
      break;
  }
  if (!e) dev.notifyDone(notify);
  return e;
}

MCIERROR run(const StringCommand& cmd, HWND callback, std::string& reply) {
  Device& dev = Device::get();
  MCIERROR e = 0;
  if (cmd.verb == StringVerb::Open) {
    MCIDEVICEID id = 0;
    e = dev.open(cmd.device, cmd.alias, true, false, id);
    if (e) return e;
    reply = std::to_string(id);
    if (cmd.notify) dev.notifyDone(NotifyTarget{callback, id});
    return 0;
  }
  if (cmd.verb == StringVerb::Close && equalsNoCase(cmd.device, "all")) {
    while (auto id = dev.anyOpen())
      if ((e = dev.close(*id, true))) return e;
    return 0;
  }
  Instance* inst = dev.findByName(cmd.device);
  bool ownOpen = false;
  if (!inst) {
    // Closing what is not open names no device; anything else opens one for itself.
    if (cmd.verb == StringVerb::Close || !equalsNoCase(cmd.device, "cdaudio"))
      return MCIERR_INVALID_DEVICE_NAME;
    MCIDEVICEID id = 0;
    if ((e = dev.open("cdaudio", {}, false, true, id))) return e;
    inst = dev.find(id);
    ownOpen = true;
  }
  const MCIDEVICEID id = inst->id;
  e = execute(*inst, cmd, callback, reply);
  if (ownOpen && dev.find(id) && !dev.holdsPlay(id)) dev.close(id, false);
  return e;
}

MCIERROR sendString(LPCSTR command, std::string& reply, HWND callback) {
  std::vector<std::string> words;
  if (MCIERROR e = splitWords(command, words)) return e;
  ParsedString parsed = parseStringCommand(words);
  if (parsed.error) return parsed.error;
  return run(parsed.command, callback, reply);
}

}  // namespace
}  // namespace rd::mci

MCIERROR mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback) {
  if (returnString && returnLength) returnString[0] = '\0';
  std::string reply;
  MCIERROR e = 0;
  try {
    e = rd::mci::sendString(command, reply, callback);
  } catch (const std::bad_alloc&) {
    e = MCIERR_OUT_OF_MEMORY;
  } catch (...) {
    e = MCIERR_INTERNAL;
  }
  if (e) reply.clear();
  if (returnString && returnLength) {
    std::size_t n = std::min<std::size_t>(reply.size(), returnLength - 1);
    std::memcpy(returnString, reply.data(), n);
    returnString[n] = '\0';
  }
  if (rd::trace::enabled()) {
    std::string line = "mci string " + (command ? rd::trace::quoted(command) : std::string("null")) + " -> " +
                       std::to_string(e);
    if (!reply.empty()) line += " " + rd::trace::quoted(reply);
    rd::trace::event(line);
  }
  return e;
}
