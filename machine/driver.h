// The protocol over a link, in Qt's event loop: what a window or the command drives. It feeds
// the session the link's bytes and a 20 ms clock, writes what the session gives, and turns its
// events into signals.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

#include "machine/session.h"
#include "machine/transport.h"

namespace filtrac::machine {

class Driver : public QObject {
  Q_OBJECT

 public:
  explicit Driver(QObject* parent = nullptr);
  ~Driver() override;

  // Opens `port` ("/dev/ttyUSB0" or "tcp:HOST:PORT"); ready() follows once GRBL has greeted.
  void connectTo(const QString& port, int baud = kDefaultBaud);
  // Closes the link; with a job running or the wire heated by hand, holds, turns the wire off
  // and resets the controller first (stop() first keeps the position: a reset while moving
  // loses it). Destroying the driver does the same.
  void disconnectFrom();

  void start(Program program, int from_line = 1, bool check = false);
  void pause();
  void resume();
  void stop();
  void command(const QString& line);
  void jogCancel();
  void reset();
  void setTowerAxes(const QString& axes);

  const Session* session() const { return session_.get(); }
  // The run's time since start(), in seconds.
  double elapsed() const { return run_.isValid() ? run_.elapsed() / 1000.0 : 0; }

 signals:
  void openFailed(const QString& port, const QString& reason);
  void ready(const QString& greeting, int rx);
  void status(const QString& state, std::optional<filtrac::machine::Towers> towers);
  void lineDone(int line);
  void refused(int line, int code, const QString& text);
  void notice(const QString& text);
  void finished(int refused);
  void fault(const QString& text);

 private:
  Ms now() const { return clock_.elapsed(); }
  void flush();
  // Closes the link safely (see disconnectFrom) and gives the closed transport to delete.
  std::unique_ptr<Transport> Close();

  std::unique_ptr<Transport> transport_;
  std::unique_ptr<Session> session_;
  QTimer ticks_;
  QElapsedTimer clock_;
  QElapsedTimer run_;
  std::string tower_axes_;
};

}  // namespace filtrac::machine
