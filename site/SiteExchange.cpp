/*
 * Carries one request to the site and brings back the answer, telling the reader about failures on
 * the way. Send sets up a CurlPost from the link and the settings, adds the form and lets the
 * link's runner, or else the calling thread, do the transfer. The outcome is judged only after the
 * runner returns, and messages go to the sink from there. SendXml builds on Send and parses the
 * body.
 */
#include "site/SiteExchange.h"
#include "base/Cp1251.h"
#include "base/CurlPost.h"
#include "base/MessageSink.h"
#include "base/XmlReader.h"
#include "settings/tcOptions.h"
#include "site/SiteLink.h"

#include <map>

std::string SiteExchange::Send(const SiteRequest& request, tcOptions& settings, MessageSink& sink, bool* cancelled)
{
    // Cleared first, so an exchange that breaks down does not keep the caller's earlier Cancel.
    if (cancelled) *cancelled = false;
    const SiteLink& link = SiteLink::Get();
    CurlPost post(link.host, Cp1251::Encode(request.path), sink);
    post.maxAnswer = link.answerLimit;
    post.silenceSeconds = link.silenceSeconds;
    if (settings.UseProxy)
        post.SetProxy(Cp1251::Encode(settings.Proxy), Cp1251::Encode(settings.ProxyPort),
                      Cp1251::Encode(settings.ProxyLogin), Cp1251::Encode(settings.ProxyPassword));
    if (request.withLogin) {
        // The login fields go ahead of the sorted ones and take no part in the sorting.
        post.AddField("login", Cp1251::Encode(settings.Login));
        post.AddField("pass", Cp1251::Encode(settings.Pass));
    }
    // The site's scripts read the form in its bytes' order; a name's first value stands.
    std::map<std::string, std::string> fields, files;
    // The map sorts by the encoded bytes, and emplace keeps the entry already there. Fields given
    // as fn, code, arh are sent as arh, code, fn.
    for (const auto& [name, value] : request.fields) fields.emplace(Cp1251::Encode(name), Cp1251::Encode(value));
    // The path is not put into Cp1251 like the name: it has to open a file on this computer.
    for (const auto& [name, path] : request.files) files.emplace(Cp1251::Encode(name), std::string(path.fn_str()));
    for (const auto& [name, value] : fields) post.AddField(name, value);
    for (const auto& [name, path] : files) post.AddFile(name, path);
    std::string body;
    const LongWork::Task transfer = [&](LongWork::Control& control) {
        // The flag belongs to the running task, so the pointer to it is taken back as soon as the
        // transfer ends.
        post.cancel = &control.cancelFlag();
        body = post.Transfer();
        post.cancel = nullptr;
    };
    const LongWork::Result run = link.runTransfer ? link.runTransfer(transfer) : LongWork::RunHere(transfer);
    if (run.status == LongWork::Status::Failed) {
        // The exchange broke down on its thread (out of memory, say): said, not lost.
        sink.Show(wxString::FromUTF8(run.failure), wxString::FromUTF8("Ошибка соединения!"));
        return std::string();
    }
    if (cancelled) *cancelled = post.Cancelled();
    post.ReportError();
    // A stopped transfer may have left part of a body, which is dropped without a further message
    // here.
    if (post.Cancelled()) return std::string();
    if (post.IsOk()) return body;
    // A status such as 404 is named in the message; with status 0 the text of the answer itself is
    // shown.
    const wxString text = post.status() != 0
                              ? wxString::Format(wxString::FromUTF8("Сайт ответил ошибкой %d."), post.status())
                              : Cp1251::Decode(body.data(), body.size());
    sink.Show(text, wxString::FromUTF8("Не могу соединиться с сайтом!"));
    return std::string();
}

bool SiteExchange::SendXml(const SiteRequest& request, tcOptions& settings, MessageSink& sink, pugi::xml_document& doc)
{
    // Emptied at the start, so each false return leaves no old content behind.
    doc.reset();
    const std::string body = Send(request, settings, sink);
    // Send has already handled this case. A Cancel, a failure and an empty answer look the same to
    // the caller.
    if (body.empty()) return false;
    if (XmlReader::Parse(body, doc) && doc.document_element()) return true;
    // A failed parse can leave the nodes read so far in the document.
    doc.reset();
    sink.Show(Cp1251::Decode(body.data(), body.size()), wxString::FromUTF8("Невозможно разобрать ответ!"));
    return false;
}
