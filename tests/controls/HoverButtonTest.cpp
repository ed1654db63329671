// The hover button as a user sees and uses it: its gradient face read back from the
// screen, the mouse-over, pressed and disabled looks, and the radio group.

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "Pixels.h"
#include "controls/HoverButton.h"

using tavrin::HoverButton;
using tavrin::test::grabImage;
using tavrin::test::near;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kNormalBottom(200, 200, 216);
const QColor kHoverBottom(220, 220, 220);

bool isCaptionInk(const QColor& c) { return c.red() + c.green() + c.blue() < 3 * 100; }

}  // namespace

class HoverButtonTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> window_;

  QWidget& makeWindow() {
    window_ = std::make_unique<QWidget>();
    window_->resize(400, 120);
    return *window_;
  }

  // A command button as the main window sets it up.
  HoverButton& commandButton(const QString& text, QPoint at) {
    auto* button = new HoverButton(text, window_.get());
    button->setFocusStyle(1);
    button->setGradient(true);
    button->setStyle(HoverButton::HoverPush);
    button->setGeometry(QRect(at, QSize(80, 26)));
    return *button;
  }

  HoverButton& baseButton(const QString& text, QPoint at) {
    auto* button = new HoverButton(text, window_.get());
    button->setGradient(true);
    button->setStyle(HoverButton::HoverCheck);
    button->setGeometry(QRect(at, QSize(40, 28)));
    return *button;
  }

  void showWindow() {
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("window not active");
  }

  // The caption's ink inside the face.
  static QRect captionBox(HoverButton& button) {
    const QImage image = grabImage(button);
    return tavrin::test::boundingBox(image, image.rect().adjusted(2, 2, -3, -3), isCaptionInk);
  }

 private slots:
  void cleanup() {
    window_.reset();
    QCOMPARE(HoverButton::liveCount(), 0);
  }

  void faceIsAVerticalGradientInAThreeDFrame() {
    makeWindow();
    HoverButton& button = commandButton(QStringLiteral("Step"), {10, 10});
    showWindow();
    const QImage image = grabImage(button);
    const int x = 4;  // left of the caption
    const int top = 1;
    const int bottom = button.height() - 3;
    QVERIFY(near(image.pixelColor(x, top), kWhite, 1));
    QVERIFY(near(image.pixelColor(x, bottom), kNormalBottom, 3));
    // Evenly between: the middle row is halfway.
    const QColor middle = image.pixelColor(x, (top + bottom) / 2);
    QVERIFY(near(middle, QColor(228, 228, 236), 4));
    // Raised frame: highlight at the top left, dark shadow at the bottom right.
    QVERIFY(near(image.pixelColor(0, 0), button.palette().color(QPalette::Light)));
    QVERIFY(near(image.pixelColor(button.width() - 1, button.height() - 1),
                 button.palette().color(QPalette::Shadow)));
  }

  void mouseOverLightensTheGradient() {
    makeWindow();
    HoverButton& button = commandButton(QStringLiteral("Run"), {10, 10});
    showWindow();
    QTest::mouseMove(&button, button.rect().center());
    QTRY_VERIFY(button.isHovering());
    const QImage image = grabImage(button);
    QVERIFY(near(image.pixelColor(4, 1), kWhite, 1));
    QVERIFY(near(image.pixelColor(4, button.height() - 3), kHoverBottom, 3));

    QTest::mouseMove(window_.get(), QPoint(300, 100));
    QTRY_VERIFY(!button.isHovering());
    QVERIFY(near(grabImage(button).pixelColor(4, button.height() - 3), kNormalBottom, 3));
  }

  void pressedLooksSunkenAndMovesTheCaption() {
    makeWindow();
    HoverButton& button = commandButton(QStringLiteral("Stop"), {10, 10});
    showWindow();
    const QRect normal = captionBox(button);
    QVERIFY(!normal.isEmpty());

    QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
    QVERIFY(button.isDown());
    const QImage pressed = grabImage(button);
    QCOMPARE(captionBox(button), normal.translated(1, 1));
    QVERIFY(near(pressed.pixelColor(0, 0), button.palette().color(QPalette::Shadow)));
    QVERIFY(near(pressed.pixelColor(button.width() - 1, button.height() - 1),
                 button.palette().color(QPalette::Light)));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
    QCOMPARE(captionBox(button), normal);
  }

  void hoverStylesShowNoFocusMark() {
    makeWindow();
    HoverButton& hover = commandButton(QStringLiteral("Save"), {10, 10});
    HoverButton& plain = commandButton(QStringLiteral("Load"), {100, 10});
    plain.setStyle(HoverButton::Push);
    showWindow();
    const QImage hoverBefore = grabImage(hover);
    const QImage plainBefore = grabImage(plain);
    hover.setFocus();
    QVERIFY(hover.hasFocus());
    QCOMPARE(grabImage(hover), hoverBefore);
    plain.setFocus();
    QVERIFY(plain.hasFocus());
    QVERIFY(grabImage(plain) != plainBefore);  // the dotted focus rectangle
  }

  void disabledButtonShowsAnEmbossedCaptionAndIgnoresTheMouse() {
    makeWindow();
    HoverButton& key = commandButton(QStringLiteral("F"), {10, 10});
    HoverButton& check = baseButton(QStringLiteral("Bin"), {100, 10});
    showWindow();
    QSignalSpy keyClicks(&key, &QAbstractButton::clicked);
    QSignalSpy checkClicks(&check, &QAbstractButton::clicked);
    key.enable(false);
    check.enable(false);
    QVERIFY(!key.isEnabled());

    QCOMPARE(tavrin::test::countPixels(grabImage(key), key.rect().adjusted(2, 2, -3, -3), isCaptionInk), 0);

    // On a plain face the emboss is easy to read back: the caption in grey, and its
    // highlight copy showing one pixel right of and below it.
    key.setGradient(false);
    const QImage image = grabImage(key);
    const QRect face = image.rect().adjusted(2, 2, -3, -3);
    const int faceRed = key.palette().color(QPalette::Button).red();
    const QRect grey = tavrin::test::boundingBox(
        image, face, [&](const QColor& c) { return c.red() < faceRed - 20; });
    const QRect light = tavrin::test::boundingBox(
        image, face, [&](const QColor& c) { return c.red() > faceRed + 8; });
    QVERIFY(!grey.isEmpty());
    QCOMPARE(light.bottomRight(), grey.bottomRight() + QPoint(1, 1));

    QTest::mouseMove(&key, key.rect().center());
    QTest::mouseClick(&key, Qt::LeftButton, {}, key.rect().center());
    QTest::mouseClick(&check, Qt::LeftButton, {}, check.rect().center());
    QCOMPARE(keyClicks.count(), 0);
    QCOMPARE(checkClicks.count(), 0);
    QVERIFY(!check.isChecked());
    QVERIFY(!key.isHovering());
  }

  void baseGroupIsARadioGroup() {
    makeWindow();
    HoverButton& hex = baseButton(QStringLiteral("Hex"), {10, 10});
    HoverButton& dec = baseButton(QStringLiteral("Dec"), {60, 10});
    HoverButton& bin = baseButton(QStringLiteral("Bin"), {110, 10});
    QVERIFY(dec.setGroup(QStringLiteral("Base")));
    QVERIFY(hex.setGroup(QStringLiteral("Base")));
    QVERIFY(bin.setGroup(QStringLiteral("Base")));
    QCOMPARE(HoverButton::groupMembers(QStringLiteral("Base")),
             (QList<HoverButton*>{&dec, &hex, &bin}));
    dec.setCheck(true);
    showWindow();
    QVERIFY(dec.isChecked() && !hex.isChecked() && !bin.isChecked());
    // A checked button looks sunken.
    QVERIFY(near(grabImage(dec).pixelColor(0, 0), dec.palette().color(QPalette::Shadow)));

    QList<QList<bool>> seen;  // what the click handler finds: hex, dec, bin checked
    connect(&hex, &QAbstractButton::clicked, this,
            [&] { seen.append({hex.isChecked(), dec.isChecked(), bin.isChecked()}); });

    QTest::mouseClick(&hex, Qt::LeftButton, {}, hex.rect().center());
    QCOMPARE(seen, (QList<QList<bool>>{{true, false, false}}));

    // Clicking the checked one keeps it checked.
    QTest::mouseClick(&hex, Qt::LeftButton, {}, hex.rect().center());
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.back(), (QList<bool>{true, false, false}));

    QTest::mouseClick(&bin, Qt::LeftButton, {}, bin.rect().center());
    QVERIFY(bin.isChecked() && !hex.isChecked() && !dec.isChecked());

    // setCheck checks and unchecks the others without a click notification.
    dec.setCheck(true);
    QVERIFY(dec.isChecked() && !bin.isChecked());
    QCOMPARE(seen.size(), 2);
    // So does Qt's own setChecked.
    hex.setChecked(true);
    QVERIFY(hex.isChecked() && !dec.isChecked() && !bin.isChecked());

    // The keyboard's Space clicks like the mouse.
    bin.setFocus();
    QTest::keyClick(&bin, Qt::Key_Space);
    QVERIFY(bin.isChecked() && !hex.isChecked());
  }

  void styleEightOutsideAGroupToggles() {
    makeWindow();
    HoverButton& toggle = baseButton(QStringLiteral("T"), {10, 10});
    showWindow();
    QList<bool> seen;
    connect(&toggle, &QAbstractButton::clicked, this, [&] { seen.append(toggle.isChecked()); });
    for (int i = 0; i < 3; ++i) QTest::mouseClick(&toggle, Qt::LeftButton, {}, toggle.rect().center());
    QCOMPARE(seen, (QList<bool>{true, false, true}));
  }

  void releaseOutsideIsNoClick() {
    makeWindow();
    HoverButton& toggle = baseButton(QStringLiteral("T"), {10, 10});
    showWindow();
    QSignalSpy clicks(&toggle, &QAbstractButton::clicked);
    QTest::mousePress(&toggle, Qt::LeftButton, {}, toggle.rect().center());
    QTest::mouseRelease(&toggle, Qt::LeftButton, {}, QPoint(200, 60));
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!toggle.isChecked());
  }

  void radioStyleAlwaysChecks() {
    makeWindow();
    auto* radio = new HoverButton(QStringLiteral("R"), window_.get());
    radio->setStyle(HoverButton::Radio);
    radio->setGeometry(10, 10, 60, 24);
    showWindow();
    QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
    QTest::mouseClick(radio, Qt::LeftButton, {}, radio->rect().center());
    QVERIFY(radio->isChecked());
  }

  void groupMembership() {
    makeWindow();
    HoverButton& a = baseButton(QStringLiteral("A"), {10, 10});
    HoverButton& b = baseButton(QStringLiteral("B"), {60, 10});
    HoverButton& c = baseButton(QStringLiteral("C"), {110, 10});
    QVERIFY(a.setGroup(QStringLiteral("One")));
    QVERIFY(b.setGroup(QStringLiteral("One")));

    // An empty name changes nothing.
    QVERIFY(!b.setGroup(QString()));
    QCOMPARE(b.group(), QStringLiteral("One"));

    // Joining a second group leaves the first.
    QVERIFY(b.setGroup(QStringLiteral("Two")));
    QVERIFY(c.setGroup(QStringLiteral("Two")));
    QCOMPARE(HoverButton::groupMembers(QStringLiteral("One")), (QList<HoverButton*>{&a}));
    a.setCheck(true);
    b.setCheck(true);
    QVERIFY(a.isChecked() && b.isChecked());
    c.setCheck(true);
    QVERIFY(!b.isChecked());

    QVERIFY(c.leaveGroup());
    QVERIFY(!c.leaveGroup());
    QCOMPARE(c.group(), QString());
    b.setCheck(true);
    QVERIFY(c.isChecked());

    // A destroyed member leaves its group.
    delete &b;
    QVERIFY(HoverButton::groupMembers(QStringLiteral("Two")).isEmpty());
  }

  void onlyCheckStylesKeepACheck() {
    makeWindow();
    HoverButton& button = baseButton(QStringLiteral("X"), {10, 10});
    button.setCheck(true);
    QVERIFY(button.isChecked());
    button.setStyle(HoverButton::Check);
    QVERIFY(button.isChecked());
    button.setStyle(HoverButton::HoverPush);
    QVERIFY(!button.isChecked());
    button.setCheck(true);
    QVERIFY(!button.isChecked());
  }

  void liveCountFollowsConstructionAndDestruction() {
    QCOMPARE(HoverButton::liveCount(), 0);
    {
      HoverButton first;
      auto second = std::make_unique<HoverButton>(QStringLiteral("2"));
      QCOMPARE(HoverButton::liveCount(), 2);
      second.reset();
      QCOMPARE(HoverButton::liveCount(), 1);
    }
    QCOMPARE(HoverButton::liveCount(), 0);
  }
};

QTEST_MAIN(HoverButtonTest)
#include "HoverButtonTest.moc"
