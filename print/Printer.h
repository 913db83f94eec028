#pragma once
#include <functional>
#include <wx/dc.h>
#include <wx/gdicmn.h>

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
    // Draws the page on a DC of the given size in pixels and resolution (pixels
    // per inch); the first form takes both from the DC.
    static void PrintPage(wxDC& dc, int mode, NGPage& page, DrawBase* renderer);
    static void PrintPage(wxDC& dc, int mode, NGPage& page, DrawBase* renderer, wxSize size, int ppi);
    // The whole operation: the colour question when the picture is printed,
    // then the toolkit's print dialog printing one page.
    static void Print(wxWindow* parent, NGPage& page, DrawBase* renderer);
};
