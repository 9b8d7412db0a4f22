// The parameter panel: one field per key of the project file (wing/schema.h), grouped by the
// file's sections (Machine, Bloc, Emplanture, Saumon, Découpe, G-code), each with its unit and
// range, then the spars and the planform's stations: a group per `[[spar]]` ("spar.1", its
// fields "spar.1.width") or `[[wing.station]]` ("wing.station.1") with a button that removes
// it, and one that adds an item. With stations, the faces' keys they give are off. A field is named
// "<section>.<key>"
// ("tip.chord"); its tooltip gives the key's help and the key as the file spells it. A key out of
// force (a fixed kerf beside a kerf model) has its field off, so that the project never gives two
// keys that exclude each other.
//
// The panel shows a project and reports each change the user makes as the whole project
// after it; the window decides what becomes of it (the undo history).
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "wing/failure.h"
#include "wing/project.h"
#include "wing/schema.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace filtrac::aile {

class ParameterPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ParameterPanel(QWidget* parent = nullptr);

  // Every field shows `project`; no change is reported.
  void Show(const wing::Project& project);
  // The profiles' names beside their files ("" when unread).
  void ShowProfileNames(const QString& root, const QString& tip);
  // Takes the value typed into the field that has the keyboard, as Enter would.
  void TakeTyped();
  // The fields whose text cannot be read, each a failure of its key; such a text stays in its
  // field until it reads or the project's value changes.
  std::vector<wing::Failure> Unread() const;

  // Asks for the file of a key ("root" "profile"); "" when the user cancels.
  std::function<QString(const wing::Key& key)> chooseFile;
  // Asks for a built-in profile of a key ("naca:2412"); "" when the user cancels.
  std::function<QString(const wing::Key& key)> chooseBuiltIn;

 signals:
  // The project after one change by the user, and what changed ("Saumon : Corde").
  void edited(const wing::Project& after, const QString& what);
  // A field's text became unreadable, or readable again.
  void unreadChanged();

 private:
  // What keeps a group of fields up to date: each field's refresher and Enter.
  struct FieldLists {
    std::vector<std::function<void()>> refreshers;                   // each field from `project_`
    std::vector<std::pair<QWidget*, std::function<void()>>> takers;  // each typed field's Enter
  };
  // The key's field, of the project (`item` < 0) or of spar `item`, kept by `into`.
  QWidget* MakeField(const wing::Key& key, const QString& what, int item, FieldLists& into);
  // The groups of a list's items, made again when their number changes.
  struct ListGroups {
    QWidget* groups = nullptr;  // holds a group per item
    FieldLists fields;
    std::size_t count = static_cast<std::size_t>(-1);  // items shown
  };
  // A list's box and its button that adds an item.
  template <typename Item>
  void MakeList(ListGroups& list, QVBoxLayout* layout, const char* add_text, const char* add_help);
  // A group per item of `project_`, "spar.1" for the first spar, its fields "spar.1.width".
  template <typename Item>
  void MakeItemGroups(ListGroups& list);
  void Report(const wing::Project& after, const QString& what);
  // Once a value is taken or shown, the fields' own undo forgets their typing: Ctrl+Z then
  // undoes the project's last change.
  void ForgetTyping();

  wing::Project project_;
  FieldLists fixed_;  // the sections' fields
  ListGroups spars_;
  ListGroups stations_;
  std::vector<std::pair<const wing::Key*, QWidget*>> fields_;  // off while out of force
  bool showing_ = false;                            // changes made by `Show` are not edits
  std::map<const wing::Key*, std::string> unread_;  // a text's failure, by key
};

// The kerf model as its field shows it: "2 1.6; 4 1.2" (speed and kerf, pairs apart by ";"),
// in the locale's numbers. Reading fails (false) on anything else.
QString KerfModelText(const std::vector<wing::KerfPoint>& model);
bool ReadKerfModel(const QString& text, std::vector<wing::KerfPoint>& model);

}  // namespace filtrac::aile
