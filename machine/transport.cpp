/*
 * Carries bytes between the event loop and a Qt serial port or TCP socket, and turns the errors of
 * either into a French reason. MakeTransport picks the class from the port's name, and the caller
 * then sees only the Transport interface. In both classes open_ gates the traffic: a write before
 * the link is up, or after it is closed or lost, is dropped silently. It also sorts errors, since
 * a link that never came up goes to Fail and one that was up goes to Lose. Both put their signal
 * off to the event loop.
 */
#include "machine/transport.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTcpSocket>
#include <QTimer>

namespace filtrac::machine {

namespace {

// Why a port would not open or failed, in French; Qt's own text for the rest.
QString SerialReason(const QSerialPort& port) {
  switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
      return QStringLiteral("périphérique introuvable");
    case QSerialPort::PermissionError:
      return QStringLiteral("accès refusé (déjà ouvert, ou pas membre du groupe dialout)");
    case QSerialPort::ResourceError:
      return QStringLiteral("périphérique débranché ou inaccessible");
    default:
      return port.errorString();
  }
}

QString SocketReason(const QTcpSocket& socket) {
  switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
      return QStringLiteral("connexion refusée");
    case QAbstractSocket::RemoteHostClosedError:
      return QStringLiteral("connexion fermée par le contrôleur");
    case QAbstractSocket::HostNotFoundError:
      return QStringLiteral("hôte introuvable");
    case QAbstractSocket::SocketTimeoutError:
      return QStringLiteral("délai dépassé");
    case QAbstractSocket::NetworkError:
      return QStringLiteral("erreur du réseau");
    default:
      return socket.errorString();
  }
}

class SerialTransport : public Transport {
 public:
  SerialTransport(const QString& name, int baud) : port_(name), name_(name), baud_(baud) {
    // Not while closing: the wait for the last bytes to go out reads too.
    connect(&port_, &QSerialPort::readyRead, this, [this] {
      if (open_) emit received(port_.readAll());
    });
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
      if (e == QSerialPort::NoError || !open_) return;
      // An expired wait says nothing about the link itself, so the port stays open.
      if (e == QSerialPort::TimeoutError) return;
      // Cleared before the port is closed, so that an error or bytes arriving during the close are
      // ignored.
      open_ = false;
      // Read before close(), which resets the device's error text.
      const QString reason = SerialReason(port_);
      port_.close();
      Lose(reason);
    });
  }

  void open() override {
    port_.setBaudRate(baud_);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    // A failed open also raises errorOccurred, which the slot ignores because open_ is still
    // false; the failure is reported from here alone.
    if (!port_.open(QIODevice::ReadWrite)) {
      Fail(SerialReason(port_));
      return;
    }
    open_ = true;
    QTimer::singleShot(0, this, [this] { emit opened(); });
  }

  void write(const QByteArray& bytes) override {
    // Out at once, not when the event loop next runs: a feed hold must not wait.
    if (open_ && port_.write(bytes) > 0) port_.flush();
  }

  void close() override {
    open_ = false;
    if (port_.isOpen()) {
      // Closing drops what is still unsent, so the last bytes get up to 200 ms to leave; the
      // caller is blocked meanwhile.
      port_.waitForBytesWritten(200);
      port_.close();
    }
  }

  QString name() const override { return name_; }

 private:
  QSerialPort port_;
  QString name_;
  int baud_;
  bool open_ = false;
};

class TcpTransport : public Transport {
 public:
  TcpTransport(const QString& name, const QString& host, quint16 port)
      : name_(name), host_(host), port_(port) {
    connect(&socket_, &QTcpSocket::connected, this, [this] {
      // No Nagle delay: a real-time byte after another would wait for its acknowledgement.
      // (The option only holds once the socket is connected.)
      socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
      open_ = true;
      emit opened();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] { emit received(socket_.readAll()); });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
      if (closed_) return;
      const QString reason = SocketReason(socket_);
      if (open_) {
        open_ = false;
        Lose(reason);
      } else if (!failed_) {
        failed_ = true;
        Fail(reason);
      }
    });
  }

  void open() override {
    // Port 0 is how MakeTransport marks an address it could not read; the error waits until here
    // because only then is a slot likely to be connected.
    if (port_ == 0) return Fail(QStringLiteral("adresse attendue sous la forme tcp:HÔTE:PORT"));
    socket_.connectToHost(host_, port_);
  }

  void write(const QByteArray& bytes) override {
    if (open_ && socket_.write(bytes) > 0) socket_.flush();
  }

  void close() override {
    open_ = false;
    closed_ = true;  // a last write that fails is no news
    // Hands the system what it will take without waiting; abort() then discards the rest.
    socket_.flush();
    socket_.abort();
  }

  QString name() const override { return name_; }

 private:
  QTcpSocket socket_;
  QString name_;
  QString host_;
  quint16 port_;
  bool open_ = false;
  bool failed_ = false;
  bool closed_ = false;
};

}  // namespace

void Transport::Fail(const QString& reason) {
  // The reason is captured by copy, as the caller's string may be gone when the timer fires. With
  // this object as the timer's context, nothing is emitted if it is destroyed first.
  QTimer::singleShot(0, this, [this, reason] { emit failed(reason); });
}

void Transport::Lose(const QString& reason) {
  QTimer::singleShot(0, this, [this, reason] { emit lost(reason); });
}

QStringList SerialPortNames() {
  QStringList names;
  for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
    names << port.systemLocation();
  return names;
}

std::unique_ptr<Transport> MakeTransport(const QString& port, int baud) {
  if (port.startsWith(QLatin1String("tcp:"))) {
    const QString rest = port.mid(4);
    // The last colon splits host from port, so a host that itself contains colons stays whole:
    // "tcp:cnc:23" gives "cnc" and 23.
    const int colon = rest.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const uint number = colon > 0 ? rest.mid(colon + 1).toUInt(&ok) : 0;
    return std::make_unique<TcpTransport>(port, colon > 0 ? rest.left(colon) : rest,
                                          ok && number < 65536 ? quint16(number) : 0);
  }
  return std::make_unique<SerialTransport>(port, baud);
}

}  // namespace filtrac::machine
