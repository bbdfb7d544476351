#pragma once
// Runs a helper program in a process of its own, in a given working directory and with a given
// LD_LIBRARY_PATH: the system loader reads that variable only when a program starts.

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

struct TChildRun {
  int ExitCode = -1;
  std::string Output; // standard output and error together
};

// Without `libraryPath` the child's environment has no LD_LIBRARY_PATH at all.
inline TChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                          const std::optional<std::string>& libraryPath,
                          const std::string& directory) {
  // Everything the child needs is made before fork: the child of a threaded process may only
  // call what is safe there.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LD_LIBRARY_PATH=", 16) != 0) env.emplace_back(*e);
  if (libraryPath) env.push_back("LD_LIBRARY_PATH=" + *libraryPath);
  std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
  for (auto& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], 1);
    dup2(pipeEnds[1], 2);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    if (chdir(directory.c_str()) == 0) execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  TChildRun run;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    run.Output.append(buffer, size_t(got));
  close(pipeEnds[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.ExitCode = WEXITSTATUS(status);
  return run;
}
