#include "aile/parameterpanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace filtrac::aile {

using wing::Project;

namespace {

// The wheel turns a field only once it has the keyboard; before that it scrolls the panel, so
// that scrolling past a field never changes it.
template <typename Field>
class WheelAfterFocus : public Field {
 public:
  using Field::Field;

 protected:
  void wheelEvent(QWheelEvent* event) override {
    if (this->hasFocus())
      Field::wheelEvent(event);
    else
      event->ignore();
  }
};

QDoubleSpinBox* NumberBox(const ProjectKey& key, QWidget* parent) {
  auto* box = new WheelAfterFocus<QDoubleSpinBox>(parent);
  box->setFocusPolicy(Qt::StrongFocus);
  box->setDecimals(key.decimals);
  box->setRange(key.minimum, key.maximum);
  box->setSingleStep(key.decimals > 3 ? 0.01 : 1);
  if (*key.unit) box->setSuffix(QString(" ") + QString::fromUtf8(key.unit));
  // A value is taken when typed out (Enter, leaving the field) or stepped, not per keystroke:
  // one change, one undo step.
  box->setKeyboardTracking(false);
  box->setAccelerated(true);
  return box;
}

}  // namespace

QString KerfModelText(const std::vector<wing::KerfPoint>& model) {
  QStringList pairs;
  const QLocale locale;
  for (const wing::KerfPoint& k : model)
    pairs << locale.toString(k.speed, 'g', 15) + ' ' + locale.toString(k.kerf, 'g', 15);
  return pairs.join("; ");
}

bool ReadKerfModel(const QString& text, std::vector<wing::KerfPoint>& model) {
  std::vector<wing::KerfPoint> read;
  const QLocale locale;
  for (const QString& pair : text.split(';', Qt::SkipEmptyParts)) {
    const QStringList numbers = pair.simplified().split(' ', Qt::SkipEmptyParts);
    if (numbers.isEmpty()) continue;
    if (numbers.size() != 2) return false;
    bool ok_speed = false, ok_kerf = false;
    const double speed = locale.toDouble(numbers[0], &ok_speed);
    const double kerf = locale.toDouble(numbers[1], &ok_kerf);
    if (!ok_speed || !ok_kerf) return false;
    read.push_back({speed, kerf});
  }
  model = std::move(read);
  return true;
}

ParameterPanel::ParameterPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  for (const ProjectSection& section : ProjectSections()) {
    auto* group = new QGroupBox(QString::fromUtf8(section.title), this);
    group->setObjectName(section.name);
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const ProjectKey& key : section.keys) {
      const QString label = QString::fromUtf8(key.label);
      const QString what = QString::fromUtf8(section.title) + " : " + label;
      QWidget* field = MakeField(key, what);
      field->setToolTip(QString::fromStdString(KeyTag(key.section, key.key)));
      form->addRow(label, field);
    }
    layout->addWidget(group);
  }
  layout->addStretch();
}

void ParameterPanel::Report(const Project& after, const QString& what) {
  if (showing_) return;
  emit edited(after, what);
}

void ParameterPanel::ForgetTyping() {
  for (QLineEdit* text : findChildren<QLineEdit*>()) {
    if (!text->isUndoAvailable() && !text->isRedoAvailable()) continue;
    const int at = text->cursorPosition();
    text->setText(text->text());  // the same text, without its history
    text->setCursorPosition(at);
  }
}

void ParameterPanel::TakeTyped() {
  const QWidget* focus = QApplication::focusWidget();
  for (const auto& [field, take] : takers_)
    if (field == focus || field->isAncestorOf(focus)) take();
}

QWidget* ParameterPanel::MakeField(const ProjectKey& key, const QString& what) {
  const QString name = QString(key.section) + '.' + key.key;
  const std::string section = key.section;
  switch (key.kind) {
    case KeyKind::kNumber: {
      QDoubleSpinBox* box = NumberBox(key, this);
      box->setObjectName(name);
      const auto number = key.number;
      connect(box, &QDoubleSpinBox::valueChanged, this, [this, box, number, what](double v) {
        Project after = project_;
        // The field rounds to its decimals: a value shown unchanged is no change.
        if (box->textFromValue(*number(after)) == box->textFromValue(v)) return;
        *number(after) = v;
        Report(after, what);
      });
      connect(box, &QDoubleSpinBox::editingFinished, this, [this] { ForgetTyping(); });
      takers_.emplace_back(box, [box] { box->interpretText(); });
      refreshers_.push_back([this, box, number] { box->setValue(*number(project_)); });
      return box;
    }
    case KeyKind::kOptionalKerf: {
      auto* row = new QWidget(this);
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(0, 0, 0, 0);
      auto* on = new QCheckBox(row);
      on->setObjectName(name + ".on");
      on->setToolTip("Une saignée propre à cette face, sinon [cut] kerf");
      QDoubleSpinBox* box = NumberBox(key, row);
      box->setObjectName(name);
      line->addWidget(on);
      line->addWidget(box, 1);
      connect(box, &QDoubleSpinBox::editingFinished, this, [this] { ForgetTyping(); });
      takers_.emplace_back(box, [box] { box->interpretText(); });
      const bool root = key.key == std::string("kerf_root");
      const auto slot = [root](Project& p) -> std::optional<double>& {
        return root ? p.cut.kerf_root : p.cut.kerf_tip;
      };
      connect(on, &QCheckBox::toggled, this, [this, box, slot, what](bool checked) {
        Project after = project_;
        slot(after) = checked ? std::optional<double>(box->value()) : std::nullopt;
        Report(after, what);
      });
      connect(box, &QDoubleSpinBox::valueChanged, this, [this, box, slot, what](double v) {
        Project after = project_;
        if (!slot(after) || box->textFromValue(*slot(after)) == box->textFromValue(v)) return;
        slot(after) = v;
        Report(after, what);
      });
      refreshers_.push_back([this, on, box, slot] {
        const std::optional<double> kerf = slot(project_);
        on->setChecked(kerf.has_value());
        box->setEnabled(kerf.has_value());
        box->setValue(kerf.value_or(project_.cut.kerf));
      });
      return row;
    }
    case KeyKind::kProfile: {
      auto* row = new QWidget(this);
      auto* column = new QVBoxLayout(row);
      column->setContentsMargins(0, 0, 0, 0);
      auto* line = new QHBoxLayout;
      auto* file = new QLineEdit(row);
      file->setObjectName(name);
      file->setReadOnly(true);
      auto* choose = new QToolButton(row);
      choose->setObjectName(name + ".choose");
      choose->setText("...");
      choose->setToolTip("Choisir le fichier du profil");
      line->addWidget(file, 1);
      line->addWidget(choose);
      auto* profile_name = new QLabel(row);
      profile_name->setObjectName(name + ".name");
      column->addLayout(line);
      column->addWidget(profile_name);
      connect(choose, &QToolButton::clicked, this, [this, section, what] {
        if (!chooseProfile) return;
        const QString chosen = chooseProfile(QString::fromStdString(section));
        if (chosen.isEmpty()) return;
        Project after = project_;
        Face(after, section).profile = chosen.toStdString();
        if (after.root.profile == project_.root.profile &&
            after.tip.profile == project_.tip.profile)
          return;
        Report(after, what);
      });
      refreshers_.push_back([this, file, section] {
        file->setText(QString::fromStdString(Face(project_, section).profile));
        file->setCursorPosition(0);
      });
      return row;
    }
    case KeyKind::kBool: {
      auto* box = new QCheckBox(this);
      box->setObjectName(name);
      connect(box, &QCheckBox::toggled, this, [this, what](bool checked) {
        Project after = project_;
        after.cut.mirror = checked;
        Report(after, what);
      });
      refreshers_.push_back([this, box] { box->setChecked(project_.cut.mirror); });
      return box;
    }
    case KeyKind::kKerfModel: {
      auto* edit = new QLineEdit(this);
      edit->setObjectName(name);
      edit->setPlaceholderText("vitesse saignée; ... (vide : saignée fixe)");
      const auto take = [this, edit, what] {
        Project after = project_;
        if (!ReadKerfModel(edit->text(), after.cut.kerf_model)) {
          edit->setStyleSheet("background: #ffd0d0");
          edit->setToolTip(
              "[cut] kerf_model : des paires « vitesse saignée » séparées par « ; », "
              "par exemple « 2 1.6; 4 1.2 »");
          return;
        }
        edit->setStyleSheet({});
        edit->setToolTip("[cut] kerf_model");
        if (after.cut.kerf_model != project_.cut.kerf_model) Report(after, what);
        ForgetTyping();
      };
      connect(edit, &QLineEdit::editingFinished, this, take);
      takers_.emplace_back(edit, take);
      refreshers_.push_back([this, edit] {
        edit->setStyleSheet({});
        edit->setText(KerfModelText(project_.cut.kerf_model));
      });
      return edit;
    }
    case KeyKind::kAxes: {
      auto* box = new WheelAfterFocus<QComboBox>(this);
      box->setFocusPolicy(Qt::StrongFocus);
      box->setObjectName(name);
      box->setEditable(true);
      box->addItems({"XYZA", "XYUV"});
      box->setInsertPolicy(QComboBox::NoInsert);
      const auto take = [this, box, what] {
        Project after = project_;
        after.gcode.axes = box->currentText().trimmed().toUpper().toStdString();
        if (after.gcode.axes != project_.gcode.axes) Report(after, what);
        ForgetTyping();
      };
      connect(box, &QComboBox::activated, this, take);
      connect(box->lineEdit(), &QLineEdit::editingFinished, this, take);
      takers_.emplace_back(box, take);
      refreshers_.push_back(
          [this, box] { box->setEditText(QString::fromStdString(project_.gcode.axes)); });
      return box;
    }
    case KeyKind::kFeed: {
      auto* box = new WheelAfterFocus<QComboBox>(this);
      box->setFocusPolicy(Qt::StrongFocus);
      box->setObjectName(name);
      box->addItem("Temps inverse (G93)");
      box->addItem("Unités par minute (G94)");
      connect(box, &QComboBox::currentIndexChanged, this, [this, what](int index) {
        Project after = project_;
        after.gcode.feed =
            index == 1 ? wing::FeedMode::kUnitsPerMinute : wing::FeedMode::kInverseTime;
        if (after.gcode.feed == project_.gcode.feed) return;
        Report(after, what);
      });
      refreshers_.push_back([this, box] {
        box->setCurrentIndex(project_.gcode.feed == wing::FeedMode::kUnitsPerMinute ? 1 : 0);
      });
      return box;
    }
  }
  return new QWidget(this);
}

void ParameterPanel::Show(const Project& project) {
  project_ = project;
  showing_ = true;
  for (const auto& refresh : refreshers_) refresh();
  showing_ = false;
  ForgetTyping();
}

void ParameterPanel::ShowProfileNames(const QString& root, const QString& tip) {
  for (const auto& [section, name] : {std::pair{"root", root}, std::pair{"tip", tip}}) {
    if (auto* label = findChild<QLabel*>(QString(section) + ".profile.name"))
      label->setText(name.isEmpty() ? QString("(profil non lu)") : name);
  }
}

}  // namespace filtrac::aile
