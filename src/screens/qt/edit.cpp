// EDIT, single line: a frameless QLineEdit inside the control's edge, showing the
// platform's text and selection. Typing reaches the platform as characters (the input
// filter); the line edit never changes its own text.
#include <QLineEdit>

#include "screens/qt/control.h"
#include "platform/winapi.h"

namespace rd::qt {
namespace {

class EditHost final : public ControlHost {
 public:
  EditHost(const rd::user::Window& w, QWidget* parent) : ControlHost(w.handle, parent), edit_(new QLineEdit) {
    edit_->setFrame(false);
    edit_->setDragEnabled(false);
    edit_->setTextMargins(1, 0, 1, 0);
    setInner(edit_);
  }

  QAccessible::Role accessibleRole(const rd::user::Window&) const override { return QAccessible::EditableText; }
  QString accessibleName(const rd::user::Window& w) const override { return labelText(w); }
  QString accessibleValue(const rd::user::Window& w) const override { return controlText(w.text); }
  void addAccessibleState(const rd::user::Window& w, QAccessible::State& s) const override {
    s.editable = !(w.style & ES_READONLY);
    s.readOnly = (w.style & ES_READONLY) != 0;
    s.selectableText = true;
  }

 protected:
  bool isField() const override { return true; }
  bool sinksBorder() const override { return true; }

  void syncState(const rd::user::Window& w) override {
    QString text = controlText(w.text);
    if (edit_->text() != text) edit_->setText(text);
    edit_->setReadOnly((w.style & ES_READONLY) != 0);
    rd::user::TextSelection sel = rd::user::editSelection(w.handle);
    int start = std::min(sel.start, sel.end), end = std::max(sel.start, sel.end);
    if (start == end) {
      edit_->deselect();
      edit_->setCursorPosition(end);
    } else if (edit_->selectionStart() != start || edit_->selectedText().size() != end - start) {
      edit_->setSelection(start, end - start);
    }
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

ControlHost* createEdit(const rd::user::Window& w, QWidget* parent) { return new EditHost(w, parent); }

}  // namespace rd::qt
