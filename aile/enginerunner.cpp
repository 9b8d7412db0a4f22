#include "aile/enginerunner.h"

#include <QtConcurrent/QtConcurrentRun>

namespace filtrac::aile {

EngineRunner::EngineRunner(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFutureWatcher<Job>::finished, this, &EngineRunner::Done);
}

EngineRunner::~EngineRunner() {
  watcher_.waitForFinished();
}

void EngineRunner::Run(const wing::Project& project) {
  if (running_) {
    pending_ = project;
    return;
  }
  Start(project);
}

void EngineRunner::Start(const wing::Project& project) {
  running_ = true;
  running_project_ = project;
  watcher_.setFuture(QtConcurrent::run([project] { return RunJob(project); }));
}

void EngineRunner::Done() {
  if (pending_) {
    const wing::Project next = std::move(*pending_);
    pending_.reset();
    Start(next);
    return;
  }
  running_ = false;
  auto job = std::make_shared<Job>();
  try {
    *job = watcher_.result();
  } catch (const std::exception& e) {
    // The run failed as a whole (out of memory, say): shown like any failure, and the
    // next change runs again.
    job->project = running_project_;
    job->result.failures.push_back({std::nullopt, std::nullopt, e.what()});
  }
  emit finished(job);
}

}  // namespace filtrac::aile
