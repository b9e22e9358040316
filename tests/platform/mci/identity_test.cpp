// The disc identity, worked out by hand for known layouts, and the drive's override and
// fault of it.
#include "platform/mci/identity.h"

#include "fixture.h"
#include "platform/mci/timefmt.h"

using namespace rd::mci;

namespace {
std::string identityReply() {
  char reply[255];
  MCIERROR e = mciSendStringA("info cdaudio identity wait", reply, sizeof reply, nullptr);
  return e ? "ERR=" + std::to_string(e) : reply;
}
}  // namespace

TEST_F(MciTest, IdentityOfKnownDiscs) {
  struct Case {
    std::vector<std::string> words;
    const char* identity;
  } cases[] = {
      // 12 tracks of 3:00:00: track k starts at 3(k-1):02:00, so the sum is
      // (0+3+...+33) << 16 plus 12 * (2 << 8) = 198 * 65536 + 6144 = 12982272.
      {{"tracks", "12"}, "12982272"},
      // 1 track of 4:10:30 at 0:02:00: 2 << 8 = 512, plus its 18780 frames = 19292.
      {{"4:10:30"}, "19292"},
      // 2 tracks, 4:10:30 and 3:00:00: starts 0:02:00 (512) and 4:12:30
      // (4 << 16 + 12 << 8 + 30 = 265246); track 1's frame field 0; length 32280 frames.
      // 512 + 265246 + 0 + 32280 = 298038.
      {{"4:10:30", "3:00:00"}, "298038"},
      // 3 tracks: only the starts count. 0:02:00, 1:02:00 and 2:02:00:
      // 512 + (65536 + 512) + (131072 + 512) = 198144.
      {{"1:00:00", "1:00:00", "1:00:00"}, "198144"},
  };
  for (const Case& c : cases) {
    insert(c.words);
    EXPECT_EQ(identityReply(), c.identity) << c.words[0];
  }
}

// A real drive can put track 1 elsewhere than 0:02:00: the 2-track rule then adds its frame
// field. Starts 0:02:33 (512 + 33 = 545) and 5:00:10 (327680 + 10 = 327690), lead-out at
// 10:00:00 (45000): 545 + 327690 + 33 + (45000 - 183) = 373085.
TEST(DiscIdentity, TwoTracksAddTheFirstFrameField) {
  TableOfContents toc;
  toc.tracks = {{1, msfToFrames(0, 2, 33), true}, {2, msfToFrames(5, 0, 10), true}};
  toc.leadOut = msfToFrames(10, 0, 0);
  EXPECT_EQ(discIdentity(toc), 373085u);
  toc.tracks.pop_back();  // one track: 545 + 44817, no frame field
  EXPECT_EQ(discIdentity(toc), 45362u);
}

TEST_F(MciTest, IdentityOverrideAndFault) {
  faults->setIdentity("4294967296");
  EXPECT_EQ(identityReply(), "4294967296");
  drive->setDoorByHand(true);
  EXPECT_EQ(identityReply(), "ERR=" + std::to_string(MCIERR_HARDWARE))
      << "the override needs a readable disc";
  drive->setDoorByHand(false);
  faults->setFault({"identity", 300, false});
  EXPECT_EQ(identityReply(), "ERR=300");
  faults->setIdentity(std::nullopt);
  faults->setFault({"identity", 0, false});
  EXPECT_EQ(identityReply(), "12982272");
}
