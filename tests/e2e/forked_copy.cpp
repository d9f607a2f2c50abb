#include "e2e/forked_copy.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace planned {

namespace {

bool InCopy = false;

// Says why (the copy that saw it, on the terminal all the copies share) and ends this process:
// a copy passes `BrokenOutcome` on, the first process exits with `BrokenExit`. `why` is null where
// a later copy already said it.
[[noreturn]] void Break(const char* why) {
  if (why != nullptr) {
    std::fprintf(stderr,
                 "planner: %s; the search cannot go on (a copy that did not end by itself tells "
                 "nothing of its way). Take the plan on again from its last mark.\n",
                 why);
  }
  std::fflush(stderr);
  if (InCopy) _exit(BrokenOutcome);
  std::exit(BrokenExit);
}

}  // namespace

int CopiesDeep = 0;

bool Carry(int* outcome) {
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    InCopy = true;
    ++CopiesDeep;
    return true;
  }
  char why[160];
  if (child < 0) {
    std::snprintf(why, sizeof why, "no copy could be forked (%s)", std::strerror(errno));
    Break(why);
  }
  int status = 0;
  pid_t ended;
  do ended = waitpid(child, &status, 0);
  while (ended < 0 && errno == EINTR);
  if (ended != child) {
    std::snprintf(why, sizeof why, "a copy could not be waited for (%s)", std::strerror(errno));
    Break(why);
  }
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    std::snprintf(why, sizeof why, "a copy was ended by signal %d (%s)%s", signal,
                  strsignal(signal),
                  signal == SIGKILL ? ": most often the system out of memory" : "");
    Break(why);
  }
  if (!WIFEXITED(status)) Break("a copy ended in a way that is not an exit");
  if (WEXITSTATUS(status) == BrokenOutcome) Break(nullptr);
  *outcome = WEXITSTATUS(status);
  return false;
}

void ActAsCopy() {
  InCopy = true;
}

void PassOn(int outcome) {
  std::fflush(stderr);
  _exit(outcome);
}

}  // namespace planned
