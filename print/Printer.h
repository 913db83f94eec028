#pragma once
#include <functional>
#include <wx/dc.h>

class DrawBase;
class NGPage;
class wxWindow;

// One printed page of the open crossword: the empty puzzle with its clues,
// or once cells are filled the picture, in colour or with colour numbers.
class Printer {
public:
    enum Mode { Empty = 0, Digital = 1, Link = 2, Picture = 3, Numbers = 4 };

    // askNumbers answers "Вывести цвета номерами?": wxYES, wxNO or wxCANCEL.
    // Returns the mode, or -1 when printing is cancelled.
    static int ChooseMode(const NGPage& page, const DrawBase* renderer, const std::function<int()>& askNumbers);
    static void PrintPage(wxDC& dc, int mode, NGPage& page, DrawBase* renderer);
    // The whole operation with the print dialog.
    static void Print(wxWindow* parent, NGPage& page, DrawBase* renderer);
};
