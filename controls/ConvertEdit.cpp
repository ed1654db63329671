#include "controls/ConvertEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "controls/ConvertText.h"

namespace tavrin {

namespace ct = convert_text;

namespace {

// The clipboard's text, or nothing when it holds none.
std::optional<QString> clipboardText(QClipboard::Mode mode = QClipboard::Clipboard) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text();
}

bool isPrintable(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    return false;
  }
  const char16_t first = text[0].unicode();
  return first >= 0x20 && first != 0x7F;
}

}  // namespace

ConvertEdit::ConvertEdit(QWidget* parent) : QLineEdit(parent) {
  // Dropped text and input-method composition would bypass the checks below.
  setAcceptDrops(false);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  connect(this, &QLineEdit::textChanged, this, &ConvertEdit::classify);
  applyColours();
}

void ConvertEdit::setHexColours(const QColor& background, const QColor& text) {
  hexBack_ = background;
  hexText_ = text;
  applyColours();
}

void ConvertEdit::setDecimalColours(const QColor& background, const QColor& text) {
  decimalBack_ = background;
  decimalText_ = text;
  applyColours();
}

void ConvertEdit::setGreyed(bool greyed) {
  greyed_ = greyed;
  applyColours();
}

std::uint32_t ConvertEdit::getValue() const { return ct::value(text(), hexLooking_); }

void ConvertEdit::convert() { setText(ct::converted(text(), hexLooking_)); }

void ConvertEdit::classify() {
  const bool hex = ct::looksHexadecimal(text());
  if (hex == hexLooking_) return;
  hexLooking_ = hex;
  applyColours();
}

void ConvertEdit::applyColours() {
  QColor back = hexLooking_ ? hexBack_ : decimalBack_;
  QColor fore = hexLooking_ ? hexText_ : decimalText_;
  if (greyed_) {
    const QPalette system = QApplication::palette();
    back = system.color(QPalette::Active, QPalette::Button);
    fore = system.color(QPalette::Disabled, QPalette::Text);
  }
  QPalette colours = palette();
  colours.setColor(QPalette::Base, back);
  colours.setColor(QPalette::Text, fore);
  setPalette(colours);
}

ConvertEdit::Selection ConvertEdit::selection() const {
  if (!hasSelectedText()) return {cursorPosition(), cursorPosition()};
  return {selectionStart(), selectionEnd()};
}

bool ConvertEdit::clipboardPastable() const {
  const auto pasted = clipboardText();
  const Selection s = selection();
  return pasted && ct::pastable(*pasted, text(), s.start, s.end);
}

bool ConvertEdit::pasteChecked() {
  if (isReadOnly() || !clipboardPastable()) return false;
  insert(ct::normalised(*clipboardText()));
  return true;
}

void ConvertEdit::keyPressEvent(QKeyEvent* event) {
  const QString t = text();
  const Selection s = selection();
  const auto swallow = [event] { event->accept(); };

  if (event->key() == Qt::Key_Delete) {
    if (ct::deleteRefused(t, s.start, s.end)) return swallow();
    return QLineEdit::keyPressEvent(event);
  }
  if (event->key() == Qt::Key_Backspace) {
    if (ct::backspaceRefused(t, s.start, s.end)) return swallow();
    return QLineEdit::keyPressEvent(event);
  }
  if (event->matches(QKeySequence::Cut)) {
    if (ct::cutRefused(t, s.start, s.end)) return swallow();
    return QLineEdit::keyPressEvent(event);
  }
  if (event->matches(QKeySequence::Paste)) {
    pasteChecked();
    return swallow();
  }
  if (!isPrintable(*event)) return QLineEdit::keyPressEvent(event);

  const QString typedText = event->text();
  const auto c = typedText.size() == 1 ? ct::typed(t, s.start, s.end, typedText[0])
                                       : std::nullopt;
  if (!c) return swallow();
  if (*c == typedText[0]) return QLineEdit::keyPressEvent(event);
  QKeyEvent changed(event->type(), event->key(), event->modifiers(), QString(*c),
                    event->isAutoRepeat(), event->count());
  QLineEdit::keyPressEvent(&changed);
  event->setAccepted(changed.isAccepted());
}

void ConvertEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the X11 selection; it takes the same checks as Ctrl+V.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    event->accept();
    const auto pasted = clipboardText(QClipboard::Selection);
    const int at = cursorPositionAt(event->position().toPoint());
    if (!isReadOnly() && pasted && ct::pastable(*pasted, text(), at, at)) {
      deselect();
      setCursorPosition(at);
      insert(ct::normalised(*pasted));
    }
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

std::unique_ptr<QMenu> ConvertEdit::buildMenu() {
  const QString t = text();
  const Selection s = selection();
  const bool writable = !isReadOnly();
  const bool selected = s.start != s.end;
  const bool removable = selected && writable && !ct::cutRefused(t, s.start, s.end);

  auto menu = std::make_unique<QMenu>(this);
  const auto add = [&menu](const QString& label, Command command, bool enabled) {
    QAction* action = menu->addAction(label);
    action->setData(static_cast<int>(command));
    action->setEnabled(enabled);
  };
  add(tr("&Undo"), Command::Undo, isUndoAvailable() && writable);
  menu->addSeparator();
  add(tr("Cu&t"), Command::Cut, removable);
  add(tr("&Copy"), Command::Copy, selected);
  add(tr("&Paste"), Command::Paste, writable && clipboardPastable());
  add(tr("&Delete"), Command::Delete, removable);
  menu->addSeparator();
  add(tr("Select &All"), Command::SelectAll, !t.isEmpty() && !(s.start == 0 && s.end == t.size()));
  menu->addSeparator();
  add(tr("Con&vert"), Command::Convert, writable && !t.isEmpty() && t != u"0x");
  return menu;
}

void ConvertEdit::contextMenuEvent(QContextMenuEvent* event) {
  setFocus(Qt::PopupFocusReason);
  const std::unique_ptr<QMenu> menu = buildMenu();
  // From the keyboard the menu opens below the caret.
  const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                        ? mapToGlobal(cursorRect().bottomLeft())
                        : event->globalPos();
  if (const QAction* chosen = menu->exec(at)) run(static_cast<Command>(chosen->data().toInt()));
  event->accept();
}

void ConvertEdit::run(Command command) {
  if (command == Command::SelectAll) return selectAll();
  if (command == Command::Convert) return convert();

  // The editing commands first leave a number on the clipboard in its normal form.
  if (const auto current = clipboardText()) {
    if (const auto normal = ct::normalisedClipboard(*current)) {
      QGuiApplication::clipboard()->setText(*normal);
    }
  }
  switch (command) {
    case Command::Undo: undo(); break;
    case Command::Cut: cut(); break;
    case Command::Copy: copy(); break;
    case Command::Paste: pasteChecked(); break;
    case Command::Delete: del(); break;
    case Command::SelectAll:
    case Command::Convert: break;
  }
}

}  // namespace tavrin
