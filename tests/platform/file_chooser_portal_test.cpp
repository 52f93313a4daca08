// The desktop portal's file chooser, asked over a session bus of the test's
// own (a dbus-daemon it starts) where a stand-in portal answers as the real
// one does: the request object, then its Response signal.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "platform/file_chooser.h"
#include "platform/stand_in_bus.h"

namespace zorvi::platform {
namespace {

namespace fs = std::filesystem;

const char* kPortalXml =
    "<node><interface name='org.freedesktop.portal.FileChooser'>"
    "<method name='OpenFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
    "</interface></node>";

// What the stand-in answers, and what it was asked.
struct PortalScript {
  // The handler and the test body both use the fields below, so each takes this mutex first.
  std::mutex mutex;
  // Result code sent in the Response signal: 0 means a file was picked, 1 that the user cancelled,
  // 2 that it ended some other way.
  guint32 response = 0;
  std::string uri;
  std::string title;
  bool asked_for_images = false;
};

// Answers OpenFile in two steps, first the request path as the method's return value, then the
// scripted result as a signal from that path. What the caller asked for is noted in the script
// between the two.
void on_open_file(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar*,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* script = static_cast<PortalScript*>(data);
  const gchar *parent = nullptr, *title = nullptr;
  GVariant* options = nullptr;
  // "&s" lends pointers into parameters, which must not be freed, while "@a{sv}" hands over a
  // reference to options that is released at the end.
  g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
  const gchar* token = "t";
  g_variant_lookup(options, "handle_token", "&s", &token);
  GVariant* filters = g_variant_lookup_value(options, "filters", G_VARIANT_TYPE("a(sa(us))"));
  // The path follows the portal's rule for request objects: the sender's unique name without its
  // colon and with dots as underscores. For example, :1.42 with token abc gives
  // .../request/1_42/abc, a path the caller can work out and listen on beforehand.
  std::string request_sender = sender + 1;
  for (char& c : request_sender)
    if (c == '.') c = '_';
  const std::string path = "/org/freedesktop/portal/desktop/request/" + request_sender + "/" + token;
  // This call also uses up the invocation, so it must not be touched afterwards.
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
  std::lock_guard lock(script->mutex);
  script->title = title;
  if (filters) {
    gchar* printed = g_variant_print(filters, FALSE);
    script->asked_for_images = std::string(printed).find("image/png") != std::string::npos;
    g_free(printed);
    g_variant_unref(filters);
  }
  GVariantBuilder results;
  g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
  if (!script->uri.empty()) {
    // The null entry ends the array, and the length -1 below tells GLib to look for it.
    const gchar* uris[] = {script->uri.c_str(), nullptr};
    g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, -1));
  }
  // Addressed to the caller alone, and sent after the return value, so the caller gets the path
  // before the result.
  g_dbus_connection_emit_signal(bus, sender, path.c_str(), "org.freedesktop.portal.Request", "Response",
                                g_variant_new("(u@a{sv})", script->response, g_variant_builder_end(&results)), nullptr);
  g_variant_unref(options);
}

class PortalChooser : public ::testing::Test {
 protected:
  // The stand-in portal: its own connection, name and loop.
  static void SetUpTestSuite() {
    // One bus serves the whole suite; its handler gets the address of script_, which is why the
    // script is static as well.
    bus_.start({"zorvi-bus", kPortalXml, {on_open_file, nullptr, nullptr, {}}, &script_,
                "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Desktop"});
  }
  static void TearDownTestSuite() { bus_.stop(); }
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running at all.
    if (!bus_.ready()) GTEST_SKIP() << "no dbus-daemon to start a bus with";
  }
  // Writes the scripted answer before asking, since the handler reads it while the request is
  // under way. It then waits up to 2000 times 5 ms, about 10 s, for the answer.
  ChooserAnswer ask(guint32 response, std::string uri) {
    {
      std::lock_guard lock(script_.mutex);
      script_.response = response;
      script_.uri = std::move(uri);
    }
    // No dialog programs and an empty folder: only the portal can answer.
    DesktopImageChooser chooser({true, "/nonexistent", "/nonexistent"});
    auto pending = chooser.choose_image("Select Your Photo From Gallery");
    for (int i = 0; i < 2000 && !pending->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(pending->ready());
    return pending->answer();
  }

  static inline testing::StandInBus bus_;
  static inline PortalScript script_;
};

TEST_F(PortalChooser, APickedFileComesBackAsItsPath) {
  ChooserAnswer a = ask(0, "file:///home/p/My%20Photos/me.png");
  EXPECT_EQ(a.via, "portal");
  EXPECT_EQ(a.kind, ChooserAnswer::Kind::Chosen) << a.why;
  EXPECT_EQ(a.path, "/home/p/My Photos/me.png");
  std::lock_guard lock(script_.mutex);
  EXPECT_EQ(script_.title, "Select Your Photo From Gallery");
  EXPECT_TRUE(script_.asked_for_images);
}

TEST_F(PortalChooser, ACancelledOrFailedRequestIsCancelled) {
  EXPECT_EQ(ask(1, "").kind, ChooserAnswer::Kind::Cancelled);
  ChooserAnswer failed = ask(2, "");
  EXPECT_EQ(failed.kind, ChooserAnswer::Kind::Cancelled);
  EXPECT_FALSE(failed.why.empty());
  // The portal reports a pick here, but the address is not a local file, so there is no path to
  // return and the answer counts as cancelled.
  ChooserAnswer remote = ask(0, "sftp://host/a.png");
  EXPECT_EQ(remote.kind, ChooserAnswer::Kind::Cancelled);
}

}  // namespace
}  // namespace zorvi::platform
