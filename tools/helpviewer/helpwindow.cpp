#include "helpwindow.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextDocument>

#include "helpfile.h"
#include "links.h"

namespace rd::helpviewer {
namespace {

// Whatever the document names (a picture, a background, an imported style sheet) comes
// through the loader: without one Qt reads any path, /dev/zero or a FIFO included.
class HelpBrowser : public QTextBrowser {
 public:
  HelpBrowser(ResourceLoader& resources, QWidget* parent) : QTextBrowser(parent), resources_(resources) {}
  QVariant loadResource(int type, const QUrl& name) override { return resources_.load(type, name); }

 private:
  ResourceLoader& resources_;
};

}  // namespace

QSize fittedSize(QSize own, const QRect& workArea) {
  // Room for the window manager's title bar and borders, which are not ours to measure
  // before the window is shown.
  const QSize frame(16, 48);
  return own.boundedTo(workArea.size() - frame).expandedTo(QSize(200, 150));
}

HelpWindow::HelpWindow(QWidget* parent)
    : QMainWindow(parent), browser_(new HelpBrowser(resources_, this)), webOpener_([](const QUrl& url) {
        return QDesktopServices::openUrl(url);
      }) {
  setWindowTitle(QString::fromLatin1(kWindowTitle));
  resize(fittedSize(QSize(680, 620), screen()->availableGeometry()));
  // Links are ours to follow: the browser itself would try to load any address as a page.
  browser_->setOpenLinks(false);
  browser_->setOpenExternalLinks(false);
  browser_->setFrameShape(QFrame::NoFrame);
  browser_->document()->setDocumentMargin(12);
  setCentralWidget(browser_);
  statusBar();  // made now, so that the page does not shrink when a link is first pointed at
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { followLink(url); });
  connect(browser_, &QTextBrowser::highlighted, this, [this](const QUrl& url) {
    if (url.isEmpty()) statusBar()->clearMessage();
    else statusBar()->showMessage(url.toString());
  });
  for (QKeySequence keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close), QKeySequence(QKeySequence::Quit)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
}

bool HelpWindow::load(const QString& path, QString* error) {
  auto help = readHelpFile(path, error);
  if (!help) return false;
  QFileInfo info(path);
  documentUrl_ = QUrl::fromLocalFile(info.absoluteFilePath());
  // Pictures named in the file are found beside it, where it really lies if it is a link.
  QString folder = QFileInfo(info.canonicalFilePath()).absolutePath();
  resources_.setFolder(folder);
  browser_->document()->setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
  if (help->format == HelpFormat::Html) browser_->setHtml(help->text);
  else browser_->setMarkdown(help->text);
  browser_->verticalScrollBar()->setValue(0);
  return true;
}

void HelpWindow::followLink(const QUrl& link) {
  LinkTarget target = classifyLink(link, documentUrl_);
  switch (target.action) {
    case LinkAction::Anchor:
      if (target.anchor.isEmpty()) browser_->verticalScrollBar()->setValue(0);
      else browser_->scrollToAnchor(target.anchor);
      statusBar()->clearMessage();
      break;
    case LinkAction::Web:
      // An empty webOpener_ is reported like a failed opening; calling an empty std::function
      // would throw.
      if (webOpener_ && webOpener_(link)) statusBar()->showMessage(QStringLiteral("Opened %1 in the web browser").arg(link.toString()));
      else statusBar()->showMessage(QStringLiteral("No web browser could open %1").arg(link.toString()));
      break;
    case LinkAction::Refused:
      statusBar()->showMessage(QStringLiteral("This link is not followed: %1").arg(link.toString()));
      break;
  }
}

}  // namespace rd::helpviewer
