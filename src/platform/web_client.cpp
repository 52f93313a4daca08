#include "platform/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "platform/log.h"

namespace zorvi::platform {
namespace {

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool starts_with_nocase(const std::string& s, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string post;
  std::string body;
  std::size_t cap = 0;
  bool too_large = false;
  char errbuf[CURL_ERROR_SIZE] = {};
  WebClient::Callback done;

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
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
  CURLM* multi = nullptr;
  Id next_id = 1;
  std::map<Id, std::unique_ptr<Transfer>> running;
  // Requests refused before they started; answered at the next poll.
  std::vector<std::pair<Id, std::pair<WebResponse, Callback>>> refused;
  // Ids whose callbacks are being run by poll(); cancel() takes them out.
  std::set<Id> delivering;

  Id add(WebRequest req, Callback done);
};

WebClient::Id WebClient::Impl::add(WebRequest req, Callback done) {
  Id id = next_id++;
  auto refuse = [&](std::string why) {
    log_line(LogLevel::Warning, "web: request refused: " + why);
    WebResponse r;
    r.error = std::move(why);
    refused.push_back({id, {std::move(r), std::move(done)}});
    return id;
  };
  if (!is_web_url(req.url)) return refuse("not an http or https address");
  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  if (!t->easy) return refuse("curl_easy_init failed");
  t->cap = req.max_bytes ? req.max_bytes : limits.max_bytes;
  t->done = std::move(done);
  CURL* e = t->easy;
  bool https = starts_with_nocase(req.url, "https://");
  curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.max_redirects);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_timeout_ms);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.total_timeout_ms);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "zorvi/0.1");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
  curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
  for (const std::string& h : req.headers) t->headers = curl_slist_append(t->headers, h.c_str());
  if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  if (req.method == WebRequest::Method::Post) {
    t->post = std::move(req.body);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->post.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->post.size()));
  }
  if (CURLMcode rc = curl_multi_add_handle(multi, e); rc != CURLM_OK) return refuse(curl_multi_strerror(rc));
  running.emplace(id, std::move(t));
  return id;
}

WebClient::WebClient(WebLimits limits) : impl_(std::make_unique<Impl>()) {
  global_init();
  impl_->limits = limits;
  impl_->multi = curl_multi_init();
}

WebClient::~WebClient() {
  for (auto& [id, t] : impl_->running) curl_multi_remove_handle(impl_->multi, t->easy);
  impl_->running.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

WebClient::Id WebClient::send(WebRequest request, Callback done) {
  return impl_->add(std::move(request), std::move(done));
}

void WebClient::cancel(Id id) {
  impl_->delivering.erase(id);
  std::erase_if(impl_->refused, [id](const auto& r) { return r.first == id; });
  auto it = impl_->running.find(id);
  if (it == impl_->running.end()) return;
  curl_multi_remove_handle(impl_->multi, it->second->easy);
  impl_->running.erase(it);
}

int WebClient::poll() {
  struct Finished {
    Id id;
    WebResponse response;
    Callback done;
  };
  std::vector<Finished> finished;
  for (auto& [id, rc] : impl_->refused) finished.push_back({id, std::move(rc.first), std::move(rc.second)});
  impl_->refused.clear();
  if (!impl_->running.empty()) {
    int still = 0;
    curl_multi_perform(impl_->multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      void* priv = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
      Id id = static_cast<Id>(reinterpret_cast<std::uintptr_t>(priv));
      auto it = impl_->running.find(id);
      if (it == impl_->running.end()) continue;
      Transfer& t = *it->second;
      WebResponse r;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
      CURLcode code = msg->data.result;
      if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "answer larger than " + std::to_string(t.cap) + " bytes";
      } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
        if (t.errbuf[0]) r.error += std::string(": ") + t.errbuf;
      } else if (r.status >= 400) {
        r.error = "HTTP " + std::to_string(r.status);
      }
      if (!t.too_large) r.body = std::move(t.body);
      finished.push_back({id, std::move(r), std::move(t.done)});
      curl_multi_remove_handle(impl_->multi, t.easy);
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
  return impl_->running.size() + impl_->refused.size() + impl_->delivering.size();
}

const WebLimits& WebClient::limits() const { return impl_->limits; }

WebClient& web_client() {
  static WebClient client;
  return client;
}

}  // namespace zorvi::platform
