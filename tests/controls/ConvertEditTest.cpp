// The value edit as a user meets it: what typing, the guarded keys and pasting leave in
// it, the number it reads, Convert, and its context menu with the clipboard.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

#include "Pixels.h"
#include "controls/ConvertEdit.h"

using tavrin::ConvertEdit;

namespace {

struct MenuItem {
  QString text;
  bool enabled;
};

QClipboard& clipboard() { return *QGuiApplication::clipboard(); }

// The offscreen platform reports, for every pop-up menu, that it cannot raise windows or
// grab the keyboard; those notes say nothing about the edit and are dropped.
QtMessageHandler qtTestHandler = nullptr;
void dropOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(u"This plugin does not support")) return;
  qtTestHandler(type, context, message);
}

// Puts `text` into the edit with the selection from `start` to `end` (the caret at `end`).
void prepare(ConvertEdit& edit, const QString& text, int start, int end) {
  edit.setText(text);
  edit.setCursorPosition(start);
  if (end != start) edit.cursorForward(true, end - start);
}

}  // namespace

class ConvertEditTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ConvertEdit> edit_;

  ConvertEdit& makeEdit() {
    edit_ = std::make_unique<ConvertEdit>();
    edit_->resize(120, 24);
    edit_->show();
    edit_->activateWindow();
    if (!QTest::qWaitForWindowActive(edit_.get())) qFatal("edit not active");
    edit_->setFocus();
    return *edit_;
  }

  // Opens the context menu with a right click; `act` runs while it is open.
  void withMenu(ConvertEdit& edit, const std::function<void(QMenu&)>& act) {
    bool opened = false;
    QTimer::singleShot(0, this, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      opened = true;
      act(*menu);
      if (menu->isVisible()) menu->close();
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &request);
    QVERIFY(opened);
  }

  QList<MenuItem> menuItems(ConvertEdit& edit) {
    QList<MenuItem> items;
    withMenu(edit, [&](QMenu& menu) {
      for (const QAction* action : menu.actions()) {
        items.append({action->isSeparator() ? QStringLiteral("-") : action->text(),
                      action->isEnabled()});
      }
    });
    return items;
  }

  // Chooses a menu item by its mnemonic key, as a user would.
  void choose(ConvertEdit& edit, char mnemonic) {
    withMenu(edit, [mnemonic](QMenu& menu) { QTest::keyClick(&menu, mnemonic); });
  }

 private slots:
  void initTestCase() { qtTestHandler = qInstallMessageHandler(dropOffscreenNotes); }
  void cleanupTestCase() { qInstallMessageHandler(qtTestHandler); }
  void cleanup() { edit_.reset(); }

  void typingAdmitsHexDigitsAndOnePrefix_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::newRow("0 x 1 f") << "" << 0 << 0 << "0x1f" << "0x1F";
    QTest::newRow("g does nothing") << "" << 0 << 0 << "g" << "";
    QTest::newRow("minus does nothing") << "12" << 2 << 2 << "-" << "12";
    QTest::newRow("space does nothing") << "12" << 1 << 1 << " " << "12";
    QTest::newRow("lower case becomes capital") << "" << 0 << 0 << "7f" << "7F";
    QTest::newRow("capital X after the zero") << "0" << 1 << 1 << "X" << "0x";
    QTest::newRow("x needs a leading zero") << "12" << 1 << 1 << "x" << "12";
    QTest::newRow("x only in second place") << "0" << 0 << 0 << "x" << "0";
    QTest::newRow("a second x") << "0x1" << 3 << 3 << "x" << "0x1";
    QTest::newRow("digit at 0 of 0x1F") << "0x1F" << 0 << 0 << "5" << "0x1F";
    QTest::newRow("digit at 1 of 0x1F") << "0x1F" << 1 << 1 << "5" << "0x1F";
    QTest::newRow("digit at 2 of 0x1F") << "0x1F" << 2 << 2 << "5" << "0x51F";
    QTest::newRow("over the prefix and one digit") << "0x1F" << 1 << 3 << "x" << "0xF";
    QTest::newRow("over the whole prefix") << "0x1F" << 0 << 2 << "9" << "91F";
    QTest::newRow("prefix selected alone") << "0x1F" << 0 << 1 << "5" << "0x1F";
  }
  void typingAdmitsHexDigitsAndOnePrefix() {
    QFETCH(QString, before);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    ConvertEdit& edit = makeEdit();
    prepare(edit, before, start, end);
    QTest::keyClicks(&edit, keys);
    QCOMPARE(edit.text(), after);
  }

  void guardedKeysKeepThePrefix_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    const int none = Qt::NoModifier;
    QTest::newRow("backspace after the zero") << 1 << 1 << int(Qt::Key_Backspace) << none << "0x1F";
    QTest::newRow("backspace over the zero") << 0 << 1 << int(Qt::Key_Backspace) << none << "0x1F";
    QTest::newRow("backspace at the end") << 4 << 4 << int(Qt::Key_Backspace) << none << "0x1";
    QTest::newRow("backspace after the x") << 2 << 2 << int(Qt::Key_Backspace) << none << "01F";
    QTest::newRow("delete at 0") << 0 << 0 << int(Qt::Key_Delete) << none << "0x1F";
    QTest::newRow("delete of the zero") << 0 << 1 << int(Qt::Key_Delete) << none << "0x1F";
    QTest::newRow("delete of the prefix") << 0 << 2 << int(Qt::Key_Delete) << none << "1F";
    QTest::newRow("delete at 2") << 2 << 2 << int(Qt::Key_Delete) << none << "0xF";
    QTest::newRow("ctrl+x of the zero") << 0 << 1 << int(Qt::Key_X) << int(Qt::ControlModifier) << "0x1F";
    QTest::newRow("ctrl+x of the digits") << 2 << 4 << int(Qt::Key_X) << int(Qt::ControlModifier) << "0x";
  }
  void guardedKeysKeepThePrefix() {
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    ConvertEdit& edit = makeEdit();
    clipboard().setText(QStringLiteral("untouched"));
    prepare(edit, QStringLiteral("0x1F"), start, end);
    QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(edit.text(), after);
    if (after == u"0x1F") QCOMPARE(clipboard().text(), QStringLiteral("untouched"));
  }

  void pasteTakesOnlyWhatCouldBeTyped_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("after");
    QTest::newRow("0x2A into empty") << "0x2A" << "" << 0 << 0 << "0x2A";
    QTest::newRow("0x2A at 3 of 123") << "0x2A" << "123" << 3 << 3 << "123";
    QTest::newRow("0x2A at 0 of 123") << "0x2A" << "123" << 0 << 0 << "0x2A123";
    QTest::newRow("0x2A over a prefix") << "0x2A" << "0x1F" << 0 << 4 << "0x2A";
    QTest::newRow("0x2A before a prefix") << "0x2A" << "0x1F" << 0 << 1 << "0x1F";
    QTest::newRow("FF after the prefix") << "FF" << "0x1F" << 4 << 4 << "0x1FFF";
    QTest::newRow("FF right after the x") << "FF" << "0x1F" << 2 << 2 << "0xFF1F";
    QTest::newRow("FF inside the prefix") << "FF" << "0x1F" << 1 << 1 << "0x1F";
    QTest::newRow("a space") << "1 2" << "" << 0 << 0 << "";
    QTest::newRow("a minus") << "-5" << "" << 0 << 0 << "";
    QTest::newRow("x5 after a zero") << "x5" << "0" << 1 << 1 << "0x5";
    QTest::newRow("x5 without a zero") << "x5" << "1" << 1 << 1 << "1";
    QTest::newRow("letters become capitals") << "0X2a" << "" << 0 << 0 << "0x2A";
  }
  void pasteTakesOnlyWhatCouldBeTyped() {
    QFETCH(QString, pasted);
    QFETCH(QString, before);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, after);
    ConvertEdit& edit = makeEdit();
    clipboard().setText(pasted);
    prepare(edit, before, start, end);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), after);
    // Shift+Insert takes the same test.
    prepare(edit, before, start, end);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit.text(), after);
  }

  void readsTheNumberInTheBaseItShows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<bool>("hexLooking");
    QTest::newRow("0x1F") << "0x1F" << 31u << true;
    QTest::newRow("1F") << "1F" << 31u << true;
    QTest::newRow("31") << "31" << 31u << false;
    QTest::newRow("lone prefix") << "0x" << 0u << true;
    QTest::newRow("empty") << "" << 0u << false;
    QTest::newRow("12G") << "12G" << 12u << false;
    QTest::newRow("7F") << "7F" << 127u << true;
    QTest::newRow("0x0000") << "0x0000" << 0u << true;
    QTest::newRow("0xFFFF") << "0xFFFF" << 65535u << true;
    QTest::newRow("decimal 32-bit maximum") << "4294967295" << 4294967295u << false;
    QTest::newRow("decimal too large") << "4294967296" << 4294967295u << false;
    QTest::newRow("hex too large") << "0x123456789" << 4294967295u << true;
    QTest::newRow("lower-case digits need the prefix") << "0x1f" << 31u << true;
    QTest::newRow("lower-case without prefix is decimal") << "1f" << 1u << false;
    QTest::newRow("minus sign") << "-5" << 0u << false;
  }
  void readsTheNumberInTheBaseItShows() {
    QFETCH(QString, text);
    QFETCH(quint32, value);
    QFETCH(bool, hexLooking);
    ConvertEdit& edit = makeEdit();
    edit.setText(text);
    QCOMPARE(edit.isHexLooking(), hexLooking);
    QCOMPARE(edit.getValue(), value);
  }

  void typed7fReads127() {
    ConvertEdit& edit = makeEdit();
    QTest::keyClicks(&edit, QStringLiteral("7f"));
    QCOMPARE(edit.getValue(), 127u);
  }

  void convertRewritesInTheOtherBase_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("255") << "255" << "0xFF";
    QTest::newRow("0xFF") << "0xFF" << "255";
    QTest::newRow("0x00FF") << "0x00FF" << "255";
    QTest::newRow("0x0000") << "0x0000" << "0";
    QTest::newRow("1A") << "1A" << "26";
    QTest::newRow("0") << "0" << "0x0";
    QTest::newRow("65535") << "65535" << "0xFFFF";
  }
  void convertRewritesInTheOtherBase() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    ConvertEdit& edit = makeEdit();
    edit.setText(before);
    edit.convert();
    QCOMPARE(edit.text(), after);
  }

  void convertFromTheMenu() {
    ConvertEdit& edit = makeEdit();
    edit.setText(QStringLiteral("255"));
    choose(edit, 'v');
    QCOMPARE(edit.text(), QStringLiteral("0xFF"));
    QVERIFY(edit.isHexLooking());
    choose(edit, 'v');
    QCOMPARE(edit.text(), QStringLiteral("255"));
  }

  void menuItemsAndTheirEnabling_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("clip");  // "<none>": the clipboard holds no text
    QTest::addColumn<QString>("enabled");  // Undo Cut Copy Paste Delete SelectAll Convert
    QTest::newRow("zero of 0x1F selected") << "0x1F" << 0 << 1 << "FF" << "0010011";
    QTest::newRow("digits of 0x1F selected") << "0x1F" << 2 << 4 << "FF" << "0111111";
    QTest::newRow("empty, 0x2A on the clipboard") << "" << 0 << 0 << "0x2A" << "0001000";
    QTest::newRow("lone prefix") << "0x" << 2 << 2 << "12" << "0001010";
    QTest::newRow("all selected, clipboard without text") << "255" << 0 << 3 << "<none>" << "0110101";
    QTest::newRow("caret only, clipboard with a space") << "255" << 1 << 1 << "1 2" << "0000011";
  }
  void menuItemsAndTheirEnabling() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, clip);
    QFETCH(QString, enabled);
    ConvertEdit& edit = makeEdit();
    if (clip == u"<none>") clipboard().clear();
    else clipboard().setText(clip);
    prepare(edit, text, start, end);

    const QList<MenuItem> items = menuItems(edit);
    const QStringList expectedTexts{"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-",
                                    "Select &All", "-", "Con&vert"};
    QStringList texts;
    QString states;
    for (const MenuItem& item : items) {
      texts << item.text;
      if (item.text != u"-") states += item.enabled ? u'1' : u'0';
    }
    QCOMPARE(texts, expectedTexts);
    QCOMPARE(states, enabled);
  }

  void undoIsOfferedAfterAnEditAndNormalisesTheClipboard() {
    ConvertEdit& edit = makeEdit();
    QTest::keyClicks(&edit, QStringLiteral("12"));
    QVERIFY(menuItems(edit).front().enabled);
    clipboard().setText(QStringLiteral("ffx0"));
    choose(edit, 'u');
    QVERIFY(edit.text().size() < 2);
    QCOMPARE(clipboard().text(), QStringLiteral("FFx0"));
  }

  void menuCommandsNormaliseANumberOnTheClipboard_data() {
    QTest::addColumn<char>("mnemonic");
    QTest::addColumn<QString>("textAfter");
    QTest::newRow("delete") << 'd' << "13";
    QTest::newRow("copy") << 'c' << "123";
  }
  void menuCommandsNormaliseANumberOnTheClipboard() {
    QFETCH(char, mnemonic);
    QFETCH(QString, textAfter);
    ConvertEdit& edit = makeEdit();
    prepare(edit, QStringLiteral("123"), 1, 2);
    clipboard().setText(QStringLiteral("0X2a"));
    choose(edit, mnemonic);
    QCOMPARE(edit.text(), textAfter);
    // Copy then puts the selection there; the others leave the normalised number.
    QCOMPARE(clipboard().text(), mnemonic == 'c' ? QStringLiteral("2") : QStringLiteral("0x2A"));
  }

  void menuCommandsLeaveOtherClipboardTextAlone() {
    ConvertEdit& edit = makeEdit();
    prepare(edit, QStringLiteral("123"), 1, 2);
    clipboard().setText(QStringLiteral("Hello, x"));
    choose(edit, 'd');
    QCOMPARE(edit.text(), QStringLiteral("13"));
    QCOMPARE(clipboard().text(), QStringLiteral("Hello, x"));
  }

  void pasteFromTheMenu() {
    ConvertEdit& edit = makeEdit();
    clipboard().setText(QStringLiteral("0x2a"));
    choose(edit, 'p');
    QCOMPARE(edit.text(), QStringLiteral("0x2A"));
    QCOMPARE(clipboard().text(), QStringLiteral("0x2A"));
  }

  void coloursFollowTheClass() {
    ConvertEdit& edit = makeEdit();
    const QColor hexBack(219, 247, 220);
    const QColor decimalBack(251, 244, 170);
    const auto background = [&] { return tavrin::test::grabImage(edit).pixelColor(edit.width() / 2, edit.height() - 4); };
    QTest::keyClicks(&edit, QStringLiteral("12"));
    QVERIFY(tavrin::test::near(background(), decimalBack));
    QTest::keyClicks(&edit, QStringLiteral("a"));
    QVERIFY(tavrin::test::near(background(), hexBack));

    // The main window's settings: black on white for both.
    edit.setHexColours(Qt::white, Qt::black);
    edit.setDecimalColours(Qt::white, Qt::black);
    QVERIFY(tavrin::test::near(background(), Qt::white));

    // Greyed: the button face, and it still takes typing.
    edit.setGreyed(true);
    QVERIFY(tavrin::test::near(background(), QApplication::palette().color(QPalette::Button)));
    QTest::keyClicks(&edit, QStringLiteral("5"));
    QCOMPARE(edit.text(), QStringLiteral("12A5"));
    edit.setGreyed(false);
    QVERIFY(tavrin::test::near(background(), Qt::white));
  }
};

QTEST_MAIN(ConvertEditTest)
#include "ConvertEditTest.moc"
