#pragma once

// The window's colours: one table of named roles, each with a light and a dark variant.
// The variant follows the system palette: a dark window colour (lightness below half)
// takes the dark one, so a dark desktop gets light text on dark panes instead of the
// light panes' colours on top of its own. Every colour the window paints itself comes
// from here; what it leaves to the style (frames, tab strips, scroll bars, the window
// background) follows the system palette. The Display tab is white on black in both.

#include <QColor>
#include <QPalette>

#include <array>
#include <cstddef>

class QWidget;

namespace tavrin {

enum class ColourRole : std::size_t {
  PaneText,        // the editor, the output pane and the Listing
  PaneBack,
  MarginText,      // the editor's line numbers
  MarginBack,
  PcLineText,      // the editor's band on the PC's line
  PcLine,
  ErrorLineText,   // the editor's band on a line the assembler refused
  ErrorLine,
  ListingPcText,   // the Listing's row of the PC
  ListingPcRow,
  ReadoutText,     // registers, flags, the address
  ReadoutBack,
  ChangeMark,      // a readout changed by the last command, on ReadoutBack
  ReadoutDimText,  // a readout that cannot be edited (IR, the address), still to be read
  MemoryText,      // the Memory tab
  MemoryBack,
  MemoryMark,      // bytes changed by the last command, on MemoryBack
  ReferenceText,   // the Reference tab
  ReferenceBack,
  DisplayText,     // the Display tab: the machine's screen
  DisplayBack,
  ConverterText,   // the Break At value field
  ConverterBack,
  ButtonText,      // the window's own buttons: a vertical gradient behind the caption
  ButtonTop,
  ButtonBottom,
  ButtonHoverBottom,
  BadValueText,    // a hand-typed value the machine does not take
  BadValueBack,
  BreakpointDot,   // the dots beside the editor and the Listing
  BreakpointStrip,
  DebugInk,        // the debugger strip's icons, on Window
  DebugTarget,
  PortLedOn,       // the Ports tab: an output bit at 1 (a filled disc), on Window
  PortLedOff,      // an output bit at 0 (a ring)
  Window,          // the typical window colour of the variant: the ground of the icons
                   // and of the address
  Count
};

struct ColourRoleEntry {
  ColourRole role;
  const char* name;
  QRgb light;
  QRgb dark;
};

// The table, in the order of the roles.
extern const std::array<ColourRoleEntry, static_cast<std::size_t>(ColourRole::Count)> kColourRoles;

// Which role is read on which: every text role with the background it is drawn on, and
// the marks that are not text (dots, icons) with theirs.
struct ColourPair {
  ColourRole ink;
  ColourRole ground;
  bool text;  // text, or a mark that is not text
};
extern const std::array<ColourPair, 24> kColourPairs;

class ColourScheme {
 public:
  explicit constexpr ColourScheme(bool dark) : dark_(dark) {}

  // The variant for a palette: dark when its window colour is darker than mid grey.
  [[nodiscard]] static bool isDark(const QPalette& palette);
  [[nodiscard]] static ColourScheme forPalette(const QPalette& palette) { return ColourScheme(isDark(palette)); }
  // The variant for the palette a widget is shown with.
  [[nodiscard]] static ColourScheme of(const QWidget& widget);

  // A complete system palette of the variant (Fusion's colours, darkened for the dark
  // one), for trying the window in a dark desktop: TAVRIN_PALETTE=dark, and the tests.
  [[nodiscard]] static QPalette systemPalette(bool dark);

  [[nodiscard]] bool dark() const { return dark_; }
  [[nodiscard]] QColor operator[](ColourRole role) const;

 private:
  bool dark_;
};

}  // namespace tavrin
