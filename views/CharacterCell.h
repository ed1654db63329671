#pragma once

namespace tavrin {

// The size in pixels of one character of the view pane's fixed-pitch font, as the window
// measures it. The pick, the caret and the mouse port all count in these cells.
struct CharacterCell {
  int width = 8;
  int height = 11;
};

}  // namespace tavrin
