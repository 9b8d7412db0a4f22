#include "aile/enginerunner.h"

#include <exception>

namespace filtrac::aile {

EngineRunner::EngineRunner(QObject* parent) : QObject(parent) {}

EngineRunner::~EngineRunner() {
  const QSignalBlocker quiet(this);  // whoever listens may be going too
  Stop();
}

void EngineRunner::Run(const wing::Project& project) {
  if (running_) {
    pending_ = project;
    thread_.request_stop();
    return;
  }
  Start(project);
}

void EngineRunner::Start(const wing::Project& project) {
  running_ = true;
  const int run = ++run_;
  auto job = std::make_shared<wing::Job>();
  job_ = job;
  // The previous thread has already reported its end, so this join is at once.
  thread_ = std::jthread([this, project, job, run, run_job = run_job_](std::stop_token stop) {
    try {
      *job = run_job(project, stop);
    } catch (const std::exception& e) {
      // The run failed as a whole (out of memory, say): shown like any failure, and the
      // next change runs again.
      *job = wing::Job();
      job->project = project;
      job->result.failures.push_back({std::nullopt, std::nullopt, e.what()});
    }
    QMetaObject::invokeMethod(
        this, [this, run] { Done(run); }, Qt::QueuedConnection);
  });
}

void EngineRunner::Done(int run) {
  if (run != run_) return;  // a run that `Stop` already waited for
  thread_.join();
  running_ = false;
  if (job_->stopped) emit stopped();
  if (pending_) {
    const wing::Project next = std::move(*pending_);
    pending_.reset();
    Start(next);
    return;
  }
  if (!job_->stopped) emit finished(job_);
}

void EngineRunner::Stop() {
  pending_.reset();
  if (!running_) return;
  thread_.request_stop();
  thread_.join();
  ++run_;  // its report, already queued or not, is dropped
  running_ = false;
  if (job_->stopped) emit stopped();
}

}  // namespace filtrac::aile
