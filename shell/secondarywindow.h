// The cut-data, help and about windows: a text area and an Ok button in a window placed and
// sized from its designed frame, shown by the menus and hidden by Ok, Escape or closing.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <span>

class QKeyEvent;
class QPlainTextEdit;
class QPushButton;

namespace filtrac {

// The designed sizes are outer frame sizes; the client area is this much smaller (the side
// borders, and the caption bar with the bottom border).
inline constexpr int kFrameExtraWidth = 8;
inline constexpr int kFrameExtraHeight = 27;

class SecondaryWindow : public QWidget {
  Q_OBJECT

 public:
  struct Design {
    const char* name;  // the window's object name
    QString caption;
    QRect frame;  // the outer frame's position and size
    QRect memo;   // the text area "Memo1"
    const char* okName;
    QRect ok;
  };

  // The window hides when closed, so that it can be shown again as it was left, and it never
  // ends the program. In its text area Tab moves the focus, so Ok is reachable by keyboard.
  explicit SecondaryWindow(const Design& design, QWidget* parent = nullptr);

  // Shows a hidden window where it was left and activates it; a window already shown is left
  // as it is (not raised, not activated).
  void ShowWindow();

  QPlainTextEdit* memo() const;
  QPushButton* okButton() const;

  // Builds the contents before the window is first shown.
  void setVisible(bool visible) override;

 protected:
  // Builds the text area, the Ok button and then BuildContents' parts, once: a window that is
  // never shown never pays for them, and start-up only makes the frames.
  void EnsureContents() const;
  // The window's own parts beyond the text area and Ok, made after them (tab order).
  virtual void BuildContents() {}

  // Makes the text area a notice showing `lines`: read-only, no frame, in the window (menu)
  // colour.
  void ShowNote(std::span<const char* const> lines);

  // Escape hides the window, as Ok does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OkClick();
  void MakeContents();

  const char* okName_;
  QRect memoGeometry_, okGeometry_;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace filtrac
