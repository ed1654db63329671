#pragma once

// A set of lines of a text document that follow their text as the document is edited:
// the marks beside an editor's lines (breakpoints, the lines that assembled to code).
//
// A mark sits at the start of its line. After each edit (the document's change report:
// at position p, r characters removed and a added):
// - a line that began before p keeps its mark, whatever happened to its end (joining the
//   next line onto it, cutting its tail);
// - a line that began after the removed text moves with it; one that began right at the
//   end of the removed text follows its text onto the line it was joined to;
// - text inserted at the very start of a marked line pushes the mark along with the
//   line's text, so Enter there moves the mark down with it;
// - a line removed whole, with a line break beside it (its own or the one before it),
//   loses its mark, and so does an empty line joined onto another; a line whose start
//   was removed but not its end joins the line where the removal began, mark and all.
// Two marks that come to one line become one. A report of a range whose lines keep their
// places and lengths (a format change) moves nothing.

#include <QObject>

#include <span>
#include <vector>

class QTextDocument;

namespace tavrin {

class TrackedLines : public QObject {
  Q_OBJECT

 public:
  explicit TrackedLines(QTextDocument* document, QObject* parent = nullptr);

  // Lines outside the document are ignored.
  void set(int line, bool marked);
  void assign(std::span<const int> lines);
  void clear();

  [[nodiscard]] bool contains(int line) const;
  [[nodiscard]] const std::vector<int>& lines() const { return lines_; }  // ascending
  [[nodiscard]] bool empty() const { return marks_.empty(); }

  // Where a line mark that began at `start`, `extent` characters long with its line break,
  // goes after an edit that removed `removed` characters at `position` and inserted
  // `added`: a position in the edited document whose line now carries the mark, or -1
  // when the line was removed.
  [[nodiscard]] static int mapStart(int start, int extent, int position, int removed, int added);

 signals:
  // The marked line numbers changed: by a call above or by an edit that moved or removed
  // a mark.
  void changed();

 private:
  struct Mark {
    int start;   // position of the line's first character
    int extent;  // the line's length with its line break
    bool operator<(const Mark& other) const { return start < other.start; }
  };

  void onContentsChange(int position, int removed, int added);
  [[nodiscard]] bool sameLayout(int position, int length) const;
  [[nodiscard]] Mark markAt(int position) const;
  void normalise();
  // Takes the line numbers of the marks again; tells when they changed.
  void refresh();

  QTextDocument* document_;
  std::vector<Mark> marks_;  // by start, one per line
  std::vector<int> lines_;   // their line numbers
};

}  // namespace tavrin
