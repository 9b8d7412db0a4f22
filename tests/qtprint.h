// How the widget tests of every window print Qt strings in their failures: as text, not as
// code units.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* os) {
  *os << '[' << texts.join(" | ").toStdString() << ']';
}
