// The virtual-key codes a running program reads from the key ports, as the Windows
// virtual-key table gives them, for the Qt keys a Linux keyboard produces.

#include <QTest>

#include "app/KeyCodes.h"

using tavrin::virtualKeyCode;

class KeyCodesTest : public QObject {
  Q_OBJECT

 private slots:
  void mapsKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");  // -1: the key has no code

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int keypad = Qt::KeypadModifier;
    QTest::newRow("letter a") << int(Qt::Key_A) << none << 0x41;
    QTest::newRow("letter A with Shift") << int(Qt::Key_A) << shift << 0x41;
    QTest::newRow("letter z") << int(Qt::Key_Z) << none << 0x5A;
    QTest::newRow("digit 0") << int(Qt::Key_0) << none << 0x30;
    QTest::newRow("digit 9") << int(Qt::Key_9) << none << 0x39;
    QTest::newRow("Shift+1 is the key 1") << int(Qt::Key_Exclam) << shift << 0x31;
    QTest::newRow("Shift+0 is the key 0") << int(Qt::Key_ParenRight) << shift << 0x30;
    QTest::newRow("Shift+8 is the key 8") << int(Qt::Key_Asterisk) << shift << 0x38;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << 0x08;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << 0x09;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << 0x09;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << 0x0D;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << 0x0D;
    QTest::newRow("Shift") << int(Qt::Key_Shift) << shift << 0x10;
    QTest::newRow("Control") << int(Qt::Key_Control) << int(Qt::ControlModifier) << 0x11;
    QTest::newRow("Alt") << int(Qt::Key_Alt) << int(Qt::AltModifier) << 0x12;
    QTest::newRow("Pause") << int(Qt::Key_Pause) << none << 0x13;
    QTest::newRow("Caps Lock") << int(Qt::Key_CapsLock) << none << 0x14;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << none << 0x1B;
    QTest::newRow("Space") << int(Qt::Key_Space) << none << 0x20;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << 0x21;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << 0x22;
    QTest::newRow("End") << int(Qt::Key_End) << none << 0x23;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << 0x24;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << 0x25;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << 0x26;
    QTest::newRow("Right") << int(Qt::Key_Right) << none << 0x27;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << 0x28;
    QTest::newRow("Insert") << int(Qt::Key_Insert) << none << 0x2D;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << 0x2E;
    QTest::newRow("Windows key") << int(Qt::Key_Meta) << int(Qt::MetaModifier) << 0x5B;
    QTest::newRow("menu key") << int(Qt::Key_Menu) << none << 0x5D;
    QTest::newRow("keypad 0") << int(Qt::Key_0) << keypad << 0x60;
    QTest::newRow("keypad 9") << int(Qt::Key_9) << keypad << 0x69;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << keypad << 0x6A;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << 0x6B;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << keypad << 0x6D;
    QTest::newRow("keypad .") << int(Qt::Key_Period) << keypad << 0x6E;
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << keypad << 0x6F;
    QTest::newRow("keypad Home, Num Lock off") << int(Qt::Key_Home) << keypad << 0x24;
    QTest::newRow("F1") << int(Qt::Key_F1) << none << 0x70;
    QTest::newRow("F11") << int(Qt::Key_F11) << none << 0x7A;
    QTest::newRow("F12") << int(Qt::Key_F12) << none << 0x7B;
    QTest::newRow("F24") << int(Qt::Key_F24) << none << 0x87;
    QTest::newRow("Num Lock") << int(Qt::Key_NumLock) << none << 0x90;
    QTest::newRow("Scroll Lock") << int(Qt::Key_ScrollLock) << none << 0x91;
    QTest::newRow("; key") << int(Qt::Key_Semicolon) << none << 0xBA;
    QTest::newRow("Shift+; is the ; key") << int(Qt::Key_Colon) << shift << 0xBA;
    QTest::newRow("= key") << int(Qt::Key_Equal) << none << 0xBB;
    QTest::newRow("Shift+= is the = key") << int(Qt::Key_Plus) << shift << 0xBB;
    QTest::newRow(", key") << int(Qt::Key_Comma) << none << 0xBC;
    QTest::newRow("- key") << int(Qt::Key_Minus) << none << 0xBD;
    QTest::newRow(". key") << int(Qt::Key_Period) << none << 0xBE;
    QTest::newRow("/ key") << int(Qt::Key_Slash) << none << 0xBF;
    QTest::newRow("` key") << int(Qt::Key_QuoteLeft) << none << 0xC0;
    QTest::newRow("[ key") << int(Qt::Key_BracketLeft) << none << 0xDB;
    QTest::newRow("\\ key") << int(Qt::Key_Backslash) << none << 0xDC;
    QTest::newRow("] key") << int(Qt::Key_BracketRight) << none << 0xDD;
    QTest::newRow("' key") << int(Qt::Key_Apostrophe) << none << 0xDE;
    QTest::newRow("Shift+' is the ' key") << int(Qt::Key_QuoteDbl) << shift << 0xDE;
    QTest::newRow("e acute has no code") << int(Qt::Key_Eacute) << none << -1;
    QTest::newRow("volume key has no code") << int(Qt::Key_VolumeUp) << none << -1;
  }
  void mapsKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    const auto actual = virtualKeyCode(key, Qt::KeyboardModifiers(modifiers));
    if (code < 0) {
      QVERIFY(!actual.has_value());
    } else {
      QVERIFY(actual.has_value());
      QCOMPARE(int(*actual), code);
    }
  }

  void readsTheKeyOfAnEvent() {
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"));
    QCOMPARE(int(virtualKeyCode(event).value_or(0)), 0x65);
  }
};

QTEST_GUILESS_MAIN(KeyCodesTest)
#include "KeyCodesTest.moc"
