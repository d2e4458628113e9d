#pragma once

#include "printing/textmode/txtprint_types.h"

// The document the text-mode printer composes: its pages and print settings.
class TDocument
{
public:
    TDocument();
    TDocument(const TDocument &) = delete;
    TDocument &operator=(const TDocument &) = delete;

    QString Title;
    TPageSize PageSize = TPageSize::pzLegal;
    int PageContinuousJump = 5; // blank lines fed after each page on continuous paper
    int PageLength = 0;         // 0 on continuous paper: no form feed between pages
    std::vector<std::unique_ptr<TPage>> Pages;
    int Copies = 1;
    TFastFont DefaultFont;
    int LinesPerPage = 0;
    bool Transliterate = true; // fast mode: texts in the OEM code page instead of the ANSI one
    TControlCodes ControlCodes;

    TPage *CurrentPage() const; // nullptr when there is no page
    int CurrentPageNumber() const { return FCurrentPageIndex + 1; }
    int PageCount() const { return int(Pages.size()); }

    void ClearPages();
    void NewPage();

private:
    int FCurrentPageIndex = -1;
};
