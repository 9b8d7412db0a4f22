#include "machine/driver.h"

#include "machine/codes.h"

namespace filtrac::machine {

Driver::Driver(QObject* parent) : QObject(parent) {
  clock_.start();
  ticks_.setInterval(20);
  connect(&ticks_, &QTimer::timeout, this, [this] {
    if (!session_) return;
    session_->Tick(now());
    flush();
  });
}

// Destroying the driver closes the link as disconnectFrom() does: never with the wire left hot.
Driver::~Driver() {
  // Deleted now, not later: no event loop may run after the driver goes.
  Close().reset();
}

void Driver::connectTo(const QString& port, int baud) {
  disconnectFrom();
  transport_ = MakeTransport(port, baud);
  connect(transport_.get(), &Transport::failed, this,
          [this, port](const QString& reason) { emit openFailed(port, reason); });
  connect(transport_.get(), &Transport::opened, this, [this] {
    session_ = std::make_unique<Session>(now());
    session_->SetTowerAxes(tower_axes_);
    ticks_.start();
  });
  connect(transport_.get(), &Transport::received, this, [this](const QByteArray& bytes) {
    if (!session_) return;
    session_->Receive(std::string_view(bytes.constData(), bytes.size()), now());
    flush();
  });
  connect(transport_.get(), &Transport::lost, this, [this](const QString& reason) {
    if (!session_) return;
    session_->LinkLost(reason.toStdString(), now());
    flush();
  });
  transport_->open();
}

void Driver::disconnectFrom() {
  // This may run inside one of the link's own signals: it goes once they have returned.
  if (std::unique_ptr<Transport> closed = Close()) closed.release()->deleteLater();
}

std::unique_ptr<Transport> Driver::Close() {
  ticks_.stop();
  if (transport_ && session_) {
    // Leaving a hot wire behind: hold, wire off and reset; closing sends them out first.
    session_->Abandon();
    const std::string out = session_->TakeOutput();
    if (!out.empty()) transport_->write(QByteArray(out.data(), qsizetype(out.size())));
  }
  if (transport_) {
    transport_->disconnect(this);
    transport_->close();
  }
  session_.reset();
  return std::move(transport_);
}

void Driver::start(Program program, int from_line, bool check) {
  if (!session_) return;
  run_.start();
  session_->Start(std::move(program), from_line, check, now());
  flush();
}

void Driver::pause() {
  if (session_) session_->Pause(now());
  flush();
}

void Driver::resume() {
  if (session_) session_->Resume(now());
  flush();
}

void Driver::stop() {
  if (session_) session_->Stop(now());
  flush();
}

void Driver::command(const QString& line) {
  if (session_) session_->Command(line.toStdString());
  flush();
}

void Driver::jogCancel() {
  if (session_) session_->JogCancel();
  flush();
}

void Driver::reset() {
  if (session_) session_->Reset();
  flush();
}

void Driver::setTowerAxes(const QString& axes) {
  tower_axes_ = axes.toStdString();
  if (session_) session_->SetTowerAxes(tower_axes_);
}

// Writes what the session gives, then tells its events; a slot may end the session.
void Driver::flush() {
  if (!session_) return;
  const std::string out = session_->TakeOutput();
  if (!out.empty() && transport_) transport_->write(QByteArray(out.data(), qsizetype(out.size())));
  for (const Event& e : session_->TakeEvents()) {
    const QString text = QString::fromStdString(e.text);
    switch (e.kind) {
      case EventKind::kReady:
        emit ready(text, e.code);
        break;
      case EventKind::kStatus:
        emit status(QString::fromStdString(StateText(session_->state())), session_->towers());
        break;
      case EventKind::kLineDone:
        emit lineDone(e.line);
        break;
      case EventKind::kRefused:
        emit refused(e.line, e.code, text);
        break;
      case EventKind::kNotice:
        emit notice(text);
        break;
      case EventKind::kFinished:
        emit finished(e.code);
        break;
      case EventKind::kFault:
        emit fault(text);
        break;
    }
    if (!session_) return;
  }
}

}  // namespace filtrac::machine
