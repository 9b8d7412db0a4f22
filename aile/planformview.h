// The planform from above: the wing's leading and trailing edges through its stations
// (`[[wing.station]]`), each station a line across, and the panel being cut filled; buttons
// step to the panel inboard or outboard (wing/planform.h `NextPanel`), each step one change.
// Span runs to the right, the chord's x downwards.
#pragma once

#include <QString>
#include <QWidget>

#include "wing/project.h"

class QLabel;
class QPushButton;

namespace filtrac::aile {

namespace colours {
inline const QColor kPanel{120, 180, 240};  // the panel being cut
inline const QColor kPlanformEdge{60, 60, 60};
inline const QColor kStation{150, 150, 150};
}  // namespace colours

class PlanformView : public QWidget {
  Q_OBJECT

 public:
  explicit PlanformView(QWidget* parent = nullptr);

  // Shows `project`'s planform and panel; no change is reported.
  void Show(const wing::Project& project);

 signals:
  // The project with the next panel, and what changed.
  void edited(const wing::Project& after, const QString& what);

 private:
  void Step(bool forward);

  wing::Project project_;
  QWidget* canvas_;
  QLabel* panel_;
  QPushButton* previous_;
  QPushButton* next_;
};

}  // namespace filtrac::aile
