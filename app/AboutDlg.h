#pragma once

// The About box: the program's icon, name and version, a copyright notice and the
// conditions of use in a read-only text box; OK closes it.

#include <QDialog>

class QIcon;
class QPlainTextEdit;

namespace tavrin {

class AboutDlg : public QDialog {
  Q_OBJECT

 public:
  AboutDlg(const QIcon& icon, QWidget* parent = nullptr);

  static const QString& conditionsOfUse();

 private:
  QPlainTextEdit* conditions_;
};

}  // namespace tavrin
