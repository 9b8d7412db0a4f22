// The simulation's controls under the picture: play and pause, the speed (real time, ten or
// sixty times faster), the slider through the cut's duration and the time at the slider.
// A click on the slider puts it there; a drag moves it; the keys step it.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;
class QSlider;

namespace filtrac::aile {

// The slider's steps: tenths of a second.
constexpr int kSimulationStepsPerSecond = 10;

class SimulationBar : public QWidget {
  Q_OBJECT

 public:
  explicit SimulationBar(QWidget* parent = nullptr);

  // The cut's duration in seconds; the time shown stays where it was, within it.
  void SetDuration(double seconds);
  double time() const;  // s, at the slider
  bool playing() const { return timer_.isActive(); }
  // Plays from the slider (from the start when it is at the end), or pauses.
  void TogglePlay();

 signals:
  void timeChanged(double seconds);

 private:
  void Step();
  void SetSpeed(int times);
  void ShowTime();

  QPushButton* play_ = nullptr;
  QButtonGroup* speeds_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* time_ = nullptr;
  double duration_ = 0;
  int speed_ = 1;  // simulated seconds a second
  QTimer timer_;
  QElapsedTimer clock_;
  double from_ = 0;  // s, the simulation time when the clock started
};

}  // namespace filtrac::aile
