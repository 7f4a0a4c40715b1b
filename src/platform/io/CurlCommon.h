#pragma once
// What every transfer of the HTTP layer sets the same way (the request queue in Http.cpp and
// the file downloads in HttpDownload.cpp): libcurl's global start, a multi handle, and the
// options of an easy handle that no caller may loosen (the server's certificate and name are
// verified, redirects are bounded, no signals from a name lookup).

#include <string>

#include <curl/curl.h>

namespace engine::curl {

// A new multi handle, libcurl started once for the process first.
inline CURLM* NewMulti() {
  static const bool started = (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK);
  (void)started;
  return curl_multi_init();
}

inline void SetCommonOptions(CURL* easy, const std::string& url, double connectTimeoutSeconds) {
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutSeconds * 1000));
}

}  // namespace engine::curl
