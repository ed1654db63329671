// Renders each custom control in its main looks to PNG files, for looking at.
// Usage: QT_QPA_PLATFORM=offscreen controls_gallery [output folder, default /tmp]

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTextBlock>

#include <cstdio>

#include "controls/ConvertEdit.h"
#include "controls/HoverButton.h"
#include "controls/LineNumberEdit.h"

using tavrin::ConvertEdit;
using tavrin::HoverButton;
using tavrin::LineNumberEdit;

namespace {

const char* const kSource =
    "; count down from ten\n"
    "        org $0100\n"
    "start   ldaa #10\n"
    "loop    deca\n"
    "        staa $FB00\n"
    "        bne loop\n"
    "        swi\n"
    "        org $FFFE\n"
    "        fdb start\n"
    "        end\n"
    "\n"
    "; more lines to scroll\n";

bool save(QWidget& widget, const QString& folder, const QString& name) {
  const QString path = folder + u'/' + name;
  const bool saved = widget.grab().save(path);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
  return saved;
}

void hover(HoverButton& button) {
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&button, &enter);
}

void editors(QWidget& page) {
  auto* grid = new QGridLayout(&page);
  for (int i = 0; i < 2; ++i) {
    auto* edit = new LineNumberEdit(&page);
    edit->setMarginBackground(QColor(250, 250, 160), true, true);
    edit->setLineNumberRange(1, 9998);
    edit->setLineNumberFormat(QStringLiteral("%04i"));
    edit->setTabStopDistance(4 * edit->fontMetrics().horizontalAdvance(u' '));
    edit->setPlainText(QString::fromLatin1(kSource).repeated(3));
    edit->setFixedSize(260, 200);
    grid->addWidget(edit, 0, i);
  }
}

// Scrolling needs the editors' final size, so it waits until the page is shown.
void selectInEditors(QWidget& page) {
  const auto edits = page.findChildren<LineNumberEdit*>();
  edits[0]->selectLine(3);
  QTextCursor cursor(edits[0]->document()->findBlockByNumber(5));
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  edits[0]->setTextCursor(cursor);
  edits[1]->selectLine(20);
  edits[1]->setEnabled(false);
}

void valueEdits(QWidget& page) {
  auto* grid = new QGridLayout(&page);
  const struct {
    const char* label;
    const char* text;
    bool windowColours;
    bool greyed;
  } rows[] = {
      {"hexadecimal, own colours", "0x1F", false, false},
      {"decimal, own colours", "255", false, false},
      {"as the window sets it", "0x0000", true, false},
      {"greyed (Break Disabled)", "0", true, true},
  };
  int row = 0;
  for (const auto& r : rows) {
    auto* edit = new ConvertEdit(&page);
    if (r.windowColours) {
      edit->setHexColours(Qt::white, Qt::black);
      edit->setDecimalColours(Qt::white, Qt::black);
    }
    edit->setAlignment(Qt::AlignRight);
    edit->setText(QString::fromLatin1(r.text));
    edit->setGreyed(r.greyed);
    edit->setFixedWidth(90);
    grid->addWidget(new QLabel(QString::fromLatin1(r.label), &page), row, 0);
    grid->addWidget(edit, row++, 1);
  }
}

void buttons(QWidget& page) {
  auto* grid = new QGridLayout(&page);
  grid->setSpacing(6);
  const auto command = [&page](const QString& text) {
    auto* b = new HoverButton(text, &page);
    b->setFocusStyle(1);
    b->setGradient(true);
    b->setStyle(HoverButton::HoverPush);
    b->setFixedSize(74, 26);
    return b;
  };
  HoverButton* normal = command(QStringLiteral("Step"));
  HoverButton* hovered = command(QStringLiteral("Run"));
  HoverButton* pressed = command(QStringLiteral("Stop"));
  HoverButton* disabled = command(QStringLiteral("Save"));
  grid->addWidget(normal, 0, 0);
  grid->addWidget(hovered, 0, 1);
  grid->addWidget(pressed, 0, 2);
  grid->addWidget(disabled, 0, 3);
  hover(*hovered);
  pressed->setDown(true);
  disabled->enable(false);

  // The keypad, with the keys above 9 disabled as in base Dec.
  const char* keys = "789F456E123D0ABC";
  for (int i = 0; i < 16; ++i) {
    auto* key = new HoverButton(QString(QChar::fromLatin1(keys[i])), &page);
    key->setGradient(true);
    key->setStyle(HoverButton::HoverPush);
    key->setFixedSize(24, 24);
    key->enable(QChar::fromLatin1(keys[i]).isDigit());
    grid->addWidget(key, 1 + i / 4, i % 4, Qt::AlignLeft);
  }
  int column = 0;
  HoverButton* dec = nullptr;
  for (const char* name : {"Hex", "Dec", "Bin"}) {
    auto* base = new HoverButton(QString::fromLatin1(name), &page);
    base->setGradient(true);
    base->setStyle(HoverButton::HoverCheck);
    base->setFixedSize(34, 24);
    base->setGroup(QStringLiteral("Base"));
    if (column == 1) dec = base;
    grid->addWidget(base, 5, column++);
  }
  dec->setCheck(true);

  // The other styles, without gradient, for their shapes.
  for (int style = 0; style <= 11; ++style) {
    auto* other = new HoverButton(QStringLiteral("Style %1").arg(style), &page);
    other->setStyle(style);
    other->setFixedSize(74, 24);
    if (style == 2 || style == 6) hover(*other);
    if (style == 7 || style == 9 || style == 10) other->setCheck(true);
    if (style == 1) other->setFocusStyle(1);
    grid->addWidget(other, 6 + style / 4, style % 4);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
  bool ok = true;
  const struct {
    void (*build)(QWidget&);
    void (*afterShow)(QWidget&);
    const char* file;
  } pages[] = {
      {editors, selectInEditors, "tavrin-line-number-edit.png"},
      {valueEdits, nullptr, "tavrin-convert-edit.png"},
      {buttons, nullptr, "tavrin-hover-button.png"},
  };
  for (const auto& p : pages) {
    QWidget page;
    p.build(page);
    page.show();
    QApplication::processEvents();
    if (p.afterShow != nullptr) p.afterShow(page);
    QApplication::processEvents();
    ok = save(page, folder, QString::fromLatin1(p.file)) && ok;
  }
  return ok ? 0 : 1;
}
