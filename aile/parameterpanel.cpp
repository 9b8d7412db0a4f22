/*
 * Builds input widgets from the key table and ties them to the project held in project_. A user's
 * change is made in a copy of project_ and sent out by Report; project_ itself is replaced only in
 * Show, so the receiver must pass the accepted project back or the next edit starts from the old
 * one. Show runs the stored refreshers, which write project_ into the widgets while showing_
 * silences the signals this causes. Spar and station fields live in groups rebuilt when their
 * number changes, whereas section fields last as long as the panel.
 */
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
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "aile/advice.h"
#include "aile/colours.h"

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
    // An ignored wheel event goes on to the parent widget, which is what lets the panel scroll
    // while the pointer is over a field.
    if (this->hasFocus())
      Field::wheelEvent(event);
    else
      event->ignore();
  }
};

// The smallest and largest values a number's field takes: its range, the open ends one step
// inside, within `most` where the range has no end.
std::pair<double, double> FieldLimits(const wing::Key& key) {
  const wing::Range& r = key.range;
  const double step = std::pow(10.0, -key.decimals);
  // With one decimal the step is 0.1, so a range from 0 to 10 with both ends open gives 0.1 to
  // 9.9. An open low end is moved only when the high end is finite: above 0 without a limit gives
  // 0 to `most`.
  const double low =
      std::isfinite(r.low) ? r.low + (r.low_open && std::isfinite(r.high) ? step : 0) : -key.most;
  const double high = std::isfinite(r.high) ? r.high - (r.high_open ? step : 0) : key.most;
  return {low, high};
}

QDoubleSpinBox* NumberBox(const wing::Key& key, QWidget* parent) {
  auto* box = new WheelAfterFocus<QDoubleSpinBox>(parent);
  // Strong focus comes by Tab or click but not by the wheel. With wheel focus, the scroll that
  // WheelAfterFocus passes on would itself give the field the keyboard.
  box->setFocusPolicy(Qt::StrongFocus);
  box->setDecimals(key.decimals);
  const auto [low, high] = FieldLimits(key);
  box->setRange(low, high);
  box->setSingleStep(key.decimals > 3 ? 0.01 : 1);
  if (*key.unit) box->setSuffix(QString(" ") + QString::fromUtf8(key.unit));
  // A value is taken when typed out (Enter, leaving the field) or stepped, not per keystroke:
  // one change, one undo step.
  box->setKeyboardTracking(false);
  box->setAccelerated(true);
  return box;
}

// The key's member in the project, or in item `item` of its list.
template <typename T>
T& Member(const wing::Key& key, Project& project, int item) {
  // The reference points into the project passed in, so a caller that writes must pass its own
  // copy. `item` is not checked against the list's size; the default case ignores it, which is why
  // section fields can pass -1.
  switch (key.holder) {
    case wing::Holder::kSpar:
      return wing::Value<T>(key, project.spars[item]);
    case wing::Holder::kStation:
      return wing::Value<T>(key, project.stations[item]);
    default:
      return wing::Value<T>(key, project);
  }
}
// A choice is read and written by its index through a get and set pair, unlike the other kinds,
// for which Member hands out a reference.
int ChoiceIndex(const wing::Key& key, const Project& project, int item) {
  switch (key.holder) {
    case wing::Holder::kSpar:
      return std::get<wing::ChoiceMemberOf<wing::Spar>>(key.spar_member).get(project.spars[item]);
    case wing::Holder::kStation:
      return std::get<wing::ChoiceMemberOf<wing::Station>>(key.station_member)
          .get(project.stations[item]);
    default:
      return std::get<wing::ChoiceMember>(key.member).get(project);
  }
}
void SetChoice(const wing::Key& key, Project& project, int item, int index) {
  switch (key.holder) {
    case wing::Holder::kSpar:
      return std::get<wing::ChoiceMemberOf<wing::Spar>>(key.spar_member)
          .set(project.spars[item], index);
    case wing::Holder::kStation:
      return std::get<wing::ChoiceMemberOf<wing::Station>>(key.station_member)
          .set(project.stations[item], index);
    default:
      return std::get<wing::ChoiceMember>(key.member).set(project, index);
  }
}

// "Longeron 2", as a group's title.
QString ItemTitle(const wing::ListTable& table, int i) {
  const QString title = QString::fromStdString(wing::ItemName(table, i));
  return title.left(1).toUpper() + title.mid(1);
}

QString ToolTip(const wing::Key& key) {
  return QString::fromUtf8(key.help) + '\n' + QString::fromStdString(wing::KeyTag(key));
}

}  // namespace

// Fifteen significant digits give back a typed decimal as it was, 1.2 and not its binary
// neighbour. Pairs are parted by semicolons because the locale may use a comma as its decimal
// sign.
QString KerfModelText(const std::vector<wing::KerfPoint>& model) {
  QStringList pairs;
  const QLocale locale;
  for (const wing::KerfPoint& k : model)
    pairs << locale.toString(k.speed, 'g', 15) + ' ' + locale.toString(k.kerf, 'g', 15);
  return pairs.join("; ");
}

// Parses into a local list and moves it to `model` at the end, so a failure leaves `model`
// untouched. Empty text succeeds with an empty model, and blank pieces are skipped: "2 1.6;; 4
// 1.2" gives two pairs, while "2 1.6 4" has three numbers in one piece and fails.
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

// Lays out the widgets without values; Show fills them in and creates the item groups, so the spar
// and station boxes hold just their add button until then.
ParameterPanel::ParameterPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  for (const wing::Section& section : wing::Sections()) {
    auto* group = new QGroupBox(QString::fromUtf8(section.title), this);
    group->setObjectName(section.name);
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const wing::Key& key : wing::Keys()) {
      if (key.section != std::string(section.name)) continue;
      const QString label = QString::fromUtf8(key.label);
      const QString what = QString::fromUtf8(section.title) + " : " + label;
      QWidget* field = MakeField(key, what, -1, fixed_);
      field->setToolTip(ToolTip(key));
      // Section fields alone are listed here, since they are never rebuilt. A spar's or station's
      // field would leave a dangling pointer once its group is deleted.
      fields_.emplace_back(&key, field);
      form->addRow(label, field);
    }
    layout->addWidget(group);
  }
  // The spars and the planform's stations: a group per item, made again whenever their
  // number changes.
  MakeList<wing::Spar>(spars_, layout, "Ajouter un longeron",
                       "Ajoute une table [[spar]] : une rainure de longeron sur les deux faces");
  MakeList<wing::Station>(
      stations_, layout, "Ajouter une station",
      "Ajoute une table [[wing.station]] au plan de l'aile : ses faces viennent alors du plan");
  layout->addStretch();
}

template <typename Item>
void ParameterPanel::MakeList(ListGroups& list, QVBoxLayout* layout, const char* add_text,
                              const char* add_help) {
  const wing::ListTable& table = wing::List<Item>::Table();
  auto* box = new QGroupBox(QString::fromUtf8(table.title), this);
  box->setObjectName(table.name);
  auto* column = new QVBoxLayout(box);
  list.groups = new QWidget(box);
  auto* groups = new QVBoxLayout(list.groups);
  groups->setContentsMargins(0, 0, 0, 0);
  column->addWidget(list.groups);
  auto* add = new QPushButton(add_text, box);
  add->setObjectName(QString(table.name) + ".add");
  add->setToolTip(add_help);
  // The click adds no widget itself: the longer list goes out through Report, and the new group
  // appears when Show receives a project with one more item.
  connect(add, &QPushButton::clicked, this, [this] {
    Project after = project_;
    auto& items = wing::List<Item>::Items(after);
    items.emplace_back();
    // A new station goes on beyond the last one, with its profile.
    if constexpr (std::is_same_v<Item, wing::Station>) {
      // The new item is already appended, so size() - 2 is the former last one: after a station at
      // span 500, the copy lands at 600. A first station has nothing to copy and takes the root's
      // profile, and the root's chord if that is positive, otherwise its own default chord.
      if (items.size() > 1) {
        items.back() = items[items.size() - 2];
        items.back().span += 100;
      } else {
        items.back().profile = after.root.profile;
        items.back().chord = after.root.chord > 0 ? after.root.chord : items.back().chord;
      }
    }
    Report(after, QString::fromUtf8(wing::List<Item>::Table().title) + " : ajout");
  });
  column->addWidget(add);
  layout->addWidget(box);
}

template <typename Item>
void ParameterPanel::MakeItemGroups(ListGroups& list) {
  // Deleted later: an item's own button may be what removes it.
  for (QWidget* old : list.groups->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // The old widgets remain children until the event loop deletes them. Hiding takes them off the
    // screen at once, and clearing their names keeps a findChild by name from returning an old
    // field in place of the new one.
    old->hide();
    old->setObjectName({});
    for (QObject* child : old->findChildren<QObject*>()) child->setObjectName({});
    old->deleteLater();
  }
  // The stored functions hold raw pointers to the old widgets, so they must go with them;
  // otherwise the next Show would refresh deleted boxes.
  list.fields = {};
  const wing::ListTable& table = wing::List<Item>::Table();
  list.count = wing::List<Item>::Items(project_).size();
  for (int i = 0; i < static_cast<int>(list.count); ++i) {
    const QString title = ItemTitle(table, i);
    const QString prefix = QString(table.name) + '.' + QString::number(i + 1);
    auto* group = new QGroupBox(title, list.groups);
    group->setObjectName(prefix);
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const wing::Key& key : wing::List<Item>::Keys()) {
      const QString label = QString::fromUtf8(key.label);
      QWidget* field = MakeField(key, title + " : " + label, i, list.fields);
      field->setToolTip(ToolTip(key));
      form->addRow(label, field);
    }
    auto* remove = new QPushButton("Retirer", group);
    remove->setObjectName(prefix + ".remove");
    remove->setToolTip("Retire cette table [[" + QString(table.name) + "]]");
    // The captured index stays right because removing an item changes the count, and Show then
    // rebuilds all the groups with new numbers. The title is copied too, for the text of the
    // change.
    connect(remove, &QPushButton::clicked, this, [this, i, title] {
      Project after = project_;
      auto& items = wing::List<Item>::Items(after);
      items.erase(items.begin() + i);
      Report(after, QString::fromUtf8(wing::List<Item>::Table().title) + " : retrait, " + title);
    });
    form->addRow(remove);
    list.groups->layout()->addWidget(group);
  }
}

// Widgets send the same signals whether the user or a refresher changed them. The handlers
// therefore need no check of their own: whatever they report during Show stops here.
void ParameterPanel::Report(const Project& after, const QString& what) {
  if (showing_) return;
  emit edited(after, what);
}

// The search also reaches the line edits inside spin boxes and editable combo boxes. setText
// clears the undo history but also the selection and moves the cursor to the end, so fields
// without history are skipped and the cursor is put back in the others.
void ParameterPanel::ForgetTyping() {
  for (QLineEdit* text : findChildren<QLineEdit*>()) {
    if (!text->isUndoAvailable() && !text->isRedoAvailable()) continue;
    const int at = text->cursorPosition();
    text->setText(text->text());  // the same text, without its history
    text->setCursorPosition(at);
  }
}

// Needed where an action leaves the focus in place, as a keyboard shortcut does, because
// editingFinished does not come then. A field matches when it has the focus itself or contains the
// widget that has it.
void ParameterPanel::TakeTyped() {
  const QWidget* focus = QApplication::focusWidget();
  for (const FieldLists* lists : {&fixed_, &spars_.fields, &stations_.fields})
    for (const auto& [field, take] : lists->takers)
      if (field == focus || field->isAncestorOf(focus)) take();
}

// Creates the widget for the key's kind and stores in `into` a refresher that shows project_ and,
// for typed fields, a taker that acts as Enter. Item numbers in names start at 1: section "spar",
// item 0 and key "width" give "spar.1.width", while item -1 leaves the number out, as in
// "tip.chord".
QWidget* ParameterPanel::MakeField(const wing::Key& key, const QString& what, int item,
                                   FieldLists& into) {
  using wing::Kind;
  auto& refreshers_ = into.refreshers;
  auto& takers_ = into.takers;
  const QString name = QString(key.section) + '.' +
                       (item < 0 ? QString() : QString::number(item + 1) + '.') + key.key;
  const wing::Key* k = &key;  // the rows live as long as the program
  switch (wing::KindOf(key)) {
    case Kind::kNumber: {
      QDoubleSpinBox* box = NumberBox(key, this);
      box->setObjectName(name);
      connect(box, &QDoubleSpinBox::valueChanged, this, [this, box, k, item, what](double v) {
        Project after = project_;
        // The reference is into the copy, so project_ stays as it was. With two decimals, a stored
        // 1.2345 shows as 1.23, and a 1.23 coming from the box counts as unchanged, which keeps
        // the hidden digits.
        double& number = Member<double>(*k, after, item);
        // The field rounds to its decimals: a value shown unchanged is no change.
        if (box->textFromValue(number) == box->textFromValue(v)) return;
        number = v;
        Report(after, what);
      });
      // This also comes when typing ended at the old value, where no change is reported and so no
      // Show follows to clear the history.
      connect(box, &QDoubleSpinBox::editingFinished, this, [this] { ForgetTyping(); });
      // interpretText parses the pending text and emits valueChanged if the value differs, so the
      // number goes through the same handler as after Enter.
      takers_.emplace_back(box, [box] { box->interpretText(); });
      refreshers_.push_back(
          [this, box, k, item] { box->setValue(Member<double>(*k, project_, item)); });
      return box;
    }
    case Kind::kOptionalNumber: {
      auto* row = new QWidget(this);
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(0, 0, 0, 0);
      auto* on = new QCheckBox(row);
      on->setObjectName(name + ".on");
      const wing::Key* instead =
          item < 0 ? wing::FindKey(key.section, key.instead_of) : wing::FindSparKey(key.instead_of);
      // (Only the project's keys and a spar's tip position have a key instead.)
      // Without the key, another key's value holds, or none does.
      on->setToolTip(instead ? QString::fromUtf8(key.help) + ", sinon " +
                                   QString::fromStdString(wing::KeyTag(*instead))
                             : QString::fromUtf8(key.help));
      QDoubleSpinBox* box = NumberBox(key, row);
      box->setObjectName(name);
      line->addWidget(on);
      line->addWidget(box, 1);
      connect(box, &QDoubleSpinBox::editingFinished, this, [this] { ForgetTyping(); });
      takers_.emplace_back(box, [box] { box->interpretText(); });
      using Slot = std::optional<double>;
      // Ticking stores the number the box is showing, which the refresher below has set to the
      // value that held without the key. The key therefore starts out without changing the result.
      connect(on, &QCheckBox::toggled, this, [this, box, k, item, what](bool checked) {
        Project after = project_;
        Member<Slot>(*k, after, item) = checked ? Slot(box->value()) : std::nullopt;
        Report(after, what);
      });
      connect(box, &QDoubleSpinBox::valueChanged, this, [this, box, k, item, what](double v) {
        Project after = project_;
        Slot& slot = Member<Slot>(*k, after, item);
        // While the key is left out, the box merely displays a fallback; a change of its number
        // must not create the key, which is the checkbox's part.
        if (!slot || box->textFromValue(*slot) == box->textFromValue(v)) return;
        slot = v;
        Report(after, what);
      });
      refreshers_.push_back([this, on, box, k, item, instead] {
        const Slot value = Member<Slot>(*k, project_, item);
        on->setChecked(value.has_value());
        box->setEnabled(value.has_value());
        // `instead` is read as a plain double, so it must be a key of the number kind. Where there
        // is none, a missing value shows as 0.
        box->setValue(value.value_or(instead ? Member<double>(*instead, project_, item) : 0));
      });
      return row;
    }
    case Kind::kText: {
      if (key.file) {
        auto* row = new QWidget(this);
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        auto* line = new QHBoxLayout;
        auto* file = new QLineEdit(row);
        file->setObjectName(name);
        // The path changes through the two buttons alone, so this field has no pending text and
        // registers no taker.
        file->setReadOnly(true);
        auto* choose = new QToolButton(row);
        choose->setObjectName(name + ".choose");
        choose->setText("...");
        choose->setToolTip("Choisir le fichier");
        auto* naca = new QToolButton(row);
        naca->setObjectName(name + ".naca");
        naca->setText("NACA");
        naca->setToolTip("Choisir un profil NACA intégré, sans fichier");
        line->addWidget(file, 1);
        line->addWidget(choose);
        line->addWidget(naca);
        auto* file_name = new QLabel(row);
        // ShowProfileNames finds this label by its name, "root.profile.name" or
        // "tip.profile.name", so the two must keep the same spelling.
        file_name->setObjectName(name + ".name");
        column->addLayout(line);
        column->addWidget(file_name);
        // The file or built-in profile the user chose, "" when cancelled.
        const auto take = [this, k, item, what](const QString& chosen) {
          if (chosen.isEmpty()) return;
          Project after = project_;
          std::string& text = Member<std::string>(*k, after, item);
          if (text == chosen.toStdString()) return;
          text = chosen.toStdString();
          Report(after, what);
        };
        // Calling an empty std::function throws, so a button whose chooser was not set does
        // nothing.
        connect(choose, &QToolButton::clicked, this, [this, k, take] {
          if (chooseFile) take(chooseFile(*k));
        });
        connect(naca, &QToolButton::clicked, this, [this, k, take] {
          if (chooseBuiltIn) take(chooseBuiltIn(*k));
        });
        refreshers_.push_back([this, file, k, item] {
          file->setText(QString::fromStdString(Member<std::string>(*k, project_, item)));
          // setText leaves the cursor at the end; moving it to 0 brings the start of a long path
          // into view.
          file->setCursorPosition(0);
        });
        return row;
      }
      auto* box = new WheelAfterFocus<QComboBox>(this);
      box->setFocusPolicy(Qt::StrongFocus);
      box->setObjectName(name);
      box->setEditable(true);
      for (const char* suggestion : key.suggestions) box->addItem(suggestion);
      box->setInsertPolicy(QComboBox::NoInsert);
      // The text is normalised before it is compared, so " abc " for a key in capitals becomes
      // "ABC" and is no change if that is stored already. Picking from the list and then leaving
      // the field calls this twice; once Show has brought the new project, the second call finds
      // equal texts and reports nothing.
      const auto take = [this, box, k, item, what] {
        Project after = project_;
        QString typed = box->currentText().trimmed();
        if (k->capitals) typed = typed.toUpper();
        std::string& text = Member<std::string>(*k, after, item);
        if (text != typed.toStdString()) {
          text = typed.toStdString();
          Report(after, what);
        }
        ForgetTyping();
      };
      connect(box, &QComboBox::activated, this, take);
      connect(box->lineEdit(), &QLineEdit::editingFinished, this, take);
      takers_.emplace_back(box, take);
      refreshers_.push_back([this, box, k, item] {
        box->setEditText(QString::fromStdString(Member<std::string>(*k, project_, item)));
      });
      return box;
    }
    case Kind::kBool: {
      auto* box = new QCheckBox(this);
      box->setObjectName(name);
      // toggled comes just when the state really changes, so no comparison with the old value is
      // needed here.
      connect(box, &QCheckBox::toggled, this, [this, k, item, what](bool checked) {
        Project after = project_;
        Member<bool>(*k, after, item) = checked;
        Report(after, what);
      });
      refreshers_.push_back(
          [this, box, k, item] { box->setChecked(Member<bool>(*k, project_, item)); });
      return box;
    }
    case Kind::kOptionalBool: {
      // Partly checked: the key is left out and its default holds.
      auto* box = new QCheckBox(this);
      box->setObjectName(name);
      box->setTristate(true);
      using Slot = std::optional<bool>;
      connect(box, &QCheckBox::stateChanged, this, [this, k, what](int state) {
        Project after = project_;
        const Slot value = state == Qt::PartiallyChecked ? Slot() : Slot(state == Qt::Checked);
        // Unlike Member, this call takes no item, so a key of this kind must belong to the project
        // itself and not to a spar or station.
        Slot& slot = Value<Slot>(*k, after);
        if (slot == value) return;
        slot = value;
        Report(after, what);
      });
      refreshers_.push_back([this, box, k] {
        const Slot value = Value<Slot>(*k, project_);
        box->setCheckState(!value ? Qt::PartiallyChecked : *value ? Qt::Checked : Qt::Unchecked);
      });
      return box;
    }
    case Kind::kPairs: {
      auto* edit = new QLineEdit(this);
      edit->setObjectName(name);
      edit->setPlaceholderText("vitesse saignée; ... (vide : saignée fixe)");
      using Pairs = std::vector<wing::KerfPoint>;
      // Unreadable text leaves the project alone: the failure is kept in unread_ under its key,
      // and the field is coloured. Readable text clears both before any change is reported.
      const auto take = [this, edit, k, item, what] {
        Project after = project_;
        Pairs& pairs = Member<Pairs>(*k, after, item);
        if (!ReadKerfModel(edit->text(), pairs)) {
          const QString example = KerfModelText({{2, 1.6}, {4, 1.2}});
          const std::string why = wing::KeyTag(*k) + " : « " + edit->text().toStdString() +
                                  " » ne se lit pas : des paires « vitesse saignée » séparées "
                                  "par « ; » sont attendues, par exemple « " +
                                  example.toStdString() + " »";
          edit->setStyleSheet("background: " + UnreadableFieldColour(edit->palette()).name());
          edit->setToolTip(QString::fromStdString(why));
          // Indexing creates an empty entry for a new key, and `why` is never empty, so a first
          // failure is signalled. Leaving the field again with the same bad text gives the same
          // message and no second signal.
          if (unread_[k] != why) {
            unread_[k] = why;
            emit unreadChanged();
          }
          return;
        }
        edit->setStyleSheet({});
        edit->setToolTip(ToolTip(*k));
        if (unread_.erase(k) > 0) emit unreadChanged();
        // The parsed pairs are compared, not their text, so retyping "2 1.6" as "2 1.60" makes no
        // undo step.
        if (pairs != Member<Pairs>(*k, project_, item)) Report(after, what);
        ForgetTyping();
      };
      connect(edit, &QLineEdit::editingFinished, this, take);
      takers_.emplace_back(edit, take);
      // An unreadable text stays while the project's value is the one it was typed over.
      auto shown = std::make_shared<Pairs>();
      // The last shown model is held through a shared pointer because a lambda that is not mutable
      // cannot assign to a value it captured by copy.
      refreshers_.push_back([this, edit, k, item, shown] {
        const Pairs& now = Member<Pairs>(*k, project_, item);
        // If "2 1.6" was overtyped with "2 x" and the user then changes another field, the model
        // is still equal and the bad text stays. An undo that brings a different model goes past
        // this line, replaces the text and drops the failure.
        if (unread_.count(k) > 0 && now == *shown) return;
        *shown = now;
        if (unread_.erase(k) > 0) emit unreadChanged();
        edit->setStyleSheet({});
        edit->setToolTip(ToolTip(*k));
        edit->setText(KerfModelText(now));
      });
      return edit;
    }
    case Kind::kChoice: {
      auto* box = new WheelAfterFocus<QComboBox>(this);
      box->setFocusPolicy(Qt::StrongFocus);
      box->setObjectName(name);
      for (const wing::Choice& choice : key.choices) box->addItem(QString::fromUtf8(choice.label));
      connect(box, &QComboBox::currentIndexChanged, this, [this, k, item, what](int index) {
        // A combo box reports -1 when nothing is selected, which is no choice to store.
        if (index < 0 || index == ChoiceIndex(*k, project_, item)) return;
        Project after = project_;
        SetChoice(*k, after, item, index);
        Report(after, what);
      });
      refreshers_.push_back(
          [this, box, k, item] { box->setCurrentIndex(ChoiceIndex(*k, project_, item)); });
      return box;
    }
  }
  // A kind without a case above still gets an empty widget, because the callers set a tooltip on
  // the result and add it to a form straight away.
  return new QWidget(this);
}

// The order matters: project_ is set first because the group builder and the refreshers read it,
// and showing_ goes up before any widget is touched. Groups are rebuilt ahead of the refresh so
// that new fields are filled in the same pass.
void ParameterPanel::Show(const Project& project) {
  project_ = project;
  showing_ = true;
  // The count starts at the largest size_t, so the first Show builds the groups even for an empty
  // list. With an equal count the widgets are kept and just refreshed.
  if (spars_.count != project_.spars.size()) MakeItemGroups<wing::Spar>(spars_);
  if (stations_.count != project_.stations.size()) MakeItemGroups<wing::Station>(stations_);
  for (const FieldLists* lists : {&fixed_, &spars_.fields, &stations_.fields})
    for (const auto& refresh : lists->refreshers) refresh();
  // This runs after the refreshers. For an optional number the field is the whole row, so
  // switching it off disables its checkbox and its box together, whatever the refresher set for
  // the box.
  for (const auto& [key, field] : fields_) {
    const wing::Key* by = wing::ExcludedBy(*key, project_);
    const bool planform = wing::FromPlanform(*key, project_);
    field->setEnabled(by == nullptr && !planform);
    field->setToolTip(by ? ToolTip(*key) + "\nSans effet tant que " +
                               QString::fromStdString(wing::KeyTag(*by)) + " est donné"
                      : planform ? ToolTip(*key) + "\nDonné par les stations du plan de l'aile"
                                 : ToolTip(*key));
  }
  showing_ = false;
  ForgetTyping();
}

// Walking fields_ gives the failures in the order of the panel; unread_ is sorted by key address,
// which means nothing to the user.
std::vector<wing::Failure> ParameterPanel::Unread() const {
  std::vector<wing::Failure> failures;
  for (const auto& [key, field] : fields_)
    if (const auto found = unread_.find(key); found != unread_.end())
      failures.push_back(wing::KeyFailure(key->section, key->key, found->second));
  return failures;
}

void ParameterPanel::ShowProfileNames(const QString& root, const QString& tip) {
  for (const auto& [section, name] : {std::pair{"root", root}, std::pair{"tip", tip}}) {
    // The label exists just where the key table has a file key of that name, so a missing one is
    // passed over.
    if (auto* label = findChild<QLabel*>(QString(section) + ".profile.name"))
      label->setText(name.isEmpty() ? QString("(profil non lu)") : name);
  }
}

}  // namespace filtrac::aile
