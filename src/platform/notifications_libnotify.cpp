// The desktop's notification service through libnotify, on a worker thread.
// libnotify is loaded there when the first notification is shown
// (platform/desktop_libraries.h).

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

#include "platform/desktop_libraries.h"
#include "platform/log.h"
#include "platform/notifications.h"

namespace zorvi::platform {
namespace {

// Queues show and close requests and carries them out on one worker thread in the order they came,
// so close_all() also takes away a notification that was requested just before it. mutex_ guards
// jobs_, lines_ and stop_; the library pointer and the shown notifications are touched by the
// worker alone and need no lock. What the worker has to report goes into lines_, and poll() logs
// it on the caller's thread. The destructor stops the worker, which closes what it still shows
// before it ends.
class LibnotifyNotifier final : public DesktopNotifier {
 public:
  explicit LibnotifyNotifier(std::string app_name) : app_name_(std::move(app_name)) {
    worker_ = std::thread([this] { run(); });
  }
  ~LibnotifyNotifier() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    // The worker uses the members up to its last step, so they must not be destroyed before it has
    // ended.
    worker_.join();
  }

  void show(const NotificationContent& content) override { push(content); }
  void close_all() override { push(CloseAll{}); }

  void poll() override {
    std::vector<std::pair<LogLevel, std::string>> lines;
    {
      std::lock_guard lock(mutex_);
      // Swapped out so that the logging runs without the lock and the worker does not wait for it.
      lines.swap(lines_);
    }
    for (auto& [level, line] : lines) log_line(level, line);
  }

 private:
  struct CloseAll {};
  using Job = std::variant<NotificationContent, CloseAll>;

  void push(Job job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

  // Takes mutex_ itself, which is not recursive, so the caller must not hold it.
  void say(LogLevel level, std::string line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(level, std::move(line));
  }

  void run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping, so a job pushed while the worker was busy is
        // not missed.
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        // Tested before a job is taken: jobs still queued at shutdown are dropped.
        if (stop_) break;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      if (auto* content = std::get_if<NotificationContent>(&job))
        show_now(*content);
      else
        close_now();
    }
    close_now();
    // Comes after close_now(), which still needs the library. started_ is set only once lib_ is.
    if (started_) lib_->uninit();
  }

  // A library that fails to load is not tried again, while a failed init() is repeated at the next
  // notification.
  bool start() {
    if (started_) return true;
    if (!lib_) {
      if (tried_) return false;  // said once
      tried_ = true;
      std::string why;
      lib_ = notify_library(&why);
      if (!lib_) {
        say(LogLevel::Warning, "notifications: libnotify cannot be loaded (" + why + "); no notification is shown");
        return false;
      }
    }
    if (!lib_->init(app_name_.c_str())) {
      say(LogLevel::Warning, "notifications: the desktop's notification service could not be started");
      return false;
    }
    started_ = true;
    return true;
  }

  void show_now(const NotificationContent& content) {
    if (!start()) return;
    NotifyNotification* n = lib_->notification_new(content.title.c_str(), content.body.c_str(), "dialog-information");
    GError* error = nullptr;
    if (!lib_->notification_show(n, &error)) {
      say(LogLevel::Warning, std::string("notifications: the desktop's notification service cannot be reached: ") +
                                 (error ? error->message : "no reason given"));
      if (error) g_error_free(error);
      lib_->object_unref(n);
      return;
    }
    say(LogLevel::Info, "notifications: shown '" + content.title + "'");
    // The reference is kept so that close_now() can close the notification later and release it
    // there.
    shown_.push_back(n);
  }

  // shown_ is filled only after start() succeeded, so lib_ is set whenever the loop has something
  // to do; with nothing shown this does nothing.
  void close_now() {
    for (NotifyNotification* n : shown_) {
      lib_->notification_close(n, nullptr);
      lib_->object_unref(n);
    }
    shown_.clear();
  }

  std::string app_name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::pair<LogLevel, std::string>> lines_;
  bool stop_ = false;
  // Worker thread only:
  bool tried_ = false;  // the library was asked for (once)
  const NotifyLibrary* lib_ = nullptr;
  bool started_ = false;
  std::vector<NotifyNotification*> shown_;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<DesktopNotifier> make_libnotify_notifier(std::string app_name) {
  return std::make_unique<LibnotifyNotifier>(std::move(app_name));
}

}  // namespace zorvi::platform
