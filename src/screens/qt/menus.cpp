// The popup menus the platform runs, each as a QMenu over its items, and the answer
// (a choice, or none) reported once.
#include "screens/qt/menus.h"

#include <QTimer>

#include "screens/qt/ansi.h"
#include "screens/qt/fonts.h"
#include "screens/qt/pictures.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "platform/winapi.h"

namespace rd::qt {

PopupMenus::~PopupMenus() {
  for (auto& s : shown_) delete s->widget.data();
}

void PopupMenus::open(HMENU menu, int x, int y, UINT flags, HWND) {
  auto shown = std::make_shared<Shown>();
  shown->menu = menu;
  auto* m = new QMenu;
  shown->widget = m;
  m->setFont(systemFont());
  for (const auto& item : rd::user::menuItems(menu)) {
    if (item.separator) {
      m->addSeparator();
      continue;
    }
    QAction* action = m->addAction(fromAnsi(item.text));
    action->setEnabled(!item.grayed);
    if (item.checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    QImage picture = bitmapImage(item.bitmap);
    if (!picture.isNull()) action->setIcon(QIcon(QPixmap::fromImage(picture)));
    UINT id = item.id;
    QObject::connect(action, &QAction::triggered, m, [shown, id] {
      if (shown->answered) return;
      shown->answered = true;
      rd::input::menuChoice(id);
    });
  }
  // Qt hides the menu before it says which item was chosen: the "no choice" answer
  // waits for the turn of the event loop after the hiding.
  QObject::connect(m, &QMenu::aboutToHide, m, [shown] {
    QTimer::singleShot(0, [shown] {
      if (shown->answered) return;
      shown->answered = true;
      rd::input::menuChoice(0);
    });
  });
  QSize size = m->sizeHint();
  int left = (flags & TPM_RIGHTALIGN) ? x - size.width() : (flags & TPM_CENTERALIGN) ? x - size.width() / 2 : x;
  int top = (flags & TPM_BOTTOMALIGN) ? y - size.height() : y;
  shown_.push_back(shown);
  m->popup(QPoint(left, top));
}

void PopupMenus::close(HMENU menu) {
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    if ((*it)->menu != menu) continue;
    auto shown = *it;
    shown_.erase(std::next(it).base());
    shown->answered = true;  // the loop has ended: nothing more to say
    if (QMenu* m = shown->widget.data()) {
      m->hide();
      m->deleteLater();
    }
    return;
  }
}

QMenu* PopupMenus::open() const {
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
    if (QMenu* m = (*it)->widget.data(); m && m->isVisible()) return m;
  return nullptr;
}

}  // namespace rd::qt
