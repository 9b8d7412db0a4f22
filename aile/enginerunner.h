// Runs the engine off the window's thread: the window asks for a project's job and goes on;
// the job arrives later as a signal. A new request stops the run under way at its next check
// (wing/stop.h) and runs the new project as soon as it has stopped, so a burst of changes
// costs one run of the latest, never a queue, and a stale run never holds up the new one.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "wing/job.h"

namespace filtrac::aile {

class EngineRunner : public QObject {
  Q_OBJECT

 public:
  explicit EngineRunner(QObject* parent = nullptr);
  // Stops the run under way, as `Stop` does.
  ~EngineRunner() override;

  // What a run does: `wing::RunJob` unless replaced (tests give runs of their own length).
  using JobFunction = std::function<wing::Job(const wing::Project&, const std::stop_token&)>;
  void SetJobFunction(JobFunction run) { run_job_ = std::move(run); }

  void Run(const wing::Project& project);
  // Stops the run under way and waits for its thread, which ends within milliseconds; the
  // project waiting after it is dropped, and no job is reported.
  void Stop();
  // A run is under way or waiting.
  bool busy() const { return running_; }

 signals:
  // The job of the latest project asked for; the stopped ones are never reported.
  void finished(std::shared_ptr<const wing::Job> job);
  // A run ended early, stopped by a newer project or by `Stop`.
  void stopped();

 private:
  void Start(const wing::Project& project);
  // On the window's thread, once the run numbered `run` has ended.
  void Done(int run);

  JobFunction run_job_ = [](const wing::Project& project, const std::stop_token& stop) {
    return wing::RunJob(project, stop);
  };
  std::jthread thread_;
  std::shared_ptr<wing::Job> job_;  // the run's job, filled by its thread before it ends
  std::optional<wing::Project> pending_;
  bool running_ = false;
  int run_ = 0;  // counts the runs started, so that a stopped run's late report is known
};

}  // namespace filtrac::aile
