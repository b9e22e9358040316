// The catalogue's disc id: the drive's reply read as atoi reads it, written in upper hex.
#include <gtest/gtest.h>

#include "discinfo/DiscId.h"

namespace {

TEST(DiscId, ReadsTheReplyAsAtoiWithWrappingAndWritesUpperHex) {
  struct Case {
    const char* reply;
    const char* id;
  };
  const Case cases[] = {
      {"255", "FF"},
      {"4294967295", "FFFFFFFF"},
      {"4294967296", "0"},        // 2^32 wraps
      {"2147483648", "80000000"},  // 2^31
      {"-1", "FFFFFFFF"},
      {"-255", "FFFFFF01"},
      {"", "0"},
      {"abc", "0"},
      {" \t\n42xyz", "2A"},
      {"+16", "10"},
      {"12982272", "C61800"},
      {"18446744073709551617", "1"},  // 2^64 + 1
  };
  for (const auto& c : cases) {
    char id[255];
    FormatDiscId(c.reply, id, sizeof id);
    EXPECT_STREQ(id, c.id) << "reply \"" << c.reply << "\"";
  }
}

}  // namespace
