// Files and the editor's text: what the editor shows of a file's bytes, and that the
// bytes come back unchanged when the text is saved again.

#include <QTest>

#include "app/FileText.h"

using tavrin::assemblerSource;
using tavrin::decodeFileText;
using tavrin::encodeFileText;
using tavrin::fromAssemblerText;
using tavrin::LineBreak;
using tavrin::TextEncoding;
using tavrin::TextFormat;

Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(LineBreak)

namespace {

const QString kMark(QChar(tavrin::kCarriageReturnMark));

QByteArray everyByteButZero() {
  QByteArray bytes;
  for (int i = 1; i < 256; ++i) bytes.append(static_cast<char>(i));
  return bytes;
}

}  // namespace

class FileTextTest : public QObject {
  Q_OBJECT

 private slots:
  void decodesAndRoundTrips_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<LineBreak>("lineBreak");

    const auto utf8 = TextEncoding::Utf8;
    const auto latin1 = TextEncoding::Latin1;
    QTest::newRow("empty") << QByteArray() << QString() << utf8 << LineBreak::Lf;
    QTest::newRow("LF lines") << QByteArray("ldaa #1\nnop\n") << "ldaa #1\nnop\n" << utf8 << LineBreak::Lf;
    QTest::newRow("CR LF lines") << QByteArray("ldaa #1\r\nnop\r\n") << "ldaa #1\nnop\n" << utf8
                                 << LineBreak::CrLf;
    QTest::newRow("CR LF, no break at the end")
        << QByteArray("a\r\nb") << "a\nb" << utf8 << LineBreak::CrLf;
    QTest::newRow("mixed breaks keep their CR")
        << QByteArray("a\r\nb\nc") << "a" + kMark + "\nb\nc" << utf8 << LineBreak::Lf;
    QTest::newRow("lone CR inside CR LF lines")
        << QByteArray("a\rb\r\n") << "a" + kMark + "b\n" << utf8 << LineBreak::CrLf;
    QTest::newRow("UTF-8") << QByteArray("\xC3\xA9t\xC3\xA9\n") << QString::fromUtf8("\xC3\xA9t\xC3\xA9\n")
                           << utf8 << LineBreak::Lf;
    QTest::newRow("Latin-1") << QByteArray("\xE9t\xE9\n") << QString::fromLatin1("\xE9t\xE9\n")
                             << latin1 << LineBreak::Lf;
    QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBFnop")
                                          << QString(QChar(0xFEFF)) + "nop" << utf8 << LineBreak::Lf;
    QTest::newRow("no-break space") << QByteArray("a\xA0" "b") << QString::fromLatin1("a\xA0" "b")
                                    << latin1 << LineBreak::Lf;
    QTest::newRow("every byte but zero")
        << everyByteButZero()
        << QString::fromLatin1(everyByteButZero()).replace(u'\r', kMark) << latin1 << LineBreak::Lf;
  }
  void decodesAndRoundTrips() {
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(TextEncoding, encoding);
    QFETCH(LineBreak, lineBreak);
    const tavrin::EditorText text = decodeFileText(file);
    QCOMPARE(text.text, shown);
    QVERIFY(text.format.encoding == encoding);
    QVERIFY(text.format.lineBreak == lineBreak);
    TextFormat format = text.format;
    QCOMPARE(encodeFileText(text.text, format), file);
    QVERIFY(format == text.format);
  }

  void endsAtTheFirstZeroByte() {
    const QByteArray file("nop\n\0garbage\xFF", 13);
    const tavrin::EditorText text = decodeFileText(file);
    QCOMPARE(text.text, QStringLiteral("nop\n"));
    QVERIFY(text.format.encoding == TextEncoding::Utf8);  // the bytes after the zero do not count
  }

  void newTextIsUtf8WithLineFeeds() {
    TextFormat format;
    QCOMPARE(encodeFileText(QStringLiteral("a\nb"), format), QByteArray("a\nb"));
    format.lineBreak = LineBreak::CrLf;
    QCOMPARE(encodeFileText(QStringLiteral("a\nb\n"), format), QByteArray("a\r\nb\r\n"));
  }

  void latin1FileWithANewCharacterIsSavedAsUtf8() {
    TextFormat format{TextEncoding::Latin1, LineBreak::Lf};
    const QString text = QString::fromUtf8("\xC3\xA9 \xE2\x82\xAC");  // e acute, euro sign
    QCOMPARE(encodeFileText(text, format), QByteArray("\xC3\xA9 \xE2\x82\xAC"));
    QVERIFY(format.encoding == TextEncoding::Utf8);
  }

  void assemblerReadsTheFileEncoding() {
    const QString text = QString::fromLatin1("\xE9") + kMark + "\n";
    QCOMPARE(assemblerSource(text, TextEncoding::Latin1), std::string("\xE9\r\n"));
    QCOMPARE(assemblerSource(text, TextEncoding::Utf8), std::string("\xC3\xA9\r\n"));
    QCOMPARE(assemblerSource(QString(QChar(0x20AC)), TextEncoding::Latin1), std::string("?"));
    QCOMPARE(fromAssemblerText("'\xE9'", TextEncoding::Latin1), QString::fromLatin1("'\xE9'"));
    QCOMPARE(fromAssemblerText("'\xC3\xA9'", TextEncoding::Utf8), QString::fromUtf8("'\xC3\xA9'"));
  }

  void measuresTheLongestLine() {
    QCOMPARE(tavrin::longestLine(QString()), 0);
    QCOMPARE(tavrin::longestLine(QStringLiteral("ab\nabcd\n")), 4);
    QCOMPARE(tavrin::longestLine(QStringLiteral("abc")), 3);
  }
};

QTEST_GUILESS_MAIN(FileTextTest)
#include "FileTextTest.moc"
