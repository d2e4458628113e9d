/*
 * Keeps each page's texts ordered by line and then by column, and tracks the highest line used.
 * TDocument owns its pages, and NewPage makes the page it adds the current one.
 */
#include "printing/textmode/txtprint_document.h"

void TPage::AddText(const TWrittenText &text)
{
    // Before the first entry that lies after the position, so equal positions
    // keep the order written.
    auto depois = std::find_if(WrittenText.begin(), WrittenText.end(), [&](const TWrittenText &t) {
        // For example, with entries at (3,5) and (3,9), a new text at (3,5) goes between them.
        return t.Line > text.Line || (t.Line == text.Line && t.Col > text.Col);
    });
    WrittenText.insert(depois, text);
    RaisePrintedLines(text.Line);
}

void TPage::RaisePrintedLines(int line)
{
    // Only ever raises the count, so texts written out of line order leave the maximum in place.
    if (line > PrintedLines)
        PrintedLines = line;
}

TDocument::TDocument() = default;

TPage *TDocument::CurrentPage() const
{
    if (FCurrentPageIndex < 0 || FCurrentPageIndex >= int(Pages.size()))
        return nullptr;
    return Pages[size_t(FCurrentPageIndex)].get();
}

void TDocument::ClearPages()
{
    Pages.clear();
    // -1 makes CurrentPage return nullptr until NewPage is called.
    FCurrentPageIndex = -1;
}

void TDocument::NewPage()
{
    Pages.push_back(std::make_unique<TPage>());
    FCurrentPageIndex = int(Pages.size()) - 1;
}
