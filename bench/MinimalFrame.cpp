// The yardstick for the program's start: the least a wxWidgets program does
// to put a window on the screen.
#include <wx/app.h>
#include <wx/frame.h>

class MinimalApp : public wxApp {
public:
    bool OnInit() override
    {
        (new wxFrame(nullptr, wxID_ANY, "Minimal"))->Show();
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
