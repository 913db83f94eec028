/*
 * Turns clear text into sealed, printable text and back, using one symmetric key of 32 bytes.
 * LoadKeys gathers the key from the Secret Service and from the key file and caches both results,
 * found or not. Protect asks EnsureKey for a key, which prefers a loaded one and otherwise makes
 * and stores a new one; Unprotect works from the loaded keys. Base64 carries the bytes wherever
 * text is needed, while the key file holds them raw.
 */
#include "settings/SecretBox.h"
#include "base/AtomicFile.h"

#include <cstdlib>
#include <libsecret/secret.h>
#include <sodium.h>
#include <string>
#include <vector>

namespace {

const SecretSchema* KeySchema()
{
    static const SecretSchema schema = [] {
        // Zeroing the struct also ends the attribute list: libsecret stops at the first attribute
        // without a name.
        SecretSchema s{};
        s.name = "org.setchatik.OptionsKey";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// The same items found by their purpose alone: a locked keyring matches
// no other attribute (the schema's name included) until it is unlocked.
const SecretSchema* LockedSearchSchema()
{
    // Copied from KeySchema so that the attribute stays the same in both; the flags alone differ.
    static const SecretSchema schema = [] {
        SecretSchema s = *KeySchema();
        s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        return s;
    }();
    return &schema;
}

constexpr const char* kPurpose = "ng.ini passwords";
constexpr int kB64 = sodium_base64_VARIANT_ORIGINAL;

std::string ToBase64(const unsigned char* data, size_t len)
{
    // The encoded length includes the terminating NUL: 32 key bytes give 44 characters plus one.
    std::string out(sodium_base64_encoded_len(len, kB64), '\0');
    sodium_bin2base64(out.data(), out.size(), data, len, kB64);
    out.resize(out.size() - 1); // drop the terminating NUL
    return out;
}

// Decodes strictly: with no ignore set and no end pointer, a stray character anywhere makes the
// decoder fail. On false, out holds scratch bytes and must not be used.
bool FromBase64(const std::string& text, std::vector<unsigned char>& out)
{
    out.assign(text.size() + 1, 0); // never empty: the decoder takes no null buffer
    size_t len = 0;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, nullptr, kB64) != 0)
        return false;
    out.resize(len);
    return true;
}

} // namespace

SecretBox::SecretBox(const wxString& keyFilePath, bool useSecretService)
    : m_keyFile(keyFilePath), m_useService(useSecretService)
{
    // A negative result means failure; 1 just says that the library was initialised before.
    if (sodium_init() < 0) m_useService = false;
}

bool SecretBox::SecretServiceRunning()
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Without an address GIO would look for a bus by itself or try to launch one, so an unset or
    // empty variable counts as no bus.
    if (!bus || !*bus) return false;
    GError* error = nullptr;
    GDBusConnection* conn = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!conn) {
        g_clear_error(&error);
        return false;
    }
    // Asking the bus daemon who owns the name does not wake the service, as a call to the service
    // itself could. The last number is the timeout in milliseconds.
    GVariant* reply = g_dbus_connection_call_sync(
        conn, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
        1000, nullptr, &error);
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    g_object_unref(conn);
    return owned;
}

// A missing item, a failed lookup and a text of the wrong length all give false and leave out
// untouched. ServiceHoldsKey is what tells an absent key from an unread one.
bool SecretBox::KeyFromService(Key& out)
{
    GError* error = nullptr;
    gchar* stored = secret_password_lookup_sync(KeySchema(), nullptr, &error, "purpose", kPurpose, nullptr);
    g_clear_error(&error);
    if (!stored) return false;
    std::vector<unsigned char> key;
    // The length is checked before the copy because out is a fixed array of 32 bytes.
    bool ok = FromBase64(stored, key) && key.size() == out.size();
    secret_password_free(stored);
    if (ok) std::copy(key.begin(), key.end(), out.begin());
    return ok;
}

bool SecretBox::ServiceHoldsKey()
{
    GError* error = nullptr;
    // Without the unlock flag the search lists locked items too and raises no prompt. Their
    // secrets are not loaded, which is enough for a yes or no.
    GList* items = secret_password_search_sync(LockedSearchSchema(), SECRET_SEARCH_ALL, nullptr, &error, "purpose", kPurpose,
                                               nullptr);
    g_clear_error(&error);
    const bool found = items != nullptr;
    g_list_free_full(items, g_object_unref);
    return found;
}

bool SecretBox::KeyFromFile(Key& out)
{
    std::string bytes;
    if (!AtomicFile::ReadAll(m_keyFile, bytes) || bytes.size() != out.size()) return false;
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return true;
}

// Runs once per object, so a service that starts or a keyring that is unlocked later is not
// noticed by the cached flags.
void SecretBox::LoadKeys()
{
    if (m_loaded) return;
    // Set before the lookups, so that a failed one is not repeated, with its possible unlock
    // prompt, for the next password.
    m_loaded = true;
    m_serviceRunning = m_useService && SecretServiceRunning();
    m_haveService = m_serviceRunning && KeyFromService(m_serviceKey);
    // A key that was read proves that the service holds one; the extra search is needed just when
    // the read failed.
    m_serviceHoldsKey = m_haveService || (m_serviceRunning && ServiceHoldsKey());
    m_haveFile = KeyFromFile(m_fileKey);
}

bool SecretBox::KeyMayComeBack()
{
    LoadKeys();
    // With the service disabled this is false. With it enabled, true means either that it was not
    // running at load time or that it lists a key which could not be read.
    return m_useService && (!m_serviceRunning || (m_serviceHoldsKey && !m_haveService));
}

bool SecretBox::StoreKey()
{
    // A key of ours already in the service (locked now) is never replaced:
    // the values sealed with it open again once it is unlocked. The new
    // key then lives in the key file beside it.
    if (m_useService && !m_serviceHoldsKey && SecretServiceRunning()) {
        // The service stores a text password, so the raw key goes in as base64, the form
        // KeyFromService decodes.
        const std::string text = ToBase64(m_key.data(), m_key.size());
        GError* error = nullptr;
        gboolean ok = secret_password_store_sync(KeySchema(), SECRET_COLLECTION_DEFAULT, "Сетчатик: ключ паролей",
                                                 text.c_str(), nullptr, &error, "purpose", kPurpose, nullptr);
        g_clear_error(&error);
        if (ok) return true;
    }
    // Reached when the service is off, absent, already holding a key or refusing the new one.
    return AtomicFile::Write(m_keyFile, std::string(m_key.begin(), m_key.end()), 0600);
}

bool SecretBox::EnsureKey()
{
    if (m_haveKey) return true;
    LoadKeys();
    // The service's key wins when both exist, so new values are sealed with that one.
    if (m_haveService || m_haveFile) {
        m_key = m_haveService ? m_serviceKey : m_fileKey;
        return m_haveKey = true;
    }
    randombytes_buf(m_key.data(), m_key.size());
    // The key counts as usable once it is stored. If storing fails, Protect returns empty instead
    // of sealing with a key that would be lost at exit, and the next call draws a new one.
    return m_haveKey = StoreKey();
}

wxString SecretBox::Protect(const wxString& clear)
{
    if (clear.empty() || !EnsureKey()) return wxString();
    const wxScopedCharBuffer utf8 = clear.utf8_str();
    // The layout is nonce, then tag, then ciphertext. For "abc" that is 24 + 16 + 3 = 43 bytes, or
    // 60 base64 characters after the prefix.
    std::vector<unsigned char> buf(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + utf8.length());
    unsigned char* nonce = buf.data();
    // A fresh nonce for each value is required by secretbox under a repeated key; it also makes
    // equal passwords give different texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(utf8.data()),
                          utf8.length(), nonce, m_key.data());
    return wxString(kPrefix) + wxString::FromAscii(ToBase64(buf.data(), buf.size()).c_str());
}

bool SecretBox::Unprotect(const wxString& text, wxString& out)
{
    out.clear();
    if (!IsProtected(text)) return false;
    LoadKeys();
    std::vector<unsigned char> buf;
    const std::string b64 = text.Mid(wxStrlen(kPrefix)).ToStdString();
    // The minimum size keeps both subtractions below from wrapping around. A 43-byte buffer gives
    // cipherLen 19 and 3 clear bytes.
    if (!FromBase64(b64, buf) || buf.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return false;
    const size_t cipherLen = buf.size() - crypto_secretbox_NONCEBYTES;
    std::vector<unsigned char> clear(cipherLen - crypto_secretbox_MACBYTES);
    // Stored under the key of another session (the Secret Service then,
    // the key file now, or the other way round): each key is tried.
    for (const Key* key : {m_haveService ? &m_serviceKey : nullptr, m_haveFile ? &m_fileKey : nullptr}) {
        // The null test must come first, as an absent key is listed as null. A wrong key or
        // altered data fails the tag check and the next key is tried.
        if (!key || crypto_secretbox_open_easy(clear.data(), buf.data() + crypto_secretbox_NONCEBYTES, cipherLen,
                                               buf.data(), key->data()) != 0)
            continue;
        out = wxString::FromUTF8(reinterpret_cast<const char*>(clear.data()), clear.size());
        return true;
    }
    return false;
}
