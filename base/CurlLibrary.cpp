/*
 * Loads libcurl at run time and fills a table of pointers to its functions. The table is handed
 * out only when every function was found and the global initialisation succeeded. The outcome of
 * the first Get is kept, so after a failure later calls give nullptr without another try.
 */
#include "base/CurlLibrary.h"

#include <dlfcn.h>
#include <initializer_list>

namespace {

// F comes from the member's own type, which is taken from curl's header, so the cast follows the
// declared signature.
template <typename F>
bool Resolve(void* handle, const char* name, F& target)
{
    target = reinterpret_cast<F>(dlsym(handle, name));
    return target != nullptr;
}

} // namespace

const CurlLibrary* CurlLibrary::Get()
{
    static const CurlLibrary* loaded = [] {
        static CurlLibrary library;
        return library.Load() ? &library : nullptr;
    }();
    return loaded;
}

bool CurlLibrary::Load()
{
    // The OpenSSL build first, then the GnuTLS one; both speak the same API.
    void* handle = nullptr;
    // RTLD_NOW makes unresolved symbols fail here instead of in the middle of a transfer. On
    // success the handle stays open, because the pointers lead into the library.
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"})
        if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (!handle) return false;
    decltype(&::curl_global_init) global_init = nullptr;
    const bool all = Resolve(handle, "curl_global_init", global_init) &&
                     Resolve(handle, "curl_easy_init", easy_init) && Resolve(handle, "curl_easy_setopt", easy_setopt) &&
                     Resolve(handle, "curl_easy_perform", easy_perform) &&
                     Resolve(handle, "curl_easy_getinfo", easy_getinfo) &&
                     Resolve(handle, "curl_easy_cleanup", easy_cleanup) &&
                     Resolve(handle, "curl_easy_strerror", easy_strerror) &&
                     Resolve(handle, "curl_slist_append", slist_append) &&
                     Resolve(handle, "curl_slist_free_all", slist_free_all) &&
                     Resolve(handle, "curl_mime_init", mime_init) && Resolve(handle, "curl_mime_addpart", mime_addpart) &&
                     Resolve(handle, "curl_mime_name", mime_name) && Resolve(handle, "curl_mime_data", mime_data) &&
                     Resolve(handle, "curl_mime_filedata", mime_filedata) &&
                     Resolve(handle, "curl_mime_free", mime_free);
    // Once, before any thread makes a handle: older versions initialise
    // lazily in a way that is not thread-safe.
    return all && global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}
