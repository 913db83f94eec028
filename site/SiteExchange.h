#pragma once
#include <string>
#include <pugixml.hpp>

#include "site/SiteRequest.h"

class MessageSink;
class tcOptions;

// Exchanges one request with the site: the link gives the host, the limits
// and the runner the waiting window lends (unset: here), the settings the
// proxy and the login; failures are said to the reader through the sink.
class SiteExchange {
public:
    // The answer's body; empty on failure or Cancel (`cancelled` says which).
    static std::string Send(const SiteRequest& request, tcOptions& settings, MessageSink& sink,
                            bool* cancelled = nullptr);
    // The same, parsed: false (a document without root) when there is no answer.
    static bool SendXml(const SiteRequest& request, tcOptions& settings, MessageSink& sink, pugi::xml_document& doc);
};
