/*
 * Answers the ioctls made on an emulated drive's descriptor from the Drive's state, in the
 * structures and error codes of the Linux cdrom driver. driveIoctl is the way in: it refuses a
 * vanished drive, then serves the requests that return at once, and last those that set a name and
 * a result and share one log line at the end. Both pass-through requests hand their command to
 * runMmc but report its failure differently: SG_IO in the header's status fields,
 * CDROM_SEND_PACKET through -1 and EIO.
 */
#include "ioctls.h"

#include <linux/cdrom.h>
#include <linux/fs.h>
#include <scsi/scsi.h>
#include <scsi/sg.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "drive.h"
#include "drives.h"
#include "log.h"
#include "mmc.h"

namespace cdromemu {
namespace {

int fail(int error) {
  errno = error;
  return -1;
}

// What the kernel makes of a failed command: the disc's absence, or an I/O error.
int errnoOf(const Sense& sense) { return sense.key == 2 && sense.asc == 0x3A ? ENOMEDIUM : EIO; }

// Minute, second and frame count 75 frames a second and start 150 frames before lba 0. Lba 0 is
// therefore 0:02:00, and lba 10000 gives f = 10150, which is 2:15:25. Any format other than
// CDROM_LBA is answered this way.
void putAddress(cdrom_addr& addr, std::uint8_t format, std::int32_t lba) {
  if (format == CDROM_LBA) {
    addr.lba = lba;
    return;
  }
  std::int32_t f = lba + 150;
  addr.msf.minute = static_cast<std::uint8_t>(f / 4500);
  addr.msf.second = static_cast<std::uint8_t>(f / 75 % 60);
  addr.msf.frame = static_cast<std::uint8_t>(f % 75);
}

// The inverse of putAddress: 2:15:25 is 135 * 75 + 25 - 150 = 10000. An address before 0:02:00
// comes out negative.
std::int32_t lbaOf(const cdrom_addr& addr, std::uint8_t format) {
  if (format == CDROM_LBA) return addr.lba;
  return (addr.msf.minute * 60 + addr.msf.second) * 75 + addr.msf.frame - 150;
}

// A command that fails is still a successful ioctl: the result is 0 and the caller finds the
// failure in status and in the sense bytes. Only a header that is not marked 'S' gets -1.
int sgIo(Drive& drive, sg_io_hdr_t& h) {
  if (h.interface_id != 'S') return fail(ENOSYS);
  unsigned transferred = 0;
  Sense sense = runMmc(drive, h.cmdp, h.cmd_len, static_cast<std::uint8_t*>(h.dxferp), h.dxfer_len, transferred);
  // What the caller asked for less what was moved: a buffer of 4704 bytes with 2352 transferred
  // leaves 2352.
  h.resid = static_cast<int>(h.dxfer_len - transferred);
  h.duration = 1;
  h.info = 0;
  h.status = h.masked_status = 0;
  h.host_status = h.driver_status = 0;
  h.sb_len_wr = 0;
  if (sense) {
    std::uint8_t bytes[18];
    senseBytes(sense, bytes);
    h.status = 0x02;         // CHECK CONDITION
    h.masked_status = 0x01;  // its value shifted, as the sg driver gives it
    h.driver_status = 0x08;  // DRIVER_SENSE
    h.info = SG_INFO_CHECK;
    // The caller's buffer may be shorter than the 18 sense bytes: with mx_sb_len 8 the first 8 are
    // copied, and sb_len_wr says so.
    h.sb_len_wr = static_cast<unsigned char>(std::min<unsigned>(h.mx_sb_len, sizeof bytes));
    if (h.sbp) std::memcpy(h.sbp, bytes, h.sb_len_wr);
  }
  return 0;
}

int sendPacket(Drive& drive, cdrom_generic_command& c) {
  unsigned transferred = 0;
  Sense sense = runMmc(drive, c.cmd, CDROM_PACKET_SIZE, c.buffer, c.buflen, transferred);
  if (!sense) {
    c.stat = 0;
    return 0;
  }
  c.stat = 0x02;
  if (c.sense) {
    std::uint8_t bytes[18];
    senseBytes(sense, bytes);
    std::memcpy(c.sense, bytes, std::min(sizeof bytes, sizeof *c.sense));
  }
  // Every failure is EIO here, a missing disc included; c.sense, where the caller gave one, tells
  // them apart.
  return fail(EIO);
}

int readTocEntry(Drive& drive, cdrom_tocentry& e) {
  const Disc* disc = drive.disc();
  if (!disc) return fail(ENOMEDIUM);
  // The lead-out is no entry of tracks(): it is asked for by a reserved track number and answered
  // with the end of the disc.
  if (e.cdte_track == CDROM_LEADOUT) {
    e.cdte_adr = 1;
    // The lead-out takes its kind from the last track, so a disc that ends in a data track has a
    // data lead-out. This needs a disc with at least one track.
    e.cdte_ctrl = disc->tracks().back().audio ? 0 : CDROM_DATA_TRACK;
    putAddress(e.cdte_addr, e.cdte_format, disc->leadOut());
    e.cdte_datamode = 0;
    return 0;
  }
  for (const DiscTrack& t : disc->tracks())
    if (t.number == e.cdte_track) {
      e.cdte_adr = 1;
      e.cdte_ctrl = t.audio ? 0 : CDROM_DATA_TRACK;
      putAddress(e.cdte_addr, e.cdte_format, t.lba);
      e.cdte_datamode = t.audio ? 0 : 1;
      return 0;
    }
  return fail(EINVAL);
}

// The order decides: an open tray is reported before the disc is looked at, and CDS_DATA_1 is left
// for a disc with data and no audio.
int discStatus(const Drive& drive) {
  if (drive.trayOpen()) return CDS_TRAY_OPEN;
  const Disc* disc = drive.disc();
  if (!disc) return CDS_NO_DISC;
  if (!disc->hasData()) return CDS_AUDIO;
  return disc->hasAudio() ? CDS_MIXED : CDS_DATA_1;
}

}  // namespace

// The caller holds mutex() and has found the drive through the descriptor. What arg points to
// depends on the request, so each case makes its own cast.
int driveIoctl(Drive& drive, unsigned long request, void* arg) {
  if (drive.gone()) {
    log(drive, "ioctl refused=ENODEV");
    return fail(ENODEV);
  }
  // Some requests, such as CDROM_LOCKDOOR and CDROM_SELECT_SPEED, carry a plain number in place of
  // a pointer; it must not be dereferenced.
  auto number = reinterpret_cast<std::uintptr_t>(arg);
  // The cases of this first switch return directly and so miss the common log line below;
  // CDROMREADAUDIO writes lines of its own.
  switch (request) {
    case SG_IO:
      return sgIo(drive, *static_cast<sg_io_hdr_t*>(arg));
    case CDROM_SEND_PACKET:
      return sendPacket(drive, *static_cast<cdrom_generic_command*>(arg));
    case SG_GET_VERSION_NUM:
      *static_cast<int*>(arg) = 30527;
      return 0;
    case SCSI_IOCTL_GET_IDLUN:  // host 0, channel 0, id N, lun 0
      static_cast<int*>(arg)[0] = drive.minor();
      static_cast<int*>(arg)[1] = 0;
      return 0;
    case SCSI_IOCTL_GET_BUS_NUMBER:
      *static_cast<int*>(arg) = 0;
      return 0;
    case CDROMREADAUDIO: {
      auto& ra = *static_cast<cdrom_read_audio*>(arg);
      std::int32_t lba = lbaOf(ra.addr, ra.addr_format);
      // Logged before the count is checked, so a refused request leaves its line too.
      log(drive, "ioctl CDROMREADAUDIO lba=" + std::to_string(lba) + " count=" + std::to_string(ra.nframes));
      // The kernel takes at most a second of sound per request.
      if (ra.nframes < 0 || ra.nframes > CD_FRAMES) return fail(EINVAL);
      Sense sense = drive.readAudio(lba, ra.nframes, ra.buf);
      if (sense) {
        log(drive, "ioctl CDROMREADAUDIO failed lba=" + std::to_string(lba));
        return fail(errnoOf(sense));
      }
      return 0;
    }
    default:
      break;
  }
  std::string name;
  int result = 0;
  switch (request) {
    case CDROM_DRIVE_STATUS:
      name = "CDROM_DRIVE_STATUS";
      // Any disc in a closed tray is CDS_DISC_OK; CDROM_DISC_STATUS is the request that tells
      // audio from data.
      result = drive.trayOpen() ? CDS_TRAY_OPEN : drive.disc() ? CDS_DISC_OK : CDS_NO_DISC;
      break;
    case CDROM_DISC_STATUS:
      name = "CDROM_DISC_STATUS";
      result = discStatus(drive);
      break;
    case CDROMREADTOCHDR: {
      name = "CDROMREADTOCHDR";
      const Disc* disc = drive.disc();
      if (!disc) {
        result = fail(ENOMEDIUM);
        break;
      }
      auto& h = *static_cast<cdrom_tochdr*>(arg);
      // Takes the first and last entries as the disc's track range, so tracks() must be in
      // ascending order and not empty.
      h.cdth_trk0 = static_cast<std::uint8_t>(disc->tracks().front().number);
      h.cdth_trk1 = static_cast<std::uint8_t>(disc->tracks().back().number);
      break;
    }
    case CDROMREADTOCENTRY:
      name = "CDROMREADTOCENTRY track=" + std::to_string(static_cast<cdrom_tocentry*>(arg)->cdte_track);
      result = readTocEntry(drive, *static_cast<cdrom_tocentry*>(arg));
      break;
    case CDROMMULTISESSION: {
      name = "CDROMMULTISESSION";
      const Disc* disc = drive.disc();
      if (!disc) {
        result = fail(ENOMEDIUM);
        break;
      }
      auto& ms = *static_cast<cdrom_multisession*>(arg);
      // The last session is said to start at lba 0, as on a disc with a single session; a caller
      // that asks for MSF gets 0:02:00.
      putAddress(ms.addr, ms.addr_format, 0);
      ms.xa_flag = 0;
      break;
    }
    case CDROM_MEDIA_CHANGED:
      name = "CDROM_MEDIA_CHANGED";
      result = drive.takeChanged() ? 1 : 0;
      break;
    case CDROMEJECT: {
      name = "CDROMEJECT";
      // The kernel ejects only for the one descriptor open on the drive.
      if (openCount(drive) > 1) {
        log(drive, "tray eject refused=busy");
        result = fail(EBUSY);
        break;
      }
      Sense sense = drive.eject();
      log(drive, sense ? "tray eject refused" : "tray eject");
      // Whatever sense the drive refuses with, the caller sees EBUSY, the same as for a second
      // open descriptor.
      if (sense) result = fail(EBUSY);
      break;
    }
    case CDROMCLOSETRAY:
      name = "CDROMCLOSETRAY";
      drive.closeTray();
      log(drive, "tray close");
      break;
    case CDROM_LOCKDOOR:
      name = "CDROM_LOCKDOOR " + std::to_string(number);
      drive.lockDoor(number != 0);
      break;
    // These are accepted and logged but change nothing in the drive; result stays 0.
    case CDROMEJECT_SW:
    case CDROM_SET_OPTIONS:
    case CDROM_CLEAR_OPTIONS:
      name = request == CDROMEJECT_SW ? "CDROMEJECT_SW" : "CDROM_SET_OPTIONS";
      break;
    case CDROM_SELECT_SPEED:
      name = "CDROM_SELECT_SPEED " + std::to_string(number);
      drive.setSpeed(static_cast<int>(number));
      // Speed 0 asks for the fastest: the drive is given the 0 as it is, while the log shows
      // Drive::kFastest and the word "fastest".
      log(drive, "speed " + std::to_string(number ? number : Drive::kFastest) + (number ? "" : " fastest"));
      break;
    case CDROM_GET_CAPABILITY:
      name = "CDROM_GET_CAPABILITY";
      result = CDC_CLOSE_TRAY | CDC_OPEN_TRAY | CDC_LOCK | CDC_SELECT_SPEED | CDC_MEDIA_CHANGED | CDC_PLAY_AUDIO |
               CDC_DRIVE_STATUS | CDC_GENERIC_PACKET | CDC_MCN | CDC_MULTI_SESSION | CDC_CD_R | CDC_CD_RW;
      break;
    case CDROM_GET_MCN: {
      name = "CDROM_GET_MCN";
      if (!drive.disc()) {
        result = fail(ENOMEDIUM);
        break;
      }
      // The struct is nothing but this array, so zeroing its whole size gives an empty string: a
      // disc without a catalogue number.
      std::memset(static_cast<cdrom_mcn*>(arg)->medium_catalog_number, 0, sizeof(cdrom_mcn));
      break;
    }
    case BLKRRPART:
      name = "BLKRRPART";
      break;
    default: {
      char text[48];
      std::snprintf(text, sizeof text, "unknown request=0x%lX", request);
      name = text;
      // The number in the log shows which request a program made that has no case here.
      result = fail(ENOTTY);
    }
  }
  // errno must still be what fail set when strerror reads it. log puts it back afterwards, so the
  // caller receives it together with the -1.
  log(drive, "ioctl " + name + (result < 0 ? std::string(" error=") + std::strerror(errno) : ""));
  return result;
}

}  // namespace cdromemu
