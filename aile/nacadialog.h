// The built-in airfoil's question: the NACA digits and whether the trailing edge is closed,
// with a preview of the section to scale, and what is wrong with digits that name none.
#pragma once

#include <QDialog>
#include <QString>

#include "wing/geometry.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace filtrac::aile {

// A profile's loop drawn to fit, its chord across the widget.
class ProfilePreview : public QWidget {
  Q_OBJECT

 public:
  explicit ProfilePreview(QWidget* parent = nullptr);
  void SetLoop(wing::Polyline loop);

  static inline const QColor kLine{20, 60, 160};

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  wing::Polyline loop_;
};

class NacaDialog : public QDialog {
  Q_OBJECT

 public:
  // Starts from `profile` when it is a built-in one ("naca:2412:closed"), else from 2412.
  explicit NacaDialog(const QString& profile, QWidget* parent = nullptr);
  // The project's text for the section shown: "naca:23012", "naca:0012:closed".
  QString profile() const;

 private:
  void Update();

  QLineEdit* digits_;
  QCheckBox* closed_;
  ProfilePreview* preview_;
  QLabel* message_;
  QDialogButtonBox* buttons_;
};

}  // namespace filtrac::aile
