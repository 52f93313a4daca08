#pragma once
// GIO (the desktop portal's file chooser, over D-Bus) and libnotify (the
// desktop's notifications) reached through dlopen rather than linked: they
// and the libraries they pull in (GObject, GModule, libmount, libselinux,
// gdk-pixbuf…) are loaded the first time the file chooser asks the portal or
// a notification is shown, not while the game starts. GLib itself is linked
// (the font shaper needs it anyway).
//
//   std::string why;
//   if (const GioLibrary* gio = gio_library(&why)) gio->bus_get_sync(...);
//   else log(why);   // the chooser goes on without the portal
//
// A library is loaded once per name and never unloaded; the answer (the
// functions, or why it could not be loaded) is kept, so a missing library
// costs one attempt. Safe to call from any thread.

#include <gio/gio.h>
#include <libnotify/notify.h>

#include <string>

namespace zorvi::platform {

// The libraries' names as the dynamic loader knows them (their ABI).
inline constexpr const char* kGioLibrary = "libgio-2.0.so.0";
inline constexpr const char* kNotifyLibrary = "libnotify.so.4";

// The functions of GIO (and GObject, which it brings) the file chooser calls.
struct GioLibrary {
  decltype(&::g_bus_get_sync) bus_get_sync;
  decltype(&::g_dbus_connection_get_unique_name) connection_get_unique_name;
  decltype(&::g_dbus_connection_signal_subscribe) signal_subscribe;
  decltype(&::g_dbus_connection_signal_unsubscribe) signal_unsubscribe;
  decltype(&::g_dbus_connection_call_sync) call_sync;
  decltype(&::g_cancellable_new) cancellable_new;
  decltype(&::g_cancellable_cancel) cancellable_cancel;
  decltype(&::g_object_unref) object_unref;
};

// The functions of libnotify (and GObject) the notifier calls.
struct NotifyLibrary {
  decltype(&::notify_init) init;
  decltype(&::notify_uninit) uninit;
  decltype(&::notify_notification_new) notification_new;
  decltype(&::notify_notification_show) notification_show;
  decltype(&::notify_notification_close) notification_close;
  decltype(&::g_object_unref) object_unref;
};

// The library in use (the names above unless told others), or nullptr with
// the reason in *why (when given).
const GioLibrary* gio_library(std::string* why = nullptr);
const NotifyLibrary* notify_library(std::string* why = nullptr);

// The library notify_library() loads from now on (tests name one that is
// not there).
void use_notify_library(const std::string& name);

}  // namespace zorvi::platform
