#pragma once
#include <wx/print.h>

class DrawBase;
class NGPage;

// The one printed page of the open crossword as the toolkit's print
// framework asks for it: the print dialog, the toolkit's own preview and
// printing to a file all draw through it.
class PagePrintout : public wxPrintout {
public:
    PagePrintout(int mode, NGPage& page, DrawBase* renderer);

    bool OnPrintPage(int pageNumber) override;
    bool HasPage(int pageNumber) override { return pageNumber == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

private:
    int m_mode;
    NGPage& m_page;
    DrawBase* m_renderer;
};
