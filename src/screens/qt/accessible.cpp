// The accessible interfaces of the program's windows, read from the window layer: the
// dialog (a top-level window), its controls (their Qt widgets stand for them) and the
// lines of lists and combo boxes (no widget of their own). What sets one kind of control
// apart (its role, name, value and state) each control's host answers; here is what
// they share.
#include "screens/qt/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "screens/qt/accessiblenames.h"
#include "screens/qt/ansi.h"
#include "screens/qt/control.h"
#include "screens/qt/qtview.h"
#include "screens/qt/topwindow.h"
#include "screens/qt/widgetscreen.h"
#include "platform/user/input.h"
#include "platform/user/view.h"
#include "platform/winapi.h"

namespace rd::qt {
namespace {

// Answers assistive technology's questions about windows and tells it when they change. Qt calls
// factory for a widget and gets a DialogAccessible for a top-level window or a ControlAccessible
// for a control's input widget; the latter makes a LineAccessible for a list line when one is
// first asked for. These objects hold a window handle and look the window up again at each
// question, so a window that has gone gives empty answers. Group membership is worked out from
// template order and geometry, and both the dialog's and the group box's child lists depend on it.
// In the other direction, announce and announcePressed send Qt events.
constexpr unsigned bit(Change what) { return 1u << static_cast<unsigned>(what); }

// The host that shows a control, or null.
ControlHost* hostOf(HWND control) {
  WidgetScreen* s = WidgetScreen::current();
  return s ? s->control(control) : nullptr;
}

// What stands for a window to assistive technology: a top-level window's own widget, a
// control's input widget.
QWidget* accessibleWidget(HWND window) {
  WidgetScreen* s = WidgetScreen::current();
  if (!s) return nullptr;
  // Top-level windows are tried first; any other handle is taken for a control.
  if (TopWindow* top = s->top(window)) return top;
  return inputWidgetOf(window);
}

QAccessibleInterface* interfaceOf(HWND window) {
  QWidget* w = accessibleWidget(window);
  return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

const AccessibleText* givenText(const rd::user::Window& w) {
  // A control is identified by its parent's transcript name and its own id, since handles differ
  // from run to run.
  return givenAccessibleText(rd::user::windowName(w.parent), w.id);
}

bool pressedByGiven(const rd::user::Window& w) { return givenPressed(rd::user::windowName(w.parent), w.id); }

// The control before `w` in its parent's order: an edit's or a list's label.
const rd::user::Window* before(const rd::user::Window& w) {
  const rd::user::Window* parent = rd::user::view(w.parent);
  if (!parent) return nullptr;
  // Stays null when `w` is the first child, and the view of a null handle is null too. With
  // children A, B, C, asking for B gives A.
  HWND previous = nullptr;
  for (HWND c : parent->children) {
    if (c == w.handle) break;
    previous = c;
  }
  return rd::user::view(previous);
}

bool isGroupBox(const rd::user::Window* w) {
  return w && w->className == WC_BUTTON && w->buttonType() == BS_GROUPBOX;
}

bool inside(const RECT& inner, const RECT& outer) {
  // Shared edges count as inside, so a control as large as the box still belongs to it.
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// The controls a group box frames: those right after it in the template that lie inside it.
std::vector<HWND> groupMembers(const rd::user::Window& box) {
  std::vector<HWND> members;
  const rd::user::Window* parent = rd::user::view(box.parent);
  if (!parent || !isGroupBox(&box)) return members;
  bool after = false;
  for (HWND c : parent->children) {
    if (c == box.handle) {
      after = true;
      continue;
    }
    if (!after) continue;
    const rd::user::Window* w = rd::user::view(c);
    // The first control outside the frame ends the group, even if a later one lies inside it
    // again: box, A inside, B outside, C inside gives just A. Template order therefore matters as
    // much as position.
    if (!w || !inside(w->rect, box.rect)) break;
    members.push_back(c);
  }
  return members;
}

// The group box that frames the control, or null.
HWND groupOf(const rd::user::Window& w) {
  const rd::user::Window* parent = rd::user::view(w.parent);
  if (!parent) return nullptr;
  // The first box in template order that frames the control wins, so with nested boxes the outer
  // one, when it comes first, claims the inner box's controls as well.
  for (HWND c : parent->children) {
    const rd::user::Window* box = rd::user::view(c);
    if (!isGroupBox(box)) continue;
    auto members = groupMembers(*box);
    if (std::find(members.begin(), members.end(), w.handle) != members.end()) return c;
  }
  return nullptr;
}

// The key a mnemonic gives, as Windows says it ("Alt+N"); empty without one.
QString mnemonicKey(const std::string& text) {
  QString s = fromAnsi(text);
  for (qsizetype i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != QLatin1Char('&')) continue;
    // A doubled ampersand is a literal one, so both characters are skipped. "Save && &Next" passes
    // over the pair and gives "Alt+N"; an ampersand at the very end has no letter and gives
    // nothing.
    if (s[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return QStringLiteral("Alt+") + s[i + 1].toUpper();
  }
  return {};
}

}  // namespace

void announcePressed() {
  // The last value seen lives across calls, so repeated calls without a change send nothing.
  static bool was = false;
  const AccessibleNames& n = givenAccessibleNames();
  bool now = n.pressed && n.pressed();
  if (now == was) return;
  // Stored before the check for a listener: a change made while no assistive technology is active
  // is not announced late.
  was = now;
  if (!QAccessible::isActive()) return;
  for (HWND top : rd::user::topLevelWindows()) {
    if (rd::user::windowName(top) != n.pressedWindow) continue;
    QWidget* widget = accessibleWidget(GetDlgItem(top, n.pressedId));
    if (!widget) continue;
    // The event names which state changed, not its new value; the listener then asks state(),
    // which reads the given pressed state again.
    QAccessible::State changed;
    changed.pressed = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
  }
}

QString readableText(const std::string& text) {
  QString s = fromAnsi(text);
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    // Drops the marker and keeps the character after it: "&Open" becomes "Open" and "A && B"
    // becomes "A & B". An ampersand at the end has nothing after it and stays.
    if (s[i] == QLatin1Char('&') && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out.trimmed();
}

namespace {

// The label before a control, when it is one.
const rd::user::Window* labelOf(const rd::user::Window& w) {
  const rd::user::Window* label = before(w);
  ControlHost* host = label ? hostOf(label->handle) : nullptr;
  // The host's role decides, not the window class: if the control just before is a button or an
  // edit, there is no label.
  return host && host->accessibleRole(*label) == QAccessible::StaticText ? label : nullptr;
}

}  // namespace

QString labelText(const rd::user::Window& w) {
  const rd::user::Window* label = labelOf(w);
  return label ? readableText(label->text) : QString();
}

namespace {

// A line of a list box or an entry of a combo box.
class LineAccessible final : public QAccessibleInterface {
 public:
  // Holds a position, not the text: when the list changes, the same object describes whatever line
  // is now at that index.
  LineAccessible(HWND control, int index) : control_(control), index_(index) {}

  // A list that shrinks leaves objects past its end; they turn invalid instead of being removed at
  // once.
  bool isValid() const override { return index_ < static_cast<int>(rd::user::lines(control_).size()); }
  // A line has no QObject, so Qt cannot tie its lifetime to one; the ControlAccessible that
  // registered it deletes it.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
  QAccessibleInterface* parent() const override { return interfaceOf(control_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QString text(QAccessible::Text t) const override {
    auto all = rd::user::lines(control_);
    return t == QAccessible::Name && index_ < static_cast<int>(all.size()) ? fromAnsi(all[static_cast<size_t>(index_)])
                                                                           : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::State state() const override {
    QAccessible::State s;
    s.selectable = true;
    s.selected = rd::user::selectedLine(control_) == index_;
    // The focus belongs to the list as a whole, so its selected line is the one reported as
    // focused.
    s.focused = s.selected && GetFocus() == control_;
    if (ControlHost* host = hostOf(control_)) host->addLineState(index_, s);
    return s;
  }
  QRect rect() const override {
    QAccessibleInterface* p = parent();
    ControlHost* host = hostOf(control_);
    // The host places the line within the control's rectangle, which Qt gives in screen
    // coordinates, as this result must be.
    return p && host ? host->lineRect(index_, p->rect()) : QRect();
  }

 private:
  HWND control_;
  int index_;
};

// A control, through the Qt widget that stands for it.
class ControlAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  ControlAccessible(QWidget* widget, HWND control) : QAccessibleWidget(widget), control_(control) {}
  ~ControlAccessible() override {
    // Lines are registered by id and have no QObject to delete them with, so they must go here. A
    // zero id is a slot whose line was never asked for.
    for (QAccessible::Id id : lines_)
      if (id) QAccessible::deleteAccessibleInterface(id);
  }

  // Both halves must still exist, as the widget and the window can go at different times.
  bool isValid() const override { return QAccessibleWidget::isValid() && rd::user::view(control_); }
  QAccessible::Role role() const override {
    const rd::user::Window* w = rd::user::view(control_);
    ControlHost* host = hostOf(control_);
    return w && host ? host->accessibleRole(*w) : QAccessible::NoRole;
  }
  QString text(QAccessible::Text t) const override {
    const rd::user::Window* w = rd::user::view(control_);
    ControlHost* host = hostOf(control_);
    if (!w || !host) return {};
    // A given text replaces the host's name outright; descriptions come from nowhere else.
    const AccessibleText* named = givenText(*w);
    if (t == QAccessible::Name) return named ? QString::fromStdString(named->name) : host->accessibleName(*w);
    if (t == QAccessible::Description) return named ? QString::fromStdString(named->description) : QString();
    if (t == QAccessible::Accelerator) return keyBinding(*w);
    return t == QAccessible::Value ? host->accessibleValue(*w) : QString();
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    const rd::user::Window* w = rd::user::view(control_);
    ControlHost* host = hostOf(control_);
    if (!w || !host) return s;
    s.disabled = !w->enabled();
    // IsWindowVisible also checks the parents, so a visible control in a hidden dialog is reported
    // invisible.
    s.invisible = !IsWindowVisible(control_);
    s.focusable = true;
    s.focused = GetFocus() == control_;
    host->addAccessibleState(*w, s);
    // Comes after the host's own flags and can add the pressed state but not clear it.
    if (pressedByGiven(*w)) s.pressed = true;
    return s;
  }

  // A group box's children are the controls it frames; a list's, its lines.
  int childCount() const override {
    // child() checks its index against this count, so the two must choose between group members
    // and lines in the same way.
    if (const rd::user::Window* w = rd::user::view(control_); isGroupBox(w))
      return static_cast<int>(groupMembers(*w).size());
    return hasLines() ? static_cast<int>(rd::user::lines(control_).size()) : 0;
  }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    if (const rd::user::Window* w = rd::user::view(control_); isGroupBox(w))
      return interfaceOf(groupMembers(*w)[static_cast<size_t>(index)]);
    // Slots are added up to the line asked for: asking a fresh control for child 4 makes five
    // slots, the first four still 0. Keeping the id makes a later request return the same object,
    // which indexOfChild relies on.
    if (lines_.size() <= static_cast<size_t>(index)) lines_.resize(static_cast<size_t>(index) + 1, 0);
    QAccessible::Id& id = lines_[static_cast<size_t>(index)];
    if (!id) id = QAccessible::registerAccessibleInterface(new LineAccessible(control_, index));
    return QAccessible::accessibleInterface(id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (const rd::user::Window* w = rd::user::view(control_); isGroupBox(w)) {
      auto members = groupMembers(*w);
      for (size_t i = 0; i < members.size(); ++i)
        if (child && interfaceOf(members[i]) == child) return static_cast<int>(i);
      return -1;
    }
    // Finds lines that child() has already made. The test for a zero id keeps an empty slot from
    // matching a null child.
    for (size_t i = 0; i < lines_.size(); ++i)
      if (lines_[i] && QAccessible::accessibleInterface(lines_[i]) == child) return static_cast<int>(i);
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }
  QAccessibleInterface* parent() const override {
    const rd::user::Window* w = rd::user::view(control_);
    if (!w) return nullptr;
    // Must mirror the child lists: a framed control is listed under its group box and left out of
    // the dialog's own children.
    HWND group = groupOf(*w);
    return interfaceOf(group ? group : w->parent);
  }

  // Pressing a button or a box, as a click on it; its mnemonic is the key that does it.
  QStringList actionNames() const override {
    QAccessible::Role r = role();
    // Roles not listed here offer no action, which makes doAction and keyBindingsForAction do
    // nothing for them.
    if (r == QAccessible::Button) return {pressAction()};
    if (r == QAccessible::CheckBox || r == QAccessible::RadioButton) return {toggleAction()};
    if (r == QAccessible::ComboBox) return {showMenuAction()};
    return {};
  }
  void doAction(const QString& name) override {
    // Goes in as user input, so the program sees the same messages as for a real click.
    if (actionNames().contains(name)) rd::input::click(control_);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    const rd::user::Window* w = rd::user::view(control_);
    QString key = w && actionNames().contains(name) ? keyBinding(*w) : QString();
    return key.isEmpty() ? QStringList{} : QStringList{key};
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The casts matter: the result is a void pointer, and each base class lies at its own place in
    // the object. The text interface is for edits alone, while the action interface is given for
    // any role and may list no actions.
    if (type == QAccessible::TextInterface && role() == QAccessible::EditableText)
      return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // An edit's text and selection, as the window layer has them; assistive technology
  // reads them and changes nothing.
  void selection(int index, int* start, int* end) const override {
    // The selection may run backwards, so its ends are put in order: start 5 and end 2 come out as
    // 2 and 5. An empty one, or an index other than 0, gives 0 and 0.
    rd::user::TextSelection sel = rd::user::editSelection(control_);
    *start = *end = 0;
    if (index == 0 && sel.start != sel.end) {
      *start = std::min(sel.start, sel.end);
      *end = std::max(sel.start, sel.end);
    }
  }
  int selectionCount() const override {
    rd::user::TextSelection sel = rd::user::editSelection(control_);
    return sel.start != sel.end ? 1 : 0;
  }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return rd::user::editSelection(control_).end; }
  void setCursorPosition(int) override {}
  // The end is exclusive: text(2, 5) takes three characters from position 2.
  QString text(int start, int end) const override { return text(QAccessible::Value).mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(text(QAccessible::Value).size()); }
  QRect characterRect(int offset) const override {
    auto* edit = qobject_cast<QLineEdit*>(widget());
    if (!edit) return {};
    QFontMetrics metrics(edit->font());
    QString before = text(QAccessible::Value).left(offset);
    // The left edge is the width of the text before the character, measured in the edit's own
    // font. The rectangle is as high as the whole edit, and a control that is no line edit gives
    // an empty one.
    QPoint at = edit->mapToGlobal(QPoint(metrics.horizontalAdvance(before), 0));
    return QRect(at, QSize(metrics.horizontalAdvance(text(QAccessible::Value).mid(offset, 1)), edit->height()));
  }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  bool hasLines() const {
    ControlHost* host = hostOf(control_);
    return host && host->accessibleLines();
  }
  // A control's own mnemonic, else its label's (an edit's, a list's).
  static QString keyBinding(const rd::user::Window& w) {
    QString key = mnemonicKey(w.text);
    if (key.isEmpty())
      if (const rd::user::Window* label = labelOf(w)) key = mnemonicKey(label->text);
    return key;
  }

  HWND control_;
  // Entry i holds Qt's id of line i, 0 until it is asked for. Mutable since child() is const but
  // fills it.
  mutable std::vector<QAccessible::Id> lines_;
};

// A top-level window: a dialog with its controls in template order.
class DialogAccessible final : public QAccessibleWidget {
 public:
  explicit DialogAccessible(TopWindow* top) : QAccessibleWidget(top, QAccessible::Dialog), hwnd_(top->hwnd()) {}

  QString text(QAccessible::Text t) const override {
    const rd::user::Window* w = rd::user::view(hwnd_);
    return t == QAccessible::Name && w ? readableText(w->text) : QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    // Starts from Qt's state for the widget, then lets the window layer overrule the flags it
    // knows better.
    QAccessible::State s = QAccessibleWidget::state();
    const rd::user::Window* w = rd::user::view(hwnd_);
    if (!w) return s;
    s.disabled = !w->enabled();
    s.invisible = !w->visible();
    s.active = GetActiveWindow() == hwnd_;
    // Modal means the innermost modal loop is this window's and it has an owner to block. A window
    // running its loop without an owner is not reported as modal, nor is a dialog with a menu open
    // over it.
    s.modal = rd::user::activeModal() && rd::user::activeModal()->window == hwnd_ && w->owner;
    return s;
  }
  int childCount() const override { return static_cast<int>(controls().size()); }
  QAccessibleInterface* child(int index) const override {
    // The list is built anew for each call, so an index holds just as long as the window's
    // controls stay as they are.
    auto all = controls();
    return index >= 0 && index < static_cast<int>(all.size()) ? QAccessible::queryAccessibleInterface(all[static_cast<size_t>(index)])
                                                             : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    auto all = controls();
    // Compares by widget, because a control's interface reports its input widget as its object.
    for (size_t i = 0; i < all.size(); ++i)
      if (child && child->object() == all[i]) return static_cast<int>(i);
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Hidden widgets are passed over, since they may share a place with shown ones. A framed
    // control is not in this list; its group box is found instead, and the box's own childAt leads
    // on to it.
    for (QWidget* w : controls())
      if (w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(x, y))
        return QAccessible::queryAccessibleInterface(w);
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    HWND focus = GetFocus();
    // May return a control inside a group box, which is a descendant but not one of this object's
    // direct children.
    return focus && IsChild(hwnd_, focus) ? interfaceOf(focus) : nullptr;
  }

 private:
  std::vector<QWidget*> controls() const {
    std::vector<QWidget*> out;
    if (const rd::user::Window* w = rd::user::view(hwnd_))
      for (HWND c : w->children) {
        const rd::user::Window* child = rd::user::view(c);
        // Listing it here too would give it two places in the tree, while its parent() names the
        // group box.
        if (child && groupOf(*child)) continue;  // a group box's child
        // A control without an input widget is left out, so positions here can differ from those
        // in the window's children.
        if (QWidget* widget = inputWidgetOf(c)) out.push_back(widget);
      }
    return out;
  }

  HWND hwnd_;
};

// Returning null leaves the object to Qt's other factories and its built-in interfaces. Qt owns
// what is returned.
QAccessibleInterface* factory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (auto* top = dynamic_cast<TopWindow*>(widget)) return new DialogAccessible(top);
  auto* host = dynamic_cast<ControlHost*>(widget->parentWidget());
  // Just the input widget stands for the control; the host itself and its other child widgets are
  // left to Qt, or one control would appear several times.
  if (host && host->inputWidget() == widget) return new ControlAccessible(widget, host->hwnd());
  return nullptr;
}

}  // namespace

void installAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(factory);
}

// `changes` is a set of bit() values, so several changes can be told in one call: Text is 1 << 3 =
// 8 and State is 1 << 4 = 16, and 24 sends the events for both. Changes other than Text, State and
// Enabled send nothing.
void announce(HWND window, unsigned changes) {
  if (!QAccessible::isActive()) return;
  const rd::user::Window* w = rd::user::view(window);
  QWidget* widget = accessibleWidget(window);
  if (!w || !widget) return;
  // A top-level window's text is its name; an edit's is its value.
  ControlHost* host = hostOf(window);
  // No host means a top-level window, as the widget check above has passed.
  QAccessible::Role role = host ? host->accessibleRole(*w) : QAccessible::Dialog;
  if (changes & bit(Change::Text)) {
    bool value = role == QAccessible::EditableText;
    QAccessibleEvent event(widget, value ? QAccessible::ValueChanged : QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
  if (changes & (bit(Change::State) | bit(Change::Enabled))) {
    QAccessible::State changed;
    // The window layer does not say which part of the state changed, so each one that could have
    // is marked, and the listener reads the present values from state().
    changed.checked = changed.checkStateMixed = changed.pressed = changed.expanded = changed.collapsed = true;
    changed.disabled = (changes & bit(Change::Enabled)) != 0;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
    if (host && host->accessibleLines()) {
      QAccessibleEvent lines(widget, QAccessible::Selection);
      // Names the selected line by its index; with none selected this is -1, which Qt takes as the
      // control itself.
      lines.setChild(rd::user::selectedLine(window));
      QAccessible::updateAccessibility(&lines);
      // A combo box shows its selected entry as its value, so a new selection is a new value as
      // well.
      if (role == QAccessible::ComboBox) {
        QAccessibleEvent value(widget, QAccessible::ValueChanged);
        QAccessible::updateAccessibility(&value);
      }
    }
  }
}

}  // namespace rd::qt
