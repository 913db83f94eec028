/*
 * Hands the toolkit's print framework a single page, numbered 1, drawn by Printer::PrintPage with
 * the page size and resolution the framework reports; a missing DC or another page number gives
 * false.
 */
#include "print/PagePrintout.h"
#include "print/Printer.h"

PagePrintout::PagePrintout(int mode, NGPage& page, DrawBase* renderer)
    : wxPrintout(wxString::FromUTF8("Японский Сетчатик")), m_mode(mode), m_page(page), m_renderer(renderer)
{
}

bool PagePrintout::OnPrintPage(int pageNumber)
{
    wxDC* dc = GetDC();
    if (!dc || pageNumber != 1) return false;
    int w = 0, h = 0, ppiX = 0, ppiY = 0;
    GetPageSizePixels(&w, &h);
    GetPPIPrinter(&ppiX, &ppiY);
    Printer::PrintPage(*dc, m_mode, m_page, m_renderer, wxSize(w, h), ppiX);
    return true;
}

void PagePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}
