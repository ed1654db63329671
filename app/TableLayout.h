#pragma once

// The window's fixed groups (the register panel, the flags, the base converter, the
// Break At condition) laid out from the layout table. Each control keeps the size the
// table gives it; controls whose tops are level form a row, and the gaps between
// neighbours become the spacings of the rows and of the column of rows. The group thus
// comes out at the table's size with every control at its table place, while the window
// around it is free to grow. A control that the table lets reach over the group's frame
// stops inside the frame.

#include <QRect>

#include <vector>

#include "app/DialogUnits.h"

class QWidget;

namespace tavrin {

struct TablePlace {
  QWidget* widget;
  QRect units;  // x, y, width, height in the window, in dialog units
};

// Gives `group`, whose place in the window is `groupUnits`, a layout that puts each of
// `places` at its table place, and gives the group its table size.
void layOutFromTable(QWidget& group, const QRect& groupUnits, const std::vector<TablePlace>& places,
                     const DialogUnits& units);

}  // namespace tavrin
