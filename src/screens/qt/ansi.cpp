// Code page 1252 and Unicode: the upper half is Latin-1 but for 0x80 to 0x9F, which hold
// the euro sign, quotes, dashes and a few letters.
#include "screens/qt/ansi.h"

#include <QList>

namespace rd::qt {
namespace {

constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t unicodeOf(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte; }

}  // namespace

QString fromAnsi(const std::string& text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char c : text) out.append(QChar(unicodeOf(static_cast<unsigned char>(c))));
  return out;
}

char toAnsi(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

std::string toAnsi(const QString& text) {
  std::string out;
  for (char32_t c : text.toUcs4()) out.push_back(toAnsi(c));
  return out;
}

}  // namespace rd::qt
