#pragma once
#include <string>

// One HTTP POST of a multipart form to the site.
class Http_POST {
public:
    virtual ~Http_POST() = default;
    virtual void SetProxy(const std::string& proxy, const std::string& port, const std::string& login,
                          const std::string& password) = 0;
    virtual std::string Perform() = 0;
    virtual void AddFile(const std::string& name, const std::string& path) = 0;
    virtual void AddField(const std::string& name, const std::string& value) = 0;
    virtual bool IsOk() const = 0;
};
