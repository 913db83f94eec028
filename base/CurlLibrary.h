#pragma once
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

// libcurl, loaded on the first exchange with the site rather than at start:
// the library and what it pulls in (TLS, compression, name lookup) cost a
// noticeable share of the start and of the memory of a session that may
// never go online.
class CurlLibrary {
public:
    // The loaded library, or nullptr when no libcurl is installed. Safe to
    // call from any thread; loads once.
    static const CurlLibrary* Get();

    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_mime_init) mime_init = nullptr;
    decltype(&::curl_mime_addpart) mime_addpart = nullptr;
    decltype(&::curl_mime_name) mime_name = nullptr;
    decltype(&::curl_mime_data) mime_data = nullptr;
    decltype(&::curl_mime_filedata) mime_filedata = nullptr;
    decltype(&::curl_mime_free) mime_free = nullptr;

private:
    bool Load();
};
