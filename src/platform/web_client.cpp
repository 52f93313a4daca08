#include "platform/web_client.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/curl_library.h"
#include "platform/log.h"

namespace zorvi::platform {
namespace {

bool starts_with_nocase(const std::string& s, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// One transfer, on the worker's side.
struct Transfer {
  const CurlLibrary* curl = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string post;
  std::string body;
  std::size_t cap = 0;
  bool too_large = false;
  char errbuf[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl->easy_cleanup(easy);
    if (headers) curl->slist_free_all(headers);
  }
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  if (t->body.size() + n > t->cap) {
    t->too_large = true;
    t->body.clear();
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

}  // namespace

bool is_web_url(const std::string& url) {
  std::size_t host;
  if (starts_with_nocase(url, "https://"))
    host = 8;
  else if (starts_with_nocase(url, "http://"))
    host = 7;
  else
    return false;
  if (host >= url.size() || url[host] == '/' || url[host] == '?' || url[host] == '#') return false;
  // No blanks or control bytes anywhere: such an address was pasted together.
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

// The client's two sides. The main thread keeps the callbacks and runs them
// in poll(); the worker owns libcurl's handles and does every call into the
// library that may block (loading it, name lookups, TLS set-up with its read
// of the certificate store, the transfers). They meet under `mutex` in the
// request queue, the cancels and the answers.
struct WebClient::Impl {
  struct Answer {
    Id id;
    WebResponse response;
    bool refused = false;  // could not start: logged when delivered
  };
  enum class Library { NotLoaded, Loading, Ready, Unavailable };

  WebLimits limits;
  std::string library;

  // The main thread's own.
  Id next_id = 1;
  std::map<Id, Callback> callbacks;  // requests not yet answered nor cancelled
  std::vector<Answer> refused;       // answered at the next poll, without the worker
  bool told_unavailable = false;

  // Shared with the worker.
  std::mutex mutex;
  Library state = Library::NotLoaded;
  std::string why;         // when Unavailable
  bool attempted = false;  // this client's load was the first of the library in the process
  std::vector<std::pair<Id, WebRequest>> queued;
  std::vector<Id> cancelled;
  std::vector<Answer> answers;
  bool stopping = false;
  bool held = false;  // the worker waits for release() to start
  const CurlLibrary* curl = nullptr;
  CURLM* multi = nullptr;  // set while the worker waits on it, so that it can be woken
  std::thread worker;

  void refuse(Id id, std::string error, bool say = true);
  // Starts the worker at the first request. Under the lock.
  void start_worker();
  // Makes the worker look at the queue. Under the lock.
  void wake() {
    if (multi) curl->multi_wakeup(multi);
  }

  // Ends the worker's transfers and waits for it to end. From the main
  // thread: the destructor, or the exit.
  void stop_worker();

  // The worker's side.
  void work();
  void serve(const CurlLibrary& c, CURLM* m);

  // The clients in the process. libcurl's TLS library frees its own state
  // in an exit handler that it registers when libcurl starts; a worker still
  // setting up a connection then would use freed memory. So once libcurl is
  // in, an exit handler of ours, registered after that one and so run before
  // it, stops every client's worker (a client in a static would otherwise
  // stop only after it). Kept to the very end, as the library is.
  static std::mutex& live_mutex() {
    static std::mutex& m = *new std::mutex;
    return m;
  }
  static std::set<Impl*>& live() {
    static std::set<Impl*>& s = *new std::set<Impl*>;
    return s;
  }
  static void stop_all() {
    std::lock_guard<std::mutex> lock(live_mutex());
    for (Impl* client : live()) client->stop_worker();
  }
  static void stop_all_at_exit() {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(stop_all); });
  }
};

void WebClient::Impl::stop_worker() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
    wake();
  }
  if (worker.joinable()) worker.join();
}

void WebClient::Impl::refuse(Id id, std::string error, bool say) {
  if (say) log_line(LogLevel::Warning, "web: request refused: " + error);
  WebResponse r;
  r.error = std::move(error);
  refused.push_back({id, std::move(r)});
}

void WebClient::Impl::start_worker() {
  state = Library::Loading;
  try {
    worker = std::thread([this] { work(); });
  } catch (const std::system_error& e) {
    state = Library::Unavailable;
    why = std::string("no thread for web requests: ") + e.what();
    attempted = true;
  }
}

void WebClient::Impl::work() {
  std::string reason;
  bool first = false;
  const CurlLibrary* c = load_curl(library, &reason, &first);
  if (c) stop_all_at_exit();
  CURLM* m = c ? c->multi_init() : nullptr;
  if (c && !m) {
    reason = "curl_multi_init failed";
    first = true;
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!m) {
      state = Library::Unavailable;
      why = std::move(reason);
      attempted = first;
      return;
    }
    curl = c;
    multi = m;
    state = Library::Ready;
  }
  serve(*c, m);
  {
    std::lock_guard<std::mutex> lock(mutex);
    multi = nullptr;
  }
  c->multi_cleanup(m);
}

namespace {

// Sets up one transfer; null (with the reason) when libcurl refuses it.
std::unique_ptr<Transfer> make_transfer(const CurlLibrary& curl, const WebLimits& limits, WebClient::Id id,
                                        WebRequest req, std::string* why) {
  auto t = std::make_unique<Transfer>();
  t->curl = &curl;
  t->easy = curl.easy_init();
  if (!t->easy) {
    *why = "curl_easy_init failed";
    return nullptr;
  }
  t->cap = req.max_bytes ? req.max_bytes : limits.max_bytes;
  CURL* e = t->easy;
  bool https = starts_with_nocase(req.url, "https://");
  curl.easy_setopt(e, CURLOPT_URL, req.url.c_str());
  curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(e, CURLOPT_MAXREDIRS, limits.max_redirects);
  curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_timeout_ms);
  curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.total_timeout_ms);
  curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
  curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(e, CURLOPT_USERAGENT, "zorvi/0.1");
  curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
  curl.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
  curl.easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
  for (const std::string& h : req.headers) t->headers = curl.slist_append(t->headers, h.c_str());
  if (t->headers) curl.easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  if (req.method == WebRequest::Method::Post) {
    t->post = std::move(req.body);
    curl.easy_setopt(e, CURLOPT_POST, 1L);
    curl.easy_setopt(e, CURLOPT_POSTFIELDS, t->post.data());
    curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->post.size()));
  }
  return t;
}

// What an ended transfer answers.
WebResponse answer_of(const CurlLibrary& curl, Transfer& t, CURLcode code) {
  WebResponse r;
  curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "answer larger than " + std::to_string(t.cap) + " bytes";
  } else if (code != CURLE_OK) {
    r.error = curl.easy_strerror(code);
    if (t.errbuf[0]) r.error += std::string(": ") + t.errbuf;
  } else if (r.status >= 400) {
    r.error = "HTTP " + std::to_string(r.status);
  }
  if (!t.too_large) r.body = std::move(t.body);
  return r;
}

}  // namespace

// A day: an idle worker is woken by wake(), not by the clock.
constexpr int kIdleWaitMs = 24 * 60 * 60 * 1000;

// The worker's loop: takes new requests and cancels, moves the transfers on,
// hands over the answers, then waits in libcurl until a socket, a timer or
// wake() calls.
void WebClient::Impl::serve(const CurlLibrary& c, CURLM* m) {
  std::map<Id, std::unique_ptr<Transfer>> running;
  for (;;) {
    std::vector<std::pair<Id, WebRequest>> start;
    std::vector<Id> stop;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (stopping) break;
      start.swap(queued);
      stop.swap(cancelled);
    }
    for (Id id : stop) {
      auto it = running.find(id);
      if (it == running.end()) continue;
      c.multi_remove_handle(m, it->second->easy);
      running.erase(it);
    }
    std::vector<Answer> ended;
    for (auto& [id, req] : start) {
      std::string why_not;
      std::unique_ptr<Transfer> t = make_transfer(c, limits, id, std::move(req), &why_not);
      if (t) {
        if (CURLMcode rc = c.multi_add_handle(m, t->easy); rc == CURLM_OK)
          running.emplace(id, std::move(t));
        else
          why_not = c.multi_strerror(rc);
      }
      if (!why_not.empty()) {
        WebResponse r;
        r.error = std::move(why_not);
        ended.push_back({id, std::move(r), true});
      }
    }
    int still = 0;
    c.multi_perform(m, &still);
    int left = 0;
    while (CURLMsg* msg = c.multi_info_read(m, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      void* priv = nullptr;
      c.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
      Id id = static_cast<Id>(reinterpret_cast<std::uintptr_t>(priv));
      auto it = running.find(id);
      if (it == running.end()) continue;
      ended.push_back({id, answer_of(c, *it->second, msg->data.result)});
      c.multi_remove_handle(m, it->second->easy);
      running.erase(it);
    }
    if (!ended.empty()) {
      std::lock_guard<std::mutex> lock(mutex);
      for (Answer& a : ended) answers.push_back(std::move(a));
    }
    // With nothing under way the worker sleeps until wake(): a client that
    // waits must not wake the process every second. libcurl shortens the
    // wait to its own timers while transfers run.
    int fds = 0;
    c.multi_poll(m, nullptr, 0, running.empty() ? kIdleWaitMs : 1000, &fds);
  }
  for (auto& [id, t] : running) c.multi_remove_handle(m, t->easy);
}

WebClient::WebClient(WebLimits limits) : WebClient(limits, kCurlLibrary) {}

WebClient::WebClient(WebLimits limits, std::string curl_library) : impl_(std::make_unique<Impl>()) {
  impl_->limits = limits;
  impl_->library = std::move(curl_library);
  std::lock_guard<std::mutex> lock(Impl::live_mutex());
  Impl::live().insert(impl_.get());
}

WebClient::~WebClient() {
  std::lock_guard<std::mutex> lock(Impl::live_mutex());
  Impl::live().erase(impl_.get());
  impl_->stop_worker();
}

WebClient::Id WebClient::send(WebRequest request, Callback done) {
  Impl& m = *impl_;
  Id id = m.next_id++;
  m.callbacks.emplace(id, std::move(done));
  if (!is_web_url(request.url)) {
    m.refuse(id, "not an http or https address");
    return id;
  }
  std::unique_lock<std::mutex> lock(m.mutex);
  if (m.state == Impl::Library::Unavailable) {
    // Without libcurl every request answers so; the reason is logged once.
    std::string why = "no online services: " + m.why;
    lock.unlock();
    m.refuse(id, std::move(why), false);
    return id;
  }
  m.queued.push_back({id, std::move(request)});
  if (m.state == Impl::Library::NotLoaded && !m.held) m.start_worker();
  m.wake();
  return id;
}

void WebClient::hold() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->held = true;
}

void WebClient::release() {
  Impl& m = *impl_;
  std::lock_guard<std::mutex> lock(m.mutex);
  m.held = false;
  if (m.state == Impl::Library::NotLoaded && !m.queued.empty()) m.start_worker();
}

void WebClient::cancel(Id id) {
  Impl& m = *impl_;
  if (!m.callbacks.erase(id)) return;
  std::erase_if(m.refused, [id](const Impl::Answer& a) { return a.id == id; });
  std::lock_guard<std::mutex> lock(m.mutex);
  std::erase_if(m.answers, [id](const Impl::Answer& a) { return a.id == id; });
  if (std::erase_if(m.queued, [id](const auto& q) { return q.first == id; })) return;
  if (m.state != Impl::Library::Ready) return;
  m.cancelled.push_back(id);
  m.wake();
}

int WebClient::poll() {
  Impl& m = *impl_;
  std::vector<Impl::Answer> ready = std::move(m.refused);
  m.refused.clear();
  bool tell = false;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    if (m.state == Impl::Library::Unavailable) {
      tell = !m.told_unavailable && m.attempted;
      m.told_unavailable = true;
      for (auto& [id, req] : m.queued) {
        WebResponse r;
        r.error = "no online services: " + m.why;
        ready.push_back({id, std::move(r)});
      }
      m.queued.clear();
    }
    for (Impl::Answer& a : m.answers) ready.push_back(std::move(a));
    m.answers.clear();
  }
  // Said once a process: a second client over the same library keeps quiet.
  if (tell) log_line(LogLevel::Warning, "web: " + m.why + "; going on without online services");
  int ran = 0;
  for (Impl::Answer& a : ready) {
    auto it = m.callbacks.find(a.id);
    if (it == m.callbacks.end()) continue;  // cancelled, maybe by an earlier callback
    Callback done = std::move(it->second);
    m.callbacks.erase(it);
    if (a.refused) log_line(LogLevel::Warning, "web: request refused: " + a.response.error);
    if (done) done(std::move(a.response));
    ++ran;
  }
  return ran;
}

std::size_t WebClient::pending() const { return impl_->callbacks.size(); }

const WebLimits& WebClient::limits() const { return impl_->limits; }

WebClient& web_client() {
  static WebClient client;
  return client;
}

}  // namespace zorvi::platform
