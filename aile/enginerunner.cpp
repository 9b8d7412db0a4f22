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
  emit finished(std::make_shared<const Job>(watcher_.result()));
}

}  // namespace filtrac::aile
