// WINMM: the MCI command and string interfaces, with the cdaudio values.
#pragma once

#include "platform/api/types.h"

// Commands.
constexpr UINT MCI_OPEN = 0x0803;
constexpr UINT MCI_CLOSE = 0x0804;
constexpr UINT MCI_PLAY = 0x0806;
constexpr UINT MCI_STOP = 0x0808;
constexpr UINT MCI_INFO = 0x080A;
constexpr UINT MCI_SET = 0x080D;
constexpr UINT MCI_STATUS = 0x0814;

// Flags common to all commands.
constexpr DWORD MCI_NOTIFY = 0x00000001;
// These low bits keep one meaning for all commands, which is why the flags of single commands
// start at 0x100.
constexpr DWORD MCI_WAIT = 0x00000002;
constexpr DWORD MCI_FROM = 0x00000004;
constexpr DWORD MCI_TO = 0x00000008;
constexpr DWORD MCI_TRACK = 0x00000010;

// From here on a bit has a meaning only together with its command: 0x100 is MCI_OPEN_SHAREABLE,
// MCI_SET_DOOR_OPEN and MCI_STATUS_ITEM alike.
constexpr DWORD MCI_OPEN_SHAREABLE = 0x00000100;
constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
constexpr DWORD MCI_OPEN_ALIAS = 0x00000400;
constexpr DWORD MCI_OPEN_TYPE_ID = 0x00001000;
constexpr DWORD MCI_OPEN_TYPE = 0x00002000;

constexpr DWORD MCI_SET_DOOR_OPEN = 0x00000100;
constexpr DWORD MCI_SET_DOOR_CLOSED = 0x00000200;
constexpr DWORD MCI_SET_TIME_FORMAT = 0x00000400;

// This flag says that dwItem of MCI_STATUS_PARMS is filled in; the answer comes back in dwReturn.
constexpr DWORD MCI_STATUS_ITEM = 0x00000100;
constexpr DWORD MCI_STATUS_START = 0x00000200;

// Status items.
constexpr DWORD MCI_STATUS_LENGTH = 0x00000001;
// The items are plain numbers for dwItem, not bits to combine: 3 is the number of tracks, not
// length and position together.
constexpr DWORD MCI_STATUS_POSITION = 0x00000002;
constexpr DWORD MCI_STATUS_NUMBER_OF_TRACKS = 0x00000003;
constexpr DWORD MCI_STATUS_MODE = 0x00000004;
constexpr DWORD MCI_STATUS_MEDIA_PRESENT = 0x00000005;
constexpr DWORD MCI_STATUS_TIME_FORMAT = 0x00000006;
constexpr DWORD MCI_STATUS_READY = 0x00000007;
constexpr DWORD MCI_STATUS_CURRENT_TRACK = 0x00000008;
constexpr DWORD MCI_CDA_STATUS_TYPE_TRACK = 0x00004001;
constexpr DWORD MCI_CDA_TRACK_AUDIO = 0x00000440;
constexpr DWORD MCI_CDA_TRACK_OTHER = 0x00000441;

// The modes are answers to MCI_STATUS_MODE. They are consecutive numbers in part, so compare them
// for equality and do not test bits.
constexpr DWORD MCI_MODE_NOT_READY = 524;
constexpr DWORD MCI_MODE_STOP = 525;
constexpr DWORD MCI_MODE_PLAY = 526;
constexpr DWORD MCI_MODE_OPEN = 530;

// Time formats.
constexpr DWORD MCI_FORMAT_MILLISECONDS = 0;
// The format in force decides how a position is packed: MSF values go with the MCI_MSF functions,
// TMSF values with the MCI_TMSF ones.
constexpr DWORD MCI_FORMAT_MSF = 2;
constexpr DWORD MCI_FORMAT_FRAMES = 3;
constexpr DWORD MCI_FORMAT_TMSF = 10;

// MM_MCINOTIFY codes (wParam).
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

// Errors.
constexpr MCIERROR MCIERR_BASE = 256;
// Codes count up from 256, so this one is 257 and none of them can be mistaken for the 0 that
// means success.
constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1;
constexpr MCIERROR MCIERR_UNRECOGNIZED_KEYWORD = MCIERR_BASE + 3;
constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
constexpr MCIERROR MCIERR_HARDWARE = MCIERR_BASE + 6;
constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
constexpr MCIERROR MCIERR_OUT_OF_MEMORY = MCIERR_BASE + 8;
constexpr MCIERROR MCIERR_DEVICE_OPEN = MCIERR_BASE + 9;
constexpr MCIERROR MCIERR_MISSING_COMMAND_STRING = MCIERR_BASE + 11;
constexpr MCIERROR MCIERR_PARAM_OVERFLOW = MCIERR_BASE + 12;
constexpr MCIERROR MCIERR_MISSING_STRING_ARGUMENT = MCIERR_BASE + 13;
constexpr MCIERROR MCIERR_MISSING_PARAMETER = MCIERR_BASE + 17;
constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18;
constexpr MCIERROR MCIERR_DEVICE_NOT_READY = MCIERR_BASE + 20;
constexpr MCIERROR MCIERR_INTERNAL = MCIERR_BASE + 21;
constexpr MCIERROR MCIERR_OUTOFRANGE = MCIERR_BASE + 26;
constexpr MCIERROR MCIERR_FLAGS_NOT_COMPATIBLE = MCIERR_BASE + 28;
constexpr MCIERROR MCIERR_MISSING_DEVICE_NAME = MCIERR_BASE + 36;
constexpr MCIERROR MCIERR_BAD_TIME_FORMAT = MCIERR_BASE + 37;
constexpr MCIERROR MCIERR_NO_CLOSING_QUOTE = MCIERR_BASE + 38;
constexpr MCIERROR MCIERR_NULL_PARAMETER_BLOCK = MCIERR_BASE + 41;
constexpr MCIERROR MCIERR_EXTRA_CHARACTERS = MCIERR_BASE + 49;
constexpr MCIERROR MCIERR_DEVICE_NOT_INSTALLED = MCIERR_BASE + 50;

// Parameter blocks.
struct MCI_GENERIC_PARMS {
  // Each parameter block begins with this field, so the callback can be read the same way whatever
  // the command. With MCI_NOTIFY it carries the window that gets MM_MCINOTIFY.
  DWORD_PTR dwCallback;
};

struct MCI_OPEN_PARMSA {
  DWORD_PTR dwCallback;
  // MCI_OPEN fills this in; later commands pass it as their device argument.
  MCIDEVICEID wDeviceID;
  // Read with MCI_OPEN_TYPE. When MCI_OPEN_TYPE_ID is set as well, Win32 takes a number in this
  // field instead of a text, so it must not be read as a string then.
  LPCSTR lpstrDeviceType;
  LPCSTR lpstrElementName;
  LPCSTR lpstrAlias;
};
using MCI_OPEN_PARMS = MCI_OPEN_PARMSA;

struct MCI_SET_PARMS {
  DWORD_PTR dwCallback;
  DWORD dwTimeFormat;
  DWORD dwAudio;
};

struct MCI_STATUS_PARMS {
  DWORD_PTR dwCallback;
  // Pointer-sized, unlike dwItem and dwTrack, so the order and widths of the fields matter to
  // whoever fills the block.
  DWORD_PTR dwReturn;
  DWORD dwItem;
  // Counts only when MCI_TRACK is among the flags.
  DWORD dwTrack;
};

struct MCI_PLAY_PARMS {
  DWORD_PTR dwCallback;
  // dwFrom and dwTo count only with MCI_FROM and MCI_TO, and are in the device's current time
  // format.
  DWORD dwFrom;
  DWORD dwTo;
};

// Time packing.
constexpr BYTE MCI_MSF_MINUTE(DWORD msf) { return static_cast<BYTE>(msf & 0xFF); }
constexpr BYTE MCI_MSF_SECOND(DWORD msf) { return static_cast<BYTE>((msf >> 8) & 0xFF); }
constexpr BYTE MCI_MSF_FRAME(DWORD msf) { return static_cast<BYTE>((msf >> 16) & 0xFF); }
// Minute 3, second 25, frame 10 gives 0x000A1903. The minute is in the lowest byte, so packed
// times can't be compared or subtracted as numbers; unpack them first.
constexpr DWORD MCI_MAKE_MSF(BYTE m, BYTE s, BYTE f) {
  return static_cast<DWORD>(m) | (static_cast<DWORD>(s) << 8) | (static_cast<DWORD>(f) << 16);
}
// The track takes the lowest byte and moves the time up by one byte. Unpacking such a value with
// the MCI_MSF functions would read the track as minutes.
constexpr BYTE MCI_TMSF_TRACK(DWORD tmsf) { return static_cast<BYTE>(tmsf & 0xFF); }
constexpr BYTE MCI_TMSF_MINUTE(DWORD tmsf) { return static_cast<BYTE>((tmsf >> 8) & 0xFF); }
constexpr BYTE MCI_TMSF_SECOND(DWORD tmsf) { return static_cast<BYTE>((tmsf >> 16) & 0xFF); }
constexpr BYTE MCI_TMSF_FRAME(DWORD tmsf) { return static_cast<BYTE>((tmsf >> 24) & 0xFF); }
// Track 2 at 3:25, frame 10 gives 0x0A190302. The casts to DWORD come before the shifts because a
// BYTE is promoted to a signed int, where a frame of 128 or more shifted by 24 would reach the
// sign bit.
constexpr DWORD MCI_MAKE_TMSF(BYTE t, BYTE m, BYTE s, BYTE f) {
  return static_cast<DWORD>(t) | (static_cast<DWORD>(m) << 8) | (static_cast<DWORD>(s) << 16) |
         (static_cast<DWORD>(f) << 24);
}

// The last argument is the address of the block that fits the message, cast to an integer, so the
// compiler can't catch a block of the wrong type.
MCIERROR mciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params);
MCIERROR mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback);
BOOL mciGetErrorStringA(MCIERROR error, LPSTR buffer, UINT length);
