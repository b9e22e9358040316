// Template fonts, cached, and the dialog base units measured from them.
#include "screens/qt/fonts.h"

#include <QFontMetrics>
#include <QStringList>
#include <map>

namespace rd::qt {

QFont templateFont(const std::string& name, int points) {
  static std::map<std::pair<std::string, int>, QFont> cache;
  auto key = std::make_pair(name, points);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  QFont font(QString::fromStdString(name.empty() ? "MS Sans Serif" : name));
  // A Windows face missing here falls back to DejaVu Sans, which comes with the program
  // and whose widths the dialogs fit, before whatever face the desktop would substitute.
  font.setFamilies(QStringList{font.family(), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(points > 0 ? points : 8);
  // Windows draws dialog text without kerning; measured and drawn alike here.
  font.setKerning(false);
  cache.emplace(key, font);
  return font;
}

SIZE baseUnitsOf(const QFont& font) {
  QFontMetrics metrics(font);
  int total = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return SIZE{(total / 26 + 1) / 2, metrics.height()};
}

QFont systemFont() { return templateFont("MS Sans Serif", 8); }

}  // namespace rd::qt
