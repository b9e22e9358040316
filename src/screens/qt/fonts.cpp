// Template fonts, cached, the face that stands in for MS Sans Serif, and the dialog base
// units of a template's font.
#include "screens/qt/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <map>
#include <strings.h>

namespace rd::qt {
namespace {

// The faces whose 8-point text fits the controls of a 6-by-13 layout, best first
// (measured at 96 DPI: the widest text of each template in its control, the height in
// 13 pixels). Carlito is the only one in which every text of the program fits.
constexpr const char* kStandIns[] = {"Carlito", "Liberation Sans", "DejaVu Sans Condensed"};

bool isMsSansSerif(const std::string& name) {
  return name.empty() || strcasecmp(name.c_str(), "MS Sans Serif") == 0 || strcasecmp(name.c_str(), "MS Shell Dlg") == 0;
}

}  // namespace

QString standInFace() {
  static const QString face = [] {
    for (const char* f : kStandIns)
      if (QFontDatabase::hasFamily(QString::fromLatin1(f))) return QString::fromLatin1(f);
    return QString();
  }();
  return face;
}

QFont templateFont(const std::string& name, int points) {
  static std::map<std::pair<std::string, int>, QFont> cache;
  auto key = std::make_pair(name, points);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  QString face = isMsSansSerif(name) && !standInFace().isEmpty() ? standInFace()
                 : QString::fromStdString(name.empty() ? "MS Sans Serif" : name);
  QFont font(face);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(points > 0 ? points : 8);
  // Windows draws dialog text without kerning; measured and drawn alike here, with the
  // same full hinting on every platform: crisp stems, as the bitmap face was.
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  cache.emplace(key, font);
  return font;
}

std::optional<SIZE> fixedBaseUnits(const std::string& name, int points) {
  if (isMsSansSerif(name) && (points == 8 || points <= 0)) return SIZE{6, 13};
  return std::nullopt;
}

SIZE dialogBaseUnits(const std::string& name, int points) {
  if (auto fixed = fixedBaseUnits(name, points)) return *fixed;
  return baseUnitsOf(templateFont(name, points));
}

SIZE baseUnitsOf(const QFont& font) {
  QFontMetrics metrics(font);
  int total = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return SIZE{(total / 26 + 1) / 2, metrics.height()};
}

QFont systemFont() { return templateFont("MS Sans Serif", 8); }

}  // namespace rd::qt
