// The link to the controller, a serial port or a TCP connection, behind one interface; the
// protocol (session.h) never sees which. Its signals come from the event loop, never from
// within open(), write() or close(): a slot may end the session that called write().
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace filtrac::machine {

class Transport : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // Opens the link; opened() or failed() follows, from the event loop.
  virtual void open() = 0;
  virtual void write(const QByteArray& bytes) = 0;
  virtual void close() = 0;
  // What the user calls the link: "/dev/ttyUSB0", "tcp:192.168.1.20:23".
  virtual QString name() const = 0;

 signals:
  void opened();
  void failed(const QString& reason);  // could not open
  void received(const QByteArray& bytes);
  void lost(const QString& reason);  // closed or failed once open

 protected:
  // failed() and lost() once the event loop runs again: a write into a dead link fails within
  // the write.
  void Fail(const QString& reason);
  void Lose(const QString& reason);
};

// The default speed of a serial port, 8N1.
constexpr int kDefaultBaud = 115200;

// The serial ports the system has, as "/dev/ttyUSB0", for a window's list.
QStringList SerialPortNames();

// A TCP link for "tcp:HOST:PORT", a serial port for any other name.
std::unique_ptr<Transport> MakeTransport(const QString& port, int baud = kDefaultBaud);

}  // namespace filtrac::machine
