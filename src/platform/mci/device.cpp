/*
 * Carries out the cdaudio commands on one drive and keeps the open instance, the tracked play and
 * the notification owed for it in step. A command that ends a play goes through endPlay, which
 * stops the drive; a play that ends by itself comes in through onDriveReport, which releases it.
 * Both paths meet in forgetPlay, which posts the result and may close an auto-opened instance. An
 * instance exists only while a drive is installed, so the operations that take an Instance use
 * drive_ without a check.
 */
#include "platform/mci/device.h"

#include <cctype>

#include "platform/api/messages.h"
#include "platform/api/user.h"
#include "platform/base/trace.h"
#include "platform/mci/cdaudio.h"
#include "platform/mci/identity.h"
#include "platform/mci/overrides.h"

namespace rd::mci {

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast matters: tolower on a negative char, such as an accented letter, is undefined.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

Device& Device::get() {
  static Device device;
  return device;
}

void Device::setDrive(std::shared_ptr<CdDrive> drive) {
  // Comes before the swap so that the stop reaches the old drive, not the new one.
  endPlay(MCI_NOTIFY_FAILURE, false);
  instances_.clear();
  drive_ = std::move(drive);
}

// Drops the play without posting. nextSerial_ is not set back, so a late report from before the
// reset cannot match a play started after it.
void Device::reset() {
  play_.reset();
  if (drive_) drive_->stop();
  instances_.clear();
  nextId_ = 1;
  drive_.reset();
}

Instance* Device::find(MCIDEVICEID id) {
  auto it = instances_.find(id);
  return it == instances_.end() ? nullptr : &it->second;
}

// An instance opened with an alias answers to that alias alone; "cdaudio" finds only one without
// an alias.
Instance* Device::findByName(std::string_view name) {
  for (auto& [id, inst] : instances_) {
    if (inst.alias.empty() ? equalsNoCase(name, "cdaudio") : equalsNoCase(name, inst.alias)) return &inst;
  }
  return nullptr;
}

std::optional<MCIDEVICEID> Device::anyOpen() const {
  if (instances_.empty()) return std::nullopt;
  return instances_.begin()->first;
}

// Returns 0 when the command may go on. Callers ask before they change any state, so an injected
// error leaves the device as it was.
MCIERROR Device::fault(std::string_view command) {
  DriveOverrides* overrides = overridesOf(drive_.get());
  return overrides ? overrides->commandError(command).value_or(0) : 0;
}

MCIERROR Device::open(std::string_view type, const std::string& alias, bool consultFault, bool autoOpen,
                      MCIDEVICEID& id) {
  // Without a drive the cdaudio driver has no device to serve; Windows answers an open
  // of a device type that is not set up on the machine with "not installed", so a
  // program can tell that from a busy device or a misspelt name.
  if (!drive_) return MCIERR_DEVICE_NOT_INSTALLED;
  if (!equalsNoCase(type, "cdaudio")) return MCIERR_INVALID_DEVICE_NAME;
  if (consultFault)
    if (MCIERROR e = fault("open")) return e;
  // One instance of the drive at a time; the open one keeps its id.
  if (!instances_.empty()) return MCIERR_DEVICE_OPEN;
  // An id is used up only by an open that succeeds, and is not given out again after a close until
  // reset().
  id = nextId_++;
  instances_[id] = Instance{id, alias, TimeFormat::Msf, autoOpen};
  return 0;
}

MCIERROR Device::close(MCIDEVICEID id, bool consultFault) {
  if (!find(id)) return MCIERR_INVALID_DEVICE_ID;
  if (consultFault)
    if (MCIERROR e = fault("close")) return e;
  // Ends the play while its owner still exists; the auto-close is off because the next step
  // removes the instance anyway.
  if (holdsPlay(id)) endPlay(MCI_NOTIFY_ABORTED, false);
  closeInstance(id);
  return 0;
}

void Device::closeInstance(MCIDEVICEID id) { instances_.erase(id); }

MCIERROR Device::setTimeFormat(Instance& inst, DWORD format) {
  auto parsed = timeFormatFromMci(format);
  if (format == MCI_FORMAT_MSF || format == MCI_FORMAT_TMSF)
    if (MCIERROR e = fault(format == MCI_FORMAT_MSF ? "set-msf" : "set-tmsf")) return e;
  if (!parsed) return MCIERR_BAD_TIME_FORMAT;
  // Stored only after both checks, so a refused format leaves the old one in force.
  inst.format = *parsed;
  return 0;
}

MCIERROR Device::setDoor(Instance& inst, bool open) {
  (void)inst;
  if (MCIERROR e = fault(open ? "door-open" : "door-close")) return e;
  if (!open) return drive_->closeDoor();
  // The play is reported as aborted even if the door then fails to open. This can erase an
  // auto-opened `inst`, so nothing after it may use that reference.
  endPlay(MCI_NOTIFY_ABORTED);
  return drive_->openDoor();
}

MCIERROR Device::status(Instance& inst, DWORD item, std::optional<DWORD> track, bool start,
                        StatusAnswer& answer) {
  auto yesNo = [&answer](bool v) {
    answer.value = v ? TRUE : FALSE;
    answer.text = v ? "1" : "0";
    answer.reply = v ? "true" : "false";
  };
  auto number = [&answer](DWORD v) {
    answer.value = v;
    answer.text = answer.reply = std::to_string(v);
  };
  // The items that read the disc: the injected fault first (when the item has one),
  // then the table of contents, then the track asked about when the item takes one.
  enum class TrackUse { Ignored, Optional, Required };
  std::optional<TableOfContents> toc;
  // Points into `toc`, which is therefore declared outside the lambda and must outlive every use
  // of `t`.
  const Track* t = nullptr;
  auto readDisc = [&](const char* faultName, TrackUse use) -> MCIERROR {
    if (faultName)
      if (MCIERROR e = fault(faultName)) return e;
    toc = drive_->tableOfContents();
    if (!toc) return MCIERR_HARDWARE;
    if (use == TrackUse::Required && !track) return MCIERR_MISSING_PARAMETER;
    if (use != TrackUse::Ignored && track) {
      t = toc->track(static_cast<int>(*track));
      if (!t) return MCIERR_OUTOFRANGE;
    }
    return 0;
  };

  switch (item) {
    case MCI_STATUS_MEDIA_PRESENT:
      if (MCIERROR e = fault("media-present")) return e;
      // Must precede the question: a disc image whose door was left open closes it here and then
      // counts as present. MCI_STATUS_READY asks without this step.
      drive_->scanStarts();
      yesNo(drive_->mediaPresent());
      return 0;
    case MCI_STATUS_READY:
      yesNo(drive_->mediaPresent());
      return 0;
    case MCI_STATUS_TIME_FORMAT:
      answer.value = timeFormatToMci(inst.format);
      answer.text = answer.reply = timeFormatName(inst.format);
      return 0;
    // The first match wins: an open door hides a missing disc, and that hides a play. A play that
    // reached its end still shows as playing until the drive is told to release it.
    case MCI_STATUS_MODE: {
      DWORD mode = MCI_MODE_STOP;
      const char* name = "stopped";
      if (drive_->doorOpen())
        mode = MCI_MODE_OPEN, name = "open";
      else if (!drive_->mediaPresent())
        mode = MCI_MODE_NOT_READY, name = "not ready";
      else if (drive_->playing())
        mode = MCI_MODE_PLAY, name = "playing";
      answer.value = mode;
      answer.reply = name;
      answer.text = mode == MCI_MODE_NOT_READY ? "not-ready" : name;
      return 0;
    }
    case MCI_CDA_STATUS_TYPE_TRACK: {
      if (MCIERROR e = readDisc("track-type", TrackUse::Required)) return e;
      answer.value = t->audio ? MCI_CDA_TRACK_AUDIO : MCI_CDA_TRACK_OTHER;
      answer.text = answer.reply = t->audio ? "audio" : "other";
      return 0;
    }
    case MCI_STATUS_NUMBER_OF_TRACKS:
      if (MCIERROR e = readDisc("number-of-tracks", TrackUse::Ignored)) return e;
      number(static_cast<DWORD>(toc->count()));
      return 0;
    case MCI_STATUS_CURRENT_TRACK:
      if (MCIERROR e = readDisc(nullptr, TrackUse::Ignored)) return e;
      number(static_cast<DWORD>(toc->trackAt(drive_->position())));
      return 0;
    case MCI_STATUS_POSITION: {
      if (MCIERROR e = readDisc("position", TrackUse::Optional)) return e;
      // A track asked about wins over `start`, and `start` wins over the head's position.
      Frame at = t ? t->start : start ? toc->firstFrame() : drive_->position();
      DWORD v = encodePosition(inst.format, at, *toc);
      answer.value = v;
      answer.text = formatValue(inst.format, v);
      answer.reply = replyValue(inst.format, v);
      return 0;
    }
    case MCI_STATUS_LENGTH: {
      if (MCIERROR e = readDisc("length", TrackUse::Optional)) return e;
      // With tracks starting at frames 150 and 4650, track 1 is 4500 frames long, which is 60
      // seconds at 75 frames a second.
      Frame frames = t ? toc->trackEnd(t->number) - t->start : toc->leadOut - toc->firstFrame();
      DWORD v = encodeLength(inst.format, frames);
      // A length belongs to no track, so an instance set to TMSF has it written out as MSF.
      TimeFormat shown = inst.format == TimeFormat::Milliseconds ? inst.format : TimeFormat::Msf;
      answer.value = v;
      answer.text = formatValue(shown, v);
      answer.reply = replyValue(shown, v);
      return 0;
    }
    default:
      return MCIERR_UNSUPPORTED_FUNCTION;
  }
}

MCIERROR Device::play(Instance& inst, std::optional<DWORD> from, std::optional<DWORD> to,
                      std::optional<NotifyTarget> notify) {
  if (MCIERROR e = fault("play")) return e;
  auto toc = drive_->tableOfContents();
  if (!toc) return MCIERR_HARDWARE;
  Frame first = toc->firstFrame();
  Frame begin = drive_->position();
  // Without `from` the play goes on at the head, but not before the first track.
  if (begin < first) begin = first;
  Frame end = toc->leadOut;
  if (from) {
    auto f = decodePosition(inst.format, *from, *toc);
    if (!f) return MCIERR_OUTOFRANGE;
    begin = *f;
  }
  if (to) {
    auto t = decodePosition(inst.format, *to, *toc);
    if (!t) return MCIERR_OUTOFRANGE;
    end = *t;
  }
  // The range is half open: `end` may equal the lead-out, `begin` may not. After a play to a
  // lead-out at 4650 the head stands at 4650, so a play without `from` is out of range. Being
  // checked before endPlay, a bad range leaves the running play alone.
  if (begin < first || begin >= toc->leadOut || end <= begin || end > toc->leadOut) return MCIERR_OUTOFRANGE;

  // The play it replaces is told so before the new one starts; a new play from the same
  // auto-opened instance must not close that instance under it.
  if (play_) endPlay(MCI_NOTIFY_SUPERSEDED, play_->owner != inst.id);
  std::uint64_t serial = nextSerial_++;
  play_ = ActivePlay{serial, inst.id, notify};
  // The callback carries only the serial, no pointer to the play or instance, so it may arrive
  // after both are gone.
  MCIERROR e = drive_->play(begin, end, [serial](PlayEnd how) { Device::get().onDriveReport(serial, how); });
  if (e) play_.reset();  // refused: no report follows
  return e;
}

MCIERROR Device::stop(Instance& inst) {
  (void)inst;
  if (MCIERROR e = fault("stop")) return e;
  // With no play tracked the drive is told to stop all the same, and the command succeeds. As with
  // the door, endPlay may erase `inst`.
  if (play_)
    endPlay(MCI_NOTIFY_ABORTED);
  else
    drive_->stop();
  return 0;
}

MCIERROR Device::identity(Instance& inst, std::string& text) {
  (void)inst;
  if (MCIERROR e = fault("identity")) return e;
  auto toc = drive_->tableOfContents();
  if (!toc) return MCIERR_HARDWARE;
  text = identityText(*drive_, *toc);
  return 0;
}

MCIERROR Device::product(Instance& inst, std::string& text) {
  (void)inst;
  text = drive_->product();
  return 0;
}

void Device::notifyDone(std::optional<NotifyTarget> notify) {
  if (notify) post(*notify, MCI_NOTIFY_SUCCESSFUL);
}

void Device::endPlay(WPARAM code, bool mayAutoClose) {
  if (!play_) return;
  // Stopping first means that the drive sends no report of its own for this play; one already
  // queued finds play_ empty or a newer serial and is dropped.
  if (drive_) drive_->stop();
  forgetPlay(code, mayAutoClose);
}

void Device::onDriveReport(std::uint64_t serial, PlayEnd end) {
  // If play 7 was superseded by play 8, a queued report with serial 7 ends here and leaves play 8
  // running.
  if (!play_ || play_->serial != serial) return;  // a play the device has ended already
  // Frees the drive before the notification is posted, so a program that reacts to it no longer
  // finds the old play held.
  drive_->release();
  forgetPlay(end == PlayEnd::Reached ? MCI_NOTIFY_SUCCESSFUL : MCI_NOTIFY_FAILURE, true);
}

void Device::forgetPlay(WPARAM code, bool mayAutoClose) {
  // Needs a play in play_. The copy keeps the owner and target readable after the reset.
  ActivePlay ended = *play_;
  play_.reset();
  if (ended.notify) post(*ended.notify, code);
  // A string command's own instance lives as long as the play it started.
  if (mayAutoClose) {
    Instance* owner = find(ended.owner);
    if (owner && owner->autoOpened) closeInstance(ended.owner);
  }
}

void Device::post(const NotifyTarget& target, WPARAM code) {
  if (!target.window) return;
  // The message is queued, so the window handles it after the command has returned; the trace line
  // is written only if the queue took it.
  if (!PostMessageA(target.window, MM_MCINOTIFY, code, static_cast<LPARAM>(target.device))) return;
  if (trace::enabled()) {
    const char* name = code == MCI_NOTIFY_SUCCESSFUL   ? "successful"
                       : code == MCI_NOTIFY_SUPERSEDED ? "superseded"
                       : code == MCI_NOTIFY_ABORTED    ? "aborted"
                                                       : "failure";
    trace::event("notify " + std::to_string(target.device) + " " + name);
  }
}

void setDrive(std::shared_ptr<CdDrive> drive) { Device::get().setDrive(std::move(drive)); }
std::shared_ptr<CdDrive> currentDrive() { return Device::get().drive(); }
void resetDevice() { Device::get().reset(); }

}  // namespace rd::mci
