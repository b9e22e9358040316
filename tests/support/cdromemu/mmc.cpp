#include "mmc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "log.h"

namespace cdromemu {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t be(const std::uint8_t* p, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

void putBe(Bytes& out, std::uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void setBe(Bytes& out, std::size_t at, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * (n - 1 - i)));
}

// An address as READ TOC and READ SUB-CHANNEL give it: an LBA, or 0 M S F.
void putAddress(Bytes& out, std::int32_t lba, bool msf) {
  if (!msf) return putBe(out, static_cast<std::uint32_t>(lba), 4);
  std::int32_t f = lba + 150;
  out.insert(out.end(), {0, static_cast<std::uint8_t>(f / 4500), static_cast<std::uint8_t>(f / 75 % 60),
                         static_cast<std::uint8_t>(f % 75)});
}

std::uint8_t control(bool audio) { return audio ? 0x10 : 0x14; }  // ADR 1: Q mode 1

std::string hex(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", v);
  return text;
}

Bytes readToc(const Disc& disc, const std::uint8_t* cdb, Sense& sense) {
  bool msf = cdb[1] & 0x02;
  int format = cdb[2] & 0x0F;
  int start = cdb[6];
  const auto& tracks = disc.tracks();
  int first = tracks.front().number, last = tracks.back().number;
  Bytes out{0, 0, 0, 0};
  if (format == 0) {
    if (start > last && start != 0xAA) {
      sense = kInvalidField;
      return {};
    }
    out[2] = static_cast<std::uint8_t>(first), out[3] = static_cast<std::uint8_t>(last);
    for (const DiscTrack& t : tracks) {
      if (t.number < start) continue;
      out.insert(out.end(), {0, control(t.audio), static_cast<std::uint8_t>(t.number), 0});
      putAddress(out, t.lba, msf);
    }
    out.insert(out.end(), {0, control(tracks.back().audio), 0xAA, 0});
    putAddress(out, disc.leadOut(), msf);
  } else if (format == 1) {
    out[2] = 1, out[3] = 1;
    out.insert(out.end(), {0, control(tracks.front().audio), static_cast<std::uint8_t>(first), 0});
    putAddress(out, tracks.front().lba, msf);
  } else if (format == 2) {
    out[2] = 1, out[3] = 1;
    auto point = [&](std::uint8_t adrControl, std::uint8_t number, std::uint8_t m, std::uint8_t s, std::uint8_t f) {
      out.insert(out.end(), {1, adrControl, 0, number, 0, 0, 0, 0, m, s, f});
    };
    std::uint8_t discType = 0x00;  // CD-DA or CD-ROM
    point(control(tracks.front().audio), 0xA0, static_cast<std::uint8_t>(first), discType, 0);
    point(control(tracks.back().audio), 0xA1, static_cast<std::uint8_t>(last), 0, 0);
    std::int32_t lo = disc.leadOut() + 150;
    point(control(tracks.back().audio), 0xA2, static_cast<std::uint8_t>(lo / 4500), static_cast<std::uint8_t>(lo / 75 % 60),
          static_cast<std::uint8_t>(lo % 75));
    for (const DiscTrack& t : tracks) {
      std::int32_t f = t.lba + 150;
      point(control(t.audio), static_cast<std::uint8_t>(t.number), static_cast<std::uint8_t>(f / 4500),
            static_cast<std::uint8_t>(f / 75 % 60), static_cast<std::uint8_t>(f % 75));
    }
  } else if (format == 5) {
    // No CD-TEXT on this disc: the header alone.
  } else {
    sense = kInvalidField;  // a pressed disc has no ATIP, nor a PMA
    return {};
  }
  setBe(out, 0, static_cast<std::uint32_t>(out.size() - 2), 2);
  return out;
}

Bytes capabilitiesPage(const Drive& drive) {
  Bytes page(22, 0);
  page[0] = 0x2A, page[1] = 20;
  page[2] = 0x03;                                      // reads CD-R and CD-RW
  page[4] = 0x71;                                      // audio play, Mode 2 forms, multi-session
  page[5] = 0x63;                                      // CD-DA commands, accurate stream, ISRC, UPC
  page[6] = static_cast<std::uint8_t>(0x01 | (drive.locked() ? 0x02 : 0) | 0x08 | 0x20);  // lock, eject, tray
  page[7] = 0x03;
  setBe(page, 8, Drive::kFastest * 176, 2);
  setBe(page, 10, 256, 2);
  setBe(page, 12, 2048, 2);
  setBe(page, 14, static_cast<std::uint32_t>((drive.speed() ? drive.speed() : Drive::kFastest) * 176), 2);
  return page;
}

Bytes configuration(const Drive& drive, const std::uint8_t* cdb) {
  int rt = cdb[1] & 0x03;
  unsigned start = be(cdb + 2, 2);
  bool disc = drive.disc() != nullptr;
  struct Feature {
    unsigned code;
    bool current;
    Bytes data;
  };
  std::vector<Feature> features = {
      {0x0000, true, {0x00, 0x08, static_cast<std::uint8_t>(disc ? 1 : 0), 0}},  // profiles: CD-ROM
      {0x0001, true, {0, 0, 0, 2, 0, 0, 0, 0}},                                   // core: ATAPI
      {0x0003, true, {0x29, 0, 0, 0}},                                            // removable: tray, eject, lock
      {0x001E, disc, {0x00, 0, 0, 0}},                                            // CD read
  };
  Bytes out(8, 0);
  setBe(out, 6, disc ? 0x0008 : 0x0000, 2);
  for (const Feature& f : features) {
    if (rt == 2 ? f.code != start : f.code < start || (rt == 1 && !f.current)) continue;
    putBe(out, f.code, 2);
    out.push_back(static_cast<std::uint8_t>(0x03 * f.current));  // persistent, current
    out.push_back(static_cast<std::uint8_t>(f.data.size()));
    out.insert(out.end(), f.data.begin(), f.data.end());
  }
  setBe(out, 0, static_cast<std::uint32_t>(out.size() - 4), 4);
  return out;
}

Bytes eventStatus(Drive& drive, const std::uint8_t* cdb, Sense& sense) {
  if (!(cdb[1] & 0x01)) {
    sense = kInvalidField;  // only polling is offered
    return {};
  }
  if (!(cdb[4] & 0x10)) return {0, 2, 0x80, 0x10};  // no event of the classes asked for
  int event = drive.takeEvent();
  std::uint8_t status = static_cast<std::uint8_t>((drive.trayOpen() ? 0x01 : 0) | (drive.disc() ? 0x02 : 0));
  return {0, 6, 0x04, 0x10, static_cast<std::uint8_t>(event), status, 0, 0};
}

Bytes subChannel(const Drive& drive, const std::uint8_t* cdb) {
  bool subQ = cdb[2] & 0x40;
  int format = cdb[3];
  Bytes out{0, 0x15, 0, 0};  // no audio play status to report
  if (subQ) {
    if (format == 1) {
      const DiscTrack& t = drive.disc()->tracks().front();
      out.insert(out.end(), {1, control(t.audio), static_cast<std::uint8_t>(t.number), 1});
      putAddress(out, t.lba, cdb[1] & 0x02);
      putAddress(out, 0, false);
    } else {
      // Format 2 (catalogue number) or 3 (ISRC): none recorded on this disc.
      out.insert(out.end(), {static_cast<std::uint8_t>(format), 0, static_cast<std::uint8_t>(cdb[6]), 0});
      out.resize(out.size() + 16, 0);
    }
  }
  setBe(out, 2, static_cast<std::uint32_t>(out.size() - 4), 2);
  return out;
}

Bytes discInformation(const Disc& disc) {
  Bytes out(34, 0);
  out[1] = 32;
  out[2] = 0x0E;  // a complete session on a finalised disc
  out[3] = static_cast<std::uint8_t>(disc.tracks().front().number);
  out[4] = 1;
  out[5] = out[3];
  out[6] = static_cast<std::uint8_t>(disc.tracks().back().number);
  setBe(out, 16, 0xFFFFFFFF, 4);
  setBe(out, 20, 0xFFFFFFFF, 4);
  return out;
}

// READ CD: the bytes of each sector that the flags ask for.
int readCdSectorBytes(const std::uint8_t* cdb, bool audio) {
  int flags = cdb[9], sub = cdb[10] & 0x07;
  int bytes = 0;
  if (audio)
    bytes = flags & 0xF8 ? kSectorBytes : 0;
  else
    bytes = (flags & 0xF8) == 0x10 ? 2048 : (flags & 0xF8) ? kSectorBytes : 0;
  int c2 = (flags >> 1) & 0x03;
  bytes += c2 == 1 ? 294 : c2 == 2 ? 296 : 0;
  bytes += sub == 1 || sub == 4 ? 96 : sub == 2 ? 16 : 0;
  return bytes;
}

Sense readCd(Drive& drive, const std::uint8_t* cdb, std::uint8_t* data, unsigned length, unsigned& transferred) {
  const Disc* disc = drive.disc();
  if (!disc) return drive.notReady();
  auto lba = static_cast<std::int32_t>(be(cdb + 2, 4));
  int count = static_cast<int>(be(cdb + 6, 3));
  int type = (cdb[1] >> 2) & 0x07;
  log(drive, "mmc READ_CD lba=" + std::to_string(lba) + " count=" + std::to_string(count) + " type=" +
                 std::to_string(type) + " flags=" + hex(cdb[9]));
  if (count == 0) return {};
  const DiscTrack* t = disc->trackAt(lba);
  if (!t || lba + count > disc->leadOut()) return kLbaOutOfRange;
  bool audio = t->audio;
  if ((type == 1 && !audio) || (type > 1 && audio)) return kIllegalModeForTrack;
  int per = readCdSectorBytes(cdb, audio);
  if (static_cast<unsigned>(per * count) > length) return kInvalidField;
  Bytes raw(static_cast<std::size_t>(count) * kSectorBytes);
  Sense sense = audio ? drive.readAudio(lba, count, raw.data()) : Sense{};
  if (!audio) {
    for (int i = 0; i < count && !sense; ++i)
      sense = drive.readData(lba + i, 1, raw.data() + 16 + static_cast<std::size_t>(i) * kSectorBytes);
  }
  if (sense) return sense;
  std::memset(data, 0, static_cast<std::size_t>(per) * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    std::memcpy(data + static_cast<std::size_t>(i) * static_cast<std::size_t>(per),
                raw.data() + static_cast<std::size_t>(i) * kSectorBytes + (!audio && per == 2048 ? 16 : 0),
                static_cast<std::size_t>(std::min(per, kSectorBytes)));
  transferred = static_cast<unsigned>(per * count);
  return {};
}

const char* name(std::uint8_t opcode) {
  switch (opcode) {
    case 0x00: return "TEST_UNIT_READY";
    case 0x03: return "REQUEST_SENSE";
    case 0x12: return "INQUIRY";
    case 0x1A: return "MODE_SENSE_6";
    case 0x1B: return "START_STOP_UNIT";
    case 0x1E: return "PREVENT_ALLOW_MEDIUM_REMOVAL";
    case 0x25: return "READ_CAPACITY";
    case 0x28: return "READ_10";
    case 0x42: return "READ_SUB_CHANNEL";
    case 0x43: return "READ_TOC";
    case 0x46: return "GET_CONFIGURATION";
    case 0x4A: return "GET_EVENT_STATUS_NOTIFICATION";
    case 0x51: return "READ_DISC_INFORMATION";
    case 0x55: return "MODE_SELECT_10";
    case 0x5A: return "MODE_SENSE_10";
    case 0xBB: return "SET_CD_SPEED";
    case 0xBD: return "MECHANISM_STATUS";
    case 0xBE: return "READ_CD";
    default: return nullptr;
  }
}

}  // namespace

void senseBytes(const Sense& sense, std::uint8_t out[18]) {
  std::memset(out, 0, 18);
  out[0] = 0x70;
  out[2] = sense.key;
  out[7] = 10;
  out[12] = sense.asc;
  out[13] = sense.ascq;
}

Sense runMmc(Drive& drive, const std::uint8_t* cdb, unsigned cdbLength, std::uint8_t* data, unsigned dataLength,
             unsigned& transferred) {
  transferred = 0;
  if (cdbLength < 6) return kInvalidField;
  const std::uint8_t op = cdb[0];
  const char* known = name(op);
  Sense sense;
  Bytes reply;
  unsigned allocation = dataLength;
  const Disc* disc = drive.disc();
  if (op != 0xBE && op != 0x28) log(drive, std::string("mmc ") + (known ? known : "unknown opcode=" + hex(op)));
  switch (op) {
    case 0x00:
      if (!disc) sense = drive.notReady();
      break;
    case 0x03:
      reply.resize(18);
      senseBytes(Sense{}, reply.data());
      break;
    case 0x12:
      if (cdb[1] & 0x01) {
        sense = kInvalidField;
        break;
      }
      reply = {0x05, 0x80, 0x05, 0x32, 31, 0, 0, 0};
      for (char c : std::string("RONDISK EMULATED CD-ROM 1.00")) reply.push_back(static_cast<std::uint8_t>(c));
      break;
    case 0x1A:
    case 0x5A: {
      int page = cdb[2] & 0x3F;
      if (page != 0x2A && page != 0x3F) {
        sense = kInvalidField;
        break;
      }
      Bytes body = capabilitiesPage(drive);
      if (op == 0x1A) {
        reply = {static_cast<std::uint8_t>(body.size() + 3), 0, 0, 0};
      } else {
        reply = Bytes(8, 0);
        setBe(reply, 0, static_cast<std::uint32_t>(body.size() + 6), 2);
      }
      reply.insert(reply.end(), body.begin(), body.end());
      break;
    }
    case 0x1B: {
      bool loadEject = cdb[4] & 0x02, start = cdb[4] & 0x01;
      if (loadEject && !start) {
        sense = drive.eject();
        log(drive, sense ? "tray eject refused" : "tray eject");
      } else if (loadEject) {
        drive.closeTray();
        log(drive, "tray close");
      }
      break;
    }
    case 0x1E:
      drive.lockDoor(cdb[4] & 0x01);
      break;
    case 0x25:
      if (!disc) {
        sense = drive.notReady();
        break;
      }
      putBe(reply, static_cast<std::uint32_t>(disc->leadOut() - 1), 4);
      putBe(reply, 2048, 4);
      break;
    case 0x28: {
      if (!disc) {
        sense = drive.notReady();
        break;
      }
      auto lba = static_cast<std::int32_t>(be(cdb + 2, 4));
      int count = static_cast<int>(be(cdb + 7, 2));
      log(drive, "mmc READ_10 lba=" + std::to_string(lba) + " count=" + std::to_string(count));
      if (static_cast<unsigned>(count) * 2048 > dataLength) {
        sense = kInvalidField;
        break;
      }
      sense = drive.readData(lba, count, data);
      if (!sense) transferred = static_cast<unsigned>(count) * 2048;
      break;
    }
    case 0x42:
    case 0x43:
    case 0x51:
      if (!disc) {
        sense = drive.notReady();
        break;
      }
      allocation = std::min(dataLength, be(cdb + 7, 2));
      reply = op == 0x42 ? subChannel(drive, cdb) : op == 0x43 ? readToc(*disc, cdb, sense) : discInformation(*disc);
      break;
    case 0x46:
      allocation = std::min(dataLength, be(cdb + 7, 2));
      reply = configuration(drive, cdb);
      break;
    case 0x4A:
      allocation = std::min(dataLength, be(cdb + 7, 2));
      reply = eventStatus(drive, cdb, sense);
      break;
    case 0x55:
      break;  // block sizes and the like: taken, nothing changes
    case 0xBB: {
      unsigned kbs = be(cdb + 2, 2);
      int x = kbs == 0xFFFF ? 0 : std::clamp(static_cast<int>((kbs + 88) / 176), 1, Drive::kFastest);
      drive.setSpeed(x);
      log(drive, "speed " + std::to_string(x ? x : Drive::kFastest) + (x ? "" : " fastest"));
      break;
    }
    case 0xBD:
      reply = {0, static_cast<std::uint8_t>(drive.trayOpen() ? 0x10 : 0), 0, 0, 0, 0, 0, 0};
      break;
    case 0xBE:
      sense = readCd(drive, cdb, data, dataLength, transferred);
      break;
    default:
      sense = kInvalidOpcode;
  }
  if (!sense && !reply.empty()) {
    transferred = std::min<unsigned>(allocation, static_cast<unsigned>(reply.size()));
    std::memcpy(data, reply.data(), transferred);
  }
  if (sense) {
    char text[32];
    std::snprintf(text, sizeof text, " sense=%X/%02X/%02X", sense.key, sense.asc, sense.ascq);
    log(drive, std::string("mmc ") + (known ? known : hex(op)) + text);
  }
  return sense;
}

}  // namespace cdromemu
