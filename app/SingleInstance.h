#pragma once
#include <functional>
#include <memory>
#include <string>
#include <wx/string.h>

#include "base/HandOverSocket.h"

class wxSingleInstanceChecker;

// One copy of the program per user. A later start with an issue file hands
// the file to the running copy over a socket only this user can reach, as
// single-instance desktop programs do; without a file it just stops.
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool AnotherRunning() const;
    // Gives the file (made absolute) to the running copy; false when no copy answers.
    bool HandOver(const wxString& file) const;
    // In the running copy: files from later starts go to `open`, on the GUI thread.
    bool Listen(std::function<void(const wxString&)> open);
    // The socket: in the user's private runtime folder (see PrivateFolder).
    static wxString SocketPath();
    static std::string Folder();

private:
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    HandOverSocket m_socket;
    bool m_listening = false;
};
