#include "app/ExerciseCheck.h"

#include <exception>

namespace tavrin {

std::string checkReport(const exercise::ProgramResult& result) {
  std::string out;
  for (const std::string& warning : result.warnings) out += "warning: " + warning + "\r\n";
  if (!result.error.empty()) out += "Every case fails: " + result.error + "\r\n";
  std::size_t listed = 0;
  for (const exercise::CaseResult& c : result.cases) {
    if (++listed > kMostListedCases) break;
    out += (c.passed ? "PASS  " : "FAIL  ") + c.name + "\r\n";
    if (!result.error.empty()) continue;  // the one reason, written above
    std::size_t shown = 0;
    for (const std::string& difference : c.differences) {
      if (++shown > kMostListedDifferences) {
        out += "        and " + std::to_string(c.differences.size() - kMostListedDifferences) + " more differences\r\n";
        break;
      }
      out += "        " + difference + "\r\n";
    }
  }
  const std::size_t passed = result.passed();
  if (result.cases.size() > kMostListedCases) {
    const std::size_t rest = result.cases.size() - kMostListedCases;
    std::size_t restPassed = 0;
    for (std::size_t i = kMostListedCases; i < result.cases.size(); ++i) restPassed += result.cases[i].passed ? 1 : 0;
    out += "and " + std::to_string(rest) + " more cases, of which " + std::to_string(rest - restPassed) + " fail\r\n";
  }
  out += std::to_string(passed) + " of " + std::to_string(result.cases.size()) +
         (result.cases.size() == 1 ? " case passes." : " cases pass.");
  if (passed < result.cases.size() && result.error.empty()) {
    out += " Load Failing Case in the window's menu (right button) presets a failing case for Step.";
  }
  return out + "\r\n";
}

ExerciseCheck::~ExerciseCheck() { letGo(); }

void ExerciseCheck::letGo() {
  if (!worker_.joinable()) return;
  // The cases give up within a few milliseconds of the core's time.
  if (job_) job_->cancel.store(true, std::memory_order_relaxed);
  worker_.join();
  job_.reset();
}

void ExerciseCheck::start(exercise::Exercise exercise, std::string exerciseName, exercise::ProgramSource program) {
  letGo();
  auto job = std::make_shared<Job>();
  job->exercise = std::move(exercise);
  job->program = std::move(program);
  worker_ = std::thread([job] {
    try {
      job->result = exercise::checkProgram(job->exercise, job->program, 0, &job->cancel);
    } catch (const std::exception& e) {
      job->result = {};
      job->result.name = job->program.name;
      job->result.error = std::string("the check failed: ") + e.what();
      job->result.cases.resize(job->exercise.cases.size());
      for (std::size_t i = 0; i < job->exercise.cases.size(); ++i) {
        job->result.cases[i].name = job->exercise.cases[i].name;
      }
    }
    job->done.store(true, std::memory_order_release);
  });
  job_ = std::move(job);
  jobName_ = std::move(exerciseName);
}

bool ExerciseCheck::running() const { return job_ != nullptr; }

std::optional<std::string> ExerciseCheck::takeReport() {
  if (!job_ || !job_->done.load(std::memory_order_acquire)) return std::nullopt;
  worker_.join();
  done_ = std::move(job_);
  doneName_ = std::move(jobName_);
  return checkReport(done_->result);
}

std::vector<std::size_t> ExerciseCheck::failingCases() const {
  std::vector<std::size_t> out;
  if (!done_ || !done_->result.error.empty()) return out;
  for (std::size_t i = 0; i < done_->result.cases.size() && out.size() < kMostFailingCases; ++i) {
    if (!done_->result.cases[i].passed) out.push_back(i);
  }
  return out;
}

const exercise::Exercise* ExerciseCheck::exercise() const { return done_ ? &done_->exercise : nullptr; }

}  // namespace tavrin
