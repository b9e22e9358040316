// Making a handler the default of a type in mimeapps.list and giving it back: every other
// byte stays, and the text after giving back is the text before, whatever it held.
#include <gtest/gtest.h>

#include "platform/registry/mimeapps.h"

namespace {

using namespace rd::registry::mimeapps;

// Tests functions that turn one mimeapps.list text into another; no file is read or written here.
// setDefault returns the changed text and notes in a Replaced what it displaced, and restore takes
// that record to undo the change. defaultHandler reads the current choice from a text.
constexpr const char* kType = "x-content/audio-cdda";

struct Case {
  const char* name;
  // Serves twice: as the input of setDefault and as the exact text restore must return.
  std::string before;
  std::string made;  // with rondisk.desktop the default
};

TEST(MimeApps, MakingTheDefaultAndGivingItBackLeavesEveryByte) {
  // The rows differ in what has to be undone: a whole new text, a line with its own spacing and a
  // second handler, a line put before the blank lines that end a group, CRLF line ends, and a line
  // end that had to be added first.
  const Case cases[] = {
      {"no file", "", "[Default Applications]\nx-content/audio-cdda=rondisk.desktop;\n"},
      {"another handler",
       "[Added Associations]\nx-content/audio-cdda=a.desktop;\n\n[Default Applications]\ntext/plain=ed.desktop\n"
       "x-content/audio-cdda = other.desktop;b.desktop\nimage/png=eog.desktop\n",
       "[Added Associations]\nx-content/audio-cdda=a.desktop;\n\n[Default Applications]\ntext/plain=ed.desktop\n"
       "x-content/audio-cdda=rondisk.desktop;\nimage/png=eog.desktop\n"},
      {"the group without the type, blank lines after it",
       "# mine\r\n[Default Applications]\r\ntext/plain=ed.desktop\r\n\r\n[Removed Associations]\r\n",
       "# mine\r\n[Default Applications]\r\ntext/plain=ed.desktop\r\nx-content/audio-cdda=rondisk.desktop;\r\n\r\n"
       "[Removed Associations]\r\n"},
      {"no group, no line end at the end", "[Added Associations]\ntext/plain=ed.desktop",
       "[Added Associations]\ntext/plain=ed.desktop\n[Default Applications]\nx-content/audio-cdda=rondisk.desktop;\n"},
      {"the group last, no line end", "[Default Applications]\ntext/plain=ed.desktop",
       "[Default Applications]\ntext/plain=ed.desktop\nx-content/audio-cdda=rondisk.desktop;\n"},
      {"an empty value", "[Default Applications]\nx-content/audio-cdda=\n",
       "[Default Applications]\nx-content/audio-cdda=rondisk.desktop;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Replaced replaced;
    // Set by the caller, because an empty text alone does not say whether the file was empty or
    // absent; here it stands for absent.
    replaced.createdFile = c.before.empty();
    std::string made = setDefault(c.before, kType, "rondisk.desktop", replaced);
    EXPECT_EQ(made, c.made);
    EXPECT_EQ(defaultHandler(made, kType), "rondisk.desktop");
    // Kept in a file of its own in between.
    Replaced kept = parseReplaced(formatReplaced(replaced));
    // Uses the record that went through formatReplaced and parseReplaced, so a detail lost in its
    // text form, such as the blanks around =, shows up as a wrong byte.
    EXPECT_EQ(restore(made, kType, kept), c.before);
  }
}

TEST(MimeApps, TheDefaultIsTheFirstHandlerOfTheDefaultGroup) {
  // Blanks around = do not belong to the handler, and b.desktop is only the second choice.
  EXPECT_EQ(defaultHandler("[Default Applications]\nx-content/audio-cdda = a.desktop;b.desktop\n", kType), "a.desktop");
  EXPECT_EQ(defaultHandler("[Added Associations]\nx-content/audio-cdda=a.desktop\n", kType), std::nullopt);
  EXPECT_EQ(defaultHandler("[Default Applications]\n#x-content/audio-cdda=a.desktop\n", kType), std::nullopt);
  // A list with nothing before its semicolon names no handler, the same as no line at all.
  EXPECT_EQ(defaultHandler("[Default Applications]\nx-content/audio-cdda=;\n", kType), std::nullopt);
  EXPECT_EQ(defaultHandler("", kType), std::nullopt);
}

TEST(MimeApps, GivingBackKeepsWhatTheUserAddedMeanwhile) {
  Replaced replaced;
  replaced.createdFile = true;
  std::string made = setDefault("", kType, "rondisk.desktop", replaced);
  std::string edited = made + "text/plain=ed.desktop\n";
  // In the "no file" row restore returns an empty text. Here the group heading has to stay
  // although setDefault wrote it, because the user's line now depends on it.
  EXPECT_EQ(restore(edited, kType, replaced), "[Default Applications]\ntext/plain=ed.desktop\n");
  // Without a record (the user chose Rondisk by hand), the line goes.
  EXPECT_EQ(restore("[Default Applications]\nx-content/audio-cdda=rondisk.desktop\ntext/plain=ed.desktop\n", kType, {}),
            "[Default Applications]\ntext/plain=ed.desktop\n");
}

}  // namespace
