// The base converter's keypad: the lines it writes to the output pane, the keys each
// base enables, the radio group of the base buttons, and that keying never disturbs the
// editor.

#include <QScrollBar>

#include "WindowFixture.h"

using namespace tavrin;
using tavrin::test::Window;

namespace {

int keyId(QChar key) {
  static const QHash<QChar, int> ids = {
      {u'0', kKey0}, {u'1', kKey1}, {u'2', kKey2}, {u'3', kKey3}, {u'4', kKey4}, {u'5', kKey5},
      {u'6', kKey6}, {u'7', kKey7}, {u'8', kKey8}, {u'9', kKey9}, {u'a', kKeyA}, {u'b', kKeyB},
      {u'c', kKeyC}, {u'd', kKeyD}, {u'e', kKeyE}, {u'f', kKeyF}, {u'H', kHexButton},
      {u'D', kDecButton}, {u'B', kBinButton}};
  return ids.value(key);
}

// Presses the keys of `sequence`: digits, and H, D, B for the base buttons.
void press(Window& w, const QString& sequence) {
  for (const QChar key : sequence) w.click(keyId(key));
}

QString lastLine(Window& w) {
  QStringList lines = w.output().split(u'\n');
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines.value(lines.size() - 1);
}

}  // namespace

class ConverterTest : public QObject {
  Q_OBJECT

 private slots:
  void writesConversionLines_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("line");
    QTest::newRow("decimal to hexadecimal") << "255H" << "Convert: 255 => $ff";
    QTest::newRow("hexadecimal to binary") << "255HffB" << "Convert: $ff => %11111111";
    QTest::newRow("binary to decimal") << "255HffB10D" << "Convert: %10 =>  2";
    QTest::newRow("into the same base") << "42D" << "Convert: 42 =>  42";
    QTest::newRow("all ones is -1") << "HffffffffD" << "Convert: $ffffffff =>  -1";
    QTest::newRow("all ones in binary") << "HffffffffB" << "Convert: $ffffffff => %" + QString(32, u'1');
    QTest::newRow("zero") << "0H" << "Convert: 0 => $0";
  }
  void writesConversionLines() {
    QFETCH(QString, keys);
    QFETCH(QString, line);
    Window w;
    press(w, keys);
    QCOMPARE(lastLine(w), line);
  }

  void baseButtonWithoutDigitsWritesNothing() {
    Window w;
    press(w, QStringLiteral("HDB"));
    QVERIFY(w.output().isEmpty());
    QVERIFY(w.control<QAbstractButton>(kBinButton)->isChecked());
  }

  void eachBaseEnablesItsKeys_data() {
    QTest::addColumn<int>("baseButton");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("Dec") << int(kDecButton) << "0123456789";
    QTest::newRow("Hex") << int(kHexButton) << "0123456789abcdef";
    QTest::newRow("Bin") << int(kBinButton) << "01";
  }
  void eachBaseEnablesItsKeys() {
    QFETCH(int, baseButton);
    QFETCH(QString, enabled);
    Window w;
    w.click(kHexButton);
    w.click(baseButton);
    for (const QChar key : QStringLiteral("0123456789abcdef")) {
      QCOMPARE(w.control<QWidget>(keyId(key))->isEnabled(), enabled.contains(key));
    }
    // The base buttons are one radio group.
    for (int id : {int(kHexButton), int(kDecButton), int(kBinButton)}) {
      QCOMPARE(w.control<QAbstractButton>(id)->isChecked(), id == baseButton);
    }
    w.click(baseButton);  // the checked one stays checked
    QVERIFY(w.control<QAbstractButton>(baseButton)->isChecked());
  }

  void keyingKeepsTheEditorAsItWas() {
    Window w;
    QString text;
    for (int i = 0; i < 80; ++i) text += QStringLiteral("; line %1\n").arg(i);
    w.paste(text);
    w.editor()->setFirstVisibleLine(30);
    for (int round = 0; round < 6; ++round) press(w, QStringLiteral("12H"));
    QCOMPARE(w.editor()->toPlainText(), text);
    QVERIFY(w.editor()->document()->isModified());
    QCOMPARE(w.editor()->firstVisibleLine(), 30);
    // The output pane shows its newest line.
    auto* bar = w.control<QPlainTextEdit>(kOutputPane)->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
  }
};

QTEST_MAIN(ConverterTest)
#include "ConverterTest.moc"
