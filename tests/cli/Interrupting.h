#pragma once

// Runs tavrin-cli as a child, waits until it is busy running instructions, sends it
// SIGINT as Ctrl+C would, and collects what it wrote and its exit status. Every wait is
// bounded: a child that never gets busy or never ends is killed and the result says so,
// so that a fault fails the test instead of hanging the suite.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/Process.h"

namespace tavrin::test {

struct InterruptedRun {
  ProcessResult result;
  bool interrupted = false;  // SIGINT was sent while the child was busy
};

// The CPU time (user and system, in clock ticks) the process has used so far.
inline long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  const auto close = stat.rfind(')');  // the command's name may hold blanks
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// `input` is written to the child's standard input, which is then closed. SIGINT goes
// out once the child has used `busyTicks` ticks of CPU time: by then it runs the long
// command, since reading a program and a few commands takes far less.
inline InterruptedRun interruptWhenBusy(const std::vector<std::string>& args, const std::string& input,
                                        long busyTicks = 20) {
  InterruptedRun run;
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TAVRIN_CLI_PATH));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TAVRIN_CLI_PATH, argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  signal(SIGPIPE, SIG_IGN);
  // A few short lines fit into the pipe at once.
  if (!input.empty() && write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    run.result.err = "could not write the input";
  }
  close(in[1]);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  bool outOpen = true, errOpen = true;
  char buffer[65536];
  while (outOpen || errOpen) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      run.result.timedOut = true;
      break;
    }
    if (!run.interrupted && cpuTicks(pid) >= busyTicks) {
      kill(pid, SIGINT);
      run.interrupted = true;
    }
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    const int ready = poll(fds, 2, 10);
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      bool& open = i == 0 ? outOpen : errOpen;
      std::string& text = i == 0 ? run.result.out : run.result.err;
      if (!open || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
      else open = false;
    }
  }
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.result.status = WEXITSTATUS(status);
  return run;
}

}  // namespace tavrin::test
