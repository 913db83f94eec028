#pragma once
#include <array>
#include <wx/string.h>

// Protects the stored passwords: libsodium's secretbox under a random
// per-user key. The key lives in the Secret Service when one is running on
// the session bus, otherwise in a 0600 key file in the user data folder.
class SecretBox {
public:
    static constexpr const char* kPrefix = "protected:";

    // useSecretService = false skips the session bus altogether.
    SecretBox(const wxString& keyFilePath, bool useSecretService);

    // Empty stays empty; anything else becomes kPrefix + base64(nonce, box).
    // If no key can be had the result is empty: never the clear text.
    wxString Protect(const wxString& clear);
    // A value that cannot be opened reads as empty.
    wxString Unprotect(const wxString& text);
    static bool IsProtected(const wxString& text) { return text.StartsWith(kPrefix); }

    // Whether the Secret Service answers on the session bus right now; never
    // waits longer than a second and never starts or prompts anything.
    static bool SecretServiceRunning();

private:
    bool EnsureKey(bool create);
    bool KeyFromService();
    bool KeyFromFile();
    bool StoreKey();

    wxString m_keyFile;
    bool m_useService;
    bool m_haveKey = false;
    std::array<unsigned char, 32> m_key{};
};
