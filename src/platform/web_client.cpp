#include "platform/web_client.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>
#include <map>
#include <set>
#include <system_error>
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

struct Transfer {
  const CurlLibrary* curl = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string post;
  std::string body;
  std::size_t cap = 0;
  bool too_large = false;
  char errbuf[CURL_ERROR_SIZE] = {};
  WebClient::Callback done;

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

struct WebClient::Impl {
  WebLimits limits;
  // The library, loaded on a thread of its own at the first request so that
  // no frame waits for it; requests made meanwhile wait in `waiting`.
  enum class Library { NotLoaded, Loading, Ready, Unavailable };
  struct LoadResult {
    const CurlLibrary* curl = nullptr;
    std::string why;
    bool attempted = false;  // the first try of this name in the process
  };
  std::string library;
  Library state = Library::NotLoaded;
  std::future<LoadResult> loading;
  const CurlLibrary* curl = nullptr;
  std::string unavailable;  // why, when the library could not be loaded
  CURLM* multi = nullptr;
  Id next_id = 1;
  std::map<Id, std::unique_ptr<Transfer>> running;
  // Requests refused before they started; answered at the next poll.
  std::vector<std::pair<Id, std::pair<WebResponse, Callback>>> refused;
  // Requests made while the library loads, in the order they came.
  std::vector<std::pair<Id, std::pair<WebRequest, Callback>>> waiting;
  // Ids whose callbacks are being run by poll(); cancel() takes them out.
  std::set<Id> delivering;

  void refuse(Id id, std::string why, Callback done, bool say = true);
  void add(Id id, WebRequest req, Callback done);
  // Starts the transfers that waited once the library has loaded (or
  // refuses them when it could not be).
  void take_library();
};

void WebClient::Impl::refuse(Id id, std::string why, Callback done, bool say) {
  if (say) log_line(LogLevel::Warning, "web: request refused: " + why);
  WebResponse r;
  r.error = std::move(why);
  refused.push_back({id, {std::move(r), std::move(done)}});
}

void WebClient::Impl::take_library() {
  if (state != Library::Loading) return;
  if (loading.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
  LoadResult l = loading.get();
  curl = l.curl;
  unavailable = std::move(l.why);
  // Said once a process: a second client over the same library keeps quiet.
  if (!curl && l.attempted) log_line(LogLevel::Warning, "web: " + unavailable + "; going on without online services");
  if (curl && !(multi = curl->multi_init())) {
    unavailable = "curl_multi_init failed";
    log_line(LogLevel::Warning, "web: " + unavailable + "; going on without online services");
  }
  state = multi ? Library::Ready : Library::Unavailable;
  auto queued = std::move(waiting);
  waiting.clear();
  for (auto& [id, rd] : queued) add(id, std::move(rd.first), std::move(rd.second));
}

void WebClient::Impl::add(Id id, WebRequest req, Callback done) {
  if (!is_web_url(req.url)) return refuse(id, "not an http or https address", std::move(done));
  // Without libcurl every request answers so; the reason was logged once.
  if (state == Library::Unavailable) return refuse(id, "no online services: " + unavailable, std::move(done), false);
  if (state != Library::Ready) {
    if (state == Library::NotLoaded) {
      state = Library::Loading;
      auto load = [name = library] {
        LoadResult l;
        l.curl = load_curl(name, &l.why, &l.attempted);
        return l;
      };
      try {
        loading = std::async(std::launch::async, load);
      } catch (const std::system_error&) {
        loading = std::async(std::launch::deferred, load);  // no thread to be had: loaded at the next poll
      }
    }
    waiting.push_back({id, {std::move(req), std::move(done)}});
    return;
  }
  auto t = std::make_unique<Transfer>();
  t->curl = curl;
  t->easy = curl->easy_init();
  if (!t->easy) return refuse(id, "curl_easy_init failed", std::move(done));
  t->cap = req.max_bytes ? req.max_bytes : limits.max_bytes;
  t->done = std::move(done);
  CURL* e = t->easy;
  bool https = starts_with_nocase(req.url, "https://");
  curl->easy_setopt(e, CURLOPT_URL, req.url.c_str());
  curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl->easy_setopt(e, CURLOPT_MAXREDIRS, limits.max_redirects);
  curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_timeout_ms);
  curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.total_timeout_ms);
  curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
  curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(e, CURLOPT_USERAGENT, "zorvi/0.1");
  curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
  curl->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
  curl->easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
  for (const std::string& h : req.headers) t->headers = curl->slist_append(t->headers, h.c_str());
  if (t->headers) curl->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  if (req.method == WebRequest::Method::Post) {
    t->post = std::move(req.body);
    curl->easy_setopt(e, CURLOPT_POST, 1L);
    curl->easy_setopt(e, CURLOPT_POSTFIELDS, t->post.data());
    curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->post.size()));
  }
  if (CURLMcode rc = curl->multi_add_handle(multi, e); rc != CURLM_OK)
    return refuse(id, curl->multi_strerror(rc), std::move(t->done));
  running.emplace(id, std::move(t));
}

WebClient::WebClient(WebLimits limits) : WebClient(limits, kCurlLibrary) {}

WebClient::WebClient(WebLimits limits, std::string curl_library) : impl_(std::make_unique<Impl>()) {
  impl_->limits = limits;
  impl_->library = std::move(curl_library);
}

WebClient::~WebClient() {
  if (impl_->loading.valid()) impl_->loading.wait();
  for (auto& [id, t] : impl_->running) impl_->curl->multi_remove_handle(impl_->multi, t->easy);
  impl_->running.clear();
  if (impl_->multi) impl_->curl->multi_cleanup(impl_->multi);
}

WebClient::Id WebClient::send(WebRequest request, Callback done) {
  Id id = impl_->next_id++;
  impl_->add(id, std::move(request), std::move(done));
  return id;
}

void WebClient::cancel(Id id) {
  impl_->delivering.erase(id);
  std::erase_if(impl_->refused, [id](const auto& r) { return r.first == id; });
  std::erase_if(impl_->waiting, [id](const auto& r) { return r.first == id; });
  auto it = impl_->running.find(id);
  if (it == impl_->running.end()) return;
  impl_->curl->multi_remove_handle(impl_->multi, it->second->easy);
  impl_->running.erase(it);
}

int WebClient::poll() {
  struct Finished {
    Id id;
    WebResponse response;
    Callback done;
  };
  std::vector<Finished> finished;
  impl_->take_library();
  for (auto& [id, rc] : impl_->refused) finished.push_back({id, std::move(rc.first), std::move(rc.second)});
  impl_->refused.clear();
  if (!impl_->running.empty()) {
    const CurlLibrary& curl = *impl_->curl;
    int still = 0;
    curl.multi_perform(impl_->multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl.multi_info_read(impl_->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      void* priv = nullptr;
      curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
      Id id = static_cast<Id>(reinterpret_cast<std::uintptr_t>(priv));
      auto it = impl_->running.find(id);
      if (it == impl_->running.end()) continue;
      Transfer& t = *it->second;
      WebResponse r;
      curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
      CURLcode code = msg->data.result;
      if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "answer larger than " + std::to_string(t.cap) + " bytes";
      } else if (code != CURLE_OK) {
        r.error = curl.easy_strerror(code);
        if (t.errbuf[0]) r.error += std::string(": ") + t.errbuf;
      } else if (r.status >= 400) {
        r.error = "HTTP " + std::to_string(r.status);
      }
      if (!t.too_large) r.body = std::move(t.body);
      finished.push_back({id, std::move(r), std::move(t.done)});
      curl.multi_remove_handle(impl_->multi, t.easy);
      impl_->running.erase(it);
    }
  }
  for (const Finished& f : finished) impl_->delivering.insert(f.id);
  int ran = 0;
  for (Finished& f : finished) {
    if (!impl_->delivering.erase(f.id)) continue;  // cancelled by an earlier callback
    if (f.done) f.done(std::move(f.response));
    ++ran;
  }
  return ran;
}

std::size_t WebClient::pending() const {
  return impl_->running.size() + impl_->refused.size() + impl_->waiting.size() + impl_->delivering.size();
}

const WebLimits& WebClient::limits() const { return impl_->limits; }

WebClient& web_client() {
  static WebClient client;
  return client;
}

}  // namespace zorvi::platform
