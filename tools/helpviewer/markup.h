// How deep and how large a help file's markup is, measured on its tags before Qt parses it:
// Qt's parser slows with the square of the nesting, and its layout doubles with each table
// inside a table (3,000 of them overflow the stack).
#pragma once

#include <QString>
#include <QStringView>

namespace rd::helpviewer {

inline constexpr int kMaxNesting = 64;       // elements inside one another
inline constexpr int kMaxTableNesting = 8;   // tables inside one another
inline constexpr int kMaxPictures = 1000;    // pictures in the whole document

struct MarkupSize {
  int nesting = 0;       // the deepest element (the scan stops once past kMaxNesting)
  int tableNesting = 0;  // the deepest table, counting each table around it
  int pictures = 0;      // <img> tags and Markdown pictures
};

// The tags counted as Qt's parser nests them: a <p> or <li> right inside its own kind
// closes it, a cell, row or definition closes what lies between it and its table or list,
// and a close tag closes up to its opening. Markdown is measured by the HTML it holds.
MarkupSize measureMarkup(QStringView text);

// Why the text is too deep or holds too much to be laid out (the end of a sentence), or empty.
QString tooComplexToShow(QStringView text);

}  // namespace rd::helpviewer
