// The player window's painting, run in a process of its own for each case (the program's
// instance marker lives as long as its process): colours, the one display brush, the
// button pictures, the minimised icon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/PlayerDlg.h"
#include "support/runplayer.h"
#include "platform/base/environment.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/paths.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "scenario/scripted.h"

namespace {

TEST(PlayerPaint, TheDisplayIsBlackWithItsColourAndOneBrushServesEveryRepaint) {
  runPlayer([] {}, {[](CPlayerDlg& dlg) {
               HWND display = ::GetDlgItem(dlg.m_hWnd, IDC_DISPLAY);
               // Counted after the start, so that only brushes made by the repaints and colour
               // queries below can raise the number.
               std::uint64_t before = rd::gdi::brushesCreated();
               // Each round pumps its own paint, as invalidations without a pump between them
               // would merge into one.
               for (int i = 0; i < 50; ++i) {
                 ::InvalidateRect(display, nullptr, TRUE);
                 pump();
               }
               EXPECT_EQ(rd::gdi::brushesCreated(), before);
               auto colors = rd::user::controlColors(display);
               EXPECT_EQ(colors.text, RGB(0, 255, 255));
               EXPECT_EQ(colors.background, RGB(0, 0, 0));
               EXPECT_EQ(colors.brush, static_cast<HBRUSH>(dlg.m_brushDisplay.GetSafeHandle()));
               EXPECT_EQ(rd::gdi::brush(colors.brush)->color, RGB(0, 0, 0));
               // The list and the buttons keep the system colours.
               auto list = rd::user::controlColors(::GetDlgItem(dlg.m_hWnd, IDC_TRACKLIST));
               EXPECT_EQ(list.text, GetSysColor(COLOR_WINDOWTEXT));
               EXPECT_EQ(list.background, GetSysColor(COLOR_WINDOW));
               auto button = rd::user::controlColors(::GetDlgItem(dlg.m_hWnd, IDC_PLAY));
               EXPECT_EQ(button.background, GetSysColor(COLOR_BTNFACE));
               // The colour's name is read at each query, so a change shows without a restart
               // while the brush stays the same.
               strcpy(dlg.m_szColor, "Pink");
               EXPECT_EQ(rd::user::controlColors(display).text, RGB(255, 0, 255));
               EXPECT_EQ(rd::gdi::brushesCreated(), before);
             }});
}

TEST(PlayerPaint, ButtonPicturesTakeTheButtonColoursOfTheStart) {
  // Set before the start, since the pictures take the colours when they are loaded.
  runPlayer([] { rd::gdi::setSysColor(COLOR_BTNFACE, RGB(200, 100, 50)); },
            {[](CPlayerDlg& dlg) {
              for (int id : {IDC_PLAY, IDC_STOP, IDC_NEXT, IDC_PREV}) {
                HBITMAP image = rd::user::buttonImage(::GetDlgItem(dlg.m_hWnd, id));
                ASSERT_NE(image, nullptr) << id;
                const rd::gdi::Dib* dib = rd::gdi::bitmap(image);
                ASSERT_NE(dib, nullptr);
                EXPECT_EQ(dib->width, 16);
                // The light grey corner became the button face of that moment.
                EXPECT_EQ(dib->pixel(0, 0), RGB(200, 100, 50)) << id;
              }
              BITMAP info{};
              dlg.m_bmpMenuDiscInfo.GetBitmap(&info);
              EXPECT_EQ(info.bmHeight, 15);
              auto items = rd::user::menuItems(rd::user::systemMenuView(dlg.m_hWnd));
              int pictures = 0;
              for (const auto& item : items) pictures += item.bitmap ? 1 : 0;
              EXPECT_EQ(pictures, 4);
            }});
}

TEST(PlayerPaint, AMinimisedWindowDrawsTheIconInTheMiddleOfItsClientArea) {
  runPlayer([] {}, {[](CPlayerDlg& dlg) {
                      ASSERT_TRUE(rd::input::minimizeBox(dlg.m_hWnd));
                      pump();
                      ASSERT_TRUE(::IsIconic(dlg.m_hWnd));
                      RECT client;
                      ::GetClientRect(dlg.m_hWnd, &client);
                      // (36 - 32) / 2 = 2 gives the position expected below for an icon 32 pixels
                      // wide and high.
                      EXPECT_EQ(client.right, 36);
                      EXPECT_EQ(client.bottom, 36);
                      // Without this flag a paint that drew no icon would pass, because the checks
                      // in the loop would not run.
                      bool drawn = false;
                      for (const auto& op : rd::user::lastPaint(dlg.m_hWnd))
                        if (op.kind == rd::gdi::DrawKind::Icon) {
                          EXPECT_EQ(op.pos.x, 2);
                          EXPECT_EQ(op.pos.y, 2);
                          EXPECT_EQ(op.icon, dlg.m_hIcon);
                          drawn = true;
                        }
                      EXPECT_TRUE(drawn);
                      EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageA(dlg.m_hWnd, WM_QUERYDRAGICON, 0, 0)), dlg.m_hIcon);
                      // The window's icons are the application icon.
                      EXPECT_EQ(rd::user::view(dlg.m_hWnd)->iconBig, dlg.m_hIcon);
                      EXPECT_EQ(rd::user::view(dlg.m_hWnd)->iconSmall, dlg.m_hIcon);
                    }});
}

TEST(PlayerSettings, AFirstStartLeavesAnEmptySettingsKeyInTheRegistryFile) {
  runPlayer([] {}, {[](CPlayerDlg&) {
               // Read while the player still runs, so the key has to be written at the start, not
               // on the way out.
               std::ifstream in(rd::environment().registry);
               std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
               // Searching backwards from position 0 can match only there: the file has to begin
               // with the header.
               EXPECT_EQ(text.rfind("REGEDIT4", 0), 0u);
               EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmora\\Rondisk]"), std::string::npos) << text;
               EXPECT_EQ(text.find("\"StayOnTop\""), std::string::npos);
             }});
}

TEST(PlayerCatalogue, CdInfoChangesOnlyItsKeysOfItsSectionByteForByte) {
  const std::string before =
      "; discs I know\r\n[Other]\r\ntitle=Keep me\r\n\r\n[c61800]\r\nTITLE = Old\r\nartist = Someone\r\n"
      "year=1999\r\n\r\n[Last]\r\nx=1\r\n";
  // Only [c61800] differs. A rewritten key keeps its letter case but loses the spaces around its
  // equals sign, even for the unchanged artist; year stays as it was, and the new Genre goes after
  // the section's last key, before the blank line. The title under [Other] is a key of the same
  // name that must not be touched.
  const std::string after =
      "; discs I know\r\n[Other]\r\ntitle=Keep me\r\n\r\n[c61800]\r\nTITLE=New\r\nartist=Someone\r\n"
      "year=1999\r\nGenre=Jazz\r\n\r\n[Last]\r\nx=1\r\n";
  auto file = [] { return rd::paths::windowsDir() / "cdplayer.ini"; };
  runPlayer(
      [&] {
        // The file is in place before the player starts, so it finds the disc's old entry.
        std::filesystem::create_directories(rd::paths::windowsDir());
        std::FILE* f = std::fopen(file().c_str(), "wb");
        std::fwrite(before.data(), 1, before.size(), f);
        std::fclose(f);
      },
      {[](CPlayerDlg& dlg) { ::PostMessageA(dlg.m_hWnd, WM_SYSCOMMAND, IDM_DISCINFO, 0); },
       [](CPlayerDlg&) {
         // This step runs in the wait of the dialog that the posted command opened; the posting
         // step had already returned.
         HWND info = rd::user::activeModal()->window;
         ASSERT_EQ(rd::user::windowName(info), "discinfo");
         scripted::typeText(::GetDlgItem(info, IDC_TITLE), "New");
         HWND genre = ::GetDlgItem(info, IDC_GENRE);
         // The entry is looked up by its whole text, since its place in the list is not fixed
         // here; -1 searches from the beginning.
         scripted::pickEntry(genre, static_cast<int>(::SendMessageA(genre, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                      reinterpret_cast<LPARAM>("Jazz"))));
         rd::input::click(::GetDlgItem(info, IDOK));
       },
       [&](CPlayerDlg& dlg) {
         std::FILE* f = std::fopen(file().c_str(), "rb");
         ASSERT_NE(f, nullptr);
         std::string got(4096, '\0');
         // Cut to the bytes read. 4096 is far more than the expected text, so extra bytes in the
         // file would show as a difference.
         got.resize(std::fread(got.data(), 1, got.size(), f));
         std::fclose(f);
         EXPECT_EQ(got, after);
         char caption[64];
         ::GetWindowTextA(dlg.m_hWnd, caption, sizeof caption);
         // The title is the one just typed and the artist the one from the file.
         EXPECT_STREQ(caption, "New by Someone");
       }});
}

}  // namespace
