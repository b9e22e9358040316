#include "markup.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace rd::helpviewer {
namespace {

bool endsWord(QChar c) { return c.isSpace() || c == u'>' || c == u'<' || c == u'=' || c == u'/'; }

bool isVoid(const QString& tag) {
  static const QStringList voids = {"area", "base", "br",   "col",   "embed", "hr",    "img",
                                    "input", "link", "meta", "param", "source", "track", "wbr"};
  return voids.contains(tag);
}

bool isTablePart(const QString& tag) {
  static const QStringList parts = {"table", "thead", "tbody", "tfoot", "tr", "td", "th"};
  return parts.contains(tag);
}

// Where a cell, a row or a definition belongs; an element not listed may sit anywhere.
QStringList parentsOf(const QString& tag) {
  if (tag == u"td" || tag == u"th") return {"tr"};
  if (tag == u"tr") return {"table", "thead", "tbody", "tfoot"};
  if (tag == u"thead" || tag == u"tbody" || tag == u"tfoot") return {"table"};
  if (tag == u"dt") return {"dl"};
  if (tag == u"dd") return {"dt", "dl"};
  return {};
}

class Measure {
 public:
  explicit Measure(QStringView text) : text_(text) {}

  MarkupSize run() {
    // Past the limit the answer is known, and the stack would make the scan quadratic.
    for (pos_ = 0; pos_ < text_.size() && size_.nesting <= kMaxNesting; ++pos_) {
      if (text_[pos_] == u'<') tag();
      else if (text_[pos_] == u'!' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'[') ++size_.pictures;
    }
    return size_;
  }

 private:
  void tag() {
    ++pos_;
    skipSpace();
    if (startsWith(u"!--")) {
      qsizetype end = text_.indexOf(u"-->", pos_ + 3);
      pos_ = end < 0 ? text_.size() : end + 2;
      return;
    }
    bool closing = false;
    if (startsWith(u"!") || startsWith(u"?")) return skipTo('>');
    if (startsWith(u"/")) {
      closing = true;
      ++pos_;
    }
    QString name = word().toLower();
    if (name.isEmpty()) {
      --pos_;  // not a tag: the scan goes on from here
      return;
    }
    bool selfClosed = attributes();
    if (closing) close(name);
    else open(name, selfClosed);
  }

  // Skips the attributes to the end of the tag; true for "/>". A quotation mark opens a
  // quoted value only at the value's start, as in the parser; a '<' ends the tag.
  bool attributes() {
    bool slash = false;
    for (; pos_ < text_.size(); ++pos_) {
      QChar c = text_[pos_];
      if (c == u'>') return slash;
      if (c == u'<') {
        --pos_;
        return false;
      }
      slash = c == u'/';
      if (c == u'=') {
        ++pos_;
        skipSpace();
        if (pos_ < text_.size() && (text_[pos_] == u'"' || text_[pos_] == u'\'')) {
          qsizetype end = text_.indexOf(text_[pos_], pos_ + 1);
          pos_ = end < 0 ? text_.size() : end;
        } else {
          --pos_;
        }
      }
    }
    return slash;
  }

  void open(const QString& name, bool selfClosed) {
    if (name == u"img") ++size_.pictures;
    if (isVoid(name)) return;
    if ((name == u"p" || name == u"li") && !open_.empty() && open_.back() == name) pop();
    QStringList parents = parentsOf(name);
    if (!parents.isEmpty()) {
      if (std::any_of(open_.begin(), open_.end(), [&](const QString& t) { return parents.contains(t); })) {
        while (!parents.contains(open_.back())) pop();
      } else if (name == u"td" || name == u"th") {
        // A stray cell gets the row, and the table where there is none, the parser makes up.
        if (std::none_of(open_.begin(), open_.end(), [](const QString& t) { return parentsOf(QStringLiteral("tr")).contains(t); }))
          push(QStringLiteral("table"));
        push(QStringLiteral("tr"));
      } else if (name != u"dt" && name != u"dd") {
        push(QStringLiteral("table"));
      }
    }
    // The parser's made-up parents stay open after a "/>", so a table's parts count as open.
    if (selfClosed && !isTablePart(name)) return;
    push(name);
  }

  void close(const QString& name) {
    auto it = std::find(open_.rbegin(), open_.rend(), name);
    if (it == open_.rend()) return;
    for (auto n = std::distance(open_.rbegin(), it) + 1; n > 0; --n) pop();
  }

  void push(const QString& name) {
    open_.push_back(name);
    tables_ += name == u"table";
    size_.nesting = std::max(size_.nesting, static_cast<int>(open_.size()));
    size_.tableNesting = std::max(size_.tableNesting, tables_);
  }

  void pop() {
    tables_ -= open_.back() == u"table";
    open_.pop_back();
  }

  QString word() {
    qsizetype start = pos_;
    while (pos_ < text_.size() && !endsWord(text_[pos_])) ++pos_;
    return text_.sliced(start, pos_ - start).toString();
  }

  void skipSpace() {
    while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
  }

  void skipTo(char16_t c) {
    qsizetype end = text_.indexOf(QChar(c), pos_);
    pos_ = end < 0 ? text_.size() : end;
  }

  bool startsWith(QStringView prefix) const { return text_.sliced(pos_).startsWith(prefix); }

  QStringView text_;
  qsizetype pos_ = 0;
  std::vector<QString> open_;
  int tables_ = 0;
  MarkupSize size_;
};

}  // namespace

MarkupSize measureMarkup(QStringView text) { return Measure(text).run(); }

QString tooComplexToShow(QStringView text) {
  MarkupSize size = measureMarkup(text);
  if (size.tableNesting > kMaxTableNesting)
    return QStringLiteral("its tables lie more than %1 deep inside one another").arg(kMaxTableNesting);
  if (size.nesting > kMaxNesting)
    return QStringLiteral("its parts lie more than %1 deep inside one another").arg(kMaxNesting);
  if (size.pictures > kMaxPictures) return QStringLiteral("it holds more than %1 pictures").arg(kMaxPictures);
  return {};
}

}  // namespace rd::helpviewer
