/*
 * Builds the device under test and wraps the MCI calls that the tests make. Commands go through
 * mciSendCommandA to the device, which sees the simulated drive only through the fault wrapper,
 * while the helpers change and describe that drive directly. Time is moved by stepping the manual
 * clock, so a play ends when a test advances to its end.
 */
#include "fixture.h"

#include "scenario/drivelines.h"

void MciTest::SetUp() {
  auto manual = std::make_unique<rd::ManualClock>();
  // setClock takes ownership, so this plain pointer is good only while that clock stays installed.
  clock = manual.get();
  rd::setClock(std::move(manual));
  DeviceTest::SetUp();
  drive = std::make_shared<rd::mci::SimDrive>();
  faults = std::make_shared<rd::mci::FaultDrive>(drive);
  insert({"tracks", "12"});
  rd::mci::setDrive(faults);
  rd::trace::setListener([this](const std::string& line) { events.push_back(line); });
}

void MciTest::TearDown() {
  // The listener captures this fixture and must be gone before the fixture is destroyed.
  rd::trace::setListener(nullptr);
  DeviceTest::TearDown();
  faults.reset();
  drive.reset();
}

void MciTest::insert(const std::vector<std::string>& words) {
  auto parsed = scenario::parseDiscWords(words);
  ASSERT_TRUE(parsed) << parsed.error;
  drive->setDiscByHand(parsed.value->disc);
}

std::string MciTest::describe() const { return scenario::describeDrive(*drive); }

void MciTest::advance(rd::Millis ms) {
  rd::Millis target = clock->now() + ms;
  while (clock->stepTowards(target)) {
  }
}

void MciTest::toEndOfPlay() {
  auto end = drive->playEndTime();
  ASSERT_TRUE(end.has_value());
  advance(*end - clock->now());
}

MCIDEVICEID MciTest::open() {
  MCI_OPEN_PARMSA p{};
  p.lpstrDeviceType = "cdaudio";
  MCIERROR e = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&p));
  EXPECT_EQ(e, 0u);
  return e ? 0 : p.wDeviceID;
}

MCIERROR MciTest::setFormat(MCIDEVICEID id, DWORD format) {
  MCI_SET_PARMS p{};
  p.dwTimeFormat = format;
  return mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&p));
}

MCIERROR MciTest::status(MCIDEVICEID id, DWORD item, DWORD_PTR& value, std::optional<DWORD> track) {
  MCI_STATUS_PARMS p{};
  p.dwItem = item;
  // A marker that shows when a command left the result unwritten, where 0 could pass for an
  // answer. It is copied out even on an error.
  p.dwReturn = 0xDEAD;
  DWORD_PTR flags = MCI_STATUS_ITEM;
  if (track) {
    flags |= MCI_TRACK;
    p.dwTrack = *track;
  }
  MCIERROR e = mciSendCommandA(id, MCI_STATUS, flags, reinterpret_cast<DWORD_PTR>(&p));
  value = p.dwReturn;
  return e;
}

MCIERROR MciTest::play(MCIDEVICEID id, DWORD from, DWORD to, bool notify) {
  MCI_PLAY_PARMS p{};
  p.dwCallback = reinterpret_cast<DWORD_PTR>(window);
  p.dwFrom = from;
  p.dwTo = to;
  DWORD_PTR flags = MCI_FROM | MCI_TO | (notify ? MCI_NOTIFY : 0);
  return mciSendCommandA(id, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&p));
}

MCIERROR MciTest::close(MCIDEVICEID id, DWORD flags) {
  MCI_GENERIC_PARMS p{};
  return mciSendCommandA(id, MCI_CLOSE, flags, reinterpret_cast<DWORD_PTR>(&p));
}
