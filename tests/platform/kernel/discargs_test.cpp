// The arguments a desktop passes for an inserted audio CD: they choose the drive and
// leave the program's command line, while track files stay.
#include <gtest/gtest.h>

#include "platform/kernel/commandline.h"
#include "platform/kernel/discargs.h"

namespace {

struct Case {
  std::vector<std::string> args;
  std::string drive;
  std::vector<std::string> rest;
};

TEST(DiscArguments, ADiscChoosesItsDriveAndLeavesTheCommandLine) {
  const Case cases[] = {
      {{"cdda://sr0/"}, "/dev/sr0", {}},
      {{"cdda://sr1"}, "/dev/sr1", {}},
      {{"CDDA://sr0/Track%201.wav"}, "/dev/sr0", {}},
      {{"cdda:///dev/sr0"}, "/dev/sr0", {}},
      {{"cdda:///dev/sr0/"}, "/dev/sr0", {}},
      {{"file://localhost/dev/sr0"}, "/dev/sr0", {}},
      // An escape as the last three characters.
      {{"cdda://sr%30"}, "/dev/sr0", {}},
      {{"/dev/sr0"}, "/dev/sr0", {}},
      {{"/dev/cdrom"}, "/dev/cdrom", {}},
      {{"/run/user/1000/gvfs/cdda:host=sr0"}, "/dev/sr0", {}},
      {{"/run/user/1000/gvfs/cdda:host=sr0/"}, "/dev/sr0", {}},
      {{"/run/user/1000/gvfs/cdda:host=sr%31"}, "/dev/sr1", {}},
      {{"file:///run/user/1000/gvfs/cdda:host=sr1/"}, "/dev/sr1", {}},
      {{"/run/user/1000/gvfs/cdda:host=sr0/Track 3.wav"}, "/dev/sr0", {}},
      // A track file keeps its track start, inside a GVfs folder too.
      {{"/run/user/1000/gvfs/cdda:host=sr0/Track05.cda"}, "/dev/sr0", {"/run/user/1000/gvfs/cdda:host=sr0/Track05.cda"}},
      {{"/media/cdrom/Track05.cda"}, "", {"/media/cdrom/Track05.cda"}},
      {{"file:///media/my%20cd/Track05.cda"}, "", {"/media/my cd/Track05.cda"}},
      // The last disc wins; other words pass as they are.
      {{"cdda://sr0/", "/dev/sr1"}, "/dev/sr1", {}},
      {{"Track05.cda", "cdda://sr0/"}, "/dev/sr0", {"Track05.cda"}},
      // Not a device name: left alone.
      {{"cdda://../"}, "", {"cdda://../"}},
      {{"cdda://a%2Fb/"}, "", {"cdda://a%2Fb/"}},
      {{"cdda:///media/cd"}, "", {"cdda:///media/cd"}},
      {{"/dev/"}, "", {"/dev/"}},
      {{"/run/user/1000/gvfs/cdda:host=/"}, "", {"/run/user/1000/gvfs/cdda:host=/"}},
      {{"%41"}, "", {"%41"}},
      // No path holds a NUL: the escape stays, and the whole name is shown.
      {{"file:///dev/sr0%00garbage"}, "/dev/sr0%00garbage", {}},
      {{"cdda:///dev/sr0%00garbage"}, "/dev/sr0%00garbage", {}},
      {{"cdda://sr0%00x/"}, "/dev/sr0%00x", {}},
      {{"file:///media/a%00b.cda"}, "", {"/media/a%00b.cda"}},
      {{}, "", {}},
  };
  for (const auto& c : cases) {
    auto got = rd::paths::takeDiscArguments(c.args);
    std::string shown = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(got.drive, c.drive) << shown;
    EXPECT_EQ(got.rest, c.rest) << shown;
  }
}

TEST(DiscArguments, ShellWordsStayPlainText) {
  // The command line never goes through a shell: quotes, $() and ; are only characters.
  std::vector<std::string> args{"$(touch /tmp/x);`id`|'a'"};
  auto got = rd::paths::takeDiscArguments(args);
  EXPECT_EQ(got.drive, "");
  EXPECT_EQ(got.rest, args);
  EXPECT_EQ(rd::paths::windowsCommandLine(got.rest), "\"$(touch /tmp/x);`id`|'a'\"");
}

}  // namespace
