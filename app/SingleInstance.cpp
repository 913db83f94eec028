#include "app/SingleInstance.h"
#include "base/HandOverSocket.h"
#include "base/PrivateFolder.h"
#include "settings/UserFolders.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

SingleInstance::SingleInstance() : m_checker(std::make_unique<wxSingleInstanceChecker>())
{
    // The lock in the private folder: the toolkit's default place, the home
    // folder, may be missing or shared.
    const std::string folder = Folder();
    if (folder.empty()) return;
    const wxString name = wxTheApp ? wxTheApp->GetAppName() + ".lock" : wxString("setchatik.lock");
    // The lock is checked as the program's other files are: whatever is not
    // a regular file under its name (a pipe would hang the toolkit's reading
    // of it, and let a second copy run) goes; the folder is this user's own.
    const std::string path = folder + "/" + name.utf8_string();
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) ::unlink(path.c_str());
    m_checker->Create(name, wxString::FromUTF8(folder));
}

std::string SingleInstance::Folder()
{
    const std::string name = wxTheApp ? wxTheApp->GetAppName().utf8_string() : "setchatik";
    return PrivateFolder::Find(name, UserFolders::UserDataDir().utf8_string());
}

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
    const std::string folder = Folder();
    if (folder.empty()) return wxString(); // no private place: no hand-over
    const wxString name = wxTheApp ? wxTheApp->GetAppName() : wxString("setchatik");
    return wxString::FromUTF8(folder) + "/" + name + ".socket";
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
