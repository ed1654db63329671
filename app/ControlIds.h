#pragma once

// The numbers of the main window's controls. Every widget carries its number as its
// objectName ("1001"), so a test or a style sheet finds a control by the number the
// documentation uses.

#include <QString>

namespace tavrin {

enum ControlId : int {
  kStepButton = 1001,
  kRunButton = 1002,
  kStopButton = 1003,
  kViewPane = 1004,
  kSourceEditor = 1005,
  kLoadButton = 1006,
  kClearButton = 1007,
  kSaveButton = 1008,
  kViewScrollBar = 1010,
  kTabStrip = 1011,
  kOutputPane = 1013,
  kKey9 = 1014,  // the digit keys run down from "9" (1014) to "0" (1023)
  kKey8 = 1015,
  kKey7 = 1016,
  kKey6 = 1017,
  kKey5 = 1018,
  kKey4 = 1019,
  kKey3 = 1020,
  kKey2 = 1021,
  kKey1 = 1022,
  kKey0 = 1023,
  kKeyB = 1024,
  kKeyA = 1025,
  kKeyF = 1026,
  kKeyE = 1027,
  kKeyD = 1028,
  kKeyC = 1029,
  kHexButton = 1032,
  kDecButton = 1033,
  kBinButton = 1034,
  kPcReadout = 1035,
  kSpReadout = 1037,
  kXReadout = 1038,
  kAReadout = 1039,
  kBReadout = 1040,
  kHFlag = 1041,
  kIFlag = 1042,
  kNFlag = 1043,
  kZFlag = 1044,
  kVFlag = 1045,
  kCFlag = 1046,
  kIrReadout = 1047,
  kAddressLabel = 1048,
  kPlaceholder = 1049,
  kBreakAtBox = 1050,
  kBreakValue = 1051,
  kBreakUpDown = 1052,
  kCpuBox = 1053,
  kYReadout = 1054,
  kIrqButton = 1059,
  kNmiButton = 1060,
  kRunSpeedBox = 1061,  // Watch or Fast, beside Step and Run
  kSyntaxBox = 1070,    // Auto, Tavrin or Motorola, beside the CPU box
  kBoardBox = 1071,     // the board the machine is
  kTerminalPane = 1072, // the Terminal tab's console
  kPortsPane = 1073,    // the Ports tab
};

inline QString controlName(ControlId id) { return QString::number(static_cast<int>(id)); }

}  // namespace tavrin
