#include "app/PortsPane.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>

#include "app/ColourScheme.h"

namespace tavrin {

namespace {

constexpr int kPins = 8;
constexpr int kLines = 2;
constexpr int kFirstPinColumn = 1;
constexpr int kFirstLineColumn = kFirstPinColumn + kPins + 1;  // after a gap
constexpr int kValueColumn = kFirstLineColumn + kLines;

// A port's control lines by the chip's names: "CA1" and "CA2" for "PIA A".
QString lineName(const std::string& port, int line) {
  const char last = port.empty() ? ' ' : port.back();
  const QString letter = (last >= 'A' && last <= 'Z') ? QString(QLatin1Char(last)) : QString();
  return QStringLiteral("C%1%2").arg(letter).arg(line + 1);
}

bool bitOf(std::uint8_t byte, int bit) { return ((byte >> bit) & 1) != 0; }

}  // namespace

// --- one pin --------------------------------------------------------------------------

PortBit::PortBit(const QString& name, QWidget* parent) : QAbstractButton(parent), name_(name) {
  setCheckable(true);
  setChecked(true);  // an open input reads 1
  setFocusPolicy(Qt::StrongFocus);
  describe();
}

void PortBit::showPin(bool output, bool level) {
  if (output == output_ && level == level_) return;
  output_ = output;
  level_ = level;
  // An LED takes no clicks and no focus: the chip drives it.
  setAttribute(Qt::WA_TransparentForMouseEvents, output_);
  setFocusPolicy(output_ ? Qt::NoFocus : Qt::StrongFocus);
  describe();
  update();
}

void PortBit::describe() {
  const QString kind = output_ ? QStringLiteral("LED") : QStringLiteral("switch");
  setAccessibleName(QStringLiteral("%1 %2").arg(name_, kind));
  // A switch's state is its checked state; an LED says its level.
  setAccessibleDescription(!output_ ? QString() : level_ ? QStringLiteral("lit, 1") : QStringLiteral("dark, 0"));
  setToolTip(output_ ? QStringLiteral("%1: an output, driven by the chip").arg(name_)
                     : QStringLiteral("%1: an input; click to switch it between 1 (up) and 0 (down)").arg(name_));
}

QSize PortBit::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(QLatin1Char('0')) * 5 / 2, metrics.height() * 2};
}

void PortBit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColourScheme colours = ColourScheme::of(*this);
  const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
  if (output_) {
    // A lit LED is a filled disc, a dark one a ring: not told apart by colour alone.
    const qreal d = std::min(area.width(), area.height());
    const QRectF disc(area.center().x() - d / 2, area.center().y() - d / 2, d, d);
    const QColor ink = colours[level_ ? ColourRole::PortLedOn : ColourRole::PortLedOff];
    painter.setPen(QPen(ink, 2));
    painter.setBrush(level_ ? QBrush(ink) : QBrush(Qt::NoBrush));
    painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
    return;
  }
  // A slide switch: the knob up for 1, down for 0.
  const qreal w = std::min(area.width(), area.height() / 2);
  const QRectF track(area.center().x() - w / 2, area.top(), w, area.height());
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
  painter.setBrush(palette().color(QPalette::Base));
  painter.drawRoundedRect(track, 3, 3);
  const QRectF knob = isChecked() ? QRectF(track.left() + 2, track.top() + 2, track.width() - 4, track.height() / 2 - 2)
                                  : QRectF(track.left() + 2, track.center().y(), track.width() - 4, track.height() / 2 - 2);
  painter.setBrush(palette().color(QPalette::WindowText));
  painter.drawRoundedRect(knob, 2, 2);
  if (hasFocus()) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
}

// --- the pane -------------------------------------------------------------------------

PortsPane::PortsPane(QWidget* parent) : QWidget(parent), grid_(new QGridLayout) {
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid_);
  auto* legend = new QLabel(QStringLiteral("LED: an output pin (lit for 1). Switch: an input pin, up for 1."), this);
  legend->setWordWrap(true);
  outer->addWidget(legend);
  outer->addStretch();
  grid_->setHorizontalSpacing(2);
  grid_->setColumnMinimumWidth(kFirstPinColumn + kPins, fontMetrics().horizontalAdvance(QLatin1Char('0')) * 2);
  grid_->setColumnMinimumWidth(kValueColumn, fontMetrics().horizontalAdvance(QStringLiteral(" = $FF ")));
  grid_->setColumnStretch(kValueColumn + 1, 1);
}

PortBit* PortsPane::pin(std::size_t port, int bit) const {
  return port < rows_.size() && bit >= 0 && bit < kPins ? rows_[port].pins[static_cast<std::size_t>(bit)] : nullptr;
}

PortBit* PortsPane::controlLine(std::size_t port, int line) const {
  return port < rows_.size() && line >= 0 && line < kLines ? rows_[port].lines[static_cast<std::size_t>(line)] : nullptr;
}

void PortsPane::build(const std::vector<PortView>& ports) {
  // The rows' widgets and the headers, all items of the grid.
  rows_.clear();
  while (QLayoutItem* item = grid_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (ports.empty()) return;
  // The bit numbers over the pins, and the control lines' names over theirs.
  for (int bit = 0; bit < kPins; ++bit) {
    auto* number = new QLabel(QString::number(bit), this);
    number->setAlignment(Qt::AlignCenter);
    grid_->addWidget(number, 0, kFirstPinColumn + (kPins - 1 - bit));
  }
  for (std::size_t p = 0; p < ports.size(); ++p) {
    const int gridRow = static_cast<int>(p) + 1;
    const QString name = QString::fromStdString(ports[p].name);
    Row row{new QLabel(name, this), new QLabel(this), {}, {}};
    grid_->addWidget(row.name, gridRow, 0);
    row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->addWidget(row.value, gridRow, kValueColumn);
    for (int bit = 0; bit < kPins; ++bit) {
      auto* b = new PortBit(QStringLiteral("%1 bit %2").arg(name).arg(bit), this);
      grid_->addWidget(b, gridRow, kFirstPinColumn + (kPins - 1 - bit), Qt::AlignCenter);
      connect(b, &QAbstractButton::clicked, this, [this, p] { flip(p); });
      row.pins.push_back(b);
    }
    for (int line = 0; line < kLines; ++line) {
      const QString lname = lineName(ports[p].name, line);
      if (p == 0) {
        auto* caption = new QLabel(lname.left(1) + lname.right(1), this);
        caption->setAlignment(Qt::AlignCenter);
        grid_->addWidget(caption, 0, kFirstLineColumn + line);
      }
      auto* b = new PortBit(QStringLiteral("%1 %2").arg(name, lname), this);
      grid_->addWidget(b, gridRow, kFirstLineColumn + line, Qt::AlignCenter);
      connect(b, &QAbstractButton::clicked, this, [this, p] { flip(p); });
      row.lines.push_back(b);
    }
    rows_.push_back(std::move(row));
  }
}

void PortsPane::show(const std::vector<PortView>& ports) {
  const bool same = ports.size() == shown_.size() &&
                    std::equal(ports.begin(), ports.end(), shown_.begin(),
                               [](const PortView& a, const PortView& b) { return a.name == b.name; });
  if (!same || rows_.empty()) build(ports);
  shown_ = ports;
  for (std::size_t p = 0; p < ports.size(); ++p) {
    const PortView& port = ports[p];
    rows_[p].value->setText(QStringLiteral(" = $%1").arg(port.levels, 2, 16, QLatin1Char('0')).toUpper());
    for (int bit = 0; bit < kPins; ++bit) {
      PortBit* b = rows_[p].pins[static_cast<std::size_t>(bit)];
      const QSignalBlocker quiet(b);
      if (b->isChecked() != bitOf(port.switches, bit)) {
        b->setChecked(bitOf(port.switches, bit));
        b->update();
      }
      b->showPin(bitOf(port.outputs, bit), bitOf(port.levels, bit));
    }
    for (int line = 0; line < kLines; ++line) {
      PortBit* b = rows_[p].lines[static_cast<std::size_t>(line)];
      const bool input = bitOf(port.controlInputs, line);
      const QSignalBlocker quiet(b);
      if (input && b->isChecked() != bitOf(port.controlLevels, line)) {
        b->setChecked(bitOf(port.controlLevels, line));
        b->update();
      }
      b->showPin(!input, bitOf(port.controlLevels, line));
    }
  }
}

void PortsPane::flip(std::size_t port) {
  // Every switch of the port as it is set now; an output's switch waits for the pin to be
  // an input again.
  if (port >= rows_.size() || !switched_) return;
  std::uint8_t switches = 0;
  for (int bit = 0; bit < kPins; ++bit) {
    if (rows_[port].pins[static_cast<std::size_t>(bit)]->isChecked()) switches |= static_cast<std::uint8_t>(1u << bit);
  }
  std::uint8_t control = 0;
  for (int line = 0; line < kLines; ++line) {
    if (rows_[port].lines[static_cast<std::size_t>(line)]->isChecked()) control |= static_cast<std::uint8_t>(1u << line);
  }
  switched_(port, switches, control);
}

}  // namespace tavrin
