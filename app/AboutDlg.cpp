#include "app/AboutDlg.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/DialogUnits.h"

namespace tavrin {

namespace {

QLabel* addLabel(QWidget* parent, const DialogUnits& units, const QString& text, const QRect& rect) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(units.toPixels(rect));
  return label;
}

}  // namespace

const QString& AboutDlg::conditionsOfUse() {
  static const QString text = QStringLiteral(
      "Tavrin is a teaching environment for the Motorola 6800 and 68HC11 "
      "microprocessors: an assembler, an emulator and views of the machine in one window.\n\n"
      "You may use it, copy it and pass it on for teaching, study and your own "
      "experiments, free of charge.\n\n"
      "It is provided as it is, without any warranty: the authors are not liable for any "
      "damage or loss that comes from using it. Keep copies of your programs.");
  return text;
}

AboutDlg::AboutDlg(const QIcon& icon, QWidget* parent)
    : QDialog(parent), conditions_(new QPlainTextEdit(this)) {
  setWindowTitle(QStringLiteral("About Tavrin/6811"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(QApplication::font());
  const DialogUnits units = DialogUnits::forFont(font());
  setFixedSize(units.toPixels(0, 0, 235, 118).size());

  auto* picture = new QLabel(this);
  const QRect iconRect = units.toPixels(11, 17, 20, 20);
  picture->setGeometry(iconRect);
  picture->setPixmap(icon.pixmap(iconRect.size()));

  addLabel(this, units, QStringLiteral("6800/6811 Dedadedu Version 1.10"), {40, 10, 119, 8});
  addLabel(this, units, QStringLiteral("Copyright (C) The Tavrin Project"), {40, 25, 173, 8});
  addLabel(this, units, QStringLiteral("For teaching and study"), {100, 35, 95, 8});
  QLabel* caption = addLabel(this, units, QStringLiteral("Conditions of Use"), {7, 55, 221, 11});
  caption->setAlignment(Qt::AlignCenter);
  caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  conditions_->setObjectName(QStringLiteral("1005"));
  conditions_->setReadOnly(true);
  conditions_->setPlainText(conditionsOfUse());
  conditions_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  conditions_->setGeometry(units.toPixels(7, 67, 221, 44));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  ok->setGeometry(units.toPixels(178, 7, 50, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tavrin
