#include "platform/web_client.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/curl_library.h"
#include "platform/local_http_server.h"
#include "platform/log.h"

namespace zorvi::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Polls until the answer came (or 20 s passed), as the frame loop would.
struct Polled {
  std::optional<WebResponse> response;
};

Polled run(WebClient& client, WebRequest req) {
  Polled out;
  client.send(std::move(req), [&out](WebResponse r) { out.response = std::move(r); });
  auto until = Clock::now() + std::chrono::seconds(20);
  while (!out.response && Clock::now() < until) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return out;
}

WebRequest get(std::string url) {
  WebRequest r;
  r.url = std::move(url);
  return r;
}

// A route's answer held until the test lets it go (or 10 s pass), so that a
// test knows a transfer is under way, and whether the client let go of it.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  int reached = 0;
  bool open = false;
  bool timed_out = false;
  bool dropped = false;  // the client closed the connection of /stream

  void arrive() {
    std::lock_guard<std::mutex> lock(mutex);
    ++reached;
    changed.notify_all();
  }
  void hold() {
    std::unique_lock<std::mutex> lock(mutex);
    timed_out = !changed.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    changed.notify_all();
  }
  void drop() {
    std::lock_guard<std::mutex> lock(mutex);
    dropped = true;
    changed.notify_all();
  }
  // Waits (10 s at most) until `what` holds; whether it does.
  template <typename What>
  bool wait_for(What what, std::chrono::milliseconds at_most = std::chrono::seconds(10)) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, at_most, what);
  }
  bool wait_reached() {
    return wait_for([this] { return reached > 0; });
  }
  // The same while `client` is polled, as the frames would.
  bool poll_until_reached(WebClient& client) {
    for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until; client.poll())
      if (wait_for([this] { return reached > 0; }, std::chrono::milliseconds(2))) return true;
    return false;
  }
};

class WebClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // /held answers "held" once let go; /stream sends a byte every 20 ms
    // until the client goes (or 10 s pass).
    server_.server().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      gate_.arrive();
      gate_.hold();
      res.set_content("held", "text/plain");
    });
    server_.server().Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
      gate_.arrive();
      res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (offset < 500 && sink.is_writable() && sink.write("s", 1)) return true;
        if (offset < 500) gate_.drop();
        return false;
      });
    });
    server_.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server_.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3000, 'b'), "text/plain");
    });
    server_.start();
  }
  void TearDown() override { gate_.release(); }
  Gate gate_;
  test::LocalHttpServer server_;
  WebLimits limits_{.connect_timeout_ms = 2000, .total_timeout_ms = 2000, .max_bytes = 2048, .max_redirects = 3};
  WebClient client_{limits_};
  std::thread::id main_thread_ = std::this_thread::get_id();
};

TEST_F(WebClientTest, GetAnswersBodyAndStatus) {
  Polled p = run(client_, get(server_.url("/status/200")));
  ASSERT_TRUE(p.response);
  EXPECT_TRUE(p.response->ok()) << p.response->error;
  EXPECT_EQ(p.response->status, 200);
  EXPECT_EQ(p.response->body, "status 200");
  EXPECT_EQ(client_.pending(), 0u);
}

TEST_F(WebClientTest, PostSendsBodyAndHeaders) {
  WebRequest req = get(server_.url("/echo"));
  req.method = WebRequest::Method::Post;
  req.body = R"({"FBID":"a\"b"})";
  req.headers = {"Content-Type: application/json"};
  Polled p = run(client_, req);
  ASSERT_TRUE(p.response && p.response->ok());
  EXPECT_EQ(p.response->body, R"(application/json|{"FBID":"a\"b"})");
}

struct FaultCase {
  const char* name;
  const char* path;  // on the server; "refused" for a port where nothing listens
  const char* error;  // a part of the error text
  long status;
};

class WebClientFaults : public WebClientTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WebClientFaults, EndInAnError) {
  const FaultCase& c = GetParam();
  std::string url = std::string(c.path) == "refused"
                        ? "http://127.0.0.1:" + std::to_string(test::closed_port()) + "/"
                        : server_.url(c.path);
  Polled p = run(client_, get(url));
  ASSERT_TRUE(p.response) << "no answer";
  EXPECT_FALSE(p.response->ok());
  EXPECT_NE(p.response->error.find(c.error), std::string::npos) << p.response->error;
  EXPECT_EQ(p.response->status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Network, WebClientFaults,
    ::testing::Values(FaultCase{"ServerError", "/status/500", "HTTP 500", 500},
                      FaultCase{"NotFound", "/status/404", "HTTP 404", 404},
                      FaultCase{"Refused", "refused", "connect", 0},
                      FaultCase{"Trickle", "/trickle", "Timeout", 200},
                      FaultCase{"Endless", "/endless", "larger than 2048", 200},
                      FaultCase{"TooLarge", "/big", "larger than 2048", 200},
                      FaultCase{"ClosedMidAnswer", "/cut", "transfer closed", 200},
                      FaultCase{"RedirectLoop", "/loop", "redirect", 302},
                      FaultCase{"RedirectToFile", "/to-file", "not supported", 302}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebClientTest, RefusesAddressesThatAreNotWeb) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "javascript:alert(1)", "http://", "",
                          "http://a b/", "https:///x"}) {
    Polled p = run(client_, get(url));
    ASSERT_TRUE(p.response) << url;
    EXPECT_EQ(p.response->error, "not an http or https address") << url;
  }
}

TEST_F(WebClientTest, RequestAskingForLessIsCutThere) {
  WebRequest req = get(server_.url("/status/200"));
  req.max_bytes = 4;
  Polled p = run(client_, req);
  ASSERT_TRUE(p.response);
  EXPECT_EQ(p.response->error, "answer larger than 4 bytes");
  EXPECT_TRUE(p.response->body.empty());
}

TEST_F(WebClientTest, CancelledRequestNeverCallsBack) {
  bool called = false;
  auto id = client_.send(get(server_.url("/trickle")), [&](WebResponse) { called = true; });
  client_.poll();
  client_.cancel(id);
  EXPECT_EQ(client_.pending(), 0u);
  auto refused = client_.send(get("file:///x"), [&](WebResponse) { called = true; });
  client_.cancel(refused);
  for (int i = 0; i < 20; ++i) client_.poll();
  EXPECT_FALSE(called);
}

TEST_F(WebClientTest, CallbackMaySendAndCancel) {
  // The first answer's callback cancels the second request and sends a third.
  std::vector<std::string> seen;
  WebClient::Id second = 0;
  client_.send(get("file:///x"), [&](WebResponse) {
    seen.push_back("first");
    client_.cancel(second);
    client_.send(get(server_.url("/status/200")), [&](WebResponse r) { seen.push_back(r.body); });
  });
  second = client_.send(get("file:///y"), [&](WebResponse) { seen.push_back("second"); });
  auto until = Clock::now() + std::chrono::seconds(10);
  while (seen.size() < 2 && Clock::now() < until) {
    client_.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "status 200"}));
}

// The request goes out, and its answer comes in, on the client's own
// thread: the server is reached while the main thread never polls, and
// poll() returns at once while the server holds its answer.
TEST_F(WebClientTest, TransfersRunOffTheCallingThread) {
  std::optional<WebResponse> got;
  std::thread::id answered_on;
  bool in_poll = false;
  bool answered_in_poll = false;
  client_.send(get(server_.url("/held")), [&](WebResponse r) {
    got = std::move(r);
    answered_on = std::this_thread::get_id();
    answered_in_poll = in_poll;
  });
  ASSERT_TRUE(gate_.wait_reached()) << "the request went out only while polled";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(client_.poll(), 0);
  EXPECT_EQ(client_.pending(), 1u);
  gate_.release();
  for (auto until = Clock::now() + std::chrono::seconds(20); !got && Clock::now() < until;) {
    in_poll = true;
    client_.poll();
    in_poll = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok()) << got->error;
  EXPECT_EQ(got->body, "held");
  EXPECT_FALSE(gate_.timed_out) << "a poll() waited for the answer";
  EXPECT_EQ(answered_on, std::this_thread::get_id());
  EXPECT_TRUE(answered_in_poll);
  EXPECT_EQ(client_.pending(), 0u);
}

// A held client sends nothing (its thread, and libcurl, wait) until it is
// released; what was asked meanwhile then goes, and a cancelled request
// never does.
TEST_F(WebClientTest, AHeldClientSendsNothingUntilReleased) {
  WebClient client(limits_);
  client.hold();
  std::optional<WebResponse> got;
  bool dropped_called = false;
  client.send(get(server_.url("/held")), [&](WebResponse r) { got = std::move(r); });
  const WebClient::Id dropped = client.send(get(server_.url("/status/200")), [&](WebResponse) { dropped_called = true; });
  client.cancel(dropped);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(client.poll(), 0);
  EXPECT_FALSE(gate_.wait_for([this] { return gate_.reached > 0; }, std::chrono::milliseconds(150)))
      << "a request went out while held";
  client.release();
  ASSERT_TRUE(gate_.wait_reached());
  gate_.release();
  for (auto until = Clock::now() + std::chrono::seconds(20); !got && Clock::now() < until;) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(got->body, "held");
  EXPECT_FALSE(dropped_called);
  EXPECT_EQ(client.pending(), 0u);
}

// Answers of every kind run inside poll(), on the thread that polls, each
// once, and the requests that could not start come first.
TEST_F(WebClientTest, AnswersRunInsidePollOnThePollingThread) {
  std::vector<std::string> seen;
  bool in_poll = false;
  auto note = [&](const char* name) {
    return [&, name](WebResponse) {
      EXPECT_TRUE(in_poll) << name;
      EXPECT_EQ(std::this_thread::get_id(), main_thread_) << name;
      seen.emplace_back(name);
    };
  };
  client_.send(get(server_.url("/status/200")), note("ok"));
  client_.send(get(server_.url("/status/500")), note("error"));
  client_.send(get("file:///etc/passwd"), note("refused"));
  EXPECT_TRUE(seen.empty()) << "answered inside send()";
  for (auto until = Clock::now() + std::chrono::seconds(20); seen.size() < 3 && Clock::now() < until;) {
    in_poll = true;
    client_.poll();
    in_poll = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "refused");
  std::sort(seen.begin() + 1, seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"refused", "error", "ok"}));
}

// When the client lets go of a request: the callback never runs, what it
// holds is freed, a transfer under way ends (the server sees the connection
// close) and nothing stays pending.
struct LetGoCase {
  const char* name;
  enum { RightAfterSend, WhileTheServerHolds, WhileStreaming, AfterTheAnswerCame } moment;
  bool destroy;  // the client destroyed, else the request cancelled
};

class WebClientLetsGo : public WebClientTest, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(WebClientLetsGo, CallsNobodyAndEndsTheTransfer) {
  const LetGoCase& c = GetParam();
  bool called = false;
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  auto local = std::make_unique<WebClient>(limits_);
  const char* path = c.moment == LetGoCase::WhileTheServerHolds ? "/held"
                     : c.moment == LetGoCase::WhileStreaming    ? "/stream"
                                                                : "/status/200";
  auto id = local->send(get(server_.url(path)), [&called, held = std::move(held)](WebResponse) { called = true; });
  if (c.moment == LetGoCase::WhileTheServerHolds || c.moment == LetGoCase::WhileStreaming) {
    ASSERT_TRUE(gate_.poll_until_reached(*local));
  } else if (c.moment == LetGoCase::AfterTheAnswerCame) {
    // Not polled: the answer waits in the client (most of the time by now).
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  if (c.destroy) {
    local.reset();
  } else {
    local->cancel(id);
    EXPECT_EQ(local->pending(), 0u);
  }
  EXPECT_TRUE(watch.expired()) << "the callback is still held";
  if (c.moment == LetGoCase::WhileStreaming) {
    EXPECT_TRUE(gate_.wait_for([this] { return gate_.dropped; })) << "the transfer went on";
  }
  if (local) {
    for (int i = 0; i < 20; ++i) {
      local->poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(local->pending(), 0u);
  }
  EXPECT_FALSE(called);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, WebClientLetsGo,
    ::testing::Values(LetGoCase{"CancelRightAfterSend", LetGoCase::RightAfterSend, false},
                      LetGoCase{"CancelWhileTheServerHolds", LetGoCase::WhileTheServerHolds, false},
                      LetGoCase{"CancelWhileStreaming", LetGoCase::WhileStreaming, false},
                      LetGoCase{"CancelAfterTheAnswerCame", LetGoCase::AfterTheAnswerCame, false},
                      LetGoCase{"DestroyRightAfterSend", LetGoCase::RightAfterSend, true},
                      LetGoCase{"DestroyWhileTheServerHolds", LetGoCase::WhileTheServerHolds, true},
                      LetGoCase{"DestroyWhileStreaming", LetGoCase::WhileStreaming, true},
                      LetGoCase{"DestroyAfterTheAnswerCame", LetGoCase::AfterTheAnswerCame, true}),
    [](const auto& info) { return std::string(info.param.name); });

// libcurl is in the process only once a request asks for it.
TEST_F(WebClientTest, LoadsLibcurlAtTheFirstRequest) {
  if (void* h = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_NOLOAD)) {
    ::dlclose(h);
    GTEST_SKIP() << "an earlier test in this process loaded libcurl";
  }
  WebClient fresh(limits_);
  EXPECT_EQ(::dlopen(kCurlLibrary, RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded by the constructor";
  Polled p = run(fresh, get(server_.url("/status/200")));
  ASSERT_TRUE(p.response && p.response->ok());
  void* h = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(h, nullptr);
  if (h) ::dlclose(h);
}

// A TLS server on 127.0.0.1 whose certificate (for that address) is signed
// by itself, made afresh for the test: no authority the system trusts signed it.
class SelfSignedServer {
 public:
  SelfSignedServer() : key_(EVP_EC_gen("P-256")), cert_(X509_new()) {
    X509_set_version(cert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    X509_set_issuer_name(cert_, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
      X509_add_ext(cert_, ext, -1);
      X509_EXTENSION_free(ext);
    }
    X509_sign(cert_, key_, EVP_sha256());
    server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
    server_->Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~SelfSignedServer() {
    server_->stop();
    thread_.join();
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }
  bool valid() const { return server_->is_valid(); }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  EVP_PKEY* key_;
  X509* cert_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};

// https stays as strict on the client's thread: the handshake is made there
// and a peer no trusted authority vouches for is refused, its answer unread.
TEST(WebClientTls, RefusesAPeerNoAuthoritySigned) {
  SelfSignedServer server;
  ASSERT_TRUE(server.valid());
  WebClient client({.connect_timeout_ms = 5000, .total_timeout_ms = 5000});
  Polled p = run(client, get(server.url()));
  ASSERT_TRUE(p.response);
  EXPECT_FALSE(p.response->ok());
  EXPECT_NE(p.response->error.find("SSL certificate problem"), std::string::npos) << p.response->error;
  EXPECT_EQ(p.response->body, "");
}

struct MissingCase {
  const char* name;
  const char* library;
  const char* why;  // a part of the reason
};

class WebClientWithoutCurl : public ::testing::TestWithParam<MissingCase> {
 protected:
  void SetUp() override {
    set_log_sink([this](LogLevel, std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override { set_log_sink({}); }
  std::vector<std::string> log_;
};

// Without a usable libcurl every request answers with the reason, the log
// says it once for all clients, and nothing is left pending.
TEST_P(WebClientWithoutCurl, AnswersEveryRequestAndSaysSoOnce) {
  const MissingCase& c = GetParam();
  for (int client = 0; client < 2; ++client) {
    WebClient offline({}, c.library);
    std::vector<std::string> errors;
    for (int i = 0; i < 3; ++i)
      offline.send(get("https://127.0.0.1/x"), [&](WebResponse r) { errors.push_back(r.error); });
    auto cancelled = offline.send(get("https://127.0.0.1/y"), [&](WebResponse) { errors.push_back("cancelled"); });
    offline.cancel(cancelled);
    int answered = 0;
    for (auto until = Clock::now() + std::chrono::seconds(10); answered < 3 && Clock::now() < until;) {
      answered += offline.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answered, 3);
    EXPECT_EQ(offline.pending(), 0u);
    // Known to be missing: a later request answers at the next poll.
    offline.send(get("https://127.0.0.1/z"), [&](WebResponse r) { errors.push_back(r.error); });
    EXPECT_EQ(offline.poll(), 1);
    ASSERT_EQ(errors.size(), 4u);
    for (const std::string& e : errors) {
      EXPECT_EQ(e.rfind("no online services: ", 0), 0u) << e;
      EXPECT_NE(e.find(c.why), std::string::npos) << e;
    }
  }
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("going on without online services"), std::string::npos) << log_[0];
  std::string why;
  EXPECT_EQ(load_curl(c.library, &why), nullptr);
  EXPECT_NE(why.find(c.why), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Loader, WebClientWithoutCurl,
    ::testing::Values(MissingCase{"NotThere", "libzorvi-no-such-curl.so.4", "libzorvi-no-such-curl.so.4"},
                      MissingCase{"NotLibcurl", "libz.so.1", "no curl_global_init"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebUrl, TellsWebAddresses) {
  EXPECT_TRUE(is_web_url("https://example.org/a?b=c"));
  EXPECT_TRUE(is_web_url("HTTP://127.0.0.1:8080"));
  EXPECT_FALSE(is_web_url("market://details?id=x"));
  EXPECT_FALSE(is_web_url("https://exa\nmple.org"));
  EXPECT_FALSE(is_web_url("http:/x"));
}

}  // namespace
}  // namespace zorvi::platform
