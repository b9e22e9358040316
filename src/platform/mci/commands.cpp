// mciSendCommandA: decodes the parameter blocks, runs the device operation and writes the
// command's event line as it returns.
#include <new>
#include <string>

#include "platform/api/mci.h"
#include "platform/base/trace.h"
#include "platform/mci/device.h"

namespace rd::mci {
namespace {

// Success adds nothing, so a caller can append the result untested; error 257 gives " -> ERR=257".
std::string errorSuffix(MCIERROR e) { return e ? " -> ERR=" + std::to_string(e) : std::string(); }

void traceLine(const std::string& line) {
  if (trace::enabled()) trace::event(line);
}

// Reads only dwCallback, which MCI parameter blocks keep as their first member, so the block of
// any command here can be passed as a generic one. An empty result means that no notification was
// asked for or that there is no block to take a window from.
std::optional<NotifyTarget> notifyTarget(DWORD_PTR flags, const void* params, MCIDEVICEID id) {
  if (!(flags & MCI_NOTIFY) || !params) return std::nullopt;
  auto callback = static_cast<const MCI_GENERIC_PARMS*>(params)->dwCallback;
  return NotifyTarget{reinterpret_cast<HWND>(callback), id};
}

// Settles the type first, then the alias, and reaches the device only while e is still 0. The type
// starts as "?" so that the trace line has a word to show when the block is null or names no type.
MCIERROR doOpen(DWORD_PTR flags, MCI_OPEN_PARMSA* p) {
  std::string type = "?";
  MCIERROR e = 0;
  MCIDEVICEID id = 0;
  if (!p) {
    e = MCIERR_NULL_PARAMETER_BLOCK;
  } else if (flags & MCI_OPEN_TYPE_ID) {
    // With MCI_OPEN_TYPE_ID the pointer field carries a number, not a string, so it must not be
    // dereferenced. A low word of 516 becomes "cdaudio"; 517 becomes "#517", which matches no name
    // that Device::open accepts.
    WORD typeId = LOWORD(reinterpret_cast<DWORD_PTR>(p->lpstrDeviceType));
    type = typeId == kDeviceTypeCdAudio ? "cdaudio" : "#" + std::to_string(typeId);
  } else if ((flags & MCI_OPEN_TYPE) && p->lpstrDeviceType) {
    type = p->lpstrDeviceType;
  } else {
    e = MCIERR_MISSING_PARAMETER;
  }
  std::string alias;
  if (!e && (flags & MCI_OPEN_ALIAS)) {
    if (p->lpstrAlias && *p->lpstrAlias)
      alias = p->lpstrAlias;
    else
      e = MCIERR_MISSING_PARAMETER;
  }
  // An open by command consults the injected faults (true) and is not auto-opened (false), so its
  // instance outlives the plays it starts.
  if (!e) e = Device::get().open(type, alias, true, false, id);
  if (!e) {
    p->wDeviceID = id;
    Device::get().notifyDone(notifyTarget(flags, p, id));
  }
  traceLine("mci open " + type + (e ? errorSuffix(e) : " -> " + std::to_string(id)));
  return e;
}

// Takes the id and not the instance, which is gone once the close succeeds. The aborted notice of
// a running play is posted inside Device::close, ahead of the success notice of the close itself.
MCIERROR doClose(MCIDEVICEID id, DWORD_PTR flags, const MCI_GENERIC_PARMS* p) {
  MCIERROR e = Device::get().close(id, true);
  if (!e) Device::get().notifyDone(notifyTarget(flags, p, id));
  traceLine("mci close " + std::to_string(id) + ((flags & MCI_WAIT) ? " wait" : "") + errorSuffix(e));
  return e;
}

MCIERROR doSet(Instance& inst, DWORD_PTR flags, const MCI_SET_PARMS* p) {
  // The masked value is compared as a whole, so exactly one of the three flags must be set. Time
  // format together with door open equals none of them and ends as conflicting flags, a mask of 0
  // as a missing parameter; other bits such as MCI_NOTIFY do not disturb the choice.
  const DWORD_PTR which = flags & (MCI_SET_TIME_FORMAT | MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED);
  const MCIDEVICEID id = inst.id;  // a door command may end a play and close its instance
  std::string what;
  MCIERROR e = 0;
  if (which == MCI_SET_TIME_FORMAT) {
    if (!p) {
      e = MCIERR_NULL_PARAMETER_BLOCK;
      what = "time-format";
    } else {
      auto format = timeFormatFromMci(p->dwTimeFormat);
      what = format ? timeFormatName(*format) : "format-" + std::to_string(p->dwTimeFormat);
      // The raw code goes to the device even when it has no name here, because the device picks
      // the error and leaves the old format in place.
      e = Device::get().setTimeFormat(inst, p->dwTimeFormat);
    }
  } else if (which == MCI_SET_DOOR_OPEN || which == MCI_SET_DOOR_CLOSED) {
    what = which == MCI_SET_DOOR_OPEN ? "door-open" : "door-closed";
    e = Device::get().setDoor(inst, which == MCI_SET_DOOR_OPEN);
  } else {
    what = which ? "conflicting-flags" : "nothing";
    e = which ? MCIERR_FLAGS_NOT_COMPATIBLE : MCIERR_MISSING_PARAMETER;
  }
  if (!e) Device::get().notifyDone(notifyTarget(flags, p, id));
  traceLine("mci set " + std::to_string(id) + " " + what + errorSuffix(e));
  return e;
}

std::string statusItemName(DWORD item) {
  switch (item) {
    case MCI_STATUS_MEDIA_PRESENT:
      return "media-present";
    case MCI_CDA_STATUS_TYPE_TRACK:
      return "track-type";
    case MCI_STATUS_NUMBER_OF_TRACKS:
      return "number-of-tracks";
    case MCI_STATUS_POSITION:
      return "position";
    case MCI_STATUS_LENGTH:
      return "length";
    case MCI_STATUS_MODE:
      return "mode";
    case MCI_STATUS_TIME_FORMAT:
      return "time-format";
    case MCI_STATUS_READY:
      return "ready";
    case MCI_STATUS_CURRENT_TRACK:
      return "current-track";
    default:
      return "item-" + std::to_string(item);
  }
}

// The answer is stored in dwReturn only on success, so a failed query leaves the caller's block as
// it was. It is stored before the notification is posted, so the window that receives the message
// can already read it.
MCIERROR doStatus(Instance& inst, DWORD_PTR flags, MCI_STATUS_PARMS* p) {
  const MCIDEVICEID id = inst.id;
  std::string what;
  MCIERROR e = 0;
  StatusAnswer answer;
  if (!p) {
    e = MCIERR_NULL_PARAMETER_BLOCK;
    what = "?";
  } else if (!(flags & MCI_STATUS_ITEM)) {
    e = MCIERR_MISSING_PARAMETER;
    what = "?";
  } else {
    what = statusItemName(p->dwItem);
    std::optional<DWORD> track;
    if (flags & MCI_TRACK) {
      track = p->dwTrack;
      what += " " + std::to_string(p->dwTrack);
    }
    e = Device::get().status(inst, p->dwItem, track, (flags & MCI_STATUS_START) != 0, answer);
    if (!e) p->dwReturn = answer.value;
  }
  if (!e) Device::get().notifyDone(notifyTarget(flags, p, id));
  traceLine("mci status " + std::to_string(id) + " " + what + " -> " +
            (e ? "ERR=" + std::to_string(e) : answer.text));
  return e;
}

// Does not call notifyDone as the other commands do: the target travels with the play, and the
// device posts to it when the play ends. The line is put together before the play starts, so a
// refused play is traced with what it asked for.
MCIERROR doPlay(Instance& inst, DWORD_PTR flags, const MCI_PLAY_PARMS* p) {
  std::string line = "mci play " + std::to_string(inst.id);
  MCIERROR e = 0;
  std::optional<DWORD> from, to;
  // A play without a block is allowed as long as no flag needs one; it then runs from the head to
  // the lead-out.
  if (!p && (flags & (MCI_FROM | MCI_TO | MCI_NOTIFY))) {
    e = MCIERR_NULL_PARAMETER_BLOCK;
  } else {
    // The limits are shown in the instance's current time format, the same one that Device::play
    // decodes them with.
    if (flags & MCI_FROM) from = p->dwFrom, line += " from " + formatValue(inst.format, p->dwFrom);
    if (flags & MCI_TO) to = p->dwTo, line += " to " + formatValue(inst.format, p->dwTo);
  }
  if (flags & MCI_NOTIFY) line += " notify";
  if (flags & MCI_WAIT) line += " wait";
  // A waiting play would have to block the one thread that the play's time runs on.
  if (!e && (flags & MCI_WAIT)) e = MCIERR_UNSUPPORTED_FUNCTION;
  if (!e) e = Device::get().play(inst, from, to, notifyTarget(flags, p, inst.id));
  traceLine(line + errorSuffix(e));
  return e;
}

MCIERROR doStop(Instance& inst, DWORD_PTR flags, const MCI_GENERIC_PARMS* p) {
  // Kept apart because Device::stop can erase the instance that inst refers to, when that instance
  // was opened only for the play.
  const MCIDEVICEID id = inst.id;
  MCIERROR e = Device::get().stop(inst);
  if (!e) Device::get().notifyDone(notifyTarget(flags, p, id));
  traceLine("mci stop " + std::to_string(id) + ((flags & MCI_WAIT) ? " wait" : "") + errorSuffix(e));
  return e;
}

std::string commandName(UINT message) {
  switch (message) {
    case MCI_CLOSE:
      return "close";
    case MCI_SET:
      return "set";
    case MCI_STATUS:
      return "status";
    case MCI_PLAY:
      return "play";
    case MCI_STOP:
      return "stop";
    case MCI_INFO:
      return "info";
    default:
      return "command " + std::to_string(message);
  }
}

// What a command asked for, as its trace line names it, for a command that found no
// instance to act on.
std::string requestWords(UINT message, DWORD_PTR flags, DWORD_PTR params) {
  // dispatch looks for the instance before it checks params, so a null block can arrive here and
  // is tested before each read.
  switch (message) {
    case MCI_SET:
      if (flags & MCI_SET_DOOR_OPEN) return " door-open";
      if (flags & MCI_SET_DOOR_CLOSED) return " door-closed";
      if ((flags & MCI_SET_TIME_FORMAT) && params) {
        auto format = timeFormatFromMci(reinterpret_cast<const MCI_SET_PARMS*>(params)->dwTimeFormat);
        return format ? " " + std::string(timeFormatName(*format)) : " time-format";
      }
      return "";
    case MCI_STATUS:
      if ((flags & MCI_STATUS_ITEM) && params) {
        auto* p = reinterpret_cast<const MCI_STATUS_PARMS*>(params);
        return " " + statusItemName(p->dwItem) + ((flags & MCI_TRACK) ? " " + std::to_string(p->dwTrack) : "");
      }
      return "";
    case MCI_CLOSE:
    case MCI_STOP:
      return (flags & MCI_WAIT) ? " wait" : "";
    case MCI_PLAY:
      return (flags & MCI_NOTIFY) ? " notify" : "";
    default:
      return "";
  }
}

// Open goes first because it has no instance yet. For the rest an unknown id outranks a missing
// block, and both outrank an unsupported command. The pointer from find holds only until the
// handler ends a play or closes the instance.
MCIERROR dispatch(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params) {
  if (message == MCI_OPEN) return doOpen(flags, reinterpret_cast<MCI_OPEN_PARMSA*>(params));
  Device& dev = Device::get();
  Instance* inst = dev.find(device);
  if (!inst) {
    traceLine("mci " + commandName(message) + " " + std::to_string(device) + requestWords(message, flags, params) +
              errorSuffix(MCIERR_INVALID_DEVICE_ID));
    return MCIERR_INVALID_DEVICE_ID;
  }
  // One check for all commands but open, so that none of them can succeed and then find no window
  // to notify. Open makes its own check of the block.
  if ((flags & MCI_NOTIFY) && !params) {
    traceLine("mci " + commandName(message) + " " + std::to_string(device) +
              errorSuffix(MCIERR_NULL_PARAMETER_BLOCK));
    return MCIERR_NULL_PARAMETER_BLOCK;
  }
  switch (message) {
    case MCI_CLOSE:
      return doClose(device, flags, reinterpret_cast<const MCI_GENERIC_PARMS*>(params));
    case MCI_SET:
      return doSet(*inst, flags, reinterpret_cast<const MCI_SET_PARMS*>(params));
    case MCI_STATUS:
      return doStatus(*inst, flags, reinterpret_cast<MCI_STATUS_PARMS*>(params));
    case MCI_PLAY:
      return doPlay(*inst, flags, reinterpret_cast<const MCI_PLAY_PARMS*>(params));
    case MCI_STOP:
      return doStop(*inst, flags, reinterpret_cast<const MCI_GENERIC_PARMS*>(params));
    case MCI_INFO:
      // The identity is asked for by string; the command form's block is not declared here.
      traceLine("mci info " + std::to_string(device) + errorSuffix(MCIERR_UNSUPPORTED_FUNCTION));
      return MCIERR_UNSUPPORTED_FUNCTION;
    default:
      traceLine("mci " + commandName(message) + " " + std::to_string(device) +
                errorSuffix(MCIERR_UNRECOGNIZED_COMMAND));
      return MCIERR_UNRECOGNIZED_COMMAND;
  }
}

}  // namespace
}  // namespace rd::mci

// The C entry point: no exception may reach the caller, so each becomes an MCI error. Building the
// trace strings can already throw bad_alloc.
MCIERROR mciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params) {
  try {
    return rd::mci::dispatch(device, message, flags, params);
  } catch (const std::bad_alloc&) {
    return MCIERR_OUT_OF_MEMORY;
  } catch (...) {
    return MCIERR_INTERNAL;
  }
}
