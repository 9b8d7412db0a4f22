// Runs the engine off the window's thread: the window asks for a project's job and goes on;
// the job arrives later as a signal. While one runs, only the latest request waits, so a burst
// of changes costs one run after the current one, never a queue.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <memory>
#include <optional>

#include "aile/job.h"

namespace filtrac::aile {

class EngineRunner : public QObject {
  Q_OBJECT

 public:
  explicit EngineRunner(QObject* parent = nullptr);
  ~EngineRunner() override;

  void Run(const wing::Project& project);
  // A run is under way or waiting.
  bool busy() const { return running_; }

 signals:
  // The job of the latest project asked for; older ones are dropped.
  void finished(std::shared_ptr<const Job> job);

 private:
  void Start(const wing::Project& project);
  void Done();

  QFutureWatcher<Job> watcher_;
  std::optional<wing::Project> pending_;
  // From a start to its job's signal: the watcher stops running before its signal arrives.
  bool running_ = false;
  wing::Project running_project_;
};

}  // namespace filtrac::aile
