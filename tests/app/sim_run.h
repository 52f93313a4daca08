#pragma once
// Runs the zorvi-sim the build made, as a player would from a shell.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#ifdef ZORVI_SIM_PATH

namespace zorvi::testing_support {

struct SimRun {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs zorvi-sim with `args`, feeding `input` on standard input.
inline SimRun runSim(const std::string& args, const std::string& input = "") {
  // Unique per process and call: ctest runs the cases side by side.
  static int calls = 0;
  const std::string dir = testing::TempDir() + "/zorvi_sim_" + std::to_string(getpid()) + "_" + std::to_string(calls++);
  const std::string in = dir + "_in.json", out = dir + "_out.txt", err = dir + "_err.txt";
  std::ofstream(in) << input;
  const std::string cmd = std::string(ZORVI_SIM_PATH) + " " + args + " <" + in + " >" + out + " 2>" + err;
  const int status = std::system(cmd.c_str());
  SimRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream o(out), e(err);
  r.out.assign(std::istreambuf_iterator<char>(o), {});
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  std::remove(in.c_str());
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}

}  // namespace zorvi::testing_support

#endif
