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
    // Opens a protected value with whichever key of this session fits (the
    // Secret Service's and the key file's); false when none does here.
    bool Unprotect(const wxString& text, wxString& clear);
    static bool IsProtected(const wxString& text) { return text.StartsWith(kPrefix); }
    // Whether a value that no key of this session opens may open later: a
    // key of ours sits in the Secret Service but could not be read now (a
    // locked keyring, a cancelled unlock), or the service is not here at
    // all. False when every key this user has was tried: then the value was
    // sealed elsewhere (another machine) and only typing it again helps.
    bool KeyMayComeBack();

    // Whether the Secret Service answers on the session bus right now; never
    // waits longer than a second and never starts or prompts anything.
    static bool SecretServiceRunning();

private:
    using Key = std::array<unsigned char, 32>;
    bool EnsureKey();
    void LoadKeys();
    bool KeyFromService(Key& key);
    // Whether the service holds a key of ours, read or not (a locked item
    // is listed without unlocking it).
    static bool ServiceHoldsKey();
    bool KeyFromFile(Key& key);
    bool StoreKey();

    wxString m_keyFile;
    bool m_useService;
    bool m_loaded = false;
    bool m_haveService = false, m_haveFile = false;
    bool m_serviceRunning = false, m_serviceHoldsKey = false;
    Key m_serviceKey{}, m_fileKey{};
    bool m_haveKey = false; // the key new values are protected with
    Key m_key{};
};
