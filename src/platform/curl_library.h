#pragma once
// libcurl reached through dlopen rather than linked: it and the two dozen
// libraries it pulls in are loaded the first time a web request is made, not
// while the game starts.
//
//   std::string why;
//   if (const CurlLibrary* curl = load_curl(kCurlLibrary, &why)) curl->easy_init();
//   else log(why);   // the game goes on without online services
//
// A library is loaded once per name and never unloaded; the answer (the
// functions, or why it could not be loaded) is kept, so a missing library
// costs one attempt. Safe to call from any thread.

#include <curl/curl.h>

#include <string>

namespace zorvi::platform {

// The library's name as the dynamic loader knows it (its ABI).
inline constexpr const char* kCurlLibrary = "libcurl.so.4";

// The functions of libcurl the web client calls; curl_global_init has run.
struct CurlLibrary {
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM*);
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
  CURLMcode (*multi_wakeup)(CURLM*);  // the one call that may come from another thread
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  const char* (*multi_strerror)(CURLMcode);
};

// The library of that name, or nullptr with the reason in *why (when given);
// *attempted (when given) tells whether this call was the one that tried.
const CurlLibrary* load_curl(const std::string& name, std::string* why = nullptr, bool* attempted = nullptr);

}  // namespace zorvi::platform
