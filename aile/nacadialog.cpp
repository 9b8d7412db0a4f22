/*
 * Asks for the digits of a NACA section and whether its trailing edge is closed, and gives the
 * choice back as a built-in profile's name. Every edit runs Update, which builds the section from
 * that name, then either draws it or shows the error, and enables OK to match. The name is
 * composed in profile() alone, so the caller reads the same name that was last tried.
 */
#include "aile/nacadialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "aile/colours.h"
#include "aile/viewtransform.h"
#include "errors/error.h"
#include "wing/naca.h"

namespace filtrac::aile {

namespace {

QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

}  // namespace

ProfilePreview::ProfilePreview(QWidget* parent) : QWidget(parent) {
  setMinimumSize(360, 120);
}

// Update passes an empty loop when the digits give no section, which leaves only the background.
void ProfilePreview::SetLoop(wing::Polyline loop) {
  loop_ = std::move(loop);
  update();
}

void ProfilePreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor background = PictureColoursFor(palette()).background;
  painter.fillRect(rect(), background);
  // Without points there is no box to fit the view to.
  if (loop_.empty()) return;
  wing::Box box;
  box.Add(loop_);
  ViewTransform view;
  view.Fit(box, width(), height(), 10);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Readable(kLine, background, kTextContrast), 1.5));
  QPainterPath path;
  for (std::size_t i = 0; i < loop_.size(); ++i) {
    const wing::Point2 p = view.ToPixels(loop_[i]);
    if (i == 0)
      path.moveTo(p.x, p.y);
    else
      path.lineTo(p.x, p.y);
  }
  // Joins the last point to the first, so the loop needn't repeat its start.
  path.closeSubpath();
  painter.drawPath(path);
}

NacaDialog::NacaDialog(const QString& profile, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Profil NACA");
  setObjectName("naca");
  QString digits = "2412";
  bool closed = false;
  // Takes the name apart in the reverse of profile(): prefix off, then the closed suffix if there
  // is one. Any other profile starts from 2412 with the edge open.
  if (wing::IsBuiltInProfile(profile.toStdString())) {
    digits = profile.mid(int(wing::kBuiltInPrefix.size()));
    closed = digits.endsWith(Text(wing::kClosedSuffix));
    if (closed) digits.chop(int(wing::kClosedSuffix.size()));
  }
  digits_ = new QLineEdit(digits);
  digits_->setObjectName("naca.digits");
  digits_->setToolTip("Quatre chiffres (2412) ou cinq (23012)");
  closed_ = new QCheckBox("Bord de fuite fermé");
  closed_->setObjectName("naca.closed");
  closed_->setChecked(closed);
  preview_ = new ProfilePreview;
  preview_->setObjectName("naca.preview");
  message_ = new QLabel;
  message_->setObjectName("naca.message");
  message_->setWordWrap(true);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  auto* form = new QFormLayout;
  form->addRow("Chiffres NACA", digits_);
  form->addRow("", closed_);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(preview_, 1);
  column->addWidget(message_);
  column->addWidget(buttons_);
  connect(digits_, &QLineEdit::textChanged, this, &NacaDialog::Update);
  connect(closed_, &QCheckBox::toggled, this, &NacaDialog::Update);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The fields got their values before the connections were made, so the first picture and the
  // state of OK need this call.
  Update();
}

QString NacaDialog::profile() const {
  return Text(wing::kBuiltInPrefix) + digits_->text().trimmed() +
         (closed_->isChecked() ? Text(wing::kClosedSuffix) : QString());
}

void NacaDialog::Update() {
  bool ok = true;
  try {
    // Throws Error for a name it can't build, as happens halfway through typing; the handler then
    // clears the picture and keeps OK disabled.
    const wing::Profile section = wing::NacaProfile(profile().toStdString(), 100);
    preview_->SetLoop(section.points);
    message_->setText(QString::fromStdString(section.name));
    // Takes off the red that an earlier error left.
    message_->setStyleSheet({});
  } catch (const Error& e) {
    ok = false;
    preview_->SetLoop({});
    message_->setText(QString::fromUtf8(e.what()));
    message_->setStyleSheet("color: rgb(170, 0, 0)");
  }
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

}  // namespace filtrac::aile
