#include "platform/web_client.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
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

class WebClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server_.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3000, 'b'), "text/plain");
    });
    server_.start();
  }
  test::LocalHttpServer server_;
  WebLimits limits_{.connect_timeout_ms = 2000, .total_timeout_ms = 2000, .max_bytes = 2048, .max_redirects = 3};
  WebClient client_{limits_};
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

TEST_F(WebClientTest, DestroyedWithTransfersRunningCallsNobody) {
  bool called = false;
  {
    WebClient local(limits_);
    local.send(get(server_.url("/trickle")), [&](WebResponse) { called = true; });
    local.send(get(server_.url("/endless")), [&](WebResponse) { called = true; });
    local.poll();
  }
  EXPECT_FALSE(called);
}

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
    ASSERT_EQ(errors.size(), 3u);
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
