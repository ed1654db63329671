#pragma once

// The device registers in the Memory tab's dump: their bytes are underlined, and the
// pointer resting on one shows its name in a tooltip ("$8005: console data, a device
// register"), so that a student sees where the board's chips are and what each byte is.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "views/MemoryView.h"

namespace tavrin {

class ViewPane;

class RegisterMarks : public QObject {
  Q_OBJECT

 public:
  using NameOf = std::function<std::optional<std::string>(std::uint16_t)>;
  RegisterMarks(ViewPane* pane, NameOf nameOf);

  // The dump shows `rows` rows from `viewBase` of the board whose bus is `board`; the
  // marks are found again only when one of them changed.
  void show(std::uint32_t viewBase, int rows, const void* board);
  // The pane shows another view.
  void clear();
  // The tooltip's text for the byte at `position` of the pane; empty where none is.
  [[nodiscard]] QString textAt(TextPosition position) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ViewPane* pane_;
  NameOf nameOf_;
  std::vector<std::pair<TextPosition, QString>> shown_;
  struct Place {
    std::uint32_t viewBase = 0;
    int rows = -1;
    const void* board = nullptr;
    bool operator==(const Place&) const = default;
  } place_;
};

}  // namespace tavrin
