/*
 * Shows a modal Qt file dialog and returns the first name chosen, or an empty string when it is
 * cancelled or gives none; the caller waits until the dialog closes.
 */
#include "aile/filechooser.h"

#include <QFileDialog>

namespace filtrac::aile {

QString FileChooser::OpenFile(QWidget* parent, const QString& title, const QString& start,
                              const QString& filter) {
  QFileDialog dialog(parent, title, start, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QString FileChooser::SaveFile(QWidget* parent, const QString& title, const QString& start,
                              const QString& filter, const QString& suffix) {
  QFileDialog dialog(parent, title, start, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt adds it only to a name without an extension: with "svg", "aile" becomes "aile.svg" while
  // "aile.cut" stays.
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace filtrac::aile
