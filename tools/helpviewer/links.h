// What a click on a link in a help file may do. The file comes from disk and may hold any
// link; only jumps inside it and web pages are followed, and nothing runs a command.
#pragma once

#include <QString>
#include <QUrl>

namespace rd::helpviewer {

enum class LinkAction {
  Anchor,   // a place in this document
  Web,      // an http or https page, for the desktop's web browser
  Refused,  // anything else: other files, programs, unknown schemes
};

struct LinkTarget {
  LinkAction action = LinkAction::Refused;
  QString anchor;  // the place's name, for Anchor (empty: the top of the document)
};

// `documentUrl` is the shown file's own address, to which a link may be resolved.
LinkTarget classifyLink(const QUrl& link, const QUrl& documentUrl);

}  // namespace rd::helpviewer
