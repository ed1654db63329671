#include "app/ColourScheme.h"

#include <QWidget>

namespace tavrin {

namespace {

constexpr QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }

}  // namespace

// The light variant keeps the window's traditional colours wherever they are legible;
// the dark one puts light text on deep tints of the same hues.
const std::array<ColourRoleEntry, static_cast<std::size_t>(ColourRole::Count)> kColourRoles = {{
    {ColourRole::PaneText, "pane text", rgb(0, 0, 0), rgb(230, 230, 230)},
    {ColourRole::PaneBack, "pane background", rgb(255, 255, 255), rgb(30, 30, 30)},
    {ColourRole::MarginText, "line numbers", rgb(0, 0, 0), rgb(220, 220, 170)},
    {ColourRole::MarginBack, "line number margin", rgb(250, 250, 160), rgb(55, 55, 35)},
    {ColourRole::PcLineText, "PC line text", rgb(0, 0, 0), rgb(255, 255, 255)},
    {ColourRole::PcLine, "PC line", rgb(255, 255, 0), rgb(100, 90, 0)},
    {ColourRole::ErrorLineText, "error line text", rgb(0, 0, 0), rgb(255, 255, 255)},
    {ColourRole::ErrorLine, "error line", rgb(255, 190, 190), rgb(130, 30, 30)},
    {ColourRole::ListingPcText, "listing PC row text", rgb(0, 0, 0), rgb(255, 255, 255)},
    {ColourRole::ListingPcRow, "listing PC row", rgb(255, 255, 0), rgb(100, 90, 0)},
    {ColourRole::ReadoutText, "readout text", rgb(0, 0, 0), rgb(235, 235, 235)},
    {ColourRole::ReadoutBack, "readout background", rgb(255, 255, 255), rgb(25, 25, 25)},
    {ColourRole::ChangeMark, "change mark", rgb(200, 0, 0), rgb(255, 130, 130)},
    {ColourRole::ReadoutDimText, "dimmed readout text", rgb(100, 100, 100), rgb(160, 160, 160)},
    {ColourRole::MemoryText, "memory text", rgb(0, 0, 0), rgb(225, 225, 255)},
    {ColourRole::MemoryBack, "memory pane", rgb(191, 191, 255), rgb(35, 35, 85)},
    {ColourRole::MemoryMark, "memory change mark", rgb(160, 0, 0), rgb(255, 150, 150)},
    {ColourRole::ReferenceText, "reference text", rgb(0, 0, 0), rgb(245, 245, 210)},
    {ColourRole::ReferenceBack, "reference pane", rgb(255, 255, 192), rgb(55, 55, 25)},
    {ColourRole::DisplayText, "display text", rgb(255, 255, 255), rgb(255, 255, 255)},
    {ColourRole::DisplayBack, "display background", rgb(0, 0, 0), rgb(0, 0, 0)},
    {ColourRole::ConverterText, "converter field text", rgb(0, 0, 0), rgb(235, 235, 235)},
    {ColourRole::ConverterBack, "converter field", rgb(255, 255, 255), rgb(25, 25, 25)},
    {ColourRole::ButtonText, "button text", rgb(0, 0, 0), rgb(240, 240, 240)},
    {ColourRole::ButtonTop, "button top", rgb(255, 255, 255), rgb(95, 95, 105)},
    {ColourRole::ButtonBottom, "button bottom", rgb(200, 200, 216), rgb(55, 55, 65)},
    {ColourRole::ButtonHoverBottom, "button bottom under the mouse", rgb(220, 220, 220), rgb(75, 75, 85)},
    {ColourRole::BadValueText, "refused value text", rgb(0, 0, 0), rgb(255, 255, 255)},
    {ColourRole::BadValueBack, "refused value", rgb(255, 208, 208), rgb(120, 40, 40)},
    {ColourRole::BreakpointDot, "breakpoint dot", rgb(208, 32, 32), rgb(255, 95, 95)},
    {ColourRole::BreakpointStrip, "breakpoint strip", rgb(236, 236, 236), rgb(50, 50, 50)},
    {ColourRole::DebugInk, "debugger icons", rgb(40, 70, 140), rgb(150, 180, 240)},
    {ColourRole::DebugTarget, "debugger icon targets", rgb(200, 40, 40), rgb(255, 120, 120)},
    {ColourRole::PortLedOn, "port LED lit", rgb(215, 0, 0), rgb(255, 80, 80)},
    {ColourRole::PortLedOff, "port LED dark", rgb(110, 110, 110), rgb(150, 150, 150)},
    {ColourRole::Window, "window", rgb(239, 239, 239), rgb(50, 50, 50)},
}};

const std::array<ColourPair, 24> kColourPairs = {{
    {ColourRole::PaneText, ColourRole::PaneBack, true},
    {ColourRole::MarginText, ColourRole::MarginBack, true},
    {ColourRole::PcLineText, ColourRole::PcLine, true},
    {ColourRole::ErrorLineText, ColourRole::ErrorLine, true},
    {ColourRole::ListingPcText, ColourRole::ListingPcRow, true},
    {ColourRole::ReadoutText, ColourRole::ReadoutBack, true},
    {ColourRole::ChangeMark, ColourRole::ReadoutBack, true},
    {ColourRole::ReadoutDimText, ColourRole::ReadoutBack, true},
    {ColourRole::ReadoutDimText, ColourRole::Window, true},
    {ColourRole::MemoryText, ColourRole::MemoryBack, true},
    {ColourRole::MemoryMark, ColourRole::MemoryBack, true},
    {ColourRole::ReferenceText, ColourRole::ReferenceBack, true},
    {ColourRole::DisplayText, ColourRole::DisplayBack, true},
    {ColourRole::ConverterText, ColourRole::ConverterBack, true},
    {ColourRole::ButtonText, ColourRole::ButtonTop, true},
    {ColourRole::ButtonText, ColourRole::ButtonBottom, true},
    {ColourRole::ButtonText, ColourRole::ButtonHoverBottom, true},
    {ColourRole::BadValueText, ColourRole::BadValueBack, true},
    {ColourRole::BreakpointDot, ColourRole::BreakpointStrip, false},
    {ColourRole::BreakpointDot, ColourRole::PaneBack, false},
    {ColourRole::DebugInk, ColourRole::Window, false},
    {ColourRole::DebugTarget, ColourRole::Window, false},
    {ColourRole::PortLedOn, ColourRole::Window, false},
    {ColourRole::PortLedOff, ColourRole::Window, false},
}};

bool ColourScheme::isDark(const QPalette& palette) {
  return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

ColourScheme ColourScheme::of(const QWidget& widget) { return forPalette(widget.palette()); }

QColor ColourScheme::operator[](ColourRole role) const {
  const ColourRoleEntry& entry = kColourRoles[static_cast<std::size_t>(role)];
  return QColor::fromRgb(dark_ ? entry.dark : entry.light);
}

QPalette ColourScheme::systemPalette(bool dark) {
  if (!dark) {
    const QColor window(239, 239, 239);
    return QPalette(QColor(0, 0, 0), QColor(239, 239, 239), QColor(255, 255, 255), QColor(160, 160, 160),
                    QColor(200, 200, 200), QColor(0, 0, 0), QColor(255, 255, 255), QColor(255, 255, 255),
                    window);
  }
  const QColor window(50, 50, 50);
  QPalette palette(QColor(230, 230, 230), QColor(60, 60, 60), QColor(90, 90, 90), QColor(25, 25, 25),
                   QColor(40, 40, 40), QColor(230, 230, 230), QColor(255, 255, 255), QColor(30, 30, 30),
                   window);
  palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
  palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
  palette.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
  palette.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
  palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
  // Links (the guide's contents) light enough to read on the dark base.
  palette.setColor(QPalette::Link, QColor(120, 180, 255));
  palette.setColor(QPalette::LinkVisited, QColor(190, 150, 255));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, QColor(130, 130, 130));
  }
  palette.setColor(QPalette::Disabled, QPalette::Base, QColor(45, 45, 45));
  return palette;
}

}  // namespace tavrin
