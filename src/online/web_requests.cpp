/*
 * Turns the web client's callbacks into something a sequence can wait for. send_web_request()
 * makes sure a WebPump exists before sending; the pump's polling later runs the callback, which
 * fills a shared Pending. web_request() waits for its `done` flag and then moves the response out.
 */
#include "online/web_requests.h"

#include <memory>

#include "engine/log.h"
#include "online/online_settings.h"

namespace zorvi::game {
namespace {

// What the sequence waits on; outlives the sequence when it ends early.
struct Pending {
  bool done = false;
  platform::WebResponse response;
};

// Cancels the request when the sequence's frame goes before the answer came.
struct CancelUnlessDone {
  platform::WebClient::Id id;
  std::shared_ptr<Pending> pending;
  // Runs at the normal end too, but `done` is then true and there is nothing to cancel.
  ~CancelUnlessDone() {
    if (!pending->done) platform::web_client().cancel(id);
  }
};

}  // namespace

platform::WebRequest get_request(std::string url) {
  platform::WebRequest r;
  r.url = std::move(url);
  return r;
}

platform::WebRequest post_json_request(std::string url, std::string json) {
  platform::WebRequest r;
  r.method = platform::WebRequest::Method::Post;
  r.url = std::move(url);
  r.body = std::move(json);
  r.headers = {"Content-Type: application/json"};
  return r;
}

platform::WebClient::Id send_web_request(platform::WebRequest request, platform::WebClient::Callback done) {
  WebPump::ensure();
  return platform::web_client().send(std::move(request), std::move(done));
}

engine::Sequence web_request(platform::WebRequest request, platform::WebResponse* out) {
  auto pending = std::make_shared<Pending>();
  // The callback holds its own share of Pending, so it never writes into a sequence frame that is
  // gone.
  auto id = send_web_request(std::move(request), [pending](platform::WebResponse r) {
    pending->response = std::move(r);
    pending->done = true;
  });
  // Lives in the coroutine's frame, so destroying a suspended sequence runs its destructor.
  CancelUnlessDone guard{id, pending};
  Pending* p = pending.get();  // a plain pointer in the wait's condition
  co_await engine::wait_until([p] { return p->done; });
  *out = std::move(p->response);
}

void probe_internet(std::function<void(bool)> done) {
  // No sequence owns this request, so nothing here cancels it: whatever `done` captures must still
  // be valid when the answer comes.
  send_web_request(get_request(OnlineSettings::get().probe_url), [done = std::move(done)](platform::WebResponse r) {
    if (!r.ok()) engine::Log::info("connectivity probe: ", r.error);
    if (done) done(r.ok());
  });
}

engine::Sequence check_internet(std::function<void(bool)> done) {
  platform::WebResponse answer;
  co_await web_request(get_request(OnlineSettings::get().probe_url), &answer);
  if (!answer.ok()) engine::Log::info("connectivity probe: ", answer.error);
  if (done) done(answer.ok());
}

WebPump* WebPump::ensure() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return nullptr;
  // Reuses an existing pump, passing over roots already marked destroyed, whose pump would not
  // last.
  for (const auto& root : e->roots())
    if (!root->is_destroyed() && root->name() == kRootName)
      if (auto* pump = root->get_component<WebPump>()) return pump;
  engine::GameObject* root = e->create(kRootName);
  // Without this a scene load would take the pump away while answers are still pending.
  root->set_dont_destroy_on_load(true);
  return root->add_component<WebPump>();
}

void WebPump::update() { platform::web_client().poll(); }

bool WebPump::idle() const { return platform::web_client().pending() == 0; }

}  // namespace zorvi::game
