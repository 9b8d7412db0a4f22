/*
 * Draws the wing's stations to scale, fills the part being cut, and lets two buttons move the cut
 * to a neighbouring panel. The view keeps its own copy of the project and the canvas reads that
 * copy by reference, so storing a new project and asking for a repaint refreshes the picture. A
 * button click does not alter the copy: it emits an edited project, and the view follows when Show
 * is called with the result.
 */
#include "aile/planformview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "wing/planform.h"

namespace filtrac::aile {

namespace {

// Paints the planform of the project it is given.
class Canvas : public QWidget {
 public:
  explicit Canvas(const wing::Project& project, QWidget* parent)
      : QWidget(parent), project_(project) {
    setMinimumSize(120, 80);
    setAutoFillBackground(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const auto& stations = project_.stations;
    // front() and back() below need at least one station, so an empty list ends here with a hint.
    if (stations.empty()) {
      painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                       "Pas de plan d'aile : les faces sont [root] et [tip].\nAjoutez des "
                       "stations ([[wing.station]]) pour couper l'aile en panneaux.");
      return;
    }
    // Span to the right, x downwards, to scale, within a margin.
    double low = INFINITY, high = -INFINITY;
    for (const wing::Station& s : stations) {
      low = std::min(low, s.x);
      high = std::max(high, s.x + s.chord);
    }
    // The first and last stations are taken as the ends of the span, so the list has to be in
    // order of increasing span.
    const double first = stations.front().span, last = stations.back().span;
    const double margin = 16;
    // The smaller of the two scales fits both directions: 1000 mm of span in 400 px and 200 mm of
    // depth in 100 px give 0.4 and 0.5, so 0.4 is used. The 1e-9 avoids a division by zero when
    // there is a single station.
    const double scale = std::min((width() - 2 * margin) / std::max(last - first, 1e-9),
                                  (height() - 2 * margin) / std::max(high - low, 1e-9));
    const auto at = [&](double span, double x) {
      return QPointF(margin + (span - first) * scale, margin + (x - low) * scale);
    };
    painter.setRenderHint(QPainter::Antialiasing);
    // The panel, between its two ends' leading and trailing edges.
    const wing::WingSettings& w = project_.wing;
    if (w.to > w.from) {
      QPolygonF panel;
      // The panel's ends are held within the stations, and the stations strictly between them are
      // added so that the fill bends where the wing does. A panel from 0 to 500 over stations at
      // 0, 300 and 500 is drawn through all three.
      std::vector<double> spans = {std::clamp(w.from, first, last)};
      for (const wing::Station& s : stations)
        if (s.span > spans.front() && s.span < std::clamp(w.to, first, last))
          spans.push_back(s.span);
      spans.push_back(std::clamp(w.to, first, last));
      for (double span : spans) panel << at(span, wing::PlanformAt(stations, span, {}).face.x);
      // The trailing edge is walked back from tip to root, so that the outline goes round the
      // panel without crossing itself.
      for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        const wing::FaceSettings f = wing::PlanformAt(stations, *span, {}).face;
        panel << at(*span, f.x + f.chord);
      }
      painter.setPen(Qt::NoPen);
      painter.setBrush(colours::kPanel);
      painter.drawPolygon(panel);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colours::kStation, 1));
    for (std::size_t i = 0; i < stations.size(); ++i) {
      const wing::Station& s = stations[i];
      painter.drawLine(at(s.span, s.x), at(s.span, s.x + s.chord));
      painter.drawText(at(s.span, s.x + s.chord) + QPointF(2, 12), QString::number(i + 1));
    }
    painter.setPen(QPen(colours::kPlanformEdge, 2));
    QPolygonF leading, trailing;
    for (const wing::Station& s : stations) {
      leading << at(s.span, s.x);
      trailing << at(s.span, s.x + s.chord);
    }
    painter.drawPolyline(leading);
    painter.drawPolyline(trailing);
  }

 private:
  // Refers to the view's member, so an assignment to that member shows at the next paint.
  const wing::Project& project_;
};

// Six significant digits without trailing zeros, with the locale's decimal sign: 250.0 gives "250
// mm".
QString Millimetres(double v) {
  return QLocale().toString(v, 'g', 6) + " mm";
}

}  // namespace

PlanformView::PlanformView(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  previous_ = new QPushButton("◀ Intérieur", this);
  previous_->setObjectName("planform.previous");
  previous_->setToolTip("Le panneau vers l'emplanture, de même envergure");
  next_ = new QPushButton("Extérieur ▶", this);
  next_->setObjectName("planform.next");
  next_->setToolTip("Le panneau vers le saumon, de même envergure");
  panel_ = new QLabel(this);
  panel_->setObjectName("planform.panel");
  panel_->setAlignment(Qt::AlignCenter);
  panel_->setWordWrap(true);
  // With its width ignored, a long text wraps in the room the buttons leave instead of widening
  // the window.
  panel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
  row->addWidget(previous_);
  row->addWidget(panel_, 1);
  row->addWidget(next_);
  column->addLayout(row);
  canvas_ = new Canvas(project_, this);
  canvas_->setObjectName("planform.canvas");
  canvas_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  column->addWidget(canvas_, 1);
  connect(previous_, &QPushButton::clicked, this, [this] { Step(false); });
  connect(next_, &QPushButton::clicked, this, [this] { Step(true); });
  Show(project_);
}

void PlanformView::Show(const wing::Project& project) {
  // Stored first, because the calls below and the canvas read the member.
  project_ = project;
  const bool planform = !project_.stations.empty();
  // The same call that Step makes, so a button is enabled only when there is a panel in its
  // direction.
  previous_->setEnabled(wing::NextPanel(project_, false).has_value());
  next_->setEnabled(wing::NextPanel(project_, true).has_value());
  panel_->setText(planform ? "Panneau coupé : de " + Millimetres(project_.wing.from) + " à " +
                                 Millimetres(project_.wing.to) + " d'envergure"
                           : QString());
  canvas_->update();
}

// Works on a copy and only reports it; the buttons, text and picture stay as they are until Show
// is called.
void PlanformView::Step(bool forward) {
  const auto next = wing::NextPanel(project_, forward);
  if (!next) return;
  wing::Project after = project_;
  after.wing = *next;
  emit edited(after, forward ? "Plan : panneau extérieur" : "Plan : panneau intérieur");
}

}  // namespace filtrac::aile
