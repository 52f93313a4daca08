#pragma once
// A throw-away PostgreSQL cluster of Debian's PostgreSQL: initdb and pg_ctl
// in a new temporary folder, reached only through a Unix socket in that
// folder, stopped and removed on destruction. Run as root, the cluster runs
// as the "postgres" system user (else "nobody"), since PostgreSQL refuses
// to run as root. Used by the tests and the load test.

#include <fcntl.h>
#include <glob.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zorvi::records::testing {

class ScratchCluster {
 public:
  // `durable`: keep PostgreSQL's own syncing (for measurements); tests run
  // without it, which only matters if the machine itself goes down.
  explicit ScratchCluster(bool durable = false) { start(durable); }
  ~ScratchCluster() { stop(); }
  ScratchCluster(const ScratchCluster&) = delete;
  ScratchCluster& operator=(const ScratchCluster&) = delete;

  bool ok() const { return !address_.empty(); }
  // Why the cluster did not start (for a skip message).
  const std::string& error() const { return error_; }
  // A connection string for the server: "postgresql:///postgres?host=...".
  const std::string& address() const { return address_; }

  // Stops the database (fast: open connections are closed) and starts it
  // again on the same data, as a restart or a failover would.
  bool stop_database() { return run({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "fast", "-w", "stop"}); }
  bool start_database() {
    return run({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-l", log_, "-w", "-t", "60", "-o", settings_, "start"});
  }

 private:
  static std::string find_bin() {
    glob_t found{};
    std::string bin;
    if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0) {
      std::vector<std::string> paths(found.gl_pathv, found.gl_pathv + found.gl_pathc);
      // The newest version: compare the numbers, not the text.
      std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        return std::atoi(a.c_str() + 20) < std::atoi(b.c_str() + 20);
      });
      bin = std::filesystem::path(paths.back()).parent_path().string();
    }
    globfree(&found);
    return bin;
  }

  // Runs a program (no shell) as the cluster's user, its output to the log.
  bool run(const std::vector<std::string>& argv) {
    // Everything the child needs is made before the fork: the child of a
    // process with threads may only make plain system calls.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
      if (as_other_user_ && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0)) _exit(126);
      // Opened as the cluster's user, so that the server can write to it too.
      const int log = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (log >= 0) {
        dup2(log, 1);
        dup2(log, 2);
      }
      execv(args[0], args.data());
      _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::string log_tail() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    if (all.size() > 600) all = all.substr(all.size() - 600);
    for (char& c : all) {
      if (c == '\n') c = ' ';
    }
    return all;
  }

  void start(bool durable) {
    const std::string bin = find_bin();
    if (bin.empty()) {
      error_ = "no PostgreSQL server found under /usr/lib/postgresql (install the Debian package postgresql)";
      return;
    }
    char pattern[] = "/tmp/zorvi-pg.XXXXXX";
    if (!mkdtemp(pattern)) {
      error_ = "cannot make a temporary folder";
      return;
    }
    dir_ = pattern;
    log_ = dir_ + "/log";
    if (geteuid() == 0) {
      const passwd* user = getpwnam("postgres");
      if (!user) user = getpwnam("nobody");
      if (!user) {
        error_ = "running as root and neither a postgres nor a nobody user exists";
        return;
      }
      as_other_user_ = true;
      uid_ = user->pw_uid;
      gid_ = user->pw_gid;
      if (chown(dir_.c_str(), uid_, gid_) != 0) {
        error_ = "cannot hand the temporary folder to the cluster's user";
        return;
      }
    }
    const std::string data = dir_ + "/data";
    if (!run({bin + "/initdb", "-D", data, "-A", "trust", "-U", "zorvi", "--no-sync", "-E", "UTF8", "--locale=C"})) {
      error_ = "initdb failed: " + log_tail();
      return;
    }
    settings_ = "-k " + dir_ + " -c listen_addresses= -p 5432 -c max_connections=300";
    if (!durable) settings_ += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    if (!run({bin + "/pg_ctl", "-D", data, "-l", log_, "-w", "-t", "60", "-o", settings_, "start"})) {
      error_ = "pg_ctl start failed: " + log_tail();
      return;
    }
    bin_ = bin;
    address_ = "postgresql:///postgres?host=" + dir_ + "&port=5432&user=zorvi";
  }

  void stop() {
    if (!bin_.empty()) run({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "fast", "-w", "stop"});
    if (!dir_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(dir_, ignored);
    }
  }

  std::string dir_, log_, bin_, address_, error_, settings_;
  bool as_other_user_ = false;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

}  // namespace zorvi::records::testing
