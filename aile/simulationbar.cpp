/*
 * Moves a slider through the duration of a cut, by hand or from a timer. The slider's value holds
 * the current time: time() is derived from it, and its valueChanged signal refreshes the label and
 * emits timeChanged. While playing, each tick works out the position from the time elapsed since
 * the clock started, so late ticks do not add up to a drift. SetDuration has to come before play,
 * as the range is empty until then.
 */
#include "aile/simulationbar.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <cmath>

#include "aile/jobsummary.h"

namespace filtrac::aile {

namespace {

// A click beside the handle puts the handle there rather than paging towards it, and the
// press goes on as a drag of the handle.
class JumpSlider : public QSlider {
 public:
  using QSlider::QSlider;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      QStyleOptionSlider option;
      initStyleOption(&option);
      const QRect handle =
          style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
      const QPoint at = event->position().toPoint();
      if (!handle.contains(at)) {
        const QRect groove =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        // The handle's left edge can travel the groove's width less its own, and half a handle is
        // taken off to centre it on the pointer. With a 200 px groove at 0 and a 20 px handle, a
        // click at 110 gives 100 out of 180.
        const int span = groove.width() - handle.width();
        const int x = at.x() - groove.x() - handle.width() / 2;
        setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x, span, option.upsideDown));
      }
    }
    // Called after the value is set, so that the base class finds the handle under the pointer and
    // starts a drag.
    QSlider::mousePressEvent(event);
  }
};

constexpr int kSpeeds[] = {1, 10, 60};

}  // namespace

SimulationBar::SimulationBar(QWidget* parent) : QWidget(parent) {
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(6, 2, 6, 2);
  play_ = new QPushButton("Lecture", this);
  play_->setObjectName("play");
  play_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  line->addWidget(play_);
  speeds_ = new QButtonGroup(this);
  for (const int times : kSpeeds) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString("speed%1").arg(times));
    button->setText(QString("×%1").arg(times));
    button->setToolTip(times == 1 ? QString("Vitesse réelle")
                                  : QString("%1 fois plus vite").arg(times));
    button->setCheckable(true);
    button->setChecked(times == 1);
    // The speed doubles as the button's id, which idClicked passes to SetSpeed.
    speeds_->addButton(button, times);
    line->addWidget(button);
  }
  slider_ = new JumpSlider(Qt::Horizontal, this);
  slider_->setObjectName("simulation");
  slider_->setRange(0, 0);
  line->addWidget(slider_, 1);
  time_ = new QLabel(this);
  time_->setObjectName("time");
  line->addWidget(time_);

  timer_.setInterval(30);
  connect(&timer_, &QTimer::timeout, this, &SimulationBar::Step);
  connect(play_, &QPushButton::clicked, this, &SimulationBar::TogglePlay);
  connect(speeds_, &QButtonGroup::idClicked, this, &SimulationBar::SetSpeed);
  connect(slider_, &QSlider::valueChanged, this, [this] {
    ShowTime();
    emit timeChanged(time());
  });
  ShowTime();
}

double SimulationBar::time() const {
  // Steps are rounded up, so the last one can lie past the end: 12.34 s makes 124 steps, and step
  // 124 gives 12.34 rather than 12.4.
  return std::min(duration_, double(slider_->value()) / kSimulationStepsPerSecond);
}

void SimulationBar::SetDuration(double seconds) {
  duration_ = seconds;
  const int steps = int(std::ceil(seconds * kSimulationStepsPerSecond));
  {
    // A shorter range can change the value and emit valueChanged; with that blocked, timeChanged
    // goes out once, below, whether or not the value moved.
    const QSignalBlocker quiet(slider_);
    slider_->setRange(0, steps);  // the value is kept within it
  }
  ShowTime();
  emit timeChanged(time());
}

void SimulationBar::ShowTime() {
  time_->setText(QString::fromStdString(DurationText(time())) + " / " +
                 QString::fromStdString(DurationText(duration_)));
}

void SimulationBar::TogglePlay() {
  if (timer_.isActive()) {
    timer_.stop();
  } else {
    if (slider_->maximum() == 0) return;
    // Comes before from_ is read, so that a replay counts from 0.
    if (slider_->value() >= slider_->maximum()) slider_->setValue(0);
    from_ = time();
    clock_.start();
    timer_.start();
  }
  const bool on = timer_.isActive();
  play_->setText(on ? "Pause" : "Lecture");
  play_->setIcon(style()->standardIcon(on ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

void SimulationBar::SetSpeed(int times) {
  // The clock starts again from where the wire is, at the new speed.
  from_ = time();
  clock_.start();
  speed_ = times;
}

void SimulationBar::Step() {
  // From 5 s at ×10, 300 ms later gives 8 s, which is step 80.
  const double t = from_ + speed_ * (clock_.elapsed() / 1000.0);
  const int step = int(std::lround(t * kSimulationStepsPerSecond));
  slider_->setValue(std::min(step, slider_->maximum()));
  // The timer that calls Step is running, so toggling stops it and resets the button.
  if (step >= slider_->maximum()) TogglePlay();
}

}  // namespace filtrac::aile
