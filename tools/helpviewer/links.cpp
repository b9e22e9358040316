/*
 * Sorts a link into a jump, a web page or a refusal, starting from a target that is Refused, so a
 * link that matches no rule stays refused.
 */
#include "links.h"

namespace rd::helpviewer {

LinkTarget classifyLink(const QUrl& link, const QUrl& documentUrl) {
  LinkTarget target;
  if (!link.isValid()) return target;
  // "#name", or the document's own address with "#name" (the browser may resolve links).
  bool fragmentOnly = link.scheme().isEmpty() && link.host().isEmpty() && link.path().isEmpty();
  bool ownAddress = documentUrl.isValid() && !documentUrl.isEmpty() &&
                    link.adjusted(QUrl::RemoveFragment) == documentUrl.adjusted(QUrl::RemoveFragment);
  // A bare "#" has a fragment, though an empty one, and gives an empty anchor; so does the
  // document's own address without a fragment.
  if ((fragmentOnly && link.hasFragment()) || ownAddress) {
    target.action = LinkAction::Anchor;
    target.anchor = link.fragment(QUrl::FullyDecoded);
    return target;
  }
  QString scheme = link.scheme().toLower();
  if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !link.host().isEmpty())
    target.action = LinkAction::Web;
  return target;
}

}  // namespace rd::helpviewer
