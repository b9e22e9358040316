// The registry file: the text written, odd names and values that must come back whole,
// files written by hand, and lines that do not parse.
#include "platform/registry/regedit4.h"
#include "registry_fixture.h"

namespace {

using rd::registry::ValueEntry;

// Exercises the registry file from both ends. The RegistryTest cases write through the registry
// calls or put a file in place by hand, then compare the file's text or the store's content. The
// Regedit4Parse cases pass text straight to parseRegedit4 with a tree of their own. This helper
// flattens the store's values into tuples that compare with ==, so a snapshot taken before reset()
// can be held against what is read back from the file after it.
std::vector<std::tuple<std::string, std::string, DWORD, std::vector<BYTE>>> everything() {
  std::vector<std::tuple<std::string, std::string, DWORD, std::vector<BYTE>>> out;
  for (const ValueEntry& v : rd::registry::values()) out.emplace_back(v.key, v.name, v.type, v.data);
  return out;
}

TEST_F(RegistryTest, FileTextIsRegedit4) {
  HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk");
  ASSERT_EQ(setString(key, "Color", "GREEN"), ERROR_SUCCESS);
  ASSERT_EQ(setString(key, nullptr, "say \"hi\" C:\\x"), ERROR_SUCCESS);
  // The four bytes are little-endian: 2a 00 00 00 is 42, which the file spells high digit first as
  // dword:0000002a.
  ASSERT_EQ(setBytes(key, "Count", REG_DWORD, "\x2a\0\0\0"_b), ERROR_SUCCESS);
  ASSERT_EQ(setBytes(key, "Raw", REG_BINARY, "\0\xff"_b), ERROR_SUCCESS);
  // No terminating zero here, so the quoted form would not do: reading it back would add a zero.
  // The writer falls back to hex(1), where 1 is the number of REG_SZ.
  ASSERT_EQ(setBytes(key, "NoZero", REG_SZ, "AB"_b), ERROR_SUCCESS);
  HKEY shell = create(HKEY_CLASSES_ROOT, "cdafile\\shell");
  // An empty name means the default value just as nullptr does above; both are written as @.
  ASSERT_EQ(setString(shell, "", "play"), ERROR_SUCCESS);

  // Parents made on the way get headings of their own, even without values. Values stand in the
  // order they were set, Color before @, unlike the sorted listing of values().
  EXPECT_EQ(fileText(),
            "REGEDIT4\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora\\Rondisk]\n"
            "\"Color\"=\"GREEN\"\n"
            "@=\"say \\\"hi\\\" C:\\\\x\"\n"
            "\"Count\"=dword:0000002a\n"
            "\"Raw\"=hex:00,ff\n"
            "\"NoZero\"=hex(1):41,42\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\cdafile]\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\cdafile\\shell]\n"
            "@=\"play\"\n"
            "\n");
  RegCloseKey(key);
  RegCloseKey(shell);
}

TEST_F(RegistryTest, OddNamesAndValuesComeBackFromTheFile) {
  // These names hold characters the file format uses itself. The third literal is split because
  // \x9f followed by e would be read as one longer hex escape; its last byte, \xe9, is not valid
  // UTF-8 and must survive all the same.
  const char* keyNames[] = {"Odd \"quoted\" [key]", "a=b;c", "Gr\xc3\xbc\xc3\x9f" "e \xe9", "]", "[", "@", " spaced "};
  const char* valueNames[] = {"with \"quotes\"", "back\\slash\\", "a=b", "[section]", "\xe9t\xe9", "@",
                              ";comment", " spaced ", "\"", "\\", "="};
  // Eleven texts for eleven value names, so each name gets a different one. Quotes, backslashes,
  // line ends and a lone zero are the cases a careless quoted form would damage.
  std::vector<std::vector<BYTE>> texts = {
      "say \"hi\"\0"_b, "ends in a backslash\\\0"_b, "\\\"\0"_b, "x=y]\0"_b, "\xff\x80\xe9\0"_b,
      "tab\there\0"_b,  "\0"_b,  "line\nbreak\0"_b, "cr\r\0"_b, "\"\0"_b, "\\\0"_b,
  };
  std::vector<BYTE> longBinary;
  // The cast wraps at 256: i = 36 gives 252, i = 37 gives 259, stored as 3. As 7 and 256 share no
  // factor, 700 steps reach every byte value, and the data is too long for one line.
  for (int i = 0; i < 700; ++i) longBinary.push_back(static_cast<BYTE>(i * 7));

  for (const char* keyName : keyNames) {
    HKEY key = create(HKEY_LOCAL_MACHINE, (std::string("SOFTWARE\\") + keyName).c_str());
    for (std::size_t i = 0; i < std::size(valueNames); ++i)
      ASSERT_EQ(setBytes(key, valueNames[i], REG_SZ, texts[i % texts.size()]), ERROR_SUCCESS);
    ASSERT_EQ(setBytes(key, "long", REG_BINARY, longBinary), ERROR_SUCCESS);
    // The default value sits in the same key as a value literally named "@", so the file has to
    // keep the two apart.
    ASSERT_EQ(setBytes(key, nullptr, 0xbu, "\x01\x02\x03\x04\x05\x06\x07\x08"_b), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  auto keysBefore = rd::registry::keys();
  auto valuesBefore = everything();
  // The one extra key is SOFTWARE, the parent of them all: 7 + 1 = 8.
  ASSERT_EQ(keysBefore.size(), std::size(keyNames) + 1);
  // Two more values per key than there are names, "long" and the default: 7 * (11 + 2) = 91.
  ASSERT_EQ(valuesBefore.size(), std::size(keyNames) * (std::size(valueNames) + 2));

  // Dropping the store forces the next call to read the file; without this the comparison would
  // only see the same memory twice.
  rd::registry::reset();
  EXPECT_EQ(rd::registry::fileProblem(), std::nullopt);
  EXPECT_EQ(rd::registry::keys(), keysBefore);
  EXPECT_EQ(everything(), valuesBefore);

  // Hex lines are wrapped as regedit does.
  std::string text = fileText();
  std::size_t longest = 0;
  // Walks the text line by line. It relies on the text ending in a newline: without one, find
  // gives npos, and npos + 1 starts again at 0.
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    // Only value lines and their indented continuations are measured; key headings are left out.
    if (text.compare(start, 1, "\"") == 0 || text.compare(start, 1, "@") == 0 || text.compare(start, 2, "  ") == 0)
      longest = std::max(longest, end - start);
  }
  EXPECT_LE(longest, 80u);
}

TEST_F(RegistryTest, HandWrittenFileIsRead) {
  // Differs on purpose from what the writer produces: CRLF line ends, a comment, a continued hex
  // line, blanks around a name and its =, and a heading repeated in lower case.
  writeFile(
      "REGEDIT4\r\n"
      "\r\n"
      "; written by hand\r\n"
      "[HKEY_CLASSES_ROOT\\cdafile\\shell\\play\\command]\r\n"
      "@=\"C:\\\\WINDOWS\\\\rondisk.exe /play %1\"\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora\\Rondisk]\r\n"
      "\"List\"=hex(7):61,00,\\\r\n"
      "  62,00,00\r\n"
      "  \"Size\" = dword:00000100  \r\n"
      "\"Path\"=\"C:\\WINDOWS\"\r\n"
      "[hkey_local_machine\\software\\kelmora\\rondisk]\r\n"
      "\"Later\"=\"\"\r\n"
      "[HKEY_LOCAL_MACHINE]\r\n"
      "\"AtRoot\"=hex:\r\n");

  HKEY command = open(HKEY_CLASSES_ROOT, "CDAFILE\\shell\\play\\command", KEY_READ);
  EXPECT_EQ(query(command, ""), (Read{REG_SZ, "C:\\WINDOWS\\rondisk.exe /play %1\0"_b}));
  HKEY settings = open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelmora\\Rondisk", KEY_READ);
  // hex(7) is REG_MULTI_SZ. The backslash joins both lines into 61 00 62 00 00, that is "a", "b"
  // and the closing zero.
  EXPECT_EQ(query(settings, "List"), (Read{REG_MULTI_SZ, "a\0b\0\0"_b}));
  // 0x100 is 256, stored low byte first as 00 01 00 00.
  EXPECT_EQ(query(settings, "Size"), (Read{REG_DWORD, "\0\x01\0\0"_b}));
  // A backslash before anything but a quote or a backslash stands for itself.
  EXPECT_EQ(query(settings, "Path"), (Read{REG_SZ, "C:\\WINDOWS\0"_b}));
  // The lower-case heading leads back to the same key, and an empty quoted text still carries its
  // terminating zero.
  EXPECT_EQ(query(settings, "Later"), (Read{REG_SZ, "\0"_b}));
  // hex: with nothing after it is a value of no bytes, not a bad line, and a root can hold values
  // itself.
  EXPECT_EQ(query(HKEY_LOCAL_MACHINE, "AtRoot"), (Read{REG_BINARY, {}}));
  EXPECT_EQ(rd::registry::fileProblem(), std::nullopt);
  // Four keys from cdafile to command and three from SOFTWARE to Rondisk. Roots are not counted.
  EXPECT_EQ(rd::registry::keys().size(), 7u);
  RegCloseKey(command);
  RegCloseKey(settings);
}

TEST_F(RegistryTest, EmptyFileIsAnEmptyRegistry) {
  writeFile("");
  // A file of no bytes is accepted although it lacks the header that other text must start with.
  EXPECT_EQ(rd::registry::keys(), std::vector<std::string>{"HKLM\\SOFTWARE"});
  EXPECT_EQ(setString(HKEY_LOCAL_MACHINE, "x", "y"), ERROR_SUCCESS);
  EXPECT_EQ(fileText().substr(0, 10), "REGEDIT4\n\n");
}

TEST(Regedit4Parse, BadLinesAreFoundWithTheirNumber) {
  const std::string head = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\x]\n";
  const std::pair<std::string, std::size_t> table[] = {
      {"REGEDIT5\n", 1},
      {"\n\nREGEDIT4\n", 1},
      {"REGEDIT4\n\n\"a\"=\"b\"\n", 3},
      {"REGEDIT4\n\n[HKEY_NOWHERE\\x]\n", 3},
      {"REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\x\n", 3},
      {"REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\a\\\\b]\n", 3},
      {head + "\"a\"=\"unterminated\n", 4},
      {head + "\"a\"=\"ends with an escaped quote\\\"\n", 4},
      {head + "\"a\"=\"b\" junk\n", 4},
      {head + "\"a\"=dword:123456789\n", 4},
      {head + "\"a\"=dword:xyz\n", 4},
      {head + "\"a\"=hex:00,1g\n", 4},
      {head + "\"a\"=hex:00,,01\n", 4},
      {head + "\"a\"=hex:00,\n", 4},
      {head + "\"a\"=hex(zz):00\n", 4},
      {head + "\"a\"=hex:00,\\\n", 4},
      {head + "\"a\"\"b\"\n", 4},
      {head + "a=\"b\"\n", 4},
      {head + "\"a\"=-\n", 4},
      {head + "\"a\"=\n", 4},
      {head + "@x=\"b\"\n", 4},
      {head + "\"ok\"=\"fine\"\n\n\"b\"=\"c\n", 6},
  };
  for (const auto& [text, line] : table) {
    SCOPED_TRACE(text);
    // A new tree for each row, so that nothing an earlier text left behind plays a part.
    rd::registry::Tree tree;
    auto outcome = rd::registry::parseRegedit4(text, tree);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.badLine, line);
    EXPECT_FALSE(outcome.reason.empty());
  }
}

TEST(Regedit4Parse, WhatComesBeforeTheBadLineIsKept) {
  rd::registry::Tree tree;
  auto outcome = rd::registry::parseRegedit4(
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"1\"\n\"y\"=what\n\"z\"=\"3\"\n[HKEY_LOCAL_MACHINE\\B]\n", tree);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.badLine, 5u);
  // The lookup uses "a" for a key written as A, and "X" below for a value written as x: the tree
  // itself ignores case.
  const rd::registry::Key* a = tree.find({rd::registry::Root::LocalMachine, {"a"}});
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->value("X"), nullptr);
  EXPECT_EQ(a->value("z"), nullptr);
  EXPECT_EQ(tree.find({rd::registry::Root::LocalMachine, {"B"}}), nullptr);
}

}  // namespace
