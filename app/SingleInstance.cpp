#include "app/SingleInstance.h"
#include "base/HandOverSocket.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

SingleInstance::SingleInstance() : m_checker(std::make_unique<wxSingleInstanceChecker>()) {}

SingleInstance::~SingleInstance()
{
    if (!m_listening) return;
    m_socket.Stop();
    ::unlink(SocketPath().fn_str());
}

bool SingleInstance::AnotherRunning() const
{
    return m_checker->IsAnotherRunning();
}

wxString SingleInstance::SocketPath()
{
    const wxString name = wxTheApp ? wxTheApp->GetAppName() : wxString("setchatik");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && wxDirExists(runtime)) return wxString::FromUTF8(runtime) + "/" + name + ".socket";
    // No runtime folder: one of our own that only this user may enter.
    const wxString dir = wxString::Format("/tmp/%s-%lu", name, (unsigned long)::getuid());
    ::mkdir(dir.fn_str(), 0700);
    struct stat st {};
    if (::lstat(dir.fn_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077))
        return wxString(); // taken by someone else: no hand-over
    return dir + "/socket";
}

bool SingleInstance::HandOver(const wxString& file) const
{
    const wxString socket = SocketPath();
    if (socket.empty()) return false;
    wxFileName absolute(file);
    absolute.MakeAbsolute();
    return HandOverSocket::Send(std::string(socket.fn_str()), absolute.GetFullPath().utf8_string());
}

bool SingleInstance::Listen(std::function<void(const wxString&)> open)
{
    const wxString socket = SocketPath();
    if (socket.empty()) return false;
    // The listener has a thread of its own; the file is taken on the GUI
    // thread once the other copy has had its answer.
    m_listening = m_socket.Listen(std::string(socket.fn_str()), [open](const std::string& file) {
        const wxString path = wxString::FromUTF8(file);
        if (!path.empty()) wxTheApp->CallAfter([open, path] { open(path); });
    });
    return m_listening;
}
