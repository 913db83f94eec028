#pragma once
#include <wx/string.h>

struct tcNumberInfo;

// An issue object: reads the issue a tcNumberInfo names.
class tcNumberBase {
public:
    virtual bool Load(tcNumberInfo& info, bool withPages) = 0;
    virtual wxString Extension() const = 0;
    virtual ~tcNumberBase() = default;
};
