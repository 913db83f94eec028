#include "app/SingleInstance.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/ipc.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

namespace {

const char* kTopic = "open";

class FileConnection : public wxConnection {
public:
    explicit FileConnection(const std::function<void(const wxString&)>& open) : m_open(open) {}
    bool OnExec(const wxString& topic, const wxString& data) override
    {
        if (topic != kTopic || data.empty() || data.length() > 4096) return false;
        const wxString file = data;
        const auto open = m_open;
        // Answer the other copy first; the file is taken once it has gone.
        wxTheApp->CallAfter([open, file] { open(file); });
        return true;
    }

private:
    std::function<void(const wxString&)> m_open;
};

class FileServer : public wxServer {
public:
    explicit FileServer(std::function<void(const wxString&)> open) : m_open(std::move(open)) {}
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override
    {
        return topic == kTopic ? new FileConnection(m_open) : nullptr;
    }

private:
    std::function<void(const wxString&)> m_open;
};

} // namespace

SingleInstance::SingleInstance() : m_checker(std::make_unique<wxSingleInstanceChecker>()) {}

SingleInstance::~SingleInstance()
{
    if (!m_server) return;
    m_server.reset();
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
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection(client.MakeConnection("localhost", socket, kTopic));
    if (!connection) return false;
    const bool taken = connection->Execute(absolute.GetFullPath());
    connection->Disconnect();
    return taken;
}

bool SingleInstance::Listen(std::function<void(const wxString&)> open)
{
    const wxString socket = SocketPath();
    if (socket.empty()) return false;
    ::unlink(socket.fn_str()); // left by a copy that crashed; we hold the lock now
    const mode_t old = ::umask(077);
    auto server = std::make_unique<FileServer>(std::move(open));
    const bool created = server->Create(socket);
    ::umask(old);
    if (!created) return false;
    ::chmod(socket.fn_str(), 0600);
    m_server = std::move(server);
    return true;
}
