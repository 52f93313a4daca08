/*
 * Lets the user pick a picture without blocking the caller. choose_image starts a worker thread
 * that runs ask, which tries the desktop portal over D-Bus, then zenity, then kdialog, and at last
 * lists the pictures of a folder; the result arrives through a Pending object. The worker
 * publishes what it is waiting on in Shared, so the destructor can interrupt it from the other
 * thread before joining. Helpers for picture endings, the pictures folder and file URIs serve
 * these ways.
 */
#include "platform/file_chooser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "platform/desktop_libraries.h"
#include "platform/log.h"

// Passed to posix_spawn so that a dialog inherits the display and session settings.
extern char** environ;

namespace zorvi::platform {
namespace {

// Not owned: nothing here deletes the chooser.
ImageChooser* installed = nullptr;

std::string lower(std::string s) {
  // The cast matters, as tolower is undefined for negative char values, which non-ASCII bytes can
  // be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The first executable `name` in the folders of `search` (":"-separated).
std::string find_program(const std::string& name, const std::string& search) {
  std::size_t from = 0;
  // With `<=` the empty piece after a trailing colon is visited too, and the search then ends
  // because `from` passes the size.
  while (from <= search.size()) {
    std::size_t to = search.find(':', from);
    if (to == std::string::npos) to = search.size();
    const std::string dir = search.substr(from, to - from);
    // Empty and relative entries would mean the working folder, so they are skipped:
    // "/usr/bin:bin:" searches /usr/bin alone.
    if (!dir.empty() && dir.front() == '/') {
      const std::string path = dir + "/" + name;
      if (::access(path.c_str(), X_OK) == 0) return path;
    }
    from = to + 1;
  }
  return {};
}

}  // namespace

// State common to the worker, which sets the handles, and the destructor, which acts on those that
// are set. The mutex guards all but the atomic counter.
struct DesktopImageChooser::Shared {
  std::mutex mutex;
  // Set once by the destructor; the worker tests it before starting a dialog or a wait.
  bool closing = false;
  pid_t child = -1;               // a dialog process we started, while it runs
  GMainLoop* loop = nullptr;      // the portal's wait, while it runs
  GCancellable* cancel = nullptr; // the portal's call, while it runs
  // Numbers the portal requests, so that each token of this chooser differs from the last.
  std::atomic<int> requests{0};
};

namespace {

using Shared = DesktopImageChooser::Shared;

// --- the desktop portal ------------------------------------------------------

struct PortalWait {
  GMainLoop* loop = nullptr;
  bool answered = false;
  // Starts as a value that is neither success (0) nor the user's cancel (1).
  guint32 response = 2;
  std::string uri;
};

void on_portal_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                        gpointer data) {
  auto* wait = static_cast<PortalWait*>(data);
  GVariant* results = nullptr;
  // The "@" hands over a reference to the results, which has to be dropped below.
  g_variant_get(parameters, "(u@a{sv})", &wait->response, &results);
  if (results) {
    const gchar** uris = nullptr;
    // "^a&s" allocates the array but borrows the strings from `results`, so the URI is copied
    // first and g_free releases the array alone.
    if (g_variant_lookup(results, "uris", "^a&s", &uris) && uris) {
      if (uris[0]) wait->uri = uris[0];
      g_free(uris);
    }
    g_variant_unref(results);
  }
  wait->answered = true;
  // Ends the g_main_loop_run in ask_portal, which runs on this same thread.
  g_main_loop_quit(wait->loop);
}

GVariant* picture_filter() {
  GVariantBuilder patterns;
  g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
  for (const std::string& end : picture_endings()) {
    std::string upper = end;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Kind 0 entries are glob patterns and kind 1 entries MIME types. Globs can be case-sensitive,
    // so ".png" gives both "*.png" and "*.PNG".
    g_variant_builder_add(&patterns, "(us)", 0u, ("*" + end).c_str());
    g_variant_builder_add(&patterns, "(us)", 0u, ("*" + upper).c_str());
  }
  for (const char* mime : {"image/png", "image/jpeg", "image/webp"}) g_variant_builder_add(&patterns, "(us)", 1u, mime);
  return g_variant_new("(s@a(us))", "Images", g_variant_builder_end(&patterns));
}

// Whether a session bus is there to ask (without starting one: GIO would
// otherwise launch a bus of its own on an X display that has none).
bool session_bus_known() {
  if (!env("DBUS_SESSION_BUS_ADDRESS").empty()) return true;
  const std::string runtime = env("XDG_RUNTIME_DIR");
  std::error_code ec;
  return !runtime.empty() && std::filesystem::exists(runtime + "/bus", ec);
}

// Asks the portal; nothing when no portal answers on the session bus.
std::optional<ChooserAnswer> ask_portal(const std::string& title, Shared& shared) {
  if (!session_bus_known()) return std::nullopt;
  std::string why;
  const GioLibrary* gio = gio_library(&why);
  if (!gio) {
    static std::once_flag said;
    // Said once per process, though each later request comes through here again.
    std::call_once(said, [&] {
      log_line(LogLevel::Warning, "file chooser: GIO cannot be loaded (" + why + "); the desktop portal is not asked");
    });
    return std::nullopt;
  }
  GError* error = nullptr;
  GDBusConnection* bus = gio->bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return std::nullopt;
  }
  GMainContext* context = g_main_context_new();
  // Signals are delivered to the context that is the thread's default when subscribing. With a
  // private one the callback runs on this thread inside the loop below, so `wait` needs no lock.
  g_main_context_push_thread_default(context);
  PortalWait wait;
  wait.loop = g_main_loop_new(context, FALSE);
  GCancellable* cancel = gio->cancellable_new();

  // The request's object path is known before the call (from our name on
  // the bus and a token), so its answer cannot come before we listen.
  std::string sender = gio->connection_get_unique_name(bus) + 1;
  std::replace(sender.begin(), sender.end(), '.', '_');
  const std::string token = "zorvi" + std::to_string(::getpid()) + "_" + std::to_string(++shared.requests);
  // For process 812 and its first request this ends in "/1_42/zorvi812_1".
  std::string request = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
  guint subscription =
      gio->signal_subscribe(bus, "org.freedesktop.portal.Desktop", "org.freedesktop.portal.Request", "Response",
                            request.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_portal_response, &wait, nullptr);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
  g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(FALSE));
  // The filter goes into two containers. Sinking the floating reference gives us one of our own,
  // held until the call is done, so the first container does not take the only one.
  GVariant* filter = g_variant_ref_sink(picture_filter());
  GVariantBuilder filters;
  g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
  g_variant_builder_add_value(&filters, filter);
  g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&filters));
  g_variant_builder_add(&options, "{sv}", "current_filter", filter);
  {
    std::lock_guard lock(shared.mutex);
    shared.cancel = cancel;
    // If the destructor ran before `cancel` was published it had nothing to cancel, so the worker
    // does it itself and the call fails at once.
    if (shared.closing) gio->cancellable_cancel(cancel);
  }
  // The reply only names the request; the user's choice comes later as a signal. The ten seconds
  // therefore limit the portal's acceptance, not the time spent in the dialog.
  GVariant* reply = gio->call_sync(
      bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.FileChooser",
      "OpenFile", g_variant_new("(ssa{sv})", "", title.c_str(), &options), G_VARIANT_TYPE("(o)"),
      G_DBUS_CALL_FLAGS_NONE, 10000, cancel, &error);
  g_variant_unref(filter);
  std::optional<ChooserAnswer> answer;
  if (!reply) {
    log_line(LogLevel::Info, std::string("file chooser: no desktop portal: ") + (error ? error->message : "?"));
    g_clear_error(&error);
  } else {
    const gchar* handle = nullptr;
    g_variant_get(reply, "(&o)", &handle);
    if (handle && request != handle) {  // an older portal names its own request
      gio->signal_unsubscribe(bus, subscription);
      request = handle;
      subscription = gio->signal_subscribe(bus, "org.freedesktop.portal.Desktop", "org.freedesktop.portal.Request",
                                           "Response", request.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                           on_portal_response, &wait, nullptr);
    }
    g_variant_unref(reply);
    bool closing = false;
    {
      std::lock_guard lock(shared.mutex);
      shared.loop = wait.loop;
      closing = shared.closing;
    }
    if (!closing && !wait.answered) g_main_loop_run(wait.loop);
    {
      std::lock_guard lock(shared.mutex);
      shared.loop = nullptr;
    }
    // From here on an answer is returned whatever the user did, so ask does not open a second
    // dialog after a cancel.
    ChooserAnswer a;
    a.via = "portal";
    if (!wait.answered) {
      // Closing the game while the chooser is open: the portal closes it.
      gio->call_sync(bus, "org.freedesktop.portal.Desktop", request.c_str(), "org.freedesktop.portal.Request", "Close",
                     nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
      a.why = "closed";
    } else if (wait.response == 0) {
      // An accepted request whose URI is not a local file counts as cancelled, with the reason
      // kept. Response 1 leaves no reason, as the user simply declined.
      a.path = path_from_file_uri(wait.uri);
      a.kind = a.path.empty() ? ChooserAnswer::Kind::Cancelled : ChooserAnswer::Kind::Chosen;
      if (a.path.empty()) a.why = "the portal answered '" + wait.uri + "', not a file";
    } else if (wait.response != 1) {
      a.why = "the portal ended the request";
    }
    answer = a;
  }
  {
    // Cleared under the lock before the unref below, so the destructor cannot reach a freed
    // object.
    std::lock_guard lock(shared.mutex);
    shared.cancel = nullptr;
  }
  // The subscription carries a pointer to the local `wait`, so it must end before this function
  // returns.
  gio->signal_unsubscribe(bus, subscription);
  gio->object_unref(cancel);
  g_main_loop_unref(wait.loop);
  // The context has to be popped on the thread that pushed it, and before its last reference goes.
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  gio->object_unref(bus);
  return answer;
}

// --- zenity and kdialog --------------------------------------------------------

// Runs the dialog program with `args` (no shell) and reads what it prints;
// nothing when it cannot be started.
std::optional<ChooserAnswer> ask_program(const std::string& program, const std::vector<std::string>& args,
                                         const std::string& via, Shared& shared) {
  int out[2];
  // Both ends close on exec, so the dialog keeps only the copy that adddup2 puts on its standard
  // output.
  if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The array borrows the strings of `program` and `args`, which outlive the spawn, and must end
  // with a null pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc;
  {
    std::lock_guard lock(shared.mutex);
    // Checking, spawning and storing the id under one lock leaves the destructor two cases: no
    // dialog will start, or its id is there to be signalled.
    rc = shared.closing ? ECANCELED : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    if (rc == 0) shared.child = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    log_line(LogLevel::Warning, "file chooser: cannot start " + program + ": " + std::strerror(rc));
    return std::nullopt;
  }
  std::string printed;
  char buf[4096];
  // End of file comes only when no write end is left open, which is why ours was closed right
  // after the spawn.
  for (;;) {
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Text past the limit is read and dropped rather than left in the pipe, where a full buffer
    // would block the dialog and with it the waitpid below. The test precedes the append, so the
    // text can exceed 65536 by almost one buffer.
    if (printed.size() < 65536) printed.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  {
    std::lock_guard lock(shared.mutex);
    shared.child = -1;
  }
  ChooserAnswer a;
  a.via = via;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    // One path and its line end; a name may hold any other character.
    if (!printed.empty() && printed.back() == '\n') printed.pop_back();
    // An exit code of 0 with nothing printed leaves the answer without a path or a reason.
    if (!printed.empty() && printed.find('\n') == std::string::npos) {
      a.kind = ChooserAnswer::Kind::Chosen;
      a.path = printed;
    } else if (!printed.empty()) {
      a.why = "it printed more than one line";
    }
  } else if (!(WIFEXITED(status) && WEXITSTATUS(status) == 1)) {  // 1: cancelled
    // This is the raw wait status, not the exit code: on Linux an exit code of 2 shows as 512 and
    // an end by SIGTERM as 15.
    a.why = via + " ended with status " + std::to_string(status);
  }
  return a;
}

}  // namespace

void set_image_chooser(ImageChooser* chooser) { installed = chooser; }
ImageChooser* image_chooser() { return installed; }

const std::vector<std::string>& picture_endings() {
  static const std::vector<std::string> endings = {".png", ".jpg", ".jpeg", ".webp"};
  return endings;
}

bool has_picture_ending(const std::string& path) {
  // "A.PNG" passes. The ending must be shorter than the path, so a bare ".png" does not.
  const std::string l = lower(path);
  for (const std::string& e : picture_endings())
    if (l.size() > e.size() && l.compare(l.size() - e.size(), e.size(), e) == 0) return true;
  return false;
}

std::string pictures_folder() {
  const std::string home = env("HOME");
  if (home.empty()) return {};
  std::string config = env("XDG_CONFIG_HOME");
  // A relative setting is ignored in favour of ~/.config.
  if (config.empty() || config.front() != '/') config = home + "/.config";
  std::ifstream dirs(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(dirs, line)) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    // The length test makes the closing quote a different one from the quote inside `key`; without
    // it a line ending right after the opening quote would make the length below wrap around.
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // "$HOME/Images" with the home /home/u becomes "/home/u/Images". A value that is still not
    // absolute is passed over and the reading goes on.
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return home + "/Pictures";
}

std::vector<std::string> picture_files_in(const std::string& folder, std::size_t limit) {
  std::vector<std::string> files;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec);
  // Bounded: a folder of a hundred thousand files is not read to its end.
  std::size_t looked = 0;
  // Skipped entries count towards the 20000 as well. A failed open or step sets `ec` and ends the
  // loop with what was found so far.
  for (; !ec && it != std::filesystem::directory_iterator() && looked < 20000; it.increment(ec), ++looked) {
    const std::string name = it->path().filename().string();
    // The name is tested first because it is cheap, while the type may need a call to the file
    // system.
    if (name.empty() || name.front() == '.' || !has_picture_ending(name)) continue;
    // Its own error code, so one unreadable entry is skipped without ending the loop.
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    files.push_back(it->path().string());
  }
  // Sorted before the cut, so the limit keeps the first names in order rather than whichever the
  // folder listed first.
  std::sort(files.begin(), files.end());
  if (files.size() > limit) files.resize(limit);
  return files;
}

std::string path_from_file_uri(const std::string& uri) {
  const std::string scheme = "file://";
  if (uri.rfind(scheme, 0) != 0) return {};
  std::string rest = uri.substr(scheme.size());
  if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
  if (rest.empty() || rest.front() != '/') return {};
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // A "%" without two hex digits after it is kept as it stands.
    if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      const char c = static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
      // A zero byte would end the path early in the C calls that open it, so the whole URI is
      // refused.
      if (c == '\0') return {};
      path += c;
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

DesktopImageChooser::DesktopImageChooser() : DesktopImageChooser(Ways{}) {}

DesktopImageChooser::DesktopImageChooser(Ways ways) : ways_(std::move(ways)), shared_(std::make_shared<Shared>()) {}

DesktopImageChooser::~DesktopImageChooser() {
  {
    // The lock is released before the join, as the worker needs it to finish.
    std::lock_guard lock(shared_->mutex);
    shared_->closing = true;
    if (shared_->child > 0) ::kill(shared_->child, SIGTERM);
    if (shared_->cancel) gio_library()->cancellable_cancel(shared_->cancel);  // set only once GIO is loaded
    if (shared_->loop) g_main_loop_quit(shared_->loop);
  }
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<const Pending<ChooserAnswer>> DesktopImageChooser::choose_image(const std::string& title) {
  // `open_` and `worker_` have no lock, so choose_image and the destructor belong on one thread. A
  // second request gets a finished answer at once and leaves the first running.
  if (open_ && !open_->ready()) {
    ChooserAnswer busy;
    busy.why = "a chooser is already open";
    return Pending<ChooserAnswer>::done(busy);
  }
  // Assigning to a std::thread that is still joinable would end the program.
  if (worker_.joinable()) worker_.join();  // the last one has answered
  open_ = std::make_shared<Pending<ChooserAnswer>>();
  // The worker holds its own reference to the result. It also uses `this`, which stays valid
  // because the destructor joins it.
  worker_ = std::thread([this, title, pending = open_] { pending->finish(ask(title)); });
  return open_;
}

// Runs on the worker thread. A way that returns nothing could not be used and the next is tried;
// an answer, a cancel included, ends the search.
ChooserAnswer DesktopImageChooser::ask(const std::string& title) {
  if (ways_.portal)
    if (std::optional<ChooserAnswer> a = ask_portal(title, *shared_)) return *a;
  const std::string search = ways_.search_path.empty() ? env("PATH") : ways_.search_path;
  const std::string folder = ways_.folder.empty() ? pictures_folder() : ways_.folder;
  if (std::string zenity = find_program("zenity", search); !zenity.empty()) {
    std::string filter = "Images |";
    // Builds "Images | *.png *.jpg *.jpeg *.webp".
    for (const std::string& e : picture_endings()) filter += " *" + e;
    std::vector<std::string> args = {"--file-selection", "--title=" + title, "--file-filter=" + filter};
    // The slash at the end makes zenity open inside the folder instead of preselecting it in its
    // parent.
    if (!folder.empty()) args.push_back("--filename=" + folder + "/");
    if (std::optional<ChooserAnswer> a = ask_program(zenity, args, "zenity", *shared_)) return *a;
  }
  if (std::string kdialog = find_program("kdialog", search); !kdialog.empty()) {
    std::string filter = "Images (";
    // The first ending follows the bracket without a space: "Images (*.png *.jpg *.jpeg *.webp)".
    for (const std::string& e : picture_endings()) filter += (filter.back() == '(' ? "*" : " *") + e;
    filter += ")";
    std::vector<std::string> args = {"--title", title, "--getopenfilename", folder.empty() ? "." : folder, filter};
    if (std::optional<ChooserAnswer> a = ask_program(kdialog, args, "kdialog", *shared_)) return *a;
  }
  ChooserAnswer a;
  a.kind = ChooserAnswer::Kind::FolderList;
  a.via = "folder";
  // With no folder known the path is empty, opening it fails and the list comes back empty.
  a.files = picture_files_in(folder);
  return a;
}

}  // namespace zorvi::platform
